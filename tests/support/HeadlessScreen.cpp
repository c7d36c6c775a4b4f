/*
 * Creates a colour surface, a depth surface and a device in that order, and reads pixels back as
 * 16-bit words. When a step fails, Open returns false and keeps what it had made for Close to
 * release; Pixel and Depth dereference their surface, so they need an Open that got that far.
 */
#include "tests/support/HeadlessScreen.h"

#include <gtest/gtest.h>

#include "tests/support/Surfaces.h"

namespace testsupport {

namespace gfx = platform::gfx;

HeadlessScreen::HeadlessScreen(uint32_t width, uint32_t height) { Open(width, height); }

HeadlessScreen::~HeadlessScreen() { Close(); }

bool HeadlessScreen::Open(uint32_t screenWidth, uint32_t screenHeight) {
    width = screenWidth;
    height = screenHeight;
    gfx::SurfaceDesc desc;
    desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT | gfx::DESC_PIXEL_FORMAT;
    desc.caps = gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_3D_DEVICE;
    desc.width = width;
    desc.height = height;
    desc.format = gfx::FormatOfLayout(gfx::PixelLayout::Rgb565);
    EXPECT_EQ(system.CreateSurface(desc, target), gfx::RESULT_OK);
    if (target == nullptr) return false;
    // Width, height and the field flags carry over, so the depth buffer matches the target's size.
    desc.caps = gfx::CAPS_DEPTH_BUFFER;
    desc.format = gfx::FormatOfLayout(gfx::PixelLayout::Depth16);
    EXPECT_EQ(system.CreateSurface(desc, depth), gfx::RESULT_OK);
    if (depth == nullptr) return false;
    const gfx::Result attached = target->AddAttachedSurface(depth);
    EXPECT_EQ(attached, gfx::RESULT_OK);
    if (attached != gfx::RESULT_OK) return false;
    EXPECT_EQ(system.CreateDevice(system.Devices(0)[0].id, target, device), gfx::RESULT_OK);
    return device != nullptr;
}

void HeadlessScreen::Close() {
    // The device goes first because it draws on the surfaces released next.
    device.reset();
    if (depth != nullptr) depth->Release();
    depth = nullptr;
    if (target != nullptr) target->Release();
    target = nullptr;
}

uint16_t HeadlessScreen::Pixel(uint32_t x, uint32_t y) const { return SurfaceWord(*target, x, y); }

uint16_t HeadlessScreen::Depth(uint32_t x, uint32_t y) const { return SurfaceWord(*depth, x, y); }

}  // namespace testsupport
