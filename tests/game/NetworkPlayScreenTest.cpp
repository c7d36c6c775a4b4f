// The play screen's windows in a network game this machine hosts, reached
// through the game object's own frames on a fixture level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameLayout.h"
#include "core/SaveGameRecords.h"
#include "core/sGameMessage.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "tests/game/SessionLevelFixture.h"
#include "things/cGroup.h"
#include "tools/forge/demo/DemoFrontEnd.h"

namespace {

using testsupport::FIRST_JOINER;
using testsupport::FIRST_JOINER_OBJECT;
using testsupport::JOINER_DATA_OBJECT;
using testsupport::SECOND_JOINER;
using testsupport::SECOND_JOINER_OBJECT;

constexpr uint8_t ENTER = 13;

class NetworkPlayScreenTest : public testsupport::HostedLevelFixture {
protected:
    CTalkInterface& Talk() { return *game.GetTalkWindow(); }
    CPlayerInterface& Panel() { return *game.GetPartyPanel(); }
    int32_t Member(int slot) { return game.GetGameMaster()->GetParty().GetMember(slot); }
    // A game message of the joiner as its session sends it.
    void FromJoiner(int32_t player, int32_t senderType, int32_t senderId, int32_t recipientType, int32_t code,
                    int32_t p1, int32_t p2) {
        sGameMessage message;
        message.Set(senderType, senderId, recipientType, 0, code, p1, p2, 0, 0, 0, 0, 0, 0, 0, 0);
        const auto bytes = EncodeGameMessage(message, player);
        host->ReceiveUpdate(JOINER_DATA_OBJECT, bytes);
    }
};

TEST_F(NetworkPlayScreenTest, ALineTypedInTheTalkWindowGoesToEveryJoinerAndShowsHere) {
    ASSERT_NE(Talk().pictureId, -1);
    ASSERT_NE(Talk().editBoxId, -1);
    MoveTo(Talk().x + 150, Talk().y + 40);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_TEXT);
    Type("meet at the gate");
    EXPECT_TRUE(host->ChatLines().empty());
    Type(std::string(1, static_cast<char>(ENTER)));
    Step();
    const auto lines = host->ChatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "Ilsa: meet at the gate");
    EXPECT_EQ(lines[0].second, (std::vector<uint32_t>{FIRST_JOINER_OBJECT, SECOND_JOINER_OBJECT}));
    EXPECT_TRUE(Holds(PanelLines(), "Ilsa: meet at the gate"));
    // The line is empty again and the next one can be typed.
    Type("and bring rope");
    Type(std::string(1, static_cast<char>(ENTER)));
    Step();
    ASSERT_EQ(host->ChatLines().size(), 2u);
    EXPECT_EQ(host->ChatLines()[1].first, "Ilsa: and bring rope");
}

TEST_F(NetworkPlayScreenTest, WithThePointerAwayTypingReachesNoLine) {
    MoveTo(Talk().x + 150, Talk().y - 200);
    Type("lost words");
    Type(std::string(1, static_cast<char>(ENTER)));
    Step();
    EXPECT_TRUE(host->ChatLines().empty());
}

TEST_F(NetworkPlayScreenTest, AJoinersLineShowsHereAndGoesOnToTheOtherJoinerOnly) {
    host->ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_CHAT, FIRST_JOINER, "Bran: over here"));
    Step();
    EXPECT_TRUE(Holds(PanelLines(), "Bran: over here"));
    const auto lines = host->ChatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "Bran: over here");
    EXPECT_EQ(lines[0].second, std::vector<uint32_t>{SECOND_JOINER_OBJECT});
}

TEST_F(NetworkPlayScreenTest, AJoinersNewLeaderMovesThisMachinesSliderAndGroup) {
    cGroup& group = World().GetGroup();
    ASSERT_NE(group.GetLeaderId(), Member(2));
    // The joiner's panel reports the member its slider was dropped on.
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, 0, ADDRESS_GAME, GAMEMESSAGE_PARTY_PANEL_UPDATE, Member(2), 0);
    Step();
    Step();
    EXPECT_EQ(group.GetLeaderId(), Member(2));
    EXPECT_EQ(system.interfaceManager->GetObject(Panel().sliderId)->GetX(),
              Panel().x + 8 + CPlayerInterface::COLUMN_STEP * 2);
    // An unknown member only refreshes the slider's lock.
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, 0, ADDRESS_GAME, GAMEMESSAGE_PARTY_PANEL_UPDATE, 987654, 0);
    Step();
    Step();
    EXPECT_EQ(group.GetLeaderId(), Member(2));
}

TEST_F(NetworkPlayScreenTest, AJoinerCannotPressThisMachinesTalkWindowButtons) {
    const int32_t top = Talk().y;
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, Talk().minimiseId, ADDRESS_TALK_WINDOW, GAMEMESSAGE_BUTTON_PRESSED,
               0, 0);
    Step();
    Step();
    EXPECT_EQ(Talk().y, top);
    EXPECT_EQ(Talk().minimised, 0);
}

// The host's pop-up menu with its pictures, so that its save screen opens.
class NetworkSaveTest : public NetworkPlayScreenTest {
protected:
    void WriteMoreContent() override {
        NetworkPlayScreenTest::WriteMoreContent();
        ASSERT_TRUE(forge::WriteDemoFrontEnd("."));
    }
    // The packets of the kind handed to the engine, with their recipients.
    std::vector<std::vector<uint32_t>> PacketsOfKind(int32_t kind) const {
        std::vector<std::vector<uint32_t>> packets;
        for (const nettest::HandedPiece& piece : host->handed) {
            sNetPacketHeader header;
            if (header.Read(piece.bytes) && header.kind == kind) packets.push_back(piece.recipients);
        }
        return packets;
    }
};

TEST_F(NetworkSaveTest, TheHostSavesTheSessionsGameFromThePopUpMenuAndTellsTheJoinersOnce) {
    for (int frame = 0; frame < 5; ++frame) Step();
    CGameInterface* bar = game.GetGameBar();
    ASSERT_NE(bar, nullptr);
    ClickWidget(bar->mainButtonId);
    CGamePopupInterface* popup = bar->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    ClickWidget(popup->GetButtonId(CGamePopupInterface::SAVE));
    CSaveGameInterface* screen = popup->GetSaveScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->folder, "./mpsaves");
    host->handed.clear();
    Type("Our campaign");
    Type(std::string(1, static_cast<char>(ENTER)));
    for (int frame = 0; frame < 5; ++frame) Step();

    const std::vector<sSaveListEntry> saves = ListSaves("./mpsaves");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].saveName, "Our campaign");
    const std::string path = SavePath("./mpsaves", saves[0].fileName);
    EXPECT_TRUE(platform::PathExists(StatePathOf(path)));
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    // Header, level id, then the multiplayer flag and the session's part.
    ASSERT_GT(bytes.size(), save_layout::HEADER_SIZE + 5);
    EXPECT_EQ(bytes[save_layout::HEADER_SIZE + 4], 1);
    EXPECT_TRUE(ListSaves("./savegames").empty());
    // The joiners heard of the save once, with nothing more.
    const std::vector<std::vector<uint32_t>> told = PacketsOfKind(CSaveGameInterface::SAVE_PACKET);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(popup->GetSaveScreen(), nullptr);
}

}  // namespace
