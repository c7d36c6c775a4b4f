/*
 * Drives the talk window from outside: characters and mouse positions go into the input object,
 * messages into the queue, and the window acts on them in its Update. The first two tests cover
 * how activation, deactivation and destruction set and clear the window pointer in the game state,
 * which ShowTalkWindow works through. The others use a fixture whose Open starts a network game
 * and then activates the window. Checks on the line, the sent text and the input mode mostly
 * follow an Update.
 */
#include "screens/ingame/CTalkInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "tests/screens/WindowTest.h"
#include "tests/support/GameStateScope.h"
#include "ui/cInterfaceEditBox.h"

namespace {

constexpr uint32_t ENTER = '\r';
// Inside the window and outside it.
constexpr int32_t OVER_X = 300;
constexpr int32_t OVER_Y = 540;
constexpr int32_t AWAY_X = 400;
constexpr int32_t AWAY_Y = 100;

TEST(CTalkInterfaceRegistrationTest, TheActivatedWindowIsShownAndHiddenThroughTheGameState) {
    ShowTalkWindow(true);  // no game state: nothing happens
    testsupport::GameStateScope scope;
    ShowTalkWindow(true);  // no window held: nothing happens
    CTalkInterface window;
    EXPECT_EQ(scope.state.talkWindow, nullptr);
    window.Activate();
    EXPECT_EQ(scope.state.talkWindow, &window);
    ShowTalkWindow(false);
    EXPECT_FALSE(window.IsShown());
    ShowTalkWindow(true);
    EXPECT_TRUE(window.IsShown());
    // Another window's deactivation leaves the registered one alone.
    CTalkInterface other;
    other.Deactivate();
    EXPECT_EQ(scope.state.talkWindow, &window);
    window.Deactivate();
    EXPECT_EQ(scope.state.talkWindow, nullptr);
    EXPECT_FALSE(window.IsActive());
}

// The last ShowTalkWindow(true) would follow a dangling pointer if destroying an active window
// left it in the game state.
TEST(CTalkInterfaceRegistrationTest, AWindowDestroyedWhileRegisteredLeavesNoneBehind) {
    testsupport::GameStateScope scope;
    {
        CTalkInterface window;
        window.Activate();
    }
    EXPECT_EQ(scope.state.talkWindow, nullptr);
    ShowTalkWindow(true);
}

class CTalkInterfaceTest : public windowtest::WindowTest {
protected:
    // The network game must be started first: without one, activation builds no widgets and
    // editBoxId stays -1.
    void Open() {
        StartNetworkGame(true);
        window.Activate();
    }
    // The cast keeps bytes above 127 from turning negative where char is signed. The characters
    // reach only the input object here, so an Update must follow before the edit box shows them.
    void Type(const std::string& text) {
        for (char c : text) input_.OnChar(static_cast<unsigned char>(c));
    }
    // Gives an empty string for a missing box, a widget of another type and a null text alike, so
    // an empty result does not prove that the box exists.
    const char* Line() {
        auto* box = dynamic_cast<cInterfaceEditBox*>(Manager().GetObject(window.editBoxId));
        return box != nullptr && box->GetText() != nullptr ? box->GetText() : "";
    }
    std::vector<std::string>& Sent() { return windowServices_->session->lines; }

    // A member of the derived fixture, so it is destroyed before anything the base class holds.
    CTalkInterface window;
};

TEST_F(CTalkInterfaceTest, OutsideANetworkGameTheWindowHasNoWidgetsAndLeavesItsMessagesQueued) {
    const int32_t widgets = Manager().GetWidgetCount();
    window.Activate();
    EXPECT_TRUE(window.IsActive());
    EXPECT_EQ(Manager().GetWidgetCount(), widgets);
    EXPECT_EQ(window.editBoxId, -1);
    // Addressed to the talk window, so the single message Drain finds after the Update shows that
    // the window did not consume it.
    queue_.PostMessage(ADDRESS_INTERFACE, 1, ADDRESS_TALK_WINDOW, 0, GAMEMESSAGE_BUTTON_PRESSED, 0, 0, 0, 0, 0, 0, 0,
                       false, 0, 0, 0, 0, -1);
    MoveMouse(OVER_X, OVER_Y);
    window.Update();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
    EXPECT_EQ(Drain(ADDRESS_TALK_WINDOW, 0).size(), 1u);
}

TEST_F(CTalkInterfaceTest, TypingUnderTheMouseFillsTheLineCutAt150AndEnterSendsItWithTheName) {
    Open();
    EXPECT_EQ(window.width, 383);
    MoveMouse(OVER_X, OVER_Y);
    window.Update();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    // Of the 200 characters only 150 are kept, in the input buffer and in the box alike. The
    // sender's name does not count towards that limit: the line sent is 6 + 150 = 156 characters
    // long.
    Type(std::string(200, 'a'));
    window.Update();
    EXPECT_EQ(input_.GetTextLength(), CTalkInterface::MAX_LINE);
    EXPECT_EQ(std::string(Line()), std::string(150, 'a'));
    Type("\r");
    window.Update();
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], "Ilsa: " + std::string(150, 'a'));
    EXPECT_EQ(windowServices_->session->excluded[0], 0);
    EXPECT_TRUE(input_.IsTextEntryOn());
    EXPECT_EQ(input_.GetTextLength(), 0);
}

TEST_F(CTalkInterfaceTest, AnEmptyLineSendsNothingButTypingGoesOn) {
    Open();
    MoveMouse(OVER_X, OVER_Y);
    window.Update();
    input_.OnChar(ENTER);
    // Enter ends text entry in the input object at once. The window's next Update switches it on
    // again, even with nothing to send.
    EXPECT_FALSE(input_.IsTextEntryOn());
    window.Update();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(input_.IsTextEntryOn());
    Type("hi");
    window.Update();
    EXPECT_STREQ(Line(), "hi");
}

TEST_F(CTalkInterfaceTest, LeavingTheWindowGivesTheKeysBackToPlayOrToAnOpenMenu) {
    Open();
    MoveMouse(OVER_X, OVER_Y);
    window.Update();
    Type("kept");
    window.Update();
    MoveMouse(AWAY_X, AWAY_Y);
    window.Update();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
    EXPECT_EQ(window.hover, 0);
    // The typed text stays in the buffer and the line.
    EXPECT_STREQ(input_.GetText(), "kept");
    EXPECT_STREQ(Line(), "kept");
    // Mode 1 (an open box) is left alone when the mouse comes over.
    input_.SetInputMode(INPUTMODE_INTERFACE);
    MoveMouse(OVER_X, OVER_Y);
    window.Update();
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
}

TEST_F(CTalkInterfaceTest, MinimisedTheLineIgnoresTheKeyboardUntilRestored) {
    Open();
    Click(395, 590);  // minimise button at (391, 585)
    window.Update();
    EXPECT_EQ(window.y, CTalkInterface::MINIMISED_Y);
    EXPECT_EQ(window.minimised, 1);
    // The mouse goes to the height of the button just clicked, so it is over the minimised window
    // and the ignored typing is not merely a matter of the mouse being elsewhere.
    MoveMouse(300, 590);
    window.Update();
    Type("lost");
    window.Update();
    EXPECT_STREQ(Line(), "");
    input_.OnChar(ENTER);
    window.Update();
    EXPECT_TRUE(Sent().empty());
    Click(395, 590);  // the restore button now stands at (391, 585)
    window.Update();
    EXPECT_EQ(window.y, CTalkInterface::RESTORED_Y);
    EXPECT_EQ(window.minimised, 0);
}

TEST_F(CTalkInterfaceTest, RestoreAndMinimiseDoNothingOutsidePlay) {
    Open();
    // The same click that minimises the window during play must leave its position unchanged in
    // this mode.
    state_.state.gameMode = GAME_MODE_MODAL;
    Click(395, 590);
    window.Update();
    EXPECT_EQ(window.y, CTalkInterface::RESTORED_Y);
}

TEST_F(CTalkInterfaceTest, AHiddenWindowKeepsItsWidgetsAndContainsNoPointOnceInactive) {
    Open();
    const int32_t widgets = Manager().GetWidgetCount();
    window.Show(false);
    EXPECT_EQ(Manager().GetWidgetCount(), widgets);
    EXPECT_FALSE(Manager().GetObject(window.pictureId)->IsVisible());
    window.Show(true);
    EXPECT_TRUE(window.Contains(208, 510));
    // The right edge is inclusive: 208 + 383 = 591 still counts as inside and 592 does not.
    EXPECT_TRUE(window.Contains(591, 600));
    EXPECT_FALSE(window.Contains(592, 600));
    window.Deactivate();
    EXPECT_FALSE(window.Contains(300, 540));
    // Hiding keeps the widgets in the manager. Deactivating is what takes the window's four out.
    EXPECT_EQ(Manager().GetWidgetCount(), widgets - 4);
}

}  // namespace
