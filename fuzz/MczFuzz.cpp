// ".mcz" backdrop units: the unit reader and the decode of every tile's
// colour and depth parts.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/textures/BackdropUnit.h"
#include "engine/textures/BackdropUnitLayout.h"
#include "engine/textures/DepthInflate.h"
#include "engine/textures/JpegDecode.h"

// Reads the input as one unit and decodes its tiles in turn into one pixel and one depth buffer,
// which later tiles overwrite. Decoder results are ignored, so a failed tile does not stop the
// next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BackdropUnit unit;
    if (!ReadBackdropUnit(std::span<const uint8_t>(data, size), unit, "fuzz.mcz")) return 0;
    std::vector<uint8_t> pixels(BACKDROP_COLOUR_BYTES);
    std::vector<uint8_t> depth(BACKDROP_DEPTH_BYTES);
    for (const BackdropUnitTile& tile : unit.tiles) {
        // Either part may be empty and is skipped separately.
        if (!tile.colour.empty()) {
            DecodeJPEGToImage(pixels.data(), BACKDROP_TILE_SIZE, BACKDROP_TILE_SIZE, tile.colour.data(),
                              tile.colour.size());
        }
        if (!tile.depth.empty()) InflateDepthWords(tile.depth.data(), tile.depth.size(), depth.data(), depth.size());
    }
    return 0;
}
