#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The strings of the loaded level, read from its ".str" file: plain text,
// lines ended by CR LF. The entry count is the number of non-empty pieces
// between LF characters (so a blank line, which holds only its CR, counts);
// entry n is the n-th line that holds something other than CR and LF, blank
// lines skipped, and entries past the lines the file holds are null. The
// game has one store, replaced by each level load.
class CLevelStrings {
public:
    CLevelStrings();
    ~CLevelStrings();
    CLevelStrings(const CLevelStrings&) = delete;
    CLevelStrings& operator=(const CLevelStrings&) = delete;

    // Replaces the strings by those of the file's bytes.
    void Load(std::span<const uint8_t> bytes);
    // Opens the level's ".str" through the file layer and loads it; false
    // (the strings unchanged) when it cannot be read.
    bool LoadFile(const char* name);
    // Forgets every string; the count becomes 0.
    void Free();

    int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
    // Entry n; a number outside 0 .. count - 1 gives entry 0. Null for an
    // entry without a line and when there are no entries.
    const char* Get(int32_t n) const;

private:
    std::vector<char> text_;
    std::vector<const char*> entries_;
};

// The game's store of level strings.
CLevelStrings& GetLevelStrings();
