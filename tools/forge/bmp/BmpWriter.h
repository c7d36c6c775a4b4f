#pragma once

#include <cstdint>
#include <vector>

namespace forge {

// Windows bitmap files. Pixels are given row by row from the top; the file
// stores them from the bottom unless topDown is set (negative height).
// 8-bit: palette of 0x00RRGGBB colours (colours-used field = its size) and one
// index per pixel. 24-bit: 0x00RRGGBB per pixel.
std::vector<uint8_t> BuildBmp8(uint32_t width, uint32_t height, const std::vector<uint32_t>& palette,
                               const std::vector<uint8_t>& indices, bool topDown = false);
std::vector<uint8_t> BuildBmp24(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels,
                                bool topDown = false);

}  // namespace forge
