// The host's connection screen over play, opened by Ctrl+K on the game bar
// and played through the game object's own frames in a hosted network game
// on a fixture level.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"
#include "net/session/sNetPlayer.h"
#include "platform/input/ScanCodes.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/multiplayer/CConnectInterface.h"
#include "tests/game/SessionLevelFixture.h"
#include "tools/forge/demo/DemoNetScreens.h"
#include "ui/cInterfaceScrollingDM.h"

namespace {

// The joiners' player ids and objects of the hosted fixture.
using namespace testsupport;

// Plays the host's side alone. The joiners are records in its player table, their chat is handed
// in as packets, and what the host sends them is read back from the session object.
class HostConnectionScreenTest : public testsupport::HostedLevelFixture {
protected:
    void WriteMoreContent() override {
        testsupport::HostedLevelFixture::WriteMoreContent();
        ASSERT_TRUE(forge::WriteDemoNetScreens("."));
    }
    // The two joiners are in the host's table of players once the level
    // runs.
    void SetUp() override {
        testsupport::HostedLevelFixture::SetUp();
        ASSERT_EQ(host->GetSessionState(), NETSTATE_RUNNING);
        for (const auto& [player, name] : {std::pair{FIRST_JOINER, "Bran"}, std::pair{SECOND_JOINER, "Cade"}}) {
            sNetPlayer record;
            std::snprintf(record.name, sizeof record.name, "%s", name);
            std::snprintf(record.ip, sizeof record.ip, "10.0.0.%d", static_cast<int>(player));
            record.playerId = static_cast<uint32_t>(player);
            record.ready = 1;
            host->AddPlayer(record);
        }
    }
    // Ctrl and K held for a few frames, as a player presses them.
    void PressControlK() {
        // Ctrl goes down before K and comes up after it, so K is never down without Ctrl.
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_LCONTROL, true));
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_K, true));
        for (int frame = 0; frame < 3; ++frame) Step();
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_K, false));
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_LCONTROL, false));
        Step();
        Step();
    }
    void Say(const std::string& text) {
        Type(text);
        PressEnter();
        Step();
    }
    void HearChat(int32_t player, const char* line) {
        // The data object is the same for both joiners; the player id inside the packet says who
        // is speaking. The line carries the speaker's name already, as in "Bran: wait".
        host->ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_CHAT, player, line));
        Step();
    }
    CGameInterface& Bar() { return *game.GetGameBar(); }
    // Null while no connection screen exists, as after Accept. Fetch it anew after a click that
    // may close the screen instead of keeping the pointer.
    CConnectInterface* Screen() { return Bar().GetConnectionScreen(); }
    std::vector<std::string> ScreenLines() {
        std::vector<std::string> lines;
        const cInterfaceScrollingDM* panel = Screen() != nullptr ? Screen()->GetChatPanel() : nullptr;
        // Without a screen or a chat panel the loop does not run and the list is empty.
        for (int32_t n = 0; panel != nullptr && n < panel->GetLineCount(); ++n) lines.push_back(panel->GetLine(n));
        return lines;
    }
    bool PlayWindowsShown() {
        return Bar().IsShown() && game.GetPartyPanel()->IsShown() && game.GetTalkWindow()->IsShown();
    }
    // Not the negation of PlayWindowsShown: with one window hidden and two shown, both answer
    // false. Each test thus checks that the three windows change together.
    bool PlayWindowsHidden() {
        return !Bar().IsShown() && !game.GetPartyPanel()->IsShown() && !game.GetTalkWindow()->IsShown();
    }
};

TEST_F(HostConnectionScreenTest, ControlKOpensItOverPlayAndAcceptBringsPlayBackWithTheChat) {
    // Said before the screen opens, so that finding it there later proves the earlier chat was
    // carried over.
    HearChat(FIRST_JOINER, "Bran: wait");
    ASSERT_TRUE(Holds(PanelLines(), "Bran: wait"));
    ASSERT_TRUE(PlayWindowsShown());
    PressControlK();
    ASSERT_NE(Screen(), nullptr);
    ASSERT_TRUE(Screen()->IsActive());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_MODAL);
    EXPECT_TRUE(PlayWindowsHidden());
    // Player lines follow the order in which SetUp added the joiners; the first line past them is
    // empty.
    EXPECT_EQ(Screen()->GetPlayerLineText(0), "Bran (IP Address: 10.0.0.2)");
    EXPECT_EQ(Screen()->GetPlayerLineText(1), "Cade (IP Address: 10.0.0.3)");
    EXPECT_EQ(Screen()->GetPlayerLineText(2), "");
    // The play screen's chat shows here, the lines said here go to both
    // joiners, and what they say arrives here.
    EXPECT_TRUE(Holds(ScreenLines(), "Bran: wait"));
    // Drops whatever was sent earlier, so the single chat line counted below can only be the one
    // said next.
    host->handed.clear();
    Say("coming");
    const auto lines = host->ChatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "Ilsa: coming");
    // One line addressed to both joiners' objects, not one line for each.
    EXPECT_EQ(lines[0].second, (std::vector<uint32_t>{FIRST_JOINER_OBJECT, SECOND_JOINER_OBJECT}));
    EXPECT_TRUE(Holds(ScreenLines(), "Ilsa: coming"));
    HearChat(SECOND_JOINER, "Cade: hurry");
    EXPECT_TRUE(Holds(ScreenLines(), "Cade: hurry"));

    ClickWidget(Screen()->GetButtonId(CConnectInterface::ACCEPT_BUTTON));
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_TRUE(PlayWindowsShown());
    // The last two lines were said while the play windows were hidden, so the play panel must have
    // them too once it is back.
    for (const char* line : {"Bran: wait", "Ilsa: coming", "Cade: hurry"}) {
        EXPECT_TRUE(Holds(PanelLines(), line)) << line;
    }
    // Chat goes on reaching the play screen's panel, and Ctrl+K opens the
    // screen again.
    HearChat(FIRST_JOINER, "Bran: done");
    EXPECT_TRUE(Holds(PanelLines(), "Bran: done"));
    PressControlK();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Holds(ScreenLines(), "Bran: done"));
}

TEST_F(HostConnectionScreenTest, TheHostKicksAJoinerFromPlayAfterTheQuestion) {
    PressControlK();
    ASSERT_NE(Screen(), nullptr);
    host->handed.clear();
    // Kick buttons are numbered by player line from KICK_BUTTON, so + 1 is the second line: Cade,
    // 10.0.0.3.
    ClickWidget(Screen()->GetButtonId(CConnectInterface::KICK_BUTTON + 1));
    const CConfirmationInterface* box = Screen()->GetConfirmationBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsActive());
    EXPECT_TRUE(Screen()->IsDimmed());
    // The kick button only raised the question and dimmed the screen; the checks on the kick come
    // after this answer.
    ClickWidget(box->acceptId);
    EXPECT_TRUE(host->IsKicked("10.0.0.3"));
    EXPECT_FALSE(host->IsKicked("10.0.0.2"));
    const std::vector<nettest::HandedPiece> told = host->PiecesOfKind(NETPACKET_KICKED);
    // Only the kicked joiner is told: a single piece, with a single recipient.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].recipients, std::vector<uint32_t>{SECOND_JOINER_OBJECT});
    EXPECT_FALSE(Screen()->IsDimmed());
    // Answering closes the question but not the screen, so play stays covered.
    EXPECT_TRUE(PlayWindowsHidden());
}

TEST_F(HostConnectionScreenTest, DuringALargeTransferAcceptStillClosesTheScreenOverPlay) {
    MoveTo(400, 250);
    // The input mode is read with the pointer at a fixed spot and compared at the end with the
    // pointer back there, so a difference cannot come from where the pointer rests.
    const int32_t playMode = GetInputManager().GetInputMode();
    PressControlK();
    ASSERT_NE(Screen(), nullptr);
    // Puts the session into a transfer with the running state set to follow, while the screen is
    // already open. Accept must still restore the play mode, the windows and the input mode,
    // though the session is not in its running state.
    host->followingState = NETSTATE_RUNNING;
    host->SetSessionState(NETSTATE_TRANSFER);
    ClickWidget(Screen()->GetButtonId(CConnectInterface::ACCEPT_BUTTON));
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_TRUE(PlayWindowsShown());
    MoveTo(400, 250);
    EXPECT_EQ(GetInputManager().GetInputMode(), playMode);
}

}  // namespace
