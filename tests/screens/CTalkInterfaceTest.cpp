#include "screens/ingame/CTalkInterface.h"

#include <gtest/gtest.h>

#include "core/sGameState.h"
#include "tests/support/GameStateScope.h"

namespace {

TEST(CTalkInterfaceTest, TheActivatedWindowIsShownAndHiddenThroughTheGameState) {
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
    ShowTalkWindow(true);
    EXPECT_FALSE(window.IsShown());
}

TEST(CTalkInterfaceTest, AWindowDestroyedWhileRegisteredLeavesNoneBehind) {
    testsupport::GameStateScope scope;
    {
        CTalkInterface window;
        window.Activate();
    }
    EXPECT_EQ(scope.state.talkWindow, nullptr);
    ShowTalkWindow(true);
}

}  // namespace
