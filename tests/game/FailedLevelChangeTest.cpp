// Level changes that fail, played through the game's frames: each ends on a
// screen the player can use, the level it left or the main menu, with a
// notice saying why, never on the loading screen.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/sGameState.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/LogCapture.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingDM.h"
#include "ui/cInterfaceString.h"
#include "world/CWorld.h"

namespace {

using testsupport::PlayLevelFixture;

// Frames for a level change: the loading screen's fades, hurried by the
// clock, pass within them, and a notice of the panel lasts longer.
constexpr int FRAMES = 3;
// A level of the table whose files the fixture folder lacks.
constexpr int32_t LEVEL_WITHOUT_FILES = 7;

class FailedLevelChangeTest : public PlayLevelFixture {
protected:
    void ChangeLevel(int32_t senderType, std::array<int32_t, 6> params) {
        clock.observer = [this](int) { clock.Sleep(LOAD_FADE_HURRY_MS); };
        queue.PostMessage(senderType, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, params[0], params[1], params[2],
                          params[3], params[4], params[5], 0, false, 0, 0, 0, 0, -1);
        for (int frame = 0; frame < FRAMES; ++frame) Frame();
        clock.observer = nullptr;
    }
    // The message panel's lines.
    std::vector<std::string> Notices() {
        std::vector<std::string> lines;
        const auto* panel = dynamic_cast<const cInterfaceScrollingDM*>(
            system.interfaceManager->GetObject(system.interfaceManager->GetMessagePanelId()));
        for (int32_t k = 0; panel != nullptr && k < panel->GetLineCount(); ++k) lines.push_back(panel->GetLine(k));
        return lines;
    }
    // The text of the main menu's notice; empty without one.
    std::string MainMenuNotice() {
        const CMainMenuInterface* menu = game.GetMainMenu();
        const CMessageInterface* notice = menu != nullptr ? menu->GetNotice() : nullptr;
        if (notice == nullptr || !notice->IsActive()) return {};
        const auto* text = dynamic_cast<const cInterfaceString*>(system.interfaceManager->GetObject(notice->textId));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : std::string();
    }
    void ExpectBackInPlayOnTheLevel() {
        EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
        EXPECT_EQ(GetGameState()->combatState, COMBAT_STATE_NONE);
        EXPECT_EQ(game.GetLoadingScreen(), nullptr);
        EXPECT_EQ(World().GetLevelId(), LEVEL);
        EXPECT_EQ(OfType(THING_TYPE_PLAYER_CHARACTER).size(), 4u);
    }
};

// "rand 8 10" is a dungeon the generator cannot make (it makes 3 x 3 to
// 6 x 6): play goes on where it was.
TEST_F(FailedLevelChangeTest, ARandomDungeonThatCannotBeMadeLeavesPlayOnTheLevelWithANotice) {
    testsupport::LogCapture log;
    ChangeLevel(ADDRESS_DEVELOPER_WINDOW, {RANDOM_LEVEL, 8, 10, 6, 1, 1});
    EXPECT_TRUE(log.Contains("a random dungeon is at most 6 x 6, not 8 x 10"));
    ExpectBackInPlayOnTheLevel();
    const std::vector<std::string> notices = Notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), "The random dungeon could not be made.");
    // The party plays on.
    for (int frame = 0; frame < 5; ++frame) Frame();
    ExpectBackInPlayOnTheLevel();
}

// The level left was let go before its successor failed to load: the main
// menu comes, telling why, and its notice's exit brings the menu back.
TEST_F(FailedLevelChangeTest, ALevelThatCannotBeLoadedEndsOnTheMainMenuWithANotice) {
    ChangeLevel(ADDRESS_THING, {LEVEL_WITHOUT_FILES, 1, 0, 0, 0, 0});
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(game.GetLoadingScreen(), nullptr);
    ASSERT_NE(game.GetMainMenu(), nullptr);
    EXPECT_EQ(MainMenuNotice(), "The level could not be loaded.");
    const CMessageInterface* notice = game.GetMainMenu()->GetNotice();
    const cInterfaceObject* exit = system.interfaceManager->GetObject(notice->buttonIds[0]);
    ASSERT_NE(exit, nullptr);
    ClickInFrames(exit->GetX() + exit->GetWidth() / 2, exit->GetY() + exit->GetHeight() / 2);
    Frame();
    ASSERT_NE(game.GetMainMenu(), nullptr);
    EXPECT_EQ(game.GetMainMenu()->GetNotice(), nullptr);
    EXPECT_TRUE(game.GetMainMenu()->IsActive());
}

// A new game from the menu whose conversations cannot be loaded: back to
// the main menu, telling why.
TEST_F(FailedLevelChangeTest, ANewGameWhoseConversationsCannotBeLoadedEndsOnTheMainMenuWithANotice) {
    // Back to the main menu, which lets the conversations go; then the
    // dialogue folder is damaged and a new game begins.
    queue.PostMessage(ADDRESS_POPUP_MENU, -1, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL, 0, 0, 0, 0, 0, 0, 0, false, 0,
                      0, 0, 0, -1);
    for (int frame = 0; frame < 3; ++frame) Frame();
    ASSERT_NE(game.GetMainMenu(), nullptr);
    ASSERT_TRUE(game.DialoguesNeedLoading());
    ASSERT_TRUE(std::filesystem::remove("data/dialogue/test.ccs"));
    ChangeLevel(ADDRESS_SINGLE_PLAYER_MENU, {LEVEL, 1, 0, 0, 0, 0});
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(game.GetLoadingScreen(), nullptr);
    ASSERT_NE(game.GetMainMenu(), nullptr);
    EXPECT_EQ(MainMenuNotice(), "The conversations could not be loaded.");
}

}  // namespace
