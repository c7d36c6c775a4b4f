/*
 * Turns the contents of two startup files, already in memory, into settings. Neither function
 * reports an error: a flag or word that cannot be read keeps the value it had.
 */
#include "game/StartupFiles.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/sGameState.h"

namespace {

// Line k is matched against string 1056 + k, so the eight lines use strings 1056 to 1063.
constexpr int FIRST_CHEAT_STRING = 1056;
constexpr int CHEAT_LINES = 8;
// Longest keyword read from the file; longer words never match.
constexpr size_t MAX_CHEAT_WORD = 63;
constexpr size_t MOVIE_STATUS_WORD = 4;

// Words of the file split at blanks, tabs and line ends, as a formatted read
// of "%s %d" goes through it.
std::vector<std::string_view> Words(std::string_view text) {
    // The views point into text, which must outlive them.
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
        const size_t start = at;
        while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '\n') ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

}  // namespace

void ApplyDebugFlags(std::string_view text, sGameState& state) {
    const std::vector<std::string_view> words = Words(text);
    uint8_t* flags[CHEAT_LINES - 1] = {&state.cheatKeys,       &state.renderDebugKeys, &state.developerScreens,
                                       &state.debugQuitKey,    &state.frameRateDisplay, &state.verboseLog,
                                       &state.combatLog};
    for (int line = 0; line < CHEAT_LINES; ++line) {
        const size_t at = static_cast<size_t>(line) * 2;
        if (at + 1 >= words.size()) break;
        const std::string_view word = words[at];
        const std::string_view number = words[at + 1];
        int value = 0;
        const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
        // A number such as "1x" skips its pair and leaves the flag alone.
        if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size()) continue;
        if (word.size() > MAX_CHEAT_WORD) continue;
        char keyword[MAX_CHEAT_WORD + 1] = {};
        if (GetString(FIRST_CHEAT_STRING + line, keyword, static_cast<int>(sizeof keyword)) <= 0) continue;
        if (word != keyword) continue;
        // Zero and negative numbers switch off.
        const bool on = value > 0;
        if (line < CHEAT_LINES - 1) {
            *flags[line] = on ? 1 : 0;
        } else {
            SetDebugLogging(on);
        }
    }
}

void ReadMovieStatusWords(std::span<const uint8_t> bytes, std::span<int32_t> words) {
    ByteReader reader(bytes);
    for (int32_t& word : words) {
        // Ten bytes fill two words; the two bytes left over are ignored.
        if (!reader.Has(MOVIE_STATUS_WORD)) break;
        word = reader.I32();
    }
}
