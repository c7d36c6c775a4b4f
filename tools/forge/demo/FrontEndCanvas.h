#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The 8-bit pictures of the demo's front end: menus, settings, the load and
// save screens and the lobby, drawn with one shared palette.
namespace forge::frontend {

// The palette's entries; index 0 is the interface's transparent green.
enum Colour : uint8_t {
    KEY = 0,
    BLACK,
    NIGHT,
    PANEL,
    PANEL_LIGHT,
    GOLD,
    BUTTON,
    BUTTON_LIT,
    WHITE,
    SKY,
    DARK_RED,
    LIT_STEP,
    DARK_STEP,
    GREY,
    PURPLE,
    ORANGE,
};

// An 8-bit picture drawn with the palette above. Drawing outside the
// picture is clipped.
class FrontEndCanvas {
public:
    FrontEndCanvas(uint32_t width, uint32_t height, uint8_t fill);

    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour);
    // A panel with a border of the given width.
    void Panel(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t inside, uint8_t border,
               int32_t thickness);
    // Text in the built-in face at a scale (1, 2 or 4), its top-left corner
    // at (x, y).
    void Text(int32_t x, int32_t y, std::string_view text, int32_t scale, uint8_t colour);
    int32_t TextWidth(std::string_view text, int32_t scale) const;
    void CentredText(int32_t y, std::string_view text, int32_t scale, uint8_t colour);
    // Writes the picture as an 8-bit BMP file; false when it cannot.
    bool Write(const std::string& path) const;

private:
    uint32_t width_;
    uint32_t height_;
    std::vector<uint8_t> pixels_;
};

}  // namespace forge::frontend
