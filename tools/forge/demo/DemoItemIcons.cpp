/*
 * Draws the demo's inventory pictures in code and saves them as bitmaps. WriteDemoItemIcons walks
 * the icon numbers from 0 up, looks each one up in a table of sizes and painters, and falls back
 * to the bag for a number the table lacks. Write makes the canvas, lays the tile and its rim, runs
 * the painter over them and saves the result. The painters keep no state and place their shapes in
 * pixels, mostly from the canvas's own size.
 */
#include "tools/forge/demo/DemoItemIcons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "rules/ItemTables.h"
#include "screens/ingame/ItemIcons.h"
#include "tools/forge/demo/DemoCanvas.h"

namespace forge {

namespace {

using namespace demo;

constexpr uint32_t METAL = 0xC8CCD8;
constexpr uint32_t METAL_DARK = 0x6A6E7C;
constexpr uint32_t WOOD = 0x8A5A2A;
constexpr uint32_t LEATHER = 0x7A4A22;
constexpr uint32_t LEATHER_DARK = 0x4E2E14;
constexpr uint32_t BRASS = 0xE0C040;
constexpr uint32_t CLOTH = 0x3A5A9A;
constexpr uint32_t BREAD = 0xC8924C;
constexpr uint32_t GLASS = 0xB8E0F0;
constexpr uint32_t RED = DEMO_POTION_RED;
constexpr uint32_t GEM = 0x30C060;
constexpr uint32_t STRING_COLOUR = 0xE8E0C8;
constexpr uint32_t BAG = 0x9A7A4A;
// Every item's picture lies on a tile of its own over the grid's cells.
constexpr uint32_t TILE = 0x4A3E30;
constexpr uint32_t TILE_RIM = 0x6A5A44;

// A line of the given thickness from (x0, y0) to (x1, y1).
void Line(Canvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, int32_t thickness = 1) {
    // One stamp for each pixel of the longer axis leaves no gaps at any slope, and the loop takes
    // in both ends. From (4, 3) to (12, 14) there are 11 steps, so 12 stamps.
    const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int32_t step = 0; step <= steps; ++step) {
        // Ends that coincide give no steps; t is then 0 and the one point is still stamped,
        // without a division by zero.
        const float t = steps == 0 ? 0.0f : static_cast<float>(step) / static_cast<float>(steps);
        const auto x = static_cast<int32_t>(std::lround(static_cast<float>(x0) + t * static_cast<float>(x1 - x0)));
        const auto y = static_cast<int32_t>(std::lround(static_cast<float>(y0) + t * static_cast<float>(y1 - y0)));
        canvas.Fill(x - thickness / 2, y - thickness / 2, thickness, thickness, colour);
    }
}

// A blade pointing up with its guard and grip: the blade's length in pixels.
void Sword(Canvas& c, int32_t bladeLength) {
    const int32_t cx = c.width / 2;
    // The grip gets the rows the blade leaves over. A blade of 26 puts the guard at row 30, so the
    // canvas must be taller than 38 rows for a grip to show.
    const int32_t guard = 4 + bladeLength;
    for (int32_t y = 3; y < guard; ++y) c.Fill(cx - 2 + (y < 7 ? 1 : 0), y, y < 7 ? 3 : 5, 1, METAL);
    c.Fill(cx, 5, 1, guard - 6, METAL_DARK);
    c.Fill(cx - 7, guard, 15, 3, BRASS);
    c.Fill(cx - 1, guard + 3, 3, c.height - guard - 8, LEATHER);
    c.Disc(cx, c.height - 4, 2, BRASS);
}

void Staff(Canvas& c) {
    const int32_t cx = c.width / 2;
    c.Fill(cx - 1, 3, 3, c.height - 6, WOOD);
    c.Disc(cx, 4, 3, LEATHER_DARK);
}

void Axe(Canvas& c, bool great) {
    const int32_t cx = c.width / 2;
    c.Fill(cx - 1, 3, 3, c.height - 6, WOOD);
    const int32_t head = great ? 16 : 10;
    for (int32_t row = 0; row < head; ++row) {
        // The edge bulges at its middle. With a head of 10 rows the reach is 5 - 2 + 3 = 6 at row
        // 0 and 5 - 0 + 3 = 8 at row 5.
        const int32_t reach = head / 2 - std::abs(row - head / 2) / 2 + 3;
        c.Fill(cx + 2, 4 + row, reach, 1, METAL);
        if (great) c.Fill(cx - 1 - reach, 4 + row, reach, 1, METAL);
    }
}

void Mace(Canvas& c) {
    const int32_t cx = c.width / 2;
    c.Fill(cx - 1, 14, 3, c.height - 18, WOOD);
    c.Disc(cx, 9, 6, METAL_DARK);
    c.Disc(cx, 9, 4, METAL);
    for (int32_t spike : {-7, 7}) {
        // A spike is two pixels thick and drawn from its left or top edge, so the positive one
        // steps back by one: the pair covers cx - 7 to cx - 6 and cx + 6 to cx + 7.
        c.Fill(cx + spike - (spike > 0 ? 1 : 0), 8, 2, 3, METAL);
        c.Fill(cx - 1, 9 + spike - (spike > 0 ? 1 : 0), 3, 2, METAL);
    }
}

void Bow(Canvas& c) {
    const int32_t top = 3;
    const int32_t bottom = c.height - 4;
    for (int32_t y = top; y <= bottom; ++y) {
        // t runs from -1 at the top to 1 at the bottom, which bends the wood into a parabola: x is
        // 16 at the tips and 6 in the middle. The string at x 17 meets the three-pixel wood at the
        // tips.
        const float t = static_cast<float>(y - top) / static_cast<float>(bottom - top) * 2.0f - 1.0f;
        const auto x = static_cast<int32_t>(std::lround(16.0f - 10.0f * (1.0f - t * t)));
        c.Fill(x, y, 3, 1, WOOD);
    }
    c.Fill(17, top, 1, bottom - top, STRING_COLOUR);
}

void Sling(Canvas& c) {
    const int32_t cx = c.width / 2;
    Line(c, cx, c.height - 4, cx, 24, WOOD, 3);
    Line(c, cx, 24, cx - 7, 8, WOOD, 3);
    Line(c, cx, 24, cx + 7, 8, WOOD, 3);
    Line(c, cx - 7, 8, cx + 7, 8, LEATHER, 1);
}

// Shafts with their heads and feathers, side by side.
void Arrows(Canvas& c) {
    for (int32_t x : {7, 12, 17}) {
        c.Fill(x, 6, 1, c.height - 12, WOOD);
        for (int32_t row = 0; row < 4; ++row) c.Fill(x - row / 2, 3 + row, row + 1, 1, METAL);
        c.Fill(x - 2, c.height - 9, 1, 4, RED);
        c.Fill(x + 2, c.height - 9, 1, 4, RED);
    }
}

void Quiver(Canvas& c) {
    Arrows(c);
    // The pouch goes on after the arrows to hide their lower part; the heads stay in view above
    // row 16.
    c.Fill(4, 16, c.width - 8, c.height - 19, LEATHER);
    c.Frame(4, 16, c.width - 8, c.height - 19, LEATHER_DARK);
    c.Fill(4, 24, c.width - 8, 2, BRASS);
}

void Shield(Canvas& c) {
    const int32_t cx = c.width / 2;
    for (int32_t y = 4; y < c.height - 4; ++y) {
        const int32_t fromTop = y - 4;
        // The sides run straight for 24 rows, then each draws in by two pixels every three rows.
        // At 30 rows down, half is 10 - 4 = 6 and the row is 13 pixels wide.
        const int32_t half = fromTop < 24 ? 10 : std::max(10 - (fromTop - 24) * 2 / 3, 1);
        c.Fill(cx - half, y, 2 * half + 1, 1, METAL_DARK);
        if (half > 2) c.Fill(cx - half + 2, y, 2 * half - 3, 1, RED);
    }
    c.Fill(cx - 1, 8, 3, 24, BRASS);
    c.Fill(cx - 7, 16, 15, 3, BRASS);
}

void Dagger(Canvas& c) { Sword(c, 18); }

void Potion(Canvas& c) {
    const int32_t cx = c.width / 2;
    c.Disc(cx, 15, 7, GLASS);
    c.Disc(cx, 16, 5, RED);
    c.Fill(cx - 2, 3, 5, 6, GLASS);
    c.Fill(cx - 2, 2, 5, 2, WOOD);
}

void Ring(Canvas& c) {
    const int32_t cx = c.width / 2;
    c.Disc(cx, 14, 7, BRASS);
    // The hole is the tile's colour painted over the brass, so the ring looks right only on a
    // canvas filled with TILE, as Write makes it.
    c.Disc(cx, 14, 4, TILE);
    c.Disc(cx, 7, 3, GEM);
}

void Amulet(Canvas& c) {
    const int32_t cx = c.width / 2;
    Line(c, 4, 3, cx, 14, BRASS);
    Line(c, c.width - 5, 3, cx, 14, BRASS);
    c.Disc(cx, 17, 5, BRASS);
    c.Disc(cx, 17, 3, GEM);
}

// A body armour: shoulders, arms and a torso, with its pattern.
void Armour(Canvas& c, uint32_t body, uint32_t pattern, bool scales) {
    const int32_t cx = c.width / 2;
    const int32_t bottom = c.height - 5;
    c.Fill(cx - 18, 5, 36, 10, body);
    c.Fill(cx - 12, 5, 24, bottom - 5, body);
    c.Fill(cx - 4, 5, 8, 4, TILE);
    for (int32_t y = 17; y < bottom; y += 5) {
        for (int32_t x = cx - 10; x < cx + 10; x += 5) {
            if (scales) {
                c.Fill(x, y, 4, 1, pattern);
            } else {
                c.Set(x + 2, y, pattern);
            }
        }
    }
}

void Cloak(Canvas& c) {
    const int32_t cx = c.width / 2;
    for (int32_t y = 4; y < c.height - 4; ++y) {
        // Widens evenly from 6 at the collar and stays below 20, so the hem is at most 39 pixels
        // wide.
        const int32_t half = 6 + (y - 4) * 14 / (c.height - 8);
        c.Fill(cx - half, y, 2 * half + 1, 1, CLOTH);
    }
    c.Disc(cx, 6, 3, BRASS);
}

void Rations(Canvas& c) {
    const int32_t cx = c.width / 2;
    c.Disc(cx, 14, 9, BREAD);
    c.Fill(cx - 9, 14, 19, 6, BREAD);
    for (int32_t x : {cx - 4, cx, cx + 4}) c.Fill(x, 9, 1, 4, LEATHER_DARK);
}

// A closed bag: the picture of an icon number no demo item uses, and of an
// item without one.
void Bag(Canvas& c) {
    const int32_t cx = c.width / 2;
    const int32_t cy = c.height / 2 + 2;
    // Sized by the shorter side because the bag is painted both on 2 by 2 cells and on a single
    // one. A canvas 48 pixels square would give a radius of 20.
    const int32_t r = std::min(c.width, c.height) / 2 - 4;
    c.Disc(cx, cy, r, BAG);
    c.Fill(cx - r / 3, cy - r - 2, 2 * (r / 3) + 1, 4, BAG);
    c.Fill(cx - r / 2, cy - r + 1, r + 1, 2, LEATHER_DARK);
}

// One picture of the table. Columns and rows count grid cells, not pixels; paint is a plain
// painter or a lambda that fixes a painter's extra arguments.
struct IconPicture {
    int number;
    int columns;
    int rows;
    std::function<void(Canvas&)> paint;
};

bool Write(Writer& out, const std::string& name, int columns, int rows, const std::function<void(Canvas&)>& paint) {
    Canvas canvas(columns * ITEM_CELL_SIZE, rows * ITEM_CELL_SIZE, TILE);
    canvas.Frame(0, 0, canvas.width, canvas.height, TILE_RIM);
    paint(canvas);
    out.Bmp(name, canvas);
    return out.ok;
}

}  // namespace

bool WriteDemoItemIcons(std::string_view folder) {
    Writer out{std::string(folder) + "/"};
    using namespace demo_icon;
    const IconPicture pictures[] = {
        {ARROWS, 1, 2, Arrows},
        {SHORT_SWORD, 1, 2, [](Canvas& c) { Sword(c, 26); }},
        {LONG_SWORD, 1, 3, [](Canvas& c) { Sword(c, 46); }},
        {QUARTERSTAFF, 1, 4, Staff},
        {HAND_AXE, 1, 2, [](Canvas& c) { Axe(c, false); }},
        {MACE, 1, 3, Mace},
        {POTION, 1, 1, Potion},
        {SHIELD, 1, 2, Shield},
        {DAGGER, 1, 2, Dagger},
        {BOW, 1, 3, Bow},
        {SLING, 1, 2, Sling},
        {RING, 1, 1, Ring},
        {AMULET, 1, 1, Amulet},
        {STAFF, 1, 3, Staff},
        {GREAT_AXE, 2, 3, [](Canvas& c) { Axe(c, true); }},
        {ARMOUR, 2, 3, [](Canvas& c) { Armour(c, LEATHER, LEATHER_DARK, false); }},
        {STUDDED_ARMOUR, 2, 3, [](Canvas& c) { Armour(c, LEATHER, BRASS, false); }},
        {SCALE_ARMOUR, 2, 3, [](Canvas& c) { Armour(c, METAL_DARK, METAL, true); }},
        {SMALL_ARMOUR, 2, 2, [](Canvas& c) { Armour(c, LEATHER, LEATHER_DARK, false); }},
        {CLOAK, 2, 2, Cloak},
        {RATIONS, 1, 1, Rations},
        {QUIVER, 1, 2, Quiver},
    };
    // The count decides which files are written, not the table: an entry numbered ITEM_ICON_COUNT
    // or above would be passed over. The first failure ends the run and leaves the earlier files
    // in place.
    for (int number = 0; number < ITEM_ICON_COUNT; ++number) {
        const IconPicture* own = nullptr;
        for (const IconPicture& picture : pictures) {
            if (picture.number == number) own = &picture;
        }
        const bool written = own != nullptr ? Write(out, InventoryIconName(number), own->columns, own->rows, own->paint)
                                            : Write(out, InventoryIconName(number), 2, 2, Bag);
        if (!written) return false;
    }
    // The star behind a magic item's icon.
    Canvas star(ITEM_CELL_SIZE, ITEM_CELL_SIZE, KEY);
    // The star bypasses Write because it lies behind an icon: it has KEY around it, not a tile and
    // rim.
    star.Disc(12, 12, 11, 0xFFE060);
    star.Disc(12, 12, 6, 0xFFFFFF);
    out.Bmp("starburst.bmp", star);
    return Write(out, "noicon.bmp", 1, 1, Bag);
}

}  // namespace forge
