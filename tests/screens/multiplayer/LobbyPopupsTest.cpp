// The lobby's pop-up windows opened from its buttons and their answers: the
// player list gives a slot to a machine, the character list chooses a
// slot's character, the connection screen shows the session's chat and
// hands it back.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "net/session/NetPacket.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/SaveListBox.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CConnectInterface.h"
#include "screens/multiplayer/CNetSelectItem2Interface.h"
#include "screens/multiplayer/CNetSelectItemInterface.h"
#include "tests/screens/multiplayer/LobbyFixture.h"
#include "ui/cInterfaceScrollingBox.h"
#include "ui/cInterfaceScrollingDM.h"

namespace {

// The span only points into the string. A temporary made from a literal lasts until the end of the
// call it is passed to, which is long enough for ApplySlotLine to read it, but the span must not
// be kept.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class LobbyPopupsTest : public screentest::LobbyFixture {
protected:
    // Sets the row directly in the list box and then runs two frames, so the window has taken over
    // the selection before its accept button is clicked. If the list is missing, the fatal check
    // leaves only this helper and the test goes on.
    void Choose(int32_t listId, int32_t row) {
        cInterfaceScrollingBox* list = SaveListBoxOf(listId);
        ASSERT_NE(list, nullptr);
        list->SetSelection(row);
        Frames(2);
    }
};

// Slots count from 0 here, so slot 1 is the second place. The lobby opens with it locked, and it
// has to be unlocked before its name button opens the list.
TEST_F(LobbyPopupsTest, TheHostGivesAnUnlockedSlotToThePlayerItPicksFromThePlayerList) {
    OpenAsHost();
    AddPlayer(2, "Bob");
    AddPlayer(3, "Cy");
    Frames();
    // A locked slot's name button takes no press.
    ClickWidget(lobby->GetNameButtonId(1));
    Frames();
    // The list window is made when it is first opened, so a null pointer proves that the press was
    // ignored. After the first opening the tests have to ask IsActive instead.
    EXPECT_EQ(lobby->GetPlayerList(), nullptr);
    ClickWidget(lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON + 1));
    Frames();
    EXPECT_EQ(lobby->GetSlot(1).locked, 0);
    ClickWidget(lobby->GetNameButtonId(1));
    Frames();
    ASSERT_NE(lobby->GetPlayerList(), nullptr);
    ASSERT_TRUE(lobby->GetPlayerList()->IsActive());
    EXPECT_TRUE(lobby->IsDimmed());
    // This machine stands first, followed by the admitted players in the order they joined.
    EXPECT_EQ(lobby->GetPlayerList()->GetNames(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
    // The third row is player record 1.
    Choose(lobby->GetPlayerList()->GetWindow().listId, 2);
    // Unlocking the slot has already sent lines; without the clear they would be counted with
    // those of the accept.
    Session().sent.clear();
    ClickWidget(lobby->GetPlayerList()->GetWindow().acceptId);
    Frames(2);
    EXPECT_FALSE(lobby->GetPlayerList()->IsActive());
    EXPECT_FALSE(lobby->IsDimmed());
    EXPECT_EQ(lobby->GetSlot(1).ownerAddress, "10.0.0.3");
    EXPECT_EQ(lobby->GetSlot(1).playerName, "Cy");
    // One line for each of the six slots, although only slot 1 changed: a change sends the whole
    // table once.
    EXPECT_EQ(Sent(NETPACKET_LOBBY_SLOTS).size(), 6u);
    EXPECT_EQ(Caption(lobby->GetNameButtonId(1)), "Cy");
    // Cancel changes no owner and sends nothing.
    ClickWidget(lobby->GetNameButtonId(1));
    Frames();
    Session().sent.clear();
    ClickWidget(lobby->GetPlayerList()->GetWindow().cancelId);
    Frames(2);
    EXPECT_EQ(lobby->GetSlot(1).playerName, "Cy");
    EXPECT_TRUE(Sent(NETPACKET_LOBBY_SLOTS).empty());
}

TEST_F(LobbyPopupsTest, AJoinerChoosesItsSlotsCharacterFromTheCharacterListAndLosesTheListWhenTheHostLocks) {
    // The file is written before the lobby opens, so that Gwen can be found when the character
    // list is filled.
    WriteRosterFile("roster/tq_0000000001.pc", "Gwen", 2);
    OpenAsJoiner(2);
    // The host's line gives slot 1 to this machine: no character (-1), unlocked (0), owner
    // 10.0.0.2. The address matches the joiner's own, which is what makes the character button
    // live.
    lobby->ApplySlotLine(Bytes("1 -1 0 10.0.0.2 Bob 0"), cNetworkObject::HOST_PLAYER_ID);
    Frames();
    const int32_t pick = lobby->GetCharacterButtonId(1);
    ASSERT_FALSE(IsButtonDisabled(pick));
    ClickWidget(pick);
    Frames();
    ASSERT_NE(lobby->GetCharacterList(), nullptr);
    ASSERT_TRUE(lobby->GetCharacterList()->IsActive());
    EXPECT_TRUE(lobby->IsDimmed());
    // The ready-made characters and Gwen; Gwen is the seventh row.
    const std::vector<std::string>& lines = lobby->GetCharacterList()->GetLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[6].rfind("Gwen", 0), 0u);
    // Rows count from 0: the six ready-made characters take rows 0 to 5 and Gwen row 6.
    Choose(lobby->GetCharacterList()->GetWindow().listId, 6);
    Session().sent.clear();
    ClickWidget(lobby->GetCharacterList()->GetWindow().acceptId);
    Frames(2);
    EXPECT_FALSE(lobby->GetCharacterList()->IsActive());
    EXPECT_FALSE(lobby->IsDimmed());
    const uint32_t chosen = lobby->GetSlot(1).characterId;
    // The accept has also brought Gwen from her file into this machine's world, under the id the
    // slot now holds.
    ASSERT_NE(Character(chosen), nullptr);
    EXPECT_EQ(Character(chosen)->name, "Gwen");
    // Choosing a character of its own makes the joiner ask to upload it, in a request that begins
    // with the chosen id.
    EXPECT_EQ(Sent(NETPACKET_UPLOAD_REQUEST), std::vector<std::string>{std::to_string(chosen) + " 1 0\n"});

    // The host locks the slot while the list is open again: the list goes
    // and the lobby says why.
    ClickWidget(lobby->GetCharacterButtonId(1));
    Frames();
    ASSERT_TRUE(lobby->GetCharacterList()->IsActive());
    // The line repeats the slot's present character and owner, so the lock is the only change that
    // can have closed the list.
    lobby->ApplySlotLine(Bytes("1 " + std::to_string(chosen) + " 1 10.0.0.2 Bob 0"), cNetworkObject::HOST_PLAYER_ID);
    Frames();
    EXPECT_FALSE(lobby->GetCharacterList()->IsActive());
    EXPECT_FALSE(lobby->IsDimmed());
    EXPECT_EQ(ChatCount(ScreenText(972)), 1);
}

TEST_F(LobbyPopupsTest, TheConnectionScreenShowsTheChatAndHandsBackEveryLineThatCameMeanwhile) {
    OpenAsHost();
    Frames();
    ClickWidget(lobby->GetButtonId(CArbitrateInterface::CONNECTIONS_BUTTON));
    Frames();
    ASSERT_NE(lobby->GetConnectScreen(), nullptr);
    ASSERT_TRUE(lobby->GetConnectScreen()->IsActive());
    EXPECT_TRUE(lobby->IsDimmed());
    cInterfaceScrollingDM* screenPanel = lobby->GetConnectScreen()->GetChatPanel();
    ASSERT_NE(screenPanel, nullptr);
    // Lines from the network go to whichever panel the game state names, so the screen takes over
    // the lobby's place there for as long as it is open.
    EXPECT_EQ(state_.state.messagePanel, screenPanel);
    // Arrives while the lobby's own panel is not the one in the game state; it can reach that
    // panel only by being handed back.
    ShowNetLine("Bob: are we there yet");
    Frames();
    ClickWidget(lobby->GetConnectScreen()->GetButtonId(CConnectInterface::ACCEPT_BUTTON));
    Frames(2);
    EXPECT_FALSE(lobby->GetConnectScreen()->IsActive());
    EXPECT_FALSE(lobby->IsDimmed());
    EXPECT_EQ(state_.state.messagePanel, lobby->GetChatPanel());
    // A count of exactly 1 rules out both a lost line and one added twice on the way back.
    EXPECT_EQ(ChatCount("Bob: are we there yet"), 1);
    // What stood in the chat before the screen opened must survive the exchange too. The needle is
    // only the start of the opening line.
    EXPECT_EQ(ChatCount(ScreenText(762) + " \"Deep Halls\""), 1);
}

}  // namespace
