/*
 * Checks the menu that opens over a running game: it stops play, shows a frozen picture behind its
 * buttons and gives both input mode and game mode back on closing. Its Update turns button presses
 * into messages for the game bar and the game, or opens a child screen over the dimmed menu. Which
 * buttons work depends on the saves on disk, the state of play and the machine's role in a network
 * game. Unlike the options menu, it deletes its child screens when they close, so the tests ask
 * for them anew and expect null.
 */
#include "screens/frontend/CGamePopupInterface.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "screens/frontend/COptionsInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cScreenCapture.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "tests/screens/FrontEndTest.h"
#include "tools/forge/ForgeFile.h"
#include "ui/cInterfaceButton.h"

namespace {

using screentest::FrontEndTest;

class CGamePopupInterfaceTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The menu restores what it found on opening, so the fixture starts from real play for the
        // tests to have something to compare with.
        state_.state.gameMode = GAME_MODE_PLAY;
        input_.SetInputMode(INPUTMODE_PLAY);
    }
    const cInterfaceButton* Button(const CGamePopupInterface& menu, int32_t button) {
        return dynamic_cast<const cInterfaceButton*>(Manager().GetObject(menu.GetButtonId(button)));
    }
    // A missing button counts as disabled here, so a false answer proves that the button is there
    // and works.
    bool Disabled(const CGamePopupInterface& menu, int32_t button) {
        const cInterfaceButton* widget = Button(menu, button);
        return widget == nullptr || widget->IsDisabled();
    }
    void Press(CGamePopupInterface& menu, int32_t button) {
        ClickWidget(menu.GetButtonId(button));
        menu.Update();
    }
};

TEST_F(CGamePopupInterfaceTest, OpeningHoldsPlayBehindAFrozenPictureAndClosingGivesItBack) {
    {
        CGamePopupInterface menu;
        menu.Activate();
        // The second call must do nothing: the pause and the clock restart are counted once below,
        // and the mode to restore must not be overwritten by the menu's own.
        menu.Activate();
        EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
        EXPECT_EQ(state_.state.gameMode, GAME_MODE_FRONT_END);
        EXPECT_EQ(host_.pauses, 1);
        EXPECT_EQ(host_.frameClockRestarts, 1);
        EXPECT_TRUE(menu.GetCapture().IsTaken());
        // Background, title, five buttons and the line under save that
        // only a fight shows.
        EXPECT_EQ(WidgetCount(), 8);
        // No saved game: load is disabled.
        EXPECT_TRUE(Disabled(menu, CGamePopupInterface::LOAD));
        menu.Deactivate();
        EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
        EXPECT_EQ(state_.state.gameMode, GAME_MODE_PLAY);
        EXPECT_EQ(host_.resumes, 1);
        EXPECT_EQ(WidgetCount(), 0);
        EXPECT_EQ(cScreenCapture::GetLiveCount(), 0);
    }
    // The first menu is gone by now. The save is written before the new one opens, and that
    // opening finds it and enables load.
    ASSERT_TRUE(forge::WriteTextFile("savegames/tqs_0000000001.sav", "x"));
    CGamePopupInterface menu;
    menu.Activate();
    EXPECT_FALSE(Disabled(menu, CGamePopupInterface::LOAD));
}

TEST_F(CGamePopupInterfaceTest, SaveIsOfferedOnlyOutsideCombatConversationAndLoading) {
    CGamePopupInterface menu;
    menu.Activate();
    for (int32_t playState : {COMBAT_STATE_NONE, COMBAT_STATE_COMBAT, COMBAT_STATE_CONVERSATION,
                              COMBAT_STATE_TRANSITION}) {
        state_.state.combatState = playState;
        menu.Update();
        EXPECT_EQ(Disabled(menu, CGamePopupInterface::SAVE), playState != COMBAT_STATE_NONE) << playState;
        const cInterfaceObject* note = Manager().GetObject(menu.GetSaveNoteId());
        // In a conversation or a transition save is disabled as well, but without the line that
        // explains it.
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->IsVisible(), playState == COMBAT_STATE_COMBAT) << "only a fight is named, " << playState;
    }
    // The dimmed menu under a child screen hides it with the buttons.
    state_.state.combatState = COMBAT_STATE_COMBAT;
    menu.Update();
    menu.SetDimmed(true);
    EXPECT_FALSE(Manager().GetObject(menu.GetSaveNoteId())->IsVisible());
}

TEST_F(CGamePopupInterfaceTest, NetworkGamesTakeLoadFromTheServerAndLoadAndSaveFromAClient) {
    // With a save in place, a disabled load button is due to the machine's role and not to an
    // empty folder.
    ASSERT_TRUE(forge::WriteTextFile("mpsaves/tqs_0000000001.sav", "x"));
    state_.state.networkGame = 1;
    struct Case {
        bool server;
        bool loadDisabled;
        bool saveDisabled;
    };
    for (const Case c : {Case{true, true, false}, Case{false, true, true}}) {
        frontEndServices_->server = c.server;
        frontEndServices_->client = !c.server;
        CGamePopupInterface menu;
        menu.Activate();
        menu.Update();
        EXPECT_EQ(Disabled(menu, CGamePopupInterface::LOAD), c.loadDisabled) << c.server;
        EXPECT_EQ(Disabled(menu, CGamePopupInterface::SAVE), c.saveDisabled) << c.server;
        const std::vector<sGameMessage> toGame = Take(ADDRESS_GAME, 0);
        // The server pauses every machine with a notice.
        EXPECT_EQ(toGame.size(), c.server ? 1u : 0u);
        if (c.server && !toGame.empty()) {
            EXPECT_EQ(toGame[0].code, GAMEMESSAGE_PAUSE_NOTICE);
        }
    }
}

TEST_F(CGamePopupInterfaceTest, ResumeAndTheReturnToTheMainMenuPostTheirMessages) {
    struct Case {
        uint8_t network;
        uint32_t returnDelay;
        size_t resumeToGame;
    };
    // Alone, resuming tells the game nothing and the return is due at once. On a server, resuming
    // sends one message to the game and the return waits 3000 ms.
    for (const Case c : {Case{0, 0, 0}, Case{1, 3000, 1}}) {
        state_.state.networkGame = c.network;
        frontEndServices_->server = c.network != 0;
        CGamePopupInterface menu;
        menu.Activate();
        // Throws away the pause notice a server posts on opening, so the counts below cover the
        // button presses alone.
        Take(ADDRESS_GAME, 0);
        // Resume only asks the game bar to close the menu. No bar runs here, so the same menu
        // stays open for the next press.
        Press(menu, CGamePopupInterface::RESUME);
        const std::vector<sGameMessage> toBar = Take(ADDRESS_GAME_BAR, 0);
        ASSERT_EQ(toBar.size(), 1u);
        EXPECT_EQ(toBar[0].code, GAMEMESSAGE_CLOSE_ALL);
        const std::vector<sGameMessage> running = Take(ADDRESS_GAME, 0);
        ASSERT_EQ(running.size(), c.resumeToGame);
        if (c.resumeToGame != 0) {
            EXPECT_EQ(running[0].code, GAMEMESSAGE_NETGAME_RUNNING);
        }

        Press(menu, CGamePopupInterface::MAIN_MENU);
        // The return waits for the question's accept.
        EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
        ASSERT_NE(menu.GetLeaveQuestion(), nullptr);
        EXPECT_TRUE(menu.IsDimmed());
        ClickWidget(menu.GetLeaveQuestion()->acceptId);
        // Two updates, so that the question's answer has reached the menu before the queue is
        // read.
        menu.Update();
        menu.Update();
        // The network return is due only after its delay.
        Advance(c.returnDelay);
        const std::vector<sGameMessage> toGame = Take(ADDRESS_GAME, 0);
        ASSERT_EQ(toGame.size(), 1u) << int(c.network);
        EXPECT_EQ(toGame[0].code, GAMEMESSAGE_CLOSE_ALL);
        EXPECT_EQ(toGame[0].delay, c.returnDelay);
    }
}

// A stray click on the main-menu button loses no play: the question's
// cancel brings the menu back and nothing is posted.
TEST_F(CGamePopupInterfaceTest, TheReturnToTheMainMenuIsAskedAndItsCancelKeepsThePlay) {
    CGamePopupInterface menu;
    menu.Activate();
    Take(ADDRESS_GAME, 0);
    Press(menu, CGamePopupInterface::MAIN_MENU);
    ASSERT_NE(menu.GetLeaveQuestion(), nullptr);
    EXPECT_TRUE(menu.GetLeaveQuestion()->IsActive());
    EXPECT_STREQ(menu.GetLeaveQuestion()->GetQuestion(), "Do you really want to quit?");
    ClickWidget(menu.GetLeaveQuestion()->cancelId);
    menu.Update();
    menu.Update();
    // The question is deleted and not just hidden, so the next press starts with a new one.
    EXPECT_EQ(menu.GetLeaveQuestion(), nullptr);
    EXPECT_FALSE(menu.IsDimmed());
    EXPECT_TRUE(menu.IsActive());
    EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
    EXPECT_FALSE(Disabled(menu, CGamePopupInterface::RESUME));
}

TEST_F(CGamePopupInterfaceTest, TheSettingsDimTheMenuAndTheirCloseDeletesThemAndBringsItBack) {
    CGamePopupInterface menu;
    menu.Activate();
    const int32_t widgets = WidgetCount();
    Press(menu, CGamePopupInterface::GAME_OPTIONS);
    ASSERT_NE(menu.GetSettings(), nullptr);
    EXPECT_TRUE(menu.GetSettings()->IsActive());
    EXPECT_TRUE(menu.IsDimmed());
    // Under a child the buttons are hidden as well as disabled, unlike those of the options menu,
    // which are only checked for being disabled.
    for (int32_t button = 0; button < CGamePopupInterface::BUTTON_COUNT; ++button) {
        EXPECT_TRUE(Disabled(menu, button)) << button;
        EXPECT_FALSE(Button(menu, button)->IsVisible()) << button;
    }
    // The frozen view and the darkened menu: two captures at most.
    EXPECT_LE(cScreenCapture::GetLiveCount(), 2);
    ClickWidget(menu.GetSettings()->GetCancelButtonId());
    menu.Update();
    // The settings object no longer exists after this update, so a pointer kept from before must
    // not be used.
    EXPECT_EQ(menu.GetSettings(), nullptr);
    EXPECT_FALSE(menu.IsDimmed());
    EXPECT_TRUE(Button(menu, CGamePopupInterface::RESUME)->IsVisible());
    EXPECT_FALSE(Disabled(menu, CGamePopupInterface::RESUME));
    EXPECT_EQ(WidgetCount(), widgets);
    // The darkened picture is released with the child, and the frozen view stays for as long as
    // the menu is open.
    EXPECT_EQ(cScreenCapture::GetLiveCount(), 1);
}

TEST_F(CGamePopupInterfaceTest, LoadAndSaveOpenTheirScreensOverTheDimmedMenuAndTheChosenSaveGoesToTheGame) {
    // Load is disabled without a save, and the press on it further down would then open nothing.
    ASSERT_TRUE(forge::WriteTextFile("savegames/tqs_0000000001.sav", "x"));
    CGamePopupInterface menu;
    menu.Activate();
    const int32_t widgets = WidgetCount();

    Press(menu, CGamePopupInterface::SAVE);
    ASSERT_NE(menu.GetSaveScreen(), nullptr);
    EXPECT_TRUE(menu.GetSaveScreen()->IsActive());
    EXPECT_EQ(menu.GetSaveScreen()->parentType, ADDRESS_POPUP_MENU);
    // The folder for a game played alone. The network test above keeps its save under mpsaves
    // instead.
    EXPECT_EQ(menu.GetSaveScreen()->folder, "./savegames");
    EXPECT_TRUE(menu.IsDimmed());
    // Its cancel closes it through the menu, which comes back.
    ClickWidget(menu.GetSaveScreen()->cancelId);
    menu.Update();
    EXPECT_EQ(menu.GetSaveScreen(), nullptr);
    EXPECT_FALSE(menu.IsDimmed());
    EXPECT_EQ(WidgetCount(), widgets);

    Press(menu, CGamePopupInterface::LOAD);
    ASSERT_NE(menu.GetLoadScreen(), nullptr);
    EXPECT_TRUE(menu.GetLoadScreen()->IsActive());
    EXPECT_TRUE(menu.IsDimmed());
    // The save the load screen chose: the game bar closes the menu and the
    // game object loads it.
    PostScreenMessage(cLoadGameInterface::OWN_TYPE, 0, ADDRESS_POPUP_MENU, -1, GAMEMESSAGE_LOAD_GAME, 7);
    menu.Update();
    const std::vector<sGameMessage> toBar = Take(ADDRESS_GAME_BAR, 0);
    ASSERT_EQ(toBar.size(), 1u);
    EXPECT_EQ(toBar[0].code, GAMEMESSAGE_CLOSE);
    const std::vector<sGameMessage> toGame = Take(ADDRESS_GAME, 0);
    // One message in all, since opening the menu in a game played alone posts nothing to the game.
    ASSERT_EQ(toGame.size(), 1u);
    EXPECT_EQ(toGame[0].code, GAMEMESSAGE_LOAD_GAME);
    EXPECT_EQ(toGame[0].p1, 7);
}

TEST_F(CGamePopupInterfaceTest, InCombatTheSaveButtonOpensNothing) {
    CGamePopupInterface menu;
    menu.Activate();
    // No update follows before the press is posted, so the menu has to check for combat when it
    // takes the press and can't rely on the button being disabled.
    state_.state.combatState = COMBAT_STATE_COMBAT;
    // The press arrives as if the button had been enabled when clicked.
    PostScreenMessage(ADDRESS_INTERFACE, menu.GetButtonId(CGamePopupInterface::SAVE), ADDRESS_POPUP_MENU, -1,
                      GAMEMESSAGE_BUTTON_PRESSED);
    menu.Update();
    EXPECT_EQ(menu.GetSaveScreen(), nullptr);
    EXPECT_FALSE(menu.IsDimmed());
}

}  // namespace
