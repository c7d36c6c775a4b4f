/*
 * Builds unit files in memory with BuildMcz and reads them back through ReadBackdropUnit,
 * comparing the colour and depth bytes tile by tile. Damaged copies of the same bytes must be
 * refused with a log line that carries the name passed in, and the caller's unit must stay as it
 * was. The last test holds DecodeJPEGToImage to the same rule: a picture of the wrong shape is
 * refused before the output buffer is touched.
 */
#include "engine/textures/BackdropUnit.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ByteWriter.h"
#include "engine/textures/JpegDecode.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/backdrop/MczWriter.h"

namespace {

// A unit whose tiles all differ in content and length.
forge::MczUnit VariedUnit() {
    forge::MczUnit unit;
    // The lengths cycle with different periods, so a reader that mixes up two parts or their
    // offsets is noticed. Tile 10 gets 10 % 7 + 1 = 4 colour bytes of value 10 and 10 % 5 = 0
    // depth bytes, an empty part.
    for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) {
        forge::MczTile tile;
        tile.colour.assign(static_cast<size_t>(i % 7) + 1, static_cast<uint8_t>(i));
        tile.depth.assign(static_cast<size_t>(i % 5), static_cast<uint8_t>(0xFF - i));
        unit.tiles.push_back(tile);
    }
    return unit;
}

TEST(BackdropUnitTest, ReadsBackWhatTheWriterWrote) {
    struct Case {
        const char* what;
        forge::MczUnit unit;
    };
    const Case cases[] = {
        {"varied lengths, some parts empty", VariedUnit()},
        {"real tiles", forge::MakeSolidUnit(10, 20, 30, forge::MakeRampDepthPart(100, 3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = forge::BuildMcz(c.unit);
        BackdropUnit unit;
        ASSERT_TRUE(ReadBackdropUnit(bytes, unit, "test.mcz"));
        for (int i = 0; i < BACKDROP_UNIT_TILES; ++i) {
            EXPECT_EQ(unit.tiles[i].colour, c.unit.tiles[i].colour) << i;
            EXPECT_EQ(unit.tiles[i].depth, c.unit.tiles[i].depth) << i;
        }
    }
}

TEST(BackdropUnitTest, RefusesFilesShorterThanTheirHeaderSaysAndKeepsTheUnit) {
    const std::vector<uint8_t> good = forge::BuildMcz(VariedUnit());
    std::vector<uint8_t> huge = good;
    // The last tile's depth length claims 4 GB.
    for (int b = 0; b < 4; ++b) huge[BACKDROP_UNIT_HEADER_SIZE - 4 + b] = 0xFF;
    // Every length claims 2^31: the sum must not wrap around.
    ByteWriter wrapping;
    // Each tile has two lengths, so their number is even and a 32-bit sum of 2^31 each would come
    // to exactly 0, which would make this header-only file look long enough.
    for (int i = 0; i < BACKDROP_UNIT_TILES * 2; ++i) wrapping.U32(0x80000000u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    const Case cases[] = {
        {"empty", {}, "too short for its header"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + BACKDROP_UNIT_HEADER_SIZE - 1),
         "too short for its header"},
        {"cut in the last part", std::vector<uint8_t>(good.begin(), good.end() - 1), "its header names"},
        {"length past the end", huge, "its header names"},
        {"lengths that wrap", wrapping.Take(), "its header names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackdropUnit unit;
        // Marks the unit before the call, so that a refused read that had already cleared or
        // filled tiles would show.
        unit.tiles[0].colour = {1, 2, 3};
        testsupport::LogCapture log;
        EXPECT_FALSE(ReadBackdropUnit(c.bytes, unit, "bad.mcz"));
        EXPECT_TRUE(log.Contains("bad.mcz"));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(unit.tiles[0].colour, (std::vector<uint8_t>{1, 2, 3}));
    }
}

TEST(BackdropUnitTest, ColourPartsOfAnotherShapeAreRefusedBeforeAnythingIsWritten) {
    // 64 x 256 decodes to exactly as many bytes as 128 x 128.
    const std::vector<uint8_t> tall = forge::MakeColourPartOfSize(64, 256);
    const std::vector<uint8_t> right = forge::MakeSolidColourPart(200, 100, 50);
    // One byte more than a decoded tile needs: the last one still holds 0xA5 after the good decode
    // only if the decoder stays inside its buffer.
    std::vector<uint8_t> out(BACKDROP_COLOUR_BYTES + 1, 0xA5);
    testsupport::LogCapture log;
    EXPECT_EQ(DecodeJPEGToImage(out.data(), 128, 128, tall.data(), tall.size()), 0);
    EXPECT_TRUE(log.Contains("differs from the expected size"));
    for (uint8_t byte : out) ASSERT_EQ(byte, 0xA5);

    ASSERT_EQ(DecodeJPEGToImage(out.data(), 128, 128, right.data(), right.size()), 1);
    // The decoder's bytes come out blue, green, red.
    EXPECT_NEAR(out[0], 50, 3);
    EXPECT_NEAR(out[1], 100, 3);
    EXPECT_NEAR(out[2], 200, 3);
    EXPECT_EQ(out.back(), 0xA5);
}

}  // namespace
