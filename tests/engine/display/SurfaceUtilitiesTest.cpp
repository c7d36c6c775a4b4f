/*
 * Tests the helpers that load bitmaps into surfaces, stretch pictures, turn colours into pixel
 * values, set colour keys and choose texture formats. Most tests make a DrawSystem, get a surface
 * from it, call one helper and read single pixels back as raw words, so the expected values depend
 * on the surface's pixel layout. The tests hold each surface by a plain pointer and must release
 * it themselves before the pointer is used for another one. Failure paths are checked beside the
 * normal ones: bad files, bad rectangles, null pointers and a surface that is already locked.
 */
#include "engine/display/SurfaceUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/BmpReader.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Surfaces.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"

namespace {

namespace gfx = platform::gfx;

using testsupport::MakeSurface;
using testsupport::SetSurfaceWord;
using testsupport::SurfaceWord;

TEST(SurfaceUtilitiesTest, LoadsABitmapAtItsOwnOrAWantedSize) {
    testsupport::TempDir dir(true);
    gfx::DrawSystem system(nullptr);  // a 16-bit 5-6-5 desktop
    // Top row red, green, blue; bottom row black, white, black.
    ASSERT_TRUE(forge::WriteFile("data/interface/panel.bmp",
                                 forge::BuildBmp24(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0, 0xFFFFFF, 0})));

    uint32_t width = 0;
    uint32_t height = 0;
    // A wanted size of 0 x 0 means the bitmap's own size, which comes back through the last two
    // arguments.
    gfx::Surface* surface = LoadBitmapToSurface(&system, "data/interface/panel.bmp", 0, 0, &width, &height);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(surface->Width(), 3u);
    EXPECT_EQ(surface->Layout(), gfx::PixelLayout::Rgb565);
    EXPECT_EQ(surface->Caps() & gfx::CAPS_SYSTEM_MEMORY, gfx::CAPS_SYSTEM_MEMORY);
    EXPECT_EQ(SurfaceWord(*surface, 0, 0), 0xF800);
    EXPECT_EQ(SurfaceWord(*surface, 2, 0), 0x001F);
    EXPECT_EQ(SurfaceWord(*surface, 1, 1), 0xFFFF);
    // Starts at 1 so that the zeros expected below prove that GetColorKey wrote them. The loader
    // itself sets black as the source key.
    gfx::ColorKey key{1, 1};
    ASSERT_EQ(surface->GetColorKey(gfx::COLOR_KEY_SOURCE_BLT, key), gfx::RESULT_OK);
    EXPECT_EQ(key.low, 0u);
    EXPECT_EQ(key.high, 0u);
    surface->Release();

    // Twice the size in both directions. Pixel (5, 0) comes from column 5 * 3 / 6 = 2 of the top
    // row, which is blue, and pixel (3, 3) from column 1 of the bottom row, which is white.
    surface = LoadBitmapToSurface(&system, "data/interface/panel.bmp", 6, 4, &width, &height);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(width, 6u);
    EXPECT_EQ(height, 4u);
    EXPECT_EQ(SurfaceWord(*surface, 5, 0), 0x001F);
    EXPECT_EQ(SurfaceWord(*surface, 3, 3), 0xFFFF);
    surface->Release();

    // A file that is no bitmap and a file that does not exist must look the same to the caller: a
    // null surface.
    ASSERT_TRUE(forge::WriteTextFile("data/interface/junk.bmp", "not a picture"));
    EXPECT_EQ(LoadBitmapToSurface(&system, "data/interface/junk.bmp", 0, 0, &width, &height), nullptr);
    EXPECT_EQ(LoadBitmapToSurface(&system, "data/interface/absent.bmp", 0, 0, &width, &height), nullptr);
}

TEST(SurfaceUtilitiesTest, StretchesAPartOfAPictureOntoTheWholeSurface) {
    gfx::DrawSystem system(nullptr);
    gfx::BmpImage picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x000000};
    gfx::Surface* surface = MakeSurface(system, 4, 4, gfx::PixelLayout::Rgb565);

    // Takes the two pixels from (1, 0), green and blue, and spreads them over 4 x 4. Columns 0 and
    // 1 turn green, columns 2 and 3 blue, and every row is alike because the source is one pixel
    // high.
    ASSERT_EQ(StretchBltBitmap(surface, &picture, 1, 0, 2, 1), gfx::RESULT_OK);
    EXPECT_EQ(SurfaceWord(*surface, 0, 0), 0x07E0);
    EXPECT_EQ(SurfaceWord(*surface, 1, 3), 0x07E0);
    EXPECT_EQ(SurfaceWord(*surface, 3, 3), 0x001F);

    // Columns 2 and 3 are wanted, but the picture ends at column 2. A part that does not fit is
    // refused and not trimmed.
    EXPECT_EQ(StretchBltBitmap(surface, &picture, 2, 0, 2, 1), gfx::RESULT_GENERIC_FAILURE);
    // Rows 1 and 2 are wanted of a picture that has only rows 0 and 1.
    EXPECT_EQ(StretchBltBitmap(surface, &picture, 0, 1, 0, 2), gfx::RESULT_GENERIC_FAILURE);
    EXPECT_EQ(StretchBltBitmap(surface, &picture, -1, 0, 1, 1), gfx::RESULT_GENERIC_FAILURE);
    EXPECT_EQ(StretchBltBitmap(nullptr, &picture, 0, 0, 0, 0), gfx::RESULT_GENERIC_FAILURE);
    EXPECT_EQ(StretchBltBitmap(surface, nullptr, 0, 0, 0, 0), gfx::RESULT_GENERIC_FAILURE);
    surface->Release();
}

TEST(SurfaceUtilitiesTest, MatchesColoursToTheSurfacesOwnPixelValues) {
    gfx::DrawSystem system(nullptr);
    struct Case {
        gfx::PixelLayout layout;
        uint32_t color;
        uint32_t value;
    };
    // The value is what the surface stores, with colour bits lost where the layout has fewer. For
    // 0x12, 0x34, 0x56 in 5-6-5 the parts become 2, 13 and 10, and 2 << 11 | 13 << 5 | 10 is
    // 0x11AA. Layouts with alpha get it fully set: red in 1555 is 0x7C00 plus the top bit, 0xFC00.
    const Case cases[] = {
        {gfx::PixelLayout::Rgb565, MakeRGB(255, 0, 255), 0xF81F},
        {gfx::PixelLayout::Rgb565, MakeRGB(0, 0, 0), 0x0000},
        {gfx::PixelLayout::Rgb565, MakeRGB(0x12, 0x34, 0x56), 0x11AA},
        {gfx::PixelLayout::Argb1555, MakeRGB(255, 0, 0), 0xFC00},
        {gfx::PixelLayout::Rgb888, MakeRGB(1, 2, 3), 0x010203},
        {gfx::PixelLayout::Argb8888, MakeRGB(1, 2, 3), 0xFF010203},
    };
    for (const Case& c : cases) {
        gfx::Surface* surface = MakeSurface(system, 2, 1, c.layout);
        // A recognisable byte in the first pixel, because matching a colour uses that pixel as
        // scratch space and has to restore it.
        surface->Row(0)[0] = 0x5A;
        EXPECT_EQ(SurfaceColorMatch(surface, c.color), c.value) << std::hex << c.color;
        EXPECT_EQ(surface->Row(0)[0], 0x5A);  // the first pixel is put back
        EXPECT_FALSE(surface->IsLocked());
        surface->Release();
    }

    // Without a colour the first pixel is read as it is, and only its own bits.
    gfx::Surface* surface = MakeSurface(system, 2, 1, gfx::PixelLayout::Rgb565);
    SetSurfaceWord(*surface, 0, 0, 0x1234);
    // The second pixel lies right behind the first in memory. A 32-bit read that was not cut to
    // the surface's 16 bits would bring 0xABCD into the result.
    SetSurfaceWord(*surface, 1, 0, 0xABCD);
    EXPECT_EQ(SurfaceColorMatch(surface, CLR_INVALID), 0x1234u);

    ASSERT_EQ(SurfaceSetColorKey(surface, MakeRGB(255, 0, 255)), gfx::RESULT_OK);
    gfx::ColorKey key;
    ASSERT_EQ(surface->GetColorKey(gfx::COLOR_KEY_SOURCE_BLT, key), gfx::RESULT_OK);
    // Low and high are equal, so the key covers exactly one pixel value.
    EXPECT_EQ(key.low, 0xF81Fu);
    EXPECT_EQ(key.high, 0xF81Fu);
    EXPECT_EQ(SurfaceWord(*surface, 0, 0), 0x1234);
    surface->Release();
}

TEST(SurfaceUtilitiesTest, ASurfaceThatStaysBusyGivesUpAndSetsNoKey) {
    gfx::DrawSystem system(nullptr);
    gfx::Surface* surface = MakeSurface(system, 2, 2, gfx::PixelLayout::Rgb565);
    gfx::LockedRect held;
    // Holds the lock across the calls below, so the helper cannot get at the pixels. It has to
    // come back with the failure value and not wait for ever.
    ASSERT_EQ(surface->Lock(nullptr, held, 0), gfx::RESULT_OK);

    EXPECT_EQ(SurfaceColorMatch(surface, MakeRGB(255, 0, 255)), COLOR_MATCH_FAILED);
    testsupport::LogCapture log;
    EXPECT_TRUE(gfx::Failed(SurfaceSetColorKey(surface, MakeRGB(255, 0, 255))));
    EXPECT_TRUE(log.Contains("no colour key set"));
    gfx::ColorKey key;
    // The failure value must not end up as a key: after the failed call the surface still has
    // none.
    EXPECT_EQ(surface->GetColorKey(gfx::COLOR_KEY_SOURCE_BLT, key), gfx::RESULT_NO_COLOR_KEY);
    surface->Unlock();
    // A null surface gives the same failure value as a busy one, so callers have one value to test
    // for.
    EXPECT_EQ(SurfaceColorMatch(nullptr, 0), COLOR_MATCH_FAILED);
    surface->Release();
}

TEST(SurfaceUtilitiesTest, MatchesTextureFormatsByBitsMasksAndAlpha) {
    const gfx::PixelFormat f565 = gfx::FormatOfLayout(gfx::PixelLayout::Rgb565);
    const gfx::PixelFormat f1555 = gfx::FormatOfLayout(gfx::PixelLayout::Argb1555);
    const gfx::PixelFormat f4444 = gfx::FormatOfLayout(gfx::PixelLayout::Argb4444);
    // This format and the next two are plain 5-6-5 with one flag added. Their bit count and masks
    // still fit the request, so only the flag can be the reason for refusing them.
    gfx::PixelFormat luminance = f565;
    luminance.flags |= gfx::PIXEL_LUMINANCE;
    gfx::PixelFormat bump = f565;
    bump.flags |= gfx::PIXEL_BUMP;
    gfx::PixelFormat compressed = f565;
    compressed.flags |= gfx::PIXEL_FOURCC;
    gfx::PixelFormat eightBit{gfx::PIXEL_RGB, 8, 0xE0, 0x1C, 0x03, 0, 0, 0};
    gfx::PixelFormat f1555NoAlphaFlag = f1555;
    // The alpha mask stays in place and only the flag goes, which shows that the flag decides
    // whether a format counts as having alpha.
    f1555NoAlphaFlag.flags &= ~gfx::PIXEL_ALPHA;

    struct Case {
        const char* what;
        gfx::PixelFormat candidate;
        // 0 asks for a format without alpha, 1 for one with alpha, and 2 accepts either.
        int32_t alpha;
        uint32_t bits, red, green, blue, alphaMask;
        bool match;
    };
    const Case cases[] = {
        {"565", f565, 0, 16, 0xF800, 0x07E0, 0x001F, 0, true},
        {"565 either alpha", f565, 2, 16, 0xF800, 0x07E0, 0x001F, 0, true},
        {"565 wanted with alpha", f565, 1, 16, 0xF800, 0x07E0, 0x001F, 0, false},
        {"1555", f1555, 1, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, true},
        {"1555 without the alpha flag", f1555NoAlphaFlag, 1, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, false},
        {"4444 against 1555 masks", f4444, 1, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, false},
        {"luminance", luminance, 0, 16, 0xF800, 0x07E0, 0x001F, 0, false},
        {"bump", bump, 0, 16, 0xF800, 0x07E0, 0x001F, 0, false},
        {"compressed", compressed, 0, 16, 0xF800, 0x07E0, 0x001F, 0, false},
        {"8 bits even when asked for", eightBit, 0, 8, 0xE0, 0x1C, 0x03, 0, false},
    };
    for (const Case& c : cases) {
        gfx::PixelFormat result;
        TextureFormatRequest request;
        request.bitCount = c.bits;
        request.alpha = c.alpha;
        request.redMask = c.red;
        request.greenMask = c.green;
        request.blueMask = c.blue;
        request.alphaMask = c.alphaMask;
        request.result = &result;
        // The matcher is written as an enumeration callback: stop means the wanted format was
        // found and copied to result, continue asks for the next candidate.
        EXPECT_EQ(MatchTextureFormat(&c.candidate, &request), c.match ? TEXTURE_FORMAT_STOP : TEXTURE_FORMAT_CONTINUE)
            << c.what;
        EXPECT_EQ(request.found, c.match ? 1u : 0u) << c.what;
        // The result is only looked at after a match, since a refused candidate gives no format to
        // compare.
        if (c.match) {
            EXPECT_EQ(result.bitCount, c.candidate.bitCount) << c.what;
        }
    }
    TextureFormatRequest request;
    // With a null candidate or a null request the answer is to continue, so an enumeration is not
    // ended by it.
    EXPECT_EQ(MatchTextureFormat(nullptr, &request), TEXTURE_FORMAT_CONTINUE);
    EXPECT_EQ(MatchTextureFormat(&f565, nullptr), TEXTURE_FORMAT_CONTINUE);
}

}  // namespace
