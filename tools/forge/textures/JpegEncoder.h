#pragma once

#include <cstdint>
#include <vector>

namespace forge {

// Encodes a picture as a baseline JPEG stream. The samples are rows of
// width x components bytes, top row first; components is 3 (the first
// component is stored as the stream's first) or 1 (grey). Empty on failure.
std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& samples,
                                int components = 3, int quality = 100);

}  // namespace forge
