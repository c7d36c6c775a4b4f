#pragma once

#include <cstdint>

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"

namespace testsupport {

// A plain surface in system memory; a failed creation is a test failure and
// gives nullptr.
platform::gfx::Surface* MakeSurface(platform::gfx::DrawSystem& system, uint32_t width, uint32_t height,
                                    platform::gfx::PixelLayout layout);

// The little-endian 16-bit word at (x, y) of a surface of 2-byte pixels.
uint16_t SurfaceWord(const platform::gfx::Surface& surface, uint32_t x, uint32_t y);
void SetSurfaceWord(platform::gfx::Surface& surface, uint32_t x, uint32_t y, uint16_t word);

}  // namespace testsupport
