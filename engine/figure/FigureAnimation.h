#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/figure/NmKeyTrack.h"
#include "engine/figure/NmRootTrack.h"

// One clip's track for one bone.
struct BoneTrackLink {
    std::unique_ptr<NmKeyTrack> track;
    uint32_t boneId = 0;
};

// One clip of a model's animation set: its action id, a track per bone with
// the clip's last track first (so of two tracks for one bone the later is
// found), and the root-motion track, none when the clip has none.
struct FigureAnimation {
    int actionId = 0;
    std::vector<BoneTrackLink> links;
    std::unique_ptr<NmRootTrack> rootTrack;
};
