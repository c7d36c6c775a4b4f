/*
 * Makes backdrop unit files from generated tiles. The part makers produce JPEG colour or zlib
 * depth data, MakeSolidUnit repeats one such pair over a whole unit, and BuildMcz joins the tiles
 * into the file's bytes, which WriteMcz saves.
 */
#include "tools/forge/backdrop/MczWriter.h"

#include <zlib.h>

#include "core/ByteWriter.h"
#include "engine/textures/BackdropUnitLayout.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/textures/JpegEncoder.h"

namespace forge {

std::vector<uint8_t> MakeSolidColourPart(uint8_t red, uint8_t green, uint8_t blue) {
    std::vector<uint8_t> samples;
    samples.reserve(BACKDROP_COLOUR_BYTES);
    for (size_t i = 0; i < BACKDROP_TILE_PIXELS; ++i) samples.insert(samples.end(), {blue, green, red});
    return EncodeJpeg(BACKDROP_TILE_SIZE, BACKDROP_TILE_SIZE, samples);
}

std::vector<uint8_t> MakeColourPartOfSize(uint32_t width, uint32_t height) {
    return EncodeJpeg(width, height, std::vector<uint8_t>(size_t{width} * height * 3, 0x80));
}

std::vector<uint8_t> MakeDepthPart(const std::vector<uint16_t>& indices) {
    ByteWriter raw;
    for (uint16_t index : indices) raw.U16(index);
    // compressBound gives the largest size compress may need; compress then puts the real size in
    // the same variable, and the resize below trims to it.
    uLongf size = compressBound(static_cast<uLong>(raw.Size()));
    std::vector<uint8_t> packed(size);
    // An empty part is a clear sign of failure, as even empty input compresses to a few bytes.
    if (compress(packed.data(), &size, raw.Data().data(), static_cast<uLong>(raw.Size())) != Z_OK) return {};
    packed.resize(size);
    return packed;
}

std::vector<uint8_t> MakeConstantDepthPart(uint16_t index) {
    return MakeDepthPart(std::vector<uint16_t>(BACKDROP_TILE_PIXELS, index));
}

std::vector<uint8_t> MakeRampDepthPart(uint16_t left, uint16_t step) {
    std::vector<uint16_t> indices(BACKDROP_TILE_PIXELS);
    for (size_t i = 0; i < indices.size(); ++i) {
        // With left 100 and step 2 a row runs from 100 at column 0 to 354 at column 127; sums past
        // 65535 wrap.
        indices[i] = static_cast<uint16_t>(left + step * (i % BACKDROP_TILE_SIZE));
    }
    return MakeDepthPart(indices);
}

MczUnit MakeSolidUnit(uint8_t red, uint8_t green, uint8_t blue, const std::vector<uint8_t>& depthPart) {
    MczUnit unit;
    const MczTile tile{MakeSolidColourPart(red, green, blue), depthPart};
    unit.tiles.assign(BACKDROP_UNIT_TILES, tile);
    return unit;
}

std::vector<uint8_t> BuildMcz(const MczUnit& unit) {
    ByteWriter writer;
    const MczTile empty;
    auto tileAt = [&](int i) -> const MczTile& {
        return i < static_cast<int>(unit.tiles.size()) ? unit.tiles[i] : empty;
    };
    // All lengths go out before any data, so a tile's position is the header size plus the lengths
    // of the parts before it. Both loops must visit the tiles in the same order.
    for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) {
        writer.U32(static_cast<uint32_t>(tileAt(i).colour.size()));
        writer.U32(static_cast<uint32_t>(tileAt(i).depth.size()));
    }
    for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) {
        writer.Bytes(tileAt(i).colour.data(), tileAt(i).colour.size());
        writer.Bytes(tileAt(i).depth.data(), tileAt(i).depth.size());
    }
    return writer.Take();
}

bool WriteMcz(std::string_view path, const MczUnit& unit) { return WriteFile(path, BuildMcz(unit)); }

}  // namespace forge
