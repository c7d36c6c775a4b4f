/*
 * Checks the bar shown during play: its clock picture, which buttons work in which state, and the
 * screens and boxes it opens, hides behind and closes again. Most tests follow one path: set the
 * game state or post a message to the bar's address, call Update, then look at the widgets, the
 * queue and the game mode. Update is where the bar takes its messages, reads keys and mouse and
 * notices that a network session has ended, so a change in state shows up only after the next
 * call. The fixture lends the game state an automap and the platform a key state for the length of
 * a test.
 */
#include "screens/ingame/CGameInterface.h"

#include <gtest/gtest.h>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/CConnectInterface.h"
#include "screens/multiplayer/CConnectingInterface.h"
#include "tests/screens/WindowTest.h"
#include "ui/cInterfaceButton.h"

namespace {

// The members are built before SetUp runs and the base class prepares its services there, so the
// tests activate the bar themselves.
class CGameInterfaceTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        windowtest::WindowTest::SetUp();
        platform::SetKeyState(&keys);
        state_.state.automap = &automap;
    }
    void TearDown() override {
        // Both globals point at members of the fixture and must be cleared before those are
        // destroyed.
        state_.state.automap = nullptr;
        platform::SetKeyState(nullptr);
        windowtest::WindowTest::TearDown();
    }
    // An id without a button counts as not disabled, so a true answer also proves that the button
    // exists.
    bool Disabled(int32_t id) {
        const auto* button = dynamic_cast<const cInterfaceButton*>(Manager().GetObject(id));
        return button != nullptr && button->IsDisabled();
    }
    // Counts without taking anything, so a message stays for the bar's next Update.
    int Queued(int32_t code) {
        int count = 0;
        for (const sGameMessage& m : queue_.GetQueued()) {
            if (m.recipientType == CGameInterface::OWN_TYPE && m.code == code) ++count;
        }
        return count;
    }

    platform::KeyState keys;
    CMappingModeInterface automap;
    CGameInterface bar;
};

TEST_F(CGameInterfaceTest, TheClockPictureSlidesThroughItsWindow) {
    struct Case {
        float time;
        float left;
        float width;
        float u0;
        float u1;
    };
    // The window is 45 pixels wide from x 111 of the bar.
    const Case cases[] = {
        {0.0f, 111.0f, 0.0f, 1.0f, 1.0f},
        {6.0f, 111.0f, 22.5f, 0.5f, 1.0f},
        {11.0f + 59.0f / 60.0f, 111.0f, 45.0f * (719.0f / 720.0f), 1.0f / 720.0f, 1.0f},
        {12.0f, 111.0f, 45.0f, 0.0f, 1.0f},
        {12.0f + 1.0f / 60.0f, 111.0f + 45.0f / 720.0f, 45.0f * (719.0f / 720.0f), 0.0f, 719.0f / 720.0f},
        {18.0f, 133.5f, 22.5f, 0.0f, 0.5f},
        {23.0f + 59.0f / 60.0f, 111.0f + 45.0f * (719.0f / 720.0f), 45.0f / 720.0f, 0.0f, 1.0f / 720.0f},
        {24.0f, 111.0f, 0.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // The bar's corner is passed as x 0 and y 516, so the top of 536 means 20 pixels below the
        // bar's top. One minute is 45 / 720 = 0.0625 pixels, well above the tolerance, so the
        // cases a minute from noon and midnight are told apart.
        const sScreenQuad quad = CGameInterface::ClockQuad(c.time, 0, 516);
        EXPECT_NEAR(quad.left, c.left, 1e-3f) << c.time;
        EXPECT_NEAR(quad.width, c.width, 1e-3f) << c.time;
        EXPECT_NEAR(quad.u0, c.u0, 1e-4f) << c.time;
        EXPECT_NEAR(quad.u1, c.u1, 1e-4f) << c.time;
        EXPECT_FLOAT_EQ(quad.top, 536.0f) << c.time;
        EXPECT_FLOAT_EQ(quad.height, 42.0f) << c.time;
        EXPECT_FLOAT_EQ(quad.vTop, 1.0f) << c.time;
        EXPECT_FLOAT_EQ(quad.vBottom, 0.0f) << c.time;
    }
}

TEST_F(CGameInterfaceTest, InAConversationOnlyTheMainButtonWorksAndInAMovieNone) {
    bar.Activate();
    struct Case {
        const char* what;
        int32_t gameMode;
        int32_t playState;
        bool mainDisabled;
        bool othersDisabled;
    };
    // One bar goes through all the rows in order, so the last one also shows that disabled buttons
    // come back. The front-end mode outweighs the conversation: the main button is then disabled
    // too.
    const Case cases[] = {
        {"exploring", GAME_MODE_PLAY, COMBAT_STATE_NONE, false, false},
        {"conversation", GAME_MODE_PLAY, COMBAT_STATE_CONVERSATION, false, true},
        {"movie", GAME_MODE_FRONT_END, COMBAT_STATE_NONE, true, true},
        {"movie in a conversation", GAME_MODE_FRONT_END, COMBAT_STATE_CONVERSATION, true, true},
        {"combat", GAME_MODE_PLAY, COMBAT_STATE_COMBAT, false, false},
    };
    for (const Case& c : cases) {
        state_.state.gameMode = c.gameMode;
        state_.state.combatState = c.playState;
        bar.Update();
        EXPECT_EQ(Disabled(bar.mainButtonId), c.mainDisabled) << c.what;
        for (int32_t id : {bar.questLogButtonId, bar.mapButtonId, bar.restoreId, bar.minimiseId}) {
            EXPECT_EQ(Disabled(id), c.othersDisabled) << c.what;
        }
    }
}

TEST_F(CGameInterfaceTest, TheMapOpensOnlyWhileExploringAndCodeFortyThreeBringsThePlayScreenBack) {
    bar.Activate();
    for (int32_t playState : {COMBAT_STATE_COMBAT, COMBAT_STATE_CONVERSATION}) {
        state_.state.combatState = playState;
        // The press is posted by hand, as a button disabled in a conversation could not be
        // clicked. The bar has to refuse by the state of play itself.
        queue_.PostMessage(ADDRESS_INTERFACE, bar.mapButtonId, CGameInterface::OWN_TYPE, 0,
                           GAMEMESSAGE_BUTTON_PRESSED, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
        bar.Update();
        EXPECT_FALSE(automap.IsActive()) << playState;
    }
    state_.state.combatState = COMBAT_STATE_NONE;
    // This update enables the map button again after the conversation; without it the click would
    // meet a disabled button.
    bar.Update();
    Click(180, 540);
    bar.Update();
    EXPECT_TRUE(automap.IsActive());
    EXPECT_FALSE(bar.IsShown());
    // The close comes in under the automap's address. The bar then closes the automap and shows
    // itself again.
    queue_.PostMessage(ADDRESS_AUTOMAP, 0, CGameInterface::OWN_TYPE, 0, GAMEMESSAGE_CLOSE, 0, 0, 0, 0, 0, 0, 0,
                       false, 0, 0, 0, 0, -1);
    bar.Update();
    EXPECT_FALSE(automap.IsActive());
    EXPECT_TRUE(bar.IsShown());
}

TEST_F(CGameInterfaceTest, RestoreAndMinimiseRebuildTheBarAtTheOtherHeight) {
    bar.Activate();
    const int32_t widgets = Manager().GetWidgetCount();
    Click(110, 590);  // minimise at (101, 584)
    bar.Update();
    EXPECT_EQ(bar.y, CGameInterface::MINIMISED_Y);
    // An equal count shows that the old widgets were removed when the new ones were built.
    EXPECT_EQ(Manager().GetWidgetCount(), widgets);
    // The id is read from the bar after the rebuild and not kept from before, as new widgets may
    // have new ids.
    EXPECT_EQ(Manager().GetObject(bar.pictureId)->GetY(), CGameInterface::MINIMISED_Y);
    Click(105, 590);  // restore now at (99, 585)
    bar.Update();
    EXPECT_EQ(bar.y, CGameInterface::RESTORED_Y);
}

TEST_F(CGameInterfaceTest, ControlAndKPostTheConnectionRequestInEveryFrameTheyAreDown) {
    bar.Activate();
    keys.HandleKey(platform::SCAN_LCONTROL, true);
    bar.Update();
    // Control alone posts nothing; it stays down for the rest of the test, so K decides.
    EXPECT_EQ(Queued(GAMEMESSAGE_START_NETGAME), 0);
    keys.HandleKey(platform::SCAN_K, true);
    bar.Update();
    // The request is still queued after the update that posted it, so the bar takes its messages
    // before it reads the keys.
    EXPECT_EQ(Queued(GAMEMESSAGE_START_NETGAME), 1);
    bar.Update();
    // The first request was taken; the next frame posted another.
    EXPECT_EQ(Queued(GAMEMESSAGE_START_NETGAME), 1);
    keys.HandleKey(platform::SCAN_K, false);
    bar.Update();
    // With K up, this update takes the last request and posts no further one.
    EXPECT_EQ(Queued(GAMEMESSAGE_START_NETGAME), 0);
}

TEST_F(CGameInterfaceTest, OnlyTheHostsRequestOpensTheConnectionScreenAndOnlyOnce) {
    for (const bool host : {false, true}) {
        StartNetworkGame(host);
        state_.state.gameMode = GAME_MODE_PLAY;
        CGameInterface shownBar;
        shownBar.Activate();
        // For the host the first request opens the screen and the other two must change nothing.
        // For a client all three are ignored.
        for (int request = 0; request < 3; ++request) {
            queue_.PostMessage(CGameInterface::OWN_TYPE, 0, CGameInterface::OWN_TYPE, 0, GAMEMESSAGE_START_NETGAME, 0,
                               0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
            shownBar.Update();
        }
        if (!host) {
            EXPECT_EQ(shownBar.GetConnectionScreen(), nullptr);
            EXPECT_TRUE(shownBar.IsShown());
            EXPECT_EQ(state_.state.gameMode, GAME_MODE_PLAY);
            continue;
        }
        const CConnectInterface* screen = shownBar.GetConnectionScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->IsActive());
        EXPECT_FALSE(shownBar.IsShown());
        EXPECT_EQ(state_.state.gameMode, GAME_MODE_MODAL);
        // The screen's close brings the bar back; code 42 closes it too.
        queue_.PostMessage(CConnectInterface::OWN_TYPE, CConnectInterface::OWN_ID, CGameInterface::OWN_TYPE, 0,
                           GAMEMESSAGE_CLOSE, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
        shownBar.Update();
        EXPECT_EQ(shownBar.GetConnectionScreen(), nullptr);
        EXPECT_TRUE(shownBar.IsShown());
        EXPECT_EQ(state_.state.gameMode, GAME_MODE_PLAY);
        // Request and close-all are both taken in a single Update, in the order they were posted,
        // so the screen opened by the first is gone at the end.
        queue_.PostMessage(CGameInterface::OWN_TYPE, 0, CGameInterface::OWN_TYPE, 0, GAMEMESSAGE_START_NETGAME, 0, 0,
                           0, 0, 0, 0, 0, false, 0, 0, 0, 0, 0);
        queue_.PostMessage(CGameInterface::OWN_TYPE, 0, CGameInterface::OWN_TYPE, 0, GAMEMESSAGE_CLOSE_ALL, 0, 0, 0,
                           0, 0, 0, 0, false, 0, 0, 0, 0, 0);
        shownBar.Update();
        EXPECT_EQ(shownBar.GetConnectionScreen(), nullptr);
    }
}

TEST_F(CGameInterfaceTest, ALevelLoadWaitsTenSecondsWhileNotInPlayAndIsDroppedInPlay) {
    bar.Activate();
    state_.state.gameMode = GAME_MODE_MODAL;
    // The 3 and 7 are the message's payload. The second is checked below to show that the waiting
    // message keeps it.
    queue_.PostMessage(ADDRESS_GAME, 0, CGameInterface::OWN_TYPE, 0, GAMEMESSAGE_LEVEL_LOAD, 3, 7, 0, 0, 0, 0, 0,
                       false, 0, 0, 0, 0, -1);
    bar.Update();
    const std::vector<sGameMessage> queued = queue_.GetQueued();
    // Exactly one message: the load was taken and put back with a delay of 10000 ms, not copied
    // beside itself.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].delay, 10000u);
    EXPECT_EQ(queued[0].p2, 7);
    state_.state.gameMode = GAME_MODE_PLAY;
    // The wait is over and the message falls due, but the game is now in play, so it is taken and
    // not posted again.
    Advance(10000);
    bar.Update();
    EXPECT_TRUE(queue_.GetQueued().empty());
}

TEST_F(CGameInterfaceTest, AClientWhoseSessionIsLostSeesTheNoticeOnceTheSessionsOwnIsGone) {
    StartNetworkGame(false);
    bar.Activate();
    // The bar must see the network game running once. It remembers this in networkGameSeen and can
    // later tell a lost session from a game that never had one.
    bar.Update();
    EXPECT_EQ(bar.networkGameSeen, 1);
    // State 33 leads to the message box here, while 34 leads to the reconnect box in the next
    // test.
    windowServices_->session->SetSessionState(33);
    windowServices_->session->notice = true;
    state_.state.networkGame = 0;
    bar.Update();
    // While the session shows its own notice the bar holds its box back, so the two never stand
    // over each other.
    EXPECT_EQ(bar.GetMessageBox(), nullptr);
    windowServices_->session->notice = false;
    bar.Update();
    ASSERT_NE(bar.GetMessageBox(), nullptr);
    EXPECT_TRUE(bar.GetMessageBox()->IsActive());
    EXPECT_EQ(bar.GetMessageBox()->ownerType, ADDRESS_GAME);
    EXPECT_EQ(bar.GetMessageBox()->replyCode, GAMEMESSAGE_CLOSE_ALL);
    // The mark is cleared with the notice, so later updates don't take the same loss for a new
    // one.
    EXPECT_EQ(bar.networkGameSeen, 0);
    // The notice answers the game object; code 42 closes it.
    Click(400, 340);
    bar.Update();
    std::vector<sGameMessage> answers = Drain(ADDRESS_GAME, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_CLOSE_ALL);
    queue_.PostMessage(ADDRESS_GAME, 0, CGameInterface::OWN_TYPE, 0, GAMEMESSAGE_CLOSE_ALL, 0, 0, 0, 0, 0, 0, 0,
                       false, 0, 0, 0, 0, -1);
    bar.Update();
    EXPECT_EQ(bar.GetMessageBox(), nullptr);
}

TEST_F(CGameInterfaceTest, AClientWhoseConnectionDroppedGetsTheReconnectBoxUntilItsCloseNotice) {
    // The session ends with the network-game flag cleared, or only with its
    // connected flag gone, as a joiner's session does when the host falls
    // silent (the network-game flag stays for the rejoin).
    for (const bool flagCleared : {true, false}) {
        SCOPED_TRACE(flagCleared ? "network-game flag cleared" : "connection flag gone");
        StartNetworkGame(false);
        CGameInterface shownBar;
        shownBar.Activate();
        shownBar.Update();
        windowServices_->session->SetSessionState(34);
        if (flagCleared) {
            state_.state.networkGame = 0;
        } else {
            // Here networkGame stays set, so the bar must also react to networkActive alone.
            state_.state.networkActive = 0;
        }
        shownBar.Update();
        EXPECT_EQ(shownBar.GetMessageBox(), nullptr);
        ASSERT_NE(shownBar.GetConnectingBox(), nullptr);
        EXPECT_TRUE(shownBar.GetConnectingBox()->IsActive());
        EXPECT_EQ(state_.state.gameMode, GAME_MODE_FRONT_END);
        // A rejoin's close notice takes the box away and gives the mouse back.
        queue_.PostMessage(CConnectingInterface::OWN_TYPE, CConnectingInterface::OWN_ID, CGameInterface::OWN_TYPE, 0,
                           GAMEMESSAGE_CLOSE, 0, 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        shownBar.Update();
        EXPECT_EQ(shownBar.GetConnectingBox(), nullptr);
        EXPECT_NE(GetInputManager().GetInputMode(), INPUTMODE_INTERFACE);
        // Put back by hand for the next pass, since opening the box moved the game to the
        // front-end mode.
        state_.state.gameMode = GAME_MODE_PLAY;
    }
}

TEST_F(CGameInterfaceTest, TheHoverHandsTheMouseToTheBarAndBackToPlay) {
    bar.Activate();
    MoveMouse(30, 550);
    bar.Update();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    // Something else changing the mode under a resting mouse must not last: the next update sets
    // the bar's mode again.
    input_.SetInputMode(INPUTMODE_INTERFACE);
    bar.Update();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    MoveMouse(400, 200);
    bar.Update();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
    MoveMouse(30, 550);
    bar.Update();
    // The mode given back on leaving the bar depends on the game mode: play mode while playing,
    // interface mode while a modal screen is up.
    state_.state.gameMode = GAME_MODE_MODAL;
    MoveMouse(400, 200);
    bar.Update();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
}

}  // namespace
