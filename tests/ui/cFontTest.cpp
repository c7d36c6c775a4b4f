/*
 * Checks the font from its parts upward: the map from character code to glyph index, the 16-bit
 * colour conversion, the metrics parser, and then whole fonts loaded from a sheet picture and a
 * metrics file. Apart from the empty one, the refused metrics are made from one good block that is
 * cut short or overwritten in one place, so a single rule breaks at a time. The file cases write
 * into the fixture's working folder before they load. A refused font must end up empty, because
 * the manager keeps it in its slot.
 */
#include "ui/cFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "platform/gfx/Surface.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/InterfaceTest.h"
#include "tools/forge/ForgeFile.h"
#include "ui/cSymbolMap.h"

namespace {

TEST(cSymbolMapTest, FindsEveryKeyInDescendingOrderAndTheNewestOfEqualKeys) {
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> inserted;
        int32_t key;
        int32_t value;
    };
    // The two duplicate cases differ because the search lands on index 1 in both. The pairs 65:7,
    // 65:1 give 1 there, while 90:0, 65:7, 65:1 give 7.
    const Case cases[] = {
        {{{65, 1}}, 65, 1},
        {{{65, 1}}, 66, -1},
        {{{32, 0}, {90, 1}, {65, 2}}, 90, 1},
        {{{32, 0}, {90, 1}, {65, 2}}, 65, 2},
        {{{32, 0}, {90, 1}, {65, 2}}, 32, 0},
        {{{32, 0}, {90, 1}, {65, 2}}, 33, -1},
        // Negative codes (bytes above 127) sort below the others.
        {{{-23, 4}, {65, 1}, {-128, 5}}, -128, 5},
        {{{-23, 4}, {65, 1}, {-128, 5}}, -23, 4},
        // A key inserted twice: the newer pair stands first, and the search
        // answers with the entry its halving meets (the middle one of two).
        {{{65, 1}, {65, 7}}, 65, 1},
        {{{90, 0}, {65, 1}, {65, 7}}, 65, 7},
    };
    for (const Case& c : cases) {
        cSymbolMap map;
        for (const auto& [key, value] : c.inserted) EXPECT_TRUE(map.Insert(key, value));
        EXPECT_EQ(map.Find(c.key), c.value) << c.key;
        // Greater-or-equal rather than greater, since equal keys may stand side by side. The
        // halving search depends on this order.
        for (int32_t i = 1; i < map.GetCount(); ++i) EXPECT_GE(map.GetKey(i - 1), map.GetKey(i));
    }
    cSymbolMap duplicates;
    duplicates.Insert(65, 1);
    duplicates.Insert(65, 7);
    EXPECT_EQ(duplicates.GetValue(0), 7);
    EXPECT_EQ(duplicates.GetValue(1), 1);
}

TEST(cFontTest, MakeColor16TruncatesEachComponent) {
    struct Case {
        int32_t red, green, blue;
        uint16_t pixel;
    };
    // Components are scaled to 5, 6 and 5 bits and cut off, not shifted. For 128 that is 128 * 31
    // / 255 = 15 and 128 * 63 / 255 = 31, packed as 0x7BEF; a plain shift by three would give 16
    // for red.
    const Case cases[] = {
        {255, 255, 255, 0xFFFF}, {255, 0, 0, 0xF800}, {0, 255, 0, 0x07E0}, {0, 0, 255, 0x001F},
        {128, 128, 128, 0x7BEF}, {1, 1, 1, 0x0000},   {75, 75, 75, 0x4A49},  {17, 197, 255, 0x161F},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeColor16(c.red, c.green, c.blue), c.pixel) << c.red;
}

// Metrics of two glyphs on a 20 x 10 sheet, 'A' and the byte 0xE9.
std::vector<uint8_t> TwoGlyphMetrics() {
    // The block is 72 bytes: glyph count at 0, sheet width at 4, sheet height at 8, two 20-byte
    // glyphs at 12 and 32, the map count at 52 and two 8-byte pairs at 56. The offsets in the
    // refusal cases rely on this layout.
    ByteWriter out;
    out.I32(2);
    out.I32(20);
    out.I32(10);
    // Each glyph is its code, then left, top, right and bottom. The second one spans 9 to 15 and 2
    // to 9, so it is 6 wide and 7 high.
    for (const int32_t field : {65, 0, 0, 8, 10, -23, 9, 2, 15, 9}) out.I32(field);
    out.I32(2);
    for (const int32_t field : {65, 0, -23, 1}) out.I32(field);
    return out.Take();
}

// Takes the block by value, so the caller's good copy stays intact, and overwrites four bytes,
// lowest first. The offset must leave four bytes before the end.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t offset, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

TEST(cFontTest, MetricsReadIntoGlyphsAndAMapOfSignedCodes) {
    cFont font;
    const std::vector<uint8_t> bytes = TwoGlyphMetrics();
    ASSERT_TRUE(font.ReadMetrics(bytes, 20, 10));
    EXPECT_EQ(font.GetGlyphCount(), 2);
    EXPECT_EQ(font.GetSheetWidth(), 20);
    EXPECT_EQ(font.GetGlyphWidth('A'), 8);
    EXPECT_EQ(font.GetGlyphHeight('A'), 10);
    // The byte 0xE9 is looked up as -23.
    EXPECT_EQ(font.GetGlyphWidth(static_cast<char>(0xE9)), 6);
    EXPECT_EQ(font.GetGlyphHeight(static_cast<char>(0xE9)), 7);
    ASSERT_NE(font.GetGlyphRect(-23), nullptr);
    // 233 is the unsigned reading of 0xE9. The map holds 233 - 256 = -23, so a caller that widens
    // the byte without its sign finds nothing.
    EXPECT_EQ(font.GetGlyphRect(233), nullptr);
    EXPECT_EQ(font.GetGlyphWidth('B'), 0);
    EXPECT_EQ(font.GetGlyphRect('B'), nullptr);
}

TEST(cFontTest, HostileMetricsAreRefusedWithOneLineAndLeaveTheFontAsItWas) {
    const std::vector<uint8_t> good = TwoGlyphMetrics();
    auto cut = [&good](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    // Offsets are a record's start plus a field: 12 + 12 is the right edge of glyph 0, 32 + 4 the
    // left edge of glyph 1, which becomes 16 against a right edge of 15. A glyph count of 4 needs
    // 12 + 80 = 92 bytes and runs past the 72 present.
    const Case cases[] = {
        {"empty", {}, "Can't read file header."},
        {"inside the header", cut(11), "Can't read file header."},
        {"inside the glyph entries", cut(12 + 20 + 7), "Can't read file.\n"},
        {"before the map count", cut(52), "Can't read number of elements of symbol map."},
        {"inside the map", cut(56 + 12), "Can't read file.\n"},
        {"a negative glyph count", Patched(good, 0, -1), "glyph count -1 is out of range"},
        {"a huge glyph count", Patched(good, 0, 0x7FFFFFFF), "glyph count 2147483647 is out of range"},
        {"a count beyond the bytes", Patched(good, 0, 4), "Can't read file.\n"},
        {"a glyph right of the sheet", Patched(good, 12 + 12, 21), "glyph 0 (0, 0, 21, 10) lies outside"},
        {"a glyph below the sheet", Patched(good, 32 + 16, 11), "glyph 1 (9, 2, 15, 11) lies outside"},
        {"a negative left edge", Patched(good, 12 + 4, -1), "lies outside"},
        {"an inverted glyph", Patched(good, 32 + 4, 16), "lies outside"},
        {"a huge map count", Patched(good, 52, 1 << 30), "symbol map count 1073741824 is out of range"},
        {"a map value past the glyphs", Patched(good, 56 + 12, 2), "symbol map entry 1 names glyph 2 of 2"},
        {"a negative map value", Patched(good, 56 + 4, -1), "symbol map entry 0 names glyph -1 of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a line logged by an earlier case can't satisfy this one.
        testsupport::LogCapture log;
        cFont font;
        EXPECT_FALSE(font.ReadMetrics(c.bytes, 20, 10));
        EXPECT_TRUE(log.Contains(c.line));
        // Some cases fail only after the glyphs have been read, so these two checks show that
        // nothing half-read stays in the font.
        EXPECT_EQ(font.GetGlyphCount(), 0);
        EXPECT_EQ(font.GetCodeMap().GetCount(), 0);
    }
}

// Uses the fixture for its working folder, where the relative data/fonts paths of these tests end
// up, and for its manager.
class cFontFileTest : public uitest::InterfaceTest {};

TEST_F(cFontFileTest, AForgedFontLoadsWithItsSheet) {
    const forge::ForgedFont forged = forge::BuildFont(
        {{'A', 8, 13}, {'i', 3, 11}, {static_cast<char>(0xE9), 6, 12}},
        [](char, int32_t, int32_t) -> uint32_t { return 0xFFFFFF; });
    ASSERT_TRUE(forge::WriteFont("data/fonts/test", forged));
    cFont font;
    ASSERT_TRUE(font.LoadFile("./data/fonts/test"));
    ASSERT_NE(font.GetSurface(), nullptr);
    EXPECT_EQ(font.GetGlyphWidth('A'), 8);
    EXPECT_EQ(font.GetGlyphHeight('i'), 11);
    EXPECT_EQ(font.GetGlyphWidth(static_cast<char>(0xE9)), 6);
    EXPECT_EQ(static_cast<int32_t>(font.GetSurface()->Width()), font.GetSheetWidth());
}

TEST_F(cFontFileTest, MissingFilesLeaveAnEmptyFont) {
    testsupport::LogCapture log;
    cFont noPicture;
    EXPECT_FALSE(noPicture.LoadFile("./data/fonts/none"));
    // A missing picture fails without a log line, whereas missing metrics, tried next, are logged.
    EXPECT_TRUE(log.Lines().empty());
    WritePicture("data/fonts/sheetonly.bmp", 4, 4, 0xFFFFFF);
    cFont noMetrics;
    EXPECT_FALSE(noMetrics.LoadFile("./data/fonts/sheetonly"));
    EXPECT_TRUE(log.Contains("Can't open savefile.\n"));
    // The picture did load here, so a null surface means the failed metrics took the sheet away
    // again.
    EXPECT_EQ(noMetrics.GetSurface(), nullptr);
    EXPECT_EQ(noMetrics.GetGlyphCount(), 0);
}

TEST_F(cFontFileTest, TheManagerKeepsAFontThatFailedToLoad) {
    // Three bytes can't hold even the 12-byte header. The fonts are read when a manager is made,
    // so the file is replaced first and a new manager made after it.
    ASSERT_TRUE(forge::WriteFile("data/fonts/font2.dff", {1, 2, 3}));
    MakeManager();
    EXPECT_EQ(Manager().GetFontCount(), 5);
    ASSERT_NE(Manager().GetFont(2), nullptr);
    EXPECT_EQ(Manager().GetFont(2)->GetGlyphCount(), 0);
    EXPECT_EQ(Manager().GetFont(1)->GetGlyphWidth('A'), 10);
    // Five fonts have the indices 0 to 4, so 5 is the first index that answers null. The failed
    // font keeps its slot, and the others keep their numbers.
    EXPECT_EQ(Manager().GetFont(5), nullptr);
}

}  // namespace
