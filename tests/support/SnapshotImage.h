#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A picture the game's screenshot writer saved: an uncompressed 16-bit TGA
// file, its rows from the top or from the bottom as its origin says. Pixels
// are read with row 0 at the top, as on the screen.
class SnapshotImage {
public:
    // False when the file is missing, not such a TGA file, or short.
    bool Read(const std::string& path);
    // The 1555 pixel at the screen position; 0 outside the picture.
    uint16_t Pixel(uint32_t x, uint32_t y) const;
    // The picture cut into columns x rows cells, as many lines of text as
    // rows, one character a cell: its average colour with each channel in
    // four steps (a character of "0".."9", "a".."z", "A".."Z", "#", "@" for
    // red x 16 + green x 4 + blue). Reviewable beside a golden file, where
    // a picture itself is not kept.
    std::vector<std::string> Fingerprint(uint32_t columns, uint32_t rows) const;

    uint32_t width = 0;
    uint32_t height = 0;

private:
    std::vector<uint8_t> bytes_;
    bool topRowFirst_ = false;
};

// The 5-bit channels of a 1555 pixel.
inline uint32_t Red1555(uint16_t pixel) { return (pixel >> 10) & 31u; }
inline uint32_t Green1555(uint16_t pixel) { return (pixel >> 5) & 31u; }
inline uint32_t Blue1555(uint16_t pixel) { return pixel & 31u; }

// A rectangle of the picture in screen pixels.
struct PictureArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The brightest pixel of the area (clipped to the picture) that has the hue
// of the 565 colour, its three channels in nearly the shares of the
// colour's: the sum of its 5-bit channels, 0 when the area has none (grey,
// black and other hues do not count).
uint32_t BrightestOfHue(const SnapshotImage& image, const PictureArea& area, uint16_t colour565);
// The pixels of the area (clipped to the picture) that have the hue of the
// 565 colour, as BrightestOfHue takes it, with the sum of their 5-bit
// channels at least the level.
uint32_t CountOfHueAtLeast(const SnapshotImage& image, const PictureArea& area, uint16_t colour565,
                           uint32_t level);
// Whether the area shows a pixel of the colour's hue.
inline bool ShowsHue(const SnapshotImage& image, const PictureArea& area, uint16_t colour565) {
    return BrightestOfHue(image, area, colour565) > 0;
}

}  // namespace testsupport
