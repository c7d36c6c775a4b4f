/*
 * Splits a unit file into the compressed colour and depth parts of its tiles. The length table is
 * read in full first, the total is compared with the bytes left, and after that the parts are
 * copied out in file order.
 */
#include "engine/textures/BackdropUnit.h"

#include "core/ByteReader.h"
#include "core/DebugLog.h"

bool ReadBackdropUnit(std::span<const uint8_t> bytes, BackdropUnit& unit, const char* name) {
    ByteReader reader(bytes);
    std::array<uint32_t, BACKDROP_UNIT_TILES> colourLengths{};
    std::array<uint32_t, BACKDROP_UNIT_TILES> depthLengths{};
    for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) {
        colourLengths[i] = reader.U32();
        depthLengths[i] = reader.U32();
    }
    if (!reader.Ok()) {
        DebugLog("ReadBackdropUnit : (ERROR) : %s is too short for its header (%zu bytes)\n", name, bytes.size());
        return false;
    }
    // Check every part against the bytes left before copying any.
    uint64_t needed = 0;
    // Summed in 64 bits, because 260 lengths of 32 bits could wrap a 32-bit total and pass the
    // check.
    for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) needed += uint64_t{colourLengths[i]} + depthLengths[i];
    if (needed > reader.Remaining()) {
        DebugLog("ReadBackdropUnit : (ERROR) : %s holds %zu bytes of tiles, its header names %llu\n", name,
                 reader.Remaining(), static_cast<unsigned long long>(needed));
        return false;
    }
    for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) {
        BackdropUnitTile& tile = unit.tiles[i];
        // The check above guarantees that first() stays within the remaining bytes; Skip then
        // moves on to the depth part.
        const std::span<const uint8_t> colour = reader.Rest().first(colourLengths[i]);
        tile.colour.assign(colour.begin(), colour.end());
        reader.Skip(colourLengths[i]);
        const std::span<const uint8_t> depth = reader.Rest().first(depthLengths[i]);
        tile.depth.assign(depth.begin(), depth.end());
        reader.Skip(depthLengths[i]);
    }
    return true;
}
