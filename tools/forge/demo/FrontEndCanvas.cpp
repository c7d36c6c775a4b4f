/*
 * Draws 8-bit pictures in memory as palette indices and saves them as BMP files. All drawing ends
 * in Fill, the one place that clips and writes pixels: Panel calls it twice and Text once per lit
 * glyph pixel. Text and TextWidth read the same glyphs, which keeps centred text in step with what
 * is drawn. Colours become real only in Write, which passes the shared palette along.
 */
#include "tools/forge/demo/FrontEndCanvas.h"

#include <algorithm>

#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"
#include "tools/forge/font/FontWriter.h"

namespace forge::frontend {

namespace {

// The order must match the Colour enum, whose values index it: GOLD is 5 and picks 0xC8A040.
const std::vector<uint32_t> PALETTE = {0x00FF00, 0x000000, 0x101828, 0x2A3450, 0x46557A, 0xC8A040,
                                       0x3C4A6E, 0x6A82B8, 0xFFFFFF, 0x81C4EB, 0x802020, 0x40E060,
                                       0x204028, 0x606060, 0x503070, 0xE08030};

// All three sizes are built on the first call and kept, so the returned reference stays valid. A
// scale of 4 or more gives the largest; any other value except 2, including 3, gives the smallest.
const ForgedFont& Font(int32_t scale) {
    static const ForgedFont small = BuildTextFont(1);
    static const ForgedFont large = BuildTextFont(2);
    static const ForgedFont huge = BuildTextFont(4);
    return scale >= 4 ? huge : scale == 2 ? large : small;
}

// Bytes above 127 are looked up as negative codes, 0xE9 as -23, whatever the platform's plain char
// is. Entries with an index outside the glyph list are passed over.
const ForgedGlyph* GlyphOf(const ForgedFont& font, char c) {
    for (const auto& [code, index] : font.map) {
        if (code == static_cast<int32_t>(static_cast<signed char>(c)) && index >= 0 &&
            static_cast<size_t>(index) < font.glyphs.size()) {
            return &font.glyphs[static_cast<size_t>(index)];
        }
    }
    return nullptr;
}

}  // namespace

FrontEndCanvas::FrontEndCanvas(uint32_t width, uint32_t height, uint8_t fill)
    : width_(width), height_(height), pixels_(size_t{width} * height, fill) {}

// The right and bottom edges are exclusive: left 2 and right 5 paint columns 2, 3 and 4. An empty
// or reversed rectangle paints nothing.
void FrontEndCanvas::Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
    for (int32_t y = std::max(top, 0); y < std::min(bottom, static_cast<int32_t>(height_)); ++y) {
        for (int32_t x = std::max(left, 0); x < std::min(right, static_cast<int32_t>(width_)); ++x) {
            pixels_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)] = colour;
        }
    }
}

void FrontEndCanvas::Panel(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t inside, uint8_t border,
                           int32_t thickness) {
    Fill(left, top, right, bottom, border);
    Fill(left + thickness, top + thickness, right - thickness, bottom - thickness, inside);
}

void FrontEndCanvas::Text(int32_t x, int32_t y, std::string_view text, int32_t scale, uint8_t colour) {
    const ForgedFont& font = Font(scale);
    int32_t pen = x;
    for (char c : text) {
        const ForgedGlyph* glyph = GlyphOf(font, c);
        // A character without a glyph takes no room, and TextWidth skips it too.
        if (glyph == nullptr) continue;
        for (int32_t gy = glyph->top; gy < glyph->bottom; ++gy) {
            for (int32_t gx = glyph->left; gx < glyph->right; ++gx) {
                if (font.sheet[static_cast<size_t>(gy) * font.sheetWidth + static_cast<size_t>(gx)] == 0) continue;
                Fill(pen + gx - glyph->left, y + gy - glyph->top, pen + gx - glyph->left + 1, y + gy - glyph->top + 1,
                     colour);
            }
        }
        pen += glyph->right - glyph->left;
    }
}

int32_t FrontEndCanvas::TextWidth(std::string_view text, int32_t scale) const {
    const ForgedFont& font = Font(scale);
    int32_t width = 0;
    for (char c : text) {
        if (const ForgedGlyph* glyph = GlyphOf(font, c)) width += glyph->right - glyph->left;
    }
    return width;
}

void FrontEndCanvas::CentredText(int32_t y, std::string_view text, int32_t scale, uint8_t colour) {
    // The width is made signed so that text wider than the picture gives a negative start and is
    // clipped at both sides, instead of wrapping round to a huge number.
    Text((static_cast<int32_t>(width_) - TextWidth(text, scale)) / 2, y, text, scale, colour);
}

bool FrontEndCanvas::Write(const std::string& path) const {
    return WriteFile(path, BuildBmp8(width_, height_, PALETTE, pixels_));
}

}  // namespace forge::frontend
