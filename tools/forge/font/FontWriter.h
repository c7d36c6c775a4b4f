#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace forge {

// One glyph of a forged font: its character code and its rectangle on the
// sheet (right and bottom exclusive).
struct ForgedGlyph {
    int32_t code = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A bitmap font ready to write: the glyph sheet (0x00RRGGBB pixels in rows
// from the top), the glyph rectangles, and the code map (key, glyph index).
struct ForgedFont {
    uint32_t sheetWidth = 0;
    uint32_t sheetHeight = 0;
    std::vector<uint32_t> sheet;
    std::vector<ForgedGlyph> glyphs;
    std::vector<std::pair<int32_t, int32_t>> map;
};

// A glyph to lay out: its character and the size of its cell.
struct GlyphCell {
    char character = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The colour (0x00RRGGBB) of pixel (x, y) of a character's cell; black is
// left out when text is drawn, white takes the text's colour.
using GlyphPainter = std::function<uint32_t(char character, int32_t x, int32_t y)>;

// Lays the cells out in one row, a pixel apart, paints them and maps each
// character (its byte read as a signed code) to its glyph.
ForgedFont BuildFont(const std::vector<GlyphCell>& cells, const GlyphPainter& paint);
// Every character a white block of the same size.
ForgedFont BuildBlockFont(std::string_view characters, int32_t width, int32_t height);
// The printable characters 32-126 drawn from the platform's built-in face
// in its cells of 6 × 10 pixels, scaled.
ForgedFont BuildTextFont(int32_t scale);

// The metrics file (".dff") and the glyph sheet (a 24-bit ".bmp").
std::vector<uint8_t> BuildDff(const ForgedFont& font);
std::vector<uint8_t> BuildGlyphSheet(const ForgedFont& font);
// Writes "<base>.bmp" and "<base>.dff"; false when either cannot be written.
bool WriteFont(std::string_view base, const ForgedFont& font);

}  // namespace forge
