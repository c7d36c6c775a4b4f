/*
 * Drives the reconnect box from Accept or Cancel to the text it shows and the messages it posts.
 * Two clocks are at work: a worker thread reconnects in real time and publishes its progress
 * through ConnectStatus(), while the box moves on by frames under a system time that the tests
 * advance by hand. A typical test therefore opens the box over a scripted client, presses a
 * button, waits for the worker's status and only then passes time.
 */
#include "screens/multiplayer/CConnectingInterface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "net/session/eNetState.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/SessionWork.h"
#include "tests/screens/MultiplayerTest.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"

namespace {

using screentest::MultiplayerTest;
using screentest::ScriptedClient;

class CConnectingInterfaceTest : public MultiplayerTest {
protected:
    // The fixture's members outlive TearDown, so the box is dropped by hand while the interface
    // manager and session of the base are still there.
    void TearDown() override {
        box.reset();
        MultiplayerTest::TearDown();
    }
    // A joiner whose connection dropped, and the box over it.
    ScriptedClient& Open(int32_t stateAfterReconnect, bool works = true) {
        // The script is set before StartClient so that the new client already has it. The lambda
        // copies both arguments and so stays valid after Open returns.
        multiplayer_->prepareClient = [=](ScriptedClient& client) {
            client.reconnectWorks = works;
            client.stateAfterReconnect = stateAfterReconnect;
            client.SetSessionState(NETSTATE_CONNECTION_LOST);
        };
        EXPECT_TRUE(multiplayer_->StartClient());
        box = std::make_unique<CConnectingInterface>();
        box->Activate();
        return *multiplayer_->Client();
    }
    // Stands in for the widget: the button's id travels as the sender, and one frame lets the box
    // handle the message.
    void Press(int32_t id) {
        PostScreenMessage(ADDRESS_INTERFACE, id, CConnectingInterface::OWN_TYPE, CConnectingInterface::OWN_ID,
                          GAMEMESSAGE_BUTTON_PRESSED);
        box->Update();
    }
    // Polls in real time, for at least five seconds before giving up, because the worker does not
    // follow the advanced system time.
    static bool WaitForStatus(int32_t status) {
        for (int round = 0; round < 5000; ++round) {
            if (ConnectStatus().load() == status) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Moves the system time on in steps, one box frame each.
    void Pass(uint32_t milliseconds, uint32_t step = 250) {
        for (uint32_t passed = 0; passed < milliseconds; passed += step) {
            Advance(step);
            box->Update();
        }
    }
    std::string Text() {
        auto* text = dynamic_cast<cInterfaceString*>(Manager().GetObject(box->GetTextId()));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
    // An empty result stands for "no failure shown": no message box yet, or an inactive one.
    std::string BoxText() {
        const CMessageInterface* failure = box->GetMessageBox();
        if (failure == nullptr || !failure->IsActive()) return "";
        auto* text = dynamic_cast<cInterfaceString*>(Manager().GetObject(failure->textId));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }

    std::unique_ptr<CConnectingInterface> box;
};

TEST_F(CConnectingInterfaceTest, TheCountShowsWholeSecondsLeftAndTimesOutWithTheNoAnswerText) {
    Open(NETSTATE_RECONNECTED);
    EXPECT_EQ(Text(), ScreenText(CConnectingInterface::TEXT_PROMPT));
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_INTERFACE);
    Press(box->GetAcceptId());
    EXPECT_TRUE(box->IsWaiting());
    EXPECT_TRUE(box->AreButtonsDisabled());
    // Without this wait the time could be passed before the worker has reached the rejoin, and the
    // seconds below would depend on thread timing.
    ASSERT_TRUE(WaitForStatus(CONNECT_REJOINING));
    // 10.5 seconds in, 19 is shown, so a started second is not counted. 10500 + 19750 = 30250 ms
    // still shows no failure; 500 ms more, at 30750, must.
    Pass(10500);
    EXPECT_EQ(Text(), ScreenText(895) + "... 19 " + ScreenText(896));
    EXPECT_EQ(BoxText(), "");
    Pass(19750);
    EXPECT_EQ(BoxText(), "");
    Pass(500);
    EXPECT_EQ(BoxText(), ScreenText(512));
    EXPECT_FALSE(box->IsWaiting());
    // Closing the failure box sends the game object the same code as Cancel does.
    EXPECT_EQ(box->GetMessageBox()->ownerType, ADDRESS_GAME);
    EXPECT_EQ(box->GetMessageBox()->replyCode, GAMEMESSAGE_CLOSE_ALL);
}

TEST_F(CConnectingInterfaceTest, AHostBusyStateRestartsTheCountAndNeverTimesOut) {
    ScriptedClient& client = Open(NETSTATE_HOST_BUSY);
    Press(box->GetAcceptId());
    ASSERT_TRUE(WaitForStatus(CONNECT_REJOINING));
    // 45 seconds is well past the time-out. The 19 shown 10.5 seconds after the state changes
    // proves that the count began anew and did not carry the busy time along.
    Pass(45000);
    EXPECT_EQ(Text(), ScreenText(CConnectingInterface::TEXT_HOST_BUSY));
    EXPECT_EQ(BoxText(), "");
    SetLockedSessionState(NETSTATE_REJOIN_WAIT_HOST);
    Pass(10500);
    EXPECT_EQ(Text(), ScreenText(895) + "... 19 " + ScreenText(896));
    static_cast<void>(client);
}

TEST_F(CConnectingInterfaceTest, RejoiningAsStateSeventeenOrTwentyThreeTellsTheGameBarOnce) {
    for (const int32_t state : {NETSTATE_JOINED, NETSTATE_LATE_JOIN_ACCEPTED}) {
        Open(state);
        Press(box->GetAcceptId());
        ASSERT_TRUE(WaitForStatus(CONNECT_DONE)) << state;
        box->Update();
        // A second frame after the notice, since a repeated post would make the size 2.
        box->Update();
        const auto posted = Take(ADDRESS_GAME_BAR, 0);
        ASSERT_EQ(posted.size(), 1u) << state;
        EXPECT_EQ(posted[0].code, GAMEMESSAGE_CLOSE);
        EXPECT_EQ(posted[0].senderType, CConnectingInterface::OWN_TYPE);
        EXPECT_EQ(posted[0].senderId, CConnectingInterface::OWN_ID);
        EXPECT_EQ(BoxText(), "");
        // TearDown runs once per test, so each round clears its own box and session before the
        // next Open.
        box.reset();
        multiplayer_->StopNetwork();
    }
}

TEST_F(CConnectingInterfaceTest, AReconnectRefusedOrFailingShowsItsTextAtOnce) {
    struct Case {
        bool works;
        int32_t state;
        int32_t text;
    };
    const Case cases[] = {{false, NETSTATE_RECONNECTED, 509},
                          {true, NETSTATE_RECONNECT_FAILED, 516},
                          {true, NETSTATE_KICKED, 515}};
    for (const Case& c : cases) {
        Open(c.state, c.works);
        Press(box->GetAcceptId());
        // Time is never advanced here, so the text has to come from the worker's result and not
        // from the count running out.
        for (int round = 0; round < 2000 && BoxText().empty(); ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            box->Update();
        }
        EXPECT_EQ(BoxText(), ScreenText(c.text)) << c.text;
        EXPECT_TRUE(Take(ADDRESS_GAME_BAR, 0).empty());
        box.reset();
        multiplayer_->StopNetwork();
    }
}

TEST_F(CConnectingInterfaceTest, CancelTellsTheGameObjectToCloseEverythingAndNothingElse) {
    Open(NETSTATE_RECONNECTED);
    Press(box->GetCancelId());
    const auto posted = Take(ADDRESS_GAME, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_CLOSE_ALL);
    EXPECT_TRUE(Take(ADDRESS_GAME_BAR, 0).empty());
    EXPECT_FALSE(IsReconnectWorkerRunning());
    // Cancel merely posts; the box stays up until somebody acts on the message.
    EXPECT_TRUE(box->IsActive());
}

TEST_F(CConnectingInterfaceTest, StoppingTheSessionEndsTheReconnectThreadBeforeTheSessionGoes) {
    Open(NETSTATE_RECONNECTED);
    Press(box->GetAcceptId());
    ASSERT_TRUE(WaitForStatus(CONNECT_REJOINING));
    EXPECT_TRUE(IsReconnectWorkerRunning());
    EXPECT_TRUE(multiplayer_->StopNetwork());
    EXPECT_FALSE(IsReconnectWorkerRunning());
    // The box goes on drawing; nothing it reads was destroyed.
    Pass(1000);
    // The status keeps what the worker last stored: being stopped counts neither as done nor as a
    // failure.
    EXPECT_EQ(ConnectStatus().load(), CONNECT_REJOINING);
}

}  // namespace
