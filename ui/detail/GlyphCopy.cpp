/*
 * Draws and erases text in a 16-bit surface pixel by pixel, with the font's sheet as the mask.
 * GlyphTarget holds both surfaces locked, asks the font for the rectangle of each character and
 * moves x on by its width. Copying and erasing share one pixel walk and the same steps in x, so an
 * erase with the same text, position and marker reaches the glyph pixels that the copy wrote. It
 * does not follow the shadow's offset.
 */
#include "ui/detail/GlyphCopy.h"

#include "platform/gfx/Surface.h"
#include "ui/cFont.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

namespace ui::detail {

namespace {

bool Inside(const gfx::LockedRect& area, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < static_cast<int32_t>(area.width) && y < static_cast<int32_t>(area.height);
}

// Calls visit(sheet pixel, target x, target y) for every sheet pixel of the
// glyph that lies inside the sheet, in rows from the top.
template <typename Visit>
void ForEachGlyphPixel(const gfx::LockedRect& sheet, const gfx::Rect& glyph, const gfx::LockedRect& target,
                       int32_t x, int32_t y, Visit&& visit) {
    if (!Is16Bit(sheet) || !Is16Bit(target)) return;
    for (int32_t row = glyph.top; row < glyph.bottom; ++row) {
        for (int32_t column = glyph.left; column < glyph.right; ++column) {
            if (!Inside(sheet, column, row)) continue;
            const uint16_t value = Pixel16(sheet, column, row);
            if (value == 0) continue;
            // The glyph's top left corner lands on (x, y): with left 40 and x 100, sheet column 43
            // goes to target column 103.
            visit(value, x + column - glyph.left, y + row - glyph.top);
        }
    }
}

}  // namespace

void CopyGlyph(const gfx::LockedRect& sheet, const gfx::Rect& glyph, const gfx::LockedRect& target, int32_t x,
               int32_t y, const GlyphPaint& paint) {
    ForEachGlyphPixel(sheet, glyph, target, x, y, [&](uint16_t value, int32_t tx, int32_t ty) {
        uint16_t written = value;
        if (paint.ink == GlyphInk::Solid || value == 0xFFFF) written = paint.colour;
        if (Inside(target, tx, ty)) Pixel16(target, tx, ty) = written;
        // Clipped apart from the glyph pixel, so a pixel at column -1 can still cast its shadow at
        // column 1. The walk reaches the place two right and two below later, so the glyph's own
        // pixels overwrite shadow laid there earlier.
        if (paint.shadow && Inside(target, tx + 2, ty + 2)) Pixel16(target, tx + 2, ty + 2) = paint.shadowColour;
    });
}

void EraseGlyph(const gfx::LockedRect& sheet, const gfx::Rect& glyph, const gfx::LockedRect& target, int32_t x,
                int32_t y, uint16_t value) {
    ForEachGlyphPixel(sheet, glyph, target, x, y, [&](uint16_t, int32_t tx, int32_t ty) {
        if (Inside(target, tx, ty)) Pixel16(target, tx, ty) = value;
    });
}

GlyphTarget::GlyphTarget(gfx::Surface* target, const cFont* font) : font_(font) {
    // Each pointer is set only after its lock succeeded, because the destructor unlocks exactly
    // the surfaces whose pointers are not null.
    if (font == nullptr || !LockWhole(target, targetBits_)) return;
    target_ = target;
    if (LockWhole(font->GetSurface(), sheetBits_)) sheet_ = font->GetSurface();
}

GlyphTarget::~GlyphTarget() {
    if (sheet_ != nullptr) sheet_->Unlock();
    if (target_ != nullptr) target_->Unlock();
}

int32_t GlyphTarget::CopyText(std::string_view text, int32_t x, int32_t y, const GlyphPaint& paint, int32_t markerX) {
    if (!Ready()) return x;
    for (char c : text) {
        const gfx::Rect* glyph = font_->GetCharRect(c);
        if (glyph == nullptr) continue;
        // Puts the right edge of the '>' at markerX: with markerX 200 and a glyph 8 wide it starts
        // at 192, and the text after it goes on from 200.
        if (c == '>' && markerX != -1) x = markerX - glyph->Width();
        CopyGlyph(sheetBits_, *glyph, targetBits_, x, y, paint);
        x += glyph->Width();
    }
    return x;
}

void GlyphTarget::EraseText(std::string_view text, int32_t x, int32_t y, uint16_t value, int32_t markerX) {
    if (!Ready()) return;
    for (char c : text) {
        const gfx::Rect* glyph = font_->GetCharRect(c);
        if (glyph == nullptr) continue;
        // The same jump as in CopyText; a different markerX here would erase in the wrong columns.
        if (c == '>' && markerX != -1) x = markerX - glyph->Width();
        EraseGlyph(sheetBits_, *glyph, targetBits_, x, y, value);
        x += glyph->Width();
    }
}

}  // namespace ui::detail
