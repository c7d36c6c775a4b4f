/*
 * Exercises surface blits, fills, locks and colour conversion against real pixel memory. Tests
 * build small surfaces with Make, seed them with Put, run Blt, BltFast or Lock, and read the
 * outcome with Get. Put and Get go straight to the row memory, so they need no blit or lock of
 * their own. Expected values are worked out by hand or recomputed from the pattern written into
 * the source, and the tests release the surfaces they make.
 */
#include "platform/gfx/Surface.h"

#include "platform/gfx/DrawSystem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace platform::gfx;

class SurfaceTest : public ::testing::Test {
protected:
    DrawSystem system{nullptr};

    // GoogleTest's ASSERT macros return without a value, so a helper that returns a pointer has to
    // use EXPECT. A failed creation is recorded but doesn't stop the test. The caller must release
    // the result.
    Surface* Make(uint32_t width, uint32_t height, PixelLayout layout, uint32_t caps = CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY) {
        SurfaceDesc desc;
        desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
        desc.caps = caps;
        desc.width = width;
        desc.height = height;
        desc.format = FormatOfLayout(layout);
        Surface* surface = nullptr;
        EXPECT_EQ(system.CreateSurface(desc, surface), RESULT_OK);
        return surface;
    }

    // Clearing v first matters because narrow pixels fill just part of it: on a little-endian
    // machine a two-byte pixel 0x8410 reads back as 0x00008410. The coordinates aren't checked
    // against the surface size.
    static uint32_t Get(Surface* s, uint32_t x, uint32_t y) {
        const uint8_t* p = s->Row(y) + x * BytesPerPixel(s->Layout());
        uint32_t v = 0;
        std::memcpy(&v, p, BytesPerPixel(s->Layout()));
        return v;
    }
    static void Put(Surface* s, uint32_t x, uint32_t y, uint32_t v) {
        std::memcpy(s->Row(y) + x * BytesPerPixel(s->Layout()), &v, BytesPerPixel(s->Layout()));
    }
};

TEST_F(SurfaceTest, ConvertsColoursKeepingTheTopBits) {
    struct Case {
        PixelLayout from;
        uint32_t in;
        PixelLayout to;
        uint32_t out;
    };
    // Channels are cut, not rounded: 0x07 becomes 0 in five bits, though 1 would be nearer. Going
    // up, 0x8410 holds red 16 and green 32; repeating the high bits gives (16 << 3) | (16 >> 2) =
    // 0x84 and (32 << 2) | (32 >> 4) = 0x82.
    const Case cases[] = {
        // 8-8-8 to 1-5-5-5: top five bits of each channel, alpha set.
        {PixelLayout::Rgb888, 0xFFFFFF, PixelLayout::Argb1555, 0xFFFF},
        {PixelLayout::Rgb888, 0x000000, PixelLayout::Argb1555, 0x8000},
        {PixelLayout::Rgb888, 0x0F1F2F, PixelLayout::Argb1555, 0x8000 | (0x01 << 10) | (0x03 << 5) | 0x05},
        {PixelLayout::Rgb888, 0x07FF08, PixelLayout::Argb1555, 0x8000 | (0x00 << 10) | (0x1F << 5) | 0x01},
        // 8-8-8 to 5-6-5.
        {PixelLayout::Rgb888, 0x84C2F7, PixelLayout::Rgb565, (0x10 << 11) | (0x30 << 5) | 0x1E},
        // 5-6-5 to 8-8-8 repeats the bits: white stays white.
        {PixelLayout::Rgb565, 0xFFFF, PixelLayout::Rgb888, 0xFFFFFF},
        {PixelLayout::Rgb565, 0x8410, PixelLayout::Rgb888, 0x848284},
        // 8-8-8-8 to 4-4-4-4 keeps alpha's top bits.
        {PixelLayout::Argb8888, 0x7F10E0FF, PixelLayout::Argb4444, 0x71EF},
        // 1-5-5-5 with clear alpha to 8-8-8-8.
        {PixelLayout::Argb1555, 0x7C00, PixelLayout::Argb8888, 0x00FF0000},
    };
    for (const Case& c : cases) {
        Surface* source = Make(1, 1, c.from);
        Surface* dest = Make(1, 1, c.to);
        Put(source, 0, 0, c.in);
        EXPECT_EQ(dest->Blt(nullptr, source, nullptr, BLT_WAIT, nullptr), RESULT_OK);
        EXPECT_EQ(Get(dest, 0, 0), c.out) << std::hex << c.in << " to layout " << static_cast<int>(c.to);
        source->Release();
        dest->Release();
    }
}

// The source is a checkerboard: pixels with an even x + y hold the key 0x07E0, the others a value
// that encodes their position, so a misplaced pixel shows up as well as a wrongly skipped one.
TEST_F(SurfaceTest, KeyedBlitSkipsKeyPixelsAndClipsToTheDestination) {
    Surface* source = Make(4, 3, PixelLayout::Rgb565);
    Surface* dest = Make(5, 5, PixelLayout::Rgb565);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 4; ++x) Put(source, x, y, (x + y) % 2 == 0 ? 0x07E0 : 0x1000 + y * 16 + x);
    ColorKey green{0x07E0, 0x07E0};
    ASSERT_EQ(source->SetColorKey(COLOR_KEY_SOURCE_BLT, &green), RESULT_OK);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 5; ++x) Put(dest, x, y, 0xAAAA);

    // Placed two pixels off the left edge and one below the top: columns 0-1
    // of the source fall outside and are clipped away.
    ASSERT_EQ(dest->BltFast(-2, 1, source, nullptr, BLTFAST_SOURCE_KEY), RESULT_OK);
    for (uint32_t y = 0; y < 5; ++y) {
        for (uint32_t x = 0; x < 5; ++x) {
            uint32_t expected = 0xAAAA;
            // Maps a destination pixel back to its source pixel, in signed arithmetic because row
            // 0 gives sy = -1. Destination (1, 1) maps to (3, 0), an odd sum, so 0x1003 is
            // expected; (0, 1) maps to (2, 0), a key pixel, and keeps 0xAAAA.
            const int sx = static_cast<int>(x) + 2, sy = static_cast<int>(y) - 1;
            if (sx < 4 && sy >= 0 && sy < 3 && (sx + sy) % 2 != 0) expected = 0x1000 + sy * 16 + sx;
            EXPECT_EQ(Get(dest, x, y), expected) << x << "," << y;
        }
    }
    // The override key replaces the surface's own.
    BltFx fx;
    // This range takes in the position values, 0x1001 to 0x1023, but not green. Source (0, 0) is
    // now written although the surface's own key would skip it, and (1, 0), holding 0x1001, is
    // skipped.
    fx.sourceKey = {0x1000, 0x10FF};
    // Matches the source size, so nothing is stretched over the 5 by 5 destination.
    const Rect whole{0, 0, 4, 3};
    ASSERT_EQ(dest->Blt(&whole, source, nullptr, BLT_KEY_SOURCE_OVERRIDE, &fx), RESULT_OK);
    EXPECT_EQ(Get(dest, 0, 0), 0x07E0u);
    EXPECT_EQ(Get(dest, 1, 0), 0xAAAAu);
    source->Release();
    dest->Release();
}

TEST_F(SurfaceTest, ColourFillIsClippedAndKeyWithoutKeyFails) {
    Surface* dest = Make(4, 4, PixelLayout::Rgb565);
    BltFx fx;
    fx.fillColor = 0x8410;
    // Right and bottom edges are exclusive. Clipped to the 4 by 4 surface, this leaves columns 2-3
    // of rows 0-1; the other pixels must still read zero.
    const Rect area{2, -3, 9, 2};
    ASSERT_EQ(dest->Blt(&area, nullptr, nullptr, BLT_COLOR_FILL | BLT_WAIT, &fx), RESULT_OK);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) EXPECT_EQ(Get(dest, x, y), (x >= 2 && y < 2) ? 0x8410u : 0u) << x << "," << y;

    Surface* source = Make(2, 2, PixelLayout::Rgb565);
    EXPECT_EQ(dest->Blt(nullptr, source, nullptr, BLT_KEY_SOURCE, nullptr), RESULT_NO_COLOR_KEY);
    // Reaches one pixel past the 2 by 2 source. A source rectangle out of bounds is refused,
    // whereas a destination one is clipped.
    const Rect outside{1, 1, 3, 3};
    EXPECT_EQ(dest->Blt(nullptr, source, &outside, 0, nullptr), RESULT_INVALID_RECT);
    const Rect inverted{3, 0, 1, 2};
    EXPECT_EQ(dest->Blt(&inverted, source, nullptr, 0, nullptr), RESULT_INVALID_RECT);
    source->Release();
    dest->Release();
}

// Doubling both directions makes each source pixel a 2 by 2 block: columns 0-1 come from source
// column 0 and columns 2-3 from column 1, with no blended colours between.
TEST_F(SurfaceTest, StretchesByNearestPixel) {
    Surface* source = Make(2, 1, PixelLayout::Argb8888);
    Put(source, 0, 0, 0xFF112233);
    Put(source, 1, 0, 0xFF445566);
    Surface* dest = Make(4, 2, PixelLayout::Argb8888);
    ASSERT_EQ(dest->Blt(nullptr, source, nullptr, 0, nullptr), RESULT_OK);
    for (uint32_t y = 0; y < 2; ++y) {
        EXPECT_EQ(Get(dest, 0, y), 0xFF112233u);
        EXPECT_EQ(Get(dest, 1, y), 0xFF112233u);
        EXPECT_EQ(Get(dest, 2, y), 0xFF445566u);
        EXPECT_EQ(Get(dest, 3, y), 0xFF445566u);
    }
    source->Release();
    dest->Release();
}

TEST_F(SurfaceTest, OverlappingBlitWithinOneSurfaceReadsTheOldPixels) {
    Surface* s = Make(4, 1, PixelLayout::Rgb565);
    for (uint32_t x = 0; x < 4; ++x) Put(s, x, 0, x + 1);
    // The areas share columns 1-2. Copying left to right in place would spread the first pixel and
    // give 1, 1, 1, 1 instead of 1, 1, 2, 3.
    const Rect src{0, 0, 3, 1}, dst{1, 0, 4, 1};
    ASSERT_EQ(s->Blt(&dst, s, &src, 0, nullptr), RESULT_OK);
    EXPECT_EQ(Get(s, 0, 0), 1u);
    EXPECT_EQ(Get(s, 1, 0), 1u);
    EXPECT_EQ(Get(s, 2, 0), 2u);
    EXPECT_EQ(Get(s, 3, 0), 3u);
    s->Release();
}

TEST_F(SurfaceTest, LockGivesTheAreaWithItsPitchAndRefusesASecondLock) {
    Surface* s = Make(3, 4, PixelLayout::Rgb565);
    EXPECT_EQ(s->Pitch(), 8);  // rows are padded to four bytes
    LockedRect locked;
    const Rect area{1, 2, 3, 4};
    ASSERT_EQ(s->Lock(&area, locked, LOCK_WAIT), RESULT_OK);
    EXPECT_EQ(locked.pitch, 8);
    EXPECT_EQ(locked.width, 2u);
    EXPECT_EQ(locked.height, 2u);
    const uint16_t value = 0x1234;
    // The locked bits start at pixel (1, 2), the area's corner, so one pitch further is pixel (1,
    // 3), which Get reads after the unlock.
    std::memcpy(static_cast<uint8_t*>(locked.bits) + locked.pitch, &value, 2);
    LockedRect again;
    EXPECT_EQ(s->Lock(nullptr, again, 0), RESULT_SURFACE_BUSY);
    Surface* other = Make(3, 4, PixelLayout::Rgb565);
    EXPECT_EQ(other->Blt(nullptr, s, nullptr, 0, nullptr), RESULT_SURFACE_BUSY);
    EXPECT_EQ(s->Unlock(), RESULT_OK);
    EXPECT_EQ(s->Unlock(), RESULT_NOT_LOCKED);
    EXPECT_EQ(Get(s, 1, 3), 0x1234u);
    // Column 4 is past the width of 3. The surface is unlocked by now, so the refusal comes from
    // the rectangle and not from a lock still held.
    const Rect outside{2, 2, 4, 4};
    EXPECT_EQ(s->Lock(&outside, again, 0), RESULT_INVALID_RECT);
    other->Release();
    s->Release();
}

TEST_F(SurfaceTest, DepthWordsCopyUnchangedFromA16BitSurface) {
    Surface* tile = Make(4, 4, PixelLayout::Argb1555);
    Surface* depth = Make(8, 8, PixelLayout::Depth16, CAPS_DEPTH_BUFFER | CAPS_VIDEO_MEMORY);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) Put(tile, x, y, 0x0F00 + y * 4 + x);
    // Tile (1, 1) holds 0x0F00 + 1 * 4 + 1 = 0x0F05 and lands on (5, 5). Depth (4, 4) lies just
    // outside the area and shows that nothing spills over.
    const Rect src{1, 1, 4, 4}, dst{5, 5, 8, 8};
    ASSERT_EQ(depth->Blt(&dst, tile, &src, BLT_WAIT, nullptr), RESULT_OK);
    EXPECT_EQ(Get(depth, 5, 5), 0x0F05u);
    EXPECT_EQ(Get(depth, 7, 7), 0x0F0Fu);
    EXPECT_EQ(Get(depth, 4, 4), 0u);
    // A plain system-memory surface in the depth format copies the same way.
    Surface* store = Make(2, 2, PixelLayout::Depth16);
    Put(store, 1, 1, 0xBEEF);
    ASSERT_EQ(depth->BltFast(0, 0, store, nullptr, 0), RESULT_OK);
    EXPECT_EQ(Get(depth, 1, 1), 0xBEEFu);
    store->Release();
    Surface* wide = Make(4, 4, PixelLayout::Argb8888);
    EXPECT_EQ(depth->Blt(nullptr, wide, nullptr, 0, nullptr), RESULT_INVALID_PIXEL_FORMAT);
    wide->Release();
    tile->Release();
    depth->Release();
}

}  // namespace
