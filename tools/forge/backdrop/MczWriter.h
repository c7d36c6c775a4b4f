#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace forge {

// One tile of a backdrop unit: its compressed colour and depth parts as they
// go into the file. A hostile fixture may put anything in either.
struct MczTile {
    std::vector<uint8_t> colour;
    std::vector<uint8_t> depth;
};

// A whole unit: 130 tiles, row-major (10 rows of 13).
struct MczUnit {
    std::vector<MczTile> tiles;
};

// A 128 x 128 colour part of one colour, stored so that the decoder's bytes
// come out blue, green, red.
std::vector<uint8_t> MakeSolidColourPart(uint8_t red, uint8_t green, uint8_t blue);
// A JPEG colour part of another shape (for hostile fixtures).
std::vector<uint8_t> MakeColourPartOfSize(uint32_t width, uint32_t height);
// Depth parts: 128 x 128 depth indices, rows from the top, zlib-compressed.
std::vector<uint8_t> MakeDepthPart(const std::vector<uint16_t>& indices);
std::vector<uint8_t> MakeConstantDepthPart(uint16_t index);
// Index left at column 0 rising by step per column.
std::vector<uint8_t> MakeRampDepthPart(uint16_t left, uint16_t step);

// A unit whose 130 tiles share one colour and one depth part.
MczUnit MakeSolidUnit(uint8_t red, uint8_t green, uint8_t blue, const std::vector<uint8_t>& depthPart);

// The file's bytes: the header of 130 (colour length, depth length) pairs,
// then each tile's colour part and depth part. A unit with fewer than 130
// tiles is padded with empty tiles; extra tiles are dropped.
std::vector<uint8_t> BuildMcz(const MczUnit& unit);
bool WriteMcz(std::string_view path, const MczUnit& unit);

}  // namespace forge
