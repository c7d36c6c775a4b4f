// Seeded random input over the whole demo: clicks, drags and right clicks
// anywhere on the screen, keys and typed text, over the front end from the
// main menu and in play on the ruins with a new party. The game must keep
// showing frames through all of it (under the sanitizers, none may report)
// and never end. The monkey does not quit and does not open the network
// game: it leaves out the main menu's quit and multiplayer buttons. After
// the random steps the player presses Escape a few times to get out of
// whatever the monkey opened: that must end on the main menu, or in play
// with no window over it (the monkey may have started a game), where a
// click on open ground walks the selected member there. A few seeds run in
// the test command; ZARN_MONKEY_SEEDS names how many run (from seed 1) in
// a longer run of the test program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "conversation/ConversationEngine.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "game/Zarn2.h"
#include "platform/config/Environment.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/input/ScanCodes.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CCreditsInterface.h"
#include "screens/frontend/CGameOptionsInterface.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/frontend/CLevelSelectInterface.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/CSinglePlayerInterface.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "tests/game/DemoRoadFixture.h"
#include "ui/cInterfaceObject.h"
#include "things/cGroup.h"
#include "world/CLevel.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/ClearWalk.h"

namespace {

// Random steps over the front end and in play.
constexpr int FRONT_END_STEPS = 120;
constexpr int PLAY_STEPS = 200;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;
// Keys a player reaches for: the menus', the play screen's and some of
// the letters and digits.
constexpr int KEYS[] = {platform::SCAN_ESCAPE, platform::SCAN_RETURN, platform::SCAN_SPACE, platform::SCAN_TAB,
                        platform::SCAN_LEFT,   platform::SCAN_RIGHT,  platform::SCAN_UP,    platform::SCAN_DOWN,
                        platform::SCAN_C,      platform::SCAN_I,      platform::SCAN_M,     platform::SCAN_J,
                        platform::SCAN_S,      platform::SCAN_1,      platform::SCAN_2,     platform::SCAN_BACK};
constexpr char TYPED[] = "abcdefghijklmnopqrstuvwxyz0123456789 ";
// The Escape run: at most this many presses, each followed by frames for a
// window to close (or a level to finish loading).
constexpr int MOST_ESCAPES = 15;
constexpr int FRAMES_AFTER_ESCAPE = 30;

uint32_t SeedCount() {
    const std::string named = platform::EnvironmentValue("ZARN_MONKEY_SEEDS");
    if (named.empty()) return 3;
    const unsigned long count = std::strtoul(named.c_str(), nullptr, 10);
    return count > 0 && count < 100000 ? static_cast<uint32_t>(count) : 3;
}

std::vector<uint32_t> Seeds() {
    std::vector<uint32_t> seeds;
    for (uint32_t seed = 1; seed <= SeedCount(); ++seed) seeds.push_back(seed);
    return seeds;
}

class MonkeyTest : public testsupport::DemoRoadFixture, public testing::WithParamInterface<uint32_t> {
protected:
    bool LoadsDialogues() const override { return true; }
    void SetUp() override {
        DemoRoadFixture::SetUp();
        random.seed(GetParam());
        // The loading screen's fades run their frames against the clock: a
        // clock that moves on faster keeps the loads short.
        clock.observer = [this](int) { clock.Sleep(HURRY_MS); };
    }
    void TearDown() override {
        clock.observer = nullptr;
        DemoRoadFixture::TearDown();
    }

    int Roll(int sides) { return static_cast<int>(random() % static_cast<uint32_t>(sides)); }
    uint32_t PresentedFrames() { return system.GetDrawSystem()->GetPresenter().FrameCount(); }

    bool AtTheMainMenu() {
        const CMainMenuInterface* menu = game.GetMainMenu();
        return GetGameState()->gameMode == GAME_MODE_FRONT_END && menu != nullptr && menu->IsActive() &&
               !menu->IsDimmed();
    }
    bool InPlayWithNothingOver() {
        const CGameInterface* bar = game.GetGameBar();
        return game.GetWorld() != nullptr && GetGameState()->gameMode == GAME_MODE_PLAY &&
               GetInputManager().GetInputMode() == INPUTMODE_PLAY && (bar == nullptr || !bar->IsPopupMenuOpen());
    }
    // Whether a click there would press the main menu's quit or
    // multiplayer button.
    bool LeftOut(int32_t x, int32_t y) {
        const CMainMenuInterface* menu = game.GetMainMenu();
        if (menu == nullptr || !menu->IsActive()) return false;
        for (const int32_t button : {CMainMenuInterface::QUIT, CMainMenuInterface::MULTIPLAYER}) {
            const cInterfaceObject* widget = system.interfaceManager->GetObject(menu->GetButtonId(button));
            if (widget != nullptr && x >= widget->GetX() && x < widget->GetX() + widget->GetWidth() &&
                y >= widget->GetY() && y < widget->GetY() + widget->GetHeight()) {
                return true;
            }
        }
        return false;
    }
    void RandomPoint(int32_t& x, int32_t& y) {
        do {
            x = Roll(SCREEN_WIDTH);
            y = Roll(SCREEN_HEIGHT);
        } while (LeftOut(x, y));
    }

    // One random step of a player who does not know the game.
    void Step() {
        int32_t x = 0;
        int32_t y = 0;
        RandomPoint(x, y);
        switch (Roll(10)) {
            case 0:
            case 1:
            case 2:
                return ClickAt(x, y);
            case 3:
                return RightClickAt(x, y);
            case 4: {
                int32_t toX = 0;
                int32_t toY = 0;
                RandomPoint(toX, toY);
                return Drag(x, y, toX, toY);
            }
            case 5:
            case 6:
                return Press(KEYS[Roll(static_cast<int>(std::size(KEYS)))]);
            case 7:
                return Hold(KEYS[4 + Roll(4)], 2 + Roll(20));
            case 8:
                for (int n = 1 + Roll(6); n > 0; --n) {
                    window.InjectEvent(platform::InputEvent::Text(static_cast<uint8_t>(TYPED[Roll(sizeof TYPED - 1)])));
                }
                return Frames(2);
            default:
                return Frames(1 + Roll(40));
        }
    }
    void Drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
        MoveTo(fromX, fromY);
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Frame();
        MoveTo((fromX + toX) / 2, (fromY + toY) / 2);
        MoveTo(toX, toY);
        window.InjectEvent(platform::InputEvent::Button(0, false));
        Frames(2);
    }
    // Random steps, each of which shows at least one more frame; false when
    // the frames stopped or the game was asked to end.
    bool Monkey(int steps) {
        for (int step = 0; step < steps; ++step) {
            const uint32_t before = PresentedFrames();
            Step();
            if (HasFatalFailure()) return false;
            EXPECT_GT(PresentedFrames(), before) << "the frames stopped at step " << step;
            EXPECT_FALSE(IsQuitRequested()) << "the game ends at step " << step;
            if (PresentedFrames() == before || IsQuitRequested()) return false;
        }
        return true;
    }
    // Escape until the screen is one the player can go on from; false when
    // the presses ran out first.
    template <class Usable>
    bool EscapeUntil(Usable usable) {
        // A held button or key of the last random step goes up first.
        window.InjectEvent(platform::InputEvent::Button(0, false));
        window.InjectEvent(platform::InputEvent::Button(1, false));
        // The pointer rests over play, off the bars.
        MoveTo(SCREEN_WIDTH / 2, SCREEN_HEIGHT / 3);
        Frames(FRAMES_AFTER_ESCAPE);
        for (int press = 0; press < MOST_ESCAPES; ++press) {
            if (usable()) return true;
            Press(platform::SCAN_ESCAPE);
            Frames(FRAMES_AFTER_ESCAPE);
        }
        return usable();
    }
    // Where the Escape run ended, for the failure message: the modes and
    // the windows and screens that are up.
    std::string WhereItStopped() {
        const sGameState* state = GetGameState();
        const CGameInterface* bar = game.GetGameBar();
        std::string where = "game mode " + std::to_string(state->gameMode) + ", input mode " +
                            std::to_string(GetInputManager().GetInputMode()) + ", game menu " +
                            (bar != nullptr && bar->IsPopupMenuOpen() ? "open" : "closed");
        const auto up = [&where](const char* name, bool active) {
            if (active) where += std::string(", ") + name;
        };
        up("character sheet", game.GetCharacterSheet() != nullptr && game.GetCharacterSheet()->IsOpen());
        up("trade window", game.GetTradeWindow() != nullptr && game.GetTradeWindow()->IsOpen());
        up("level-up screen", game.GetLevelUpScreen() != nullptr && game.GetLevelUpScreen()->IsOpen());
        up("hot-key list", game.GetHotKeyScreen() != nullptr && game.GetHotKeyScreen()->IsActive());
        up("level select", game.GetLevelSelect() != nullptr && game.GetLevelSelect()->IsActive());
        up("pointer over a panel", GetInputManager().IsOverPlayPanel());
        up("a thing's menu", system.interfaceManager->FindOpenMenu() != -1);
        up("a conversation's box", IsBoxShown());
        up("quest log", IsQuestLogRunning());
        up("talk window hidden", game.GetTalkWindow() != nullptr && !game.GetTalkWindow()->IsShown());
        const CMainMenuInterface* menu = game.GetMainMenu();
        if (menu == nullptr) return where;
        up("main menu", menu->IsActive());
        const CSinglePlayerInterface* single = menu->GetSinglePlayer();
        up("single-player menu", single != nullptr && single->IsActive());
        const CRoster* roster = single != nullptr ? single->GetRoster() : nullptr;
        up("roster", roster != nullptr && roster->IsActive());
        up("character creation", roster != nullptr && roster->GetCreation() != nullptr && roster->GetCreation()->IsActive());
        up("roster sheet", roster != nullptr && roster->GetSheet() != nullptr);
        up("roster question", roster != nullptr && roster->GetConfirmation() != nullptr &&
                                  roster->GetConfirmation()->IsActive());
        up("load screen", single != nullptr && single->GetLoadScreen() != nullptr && single->GetLoadScreen()->IsActive());
        const CGameOptionsInterface* options = menu->GetGameOptions();
        up("game options", options != nullptr && options->IsActive());
        up("credits", options != nullptr && options->GetCredits() != nullptr && options->GetCredits()->IsActive());
        up("level select", menu->GetLevelSelect() != nullptr && menu->GetLevelSelect()->IsActive());
        up("notice", menu->GetNotice() != nullptr && menu->GetNotice()->IsActive());
        return where;
    }
    // Whether the selected member could walk straight from where it stands
    // to the point: ground there, and no wall or object in the way (people
    // and creatures step aside or are walked around).
    bool OpenGround(const cRenderedThing& member, const Vector3& from, const Vector3& to) {
        bool ground = false;
        game.GetWorld()->GetLevel().GetGroundHeightEx(to.x, to.y, to.z + WALK_HEIGHT, ground);
        if (!ground) return false;
        const Vector3 raise(0.0f, 0.0f, WALK_HEIGHT);
        bool hitWall = false;
        int32_t hitThing = -1;
        CPathOptions options;
        options.creaturesPass = 1;
        return HasClearLOSPath(static_cast<int32_t>(member.id), from + raise, to + raise, WALKER_RADIUS, hitWall,
                               hitThing, -1, options);
    }
    // In play with nothing over it, a left click on open ground near the
    // selected member walks it there: the click reaches the game object, the
    // game master lets the member go and the walk ends near the point. The
    // view scrolls to the point with the arrow keys first, as a player's
    // does. The game may refuse a point for a reason of its own (a member
    // too far ahead of its leader), so the points around the member are
    // tried in turn, as a player would; false when none walks it, with what
    // each click did in why.
    bool ClickWalksTheSelectedMember(std::string& why) {
        if (!InPlayWithNothingOver()) {
            why = "not in play";
            return false;
        }
        cRenderedThing* member = Thing(game.GetWorld()->GetActorList().GetSelectedId());
        if (member == nullptr) {
            why = "nobody selected";
            return false;
        }
        why = "member " + std::to_string(member->id);
        const cGroup& group = game.GetWorld()->GetGroup();
        why += group.IsActive() ? " in a group led by " + std::to_string(group.GetLeaderId()) : " out of a group";
        for (const auto& [dx, dy] : WALK_OFFSETS) {
            const Vector3 from = PositionOf(*member);
            const Vector3 goal = from + Vector3(dx, dy, 0.0f);
            if (!OpenGround(*member, from, goal) || !ClickWorld(goal)) continue;
            for (int frame = 0; frame < WALK_FRAMES && Distance2D(PositionOf(*member), goal) > ARRIVED; ++frame) {
                Frame();
            }
            const Vector3 reached = PositionOf(*member);
            if (Distance2D(reached, goal) <= ARRIVED) return true;
            why += "; sent from (" + std::to_string(from.x) + ", " + std::to_string(from.y) + ") to (" +
                   std::to_string(goal.x) + ", " + std::to_string(goal.y) + "), stands at (" +
                   std::to_string(reached.x) + ", " + std::to_string(reached.y) + ")";
        }
        why += "; no other point around it is open ground";
        return false;
    }
    // Points around the member, tried in order: eight directions, far and
    // near.
    static constexpr std::pair<float, float> WALK_OFFSETS[] = {
        {160.0f, 0.0f},   {-160.0f, 0.0f}, {0.0f, 160.0f},  {0.0f, -160.0f}, {110.0f, 110.0f}, {-110.0f, 110.0f},
        {110.0f, -110.0f}, {-110.0f, -110.0f}, {100.0f, 0.0f}, {-100.0f, 0.0f}, {0.0f, 100.0f},  {0.0f, -100.0f},
        {70.0f, 70.0f},   {-70.0f, 70.0f}, {70.0f, -70.0f}, {-70.0f, -70.0f}};
    // The height at which walks are tested above the ground, and the room a
    // walker needs.
    static constexpr float WALK_HEIGHT = 24.0f;
    static constexpr float WALKER_RADIUS = 20.0f;
    // A walk of 160 units takes about two seconds of game time; the frames
    // leave room for a long way round. It has ended near its point when
    // within twice the arrival radius.
    static constexpr int WALK_FRAMES = 400;
    static constexpr float ARRIVED = 48.0f;
    static constexpr uint32_t HURRY_MS = 190;
    std::mt19937 random;
};

TEST_P(MonkeyTest, RandomInputOverTheFrontEndKeepsTheFramesComing) {
    // The opening movie, skipped.
    Frames(30);
    Press(platform::SCAN_ESCAPE);
    for (int frame = 0; frame < 200 && !AtTheMainMenu(); ++frame) Frame();
    ASSERT_TRUE(AtTheMainMenu());
    ASSERT_TRUE(Monkey(FRONT_END_STEPS));
    EXPECT_TRUE(EscapeUntil([this] { return AtTheMainMenu() || InPlayWithNothingOver(); })) << WhereItStopped();
    if (InPlayWithNothingOver()) {
        std::string why;
        EXPECT_TRUE(ClickWalksTheSelectedMember(why)) << why << "; " << WhereItStopped();
    }
}

TEST_P(MonkeyTest, RandomInputInPlayKeepsTheFramesComing) {
    StartNewParty();
    ASSERT_TRUE(InPlayWithNothingOver());
    ASSERT_TRUE(Monkey(PLAY_STEPS));
    EXPECT_TRUE(EscapeUntil([this] { return InPlayWithNothingOver() || AtTheMainMenu(); })) << WhereItStopped();
    if (InPlayWithNothingOver()) {
        std::string why;
        EXPECT_TRUE(ClickWalksTheSelectedMember(why)) << why << "; " << WhereItStopped();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, testing::ValuesIn(Seeds()));

}  // namespace
