/*
 * Draws the pictures of the roster and of character creation in memory, writes them as 8-bit
 * bitmaps, and fills in the texts those screens show. Each picture starts as one flat colour, gets
 * its frames and icons painted on top in order, and is then written under a fixed file name.
 * Success travels back as a bool: the first file that fails ends the run, and the files written
 * before it stay in the folder. The texts take a separate path into the caller's string list and
 * do not depend on the pictures.
 */
#include "tools/forge/demo/DemoRoster.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/forge/ForgeFile.h"
#include "tools/forge/bmp/BmpWriter.h"

namespace forge {

namespace {

// Index 0 is the interface's transparent green.
enum Colour : uint8_t { KEY = 0, NIGHT, PANEL, GOLD, BUTTON, BUTTON_LIT, WHITE, GREY, RING, SKY };
// Colours as 0xRRGGBB, in the order of the Colour enum, whose values are the indices stored in the
// pixels. A colour added or moved in one must be added or moved in the other, or everything drawn
// after that place changes its colour.
const std::vector<uint32_t> PALETTE = {0x00FF00, 0x101828, 0x2A3450, 0xC8A040, 0x3C4A6E,
                                       0x6A82B8, 0xFFFFFF, 0x505050, 0x24304A, 0x81C4EB};

// A canvas of palette indices that is drawn on and then saved. Later drawing covers earlier
// drawing, so callers paint from back to front.
class Picture {
public:
    // Both sizes must be positive. Their product is taken in int32_t before the cast, which the
    // largest picture here, 800 x 600 = 480000, fits easily.
    Picture(int32_t width, int32_t height, uint8_t fill)
        : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill) {}
    // The right and bottom edges are not painted: Fill(2, 2, 5, 4) sets x 2 to 4 and y 2 to 3, six
    // pixels. Parts outside the picture are clipped, and a rectangle whose edges meet or cross
    // paints nothing.
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour) {
        for (int32_t y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
            for (int32_t x = std::max(left, 0); x < std::min(right, width_); ++x) {
                pixels_[static_cast<size_t>(y * width_ + x)] = colour;
            }
        }
    }
    // Takes edges like Fill, not a width and a height, which is why callers add the size to the
    // corner.
    void Frame(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t inside, uint8_t border,
               int32_t thickness) {
        // The border colour covers the whole rectangle first and the inside is laid over it, so
        // the order matters: the other way round only the border colour would remain. A 32 x 27
        // frame of thickness 2 keeps an inside of 28 x 23.
        Fill(left, top, right, bottom, border);
        Fill(left + thickness, top + thickness, right - thickness, bottom - thickness, inside);
    }
    bool Write(const std::string& path) const {
        return WriteFile(path, BuildBmp8(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), PALETTE,
                                         pixels_));
    }

private:
    int32_t width_;
    int32_t height_;
    // Row by row from the top, with no padding: pixel (x, y) is at y * width_ + x, so in a picture
    // 800 wide (3, 2) is at 1603.
    std::vector<uint8_t> pixels_;
};

// What a small button shows of what it does.
enum class Icon { NONE, PLUS, MINUS, UP, DOWN, LEFT, RIGHT };

// Draws the icon in the middle of the button: a plus or a minus sign, or
// an arrow pointing its way.
void DrawIcon(Picture& picture, Icon icon, int32_t width, int32_t height, uint8_t colour) {
    const int32_t cx = width / 2;
    const int32_t cy = height / 2;
    // The arm stops short of the button's rim. On the 24 x 20 ability buttons it is 20 / 2 - 4 =
    // 6, so the bar runs from x 6 to 17 and is two pixels thick. A button whose shorter side is
    // below 10 would get no sign at all.
    const int32_t arm = std::min(width, height) / 2 - 4;
    if (icon == Icon::PLUS || icon == Icon::MINUS) {
        picture.Fill(cx - arm, cy - 1, cx + arm, cy + 1, colour);
        if (icon == Icon::PLUS) picture.Fill(cx - 1, cy - arm, cx + 1, cy + arm, colour);
    }
    if (icon == Icon::UP || icon == Icon::DOWN) {
        // Row 0 is the arrow's tip, one pixel wide, and each further row is two wider. On a 16 x
        // 21 button there are min(6, 8) = 6 rows: the up arrow runs from y 7 down to 12, the down
        // arrow from y 13 up to 8, and the widest row has 11 pixels.
        const int32_t rows = std::min(width / 2 - 2, height / 2 - 2);
        for (int32_t row = 0; row < rows; ++row) {
            const int32_t y = icon == Icon::UP ? cy - rows / 2 + row : cy + rows / 2 - row;
            picture.Fill(cx - row, y, cx + row + 1, y + 1, colour);
        }
    }
    if (icon == Icon::LEFT || icon == Icon::RIGHT) {
        // The same triangle on its side, built from columns. A 32 x 27 button gets min(14, 11) =
        // 11 of them: the left arrow's tip is at x 11 and its base at x 21, and the right arrow
        // swaps the two.
        const int32_t columns = std::min(width / 2 - 2, height / 2 - 2);
        for (int32_t column = 0; column < columns; ++column) {
            const int32_t x = icon == Icon::LEFT ? cx - columns / 2 + column : cx + columns / 2 - column;
            picture.Fill(x, cy - column, x + 1, cy + column + 1, colour);
        }
    }
}

// A button's normal, lit and (when a name is given) greyed pictures.
bool WriteButton(const std::string& folder, const std::string& lit, const std::string& normal,
                 const std::string& disabled, int32_t width, int32_t height, Icon icon = Icon::NONE) {
    // The frame covers the whole picture, so none of the transparent KEY is left and the button is
    // a solid rectangle.
    Picture off(width, height, KEY);
    off.Frame(0, 0, width, height, BUTTON, GOLD, 2);
    DrawIcon(off, icon, width, height, GOLD);
    Picture on(width, height, KEY);
    on.Frame(0, 0, width, height, BUTTON_LIT, WHITE, 2);
    DrawIcon(on, icon, width, height, WHITE);
    Picture grey(width, height, KEY);
    grey.Frame(0, 0, width, height, PANEL, GREY, 2);
    DrawIcon(grey, icon, width, height, GREY);
    // The file names come in as lit, then normal, the reverse of the order they are written in;
    // swapping them at a call would make the button look lit at rest. An empty disabled name
    // counts as success and writes no greyed picture.
    return off.Write(folder + normal) && on.Write(folder + lit) && (disabled.empty() || grey.Write(folder + disabled));
}

bool WritePanel(const std::string& path, int32_t width, int32_t height) {
    Picture panel(width, height, KEY);
    panel.Frame(0, 0, width, height, PANEL, GOLD, 4);
    return panel.Write(path);
}

bool WriteRosterArt(const std::string& folder) {
    // The places go clockwise from the top, each 79 x 130. The lowest ends at y 485, five pixels
    // above the party's row at y 490.
    Picture background(800, 600, NIGHT);
    // The ring's eight places and the party's four.
    const int32_t ring[8][2] = {{358, 20}, {475, 58}, {547, 188}, {475, 318},
                                {358, 355}, {241, 318}, {171, 188}, {241, 58}};
    for (const auto& place : ring) background.Frame(place[0], place[1], place[0] + 79, place[1] + 130, RING, PANEL, 2);
    // The x positions are listed because they are not evenly spaced: the steps are 110, 110 and
    // 118. Each place reaches down to the picture's bottom edge.
    for (const int32_t x : {180, 290, 400, 518}) background.Frame(x, 490, x + 90, 600, RING, GOLD, 2);
    if (!background.Write(folder + "Roster.bmp")) return false;
    struct Button {
        const char* stem;
        int32_t width;
        int32_t height;
        bool disabled;
    };
    const Button buttons[] = {{"RosterBack", 175, 69, false}, {"RosterStart", 180, 70, false},
                              {"RosterNew", 204, 62, false},  {"RosterDelete", 202, 62, false},
                              {"RosterAdd", 168, 65, false},  {"RosterView", 174, 66, false},
                              {"PCViewClose", 166, 67, false}};
    for (const Button& b : buttons) {
        // "RosterBack" gives RosterBackOn.bmp for the lit picture and RosterBack.bmp for the
        // normal one.
        if (!WriteButton(folder, std::string(b.stem) + "On.bmp", std::string(b.stem) + ".bmp", "", b.width,
                         b.height)) {
            return false;
        }
    }
    // Here "_out" names the lit picture and "_in" the normal one, while the creation page's
    // charGenNext and charGenPrev use In for lit and Out for normal.
    return WriteButton(folder, "RosterLscroll_out.bmp", "RosterLscroll_in.bmp", "", 32, 27, Icon::LEFT) &&
           WriteButton(folder, "RosterRscroll_out.bmp", "RosterRscroll_in.bmp", "", 32, 27, Icon::RIGHT) &&
           WritePanel(folder + "LoadingB.bmp", 800, 600);
}

bool WriteCreationArt(const std::string& folder) {
    Picture background(800, 600, NIGHT);
    background.Frame(190, 90, 645, 600, PANEL, GOLD, 3);
    // This panel overlaps the one before it between x 630 and 645, so it must be drawn second to
    // keep its left border.
    background.Frame(630, 130, 800, 470, RING, GOLD, 2);
    if (!background.Write(folder + "PCCreate.bmp")) return false;
    if (!WriteButton(folder, "charGenNextIn.bmp", "charGenNextOut.bmp", "", 127, 68) ||
        !WriteButton(folder, "charGenPrevIn.bmp", "charGenPrevOut.bmp", "", 123, 68) ||
        !WriteButton(folder, "charGenScrollUpOn.bmp", "charGenScrollUp.bmp", "", 16, 21, Icon::UP) ||
        !WriteButton(folder, "charGenScrollDownOn.bmp", "charGenScrollDown.bmp", "", 16, 21, Icon::DOWN)) {
        return false;
    }
    struct Tab {
        const char* stem;
        int32_t width;
        int32_t height;
    };
    const Tab tabs[] = {{"charGenRace", 248, 70},  {"charGenClass", 194, 53}, {"charGenAlign", 192, 65},
                        {"charGenStats", 171, 60}, {"charGenMini", 177, 58},  {"charGenSpells", 185, 63},
                        {"charGenName", 209, 62}};
    for (const Tab& tab : tabs) {
        const std::string stem = tab.stem;
        if (!WriteButton(folder, stem + "In.bmp", stem + ".bmp", stem + "Deact.bmp", tab.width, tab.height)) {
            return false;
        }
    }
    // Serves races, classes and alignments alike. The sizes are per picture, and each group has
    // its own endings for the lit, normal and greyed files, so the three loops cannot share one
    // naming rule.
    struct Choice {
        const char* stem;
        int32_t width;
        int32_t height;
    };
    const Choice races[] = {{"raceHuman", 199, 23}, {"raceDwarf", 174, 23},    {"raceElf", 211, 23},
                            {"raceOrc", 172, 23},   {"raceHalfling", 174, 23}, {"raceHalfElf", 172, 23}};
    for (const Choice& c : races) {
        const std::string stem = c.stem;
        if (!WriteButton(folder, stem + "In.bmp", stem + ".bmp", stem + "Deact.bmp", c.width, c.height)) return false;
    }
    const Choice classes[] = {{"ClassFighter", 199, 23}, {"ClassBarb", 211, 23},  {"ClassRanger", 174, 23},
                              {"ClassSorc", 174, 23},    {"ClassCleric", 172, 23}, {"ClassRogue", 172, 23},
                              {"ClassPal", 172, 23},     {"ClassMonk", 172, 23}};
    for (const Choice& c : classes) {
        const std::string stem = c.stem;
        if (!WriteButton(folder, stem + "On.bmp", stem + ".bmp", stem + "D.bmp", c.width, c.height)) return false;
    }
    const Choice alignments[] = {{"Lgood", 172, 24},    {"Ngood", 174, 23},    {"Cgood", 172, 23},
                                 {"Lneutral", 199, 23}, {"Nneutral", 174, 23}, {"Cneutral", 172, 23},
                                 {"Levil", 211, 23},    {"Nevil", 172, 23},    {"Cevil", 172, 23}};
    for (const Choice& c : alignments) {
        const std::string stem = c.stem;
        if (!WriteButton(folder, stem + "_in.bmp", stem + "_out.bmp", stem + "_D.bmp", c.width, c.height)) {
            return false;
        }
    }
    // The first element spells out its type so that the list's type can be deduced; the others can
    // then be plain braces.
    for (const auto& [name, height] : {std::pair<const char*, int32_t>{"race.bmp", 358}, {"class.bmp", 358},
                                       {"Ability.bmp", 372}, {"SPELL.bmp", 358}, {"Miniature.bmp", 372}}) {
        if (!WritePanel(folder + name, 441, height)) return false;
    }
    // The name page holds the field the name is typed into: its edit box
    // stands at (265, 290), 270 x 30, on the page drawn at (197, 140).
    Picture name(441, 372, KEY);
    name.Frame(0, 0, 441, 372, PANEL, GOLD, 4);
    // The edit box lies at (265 - 197, 290 - 140) = (68, 150) on this page. The field starts four
    // pixels before it and is eight larger each way, 278 x 38, so its two-pixel border stays clear
    // of the box. If the box or the page moves, these numbers must follow.
    name.Frame(64, 146, 64 + 278, 146 + 38, NIGHT, GOLD, 2);
    if (!name.Write(folder + "NamePC.bmp")) return false;
    return WriteButton(folder, "AbilityPlusOn.bmp", "AbilityPlus.bmp", "", 24, 20, Icon::PLUS) &&
           WriteButton(folder, "AbilityMinusOn.bmp", "AbilityMinus.bmp", "", 24, 20, Icon::MINUS) &&
           WriteButton(folder, "AbilityRulesOn.bmp", "AbilityRules.bmp", "", 130, 26);
}

}  // namespace

void AddRosterStrings(std::vector<std::u16string>& strings) {
    const std::pair<int, const char*> texts[] = {
        // The roster.
        {375, "Choose your party"}, {376, "New"}, {377, "Add"}, {378, "Delete"}, {379, "View"}, {380, "Start"},
        {381, "Remove"}, {382, "Back"}, {521, "Place"}, {525, "Characters"},
        {1128, "Delete this character for good?"},
        // The ready-made party's names.
        {960, "Borin"}, {961, "Lys"}, {962, "Aldric"}, {963, "Tamsin"}, {965, "Grusk"}, {966, "Maelis"},
        // Creation: buttons, tabs, titles and the opening descriptions.
        {364, "Race"}, {365, "Class"}, {366, "Alignment"}, {367, "Abilities"}, {368, "Figure"},
        {369, "Spells"}, {370, "Name"}, {371, "Previous"}, {372, "Next"}, {526, "A new character"},
        {410, "Choose a race"}, {411, "Choose a class"}, {412, "Choose an alignment"}, {413, "Buy ability scores"},
        {414, "Choose a figure"}, {415, "Name your character"}, {527, "Each race has gifts of its own."},
        {528, "A class is the character's calling."}, {529, "Alignment is the character's outlook."},
        {530, "Pick two spells your character knows."},
        {409, "Scores cost a point each, two from 15 and three from 17. Spend every point."},
        {519, "Points left"}, {520, "Mod"}, {886, "Score"}, {887, "Race"}, {888, "Total"}, {889, "Rules"},
    };
    for (const auto& [number, text] : texts) {
        // The sign is checked before the cast, and a number past the end is skipped without
        // growing the list: 1128, the highest here, needs at least 1129 entries.
        if (number >= 0 && static_cast<size_t>(number) < strings.size()) {
            // Widens each char to one UTF-16 unit with no decoding, which is right only for plain
            // ASCII. A text with an accented letter would need a char16_t literal, as in the play
            // texts' table.
            strings[static_cast<size_t>(number)] = std::u16string(text, text + std::char_traits<char>::length(text));
        }
    }
}

bool WriteDemoRosterArt(std::string_view folder) {
    // The closing slash is needed because file names are appended directly to this path.
    const std::string interface = std::string(folder) + "/Data/Interface/";
    // The creation pictures are not attempted when the roster's fail.
    return WriteRosterArt(interface) && WriteCreationArt(interface);
}

}  // namespace forge
