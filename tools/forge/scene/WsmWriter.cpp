/*
 * Turns a model description into the bytes of a model file: header, vertices, texture coordinates,
 * command table, then the index data. SetWsmBox may fill the model's box beforehand; BuildWsm
 * stores whatever the box holds and does not derive it from the vertices. WriteWsm builds and
 * saves in one call.
 */
#include "tools/forge/scene/WsmWriter.h"

#include "core/ByteWriter.h"
#include "tools/forge/ForgeFile.h"

namespace forge {

void SetWsmBox(WsmModel& model, float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
    const float corners[8][3] = {
        {maxX, maxY, maxZ}, {minX, maxY, maxZ}, {minX, minY, maxZ}, {maxX, minY, maxZ},
        {maxX, maxY, minZ}, {minX, maxY, minZ}, {minX, minY, minZ}, {maxX, minY, minZ},
    };
    // Per face: three corners and the inward normal.
    const int faceCorners[6][3] = {{0, 3, 2}, {4, 5, 6}, {0, 1, 5}, {3, 7, 6}, {2, 6, 5}, {3, 0, 4}};
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    // The box is filled front to back through one pointer: 24 floats of corners, then 13 for each
    // of six faces, 102 in all. The array must have room for them.
    float* out = model.box;
    for (const auto& corner : corners) {
        for (float value : corner) *out++ = value;
    }
    for (int face = 0; face < 6; ++face) {
        for (int point : faceCorners[face]) {
            for (float value : corners[point]) *out++ = value;
        }
        for (float value : normals[face]) *out++ = value;
        // The last float of a face is its plane distance, -(normal · p0), so that normal · p plus
        // distance is 0 on the face and positive inside. For the top face at maxZ 5 the normal (0,
        // 0, -1) gives 5, and a point at z 2 yields -2 + 5 = 3.
        const float* p0 = corners[faceCorners[face][0]];
        *out++ = -(normals[face][0] * p0[0] + normals[face][1] * p0[1] + normals[face][2] * p0[2]);
    }
}

std::vector<uint8_t> BuildWsm(const WsmModel& model) {
    // These sizes have to agree with the loops below, which write nine 4-byte fields per vertex
    // and two per texture coordinate.
    const size_t naturalOffset =
        WSM_HEADER_SIZE + model.vertices.size() * WSM_VERTEX_SIZE + model.texCoords.size() * WSM_TEXCOORD_SIZE;
    const uint32_t commandOffset = model.commandOffset.value_or(static_cast<uint32_t>(naturalOffset));

    ByteWriter out;
    out.U32(model.version);
    out.FixedString(model.name, WSM_NAME_SIZE);
    out.I32(model.modelId);
    for (float value : model.box) out.F32(value);
    out.U32(static_cast<uint32_t>(model.vertices.size()));
    out.U32(static_cast<uint32_t>(model.texCoords.size()));
    out.U32(static_cast<uint32_t>(model.commands.size()));
    out.U32(0);
    out.U32(0);
    out.U32(commandOffset);
    for (const MeshVertex& vertex : model.vertices) {
        out.F32(vertex.x);
        out.F32(vertex.y);
        out.F32(vertex.z);
        out.F32(vertex.nx);
        out.F32(vertex.ny);
        out.F32(vertex.nz);
        out.U32(vertex.diffuse);
        out.F32(vertex.u);
        out.F32(vertex.v);
    }
    for (const WsmTexCoord& texCoord : model.texCoords) {
        out.F32(texCoord.u);
        out.F32(texCoord.v);
    }
    // A gap up to the offset is filled; an offset far past the data (a
    // hostile file) leaves the commands right after it.
    constexpr size_t MAX_GAP = 1 << 20;
    // The first comparison keeps the unsigned subtraction from wrapping. An offset 16 bytes past
    // the data adds 16 zeros; one that lies before the end of the data adds nothing, though the
    // header still stores it.
    if (out.Size() < commandOffset && commandOffset - out.Size() <= MAX_GAP) out.Zeros(commandOffset - out.Size());
    for (const WsmCommand& command : model.commands) {
        out.U32(command.type);
        out.U32(command.word1);
        out.U32(command.word2);
        out.FixedString(command.textureName, WSM_COMMAND_TEXTURE_SIZE);
    }
    // A second pass puts the index data behind the complete command table, in command order. No
    // offsets to these blocks are stored, so the order is what ties them to their commands.
    for (const WsmCommand& command : model.commands) {
        // Other command types get no block at all, not even zero counts.
        if (command.type != MESH_COMMAND_TRIANGLE_LIST && command.type != MESH_COMMAND_TRIANGLE_STRIP) continue;
        out.U32(static_cast<uint32_t>(command.indices.size()));
        out.U32(0);
        out.U32(static_cast<uint32_t>(command.texCoordIndices.size()));
        out.U32(0);
        for (uint16_t index : command.indices) out.U16(index);
        for (uint16_t index : command.texCoordIndices) out.U16(index);
    }
    return out.Take();
}

bool WriteWsm(std::string_view path, const WsmModel& model) {
    return WriteFile(path, BuildWsm(model));
}

}  // namespace forge
