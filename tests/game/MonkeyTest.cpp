// Seeded random input over the whole demo: clicks, drags and right clicks
// anywhere on the screen, keys and typed text, over the front end from the
// main menu and in play on the ruins with a new party. The game must keep
// showing frames through all of it (under the sanitizers, none may report)
// and never end. The monkey does not quit and does not open the network
// game: it leaves out the main menu's quit and multiplayer buttons. A few
// seeds run in the test command; ZARN_MONKEY_SEEDS names how many run (from
// seed 1) in a longer run of the test program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "game/Zarn2.h"
#include "platform/config/Environment.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/input/ScanCodes.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "tests/game/DemoRoadFixture.h"
#include "ui/cInterfaceObject.h"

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
    static constexpr uint32_t HURRY_MS = 190;
    std::mt19937 random;
};

TEST_P(MonkeyTest, RandomInputOverTheFrontEndKeepsTheFramesComing) {
    // The opening movie, skipped.
    Frames(30);
    Press(platform::SCAN_ESCAPE);
    for (int frame = 0; frame < 200 && !AtTheMainMenu(); ++frame) Frame();
    ASSERT_TRUE(AtTheMainMenu());
    EXPECT_TRUE(Monkey(FRONT_END_STEPS));
}

TEST_P(MonkeyTest, RandomInputInPlayKeepsTheFramesComing) {
    StartNewParty();
    ASSERT_TRUE(InPlayWithNothingOver());
    EXPECT_TRUE(Monkey(PLAY_STEPS));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, testing::ValuesIn(Seeds()));

}  // namespace
