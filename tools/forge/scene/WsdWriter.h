#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/WsdLayout.h"

namespace forge {

// A ".wsd" scene file to write. The header fields can be set to wrong values
// to build hostile files; nodeCount overrides the stored count.
struct WsdFile {
    uint32_t version = WSD_VERSION;
    uint32_t nodeElementType = WSDFileElementType_Node;
    std::optional<uint32_t> nodeCount;
    bool writeMeshElement = true;
    uint32_t meshElementType = WSDFileElementType_Mesh;
    std::vector<WSDFileNodeElementRecord> nodes;
};

std::vector<uint8_t> BuildWsd(const WsdFile& file);
bool WriteWsd(std::string_view path, const WsdFile& file);

}  // namespace forge
