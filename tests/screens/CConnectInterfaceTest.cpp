/*
 * Runs the host's connection screen on a wired session and checks its player lines, kicks, chat
 * entry, listen switch and closing. NewHost installs the session, Open builds the screen on top of
 * it, and Press and Frames let clicks take effect. Results are read on both sides: from the
 * widgets, and from the host's kick list and the packets it handed to the engine. The screen works
 * on the installed session, so it is dropped before the session is replaced or torn down.
 */
#include "screens/multiplayer/CConnectInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "net/session/NetPacket.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "tests/net/session/WiredSession.h"
#include "tests/screens/MultiplayerTest.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingDM.h"
#include "ui/cInterfaceString.h"

namespace {

// Player n is connected as object 40 + n, so a packet for player 4 has recipient 44.
constexpr uint32_t FIRST_OBJECT = 40;

class CConnectInterfaceTest : public screentest::MultiplayerTest {
protected:
    void SetUp() override {
        MultiplayerTest::SetUp();
        NewHost();
    }
    // A new hosted session in place of the one before.
    void NewHost() {
        auto session = std::make_unique<nettest::WiredHost>(cNetworkObject::HOST_PLAYER_ID, cServerObject::GAME_PORT, true);
        // The plain pointer is taken before the session is moved into multiplayer_, which owns it
        // from then on. A second NewHost destroys the first session, and host then points to the
        // new one.
        host = session.get();
        host->SetPlayerName(std::string_view("Ilsa"));
        host->SetLocalIpText("192.168.0.9");
        multiplayer_->session = std::move(session);
        multiplayer_->server = true;
        state_.state.networkActive = 1;
    }
    void TearDown() override {
        // The screen goes first, while the manager and the state it uses are still up.
        screen.reset();
        MultiplayerTest::TearDown();
    }
    // Player n (2 to 6) joins: "P<n>" at 10.0.0.<n>.
    void Join(int32_t player) { nettest::Admit(*host, FIRST_OBJECT + static_cast<uint32_t>(player), player); }
    void Leave(int32_t player) { host->RemoveConnection(FIRST_OBJECT + static_cast<uint32_t>(player)); }
    void Open() {
        screen = std::make_unique<CConnectInterface>();
        screen->Activate();
        auto source = std::make_unique<cInterfaceScrollingDM>();
        source->SetWidth(300);
        source->SetHeight(60);
        source->AddMessage("earlier line", 0);
        // Taken before the move below hands the panel to the manager; the fixture does not own it.
        sourcePanel = source.get();
        ShowNewWidget(Manager().AddObject(std::move(source)));
        screen->SetChatPanel(sourcePanel);
        Frames(1);
    }
    // The screen handles its messages before the frame is run, so a test that changes the session
    // sees the result after one round.
    void Frames(int count) {
        for (int n = 0; n < count; ++n) {
            screen->Update();
            Frame();
        }
    }
    void Press(int32_t slot) {
        ClickWidget(screen->GetButtonId(slot));
        Frames(1);
    }
    bool Disabled(int32_t slot) { return IsButtonDisabled(screen->GetButtonId(slot)); }
    std::string Text(int32_t id) {
        auto* text = dynamic_cast<cInterfaceString*>(Manager().GetObject(id));
        // A missing widget and a null text both read as empty, so a blank line can be compared
        // with an empty string.
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
    // The packets of the kind handed to the engine, with their recipients.
    std::vector<nettest::HandedPiece> Handed(int32_t kind) {
        // Pushes the queued packets out first. The list of handed packets is not cleared here, so
        // a second call returns the earlier ones too and callers have to count on from them.
        host->SendFrame();
        std::vector<nettest::HandedPiece> pieces;
        for (const nettest::HandedPiece& piece : host->handed) {
            if (piece.Header().kind == kind) pieces.push_back(piece);
        }
        return pieces;
    }
    std::vector<std::string> ChatLines() {
        std::vector<std::string> lines;
        if (const cInterfaceScrollingDM* panel = screen->GetChatPanel()) {
            for (int32_t n = 0; n < panel->GetLineCount(); ++n) lines.push_back(panel->GetLine(n));
        }
        return lines;
    }

    nettest::WiredHost* host = nullptr;
    cInterfaceScrollingDM* sourcePanel = nullptr;
    std::unique_ptr<CConnectInterface> screen;
};

TEST_F(CConnectInterfaceTest, ThePlayerLinesFollowTheSessionsTableAndAreRebuiltOnlyWhenTheCountChanges) {
    Open();
    EXPECT_EQ(Text(screen->GetOwnLineId()), "Ilsa (" + ScreenText(472) + " 192.168.0.9)");
    for (int32_t line = 0; line < CConnectInterface::PLAYER_LINES; ++line) {
        EXPECT_EQ(screen->GetPlayerLineText(line), "") << line;
        EXPECT_TRUE(Disabled(CConnectInterface::KICK_BUTTON + line)) << line;
    }
    EXPECT_FALSE(Disabled(CConnectInterface::LISTEN_BUTTON));
    EXPECT_FALSE(Disabled(CConnectInterface::ACCEPT_BUTTON));

    struct Step {
        std::vector<int32_t> join;
        std::vector<int32_t> leave;
        std::vector<std::string> lines;
    };
    const Step steps[] = {
        {{2, 3}, {}, {"P2 (IP Address: 10.0.0.2)", "P3 (IP Address: 10.0.0.3)"}},
        // A player leaving takes its line away and the lines below move up,
        // also when another joins in the same frame.
        {{4}, {2}, {"P3 (IP Address: 10.0.0.3)", "P4 (IP Address: 10.0.0.4)"}},
        {{2, 5, 6},
         {},
         {"P3 (IP Address: 10.0.0.3)", "P4 (IP Address: 10.0.0.4)", "P2 (IP Address: 10.0.0.2)",
          "P5 (IP Address: 10.0.0.5)", "P6 (IP Address: 10.0.0.6)"}},
    };
    // The steps build on one session. In the second, 4 joins and 2 leaves before the frame, so two
    // players are there before and after, yet the lines must change to P3 and P4. In the third,
    // player 2 comes back behind 3 and 4: the order is that of joining, not of the numbers.
    for (const Step& step : steps) {
        for (int32_t player : step.join) Join(player);
        for (int32_t player : step.leave) Leave(player);
        Frames(1);
        for (int32_t line = 0; line < CConnectInterface::PLAYER_LINES; ++line) {
            const bool filled = static_cast<size_t>(line) < step.lines.size();
            EXPECT_EQ(screen->GetPlayerLineText(line), filled ? step.lines[static_cast<size_t>(line)] : "") << line;
            EXPECT_EQ(Text(screen->GetPlayerLineId(line)), screen->GetPlayerLineText(line)) << line;
            // A kick button is open exactly when its line holds a player.
            EXPECT_EQ(Disabled(CConnectInterface::KICK_BUTTON + line), !filled) << line;
        }
    }
    // The same players build nothing anew.
    const int32_t id = screen->GetPlayerLineId(0);
    Frames(3);
    // A rebuilt line would be a new widget, so an unchanged id shows that the old one was kept.
    EXPECT_EQ(screen->GetPlayerLineId(0), id);
}

TEST_F(CConnectInterfaceTest, AKickActsOnTheRememberedAddressOnlyAfterTheHostAccepts) {
    struct Case {
        const char* name;
        bool accept;
        bool leavesFirst;
        bool kicked;
    };
    const Case cases[] = {
        {"cancel", false, false, false},
        {"accept", true, false, true},
        {"the player left before the accept", true, true, false},
    };
    for (const Case& c : cases) {
        // Dropped before NewHost destroys the session under it.
        screen.reset();
        NewHost();
        for (int32_t player : {2, 3, 4}) Join(player);
        Open();
        Press(CConnectInterface::KICK_BUTTON + 2);
        ASSERT_NE(screen->GetConfirmationBox(), nullptr) << c.name;
        const CConfirmationInterface& box = *screen->GetConfirmationBox();
        EXPECT_TRUE(box.IsActive()) << c.name;
        EXPECT_STREQ(box.GetQuestion(), ScreenText(1032).c_str());
        EXPECT_STREQ(screen->GetKickTarget(), "10.0.0.4") << c.name;
        EXPECT_TRUE(screen->IsDimmed());
        // The question stays open when the player it is about leaves. Accepting it then kicks
        // nobody, although the address is still remembered.
        if (c.leavesFirst) {
            Leave(4);
            Frames(1);
        }
        ClickWidget(c.accept ? box.acceptId : box.cancelId);
        // The accept goes to the box first and from there to the screen as a reply, so more than
        // one frame is run.
        Frames(2);
        EXPECT_FALSE(screen->IsDimmed()) << c.name;
        EXPECT_EQ(screen->GetDarkenAreaId(), -1) << c.name;
        EXPECT_EQ(host->IsKicked("10.0.0.4"), c.kicked) << c.name;
        const std::vector<nettest::HandedPiece> told = Handed(NETPACKET_KICKED);
        if (c.kicked) {
            ASSERT_EQ(told.size(), 1u) << c.name;
            // Only the kicked player is told, through its own connection.
            EXPECT_EQ(told[0].recipients, std::vector<uint32_t>{FIRST_OBJECT + 4}) << c.name;
        } else {
            EXPECT_TRUE(told.empty()) << c.name;
        }
        for (int32_t player : {2, 3}) EXPECT_FALSE(host->IsKicked("10.0.0." + std::to_string(player))) << c.name;
        screen.reset();
    }
}

TEST_F(CConnectInterfaceTest, WhileTheQuestionIsOpenEveryButtonIsDisabledUntilTheCountChanges) {
    for (int32_t player : {2, 3}) Join(player);
    Open();
    Press(CConnectInterface::KICK_BUTTON);
    ASSERT_NE(screen->GetDarkenAreaId(), -1);
    for (int32_t slot = 0; slot < CConnectInterface::BUTTON_COUNT; ++slot) EXPECT_TRUE(Disabled(slot)) << slot;
    // A player joins: the rebuilt lines enable the kick buttons of occupied
    // lines, and a press moves the pending kick to that line's player.
    Join(5);
    Frames(1);
    for (int32_t line = 0; line < CConnectInterface::PLAYER_LINES; ++line) {
        EXPECT_EQ(Disabled(CConnectInterface::KICK_BUTTON + line), line >= 3) << line;
    }
    Press(CConnectInterface::KICK_BUTTON + 2);
    EXPECT_STREQ(screen->GetKickTarget(), "10.0.0.5");
    EXPECT_STREQ(screen->GetConfirmationBox()->GetQuestion(), ScreenText(1032).c_str());
    ClickWidget(screen->GetConfirmationBox()->acceptId);
    Frames(2);
    EXPECT_TRUE(host->IsKicked("10.0.0.5"));
    EXPECT_FALSE(host->IsKicked("10.0.0.2"));
}

TEST_F(CConnectInterfaceTest, EnterSendsTheTypedLineCutAtTheFirstUnprintableCharacterAndTo150) {
    for (int32_t player : {2, 3}) Join(player);
    Open();
    ASSERT_EQ(state_.state.messagePanel, screen->GetChatPanel());
    ASSERT_EQ(ChatLines(), std::vector<std::string>{"earlier line"});
    struct Case {
        std::string typed;
        std::string sent;
    };
    // Everything from the first unprintable character on is dropped, not just that character: the
    // third case sends the letters before \xE9 and none of the words after it. If the first
    // character is unprintable, nothing is left and nothing is sent.
    const Case cases[] = {
        {"hello", "Ilsa: hello"},
        {"before\tafter", "Ilsa: before"},
        {"caf\xE9 au lait", "Ilsa: caf"},
        {std::string(151, 'x'), "Ilsa: " + std::string(150, 'x')},
        // An empty line sends nothing.
        {"", ""},
        {"\x7F", ""},
    };
    // Handed() returns the packets of all cases so far, so the expected count grows by one for
    // each line sent and stays put for an empty one.
    size_t sent = 0;
    for (const Case& c : cases) {
        Type(c.typed);
        Frames(1);
        // The first 6 characters of the sent line are the prefix with the host's name and are not
        // in the entry. The empty case is split off because substr(6) on an empty string throws.
        EXPECT_EQ(GetInputManager().GetText(), c.sent.empty() ? std::string() : c.sent.substr(6)) << c.typed;
        EXPECT_EQ(FieldText(screen->GetEntryLineId()), GetInputManager().GetText()) << c.typed;
        PressEnter();
        Frames(2);
        EXPECT_EQ(FieldText(screen->GetEntryLineId()), "") << c.typed;
        EXPECT_TRUE(GetInputManager().IsTextEntryOn()) << c.typed;
        const std::vector<nettest::HandedPiece> chat = Handed(NETPACKET_CHAT);
        if (c.sent.empty()) {
            EXPECT_EQ(chat.size(), sent) << c.typed;
            continue;
        }
        ASSERT_EQ(chat.size(), ++sent) << c.typed;
        const nettest::HandedPiece& last = chat.back();
        // The text follows the packet header and runs to the last byte, with no terminator
        // counted.
        EXPECT_EQ(std::string(last.bytes.begin() + NET_HEADER_SIZE, last.bytes.end()), c.sent);
        EXPECT_EQ(last.recipients, (std::vector<uint32_t>{FIRST_OBJECT + 2, FIRST_OBJECT + 3}));
        // The panel shows the line at once (a long one split over its width).
        if (c.sent.size() < 20) {
            EXPECT_EQ(ChatLines().back(), c.sent) << c.typed;
        }
    }
}

TEST_F(CConnectInterfaceTest, TheEntryLineStartsEmptyAndTextTypedBeforeTheScreenOpenedIsNeverSent) {
    Join(2);
    // Text left in the input layer by an earlier entry, with text entry on
    // (a line typed elsewhere but not sent) and off (a line already ended).
    for (const bool entryOn : {true, false}) {
        SCOPED_TRACE(entryOn);
        GetInputManager().BeginTextEntry();
        GetInputManager().SetText("typed before");
        if (!entryOn) {
            // Enter ends the entry but leaves its text behind, which gives the second starting
            // state: entry off, old text still there.
            GetInputManager().SetInputMode(INPUTMODE_TEXT);
            PressEnter();
        }
        ASSERT_EQ(GetInputManager().IsTextEntryOn(), entryOn);
        ASSERT_EQ(std::string(GetInputManager().GetText()), "typed before");
        Open();
        Frames(3);
        // The screen has to clear the old text and turn entry on itself, whichever state it finds.
        EXPECT_EQ(FieldText(screen->GetEntryLineId()), "");
        EXPECT_TRUE(GetInputManager().IsTextEntryOn());
        EXPECT_TRUE(Handed(NETPACKET_CHAT).empty());
        EXPECT_EQ(ChatLines(), std::vector<std::string>{"earlier line"});
        // Closed before the next round sets up its own left-over text, so that Open starts from a
        // new screen.
        screen.reset();
    }
}

TEST_F(CConnectInterfaceTest, TheListenSwitchStartsAsTheHostAdmitsAndEachPressFlipsIt) {
    Open();
    auto* listen = dynamic_cast<cInterfaceButton*>(Manager().GetObject(screen->GetButtonId(CConnectInterface::LISTEN_BUTTON)));
    ASSERT_NE(listen, nullptr);
    EXPECT_TRUE(listen->IsSelected());
    // The host starts out listening, so three presses give off, on, off and leave it off for the
    // check after reopening.
    for (const bool listening : {false, true, false}) {
        Press(CConnectInterface::LISTEN_BUTTON);
        EXPECT_EQ(host->IsListening(), listening);
        EXPECT_EQ(listen->IsSelected(), listening);
    }
    screen.reset();
    Open();
    // Looked up again, since the earlier button belonged to the screen just dropped. It shows off
    // because the switch is set from the host, not from a default.
    listen = dynamic_cast<cInterfaceButton*>(Manager().GetObject(screen->GetButtonId(CConnectInterface::LISTEN_BUTTON)));
    EXPECT_FALSE(listen->IsSelected());
}

TEST_F(CConnectInterfaceTest, AcceptDimsTheScreenAndAnswersTheWindowThatOpenedIt) {
    struct Case {
        bool fromBar;
        int32_t type;
        int32_t id;
    };
    // Without SetOwner the answer goes to the arbitration screen's address; the game bar gets it
    // only when named as owner before Activate.
    for (const Case c : {Case{false, CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID},
                         Case{true, ADDRESS_GAME_BAR, 0}}) {
        screen = std::make_unique<CConnectInterface>();
        if (c.fromBar) screen->SetOwner(ADDRESS_GAME_BAR, 0);
        screen->Activate();
        Frames(1);
        // Empties the owner's queue, so the single answer counted below can only come from the
        // press.
        Take(c.type, c.id);
        Press(CConnectInterface::ACCEPT_BUTTON);
        EXPECT_TRUE(screen->IsDimmed());
        const std::vector<sGameMessage> answers = Take(c.type, c.id);
        ASSERT_EQ(answers.size(), 1u) << c.fromBar;
        EXPECT_EQ(answers[0].code, GAMEMESSAGE_CLOSE);
        EXPECT_EQ(answers[0].senderType, CConnectInterface::OWN_TYPE);
        EXPECT_EQ(answers[0].senderId, CConnectInterface::OWN_ID);
        screen.reset();
    }
}

TEST_F(CConnectInterfaceTest, ActivateAndDeactivateAreIdempotentAndPutTheInputModeBack) {
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    const int32_t before = WidgetCount();
    screen = std::make_unique<CConnectInterface>();
    screen->Activate();
    // The chat entry needs text mode; the mode found before is kept for Deactivate.
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_TEXT);
    const int32_t shown = WidgetCount();
    screen->Activate();
    EXPECT_EQ(WidgetCount(), shown);
    screen->SetChatPanel(nullptr);
    EXPECT_NE(state_.state.messagePanel, screen->GetChatPanel());
    screen->Deactivate();
    EXPECT_EQ(WidgetCount(), before);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_PLAY);
    EXPECT_EQ(screen->GetChatPanel(), nullptr);
    // Set to a third mode so that a second Deactivate that restored again would show, by bringing
    // back INPUTMODE_PLAY.
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    screen->Deactivate();
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_INTERFACE);
}

}  // namespace
