#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <string_view>

namespace platform::gfx {

class Surface;

// The small built-in font of the layer: every printable character 32 to
// 126, each 5 pixels wide and up to 9 rows tall (capitals and digits 7
// rows, lower-case descenders 2 more), in 6 × 10 cells. It is drawn where
// the game once asked the operating system to draw text, such as the
// frame-rate figure, and the content builder draws the demo's fonts from
// it. Characters without a glyph (the space, control codes, bytes above
// 126) leave a gap.
class BitmapFont {
public:
    static constexpr int32_t CELL_WIDTH = 6;
    static constexpr int32_t CELL_HEIGHT = 10;
    static constexpr int32_t GLYPH_COLUMNS = 5;
    static constexpr int32_t GLYPH_ROWS = 9;
    // Rows of a capital letter, from the top of the glyph to its baseline.
    static constexpr int32_t CAP_ROWS = 7;
    static constexpr unsigned char FIRST_CODE = 32;
    static constexpr unsigned char LAST_CODE = 126;

    // Draws the text with its cell's top-left corner at (x, y) in the colour
    // (0x00RRGGBB) over what is there (no background), clipped to the
    // surface. Results of Surface::Lock (lost, busy) pass through.
    static Result DrawText(Surface& surface, int32_t x, int32_t y, std::string_view text, uint32_t color);
    // Width in pixels of the text's cells.
    static int32_t TextWidth(std::string_view text);
    // The GLYPH_ROWS rows of a character (bit 4 is the leftmost pixel), or
    // null for a character that draws nothing.
    static const uint8_t* Glyph(char c);
};

}  // namespace platform::gfx
