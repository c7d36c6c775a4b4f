/*
 * Parses tokens with one character of lookahead: Peek holds the next byte in pending_ and Next
 * consumes it. Because that byte has already been taken from the file, the file stands one byte
 * past a token once it is read.
 */
#include "world/detail/SourceTextReader.h"

#include <charconv>

#include "platform/fs/File.h"

namespace {

// Both values are negative, so they cannot equal a byte of 0 to 255; pending_ starts as the first.
constexpr int NO_CHARACTER = -2;
constexpr int END_OF_TEXT = -1;

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

int SourceTextReader::Peek() {
    if (pending_ == NO_CHARACTER) {
        unsigned char c = 0;
        pending_ = file_.Read(&c, 1, 1) == 1 ? c : END_OF_TEXT;
    }
    return pending_;
}

int SourceTextReader::Next() {
    const int c = Peek();
    // The end stays pending, so later calls do not read the file again.
    if (c != END_OF_TEXT) pending_ = NO_CHARACTER;
    return c;
}

void SourceTextReader::SkipSpace() {
    while (IsSpace(Peek())) Next();
}

bool SourceTextReader::ReadUnsigned(uint32_t& value) {
    SkipSpace();
    uint64_t number = 0;
    size_t digits = 0;
    while (Peek() >= '0' && Peek() <= '9') {
        number = number * 10 + static_cast<uint64_t>(Next() - '0');
        // Checked after each digit, before number can outgrow 64 bits: 4294967296 fails at its
        // last digit.
        if (number > UINT32_MAX) return false;
        ++digits;
    }
    if (digits == 0) return false;
    value = static_cast<uint32_t>(number);
    return true;
}

bool SourceTextReader::ReadFloat(float& value) {
    SkipSpace();
    std::string text;
    for (int c = Peek(); (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
         c = Peek()) {
        if (text.size() >= MAX_WORD_LENGTH) return false;
        text.push_back(static_cast<char>(Next()));
    }
    const char* first = text.data();
    // std::from_chars accepts no leading plus sign.
    if (!text.empty() && text.front() == '+') ++first;
    const char* last = text.data() + text.size();
    float parsed = 0.0f;
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (error != std::errc() || end != last) return false;
    value = parsed;
    return true;
}

bool SourceTextReader::ReadWord(std::string& word) {
    SkipSpace();
    word.clear();
    for (int c = Peek(); c != END_OF_TEXT && !IsSpace(c); c = Peek()) {
        if (word.size() >= MAX_WORD_LENGTH) return false;
        word.push_back(static_cast<char>(Next()));
    }
    return !word.empty();
}
