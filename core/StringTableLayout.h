#pragma once

#include <cstddef>
#include <cstdint>

// Layout of the string table file, shared by the game's reader and the
// content builder's writer so the two cannot drift.
//
// Little-endian: string count N (u32), character count C (u32), N offsets
// (u32, index of each string's first character, ascending from 0), then C
// 16-bit characters of all strings back to back without terminators. Each
// character is stored scrambled with a key taken from its string's number.
namespace stringtable {

inline constexpr const char* FILE_NAME = "sfDat.dat";
inline constexpr size_t HEADER_SIZE = 8;
inline constexpr size_t OFFSET_SIZE = 4;
inline constexpr size_t CHARACTER_SIZE = 2;

// The two scrambling constants: the low byte of a character of string i is
// combined with (i mod 256) + LOW_KEY, the high byte with
// (i mod 256) - HIGH_KEY, both modulo 256.
inline constexpr uint8_t LOW_KEY = 0x5B;
inline constexpr uint8_t HIGH_KEY = 0x2E;

// Scrambles or unscrambles (the same operation) one character of string
// number index.
inline uint16_t ScrambleCharacter(uint16_t character, uint32_t index) {
    const uint8_t low = static_cast<uint8_t>((index & 0xFF) + LOW_KEY);
    const uint8_t high = static_cast<uint8_t>((index & 0xFF) - HIGH_KEY);
    return static_cast<uint16_t>(character ^ (low | (high << 8)));
}

}  // namespace stringtable
