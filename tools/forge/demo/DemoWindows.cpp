/*
 * Draws the play screen's window art in code and hands each finished picture or texture to one
 * shared Writer. Flat pictures are built on a Canvas in painter's order, so later shapes cover
 * earlier ones, and go out through Bmp. Textures are filled pixel by pixel as a colour array with
 * a matching coverage array, both row by row and SIZE x SIZE long, and go out through Ink. The
 * writing functions return nothing and do not depend on each other's order. WriteDemoWindows runs
 * them in turn and reads the result from the Writer's ok flag at the end.
 */
#include "tools/forge/demo/DemoWindows.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tools/forge/demo/DemoCanvas.h"

namespace forge {
namespace {

using namespace demo;

// A button picture written under its name.
struct ButtonPicture {
    const char* name;
    int32_t width;
    int32_t height;
    const char* caption;
    bool highlighted;
};

// Draws one Button per row and writes it under the row's name. The span lets tables of different
// lengths share this loop, so a new button needs only a new row.
void WriteButtons(Writer& out, std::span<const ButtonPicture> buttons) {
    for (const ButtonPicture& button : buttons) {
        out.Bmp(button.name, Button(button.width, button.height, button.caption, button.highlighted));
    }
}

// The captions come from the string table; the pictures carry none.
constexpr ButtonPicture BOX_BUTTONS[] = {{"MessageExit.bmp", 178, 68, "", false},
                                         {"MessageExitOn.bmp", 178, 68, "", true}};

// Most pictures come as a pair that differs only in the highlighted flag; the last two have a
// plain form only.
constexpr ButtonPicture GAME_BAR_BUTTONS[] = {
    {"GImainBut.bmp", 44, 41, "MENU", false}, {"GImainButH.bmp", 44, 41, "MENU", true},
    {"GIquestLog.bmp", 56, 49, "QUEST", false}, {"GIquestLogH.bmp", 56, 49, "QUEST", true},
    {"GImap.bmp", 54, 47, "MAP", false},      {"GImapH.bmp", 54, 47, "MAP", true},
    {"PIrestore.bmp", 20, 15, "^", false},    {"PIminimize.bmp", 20, 15, "V", false},
};

constexpr ButtonPicture PARTY_BUTTONS[] = {{"PIgroupSet.bmp", 23, 24, "F", false},
                                           {"PIgroupSetH.bmp", 23, 24, "F", true},
                                           {"PIrest.bmp", 23, 24, "Z", true}};

constexpr ButtonPicture TALK_BUTTONS[] = {{"Talkrestore.bmp", 20, 15, "^", false},
                                          {"Talkminimize.bmp", 20, 15, "V", false}};

constexpr ButtonPicture TRADE_BUTTONS[] = {
    {"TradeScrollA.bmp", 24, 33, "^", false}, {"TradeScrollAup.bmp", 24, 33, "^", true},
    {"TradeScrollB.bmp", 24, 33, "V", false}, {"TradeScrollBdown.bmp", 24, 33, "V", true},
    {"TradeClose.bmp", 166, 67, "", false},   {"TradeCloseOn.bmp", 166, 67, "", true},
};

void WriteBoxes(Writer& out) {
    // The confirmation box's pictures come with the front end's.
    Canvas box(480, 204, KEY);
    // Panel, Fill and Frame take a left, a top, a width and a height here, not a right and bottom
    // edge as FrontEndCanvas does.
    box.Panel(0, 0, 480, 204, PANEL);
    box.Panel(30, 44, 420, 70, PANEL_DARK);
    out.Bmp("message.bmp", box);
    WriteButtons(out, BOX_BUTTONS);
}

void WriteGameBar(Writer& out) {
    Canvas bar(222, 84, KEY);
    // The body starts at row 12 and the tab above it covers rows 0 to 17, so the two overlap by
    // six rows and join without a gap. What neither covers keeps the key colour.
    bar.Panel(0, 12, 222, 72, PANEL);
    bar.Panel(92, 0, 38, 18, PANEL);
    bar.Fill(111, 20, 45, 42, PANEL_DARK);
    // One pixel larger than the dark well on every side: 111 - 1 = 110 and 45 + 2 = 47.
    bar.Frame(110, 19, 47, 44, RIM_LIGHT);
    out.Bmp("GI.bmp", bar);
    WriteButtons(out, GAME_BAR_BUTTONS);
    // The day clock: a sky from night through day to night, a sun at noon
    // and moons at the two midnights (v runs from the bottom).
    constexpr uint32_t SIZE = 64;
    std::vector<uint32_t> sky(SIZE * SIZE);
    // Coverage runs from 0 for clear to 15 for solid; the clock is solid all over.
    std::vector<uint8_t> opaque(SIZE * SIZE, 15);
    for (uint32_t y = 0; y < SIZE; ++y) {
        for (uint32_t x = 0; x < SIZE; ++x) {
            const float along = static_cast<float>(x) / static_cast<float>(SIZE - 1);
            // Half a sine wave across the width: 0 at both side edges, close to 1 in the middle
            // columns.
            const float day = std::sin(along * 3.14159265f);
            // The blue runs from 0.4 of its strength at the edges to nearly full in the middle.
            // Where day passes 0.5, columns 11 to 52, a bit is set in red and in green to lighten
            // the sky. It is OR-ed in, so it cannot carry into the next channel.
            uint32_t colour = Scale(0x1020A0, 0.4f + 0.6f * day) | (day > 0.5f ? 0x404000 : 0);
            // With 64 pixels the centre falls between columns 31 and 32, hence 31.5. The sky
            // depends on x alone and both discs are centred on dy = 0, so the texture looks the
            // same whichever end its rows are read from.
            const float dx = static_cast<float>(x) - 31.5f;
            const float dy = static_cast<float>(y) - 31.5f;
            if (dx * dx + dy * dy < 100.0f) colour = 0xFFD040;
            // Folds the right half onto the left, so one test draws both moons: column 59 becomes
            // 63 - 59 = 4, the same centre as column 4.
            const float ex = static_cast<float>(x < 32 ? x : SIZE - 1 - x) - 4.0f;
            if (ex * ex + dy * dy < 25.0f) colour = 0xE0E0F0;
            sky[y * SIZE + x] = colour;
        }
    }
    out.Ink("GIclock.ink", SIZE, sky, opaque);
}

// Shares its index with PARTY_NAMES, which supplies the tube file names. The initiative strip also
// numbers its slots by this order, so reordering one array alone would put a colour under the
// wrong name.
constexpr uint32_t PARTY_COLOURS[6] = {0x0000B7, 0x007F06, 0x7A006C, 0xB9BA12, 0x0A7EAD, 0xCF5C09};
constexpr const char* PARTY_NAMES[6] = {"blue", "green", "purple", "yellow", "cyan", "orange"};

void WritePartyPanel(Writer& out) {
    Canvas panel(222, 84, KEY);
    panel.Panel(0, 12, 222, 72, PANEL);
    panel.Panel(92, 0, 38, 18, PANEL);
    // Six wells, 17 wide and 23 apart: the first starts at column 8, the last at 8 + 23 * 5 = 123
    // and ends before 140.
    for (int n = 0; n < 6; ++n) panel.Fill(8 + 23 * n, 18, 17, 40, PANEL_DARK);
    panel.Fill(8, 62, 160, 11, PANEL_DARK);
    out.Bmp("PI.bmp", panel);
    for (bool group : {false, true}) {
        Canvas icon(40, 40, KEY);
        icon.Panel(0, 0, 40, 40, PANEL);
        if (group) {
            // Centres at 10, 20 and 30 with radius 5, so the three discs sit side by side inside
            // the 40-pixel icon.
            for (int k = 0; k < 3; ++k) icon.Disc(10 + 10 * k, 20, 5, TEXT);
        } else {
            icon.Disc(20, 20, 7, TEXT);
        }
        out.Bmp(group ? "PIgroupMulti.bmp" : "PIgroupSingle.bmp", icon);
    }
    WriteButtons(out, PARTY_BUTTONS);
    // Paired by index with restNames below: red for R, yellow for Y, green for G.
    const uint32_t restColours[3] = {0xC02020, 0xD0C020, 0x20B030};
    const char* restNames[3] = {"PIrestR.bmp", "PIrestY.bmp", "PIrestG.bmp"};
    for (int k = 0; k < 3; ++k) {
        Canvas rest(23, 24, KEY);
        rest.Panel(0, 0, 23, 24, PANEL);
        rest.Disc(11, 12, 7, restColours[k]);
        rest.Text(9, 8, "Z", 0xFFFFFF);
        out.Bmp(restNames[k], rest);
    }
    Canvas highlight(26, 48, KEY);
    highlight.Frame(0, 0, 26, 48, 0xFFFFFF);
    // Sits directly inside the white frame, giving a two-tone outline; the middle is never painted
    // and stays in the key colour.
    highlight.Frame(1, 1, 24, 46, RIM_LIGHT);
    out.Bmp("PIhighlight.bmp", highlight);
    Canvas slider(17, 11, KEY);
    // A triangle pointing up, one row at a time. The half width y * 8 / 10 is a whole-number
    // division: row 0 gives 0, a single pixel at column 8; row 5 gives 4, nine pixels from column
    // 4; row 10 gives 8, the full 17 pixels.
    for (int32_t y = 0; y < 11; ++y) slider.Fill(8 - y * 8 / 10, y, 1 + 2 * (y * 8 / 10), 1, RIM_LIGHT);
    out.Bmp("PIslider.bmp", slider);
    // The tubes: a glass outline over a clear middle; the fills a gradient of
    // the party colour.
    constexpr uint32_t SIZE = 32;
    for (int n = 0; n < 6; ++n) {
        std::vector<uint32_t> fill(SIZE * SIZE);
        std::vector<uint32_t> tube(SIZE * SIZE);
        std::vector<uint8_t> solid(SIZE * SIZE, 15);
        std::vector<uint8_t> glass(SIZE * SIZE, 0);
        for (uint32_t y = 0; y < SIZE; ++y) {
            for (uint32_t x = 0; x < SIZE; ++x) {
                // Distance from the vertical centre line, about 0.03 in the middle columns and
                // 0.97 at the sides. The fill's factor 1.6 - across therefore falls from about
                // 1.57 to 0.63, which makes the flat texture look round.
                const float across = std::abs(static_cast<float>(x) - 15.5f) / 16.0f;
                fill[y * SIZE + x] = Scale(PARTY_COLOURS[n], 1.6f - across);
                tube[y * SIZE + x] = Scale(PARTY_COLOURS[n], 1.4f);
                const bool edge = x < 3 || x >= SIZE - 3 || y < 2 || y >= SIZE - 2;
                // The tube has one colour throughout, so its shape lies in the coverage alone: a
                // solid rim three columns wide and two rows high, and a faint streak of reflected
                // light at column 8.
                glass[y * SIZE + x] = edge ? 15 : (x == 8 ? 6 : 0);
            }
        }
        const std::string colour = PARTY_NAMES[n];
        out.Ink("PI" + colour + "Color.ink", SIZE, fill, solid);
        out.Ink("PI" + colour + "Tube.ink", SIZE, tube, glass);
    }
}

void WriteInitiative(Writer& out) {
    // Slots 0 to 5 are the party colours and slot 6 is the creatures' slot. PARTY_COLOURS has no
    // entry 6, so each use of it must stay behind the n < 6 test.
    for (int n = 0; n <= 6; ++n) {
        const uint32_t colour = n < 6 ? PARTY_COLOURS[n] : 0x802020;
        for (bool lit : {false, true}) {
            Canvas slot(24, 48, KEY);
            slot.Panel(0, 0, 24, 48, lit ? Scale(colour, 1.8f) : colour);
            if (n == 6) {
                slot.Text(6, 20, "M", TEXT, 2);
            } else {
                // A disc for the head over a square for the body. Creatures get a letter instead.
                slot.Disc(12, 18, 6, lit ? 0xFFFFFF : TEXT);
                slot.Fill(6, 26, 12, 12, lit ? 0xFFFFFF : TEXT);
            }
            if (lit) slot.Frame(0, 0, 24, 48, 0xFFFFFF);
            // Party names count from 1 and mark the lit form with a capital H, as in ibar01 and
            // ibar01H, while the creatures' lit form ends in a small h.
            std::string name = n < 6 ? "ibar0" + std::to_string(n + 1) + (lit ? "H" : "") : (lit ? "ibarmonh" : "ibarmon");
            out.Bmp("initiative/" + name + ".bmp", slot);
        }
    }
    for (int end = 1; end <= 2; ++end) {
        Canvas tab(24, 48, KEY);
        // The two ends mirror each other: the first leaves its left eight columns in the key
        // colour, the second its right eight.
        tab.Panel(end == 1 ? 8 : 0, 4, 16, 40, PANEL);
        out.Bmp("initiative/ibartab" + std::to_string(end) + ".bmp", tab);
    }
}

void WriteTalkWindow(Writer& out) {
    Canvas talk(383, 90, KEY);
    talk.Panel(0, 8, 383, 74, PANEL);
    talk.Panel(173, 0, 38, 18, PANEL);
    // The dark field covers rows 33 to 49; the label starts at row 38, to the left of it.
    talk.Fill(88, 33, 204, 17, PANEL_DARK);
    talk.Text(20, 38, "SAY:", TEXT);
    out.Bmp("Talk.bmp", talk);
    WriteButtons(out, TALK_BUTTONS);
}

void WriteLoading(Writer& out) {
    const char* pictures[] = {"Loading.bmp", "ruins.bmp", "how.bmp", "hog.bmp", "dome.bmp", "castle.bmp",
                              "speculum.bmp"};
    // Seven fixed names and the eight numbered ones added below make fifteen files, all with the
    // same drawing.
    std::vector<std::string> names(std::begin(pictures), std::end(pictures));
    // The random dungeon's eight loading pictures.
    for (int n = 0; n < 8; ++n) names.push_back("dwrvn0" + std::to_string(n) + ".bmp");
    for (const std::string& name : names) {
        Canvas picture(800, 600, 0);
        // One-pixel rows darken towards the top: factor 0.3 at row 0, 0.65 at row 300 and almost 1
        // at the last. The float factor comes first, so y / 600 is not cut to a whole number.
        for (int32_t y = 0; y < 600; ++y) picture.Fill(0, y, 800, 1, Scale(0x402818, 0.3f + 0.7f * y / 600.0f));
        picture.Panel(200, 200, 400, 120, PANEL);
        picture.CentredText("LOADING", TEXT, 4);
        // Only the empty frame belongs to the picture; the bar's fill and glass are separate
        // textures, written after the loop.
        picture.Frame(240, 518, 321, 24, RIM);
        out.Bmp(name, picture);
    }
    constexpr uint32_t SIZE = 64;
    std::vector<uint32_t> colour(SIZE * SIZE);
    std::vector<uint32_t> tube(SIZE * SIZE, RIM_LIGHT);
    std::vector<uint8_t> solid(SIZE * SIZE, 15);
    std::vector<uint8_t> glass(SIZE * SIZE, 0);
    for (uint32_t y = 0; y < SIZE; ++y) {
        for (uint32_t x = 0; x < SIZE; ++x) {
            colour[y * SIZE + x] = Scale(0xC06018, 0.5f + static_cast<float>(x) / SIZE);
            // As with the party tubes, the colour is uniform and the coverage draws the outline,
            // here four rows at top and bottom and a single column at each side.
            glass[y * SIZE + x] = (y < 4 || y >= SIZE - 4 || x < 1 || x >= SIZE - 1) ? 15 : 0;
        }
    }
    out.Ink("LoadingColor.ink", SIZE, colour, solid);
    out.Ink("LoadingTube.ink", SIZE, tube, glass);
}

// The pictures shown while the party rests: under the night sky out of
// doors (the rest picture 0) and in a dungeon's dark (1).
void WriteRest(Writer& out) {
    for (int variant = 0; variant < 2; ++variant) {
        Canvas picture(800, 600, 0);
        const uint32_t sky = variant == 0 ? 0x101848 : 0x181410;
        for (int32_t y = 0; y < 600; ++y) picture.Fill(0, y, 800, 1, Scale(sky, 0.4f + 0.6f * y / 600.0f));
        if (variant == 0) picture.Disc(620, 120, 40, 0xE0E0F0);
        picture.Disc(400, 430, 30, 0xE08020);
        // The small bright disc must follow the large one. Its centre is ten pixels higher, and it
        // still lies wholly inside: its top is 420 - 16 = 404, the large one's 430 - 30 = 400.
        picture.Disc(400, 420, 16, 0xFFD040);
        picture.Panel(250, 500, 300, 60, PANEL);
        picture.Text(340, 520, "RESTING", TEXT, 2);
        out.Bmp("RestArt/rest" + std::to_string(variant) + ".bmp", picture);
    }
}

// The trade window: its panel with the partner's frame, the grid of 14 x 7
// cells and the row of members, and its buttons (the items' pictures are
// the inventory's).
void WriteTrade(Writer& out) {
    constexpr int32_t WIDTH = 685;
    constexpr int32_t HEIGHT = 516;
    // The window stands at (56, 68); the grid's corner at (286, 171).
    constexpr int32_t GRID_X = 286 - 56;
    // Screen positions become picture positions by subtracting the window's corner, so the grid
    // starts at (230, 103). The other differences in this function work the same way.
    constexpr int32_t GRID_Y = 171 - 68;
    constexpr int32_t CELL = 25;
    Canvas trade(WIDTH, HEIGHT, KEY);
    trade.Panel(0, 0, WIDTH, HEIGHT, PANEL);
    // Two pixels outside the dark area filled next: its corner is (15, 52), so the frame starts at
    // (13, 50) and is four pixels wider and higher.
    trade.Frame(71 - 56 - 2, 120 - 68 - 2, 216, 274, RIM);
    trade.Fill(71 - 56, 120 - 68, 212, 270, PANEL_DARK);
    // The members' row lies under the grid's last row: the grid is drawn
    // over it. The window writes whose gold it shows.
    trade.Fill(255 - 56, 320 - 68, 430, 150, Scale(PANEL, 0.7f));
    // The grid ends at row 103 + 7 * 25 = 278, while the members' area already begins at 252.
    // Filled in the opposite order, that area would hide the last row of cells.
    trade.Fill(GRID_X, GRID_Y, 14 * CELL, 7 * CELL, PANEL_DARK);
    // Fourteen columns need fifteen lines, the last one closing the right side; the rows below
    // likewise need eight.
    for (int32_t column = 0; column <= 14; ++column) trade.Fill(GRID_X + column * CELL, GRID_Y, 1, 7 * CELL, RIM);
    for (int32_t row = 0; row <= 7; ++row) trade.Fill(GRID_X, GRID_Y + row * CELL, 14 * CELL, 1, RIM);
    out.Bmp("Trade.bmp", trade);
    WriteButtons(out, TRADE_BUTTONS);
}

// The pop-up menus' and information bubbles' caps: the top one's last row
// is repeated down the body behind the lines, the bottom one closes it. Blue
// for a member's action menu, green for items and piles, red for creatures.
void WriteBubbles(Writer& out) {
    constexpr int32_t WIDTH = 180;
    constexpr int32_t CAP = 6;
    const std::pair<const char*, uint32_t> faces[] = {{"Bubblue", 0x1C2C5C}, {"Bubgreen", 0x1C4A24}, {"Bubred", 0x5A1C1C}};
    for (const auto& [stem, face] : faces) {
        Canvas top(WIDTH, CAP, face);
        top.Fill(0, 0, WIDTH, 1, RIM);
        top.Fill(0, 0, 1, CAP, RIM);
        top.Fill(WIDTH - 1, 0, 1, CAP, RIM);
        // Copied once the top cap is complete, so the bottom one inherits its side rims.
        Canvas bottom = top;
        // Paints out the inherited top rim but spares the first and last columns, so the sides run
        // on unbroken from the body into the cap.
        bottom.Fill(1, 0, WIDTH - 2, 1, face);
        bottom.Fill(0, CAP - 1, WIDTH, 1, RIM);
        out.Bmp(std::string(stem) + "1.bmp", top);
        out.Bmp(std::string(stem) + "2.bmp", bottom);
    }
}

}  // namespace

// A failed file does not stop the later functions from being called; the outcome is read once,
// after the last of them. Names are appended straight to the folder, so the slash has to be added
// here.
bool WriteDemoWindows(std::string_view folder) {
    Writer out{std::string(folder) + "/"};
    WriteBoxes(out);
    WriteGameBar(out);
    WritePartyPanel(out);
    WriteInitiative(out);
    WriteTalkWindow(out);
    WriteLoading(out);
    WriteRest(out);
    WriteTrade(out);
    WriteBubbles(out);
    return out.ok;
}

}  // namespace forge
