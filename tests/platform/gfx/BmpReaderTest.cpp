/*
 * Builds bitmap files in memory with the forge writer and reads them back through BmpReader. The
 * pixels come out as 0xRRGGBB values, top row first, whichever way the file stores its rows, and
 * CopyToSurface turns them into a surface's own layout. Damaged files have to be refused with an
 * error line in the debug output while the caller's image stays as it was.
 */
#include "platform/gfx/BmpReader.h"

#include "platform/debug/DebugOutput.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "tools/forge/bmp/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace platform::gfx;

TEST(BmpReaderTest, Reads8BitPalettePicturesBottomUpAndTopDown) {
    // 3 × 2: rows of 3 bytes are padded to 4 in the file.
    const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x123456};
    // The indices are given top row first: 1, 2, 3 and then 3, 0, 1. Both row orders in the file
    // must yield the same image, and the two rows differ, so a flipped picture would fail.
    const std::vector<uint8_t> indices = {1, 2, 3, 3, 0, 1};
    for (bool topDown : {false, true}) {
        BmpImage image;
        ASSERT_TRUE(BmpReader::Read(forge::BuildBmp8(3, 2, palette, indices, topDown), image));
        EXPECT_EQ(image.width, 3u);
        EXPECT_EQ(image.height, 2u);
        const std::vector<uint32_t> expected = {0xFF0000, 0x00FF00, 0x123456, 0x123456, 0x000000, 0xFF0000};
        EXPECT_EQ(image.pixels, expected) << topDown;
    }
}

TEST(BmpReaderTest, Reads24BitPicturesAndConvertsThemIntoASurface) {
    // Two pixels take 6 bytes, so here too the rows in the file are padded, to 8 bytes.
    const std::vector<uint32_t> pixels = {0xFFFFFF, 0x0F1F2F, 0x84C2F7, 0x000000, 0x07FF08, 0x808080};
    BmpImage image;
    ASSERT_TRUE(BmpReader::Read(forge::BuildBmp24(2, 3, pixels), image));
    EXPECT_EQ(image.pixels, pixels);

    DrawSystem system(nullptr);
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXEL_FORMAT;
    desc.caps = CAPS_OFFSCREEN_PLAIN | CAPS_SYSTEM_MEMORY;
    desc.width = 2;
    desc.height = 3;
    desc.format = FormatOfLayout(PixelLayout::Argb1555);
    Surface* surface = nullptr;
    ASSERT_EQ(system.CreateSurface(desc, surface), RESULT_OK);
    ASSERT_EQ(BmpReader::CopyToSurface(image, *surface), RESULT_OK);
    auto at = [&](uint32_t x, uint32_t y) {
        uint16_t v;
        std::memcpy(&v, surface->Row(y) + x * 2, 2);
        return v;
    };
    EXPECT_EQ(at(0, 0), 0xFFFF);
    // Five bits of each channel are kept by dropping the low three: 0x0F1F2F gives 1, 3 and 5. The
    // alpha bit 0x8000 is set for opaque.
    EXPECT_EQ(at(1, 0), 0x8000 | (0x01 << 10) | (0x03 << 5) | 0x05);
    // Pixel 4, 0x07FF08, is the left one of the last row. Red 7 falls to 0, green becomes 31 and
    // blue 1.
    EXPECT_EQ(at(0, 2), 0x8000 | (0x1F << 5) | 0x01);
    surface->Release();
}

TEST(BmpReaderTest, RefusesDamagedFilesWithALineAndLeavesTheImage) {
    const std::vector<uint8_t> good = forge::BuildBmp8(4, 4, {0, 0xFFFFFF}, std::vector<uint8_t>(16, 1));
    // Overwrites bytes of a copy at a fixed file offset, so each case differs from the good file
    // in one field. All values are little-endian.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < bytes.size(); ++i) b[at + i] = bytes[i];
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // 257 is one entry more than 8-bit indices can reach. 255 entries are allowed as a count, but
    // their 1020 bytes do not fit in this small file. The huge width is 0x40000000, which would
    // overflow 32-bit size arithmetic once multiplied by 4.
    const Case cases[] = {
        {"signature", patched(0, {'B', 'X'})},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
        {"cut in the pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"bit count 4", patched(28, {4, 0})},
        {"compressed", patched(30, {1, 0, 0, 0})},
        {"palette of 257", patched(46, {0x01, 0x01, 0, 0})},
        {"palette past the end", patched(46, {0xFF, 0, 0, 0})},
        {"zero width", patched(18, {0, 0, 0, 0})},
        {"huge width", patched(18, {0, 0, 0, 0x40})},
        {"pixel offset past the end", patched(10, {0xFF, 0xFF, 0, 0})},
        {"info size past the end", patched(14, {0xFF, 0xFF, 0, 0})},
    };
    for (const Case& c : cases) {
        std::string lines;
        // The sink holds a reference to lines, so it is removed again before lines goes out of
        // scope.
        platform::SetDebugSink([&](std::string_view text) { lines += text; });
        BmpImage image;
        // 7 marks the image as untouched, since a 4 × 4 file would set 4.
        image.width = 7;
        EXPECT_FALSE(BmpReader::Read(c.bytes, image)) << c.name;
        platform::SetDebugSink({});
        EXPECT_EQ(image.width, 7u) << c.name;
        EXPECT_NE(lines.find("BmpReader::Read : (ERROR) :"), std::string::npos) << c.name;
    }
    // An index beyond the palette reads as black rather than past it.
    BmpImage image;
    ASSERT_TRUE(BmpReader::Read(forge::BuildBmp8(1, 1, {0xFFFFFF}, {200}), image));
    EXPECT_EQ(image.pixels[0], 0u);
}

}  // namespace
