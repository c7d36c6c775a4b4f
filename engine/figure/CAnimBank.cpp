/*
 * Keeps a whole clip bank in memory and finds clips in it by name. Open reads the file and passes
 * its bytes to Load, which checks and parses the index before storing anything; Seek then looks a
 * name up and returns a view into the stored bytes. Both loading paths close the bank first, so a
 * failed load leaves it empty.
 */
#include "engine/figure/CAnimBank.h"

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/cFileHandle.h"
#include "engine/figure/AnimBankFormat.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool CAnimBank::Open(const char* fileName) {
    Close();
    cFileHandle file;
    if (fileName == nullptr || file.Open(fileName, "rb") != 0) return false;
    std::string contents;
    const bool whole = file.ReadRest(contents);
    file.Close();
    if (!whole) return false;
    return Load(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(contents.data()), contents.size()),
                fileName);
}

bool CAnimBank::Load(std::span<const uint8_t> bytes, const char* fileName) {
    Close();
    ByteReader in(bytes);
    const uint32_t count = in.U32();
    const uint32_t secondWord = in.U32();
    // The index must be there in full: a cut header or index leaves the bank
    // empty rather than half read.
    if (!in.Ok() || count > in.Remaining() / ANIM_BANK_ENTRY_SIZE) {
        DebugLog("CAnimBank::Open : (ERROR) : header or index cut short in %s\n",
                 fileName != nullptr ? fileName : "(null)");
        return false;
    }
    // The count was checked by division, which cannot wrap as count * 56 could: with 120 bytes
    // left, at most 2 entries pass.
    std::vector<AnimBankEntry> index(count);
    for (AnimBankEntry& entry : index) {
        entry.name = in.FixedString(ANIM_BANK_NAME_SIZE);
        entry.offset = in.U32();
    }
    bytes_.assign(bytes.begin(), bytes.end());
    index_ = std::move(index);
    secondWord_ = secondWord;
    open_ = true;
    return true;
}

void CAnimBank::Close() {
    bytes_.clear();
    index_.clear();
    secondWord_ = 0;
    open_ = false;
}

// The first match wins when names repeat. The 64-bit result keeps -1 distinct from every 32-bit
// offset.
int64_t CAnimBank::FindEntry(std::string_view clipName) const {
    for (const AnimBankEntry& entry : index_) {
        if (EqualsIgnoringCase(entry.name, clipName)) return entry.offset;
    }
    return -1;
}

bool CAnimBank::Seek(std::string_view clipName, std::span<const uint8_t>& clip) const {
    const int64_t offset = FindEntry(clipName);
    if (offset < 0 || static_cast<uint64_t>(offset) > bytes_.size()) return false;
    // The view runs to the end of the bank, not of the clip, and becomes invalid once the bank is
    // closed or loaded again.
    clip = std::span<const uint8_t>(bytes_).subspan(static_cast<size_t>(offset));
    return true;
}
