#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class File;
}

// Reads whitespace-separated words and numbers from an open text file, from
// its current position, as the map builders read their sources. Every word
// is bounded: a word longer than the limit is a failed read.
class SourceTextReader {
public:
    // Longer words are refused (no name or number of a map source is near it).
    static constexpr size_t MAX_WORD_LENGTH = 1024;

    explicit SourceTextReader(platform::File& file) : file_(file) {}

    // An unsigned decimal number: digits only, below 2^32.
    bool ReadUnsigned(uint32_t& value);
    // A decimal floating-point number.
    bool ReadFloat(float& value);
    // The next run of characters other than whitespace.
    bool ReadWord(std::string& word);

private:
    int Peek();
    int Next();
    void SkipSpace();

    platform::File& file_;
    int pending_ = -2;
};
