#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct sGameState;

// The two small files the game object reads at start-up besides the
// settings: the debug-flag file "./data/cheats.txt" and the movie status
// "mstat.cfg".

// The debug-flag file's text: eight "keyword value" lines whose keywords are
// strings 1056 to 1063 of the string table. A line whose keyword matches and
// whose value is a whole number turns its flag on (value above 0) or off:
// the cheat keys, render keys, developer screens, quit key, frame-rate
// display, verbose log and combat log of the state, and last the debug log.
// Lines are counted in whitespace-separated pairs; the text may be anything.
void ApplyDebugFlags(std::string_view text, sGameState& state);

// The movie status words: one little-endian 32-bit word per movie, as many
// as the bytes hold whole, at most words.size(); words not in the bytes are
// left as they are.
void ReadMovieStatusWords(std::span<const uint8_t> bytes, std::span<int32_t> words);
