#pragma once

#include <cstdint>

// A sequence of particle texture numbers (indices into gParticleTextures)
// that an animated particle steps through, in the order shown.
struct ParticleFrameList {
    static constexpr int MAX_FRAMES = 20;

    int32_t count = 0;
    int32_t frames[MAX_FRAMES] = {};

    // Frame i, with i clamped to the list (0 for an empty list).
    int32_t At(int i) const;
};

inline constexpr int PARTICLE_FRAME_LIST_COUNT = 52;
extern const ParticleFrameList gParticleFrameLists[PARTICLE_FRAME_LIST_COUNT];
