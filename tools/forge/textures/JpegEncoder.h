#pragma once

#include <cstdint>
#include <vector>

namespace forge {

// Encodes a picture as a baseline (or progressive) JPEG stream. The samples
// are rows of width x components bytes, top row first; components is 3 (the
// first component is stored as the stream's first) or 1 (grey). Empty on
// failure.
std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint8_t>& samples,
                                int components = 3, int quality = 100, bool progressive = false);

// Rewrites the picture size in the stream's frame header, leaving the coded
// data as it is: a stream that declares far more pixels than it holds.
// False when the stream has no frame header.
bool SetJpegDeclaredSize(std::vector<uint8_t>& stream, uint16_t width, uint16_t height);

}  // namespace forge
