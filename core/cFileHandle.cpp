/*
 * Opens data files by bare name, choosing the folder from the extension, and wraps the platform's
 * file stream. Open resolves the name and fills stream_, name_, kind_ and position_ together;
 * Close resets all four, so kind_ alone tells whether the handle is usable. Read, Write and Seek
 * refresh position_ from the stream after they act. The free functions at the end forward to the
 * same methods and add a null check.
 */
#include "core/cFileHandle.h"

#include <array>

#include "core/DebugLog.h"
#include "platform/fs/File.h"

namespace {

// The extension includes its dot, as ResolveName compares it with the name's text from the first
// dot on. An empty folder means the working directory.
struct FolderRow {
    const char* extension;
    const char* folder;
};

// Searched in this order; the first equal extension wins.
constexpr std::array<FolderRow, 26> kFolderTable{{
    {".sgt", "data/sound/"}, {".dls", "data/sound/"}, {".wav", "data/sound/"}, {".xmi", "data/sound/"},
    {".ink", "data/ink/"},   {".wsd", "data/wsd/"},   {".wmd", "data/wmd/"},   {".mcz", "data/mcz/"},
    {".wma", "data/wma/"},   {".wsm", "data/wsm/"},   {".wmc", "data/wmc/"},   {".lcm", "data/lcm/"},
    {".lmm", "data/lmm/"},   {".mon", "data/"},       {".bmp", "data/interface/"},
    {".nat", "data/anims/"}, {".nab", "data/anims/"}, {".cnb", "data/anims/"},
    {".sav", "savegames/"},  {".txt", ""},            {".pc", "Roster/"},      {".prf", "data/"},
    {".anm", "data/anm/"},   {".trs", "data/"},       {".str", "data/str/"},   {".cnk", "data/ink"},
}};

}  // namespace

// The constructor and destructor are defined here because the header only declares platform::File,
// and unique_ptr needs the full type to delete it.
cFileHandle::cFileHandle() = default;

cFileHandle::~cFileHandle() { Close(); }

std::string cFileHandle::ResolveName(std::string_view name) {
    std::string relative;
    // The first dot counts, not the last: "options.prf" gives "./data/options.prf", while
    // "a.b.wav" has the extension ".b.wav", matches no row and gives "./a.b.wav".
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) {
        const std::string_view extension = name.substr(dot);
        const char* folder = "";
        for (const FolderRow& row : kFolderTable) {
            if (extension == row.extension) {
                folder = row.folder;
                break;
            }
        }
        relative = std::string(folder) + std::string(name);
    }
    // Paths that begin with two backslashes or a drive letter and colon get no "./" in front. No
    // folder in the table begins that way, so this applies only to names that got an empty folder.
    const bool asItStands = (relative.size() >= 2 && relative[0] == '\\' && relative[1] == '\\') ||
                            (relative.size() >= 2 && relative[1] == ':');
    return asItStands ? relative : "./" + relative;
}

bool cFileHandle::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        // Whole components are compared, split at either kind of slash: "x/../y.wav" is refused,
        // "a..b.wav" is not.
        if (name.substr(start, end - start) == "..") return false;
        // When the last component ends at name.size(), this steps past it and ends the loop.
        start = end + 1;
    }
    return true;
}

int cFileHandle::Open(const char* name, const char* mode) {
    // The old file is closed before the new one is tried, so a failed Open leaves the handle
    // closed, not on the old file.
    if (IsOpen()) Close();
    std::string resolved = ResolveName(name != nullptr ? name : "");
    auto stream = std::make_unique<platform::File>();
    if (!stream->Open(resolved, mode)) return -2;
    // The members are set only after the stream has opened, which keeps them consistent with
    // kind_.
    stream_ = std::move(stream);
    name_ = std::move(resolved);
    kind_ = KIND_DISK;
    position_ = 0;
    return 0;
}

int cFileHandle::OpenUntrusted(const char* name, const char* mode) {
    // Null is tested first because a string_view cannot be built from it. A refusal returns the
    // same -2 as a failed open; only the log line tells them apart.
    if (name == nullptr || !IsSafeName(name)) {
        DebugLog("cFileHandle::OpenUntrusted : (ERROR) : refused file name %s\n", name != nullptr ? name : "(null)");
        return -2;
    }
    return Open(name, mode);
}

int cFileHandle::Close() {
    if (!IsOpen()) return -1;
    stream_.reset();
    name_.clear();
    kind_ = KIND_NONE;
    position_ = 0;
    return 0;
}

int cFileHandle::Read(void* buffer, size_t itemSize, size_t count) {
    if (!IsOpen()) return -1;
    const size_t items = stream_->Read(buffer, itemSize, count);
    // Taken from the stream instead of adding itemSize * items, since a read that ends inside an
    // item can still move the stream.
    position_ = static_cast<long>(stream_->Tell());
    return static_cast<int>(items);
}

int cFileHandle::Write(const void* buffer, size_t itemSize, size_t count) {
    if (!IsOpen()) return -1;
    const size_t items = stream_->Write(buffer, itemSize, count);
    position_ = static_cast<long>(stream_->Tell());
    return static_cast<int>(items);
}

int cFileHandle::Seek(long offset, int origin) {
    if (!IsOpen()) return -1;
    if (!stream_->Seek(offset, origin)) return -1;
    position_ = static_cast<long>(stream_->Tell());
    return 0;
}

bool cFileHandle::ReadRest(std::string& contents) {
    if (!IsOpen()) return false;
    contents.clear();
    char buffer[65536];
    int got;
    while ((got = Read(buffer, 1, sizeof buffer)) > 0) contents.append(buffer, static_cast<size_t>(got));
    return true;
}

int ReadGameFile(void* buffer, size_t itemSize, size_t count, cFileHandle* handle) {
    return handle != nullptr ? handle->Read(buffer, itemSize, count) : -1;
}

int SeekGameFile(cFileHandle* handle, long offset, int origin) {
    return handle != nullptr ? handle->Seek(offset, origin) : -1;
}

int CloseGameFileHandle(cFileHandle* handle) { return handle != nullptr ? handle->Close() : -1; }

int ReadGameFileByte(cFileHandle* handle) {
    // Signed on purpose of the result's range: byte 0x80 gives -128, and 0xFF gives -1, the value
    // also returned for a null handle or a failed read.
    signed char byte = -1;
    if (handle == nullptr || handle->Read(&byte, 1, 1) != 1) return -1;
    return byte;
}

// The caller owns the returned handle and ends it with CloseGameFile; CloseGameFileHandle closes
// the file but does not free the object.
cFileHandle* OpenGameFile(const char* name, bool binary, bool read) {
    auto* handle = new cFileHandle();
    const char* mode = binary ? (read ? "rb" : "wb") : (read ? "rt" : "wt");
    if (handle->Open(name, mode) != 0) {
        delete handle;
        return nullptr;
    }
    return handle;
}

int CloseGameFile(cFileHandle* handle) {
    if (handle == nullptr) return -1;
    // A handle that was already closed gives -1 here but is still freed.
    const int result = handle->Close();
    delete handle;
    return result;
}
