/*
 * Runs the surface system without a window and checks its result codes, reference counts and
 * pixels. A cooperative level is set first where a display is shown, then surfaces are made from a
 * SurfaceDesc, filled or copied with Blt, and shown by a Flip in full screen or by a Blt onto the
 * primary in a window. FramesPresented counts what reached the display. Surfaces are reference
 * counted, and video memory ones can be lost or run out where system memory ones are not.
 */
#include "platform/gfx/DrawSystem.h"

#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace platform::gfx;

// No size or format is given, because the primary takes both from the display mode. The caller
// must therefore set the mode first.
SurfaceDesc PrimaryChain() {
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_BACK_BUFFER_COUNT;
    desc.caps = CAPS_PRIMARY | CAPS_3D_DEVICE | CAPS_FLIP | CAPS_COMPLEX;
    desc.backBufferCount = 1;
    return desc;
}

// Leaves DESC_PIXEL_FORMAT unset, so the system picks the format. A depth buffer cannot be made
// from this alone; its format has to be added.
SurfaceDesc Plain(uint32_t width, uint32_t height, uint32_t caps) {
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT;
    desc.caps = caps;
    desc.width = width;
    desc.height = height;
    return desc;
}

// Reads a raw 16-bit pixel, so it suits 2-byte layouts only. There is no bounds check: x and y
// must lie inside the surface.
uint16_t Pixel(const Surface* s, uint32_t x, uint32_t y) {
    uint16_t v;
    std::memcpy(&v, s->Row(y) + x * 2, 2);
    return v;
}

TEST(DrawSystemTest, FullScreenFlipShowsTheBackBufferAndKeepsItAsFrontImage) {
    DrawSystem system(nullptr);
    // Exclusive full screen has to come before the mode change, which is refused under
    // COOP_NORMAL.
    ASSERT_EQ(system.SetCooperativeLevel(COOP_FULLSCREEN | COOP_EXCLUSIVE | COOP_ALLOW_REBOOT), RESULT_OK);
    ASSERT_EQ(system.SetDisplayMode(800, 600, 16), RESULT_OK);
    Surface* front = nullptr;
    ASSERT_EQ(system.CreateSurface(PrimaryChain(), front), RESULT_OK);
    EXPECT_EQ(front->Width(), 800u);
    EXPECT_EQ(front->Layout(), PixelLayout::Rgb565);
    Surface* back = nullptr;
    ASSERT_EQ(front->GetAttachedSurface(CAPS_BACK_BUFFER, back), RESULT_OK);
    // One reference belongs to the chain, the other was added for the caller by
    // GetAttachedSurface.
    EXPECT_EQ(back->RefCount(), 2u);

    BltFx fx;
    fx.fillColor = 0xF800;
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, BLT_COLOR_FILL, &fx), RESULT_OK);
    // Filling the back buffer shows nothing yet; the frame is counted at the flip.
    EXPECT_EQ(system.FramesPresented(), 0u);
    ASSERT_EQ(front->Flip(), RESULT_OK);
    EXPECT_EQ(system.FramesPresented(), 1u);
    // The far corner shows that the whole image arrived, not just its first rows.
    EXPECT_EQ(Pixel(front, 799, 599), 0xF800);
    EXPECT_EQ(Pixel(back, 0, 0), 0xF800);  // the back buffer keeps its image

    // Reading the front image back (a modal screen's capture).
    Surface* copy = nullptr;
    ASSERT_EQ(system.CreateSurface(Plain(800, 600, CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY), copy), RESULT_OK);
    ASSERT_EQ(copy->Blt(nullptr, front, nullptr, BLT_WAIT, nullptr), RESULT_OK);
    EXPECT_EQ(Pixel(copy, 400, 300), 0xF800);
    // Copying from the front image is a read and must not count as a frame.
    EXPECT_EQ(system.FramesPresented(), 1u);
    copy->Release();

    // The back buffer goes with its chain: dropping the caller's reference
    // leaves it alive, releasing the front frees both.
    EXPECT_EQ(back->Release(), 1u);
    // The count goes 2, 1, 0, yet the width can still be read, since the front keeps the back
    // buffer until its own release. After that release back must not be used.
    EXPECT_EQ(back->Release(), 0u);
    EXPECT_EQ(back->Width(), 800u);
    EXPECT_EQ(front->Release(), 0u);
}

TEST(DrawSystemTest, WindowPrimaryShowsWhatIsBlittedOntoIt) {
    DrawSystem system(nullptr);
    ASSERT_EQ(system.SetCooperativeLevel(COOP_NORMAL), RESULT_OK);
    // In a window the desktop's mode stands, so a change of mode fails.
    EXPECT_EQ(system.SetDisplayMode(640, 480, 16), RESULT_GENERIC_FAILURE);
    SurfaceDesc desc;
    desc.fields = DESC_CAPS;
    desc.caps = CAPS_PRIMARY;
    Surface* front = nullptr;
    ASSERT_EQ(system.CreateSurface(desc, front), RESULT_OK);
    EXPECT_EQ(front->Width(), system.WindowWidth());
    Surface* back = nullptr;
    ASSERT_EQ(system.CreateSurface(Plain(800, 600, CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE), back), RESULT_OK);
    EXPECT_EQ(back->Layout(), PixelLayout::Rgb565);  // the desktop's format
    const Rect all{0, 0, 800, 600};
    ASSERT_EQ(front->Blt(&all, back, &all, BLT_WAIT, nullptr), RESULT_OK);
    // With no flip in a window, the blit onto the primary is itself the presentation.
    EXPECT_EQ(system.FramesPresented(), 1u);
    // This primary was made without a back buffer, so there is nothing to flip to.
    EXPECT_EQ(front->Flip(), RESULT_INVALID_OBJECT);
    back->Release();
    front->Release();
}

TEST(DrawSystemTest, LostVideoSurfacesRefuseWorkUntilRestored) {
    DrawSystem system(nullptr);
    Surface* video = nullptr;
    Surface* memory = nullptr;
    ASSERT_EQ(system.CreateSurface(Plain(8, 8, CAPS_OFFSCREEN_PLAIN), video), RESULT_OK);
    ASSERT_EQ(system.CreateSurface(Plain(8, 8, CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY), memory), RESULT_OK);
    // Only the surface in video memory is lost; the one made with CAPS_SYSTEM_MEMORY goes on
    // working.
    system.LoseSurfaces();
    LockedRect locked;
    EXPECT_EQ(video->IsLost(), RESULT_SURFACE_LOST);
    EXPECT_EQ(video->Lock(nullptr, locked, LOCK_WAIT), RESULT_SURFACE_LOST);
    // A lost surface blocks a blit as the source here and as the target in the next check, even
    // though the other side is intact.
    EXPECT_EQ(memory->Blt(nullptr, video, nullptr, 0, nullptr), RESULT_SURFACE_LOST);
    EXPECT_EQ(video->Blt(nullptr, memory, nullptr, 0, nullptr), RESULT_SURFACE_LOST);
    EXPECT_EQ(memory->IsLost(), RESULT_OK);
    ASSERT_EQ(system.RestoreAllSurfaces(), RESULT_OK);
    // The restored surface takes work again. The test draws into it and does not rely on its old
    // pixels.
    EXPECT_EQ(video->Blt(nullptr, memory, nullptr, 0, nullptr), RESULT_OK);
    video->Release();
    memory->Release();
}

TEST(DrawSystemTest, VideoMemoryRunsOutAndComesBack) {
    MachineDesc machine = MachineDesc::Default();
    // 960000 bytes hold exactly one 800 × 600 surface at 2 bytes a pixel, so the second has no
    // room.
    machine.videoMemoryBytes = 800 * 600 * 2;
    DrawSystem system(nullptr, machine);
    Surface* first = nullptr;
    Surface* second = nullptr;
    ASSERT_EQ(system.CreateSurface(Plain(800, 600, CAPS_OFFSCREEN_PLAIN), first), RESULT_OK);
    EXPECT_EQ(system.CreateSurface(Plain(800, 600, CAPS_OFFSCREEN_PLAIN), second), RESULT_OUT_OF_VIDEO_MEMORY);
    // A failed creation leaves the caller's pointer null, so there is nothing to release.
    EXPECT_EQ(second, nullptr);
    ASSERT_EQ(system.CreateSurface(Plain(800, 600, CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY), second), RESULT_OK);
    // This one lies in system memory, so it is the release of first that makes room for the
    // creation below.
    second->Release();
    first->Release();
    ASSERT_EQ(system.CreateSurface(Plain(800, 600, CAPS_OFFSCREEN_PLAIN), second), RESULT_OK);
    second->Release();
}

TEST(DrawSystemTest, TexturesStayWithinTheDevicesLargestTexture) {
    DrawSystem system(nullptr);
    const DeviceDesc device = system.Devices(0)[0];
    EXPECT_EQ(device.maxTextureWidth, MAX_TEXTURE_SIZE);
    EXPECT_EQ(device.maxTextureHeight, MAX_TEXTURE_SIZE);
    // Width and height each exceed the limit by one on their own, so a check of only one side
    // would be caught.
    const uint32_t sizes[][2] = {{MAX_TEXTURE_SIZE + 1, 1}, {1, MAX_TEXTURE_SIZE + 1}};
    for (const auto& size : sizes) {
        Surface* texture = nullptr;
        EXPECT_EQ(system.CreateSurface(Plain(size[0], size[1], CAPS_TEXTURE | CAPS_SYSTEM_MEMORY), texture),
                  RESULT_INVALID_PARAMS);
        EXPECT_EQ(texture, nullptr);
    }
    Surface* surface = nullptr;
    // The limit itself is still allowed. A height of 1 keeps the surface small.
    ASSERT_EQ(system.CreateSurface(Plain(MAX_TEXTURE_SIZE, 1, CAPS_TEXTURE | CAPS_SYSTEM_MEMORY), surface), RESULT_OK);
    surface->Release();
    // Plain surfaces may be larger.
    ASSERT_EQ(system.CreateSurface(Plain(MAX_TEXTURE_SIZE + 1, 1, CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY), surface),
              RESULT_OK);
    surface->Release();
}

TEST(DrawSystemTest, DepthBuffersAttachToTheirTargetOnly) {
    DrawSystem system(nullptr);
    Surface* target = nullptr;
    ASSERT_EQ(system.CreateSurface(Plain(64, 32, CAPS_OFFSCREEN_PLAIN | CAPS_3D_DEVICE), target), RESULT_OK);
    SurfaceDesc desc = Plain(64, 32, CAPS_DEPTH_BUFFER);
    Surface* depth = nullptr;
    EXPECT_EQ(system.CreateSurface(desc, depth), RESULT_INVALID_PIXEL_FORMAT);  // a depth buffer needs a depth format
    desc.fields |= DESC_PIXEL_FORMAT;
    // Depth formats are asked for by device id, and the first one offered is the 16-bit format
    // expected below.
    desc.format = system.DepthFormats(system.Devices(0)[0].id)[0];
    ASSERT_EQ(system.CreateSurface(desc, depth), RESULT_OK);
    EXPECT_EQ(depth->Layout(), PixelLayout::Depth16);
    ASSERT_EQ(target->AddAttachedSurface(depth), RESULT_OK);
    // The refused second attach must not add a reference: creation gives 1, the first attach 2,
    // and the caller's release leaves 1.
    EXPECT_EQ(target->AddAttachedSurface(depth), RESULT_SURFACE_ALREADY_ATTACHED);
    EXPECT_EQ(target->AttachedDepth(), depth);
    EXPECT_EQ(depth->Release(), 1u);  // the target still holds it
    // Releasing the target also drops its hold on the depth buffer, so depth is not to be used
    // afterwards.
    EXPECT_EQ(target->Release(), 0u);
}

TEST(DrawSystemTest, ReportsOneAdapterWithAnAcceleratedAndAnEmulatedDevice) {
    DrawSystem system(nullptr);
    ASSERT_EQ(system.Adapters().size(), 1u);
    EXPECT_TRUE(system.Adapters()[0].primary);
    const auto devices = system.Devices(0);
    ASSERT_EQ(devices.size(), 2u);
    // The order matters to callers that take the first device: the accelerated one comes before
    // the emulated one.
    EXPECT_TRUE(devices[0].hardware);
    EXPECT_EQ(devices[1].kind, DeviceKind::RgbEmulation);
    EXPECT_FALSE(devices[0].id == devices[1].id);
    DeviceDesc found;
    EXPECT_EQ(system.FindDevice(devices[1].id, found), RESULT_OK);
    EXPECT_EQ(found.name, devices[1].name);
    // An id left at its defaults belongs to no device and must not match one.
    EXPECT_EQ(system.FindDevice(DeviceId{}, found), RESULT_NOT_FOUND);
    bool has640 = false, has800 = false;
    // Other sizes and depths may be listed too; what counts is that both of these exist at 16
    // bits.
    for (const DisplayMode& mode : system.DisplayModes()) {
        has640 |= mode.width == 640 && mode.height == 480 && mode.bitsPerPixel == 16;
        has800 |= mode.width == 800 && mode.height == 600 && mode.bitsPerPixel == 16;
    }
    EXPECT_TRUE(has640 && has800);
}

}  // namespace
