#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One index entry of a clip bank: the clip's name (at most 51 characters)
// and the offset of its image from the start of the bank.
struct AnimBankEntry {
    std::string name;
    uint32_t offset = 0;
};

// The clip bank of one figure (".cnb"): an index of named clips and the
// clips' binary figure images. Open reads the whole bank; Seek hands out the
// bytes from a clip's first byte to the end of the bank, from which a fresh
// NatReader reads the clip (it stops at the clip's end).
//
// A bank that cannot be opened, or whose header or index is cut short, holds
// nothing: every look-up fails.
class CAnimBank {
public:
    CAnimBank() = default;

    // Opens the bank through the data-file layer and reads its index. False,
    // with the bank empty, when the file is missing or its header or index is
    // cut short (logged).
    bool Open(const char* fileName);
    // The same from bytes already in memory (copied).
    bool Load(std::span<const uint8_t> bytes, const char* fileName);
    // Forgets the bytes and the index.
    void Close();
    // Offset of the first entry whose name equals the clip name without
    // regard to case (ASCII letters), or -1.
    int64_t FindEntry(std::string_view clipName) const;
    bool Contains(std::string_view clipName) const { return FindEntry(clipName) >= 0; }
    // The bytes from the clip's offset to the end of the bank. False when the
    // name is absent or its offset lies past the end of the bank.
    bool Seek(std::string_view clipName, std::span<const uint8_t>& clip) const;
    void FreeIndex() { index_.clear(); }

    bool IsOpen() const { return open_; }
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(index_.size()); }
    uint32_t GetSecondWord() const { return secondWord_; }
    const std::vector<AnimBankEntry>& GetIndex() const { return index_; }

private:
    std::vector<uint8_t> bytes_;
    std::vector<AnimBankEntry> index_;
    uint32_t secondWord_ = 0;
    bool open_ = false;
};
