#pragma once

#include <cstdint>

// The 28-byte transformed and lit vertex handed to the 3D device: screen x,
// y, depth z, reciprocal w, packed ARGB colour and texture coordinates.
struct ScreenVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 0.0f;
    uint32_t colour = 0;
    float tu = 0.0f;
    float tv = 0.0f;
};

static_assert(sizeof(ScreenVertex) == 28, "the device reads screen vertices as 28-byte records");
