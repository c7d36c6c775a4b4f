/*
 * Writes a scene file as three header words, a run of node records of equal size and, if wanted, a
 * closing mesh element word. BuildWsd makes the bytes through WriteNode, and WriteWsd saves them.
 */
#include "tools/forge/scene/WsdWriter.h"

#include "core/ByteWriter.h"
#include "tools/forge/ForgeFile.h"

namespace forge {
namespace {

void WriteNode(ByteWriter& out, const WSDFileNodeElementRecord& node) {
    const size_t start = out.Size();
    out.U32(node.kind);
    out.FixedString(node.name, WSD_NODE_NAME_SIZE);
    out.I32(node.id);
    out.I32(node.parentId);
    for (float value : node.localMatrix) out.F32(value);
    // The fields above are common to all nodes; those below share the same space, and the kind
    // chooses which are stored. Other kinds store none of them.
    switch (node.kind) {
    case SCENE_NODE_CAMERA:
        out.U32(node.cameraWord);
        out.F32(node.fieldOfView);
        out.F32(node.distance);
        out.F32(node.nearPlane);
        out.F32(node.farPlane);
        break;
    case SCENE_NODE_LIGHT:
        out.I32(node.lightType);
        out.F32(node.range);
        out.F32(node.lightParameter);
        out.U32(node.colour);
        out.U8(node.lightFlag);
        break;
    case SCENE_NODE_MESH:
        out.FixedString(node.modelName, WSD_MESH_MODEL_NAME_SIZE);
        for (uint8_t value : node.meshBytes) out.U8(value);
        out.Zeros(1);
        for (float value : node.meshFloats) out.F32(value);
        for (int32_t value : node.meshWords) out.I32(value);
        break;
    default:
        break;
    }
    // Zeros bring every kind to the same record size, so a new field must still fit within it.
    out.Zeros(start + WSD_NODE_RECORD_SIZE - out.Size());
}

}  // namespace

std::vector<uint8_t> BuildWsd(const WsdFile& file) {
    ByteWriter out;
    out.U32(file.version);
    out.U32(file.nodeElementType);
    // An override changes the stored number only: with 2 nodes and nodeCount 5 the header says 5
    // and two records follow.
    out.U32(file.nodeCount.value_or(static_cast<uint32_t>(file.nodes.size())));
    for (const WSDFileNodeElementRecord& node : file.nodes) WriteNode(out, node);
    if (file.writeMeshElement) out.U32(file.meshElementType);
    return out.Take();
}

bool WriteWsd(std::string_view path, const WsdFile& file) {
    return WriteFile(path, BuildWsd(file));
}

}  // namespace forge
