/*
 * Checks a notice box that takes over the input mode, offers an exit button and posts a reply to
 * its owner when it is dismissed. Each test brings the box up with Show or Activate, feeds it a
 * click or a posted button message, runs PollExit or Update, and reads the reply from the queue
 * under the owner's address. Show overwrites the owner and the reply code while Activate keeps the
 * owner, so it matters when a test sets them. The parameterised cases add a network session and
 * count how often it is stopped.
 */
#include "screens/ingame/CMessageInterface.h"

#include <gtest/gtest.h>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "gamemaster/CGameMaster.h"
#include "tests/screens/WindowTest.h"

namespace {

// The click has to land on the exit button, as PollExit answers no other one.
constexpr int32_t EXIT_X = 400;
constexpr int32_t EXIT_Y = 340;

class CMessageInterfaceTest : public windowtest::WindowTest {
protected:
    CMessageInterface box;
};

TEST_F(CMessageInterfaceTest, ShowSavesTheInputModeOnceAndDeactivatePutsItBack) {
    box.Deactivate();  // never shown: no mode to put back
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
    input_.SetInputMode(INPUTMODE_TEXT);
    box.Show("The host left.");
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
    const int32_t widgets = Manager().GetWidgetCount();
    // A second Show must neither build more widgets nor save the mode again. The mode is
    // INPUTMODE_INTERFACE by now, and saving that would lose the INPUTMODE_TEXT that Deactivate
    // has to put back.
    box.Show("again");
    EXPECT_EQ(Manager().GetWidgetCount(), widgets);
    EXPECT_EQ(box.savedInputMode, INPUTMODE_TEXT);
    input_.SetInputMode(INPUTMODE_PLAY);
    box.PollExit();  // something changed the mode: back to 1
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
    box.Deactivate();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    EXPECT_EQ(box.pictureId, -1);
    EXPECT_EQ(box.buttonIds[0], -1);
}

TEST_F(CMessageInterfaceTest, ShowAnswersTheMainMenuUnlessTheCallerRewritesTheOwnerAfterIt) {
    box.ownerType = ADDRESS_GAME;
    box.replyCode = GAMEMESSAGE_CLOSE_ALL;
    box.Show("first");
    EXPECT_EQ(box.ownerType, ADDRESS_MAIN_MENU);
    EXPECT_EQ(box.ownerId, -1);
    EXPECT_EQ(box.replyCode, GAMEMESSAGE_CLOSE);
    Click(EXIT_X, EXIT_Y);
    box.PollExit();
    ASSERT_EQ(Drain(ADDRESS_MAIN_MENU, -1).size(), 1u);
    // The box still reacts after its first answer, so an owner written now gets the second click's
    // reply.
    box.ownerType = ADDRESS_GAME;
    box.ownerId = 0;
    box.replyCode = GAMEMESSAGE_CLOSE_ALL;
    Click(EXIT_X, EXIT_Y);
    box.PollExit();
    const std::vector<sGameMessage> answers = Drain(ADDRESS_GAME, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_CLOSE_ALL);
    EXPECT_EQ(answers[0].senderType, CMessageInterface::OWN_TYPE);
    EXPECT_EQ(answers[0].senderId, CMessageInterface::OWN_ID);
}

TEST_F(CMessageInterfaceTest, PollExitAnswersOnlyTheExitButtonAndUpdateAnswersAnyButton) {
    box.Show("notice");
    // The sender is widget 999, which is not the exit button: PollExit ignores it, while Update
    // below answers the same message.
    queue_.PostMessage(ADDRESS_INTERFACE, 999, CMessageInterface::OWN_TYPE, CMessageInterface::OWN_ID,
                       GAMEMESSAGE_BUTTON_PRESSED, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
    box.PollExit();
    EXPECT_TRUE(Drain(ADDRESS_MAIN_MENU, -1).empty());
    box.Deactivate();

    box.ownerType = ADDRESS_LOAD_GAME_SCREEN;
    box.ownerId = 0;
    box.Activate("saved");
    EXPECT_EQ(box.ownerType, ADDRESS_LOAD_GAME_SCREEN);
    queue_.PostMessage(ADDRESS_INTERFACE, 999, CMessageInterface::OWN_TYPE, CMessageInterface::OWN_ID,
                       GAMEMESSAGE_BUTTON_PRESSED, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
    input_.SetText("typed");
    box.Update();
    const std::vector<sGameMessage> answers = Drain(ADDRESS_LOAD_GAME_SCREEN, 0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, GAMEMESSAGE_ACCEPT);
    EXPECT_EQ(input_.GetTextLength(), 0);
    EXPECT_TRUE(input_.IsTextEntryOn());
}

// Who ends the session when a notice is dismissed.
struct SessionCase {
    bool host;
    bool levelRunning;
    // Equals host || !levelRunning. The four cases cover each combination, and only a client with
    // a running level keeps its session.
    bool ended;
};

class CMessageInterfaceSessionTest : public CMessageInterfaceTest,
                                     public testing::WithParamInterface<SessionCase> {};

TEST_P(CMessageInterfaceSessionTest, DismissingANoticeEndsTheSessionOnTheHostOrBeforeALevelRuns) {
    const SessionCase c = GetParam();
    StartNetworkGame(c.host);
    CGameMaster master;
    master.ready = c.levelRunning ? 1 : 0;
    state_.state.gameMaster = &master;
    box.Show("Lost");
    Click(EXIT_X, EXIT_Y);
    box.PollExit();
    EXPECT_EQ(windowServices_->stops, c.ended ? 1 : 0);
    EXPECT_EQ(Drain(ADDRESS_MAIN_MENU, -1).size(), 1u);
    // master is a local of this test, so the shared state must drop the pointer before the body
    // ends and the fixture is torn down.
    state_.state.gameMaster = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, CMessageInterfaceSessionTest,
                         testing::Values(SessionCase{true, true, true}, SessionCase{true, false, true},
                                         SessionCase{false, false, true}, SessionCase{false, true, false}));

}  // namespace
