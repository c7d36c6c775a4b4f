/*
 * Cuts a tile's text into numbered lines and keeps the level's strings in one list without
 * duplicates, where a string's index is its number.
 */
#include "world/detail/RandomLevelStrings.h"

std::vector<std::string> RandomLevelStrings::SplitTileLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size() && lines.size() < MAX_TILE_LINES) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > MAX_TILE_LINE_LENGTH) line = line.substr(0, MAX_TILE_LINE_LENGTH);
        // Blank lines are kept too, so later lines hold their numbers.
        lines.emplace_back(line);
        lines.back() += '\n';
    }
    return lines;
}

uint16_t RandomLevelStrings::Enter(const std::string& text) {
    if (text.size() < 2 || text.back() != '\n' || text.size() > MAX_STRING_LENGTH) return NO_TEXT;
    if (text.find_first_not_of("\r\n") == std::string::npos) return NO_TEXT;
    // Looked up before the limit is tested, so a text already held is still found in a full list.
    for (size_t i = 0; i < strings_.size(); ++i) {
        if (strings_[i] == text) return static_cast<uint16_t>(i);
    }
    if (strings_.size() >= MAX_STRINGS) return NO_TEXT;
    strings_.push_back(text);
    return static_cast<uint16_t>(strings_.size() - 1);
}

std::string RandomLevelStrings::Serialize() const {
    std::string bytes;
    for (const std::string& text : strings_) bytes += text;
    // Enter admits only texts ending in a line feed, which is the byte replaced here.
    if (!bytes.empty()) bytes.back() = '\0';
    return bytes;
}
