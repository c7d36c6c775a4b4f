#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/figure/FigureGeometry.h"
#include "engine/figure/NatFormat.h"
#include "engine/figure/Quaternion.h"

// The plain data trees that NatReader builds from a figure file. Bones are
// identified by BoneNameHash of their names; the names are not kept. Every
// list is sized by the count its file states.

// One bone of the hierarchy. Children keep the file's order: the first child
// read is firstChild, each later one the nextSibling of the one before.
struct NatBone {
    std::unique_ptr<NatBone> nextSibling;
    std::unique_ptr<NatBone> firstChild;
    float translation[3] = {0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};  // radians when the reader's angle switch is on
    uint32_t boneId = 0;

    NatBone() = default;
    NatBone(const NatBone&) = delete;
    NatBone& operator=(const NatBone&) = delete;
    ~NatBone();
};

struct NatInfluence {
    uint32_t boneId = 0;
    float offset[3] = {0.0f, 0.0f, 0.0f};  // the vertex in the space of that bone
    float weight = 0.0f;
};

struct NatPhysiqueVertex {
    std::vector<NatInfluence> influences;
};

// Corner i is (vertexIndices[i], textureIndices[i]). The reader guarantees
// that every index names an existing vertex and texture coordinate of the
// mesh or segment that holds the list.
struct NatCornerList {
    std::vector<int32_t> vertexIndices;
    std::vector<int32_t> textureIndices;
};

// One draw command; which fields mean something depends on the kind
// (NatCommandKind): corners for lists and strips, textureOn for a texture
// state, textureName for a texture.
struct NatCommand {
    uint32_t kind = NAT_COMMAND_NONE;
    NatCornerList corners;
    uint8_t textureOn = 0;
    std::string textureName;
};

struct NatPhysiqueMesh {
    std::vector<NatPhysiqueVertex> vertices;
    std::vector<FigureTexCoord> texCoords;
    std::vector<NatCommand> commands;
};

struct NatSegment {
    std::vector<std::array<float, 3>> vertices;
    std::vector<FigureTexCoord> texCoords;
    std::vector<NatCommand> commands;
    uint32_t boneId = 0;  // the bone that carries the segment
};

// One bone's track of timed keys. The three arrays have the same length, the
// key count; a record that no track of the file filled is empty (bone id 0).
struct NatTrack {
    std::vector<float> times;
    std::vector<Quaternion> rotations;
    std::vector<std::array<float, 3>> translations;
    uint32_t boneId = 0;
    int32_t KeyCount() const { return static_cast<int32_t>(times.size()); }
};

// The translation-only (root-motion) track.
struct NatTranslationTrack {
    std::vector<float> times;
    std::vector<std::array<float, 3>> translations;
    uint32_t boneId = 0;
    int32_t KeyCount() const { return static_cast<int32_t>(times.size()); }
};

// A named value of a clip; both texts hold at most 15 characters.
struct NatKeyListEntry {
    std::string name;
    std::string value;
};

// The 32-bit id of a bone name: h = h + (h << (c AND 7)) + c over the
// characters taken as signed bytes, with unsigned wrap-around.
uint32_t BoneNameHash(const char* name);
