#pragma once

#include <cstdint>

// A skin vertex as the bones moved it for this frame: world position, world
// normal (not renormalised), ARGB colour.
struct SkinMovedVertex {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};
    uint32_t colour = 0;
};
