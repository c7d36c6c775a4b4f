#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace forge {

// A movie the game's movie player reads: an AVI file of uncompressed 24-bit
// pictures and, when given, 16-bit mono PCM sound, interleaved one picture
// and its share of the sound at a time, with an index.
struct ForgedMovie {
    uint32_t width = 0;   // a multiple of 4
    uint32_t height = 0;
    uint32_t framesPerSecond = 10;
    uint32_t frameCount = 0;
    // The colour (0x00RRGGBB) of pixel (x, y) of a frame (from 0, rows from
    // the top).
    std::function<uint32_t(uint32_t frame, uint32_t x, uint32_t y)> paint;
    // Mono samples at soundRate; empty for a silent movie.
    uint32_t soundRate = 22050;
    std::vector<int16_t> sound;
};

// The file's bytes; empty when the size or the rate is zero or the width is
// not a multiple of 4.
std::vector<uint8_t> BuildAvi(const ForgedMovie& movie);

}  // namespace forge
