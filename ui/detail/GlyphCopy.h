#pragma once

#include <cstdint>
#include <string_view>

#include "platform/gfx/GfxTypes.h"

namespace platform::gfx {
class Surface;
}
class cFont;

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

// Locks a target surface and a font's glyph sheet for glyph copies while it
// lives; either lock may fail (the target's or both, see the checks).
class GlyphTarget {
public:
    GlyphTarget(platform::gfx::Surface* target, const cFont* font);
    ~GlyphTarget();
    GlyphTarget(const GlyphTarget&) = delete;
    GlyphTarget& operator=(const GlyphTarget&) = delete;

    bool TargetLocked() const { return target_ != nullptr; }
    // Both surfaces are locked: glyphs can be copied.
    bool Ready() const { return target_ != nullptr && sheet_ != nullptr; }
    const platform::gfx::LockedRect& Target() const { return targetBits_; }
    // Writes the text's glyphs from (x, y) (characters the font lacks are
    // skipped; a '>' stands at markerX when that is not -1); returns the x
    // after the text. Nothing without both locks.
    int32_t CopyText(std::string_view text, int32_t x, int32_t y, const GlyphPaint& paint, int32_t markerX = -1);
    // Sets the pixels the text's glyphs would cover to the value.
    void EraseText(std::string_view text, int32_t x, int32_t y, uint16_t value, int32_t markerX = -1);

private:
    const cFont* font_;
    platform::gfx::Surface* target_ = nullptr;
    platform::gfx::Surface* sheet_ = nullptr;
    platform::gfx::LockedRect targetBits_;
    platform::gfx::LockedRect sheetBits_;
};

}  // namespace ui::detail
