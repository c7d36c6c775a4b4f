/*
 * Creates plain surfaces for tests and reads or writes their 16-bit pixels byte by byte, so the
 * result does not depend on the machine's byte order.
 */
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace gfx = platform::gfx;

gfx::Surface* MakeSurface(gfx::DrawSystem& system, uint32_t width, uint32_t height, gfx::PixelLayout layout) {
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT | gfx::DESC_PIXEL_FORMAT;
    desc.caps = gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY;
    desc.width = width;
    desc.height = height;
    desc.format = gfx::FormatOfLayout(layout);
    gfx::Surface* surface = nullptr;
    // The expectation records a failure but does not stop the test, so callers must check for null
    // before using the surface.
    EXPECT_EQ(system.CreateSurface(desc, surface), gfx::RESULT_OK);
    return surface;
}

uint16_t SurfaceWord(const gfx::Surface& surface, uint32_t x, uint32_t y) {
    const uint8_t* row = surface.Row(y);
    // Each pixel takes two bytes, low byte first: x 3 reads bytes 6 and 7. The caller keeps x and
    // y inside the surface.
    return static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
}

void SetSurfaceWord(gfx::Surface& surface, uint32_t x, uint32_t y, uint16_t word) {
    surface.Row(y)[2 * x] = static_cast<uint8_t>(word);
    surface.Row(y)[2 * x + 1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace testsupport
