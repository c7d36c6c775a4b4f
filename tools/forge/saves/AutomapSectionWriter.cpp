/*
 * Flattens the maps into one block of bytes, map after map, with no padding or lengths between the
 * parts. A reader can find its way only through the counts and dimensions in each map's header, so
 * the order of the writes is the format itself.
 */
#include "tools/forge/saves/AutomapSectionWriter.h"

#include <algorithm>

#include "core/ByteWriter.h"

namespace forge {
namespace {

constexpr size_t NOTE_SIZE = 256;
constexpr size_t TILES_PER_UNIT = 16;

}  // namespace

std::vector<uint8_t> BuildAutomapSection(const std::vector<ForgedMap>& maps) {
    ByteWriter out;
    out.I32(static_cast<int32_t>(maps.size()));
    for (const ForgedMap& map : maps) {
        out.I32(map.levelId);
        out.I8(map.dungeonNumber);
        out.I8(map.dungeonLevel);
        out.U8(0);
        out.U8(map.detail);
        out.I32(map.originX);
        out.I32(map.originY);
        out.I32(map.columns);
        out.I32(map.rows);
        // Both counts stand in the header, ahead of either list, and the loops below must append
        // exactly that many entries.
        out.I32(static_cast<int32_t>(map.flags.size()));
        out.I32(static_cast<int32_t>(map.objects.size()));
        for (const ForgedMapFlag& flag : map.flags) {
            out.F32(flag.x);
            out.F32(flag.y);
            // The buffer starts as zeros and takes at most NOTE_SIZE characters, so a short note
            // is zero-filled and a long one is cut.
            std::vector<uint8_t> note(NOTE_SIZE, 0);
            std::copy_n(flag.note.begin(), std::min(flag.note.size(), NOTE_SIZE), note.begin());
            out.Bytes(note.data(), note.size());
        }
        for (const ForgedMapObject& object : map.objects) {
            out.I32(object.markerKey);
            out.F32(object.x);
            out.F32(object.y);
            out.I32(object.width);
            out.I32(object.height);
            for (const float f : object.facing) out.F32(f);
            out.U32(object.colour);
            out.I32(object.kind);
        }
        // A dimension of zero or less gives no tiles. Without the check a negative value would
        // turn into a huge size_t.
        const size_t units = map.columns > 0 && map.rows > 0 ? static_cast<size_t>(map.columns) *
                                                                   static_cast<size_t>(map.rows)
                                                             : 0;
        // The block's size follows the dimensions, not the list: 3 columns by 2 rows give 6 units
        // and 96 bytes. Surplus bytes in the list are dropped.
        std::vector<uint8_t> tiles(units * TILES_PER_UNIT, 0);
        std::copy_n(map.tiles.begin(), std::min(map.tiles.size(), tiles.size()), tiles.begin());
        out.Bytes(tiles.data(), tiles.size());
    }
    return out.Data();
}

}  // namespace forge
