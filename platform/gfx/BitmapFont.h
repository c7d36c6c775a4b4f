#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <string_view>

namespace platform::gfx {

class Surface;

// The small built-in font of the layer (5 × 7 pixel capitals, digits and
// common punctuation in 6 × 8 cells), used where the game once asked the
// operating system to draw text, such as the frame-rate figure. Lower-case
// letters are drawn as capitals; characters without a glyph leave a gap.
class BitmapFont {
public:
    static constexpr int32_t CELL_WIDTH = 6;
    static constexpr int32_t CELL_HEIGHT = 8;

    // Draws the text with its cell's top-left corner at (x, y) in the colour
    // (0x00RRGGBB) over what is there (no background), clipped to the
    // surface. Results of Surface::Lock (lost, busy) pass through.
    static Result DrawText(Surface& surface, int32_t x, int32_t y, std::string_view text, uint32_t color);
    // Width in pixels of the text's cells.
    static int32_t TextWidth(std::string_view text);
    // The glyph rows of a character (bit 4 is the leftmost pixel), or null.
    static const uint8_t* Glyph(char c);
};

}  // namespace platform::gfx
