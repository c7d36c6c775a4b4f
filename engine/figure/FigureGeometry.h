#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The renderable geometry of a figure as the figure cache prepares it from a
// figure file, and the per-part rest boxes, with the operations run once on
// freshly built geometry. Positions and normals are in the space of the bone
// that carries them.

// Command kinds of prepared geometry (note: strip and list are numbered the
// other way round from the figure file's own kinds).
enum SkinCommandKind : uint32_t {
    SKIN_COMMAND_STRIP = 0,
    SKIN_COMMAND_LIST = 1,
    SKIN_COMMAND_TEXTURE_STATE = 2,
    SKIN_COMMAND_TEXTURE = 3,
    SKIN_COMMAND_NONE = 4,
};

struct FigureTexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

// Corner i is (vertexIndices[i], textureIndices[i]); both lists have the same
// length.
struct SkinCornerList {
    std::vector<int32_t> vertexIndices;
    std::vector<int32_t> textureIndices;
    int32_t Count() const { return static_cast<int32_t>(vertexIndices.size()); }
};

struct SkinCommand {
    uint32_t kind = SKIN_COMMAND_NONE;
    SkinCornerList corners;      // strips and lists
    uint8_t textureOn = 0;       // texture-state commands: 1 on, 0 off
    int32_t textureId = 0;       // texture commands: id from the texture manager
    std::string textureName;     // texture commands: at most 15 characters
    uint32_t textureSlot = 0;    // texture commands of a mesh: 0, 1, ... in order
};

// One vertex of a rigid segment: normal first, then position (24 bytes).
struct SegmentVertex {
    float normal[3] = {0.0f, 0.0f, 0.0f};
    float position[3] = {0.0f, 0.0f, 0.0f};
};

// One rigid segment fixed to one figure part.
struct SegmentGeometry {
    std::vector<FigureTexCoord> texCoords;
    std::vector<SkinCommand> commands;
    int32_t partIndex = 0;
    std::vector<SegmentVertex> vertices;
};

// One vertex of a skinned mesh (28 bytes): position, normal, part index.
struct SkinVertex {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    int16_t partIndex = 0;
    uint8_t spare[2] = {0, 0};
};

// The single skinned mesh of a figure.
struct SkinMeshGeometry {
    std::vector<FigureTexCoord> texCoords;
    std::vector<SkinCommand> commands;
    std::vector<SkinVertex> vertices;
};

// The rest box of one part (28 floats): eight corners, the centre, the radius.
struct BoneBoxRecord {
    float corners[8][3];
    float centre[3];
    float radius;
};

// Sets every vertex normal from the triangles of the list and strip commands:
// each face normal is scaled to unit length and added to its three vertices,
// and every sum is then scaled to unit length. A degenerate triangle adds
// nothing and a vertex that no triangle uses keeps a zero normal, so no normal
// is ever non-finite. Corners naming a vertex that does not exist are skipped.
void ComputeSegmentNormals(SegmentGeometry& geometry);
// Bounds of the vertex positions; both start at the origin, so the box always
// contains it.
void GetSegmentBounds(const SegmentGeometry& geometry, float min[3], float max[3]);
// Bounds of the positions of the vertices whose part index is part, together
// with the origin.
void GetPartVertexBounds(const SkinMeshGeometry& geometry, int part, float min[3], float max[3]);
// Fills records[index] from a minimum and a maximum.
void MakeBoneBox(BoneBoxRecord* records, int index, const float min[3], const float max[3]);
