/*
 * Draws text into a 16-bit surface and compares its pixels with the rows that BitmapFont::Glyph
 * returns, so the glyph table itself serves as the reference. It then walks the range of printable
 * codes to check that no two of them share a picture.
 */
#include "platform/gfx/BitmapFont.h"

#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

using namespace platform::gfx;

TEST(BitmapFontTest, DrawsGlyphPixelsInTheColourOverWhatIsThere) {
    DrawSystem system(nullptr);
    SurfaceDesc desc;
    desc.fields = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT;
    desc.caps = CAPS_OFFSCREEN_PLAIN;
    desc.width = 20;
    desc.height = 10;
    Surface* surface = nullptr;
    ASSERT_EQ(system.CreateSurface(desc, surface), RESULT_OK);
    BltFx fx;
    // The fill colour is a raw 16-bit pixel, unlike the 24-bit colour given to DrawText. It
    // differs from black, so a background painted by the text would show.
    fx.fillColor = 0x0011;
    surface->Blt(nullptr, nullptr, nullptr, BLT_COLOR_FILL, &fx);
    // "1" then "." clipped at the right border, starting one pixel above the top.
    ASSERT_EQ(BitmapFont::DrawText(*surface, 1, -1, "1.", 0xFFFF00), RESULT_OK);
    auto at = [&](uint32_t x, uint32_t y) {
        uint16_t v;
        std::memcpy(&v, surface->Row(y) + x * 2, 2);
        return v;
    };
    const uint8_t* one = BitmapFont::Glyph('1');
    ASSERT_NE(one, nullptr);
    int lit = 0;
    for (uint32_t y = 0; y < 6; ++y) {
        for (uint32_t col = 0; col < 5; ++col) {
            // The text starts at y -1, so surface row y shows glyph row y + 1, and row 0 is
            // clipped. Bit 0x10 is the leftmost of five columns; column 0 lands at x 1. Yellow
            // 0xFFFF00 becomes 0xFFE0 in 5-6-5.
            const bool on = (one[y + 1] & (0x10 >> col)) != 0;
            EXPECT_EQ(at(1 + col, y), on ? 0xFFE0 : 0x0011) << col << "," << y;
            lit += on;
        }
    }
    // An empty glyph would pass the comparison above, so some pixels must be lit.
    EXPECT_GT(lit, 5);
    EXPECT_EQ(at(0, 0), 0x0011);  // no background
    EXPECT_EQ(BitmapFont::Glyph('\n'), nullptr);
    // Eleven characters advance 6 pixels each, spaces included.
    EXPECT_EQ(BitmapFont::TextWidth("FPS  60.000"), 66);
    LockedRect locked;
    // While the surface is locked, drawing has to report busy rather than write into it.
    ASSERT_EQ(surface->Lock(nullptr, locked, 0), RESULT_OK);
    EXPECT_EQ(BitmapFont::DrawText(*surface, 0, 0, "X", 0), RESULT_SURFACE_BUSY);
    surface->Unlock();
    surface->Release();
}

// Every printable character but the space has a picture of its own, so
// no text reads one letter for another (an "a" never draws as an "A").
TEST(BitmapFontTest, EveryPrintableCharacterDrawsAGlyphOfItsOwn) {
    std::map<std::vector<uint8_t>, char> pictures;
    for (int code = BitmapFont::FIRST_CODE; code <= BitmapFont::LAST_CODE; ++code) {
        const char c = static_cast<char>(code);
        const uint8_t* rows = BitmapFont::Glyph(c);
        if (c == ' ') {
            EXPECT_EQ(rows, nullptr);
            continue;
        }
        ASSERT_NE(rows, nullptr) << "'" << c << "'";
        const std::vector<uint8_t> picture(rows, rows + BitmapFont::GLYPH_ROWS);
        // emplace keeps the first entry for a picture, so on a clash at->second names the earlier
        // character.
        const auto [at, fresh] = pictures.emplace(picture, c);
        EXPECT_TRUE(fresh) << "'" << c << "' draws as '" << at->second << "'";
    }
    EXPECT_EQ(BitmapFont::Glyph(static_cast<char>(BitmapFont::LAST_CODE + 1)), nullptr);
    // Where char is signed, 0xE9 arrives negative and must not index in front of the table.
    EXPECT_EQ(BitmapFont::Glyph(static_cast<char>(0xE9)), nullptr);
}

}  // namespace
