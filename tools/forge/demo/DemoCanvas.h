#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/textures/ImagePixelFormat.h"
#include "platform/gfx/BitmapFont.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"
#include "tools/forge/textures/InkWriter.h"

// The painting the demo folder's window pictures share: a canvas with
// panels, discs and text in the built-in face, the writer of pictures and
// textures, and the button pictures.
namespace forge::demo {

// Pure green is the pictures' transparent colour.
inline constexpr uint32_t KEY = 0x00FF00;
inline constexpr uint32_t PANEL = 0x3A3024;
inline constexpr uint32_t PANEL_DARK = 0x1E1810;
inline constexpr uint32_t RIM = 0xB08A4A;
inline constexpr uint32_t RIM_LIGHT = 0xE8C880;
inline constexpr uint32_t TEXT = 0xF0E6C8;
inline constexpr int32_t GLYPH_COLUMNS = 5;
inline constexpr int32_t GLYPH_ROWS = 8;

// A picture being painted, 0x00RRGGBB per pixel.
struct Canvas {
    Canvas(int32_t w, int32_t h, uint32_t colour) : width(w), height(h), pixels(static_cast<size_t>(w * h), colour) {}

    void Set(int32_t x, int32_t y, uint32_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<size_t>(y * width + x)] = colour;
    }
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        for (int32_t row = y; row < y + h; ++row) {
            for (int32_t column = x; column < x + w; ++column) Set(column, row, colour);
        }
    }
    void Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        Fill(x, y, w, 1, colour);
        Fill(x, y + h - 1, w, 1, colour);
        Fill(x, y, 1, h, colour);
        Fill(x + w - 1, y, 1, h, colour);
    }
    // A raised panel: a rim, a lighter inner line and the face.
    void Panel(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t face) {
        Fill(x, y, w, h, face);
        Frame(x, y, w, h, RIM);
        Frame(x + 1, y + 1, w - 2, h - 2, RIM_LIGHT);
        Frame(x + 2, y + 2, w - 4, h - 4, PANEL_DARK);
    }
    void Disc(int32_t cx, int32_t cy, int32_t r, uint32_t colour) {
        for (int32_t y = cy - r; y <= cy + r; ++y) {
            for (int32_t x = cx - r; x <= cx + r; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, colour);
            }
        }
    }
    // Text in the built-in face, each pixel scale x scale.
    void Text(int32_t x, int32_t y, std::string_view text, uint32_t colour, int32_t scale = 1) {
        for (char c : text) {
            if (const uint8_t* rows = platform::gfx::BitmapFont::Glyph(c)) {
                for (int32_t row = 0; row < GLYPH_ROWS; ++row) {
                    for (int32_t column = 0; column < GLYPH_COLUMNS; ++column) {
                        if ((rows[row] >> (GLYPH_COLUMNS - 1 - column) & 1) != 0) {
                            Fill(x + column * scale, y + row * scale, scale, scale, colour);
                        }
                    }
                }
            }
            x += platform::gfx::BitmapFont::CELL_WIDTH * scale;
        }
    }
    void CentredText(std::string_view text, uint32_t colour, int32_t scale = 1) {
        const int32_t w = platform::gfx::BitmapFont::TextWidth(text) * scale;
        Text((width - w) / 2, (height - GLYPH_ROWS * scale) / 2, text, colour, scale);
    }

    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
};

inline uint32_t Scale(uint32_t colour, float factor) {
    const auto channel = [&](int shift) {
        const float value = static_cast<float>((colour >> shift) & 0xFF) * factor;
        return static_cast<uint32_t>(value > 255.0f ? 255.0f : value) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

struct Writer {
    std::string base;
    bool ok = true;

    void Bmp(const std::string& name, const Canvas& canvas) {
        ok = ok && WriteFile(base + "Data/Interface/" + name,
                             BuildBmp24(static_cast<uint32_t>(canvas.width), static_cast<uint32_t>(canvas.height),
                                        canvas.pixels));
    }
    // A square texture of 4-4-4-4 words from 0x00RRGGBB colours and an
    // opacity 0-15 per pixel.
    void Ink(const std::string& name, uint32_t size, const std::vector<uint32_t>& colours,
             const std::vector<uint8_t>& opacity) {
        std::vector<uint32_t> words(colours.size());
        for (size_t n = 0; n < colours.size(); ++n) {
            const uint32_t c = colours[n];
            words[n] = (static_cast<uint32_t>(opacity[n]) << 12) | (((c >> 20) & 0xF) << 8) | (((c >> 12) & 0xF) << 4) |
                       ((c >> 4) & 0xF);
        }
        ok = ok && WriteInk(base + "data/ink/" + name, MakeRawInk(g4444PixelFormat, size, size, words));
    }
};

// Puts the text at its number of the string table being built; a number
// past the table's end is left out.
inline void SetDemoString(std::vector<std::u16string>& strings, uint32_t number, std::string_view text) {
    if (number < strings.size()) strings[number] = std::u16string(text.begin(), text.end());
}

// A button picture with a caption or an icon; the highlighted form is lighter.
inline Canvas Button(int32_t w, int32_t h, std::string_view caption, bool highlighted) {
    Canvas canvas(w, h, KEY);
    canvas.Panel(0, 0, w, h, highlighted ? Scale(PANEL, 1.8f) : PANEL);
    canvas.CentredText(caption, highlighted ? 0xFFFFFF : TEXT, w >= 60 ? 2 : 1);
    return canvas;
}

}  // namespace forge::demo
