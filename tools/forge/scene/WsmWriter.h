#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/WsmLayout.h"

namespace forge {

struct WsmCommand {
    uint32_t type = MESH_COMMAND_TRIANGLE_LIST;
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    std::string textureName;
    std::vector<uint16_t> indices;          // written for types 1 and 2 only
    std::vector<uint16_t> texCoordIndices;  // written for types 1 and 2 only
};

struct WsmTexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

// A ".wsm" model file to write. The commands follow the texture coordinates
// unless commandOffset says otherwise; version and commandOffset can be set
// wrong to build hostile files.
struct WsmModel {
    uint32_t version = WSM_VERSION;
    std::string name;
    int32_t modelId = 0;
    float box[WSM_BOX_FLOATS] = {};
    std::vector<MeshVertex> vertices;
    std::vector<WsmTexCoord> texCoords;
    std::vector<WsmCommand> commands;
    std::optional<uint32_t> commandOffset;
};

// Fills the stored box with the axis-aligned box of the two corners: corners
// in the engine's numbering (0-3 the top face, 4-7 the bottom), faces with
// three corners each and their inward normals.
void SetWsmBox(WsmModel& model, float minX, float minY, float minZ, float maxX, float maxY, float maxZ);

std::vector<uint8_t> BuildWsm(const WsmModel& model);
bool WriteWsm(std::string_view path, const WsmModel& model);

}  // namespace forge
