/*
 * Drives the key list window from the two places it opens: with the front end already showing, and
 * in play. The close button only posts a message to the reply address, so each test takes that
 * message and then calls Deactivate itself. From the front end nothing but widgets may change. In
 * play the window switches game mode and input mode and holds one screen capture, and Deactivate
 * must undo all three.
 */
#include "screens/frontend/CHotKeyInterface.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "screens/frontend/cScreenCapture.h"
#include "tests/screens/FrontEndTest.h"
#include "ui/cInterfaceString.h"

namespace {

using screentest::FrontEndTest;

using CHotKeyInterfaceTest = FrontEndTest;

TEST_F(CHotKeyInterfaceTest, FromTheOptionsMenuItListsTheKeysAndLeavesTheGameAlone) {
    // Both modes already have the values the window would switch to, so the checks at the end can
    // demand that they are unchanged.
    input_.SetInputMode(INPUTMODE_INTERFACE);
    state_.state.gameMode = GAME_MODE_FRONT_END;
    CHotKeyInterface list;
    EXPECT_EQ(list.GetReplyType(), ADDRESS_GAME_OPTIONS);
    EXPECT_EQ(list.GetReplyId(), 3);
    list.SetReplyAddress(ADDRESS_GAME_OPTIONS, -1);
    list.Activate();
    // A second Activate must build nothing: another set of widgets would make the count 78 instead
    // of 39.
    list.Activate();
    // Background, title, close and two texts in each of 18 rows.
    EXPECT_EQ(WidgetCount(), 3 + 36);
    const auto* heading = dynamic_cast<const cInterfaceString*>(Manager().GetObject(list.GetRowTextId(0, 0)));
    ASSERT_NE(heading, nullptr);
    EXPECT_STREQ(heading->GetText(), "Key");
    EXPECT_EQ(heading->GetX(), 173);
    EXPECT_EQ(heading->GetY(), 95);
    const auto* last = dynamic_cast<const cInterfaceString*>(Manager().GetObject(list.GetRowTextId(17, 1)));
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->GetText(), "Talk");
    EXPECT_EQ(last->GetX(), 298);
    // Row 0 stands at y 95 and row 17 at 435, so 17 steps cover 340 pixels, 20 for each row if
    // they are even.
    EXPECT_EQ(last->GetY(), 435);
    EXPECT_FALSE(list.GetCapture().IsTaken());
    EXPECT_EQ(host_.pauses + host_.resumes + host_.frameClockRestarts, 0);

    ClickWidget(list.GetCloseButtonId());
    const std::vector<sGameMessage> closes = Take(ADDRESS_GAME_OPTIONS, -1);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, GAMEMESSAGE_CLOSE);
    list.Deactivate();
    // Deactivate on a closed window must be harmless as well.
    list.Deactivate();
    EXPECT_EQ(WidgetCount(), 0);
    EXPECT_EQ(state_.state.gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
}

TEST_F(CHotKeyInterfaceTest, InPlayItFreezesTheViewAndStopsTheClockOnlyInANetworkGame) {
    struct Case {
        uint8_t network;
        int pauses;
    };
    // Without a network game no pause is expected, yet each round still resumes the host once and
    // restarts its frame clock once.
    for (const Case c : {Case{0, 0}, Case{1, 1}}) {
        // A fresh host sets the counters back to zero, so the totals below belong to one case.
        host_ = screentest::RecordingHost();
        SetFrontEndHost(&host_);
        state_.state.networkGame = c.network;
        state_.state.gameMode = GAME_MODE_PLAY;
        input_.SetInputMode(INPUTMODE_PLAY);
        CHotKeyInterface list;
        list.SetReplyAddress(ADDRESS_GAME, 0);
        // One object is opened and closed three times; a capture kept from an earlier round would
        // raise the live count above 1.
        for (int round = 0; round < 3; ++round) {
            list.Activate();
            EXPECT_EQ(state_.state.gameMode, GAME_MODE_FRONT_END);
            EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
            EXPECT_TRUE(list.GetCapture().IsTaken());
            EXPECT_EQ(cScreenCapture::GetLiveCount(), 1);
            ClickWidget(list.GetCloseButtonId());
            const std::vector<sGameMessage> closes = Take(ADDRESS_GAME, 0);
            ASSERT_EQ(closes.size(), 1u);
            EXPECT_EQ(closes[0].code, GAMEMESSAGE_CLOSE);
            list.Deactivate();
            EXPECT_EQ(state_.state.gameMode, GAME_MODE_PLAY);
            EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
            EXPECT_EQ(cScreenCapture::GetLiveCount(), 0);
        }
        EXPECT_EQ(host_.pauses, 3 * c.pauses) << c.network;
        EXPECT_EQ(host_.resumes, 3) << c.network;
        EXPECT_EQ(host_.frameClockRestarts, 3) << c.network;
    }
}

}  // namespace
