/*
 * Checks the single player menu's way into the load screen: Load is offered only when a save
 * exists, the menu deactivates while the load screen is up, and it comes back on cancel or passes
 * the chosen save on to the game. The tests click widgets and update only the menu, which in turn
 * runs the load screen it opened.
 */
#include "screens/frontend/CSinglePlayerInterface.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "tests/screens/SaveScreenTest.h"

namespace {

class CSinglePlayerInterfaceTest : public screentest::SaveScreenTest {
protected:
    void SetUp() override {
        SaveScreenTest::SetUp();
        input_.SetInputMode(INPUTMODE_INTERFACE);
    }
    void Press(CSinglePlayerInterface& menu, int32_t button) {
        ClickWidget(menu.GetButtonId(button));
        menu.Update();
    }
};

TEST_F(CSinglePlayerInterfaceTest, LoadIsOfferedOnlyWhenTheFolderHoldsASave) {
    // The empty folder has to come first, since the save written in the second pass stays.
    for (bool saved : {false, true}) {
        if (saved) WriteSave(3, "a game");
        CSinglePlayerInterface menu;
        menu.Activate();
        EXPECT_EQ(Disabled(menu.GetButtonId(CSinglePlayerInterface::LOAD)), !saved) << saved;
    }
}

TEST_F(CSinglePlayerInterfaceTest, LoadStepsAsideForTheLoadScreenWhoseCancelBringsTheMenuBack) {
    WriteSave(3, "a game");
    CSinglePlayerInterface menu;
    menu.Activate();
    Press(menu, CSinglePlayerInterface::LOAD);
    EXPECT_FALSE(menu.IsActive());
    cLoadGameInterface* screen = menu.GetLoadScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsActive());
    EXPECT_EQ(screen->folder, "./savegames");
    EXPECT_EQ(screen->parentType, ADDRESS_SINGLE_PLAYER_MENU);
    EXPECT_EQ(state_.state.gameStartKind, 4);
    ClickWidget(screen->cancelId);
    menu.Update();
    EXPECT_EQ(menu.GetLoadScreen(), nullptr);
    EXPECT_TRUE(menu.IsActive());
    EXPECT_EQ(state_.state.gameStartKind, 0);
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);

    // Opened again, the chosen save goes on to the game object.
    Press(menu, CSinglePlayerInterface::LOAD);
    // Cancel did away with the earlier load screen, so the pointer must be fetched again.
    screen = menu.GetLoadScreen();
    ASSERT_NE(screen, nullptr);
    ClickRow(screen->listId, 0);
    menu.Update();
    ClickWidget(screen->acceptId);
    menu.Update();
    menu.Update();
    const std::vector<sGameMessage> toGame = Take(ADDRESS_GAME, 0);
    ASSERT_EQ(toGame.size(), 1u);
    EXPECT_EQ(toGame[0].code, GAMEMESSAGE_LOAD_GAME);
    // p1 carries the number the save was written with, 3.
    EXPECT_EQ(toGame[0].p1, 3);
}

}  // namespace
