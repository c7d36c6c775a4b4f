#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/figure/NatFormat.h"

// Descriptions of figure-file content for the content builder's writers. They
// keep bone names (the files hold names; the game keeps only their hashes).
// Angles are written exactly as given (degrees in the game's files).
namespace forge {

struct NatBoneDesc {
    std::string name;
    bool hasTranslation = false;
    float translation[3] = {0.0f, 0.0f, 0.0f};
    bool hasAngles = false;
    float angles[3] = {0.0f, 0.0f, 0.0f};
    std::vector<NatBoneDesc> children;
};

struct NatInfluenceDesc {
    std::string bone;
    float weight = 1.0f;
    float offset[3] = {0.0f, 0.0f, 0.0f};
};

struct NatCommandDesc {
    uint32_t kind = NAT_COMMAND_POLY_LIST;
    std::vector<std::pair<int32_t, int32_t>> corners;  // (vertex, texture coordinate)
    std::string texture;                               // texture commands
    bool on = true;                                    // texture-state commands
};

struct NatPhysiqueMeshDesc {
    std::vector<std::vector<NatInfluenceDesc>> vertices;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<NatCommandDesc> commands;
};

struct NatSegmentDesc {
    std::string bone;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<NatCommandDesc> commands;
};

// A key; in a binary image a key with neither angles nor translation is
// written in its short, time-only form.
struct NatKeyDesc {
    float time = 0.0f;
    bool hasAngles = false;
    float angles[3] = {0.0f, 0.0f, 0.0f};
    bool hasTranslation = false;
    float translation[3] = {0.0f, 0.0f, 0.0f};
};

struct NatTrackDesc {
    std::string bone;
    std::vector<NatKeyDesc> keys;
    bool hasEnd = false;
    float endTime = 0.0f;
};

struct NatAnimationDesc {
    int32_t trackCount = -1;  // -1: the number of tracks
    std::vector<std::pair<std::string, std::string>> keyList;
    std::vector<NatTrackDesc> tracks;
    bool hasRootTrack = false;
    NatTrackDesc rootTrack;  // translations only
};

struct NatFigureDesc {
    float version = 3.0f;
    bool hasHierarchy = false;
    std::vector<NatBoneDesc> bones;
    bool hasPhysique = false;
    std::vector<NatPhysiqueMeshDesc> physiqueMeshes;
    bool hasSegments = false;
    std::vector<NatSegmentDesc> segments;
    bool hasAnimation = false;
    NatAnimationDesc animation;
};

}  // namespace forge
