#include "tools/forge/demo/DemoMap.h"

#include <cstdint>
#include <string>

#include "screens/ingame/AutomapMaps.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoCanvas.h"
#include "tools/forge/level/MapFileBuilds.h"

namespace forge {
namespace {

using namespace demo;

// The map window's place on the page.
constexpr int32_t WINDOW_X = 94;
constexpr int32_t WINDOW_Y = 142;
constexpr int32_t WINDOW_WIDTH = 512;
constexpr int32_t WINDOW_HEIGHT = 256;
constexpr uint32_t SEA = 0x20406A;
constexpr uint32_t PARCHMENT = 0x9C8456;
constexpr uint32_t TEXTURE_SIZE = 32;
constexpr uint32_t PLAN_SIZE = 64;
constexpr uint8_t OPAQUE = 15;
constexpr uint8_t CLEAR = 0;
constexpr const char* OVERLAND_LANDS[] = {"land0", "land1", "land2", "land3"};

// A square texture painted by a function of the pixel: its colour and
// opacity.
struct Texture {
    explicit Texture(uint32_t side) : size(side), colours(side * side, 0), opacity(side * side, CLEAR) {}
    void Set(uint32_t x, uint32_t y, uint32_t colour, uint8_t alpha = OPAQUE) {
        if (x >= size || y >= size) return;
        colours[y * size + x] = colour;
        opacity[y * size + x] = alpha;
    }
    void Fill(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t colour, uint8_t alpha = OPAQUE) {
        for (uint32_t row = y; row < y + h; ++row) {
            for (uint32_t column = x; column < x + w; ++column) Set(column, row, colour, alpha);
        }
    }
    uint32_t size;
    std::vector<uint32_t> colours;
    std::vector<uint8_t> opacity;
};

void WriteTexture(Writer& out, const std::string& name, const Texture& texture) {
    out.Ink(name, texture.size, texture.colours, texture.opacity);
}

// The page: a parchment board with a dark hole where the map window lies,
// the four frame pieces around it, and the title band.
void WritePage(Writer& out) {
    Canvas page(800, 600, PANEL_DARK);
    page.Panel(20, 20, 760, 560, PANEL);
    page.Fill(WINDOW_X, WINDOW_Y, WINDOW_WIDTH, WINDOW_HEIGHT, PANEL_DARK);
    out.Bmp("MapMode.bmp", page);
    struct Piece {
        const char* name;
        int32_t width;
        int32_t height;
    };
    const Piece pieces[] = {{"MapMode0.bmp", 606, 62}, {"MapMode1.bmp", 94, 319}, {"MapMode2.bmp", 605, 63},
                            {"MapMode3.bmp", 93, 318}};
    for (const Piece& piece : pieces) {
        Canvas frame(piece.width, piece.height, PANEL);
        frame.Frame(0, 0, piece.width, piece.height, RIM);
        frame.Frame(1, 1, piece.width - 2, piece.height - 2, RIM_LIGHT);
        out.Bmp(piece.name, frame);
    }
}

void WriteButtons(Writer& out) {
    struct Pair {
        const char* stem;
        int32_t width;
        int32_t height;
        const char* caption;
    };
    // The tabs and the close button take their captions from the string
    // table; the others show a sign.
    const Pair pairs[] = {{"MapModeMap", 173, 65, ""},     {"MapModeWorld", 176, 67, ""},
                          {"MapModeScrollUp", 24, 33, "^"}, {"MapModeScrollDown", 24, 33, "V"},
                          {"MapModeZoomIn", 82, 61, "+"},   {"MapModeZoomOut", 82, 61, "-"},
                          {"MapModeClose", 136, 86, ""}};
    for (const Pair& pair : pairs) {
        out.Bmp(std::string(pair.stem) + ".bmp", Button(pair.width, pair.height, pair.caption, false));
        out.Bmp(std::string(pair.stem) + "On.bmp", Button(pair.width, pair.height, pair.caption, true));
    }
}

// A red pennant on a pole, in the two sizes of the flag source and the
// mini flag.
Canvas Flag(int32_t width, int32_t height) {
    Canvas flag(width, height, KEY);
    const int32_t pole = width / 4;
    flag.Fill(pole, 0, width >= 20 ? 3 : 1, height, RIM_LIGHT);
    for (int32_t y = 0; y < height / 3; ++y) {
        const int32_t reach = (width - pole) * (height / 3 - y) / (height / 3);
        flag.Fill(pole + 1, y, reach, 1, 0xD02020);
    }
    return flag;
}

void WriteFlags(Writer& out) {
    out.Bmp("MapModeFLG00.bmp", Flag(40, 99));
    out.Bmp("MapModeFLG00Mini.bmp", Flag(13, 33));
    Canvas note(210, 64, PARCHMENT);
    note.Frame(0, 0, 210, 64, RIM);
    out.Bmp("flagNote.bmp", note);
}

// The icon of a map-object kind, drawn upright (its bottom edge is where
// the object stands; the map turns it to the object's facing).
Texture Icon(int32_t kind) {
    Texture icon(TEXTURE_SIZE);
    const uint32_t middle = TEXTURE_SIZE / 2;
    const auto leaf = [&](uint32_t colour, bool gap) {
        icon.Fill(middle - 3, 4, 6, TEXTURE_SIZE - 4, colour);
        if (gap) icon.Fill(middle - 3, 12, 6, 8, 0, CLEAR);
    };
    switch (kind) {
        case 1: case 5: case 12: leaf(0xA06030, true); break;      // seen open
        case 2: case 7: case 13: leaf(0xC08040, true); break;      // opened since
        case 8: case 9: case 11: leaf(0x603818, false); break;     // seen closed
        case 3: case 6: case 10: leaf(0x909090, false); break;     // wall segment
        case 4: icon.Fill(6, 6, 20, 20, 0xA040E0); icon.Fill(11, 11, 10, 10, 0, CLEAR); break;
        case 14: icon.Fill(8, 8, 16, 16, 0x3050F0); break;
        case 15: icon.Fill(8, 8, 16, 16, 0x30C040); break;
        case 16: icon.Fill(8, 8, 16, 16, 0x9030C0); break;
        case 17: icon.Fill(8, 8, 16, 16, 0xE03030); break;
        case 18: icon.Fill(8, 8, 16, 16, 0xE0D030); break;
        case 19: icon.Fill(4, 12, 24, 8, 0xC0C0C0); break;
        case 20: break;  // gone: nothing shows
        case 21:
            for (uint32_t plank = 0; plank < 5; ++plank) icon.Fill(6, 4 + plank * 6, 20, 4, 0x8A5A2A);
            break;
        default: break;
    }
    return icon;
}

void WriteTextures(Writer& out) {
    // The window's ground where the map has no unit, and a unit without a
    // picture: as dark as the map's unexplored tiles, so that no light block
    // stands beside the map.
    Texture blank(8);
    blank.Fill(0, 0, 8, 8, 0x000000);
    WriteTexture(out, "blank.ink", blank);
    // A missing map picture: a dim checker board.
    Texture invalid(TEXTURE_SIZE);
    for (uint32_t y = 0; y < TEXTURE_SIZE; ++y) {
        for (uint32_t x = 0; x < TEXTURE_SIZE; ++x) invalid.Set(x, y, ((x / 8 + y / 8) % 2) != 0 ? 0x505050 : 0x303030);
    }
    WriteTexture(out, "invalid.ink", invalid);
    // The party marker's disc is the selection ring the cursors write.
    for (int32_t kind = 1; kind < MAP_ICON_KINDS; ++kind) WriteTexture(out, MapIconTexture(kind), Icon(kind));
}

// Land of the overland map: grass, forest, hills and a lake shore.
void WriteOverland(Writer& out, const std::string& base) {
    const uint32_t grounds[] = {0x4E8A3A, 0x2E5A2A, 0x8A7A4A, 0x4E8A3A};
    for (uint32_t n = 0; n < 4; ++n) {
        Texture land(PLAN_SIZE);
        land.Fill(0, 0, PLAN_SIZE, PLAN_SIZE, grounds[n]);
        if (n == 3) land.Fill(PLAN_SIZE / 2, 0, PLAN_SIZE / 2, PLAN_SIZE, SEA);
        if (n == 1) {
            for (uint32_t k = 0; k < 12; ++k) land.Fill((k * 23) % 56, (k * 37) % 56, 6, 6, 0x1A3A18);
        }
        WriteTexture(out, std::string(OVERLAND_LANDS[n]) + ".ink", land);
    }
    std::string source = std::to_string(DEMO_OVERLAND_COLUMNS) + " " + std::to_string(DEMO_OVERLAND_ROWS);
    for (int unit = 0; unit < DEMO_OVERLAND_COLUMNS * DEMO_OVERLAND_ROWS; ++unit) {
        source += std::string(" ") + OVERLAND_LANDS[unit % 4];
    }
    out.ok = out.ok && WriteFile(base + "data/wmd/keshvar.wmd", BuildWmdBytes(source, 1));
}

}  // namespace

bool WriteDemoRoomPlan(std::string_view folder, std::string_view unit) {
    Writer out{std::string(folder) + "/"};
    Texture plan(PLAN_SIZE);
    plan.Fill(0, 0, PLAN_SIZE, PLAN_SIZE, 0x5A5048);
    for (uint32_t k = 0; k < PLAN_SIZE; k += 8) {
        plan.Fill(k, 0, 1, PLAN_SIZE, 0x4A4038);
        plan.Fill(0, k, PLAN_SIZE, 1, 0x4A4038);
    }
    plan.Fill(0, 0, PLAN_SIZE, 3, 0x9A9080);
    plan.Fill(0, PLAN_SIZE - 3, PLAN_SIZE, 3, 0x9A9080);
    plan.Fill(0, 0, 3, PLAN_SIZE, 0x9A9080);
    plan.Fill(PLAN_SIZE - 3, 0, 3, PLAN_SIZE, 0x9A9080);
    plan.Fill(PLAN_SIZE - 3, PLAN_SIZE / 2 - 5, 3, 10, 0x8A5A2A);
    WriteTexture(out, std::string(unit) + ".ink", plan);
    return out.ok;
}

bool WriteDemoHallPlan(std::string_view folder, std::string_view unit, uint32_t floor, bool hall) {
    Writer out{std::string(folder) + "/"};
    Texture plan(PLAN_SIZE);
    plan.Fill(0, 0, PLAN_SIZE, PLAN_SIZE, floor);
    if (hall) {
        // Flagstones, half as bright as the floor between them.
        const uint32_t joint = (floor >> 1) & 0x7F7F7F;
        for (uint32_t k = 0; k < PLAN_SIZE; k += 16) {
            plan.Fill(k, 0, 1, PLAN_SIZE, joint);
            plan.Fill(0, k, PLAN_SIZE, 1, joint);
        }
    } else {
        // Rock: a few darker blocks.
        for (uint32_t k = 0; k < 10; ++k) plan.Fill((k * 23) % 56, (k * 37) % 56, 8, 6, (floor >> 1) & 0x7F7F7F);
    }
    WriteTexture(out, std::string(unit) + ".ink", plan);
    return out.ok;
}

bool WriteDemoMap(std::string_view folder) {
    Writer out{std::string(folder) + "/"};
    WritePage(out);
    WriteButtons(out);
    WriteFlags(out);
    WriteTextures(out);
    WriteOverland(out, out.base);
    return out.ok && WriteDemoRoomPlan(folder, "testroom");
}

void AddMapStrings(std::vector<std::u16string>& strings) {
    SetDemoString(strings, 335, "Close");
    SetDemoString(strings, 749, "World");
    SetDemoString(strings, 750, "Map");
    SetDemoString(strings, 897, "MAP");
    SetDemoString(strings, 438, "Keshvar");
    SetDemoString(strings, 1130, "Level");
    const char* dungeons[] = {"The Old Mine", "The Sunken Vault", "The Barrow", "The Warrens", "The Deep Cellars",
                              "The Spider Caves", "The Drowned Halls", "The Black Pit", "The Tombs",
                              "The Iron Tunnels", "The Ash Vaults", "The Last Stair"};
    for (uint32_t n = 0; n < 12; ++n) SetDemoString(strings, 1020 + n, dungeons[n]);
}

}  // namespace forge
