#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace forge {

// One map of a saved game's automap section.
struct ForgedMapFlag {
    float x = 0.0f;
    float y = 0.0f;
    // Written into the 256-byte note field; a text of 256 characters or
    // more leaves the field without its end.
    std::string note;
};

struct ForgedMapObject {
    int32_t markerKey = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t width = 16;
    int32_t height = 22;
    std::array<float, 3> facing{};
    uint32_t colour = 0xFFFFFFFFu;
    int32_t kind = 0;
};

struct ForgedMap {
    int32_t levelId = 0;
    int8_t dungeonNumber = 0;
    int8_t dungeonLevel = 0;
    uint8_t detail = 1;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<ForgedMapFlag> flags;
    std::vector<ForgedMapObject> objects;
    // 16 tile bytes per unit, row by row; missing bytes are written as 0.
    std::vector<uint8_t> tiles;
};

// The automap section: the map count, then each map's header, flags,
// objects and tiles.
std::vector<uint8_t> BuildAutomapSection(const std::vector<ForgedMap>& maps);

}  // namespace forge
