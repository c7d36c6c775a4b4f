#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The strings of a random level, gathered from its tiles' string files and
// the generated item texts, and written as the level's ".str" file.
class RandomLevelStrings {
public:
    // Limits of a tile's string file: lines, and characters of a line
    // before its line feed.
    static constexpr size_t MAX_TILE_LINES = 1024;
    static constexpr size_t MAX_TILE_LINE_LENGTH = 30;
    // Limits of the level's strings.
    static constexpr size_t MAX_STRINGS = 1024;
    static constexpr size_t MAX_STRING_LENGTH = 1023;
    // The text number of an item that has no text (the level reads it as
    // its first string).
    static constexpr uint16_t NO_TEXT = 0xFFFF;

    // A tile's string file split into lines numbered from 0, each kept with
    // a line feed at its end (a CR before it dropped). A longer line is cut
    // to 30 characters; lines past the 1,024th are left out.
    static std::vector<std::string> SplitTileLines(std::string_view text);

    void Clear() { strings_.clear(); }
    // The number of the level string equal to the text (ended by a line
    // feed), entered at the end when it is new. NO_TEXT for a text with
    // nothing before its line feed, one longer than 1,023 characters, or a
    // new text once 1,024 strings are held: a blank string would shift the
    // numbers of those after it when the level reads them.
    uint16_t Enter(const std::string& text);
    size_t GetCount() const { return strings_.size(); }
    const std::string& GetString(size_t number) const { return strings_[number]; }
    // The bytes of the ".str" file: the strings in order, the last without
    // its line feed and followed by a zero byte; nothing when there are no
    // strings.
    std::string Serialize() const;

private:
    std::vector<std::string> strings_;
};
