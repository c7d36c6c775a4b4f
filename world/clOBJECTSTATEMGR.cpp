/*
 * Moves object states between one buffer in memory and fixed slots of a file on disk.
 * MakeStatePath, CreateInitFile, CopyStateFile and RenameStateFile choose the current path, which
 * the save and load calls then use; without one these fail silently. The size set by SetBufferSize
 * is both the length of a transfer and the spacing of the slots, so a file has to be read with the
 * size it was written with. Each operation opens the file anew, and no handle stays open between
 * calls.
 */
#include "world/clOBJECTSTATEMGR.h"

#include <cstring>
#include <vector>

#include "core/DebugLog.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "world/detail/BuilderOutputFile.h"

namespace {

constexpr const char* EXTENSION = ".sta";

}  // namespace

clOBJECTSTATEMGR::clOBJECTSTATEMGR() = default;

// The slot size is not among the cleared fields, so the choice made by SetBufferSize survives
// Clear and Reset.
void clOBJECTSTATEMGR::Clear() {
    path_.clear();
    saveKind_ = 0;
    created_ = 0;
}

void clOBJECTSTATEMGR::Reset() {
    Clear();
    // With the 5000-byte size the upper half of the buffer keeps its old bytes.
    std::memset(buffer_, 0, static_cast<size_t>(slotSize_));
}

// The extension takes 4 of the 79 characters, so a name may have at most 75. An empty result can
// stand for failure because a valid path holds at least the extension.
std::string clOBJECTSTATEMGR::StatePath(const std::string& name, const char* operation) {
    std::string path = name + EXTENSION;
    if (path.size() > MAX_PATH_LENGTH) {
        DebugLog("clOBJECTSTATEMGR :: %s : State file name too long.", operation);
        return std::string();
    }
    return path;
}

bool clOBJECTSTATEMGR::SlotFits(int32_t slot) const {
    // The 64-bit product keeps a large slot number from overflowing. At 10000 bytes slots 0 to 45
    // fit, since 450000 + 10000 is exactly the file size; at 5000 bytes slots 0 to 91 do.
    return slot >= 0 && int64_t{slot} * slotSize_ + slotSize_ <= FILE_SIZE;
}

void clOBJECTSTATEMGR::MakeStatePath(const std::string& name) {
    if (name.empty()) return;
    std::string path = StatePath(name, "MakeStatePath");
    if (!path.empty()) path_ = std::move(path);
}

int clOBJECTSTATEMGR::CreateInitFile(const std::string& name) {
    std::string path = StatePath(name, "CreateInitFile");
    if (path.empty()) return 1;
    path_ = std::move(path);
    // Written whole under a temporary name first: a failed write leaves an
    // older file of the name as it was.
    BuilderOutputFile file;
    if (!file.Create(path_.c_str())) {
        DebugLog("clOBJECTSTATEMGR :: CreateInitFile : Unable to open state file.");
        return 1;
    }
    const std::vector<uint8_t> zeros(FILE_SIZE, 0);
    if (!file.Write(zeros.data(), zeros.size()) || !file.Commit()) {
        DebugLog("clOBJECTSTATEMGR :: CreateInitFile : Unable to write object state file.");
        return 1;
    }
    created_ = 1;
    return 0;
}

int clOBJECTSTATEMGR::SaveOBjectStates(int32_t slot, uint8_t saveKind) {
    if (path_.empty()) return 1;
    // Recorded before the file is opened, so the new kind stays even when the save then fails.
    saveKind_ = saveKind;
    platform::File file;
    // This mode updates an existing file in place and does not create one; a mode that truncates
    // would lose the other slots.
    if (!file.Open(path_, "r+b")) {
        DebugLog("clOBJECTSTATEMGR :: SaveOBjectStates : Unable to read object state file.");
        return 1;
    }
    // A slot outside the file would make it grow past its fixed size.
    if (!SlotFits(slot) || !file.Seek(int64_t{slot} * slotSize_, 0)) {
        DebugLog("clOBJECTSTATEMGR :: SaveOBjectStates : Unable to seek to object state location.");
        return 1;
    }
    const size_t size = static_cast<size_t>(slotSize_);
    // The flush brings out a failure of buffered output before success is reported.
    if (file.Write(buffer_, 1, size) != size || !file.Flush()) {
        DebugLog("clOBJECTSTATEMGR :: SaveOBjectStates : Unable to write object state file.");
        return 1;
    }
    return 0;
}

int clOBJECTSTATEMGR::LoadObjectStates(int32_t slot, std::span<uint8_t> out) {
    if (path_.empty()) return 1;
    platform::File file;
    if (!file.Open(path_, "rb")) {
        DebugLog("clOBJECTSTATEMGR :: LoadObjectStates : Unable to open object state file.");
        return 1;
    }
    if (!SlotFits(slot) || !file.Seek(int64_t{slot} * slotSize_, 0)) {
        DebugLog("clOBJECTSTATEMGR :: LoadObjectStates : Unable to seek to location.");
        return 1;
    }
    const size_t size = static_cast<size_t>(slotSize_);
    // The size test comes first, so a span that is too small receives nothing rather than being
    // overrun.
    if (out.size() < size || file.Read(out.data(), 1, size) != size) {
        DebugLog("clOBJECTSTATEMGR :: LoadObjectStates : Unable to read object state file.");
        return 1;
    }
    return 0;
}

// GetBuffer spans exactly one slot, so the size test in LoadObjectStates holds here at either
// buffer size.
int clOBJECTSTATEMGR::LoadLevelStates(int32_t slot) { return LoadObjectStates(slot, GetBuffer()); }

int clOBJECTSTATEMGR::CopyStateFile(const std::string& name) {
    if (path_.empty()) return 1;
    std::string target = StatePath(name, "CopyStateFile");
    if (target.empty()) return 1;
    platform::File from;
    if (!from.Open(path_, "rb")) {
        DebugLog("clOBJECTSTATEMGR :: CopyStateFile : Unable to open object state FROM file.");
        return 1;
    }
    // The whole source is read before the target is touched, and the target
    // is replaced only by a complete copy.
    std::vector<uint8_t> copy(FILE_SIZE);
    // A source shorter than the fixed size is refused; from a longer one just the first 460000
    // bytes are copied.
    if (from.Read(copy.data(), 1, copy.size()) != copy.size()) {
        DebugLog("clOBJECTSTATEMGR :: CopyStateFile : Unable to read object state file.");
        return 1;
    }
    BuilderOutputFile to;
    if (!to.Create(target.c_str())) {
        DebugLog("clOBJECTSTATEMGR :: CopyStateFile : Unable to open object state TO file.");
        return 1;
    }
    if (!to.Write(copy.data(), copy.size()) || !to.Commit()) {
        DebugLog("clOBJECTSTATEMGR :: CopyStateFile : Unable to write object state file.");
        return 1;
    }
    // The path moves on only after the commit, so a failed copy leaves the source current. Later
    // saves go to the copy.
    path_ = std::move(target);
    return 0;
}

int clOBJECTSTATEMGR::RenameStateFile(const std::string& name) {
    platform::MakeWritable(path_);
    std::string target = StatePath(name, "RenameStateFile");
    if (target.empty()) return 1;
    // Unlike CopyStateFile, whose commit replaces an older file of the target name, this refuses
    // an existing target.
    if (path_.empty() || !platform::RenameFileNoReplace(path_, target)) {
        DebugLog("clOBJECTSTATEMGR :: RenameStateFile : Unable to rename object state file.");
        return 1;
    }
    path_ = std::move(target);
    return 0;
}

clOBJECTSTATEMGR& GetObjectStateManager() {
    // Constructed on the first call and shared by all callers, so path, slot size and buffer are
    // common state.
    static clOBJECTSTATEMGR manager;
    return manager;
}
