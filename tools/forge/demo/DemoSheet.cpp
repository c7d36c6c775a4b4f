/*
 * Draws the pictures of the character sheet and the level-up pop-ups, synthesises their sounds and
 * fills in the texts they show. WriteDemoSheet passes one Writer through both picture functions
 * and looks at its ok flag once afterwards, so the sounds are written only when the pictures
 * succeeded. AddSheetStrings works apart from the files: it fills the caller's string table in
 * place, without lengthening it. It goes from generated names to fixed texts, and where two share
 * a number the fixed text stands.
 */
#include "tools/forge/demo/DemoSheet.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rules/CharacterScreenTables.h"
#include "rules/sEffectType.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/demo/DemoCanvas.h"
#include "tools/forge/demo/DemoSpellTexts.h"

namespace forge {
namespace {

using namespace demo;

constexpr uint32_t GRID_LINE = 0x5A4A34;
// In the order of the gem files: the first colour belongs to PCGem1 and the last to PCGem4.
constexpr uint32_t GEM_COLOURS[4] = {0x2050D0, 0xB02020, 0x20A040, 0xC0A020};
// Behind the turning figure: a dusk blue that the figures' dark clothes and
// their metal stand out from.
constexpr uint32_t FIGURE_BACKING = 0x3A4A6A;

void Arrow(Writer& out, const char* name, int32_t w, int32_t h, bool up, bool highlighted) {
    Canvas canvas(w, h, KEY);
    canvas.Panel(0, 0, w, h, highlighted ? Scale(PANEL, 1.8f) : PANEL);
    const int32_t cx = w / 2;
    // The triangle has h / 3 rows, each one pixel wider than the last, and is drawn from its tip.
    // At 24 x 33 that is 11 rows, the widest from x 7 to 17. Pointing up, they run from y 11 down
    // to 21; pointing down, from y 22 up to 12.
    for (int32_t row = 0; row < h / 3; ++row) {
        const int32_t y = up ? h / 3 + row : 2 * h / 3 - row;
        canvas.Fill(cx - row / 2, y, row + 1, 1, TEXT);
    }
    out.Bmp(name, canvas);
}

// The summary's numbers carry no words of their own: the sheet's picture
// names them beside their places, hit points at x 72, armour class at 176
// and gold at 234 on the row at y 128.
void SummaryLabels(Canvas& sheet) {
    // HP and AC start 18 pixels left of their numbers, and the longer Gold starts 28 left of its
    // own. Moving a number's place means moving its label here too.
    sheet.Text(54, 129, "HP", RIM_LIGHT);
    sheet.Text(158, 129, "AC", RIM_LIGHT);
    sheet.Text(206, 129, "Gold", RIM_LIGHT);
}

// A sheet's face: one panel over the whole screen (nothing of play shows
// through), the box the figure turns in (the view is (0, 70) to (232, 340);
// the ability rows stand from x 204) and the tab's area.
Canvas SheetFace() {
    Canvas sheet(800, 600, PANEL);
    sheet.Panel(0, 0, 800, 600, PANEL);
    // The box spans x 8 to 198 and y 142 to 334, so it stays inside the figure's view and ends 6
    // pixels short of the ability rows.
    sheet.Panel(8, 142, 190, 192, FIGURE_BACKING);
    sheet.Panel(325, 125, 400, 265, PANEL_DARK);
    SummaryLabels(sheet);
    return sheet;
}

// A control has one file for each of its states: the plain name at rest and the same name with
// "On" when lit. The gems spell out both, "On" and "Off".
void WriteSheetPictures(Writer& out) {
    // The pop-up over play adds the other members' row (their views from
    // y 350, their hot spots to y 490) and the effect list (43, 403) with
    // its arrows at x 257.
    Canvas popup = SheetFace();
    // The row's panel reaches from y 392 to 504, past the lowest hot spot. The effect panel
    // reaches x 296, which leaves room for arrows 33 wide that start at 257.
    popup.Panel(300, 392, 490, 112, PANEL_DARK);
    popup.Panel(36, 398, 260, 98, PANEL_DARK);
    out.Bmp("PCPop.bmp", popup);
    for (const char* name : {"PCFull1.bmp", "PCFull2.bmp"}) out.Bmp(name, SheetFace());
    out.Bmp("PCClose.bmp", Button(166, 67, "", false));
    out.Bmp("PCCloseOn.bmp", Button(166, 67, "", true));
    out.Bmp("PCViewClose.bmp", Button(166, 67, "", false));
    out.Bmp("PCViewCloseOn.bmp", Button(166, 67, "", true));
    for (int gem = 0; gem < 4; ++gem) {
        for (bool on : {false, true}) {
            Canvas canvas(48, 31, KEY);
            canvas.Panel(0, 0, 48, 31, PANEL);
            // An unlit gem is the same disc at 0.45 of its colour, so the two pictures can replace
            // each other without the gem moving.
            canvas.Disc(24, 15, 10, on ? GEM_COLOURS[gem] : Scale(GEM_COLOURS[gem], 0.45f));
            char name[32];
            std::snprintf(name, sizeof name, "PCGem%d%s.bmp", gem + 1, on ? "On" : "Off");
            out.Bmp(name, canvas);
        }
    }
    Arrow(out, "PCGridScrollUp.bmp", 24, 33, true, false);
    Arrow(out, "PCGridScrollUpOn.bmp", 24, 33, true, true);
    Arrow(out, "PCGridScrollDown.bmp", 24, 33, false, false);
    Arrow(out, "PCGridScrollDownOn.bmp", 24, 33, false, true);
    // The effect list's arrows are wider than they are high, so at a height of 24 their triangle
    // has 8 rows where the grid's have 11.
    Arrow(out, "PCEffectScrollUp.bmp", 33, 24, true, false);
    Arrow(out, "PCEffectScrollUpOn.bmp", 33, 24, true, true);
    Arrow(out, "PCEffectScrollDown.bmp", 33, 24, false, false);
    Arrow(out, "PCEffectScrollDownOn.bmp", 33, 24, false, true);
    // The slots that take what a hand holds, the neck wears and the
    // quiver carries, each showing its kind in outline.
    Canvas left(33, 32, KEY);
    left.Panel(0, 0, 33, 32, PANEL_DARK);
    // A shield: the sides stand 8 pixels from the middle down to y 17, then close in by four
    // pixels for every five rows, rounded down. At y 26 the distance is 8 - 9 * 4 / 5 = 1, which
    // leaves the point almost shut. The line at y 6 joins both sides from x 8 to 24.
    for (int32_t y = 6; y < 27; ++y) {
        const int32_t half = y < 17 ? 8 : 8 - (y - 17) * 4 / 5;
        left.Fill(16 - half, y, 1, 1, RIM);
        left.Fill(16 + half, y, 1, 1, RIM);
    }
    left.Fill(8, 6, 17, 1, RIM);
    out.Bmp("PCLeftHand.bmp", left);
    Canvas right(33, 32, KEY);
    right.Panel(0, 0, 33, 32, PANEL_DARK);
    // A sword, point up and centred on x 16: 16 rows of blade, a guard from x 11 to 21 and 5 rows
    // of grip.
    right.Fill(16, 5, 1, 16, RIM);
    right.Fill(11, 21, 11, 2, RIM);
    right.Fill(16, 23, 1, 5, RIM);
    out.Bmp("PCRightHand.bmp", right);
    Canvas neck(33, 32, KEY);
    neck.Panel(0, 0, 33, 32, PANEL_DARK);
    // The two halves of the chain slant inwards and meet at (16, 15) on the last step, right above
    // the pendant.
    for (int32_t step = 0; step < 10; ++step) {
        neck.Set(7 + step, 6 + step, RIM);
        neck.Set(25 - step, 6 + step, RIM);
    }
    neck.Disc(16, 20, 4, RIM);
    // The smaller disc in the panel's colour cuts the first one into a ring, so it has to be drawn
    // second.
    neck.Disc(16, 20, 2, PANEL_DARK);
    out.Bmp("PCNecklace.bmp", neck);
    Canvas quiver(33, 55, KEY);
    quiver.Panel(0, 0, 33, 55, PANEL_DARK);
    // The shafts end at y 21 and the quiver's frame begins at y 20, so the arrows appear to stick
    // out of it.
    for (int32_t x : {12, 16, 20}) {
        quiver.Fill(x, 8, 1, 14, RIM);
        quiver.Fill(x - 1, 7, 3, 1, RIM);
    }
    quiver.Frame(9, 20, 15, 28, RIM);
    out.Bmp("PCQuiver.bmp", quiver);
    // 14 columns and 7 rows of 25-pixel cells: 350 x 175, plus one pixel each way for the closing
    // lines at x 350 and y 175.
    Canvas grid(351, 176, PANEL_DARK);
    for (int32_t x = 0; x <= 350; x += 25) grid.Fill(x, 0, 1, 176, GRID_LINE);
    for (int32_t y = 0; y <= 175; y += 25) grid.Fill(0, y, 351, 1, GRID_LINE);
    out.Bmp("PCGrid.bmp", grid);
    out.Bmp("PCDrop.bmp", Button(109, 44, "DROP", false));
}

void WriteLevelUpPictures(Writer& out) {
    for (const char* name : {"ClassPop.bmp", "AbilityPop.bmp"}) {
        Canvas canvas(520, 600, KEY);
        canvas.Panel(0, 0, 520, 600, PANEL);
        canvas.Panel(130, 400, 280, 90, PANEL_DARK);
        out.Bmp(name, canvas);
    }
    // This pop-up is smaller than the other two, but its dark box has the same size and the same
    // distance of 200 pixels from its top to the picture's lower edge: 552 - 352 here, 600 - 400
    // there.
    Canvas spells(486, 552, KEY);
    spells.Panel(0, 0, 486, 552, PANEL);
    spells.Panel(112, 352, 280, 90, PANEL_DARK);
    out.Bmp("SpellsPop.bmp", spells);
    for (const char* stem : {"ClassPopClose", "SpellsPopClose"}) {
        out.Bmp(std::string(stem) + ".bmp", Button(166, 67, "", false));
        out.Bmp(std::string(stem) + "On.bmp", Button(166, 67, "", true));
    }
    for (const char* stem : {"ClassPopFighter", "ClassPopBarb", "ClassPopRanger", "ClassPopSorc", "ClassPopRogue",
                             "ClassPopCleric", "ClassPopPal", "ClassPopMonk"}) {
        out.Bmp(std::string(stem) + ".bmp", Button(172, 26, "", false));
        out.Bmp(std::string(stem) + "On.bmp", Button(172, 26, "", true));
        // The class buttons have a third state, "D", drawn as a flat dark panel instead of a
        // button. The ability buttons below have two states only.
        Canvas disabled(172, 26, KEY);
        disabled.Panel(0, 0, 172, 26, PANEL_DARK);
        out.Bmp(std::string(stem) + "D.bmp", disabled);
    }
    for (const char* stem : {"AbilityPopStr", "AbilityPopDex", "AbilityPopCon", "AbilityPopInt", "AbilityPopWis",
                             "AbilityPopCha"}) {
        out.Bmp(std::string(stem) + ".bmp", Button(172, 26, "", false));
        out.Bmp(std::string(stem) + "On.bmp", Button(172, 26, "", true));
    }
}

// The sounds of the sheet's gems, arrows and item icons and the level-up's
// two fanfares, rising runs of notes.
bool WriteSheetSounds(const std::string& folder) {
    struct Sound {
        const char* name;
        std::vector<float> notes;
        // The length of each note, not of the whole sound: levelup1 lasts 3 x 160 = 480 ms and
        // levelup2 4 x 130 = 520 ms.
        uint32_t milliseconds;
    };
    const Sound sounds[] = {{"SelectCharacter.wav", {660.0f}, 90},     {"InventoryGrab.wav", {220.0f}, 70},
                            {"ScrollUp.wav", {880.0f}, 50},            {"ScrollDown.wav", {740.0f}, 50},
                            {"levelup1.wav", {523.0f, 659.0f, 784.0f}, 160},
                            {"levelup2.wav", {392.0f, 523.0f, 659.0f, 784.0f}, 130}};
    for (const Sound& sound : sounds) {
        std::vector<int16_t> samples;
        for (float note : sound.notes) {
            const std::vector<int16_t> tone = FadedTone(sound.milliseconds, note, 0.2f);
            samples.insert(samples.end(), tone.begin(), tone.end());
        }
        // The first failure ends the loop, and the sounds written before it stay in the folder.
        if (!WriteFile(folder + sound.name, BuildPcmWav(1, FADED_TONE_RATE, samples))) return false;
    }
    return true;
}

// A number past the end of the table is ignored, and so is a negative one, which turns into a huge
// unsigned number. Each char is widened to one UTF-16 unit without decoding, so the texts must be
// plain ASCII.
void Set(std::vector<std::u16string>& strings, uint32_t number, std::string_view text) {
    if (number < strings.size()) strings[number] = std::u16string(text.begin(), text.end());
}

}  // namespace

bool WriteDemoSheet(std::string_view folder) {
    // The folder comes without a closing slash, which is added here and again for the sound
    // folder.
    Writer out{std::string(folder) + "/"};
    WriteSheetPictures(out);
    WriteLevelUpPictures(out);
    return out.ok && WriteSheetSounds(std::string(folder) + "/Data/Sound/");
}

void AddSheetStrings(std::vector<std::u16string>& strings) {
    // Names count from 1 while rows count from 0, so row 0 reads "Feat 1". The rows are used
    // without a null test, so each index below the count must have one.
    for (int32_t n = 0; n < FEAT_COUNT; ++n) {
        const sFeatRecord* row = GetFeatRecord(n);
        Set(strings, row->name, "Feat " + std::to_string(n + 1));
        Set(strings, row->description, "A feat the character has learned.");
    }
    for (int32_t n = 0; n < CLASS_FEATURE_COUNT; ++n) {
        const sClassFeatureRecord* row = GetClassFeatureRecord(n);
        Set(strings, row->name, "Feature " + std::to_string(n + 1));
        Set(strings, row->description, "A gift of the character's class.");
    }
    // The spell texts must be in place before the effect loop, which fills only empty strings and
    // would otherwise claim a number that a spell uses.
    AddSpellTexts(strings);
    // The names of the effects the summary lists, where no other text holds
    // the number.
    for (int32_t type = 0; type < EFFECT_TYPE_COUNT; ++type) {
        const sEffectType* row = GetEffectType(type);
        // An effect without a row or with a negative text number has no name to fill in.
        if (row == nullptr || row->name < 0) continue;
        const auto number = static_cast<uint32_t>(row->name);
        if (number < strings.size() && strings[number].empty()) Set(strings, number, "Effect " + std::to_string(type));
    }
    // Each pair is a text number and its text. The highest number is 1129, so a table needs at
    // least 1130 entries to take them all; a shorter one silently misses the rest.
    const std::pair<uint32_t, const char*> texts[] = {
        // The summary and the tabs.
        {233, "Spells"}, {234, "Feats"}, {235, "Statistics"}, {823, "Inventory"}, {824, "Skills"}, {238, "XP"},
        {239, "Next"}, {1129, "level"}, {250, "Effects"}, {241, "Load"}, {926, "Light load"},
        {927, "Medium load"}, {928, "Heavy load"}, {929, "Overloaded"}, {951, "Weight"}, {542, "Armour"},
        {873, "Spell failure"}, {242, "Attack"}, {243, "Melee"}, {244, "Ranged"}, {245, "Base"}, {246, "Saves"},
        {247, "Reflex"}, {248, "Fortitude"}, {249, "Will"}, {540, "Armour class"}, {536, "Initiative"},
        {537, "bonus"}, {538, "Dexterity"}, {539, "reflexes"}, {541, "base"}, {543, "Shield"}, {544, "Size"},
        {877, "Wisdom"}, {878, "level"}, {957, "other"}, {930, "Dexterity limit"}, {872, "Check penalty"},
        {240, "Speed"}, {958, "Unarmed damage"}, {1033, "Spell resistance"}, {607, "Class features"},
        {1002, "Timeless body"}, {1003, "The years no longer tell."}, {61, "Cantrips"}, {62, "Orisons"},
        {875, "arcane"}, {876, "divine"}, {465, "today"},
        // The refusals of the inventory.
        {1005, "The character has acted this turn."}, {931, "The item is too large."},
        {947, "The character's classes cannot use the item."}, {986, "The item cannot be worn."},
        // The skills, by their rows of the skill table, and what each does.
        {13, "Move silently"}, {14, "Hide"}, {30, "Listen"}, {31, "Spot"}, {32, "Sense motive"},
        {257, "Concentration"}, {258, "Spellcraft"}, {12, "Search"}, {15, "Open lock"}, {16, "Disable device"},
        {17, "Heal"}, {359, "Turn undead"}, {404, "Nature's gift"},
        {720, "Moving without a sound."}, {721, "Staying out of sight."}, {722, "Hearing what others miss."},
        {723, "Seeing what others miss."}, {987, "Telling a lie from the truth."},
        {724, "Keeping a spell in mind under a blow."}, {725, "Knowing a spell when it is cast."},
        {726, "Finding what is hidden nearby."}, {727, "Opening a lock without its key."},
        {728, "Making a trap harmless."}, {729, "Tending wounds."}, {988, "Driving the undead away."},
        {989, "Calling on the wild."},
        // A member's action menu.
        {385, "Detail"}, {9, "Equipment"}, {10, "Skills"}, {25, "Arcane spells"}, {517, "Arcane spells (barred)"},
        {26, "Divine spells"}, {518, "Divine spells (barred)"}, {11, "Special actions"}, {467, "Computer control"},
        {33, "Armour"}, {34, "Weapons"}, {386, "Powers"},
        // The level-up.
        {533, "Level"}, {534, "Choose a class"}, {535, "Choose an ability"},
        {903, "Multiclass penalty"}, {829, "spell of"},
    };
    // Unlike the effect names, these replace whatever the number held: had effect 5 been given
    // text 250, its "Effect 5" would become "Effects" here.
    for (const auto& [number, text] : texts) Set(strings, number, text);
}

}  // namespace forge
