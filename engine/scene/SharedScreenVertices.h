#pragma once

#include <cstdint>

#include "core/math/ScreenVertex.h"

// The process-wide buffer of pre-transformed textured vertices that the
// screen-space drawing of meshes and skins fills, one draw at a time.
constexpr uint32_t SHARED_SCREEN_VERTEX_COUNT = 2000;

ScreenVertex* GetSharedScreenVertices();
