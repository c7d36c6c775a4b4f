#pragma once

#include <cstdint>

#include "platform/gfx/GfxTypes.h"

// Per-pixel copies of glyphs from a locked font sheet into a locked 16-bit
// surface. Every copy is clipped to both the sheet and the target, so a
// glyph placed partly or wholly outside the target writes nothing there.
namespace ui::detail {

// How the sheet's pixels are written.
enum class GlyphInk {
    // 0 is left out, 0xFFFF becomes the colour, anything else is copied.
    Recolour,
    // 0 is left out, anything else becomes the colour.
    Solid,
};

struct GlyphPaint {
    GlyphInk ink = GlyphInk::Recolour;
    uint16_t colour = 0xFFFF;
    // Each written pixel also writes the shadow colour two pixels right of
    // and below it.
    bool shadow = false;
    uint16_t shadowColour = 1;
};

// Copies the glyph rectangle of the sheet to (x, y) of the target. Both
// areas must be 16-bit; otherwise nothing is written.
void CopyGlyph(const platform::gfx::LockedRect& sheet, const platform::gfx::Rect& glyph,
               const platform::gfx::LockedRect& target, int32_t x, int32_t y, const GlyphPaint& paint);

// Sets every target pixel that the glyph's non-zero sheet pixels would
// cover at (x, y) to the value.
void EraseGlyph(const platform::gfx::LockedRect& sheet, const platform::gfx::Rect& glyph,
                const platform::gfx::LockedRect& target, int32_t x, int32_t y, uint16_t value);

}  // namespace ui::detail
