#include "tools/forge/demo/DemoRosterRoad.h"

#include <string>

#include "tools/forge/ForgeFile.h"

namespace forge {

namespace {

// The middle of a widget of the screens, as the pointer clicks it.
struct Spot {
    int x;
    int y;
};
constexpr Spot MAIN_SINGLE_PLAYER = {99, 219};
constexpr Spot SINGLE_PLAYER_NEW = {403, 268};
constexpr Spot ROSTER_NEW = {102, 111};
constexpr Spot ROSTER_ADD = {84, 174};
constexpr Spot ROSTER_START = {710, 389};
// Ring place 1, where the ready-made character after the new one stands.
constexpr Spot RING_PLACE_1 = {514, 123};
constexpr Spot CREATION_NEXT = {473, 547};
constexpr Spot RACE_HUMAN = {400, 193};
constexpr Spot CLASS_FIGHTER = {400, 193};
constexpr Spot ALIGNMENT_LAWFUL_GOOD = {402, 165};
// The plus buttons of the ability rows: x 320, y 198 + 28 n, 24 x 20.
constexpr Spot PLUS_STRENGTH = {332, 208};
constexpr Spot PLUS_DEXTERITY = {332, 236};
constexpr Spot PLUS_CONSTITUTION = {332, 264};
// The first figure cell of the model page (two rows of four for a human
// fighter, the first at x 200, y 130, 100 x 160).
constexpr Spot FIRST_FIGURE = {250, 210};
// Review Next saves the character.
constexpr Spot REVIEW_SAVE = {473, 547};
// On the first level, the camera on the party: ground ahead of the leader,
// then back towards the member behind it (a leader may not walk away from a
// member left behind).
constexpr Spot FIRST_STEP = {470, 340};
constexpr Spot SECOND_STEP = {400, 320};

// Frames between two clicks on one screen, and after a click that opens
// another screen.
constexpr int STEP = 4;
constexpr int SCREEN = 8;
// Frames after the main menu opens, whenever that is: after the opening
// movie, or at once without it.
constexpr int FIRST_FRAME = 30;

class Script {
public:
    explicit Script(int first) {
        text_ = "# The demo's road: a new character, the party, the first level.\n"
                "0 await CMainMenuInterface: the main menu opens.\n+" +
                std::to_string(first) + " point 400 300\n";
    }
    void Comment(const char* text) { text_ += std::string("# ") + text + "\n"; }
    void Click(int after, Spot spot) {
        text_ += "+" + std::to_string(after) + " click left " + std::to_string(spot.x) + " " + std::to_string(spot.y) +
                 "\n";
    }
    void Clicks(int count, Spot spot) {
        for (int n = 0; n < count; ++n) Click(STEP, spot);
    }
    void Line(int after, const std::string& event) { text_ += "+" + std::to_string(after) + " " + event + "\n"; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace

std::string DemoRoadScript() {
    Script road(FIRST_FRAME);
    road.Comment("main menu: single player, then New");
    road.Click(STEP, MAIN_SINGLE_PLAYER);
    road.Click(SCREEN, SINGLE_PLAYER_NEW);
    road.Comment("the roster: New opens character creation");
    road.Click(SCREEN, ROSTER_NEW);
    road.Comment("race, class and alignment, each with Next");
    road.Click(SCREEN, RACE_HUMAN);
    road.Click(STEP, CREATION_NEXT);
    road.Click(SCREEN, CLASS_FIGHTER);
    road.Click(STEP, CREATION_NEXT);
    road.Click(SCREEN, ALIGNMENT_LAWFUL_GOOD);
    road.Click(STEP, CREATION_NEXT);
    road.Comment("25 points: Strength and Constitution to 16 (10 each), Dexterity to 13 (5)");
    road.Clicks(8, PLUS_STRENGTH);
    road.Clicks(8, PLUS_CONSTITUTION);
    road.Clicks(5, PLUS_DEXTERITY);
    road.Click(STEP, CREATION_NEXT);
    road.Comment("a fighter has no spell page: the figure, then the name, which Enter accepts");
    road.Click(SCREEN, FIRST_FIGURE);
    road.Click(STEP, CREATION_NEXT);
    road.Line(SCREEN, std::string("text ") + DEMO_ROAD_NAME);
    road.Line(STEP, "press RETURN");
    road.Comment("the review on the character sheet: save");
    road.Click(SCREEN, REVIEW_SAVE);
    road.Comment("the new character is selected: Add; the ready-made one beside it, Add; Start");
    road.Click(SCREEN, ROSTER_ADD);
    road.Click(STEP, RING_PLACE_1);
    road.Click(STEP, ROSTER_ADD);
    road.Click(STEP, ROSTER_START);
    road.Comment("the first level: a few steps");
    road.Click(60, FIRST_STEP);
    road.Click(120, SECOND_STEP);
    return road.Text();
}

bool WriteDemoRoad(std::string_view folder) {
    return WriteTextFile(std::string(folder) + "/" + DEMO_ROAD_FILE, DemoRoadScript());
}

}  // namespace forge
