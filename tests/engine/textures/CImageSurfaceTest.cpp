/*
 * Checks the exchange of pixels between a CImage and a drawing surface in both directions, and the
 * TGA file made from a captured surface. A CImage holds the last screen row first after a capture,
 * while the saved file holds the top row first, so the screenshot test follows one picture through
 * both orders. Surfaces come from a DrawSystem local to the test, are released by hand before it
 * ends, and must be unlocked again after a copy, whether it worked or was refused.
 */
#include "engine/textures/CImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs/File.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/Surfaces.h"
#include "tests/support/TempDir.h"

namespace {

namespace gfx = platform::gfx;

using testsupport::MakeSurface;
using testsupport::SetSurfaceWord;
using testsupport::SurfaceWord;

// Stores the low byte first, so 0x1005 becomes 05 10. The index counts pixels across the whole
// buffer with no padding between rows. The image must already be created with a 16-bit format and
// hold more than index pixels, as nothing is checked here.
void SetImageWord(CImage& image, uint32_t index, uint16_t word) {
    image.GetPixels()[2 * index] = static_cast<uint8_t>(word);
    image.GetPixels()[2 * index + 1] = static_cast<uint8_t>(word >> 8);
}

TEST(CImageSurfaceTest, CopiesIntoASurfaceOfTheSameSizeRowByRow) {
    gfx::DrawSystem system(nullptr);
    gfx::Surface* surface = MakeSurface(system, 3, 2, gfx::PixelLayout::Rgb565);
    CImage image;
    ASSERT_TRUE(image.Create(3, 2, g565PixelFormat));
    for (uint32_t i = 0; i < 6; ++i) SetImageWord(image, i, static_cast<uint16_t>(0x1000 + i));

    ASSERT_TRUE(image.copyToDDSurface(surface));
    for (uint32_t y = 0; y < 2; ++y) {
        // Pixel (2, 1) must read 0x1000 + 3 + 2 = 0x1005. A copy that took the surface's rows to
        // be exactly 6 bytes apart would put the second row in the wrong place wherever the pitch
        // is larger.
        for (uint32_t x = 0; x < 3; ++x) EXPECT_EQ(SurfaceWord(*surface, x, y), 0x1000 + y * 3 + x);
    }
    EXPECT_FALSE(surface->IsLocked());
    surface->Release();
}

TEST(CImageSurfaceTest, ASurfaceOfAnotherSizeOrDepthIsLeftUnchanged) {
    gfx::DrawSystem system(nullptr);
    CImage image;
    ASSERT_TRUE(image.Create(3, 2, g565PixelFormat));
    for (uint32_t i = 0; i < 6; ++i) SetImageWord(image, i, 0xFFFF);
    struct Case {
        uint32_t width, height;
        gfx::PixelLayout layout;
    };
    // The cases differ from the 3 x 2 image of 16 bits in one property at a time: width, height,
    // then pixel depth.
    for (const Case& c : {Case{4, 2, gfx::PixelLayout::Rgb565}, Case{3, 3, gfx::PixelLayout::Rgb565},
                          Case{3, 2, gfx::PixelLayout::Argb8888}}) {
        gfx::Surface* surface = MakeSurface(system, c.width, c.height, c.layout);
        EXPECT_FALSE(image.copyToDDSurface(surface));
        // The image is filled with 0xFFFF, so even one copied pixel at the start would turn this
        // byte from 0 to 0xFF.
        EXPECT_EQ(surface->Row(0)[0], 0);
        EXPECT_FALSE(surface->IsLocked());
        surface->Release();
    }
    EXPECT_FALSE(image.copyToDDSurface(nullptr));
}

TEST(CImageSurfaceTest, ALockFailureIsLoggedAndTheCopyTriesATemporarySurface) {
    gfx::DrawSystem system(nullptr);
    gfx::Surface* surface = MakeSurface(system, 2, 2, gfx::PixelLayout::Rgb565);
    gfx::LockedRect held;
    // Holding this lock makes the copy's own lock attempt fail with RESULT_SURFACE_BUSY, the code
    // looked for in the log below.
    ASSERT_EQ(surface->Lock(nullptr, held, 0), gfx::RESULT_OK);
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, g565PixelFormat));

    testsupport::LogCapture log;
    // The destination stays locked, so the final blit fails too.
    EXPECT_FALSE(image.copyToDDSurface(surface));
    EXPECT_TRUE(log.Contains("CImage::copyToDDSurface : initial lock failed.\n"));
    EXPECT_TRUE(log.Contains("           fail_code " + std::to_string(static_cast<int>(gfx::RESULT_SURFACE_BUSY))));
    surface->Unlock();
    surface->Release();
}

TEST(CImageSurfaceTest, AScreenshotIsABottomUpImageAndA1555TgaOfTheTopRowFirstThatSaysSo) {
    testsupport::TempDir dir(true);
    gfx::DrawSystem system(nullptr);
    gfx::Surface* backBuffer = MakeSurface(system, 3, 2, gfx::PixelLayout::Rgb565);
    const uint16_t top[3] = {0xF800, 0x07E0, 0x001F};
    const uint16_t bottom[3] = {0xFFFF, 0x0000, 0x8410};
    for (uint32_t x = 0; x < 3; ++x) {
        SetSurfaceWord(*backBuffer, x, 0, top[x]);
        SetSurfaceWord(*backBuffer, x, 1, bottom[x]);
    }

    CImage shot;
    ASSERT_TRUE(shot.CopyFromDDSurface(backBuffer));
    EXPECT_EQ(shot.GetFormat(), g565PixelFormat);
    EXPECT_EQ(shot.GetWidth(), 3u);
    EXPECT_EQ(shot.GetHeight(), 2u);
    // The bottom screen row comes first, low bytes first: 0xFFFF, 0x0000, 0x8410 give FF FF 00 00
    // 10 84.
    const std::vector<uint8_t> imageBytes(shot.GetPixels(), shot.GetPixels() + shot.GetDataSize());
    EXPECT_EQ(imageBytes, (std::vector<uint8_t>{0xFF, 0xFF, 0x00, 0x00, 0x10, 0x84, 0x00, 0xF8, 0xE0, 0x07, 0x1F,
                                                0x00}));

    ASSERT_TRUE(shot.SaveTGA("snapshot3.tga"));
    std::string file;
    ASSERT_TRUE(platform::ReadWholeFile("snapshot3.tga", file));
    // Saving turns 5-6-5 into 1-5-5-5. The grey 0x8410 has red 16, green 32 and blue 16; green
    // drops to 16, which gives 0x4210, stored as 10 42.
    const std::vector<uint8_t> expected = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 16, 0x20,  // the origin at the upper left
        0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00,  // the top screen row first
        0xFF, 0x7F, 0x00, 0x00, 0x10, 0x42,  // then the bottom row
    };
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), expected);
    // Read as a viewer reads it, the picture stands right side up.
    testsupport::SnapshotImage picture;
    ASSERT_TRUE(picture.Read("snapshot3.tga"));
    EXPECT_EQ(picture.Pixel(0, 0), 0x7C00);
    EXPECT_EQ(picture.Pixel(0, 1), 0x7FFF);
    backBuffer->Release();
}

TEST(CImageSurfaceTest, TheImageFormatFollowsTheSurfaceDepth) {
    gfx::DrawSystem system(nullptr);
    struct Case {
        gfx::PixelLayout layout;
        const ImagePixelFormat* format;
    };
    const Case cases[] = {
        {gfx::PixelLayout::Argb1555, &g1555PixelFormat},
        {gfx::PixelLayout::Rgb565, &g565PixelFormat},
        {gfx::PixelLayout::Rgb888, &g888PixelFormat},
        {gfx::PixelLayout::Argb8888, &g8888PixelFormat},
    };
    for (const Case& c : cases) {
        gfx::Surface* surface = MakeSurface(system, 2, 3, c.layout);
        // Marks the last of the three rows. The captured image starts with that row, so the mark
        // must turn up in its very first byte.
        surface->Row(2)[0] = 0x5A;
        testsupport::LogCapture log;
        CImage image;
        ASSERT_TRUE(image.CopyFromDDSurface(surface));
        EXPECT_EQ(image.GetFormat(), *c.format);
        EXPECT_EQ(image.GetPixels()[0], 0x5A);
        // Comparing two truth values checks both sides: the line must appear for the 1555 surface
        // and must be absent for the other three.
        EXPECT_EQ(log.Contains("Pixel Format is:  g1555PixelFormat"), c.format == &g1555PixelFormat);
        EXPECT_FALSE(surface->IsLocked());
        surface->Release();
    }
}

}  // namespace
