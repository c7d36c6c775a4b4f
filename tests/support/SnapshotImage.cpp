/*
 * Loads a 16-bit TGA file into memory and answers questions about its pixels for picture tests.
 * Read sets the size only after the header and length pass, so after a failure Pixel returns 0
 * everywhere. The hue searches compare each pixel's channel shares with those of a 565 colour,
 * while Fingerprint averages cells into characters.
 */
#include "tests/support/SnapshotImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/support/ByteFile.h"

namespace testsupport {

namespace {

constexpr size_t HEADER_SIZE = 18;
constexpr uint8_t TRUE_COLOUR = 2;
constexpr uint8_t BITS = 16;
// The image descriptor's bit of a file whose rows run from the top.
constexpr uint8_t ORIGIN_UPPER_LEFT = 0x20;
// How far the shares of a pixel's channels may lie from the colour's.
constexpr float HUE_TOLERANCE = 0.25f;

// Dividing by the sum takes brightness out: (20, 10, 0) and (10, 5, 0) both give about (0.67,
// 0.33, 0). Black has no shares and gets zeros, which avoids a division by zero.
std::array<float, 3> Shares(uint32_t red, uint32_t green, uint32_t blue) {
    const float sum = static_cast<float>(red + green + blue);
    if (sum <= 0.0f) return {0.0f, 0.0f, 0.0f};
    return {static_cast<float>(red) / sum, static_cast<float>(green) / sum, static_cast<float>(blue) / sum};
}

}  // namespace

bool SnapshotImage::Read(const std::string& path) {
    bytes_ = ReadFileBytes(path);
    width = 0;
    height = 0;
    // The length is tested first, so the header bytes exist before they are indexed.
    if (bytes_.size() < HEADER_SIZE || bytes_[2] != TRUE_COLOUR || bytes_[16] != BITS) return false;
    const uint32_t w = bytes_[12] | (bytes_[13] << 8);
    const uint32_t h = bytes_[14] | (bytes_[15] << 8);
    // Widened before multiplying, because the largest size, 65535 x 65535 x 2 bytes, does not fit
    // in 32 bits. A longer file passes, and the bytes after its pixels are not read.
    if (bytes_.size() < HEADER_SIZE + size_t{w} * h * 2) return false;
    width = w;
    height = h;
    topRowFirst_ = (bytes_[17] & ORIGIN_UPPER_LEFT) != 0;
    return true;
}

uint16_t SnapshotImage::Pixel(uint32_t x, uint32_t y) const {
    if (x >= width || y >= height) return 0;
    // A file stored from the bottom has screen row 0 last: with height 600, y 0 reads stored row
    // 599.
    const size_t row = topRowFirst_ ? y : height - 1 - y;
    const size_t at = HEADER_SIZE + (row * width + x) * 2;
    return static_cast<uint16_t>(bytes_[at] | (bytes_[at + 1] << 8));
}

namespace {

// Calls visit with the sum of the 5-bit channels of every pixel of the area
// (clipped to the picture) that has the colour's hue.
template <typename Visit>
void ForEachOfHue(const SnapshotImage& image, const PictureArea& area, uint16_t colour565, Visit visit) {
    // Green has six bits in 565, so it is halved to the 0-31 range of the other two. 0xFFE0 gives
    // (31, 31, 0) and the shares (0.5, 0.5, 0).
    const std::array<float, 3> wanted =
        Shares((colour565 >> 11) & 31u, ((colour565 >> 5) & 63u) / 2u, colour565 & 31u);
    for (int32_t y = area.top; y < area.top + area.height; ++y) {
        for (int32_t x = area.left; x < area.left + area.width; ++x) {
            // Negative positions must go before the casts to unsigned. Those past the right or
            // bottom edge read as 0, and black lies at distance 1 from any colour but black, so
            // they do not match.
            if (x < 0 || y < 0) continue;
            const uint16_t pixel = image.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            const uint32_t red = Red1555(pixel);
            const uint32_t green = Green1555(pixel);
            const uint32_t blue = Blue1555(pixel);
            const std::array<float, 3> seen = Shares(red, green, blue);
            float distance = 0.0f;
            for (size_t c = 0; c < 3; ++c) distance += std::fabs(seen[c] - wanted[c]);
            // The distance runs from 0 to 2. Grey, with a third in each channel, is 1.33 away from
            // pure red.
            if (distance < HUE_TOLERANCE) visit(red + green + blue);
        }
    }
}

}  // namespace

uint32_t BrightestOfHue(const SnapshotImage& image, const PictureArea& area, uint16_t colour565) {
    uint32_t brightest = 0;
    ForEachOfHue(image, area, colour565, [&brightest](uint32_t bright) { brightest = std::max(brightest, bright); });
    return brightest;
}

uint32_t CountOfHueAtLeast(const SnapshotImage& image, const PictureArea& area, uint16_t colour565,
                           uint32_t level) {
    uint32_t count = 0;
    ForEachOfHue(image, area, colour565, [&count, level](uint32_t bright) { count += bright >= level ? 1u : 0u; });
    return count;
}

std::vector<std::string> SnapshotImage::Fingerprint(uint32_t columns, uint32_t rows) const {
    static constexpr char STEPS[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ#@";
    std::vector<std::string> lines;
    // Cells are at least one pixel in size after this check, so the average below does not divide
    // by zero.
    if (columns == 0 || rows == 0 || width < columns || height < rows) return lines;
    // Pixels that do not fill a whole cell are left out at the right and bottom: 800 across 30
    // columns gives cells of 26 and drops the last 20.
    const uint32_t cellWidth = width / columns;
    const uint32_t cellHeight = height / rows;
    for (uint32_t row = 0; row < rows; ++row) {
        std::string line;
        for (uint32_t column = 0; column < columns; ++column) {
            uint32_t sums[3] = {0, 0, 0};
            for (uint32_t y = row * cellHeight; y < (row + 1) * cellHeight; ++y) {
                for (uint32_t x = column * cellWidth; x < (column + 1) * cellWidth; ++x) {
                    const uint16_t pixel = Pixel(x, y);
                    sums[0] += Red1555(pixel);
                    sums[1] += Green1555(pixel);
                    sums[2] += Blue1555(pixel);
                }
            }
            // A 5-bit channel's average in four steps of eight.
            const uint32_t cells = cellWidth * cellHeight;
            uint32_t index = 0;
            // The three steps form a base-4 number from 0 to 63. Averages of 31, 16 and 8 become
            // steps 3, 2 and 1, so the index is 57, the character "V".
            for (const uint32_t sum : sums) index = index * 4 + (sum / cells) / 8;
            line += STEPS[index];
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace testsupport
