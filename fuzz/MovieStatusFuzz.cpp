// The movie status file "mstat.cfg": the words read into the game's twelve
// story-movie entries, and nothing beyond them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "game/StartupFiles.h"

namespace {

constexpr size_t STORY_MOVIES = 12;
constexpr int32_t UNTOUCHED = 0x5A5A5A5A;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::array<int32_t, STORY_MOVIES + 1> words;
    words.fill(UNTOUCHED);
    ReadMovieStatusWords(std::span<const uint8_t>(data, size), std::span<int32_t>(words.data(), STORY_MOVIES));
    if (words[STORY_MOVIES] != UNTOUCHED) __builtin_trap();
    return 0;
}
