#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A picture being painted, 0x00RRGGBB per pixel.
struct Canvas {
    Canvas(int32_t w, int32_t h, uint32_t colour);

    void Set(int32_t x, int32_t y, uint32_t colour);
    void Fill(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    void Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
    // A raised panel: a rim, a lighter inner line and the face.
    void Panel(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t face);
    void Disc(int32_t cx, int32_t cy, int32_t r, uint32_t colour);
    // Text in the built-in face, each pixel scale x scale.
    void Text(int32_t x, int32_t y, std::string_view text, uint32_t colour, int32_t scale = 1);
    void CentredText(std::string_view text, uint32_t colour, int32_t scale = 1);

    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
};

// Each channel of the colour times the factor, held at 255.
uint32_t Scale(uint32_t colour, float factor);

struct Writer {
    std::string base;
    bool ok = true;

    void Bmp(const std::string& name, const Canvas& canvas);
    // A square texture of 4-4-4-4 words from 0x00RRGGBB colours and an
    // opacity 0-15 per pixel.
    void Ink(const std::string& name, uint32_t size, const std::vector<uint32_t>& colours,
             const std::vector<uint8_t>& opacity);
};

// Puts the text at its number of the string table being built; a number
// past the table's end is left out.
void SetDemoString(std::vector<std::u16string>& strings, uint32_t number, std::string_view text);

// A button picture with a caption or an icon; the highlighted form is lighter.
Canvas Button(int32_t w, int32_t h, std::string_view caption, bool highlighted);

}  // namespace forge::demo
