/*
 * Paints interface pictures in memory and writes them as bitmaps or 4-4-4-4 textures. Every
 * drawing method ends in Canvas::Set, whose bounds check is what lets shapes and text hang over an
 * edge. Writer gathers failures in its ok flag, so a caller can issue many writes and test once at
 * the end.
 */
#include "tools/forge/demo/DemoCanvas.h"

#include "engine/textures/ImagePixelFormat.h"
#include "platform/gfx/BitmapFont.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"
#include "tools/forge/textures/InkWriter.h"

namespace forge::demo {

// The product is taken in 32-bit signed arithmetic, so neither side may be negative and the pixel
// count must fit that range.
Canvas::Canvas(int32_t w, int32_t h, uint32_t colour)
    : width(w), height(h), pixels(static_cast<size_t>(w * h), colour) {}

void Canvas::Set(int32_t x, int32_t y, uint32_t colour) {
    // Without the test on x, a column past the right edge would land in the next row.
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y * width + x)] = colour;
}

void Canvas::Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    for (int32_t row = y; row < y + h; ++row) {
        for (int32_t column = x; column < x + w; ++column) Set(column, row, colour);
    }
}

// The four one-pixel lines share their corners, which is harmless because they have one colour.
void Canvas::Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    Fill(x, y, w, 1, colour);
    Fill(x, y + h - 1, w, 1, colour);
    Fill(x, y, 1, h, colour);
    Fill(x + w - 1, y, 1, h, colour);
}

// The face goes first, since the frames are painted over its edge. They take three pixels on each
// side: a panel 40 wide shows its face in columns 3 to 36.
void Canvas::Panel(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t face) {
    Fill(x, y, w, h, face);
    Frame(x, y, w, h, RIM);
    Frame(x + 1, y + 1, w - 2, h - 2, RIM_LIGHT);
    Frame(x + 2, y + 2, w - 4, h - 4, PANEL_DARK);
}

void Canvas::Disc(int32_t cx, int32_t cy, int32_t r, uint32_t colour) {
    for (int32_t y = cy - r; y <= cy + r; ++y) {
        for (int32_t x = cx - r; x <= cx + r; ++x) {
            // Comparing squares avoids a root; a radius of 0 still paints the centre pixel.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, colour);
        }
    }
}

void Canvas::Text(int32_t x, int32_t y, std::string_view text, uint32_t colour, int32_t scale) {
    for (char c : text) {
        if (const uint8_t* rows = platform::gfx::BitmapFont::Glyph(c)) {
            using Face = platform::gfx::BitmapFont;
            for (int32_t row = 0; row < Face::GLYPH_ROWS; ++row) {
                for (int32_t column = 0; column < Face::GLYPH_COLUMNS; ++column) {
                    // The highest of a row's GLYPH_COLUMNS bits is the leftmost pixel, hence the
                    // reversed shift.
                    if ((rows[row] >> (Face::GLYPH_COLUMNS - 1 - column) & 1) != 0) {
                        Fill(x + column * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
        }
        // A character without a glyph still advances by a cell and leaves a gap.
        x += platform::gfx::BitmapFont::CELL_WIDTH * scale;
    }
}

void Canvas::CentredText(std::string_view text, uint32_t colour, int32_t scale) {
    const int32_t w = platform::gfx::BitmapFont::TextWidth(text) * scale;
    // Text larger than the canvas gets a negative start and is clipped by Set.
    Text((width - w) / 2, (height - platform::gfx::BitmapFont::CAP_ROWS * scale) / 2, text, colour, scale);
}

uint32_t Scale(uint32_t colour, float factor) {
    // Fractions are dropped, and the cap keeps a channel from spilling into its neighbour. PANEL
    // 0x3A3024 times 1.8 gives 104, 86 and 64, that is 0x685640. The factor must not be negative.
    const auto channel = [&](int shift) {
        const float value = static_cast<float>((colour >> shift) & 0xFF) * factor;
        return static_cast<uint32_t>(value > 255.0f ? 255.0f : value) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

void Writer::Bmp(const std::string& name, const Canvas& canvas) {
    // Once ok is false the write is skipped, and no later success can set it back.
    ok = ok && WriteFile(base + "Data/Interface/" + name,
                         BuildBmp24(static_cast<uint32_t>(canvas.width), static_cast<uint32_t>(canvas.height),
                                    canvas.pixels));
}

void Writer::Ink(const std::string& name, uint32_t size, const std::vector<uint32_t>& colours,
                 const std::vector<uint8_t>& opacity) {
    std::vector<uint32_t> words(colours.size());
    for (size_t n = 0; n < colours.size(); ++n) {
        const uint32_t c = colours[n];
        // Keeps the top four bits of each channel below the opacity: 0xF0E6C8 at opacity 15
        // becomes 0xFFEC. An opacity above 15 would spill past the 16-bit word, and there must be
        // one for each colour.
        words[n] = (static_cast<uint32_t>(opacity[n]) << 12) | (((c >> 20) & 0xF) << 8) | (((c >> 12) & 0xF) << 4) |
                   ((c >> 4) & 0xF);
    }
    ok = ok && WriteInk(base + "data/ink/" + name, MakeRawInk(g4444PixelFormat, size, size, words));
}

void SetDemoString(std::vector<std::u16string>& strings, uint32_t number, std::string_view text) {
    // Each char becomes one UTF-16 unit, so the text has to be plain ASCII.
    if (number < strings.size()) strings[number] = std::u16string(text.begin(), text.end());
}

Canvas Button(int32_t w, int32_t h, std::string_view caption, bool highlighted) {
    Canvas canvas(w, h, KEY);
    canvas.Panel(0, 0, w, h, highlighted ? Scale(PANEL, 1.8f) : PANEL);
    canvas.CentredText(caption, highlighted ? 0xFFFFFF : TEXT, w >= 60 ? 2 : 1);
    return canvas;
}

}  // namespace forge::demo
