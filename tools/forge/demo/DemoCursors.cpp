/*
 * Draws the mouse cursors and selection rings from formulas instead of stored art. Inside decides
 * for a single pixel whether it belongs to a shape; Picture asks it for each pixel and, outside
 * the shape, for the four neighbours to find the rim. The finished pixels go straight to the
 * bitmap and texture writers, and the first write that fails ends the run.
 */
#include "tools/forge/demo/DemoCursors.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/textures/ImagePixelFormat.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"
#include "tools/forge/textures/InkWriter.h"

namespace forge {
namespace {

// The coordinates in Inside are written for this size and do not scale with it.
constexpr uint32_t SIZE = 40;
// Marks the see-through pixels, so no cursor colour nor the outline may equal it.
constexpr uint32_t KEY = 0x00FF00;
constexpr uint32_t OUTLINE = 0x101010;

enum class Shape { ARROW, CROSS, FORBIDDEN, BUBBLE, CROSSHAIR, BOOT, DOUBLE_BOOT, HAND, DISC, PLUS, FOUR_WAYS, STAR };

struct CursorPicture {
    const char* file;
    Shape shape;
    uint32_t colour;
};

// One picture per slot of the cursor set (slot 10 has none).
constexpr CursorPicture CURSORS[] = {
    {"cursorDefault.bmp", Shape::ARROW, 0xF0F0F0},       {"cursorCombat.bmp", Shape::CROSS, 0xE02020},
    {"cursorNoAction.bmp", Shape::FORBIDDEN, 0x909090},  {"cursorDialog.bmp", Shape::BUBBLE, 0x4080F0},
    {"cursorTarget.bmp", Shape::CROSSHAIR, 0xF03030},    {"cursorTargetInvalid.bmp", Shape::CROSSHAIR, 0x808080},
    {"cursorWalk.bmp", Shape::BOOT, 0x30C030},           {"cursorRun.bmp", Shape::DOUBLE_BOOT, 0xF09020},
    {"cursorHand.bmp", Shape::HAND, 0xF0D040},           {"cursorGrab.bmp", Shape::HAND, 0xA07030},
    {"cursorTrade.bmp", Shape::DISC, 0xE0B000},          {"cursorJoin.bmp", Shape::PLUS, 0x30D060},
    {"cursorMove.bmp", Shape::FOUR_WAYS, 0x30D0E0},      {"cursorAction.bmp", Shape::STAR, 0xE040E0},
    {"cursorCombatNeutral.bmp", Shape::CROSS, 0xE0E040}, {"cursorTargetNeutral.bmp", Shape::CROSSHAIR, 0xE0E040},
};

// Whether the pixel (x, y) of the picture belongs to the shape.
bool Inside(Shape shape, int x, int y) {
    // Most shapes are measured from the point (20, 20); the arrow, bubble, boots and hand use
    // picture coordinates.
    const int cx = x - 20;
    const int cy = y - 20;
    const double r = std::sqrt(static_cast<double>(cx * cx + cy * cy));
    // Both ends count, so a half of 3 makes a band seven pixels wide.
    const auto band = [](int v, int half) { return v >= -half && v <= half; };
    switch (shape) {
        // The tip is at (2, 2), and the right edge moves three pixels for every five rows: at y =
        // 28 the row reaches from x = 2 to 17.
        case Shape::ARROW: return x >= 2 && y >= 2 && y <= 28 && 5 * (x - 2) <= 3 * (y - 2);
        case Shape::CROSS: return (std::abs(cx - cy) <= 3 || std::abs(cx + cy) <= 3) && r < 17;
        // A ring with a bar along one diagonal; the bar's limit of 14 overlaps the ring's inner
        // radius of 12, so no gap shows between them.
        case Shape::FORBIDDEN: return (r >= 12 && r <= 17) || (std::abs(cx - cy) <= 2 && r < 14);
        // A box with a tail that narrows downwards: column 10 runs down to y = 33, column 16 only
        // to 27.
        case Shape::BUBBLE: return (x >= 6 && x <= 34 && y >= 8 && y <= 26) || (x >= 10 && x <= 16 && y > 26 && y < 34 - (x - 10));
        // The lines start beyond radius 5, which keeps the middle open over the target.
        case Shape::CROSSHAIR: return (r >= 11 && r <= 14) || ((band(cx, 1) || band(cy, 1)) && r < 19 && r > 5);
        case Shape::BOOT: return (x >= 14 && x <= 22 && y >= 6 && y <= 30) || (x >= 14 && x <= 32 && y >= 26 && y <= 32);
        case Shape::DOUBLE_BOOT:
            return (x >= 6 && x <= 12 && y >= 6 && y <= 30) || (x >= 6 && x <= 18 && y >= 26 && y <= 32) ||
                   (x >= 22 && x <= 28 && y >= 6 && y <= 30) || (x >= 22 && x <= 34 && y >= 26 && y <= 32);
        case Shape::HAND:
            // The palm, then the fingers: the remainder gives three columns on and two off, from
            // 10-12 to 25-27, with column 30 left as a single line. The test x >= 10 also rules
            // out negative remainders.
            return (x >= 10 && x <= 30 && y >= 18 && y <= 34) ||
                   (y >= 6 && y < 18 && (x - 10) % 5 < 3 && x >= 10 && x <= 30);
        case Shape::DISC: return r <= 14;
        case Shape::PLUS: return (band(cx, 3) || band(cy, 3)) && std::abs(cx) <= 14 && std::abs(cy) <= 14;
        case Shape::FOUR_WAYS:
            // Two crossed bars, thickened near their ends to bands eleven pixels wide.
            return ((band(cx, 2) || band(cy, 2)) && r < 16) || (std::abs(cx) + std::abs(cy) >= 14 && r < 18 &&
                                                                 (band(cx, 5) || band(cy, 5)));
        // A diamond with four spikes that reach 17 pixels from the centre.
        case Shape::STAR: return std::abs(cx) + std::abs(cy) <= 15 || (band(cx, 2) && std::abs(cy) < 18) ||
                                 (band(cy, 2) && std::abs(cx) < 18);
    }
    return false;
}

std::vector<uint32_t> Picture(const CursorPicture& cursor) {
    // Starts fully transparent; only shape and rim pixels are overwritten.
    std::vector<uint32_t> pixels(SIZE * SIZE, KEY);
    for (uint32_t y = 0; y < SIZE; ++y) {
        for (uint32_t x = 0; x < SIZE; ++x) {
            const int ix = static_cast<int>(x);
            const int iy = static_cast<int>(y);
            if (Inside(cursor.shape, ix, iy)) {
                pixels[y * SIZE + x] = cursor.colour;
            } else {
                // A dark rim around the shape keeps it readable on any floor.
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    // The neighbour may lie at -1 or 40, outside the picture. That is fine, as
                    // Inside only calculates and the write goes to the current pixel. Diagonal
                    // neighbours are not asked, so the rim is one pixel thick and open at sharp
                    // corners.
                    if (Inside(cursor.shape, ix + dx, iy + dy)) pixels[y * SIZE + x] = OUTLINE;
                }
            }
        }
    }
    return pixels;
}

// A ring of the colour (4-4-4-4, alpha in the top bits) of 64 x 64 pixels.
InkImage Ring(uint16_t red, uint16_t green, uint16_t blue) {
    constexpr uint32_t RING_SIZE = 64;
    std::vector<uint32_t> pixels(RING_SIZE * RING_SIZE, 0);
    for (uint32_t y = 0; y < RING_SIZE; ++y) {
        for (uint32_t x = 0; x < RING_SIZE; ++x) {
            // The middle of 64 pixels lies between columns 31 and 32, so 31.5 makes the ring
            // symmetric.
            const double dx = static_cast<double>(x) - 31.5;
            const double dy = static_cast<double>(y) - 31.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (r >= 25.0 && r <= 31.0) {
                // Each channel must be 0 to 15, or it would run into the next one. Red 3, green
                // 15, blue 3 gives 0xF3F3; pixels off the ring stay 0 and so have no alpha.
                pixels[y * RING_SIZE + x] = (0xFu << 12) | (static_cast<uint32_t>(red) << 8) |
                                            (static_cast<uint32_t>(green) << 4) | blue;
            }
        }
    }
    return MakeRawInk(g4444PixelFormat, RING_SIZE, RING_SIZE, pixels);
}

}  // namespace

bool WriteDemoCursors(std::string_view folder) {
    const std::string base = std::string(folder) + "/";
    for (const CursorPicture& cursor : CURSORS) {
        // Pictures written before a failure stay on disk.
        if (!WriteFile(base + "Data/Interface/" + cursor.file, BuildBmp24(SIZE, SIZE, Picture(cursor)))) return false;
    }
    return WriteInk(base + "data/ink/circle.ink", Ring(0x3, 0xF, 0x3)) &&
           WriteInk(base + "data/ink/circle2.ink", Ring(0xF, 0xE, 0x3)) &&
           WriteInk(base + "data/ink/circle3.ink", Ring(0xF, 0x3, 0x3));
}

}  // namespace forge
