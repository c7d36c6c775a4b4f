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
#include "core/cKeyMap.h"
#include "core/cNetworkSession.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "tests/game/SessionLevelFixture.h"
#include "things/cGroup.h"
#include "tools/forge/demo/DemoFrontEnd.h"

namespace {

// The joiners' player ids and objects of the hosted fixture.
using namespace testsupport;

class NetworkPlayScreenTest : public testsupport::HostedLevelFixture {
protected:
    CTalkInterface& Talk() { return *game.GetTalkWindow(); }
    CPlayerInterface& Panel() { return *game.GetPartyPanel(); }
    // A game message of the joiner as its session sends it.
    void FromJoiner(int32_t player, int32_t senderType, int32_t senderId, int32_t recipientType, int32_t code,
                    int32_t p1, int32_t p2) {
        sGameMessage message;
        message.Set(senderType, senderId, recipientType, 0, code, p1, p2, 0, 0, 0, 0, 0, 0, 0, 0);
        const auto bytes = EncodeGameMessage(message, player);
        host->ReceiveUpdate(JOINER_DATA_OBJECT, bytes);
    }
    // Whether a game message of the code went to the engine for the other
    // machines.
    bool Handed(int32_t code) const {
        for (const nettest::HandedPiece& piece : host->handed) {
            sGameMessage message;
            if (DecodeGameMessage(piece.bytes, message) && message.code == code) return true;
        }
        return false;
    }
};

TEST_F(NetworkPlayScreenTest, ALineTypedInTheTalkWindowGoesToEveryJoinerAndShowsHere) {
    ASSERT_NE(Talk().pictureId, -1);
    ASSERT_NE(Talk().editBoxId, -1);
    MoveTo(Talk().x + 150, Talk().y + 40);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_TEXT);
    Type("meet at the gate");
    EXPECT_TRUE(host->ChatLines().empty());
    PressEnter();
    Step();
    const auto lines = host->ChatLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "Ilsa: meet at the gate");
    EXPECT_EQ(lines[0].second, (std::vector<uint32_t>{FIRST_JOINER_OBJECT, SECOND_JOINER_OBJECT}));
    EXPECT_TRUE(Holds(PanelLines(), "Ilsa: meet at the gate"));
    // The line is empty again and the next one can be typed.
    Type("and bring rope");
    PressEnter();
    Step();
    ASSERT_EQ(host->ChatLines().size(), 2u);
    EXPECT_EQ(host->ChatLines()[1].first, "Ilsa: and bring rope");
}

TEST_F(NetworkPlayScreenTest, WithThePointerAwayTypingReachesNoLine) {
    MoveTo(Talk().x + 150, Talk().y - 200);
    Type("lost words");
    PressEnter();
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
    host->handed.clear();
    testsupport::MessageLog log(queue);
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, 0, ADDRESS_GAME, GAMEMESSAGE_PARTY_PANEL_UPDATE, Member(2), 0);
    Step();
    Step();
    EXPECT_EQ(group.GetLeaderId(), Member(2));
    EXPECT_EQ(system.interfaceManager->GetObject(Panel().sliderId)->GetX(),
              Panel().x + 8 + CPlayerInterface::COLUMN_STEP * 2);
    // This machine's camera turns to the new leader; no other machine's does.
    bool focused = false;
    for (const std::string& line : log.Lines()) {
        focused = focused || line.rfind(std::to_string(GAMEMESSAGE_CAMERA_FOCUS) + " 8:", 0) == 0;
    }
    EXPECT_TRUE(focused);
    EXPECT_FALSE(Handed(GAMEMESSAGE_CAMERA_FOCUS));
    // An unknown member only refreshes the slider's lock.
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, 0, ADDRESS_GAME, GAMEMESSAGE_PARTY_PANEL_UPDATE, 987654, 0);
    Step();
    Step();
    EXPECT_EQ(group.GetLeaderId(), Member(2));
}

// The host's player drags the leader's slider to another member: the
// joiners learn of the new leader, but where this machine's camera looks
// stays this machine's own.
TEST_F(NetworkPlayScreenTest, ASliderDropHereTellsTheJoinersTheLeaderButNotWhereThisCameraLooks) {
    for (int frame = 0; frame < 3; ++frame) Step();
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, 0, ADDRESS_GAME, GAMEMESSAGE_PARTY_PANEL_UPDATE, Member(0), 0);
    Step();
    Step();
    ASSERT_TRUE(game.IsLocalControl());
    ASSERT_EQ(Panel().sliderLocked, 0);
    const cInterfaceObject* slider = system.interfaceManager->GetObject(Panel().sliderId);
    ASSERT_NE(slider, nullptr);
    host->handed.clear();
    testsupport::MessageLog log(queue);
    MoveTo(slider->GetX() + 8, slider->GetY() + 5);
    window.InjectEvent(platform::InputEvent::Button(0, true));
    Step();
    ASSERT_EQ(Panel().dragging, 1);
    const int32_t column = Panel().x + 8 + CPlayerInterface::COLUMN_STEP * 2;
    MoveTo(column + 8, slider->GetY() + 5);
    MoveTo(column + 8, slider->GetY() + 5);
    window.InjectEvent(platform::InputEvent::Button(0, false));
    Step();
    Step();
    EXPECT_EQ(World().GetGroup().GetLeaderId(), Member(2));
    bool focused = false;
    for (const std::string& line : log.Lines()) {
        focused = focused || line.rfind(std::to_string(GAMEMESSAGE_CAMERA_FOCUS) + " 8:", 0) == 0;
    }
    EXPECT_TRUE(focused) << "this machine's camera turns to the new leader";
    EXPECT_TRUE(Handed(GAMEMESSAGE_PARTY_PANEL_UPDATE));
    EXPECT_FALSE(Handed(GAMEMESSAGE_CAMERA_FOCUS));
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
    PressEnter();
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

namespace {

// The busy reports of a hosted game: what this machine's windows send, and
// what a joiner's report changes here.
class NetworkBusyTest : public NetworkPlayScreenTest {
protected:
    // The busy reports handed to the engine, as their texts.
    std::vector<std::string> BusyTexts() const { return host->TextsOfKind(NETPACKET_ACTOR_BUSY); }
    static std::string Report(int32_t id, int flag) { return std::to_string(id) + " " + std::to_string(flag); }
};

TEST_F(NetworkBusyTest, TheSheetTellsTheJoinersThatThisMachinesMembersAreBusyAndThenFree) {
    for (int frame = 0; frame < 3; ++frame) Step();
    // The second member is played on a joiner's machine.
    Find<CPlayerCharacter>(Member(1))->localControl = 0;
    host->handed.clear();
    Things().SelectById(Member(0));
    queue.PostMessage(ADDRESS_INPUT_MANAGER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_KEY_COMMAND, KEYCOMMAND_DETAIL_SCREEN, 0,
                      0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
    Step();
    Step();
    CCharacterSheetInterface* sheet = game.GetCharacterSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->IsActive());
    const std::vector<std::string> opened = {Report(Member(0), 1), Report(Member(2), 1), Report(Member(3), 1)};
    EXPECT_EQ(BusyTexts(), opened);
    host->handed.clear();
    ClickWidget(sheet->closeButtonId);
    EXPECT_EQ(game.GetCharacterSheet(), nullptr);
    const std::vector<std::string> closed = {Report(Member(0), 0), Report(Member(2), 0), Report(Member(3), 0)};
    EXPECT_EQ(BusyTexts(), closed);
}

TEST_F(NetworkBusyTest, AJoinersReportMarksItsCharacterHereAndGoesOnToTheOtherJoiner) {
    for (int frame = 0; frame < 3; ++frame) Step();
    const int32_t theirs = Member(1);
    host->SetActorController(theirs, FIRST_JOINER);
    auto* character = Find<CPlayerCharacter>(theirs);
    ASSERT_NE(character, nullptr);
    character->localControl = 0;
    host->handed.clear();
    // While a joiner's character leads, this machine has no local control:
    // the report goes on to the other joiner and changes nothing here.
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, 0, ADDRESS_GAME, GAMEMESSAGE_PARTY_PANEL_UPDATE, theirs, 0);
    Step();
    host->ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_ACTOR_BUSY, FIRST_JOINER, Report(theirs, 1)));
    Step();
    EXPECT_EQ(character->remoteReport, 0);
    EXPECT_EQ(BusyTexts(), std::vector<std::string>{Report(theirs, 1)});
    // One of this machine's members leads again.
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, 0, ADDRESS_GAME, GAMEMESSAGE_PARTY_PANEL_UPDATE, Member(0), 0);
    Step();
    ASSERT_TRUE(game.IsLocalControl());
    host->handed.clear();
    // The other joiner cannot speak for it.
    host->ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_ACTOR_BUSY, SECOND_JOINER, Report(theirs, 1)));
    Step();
    EXPECT_EQ(character->remoteReport, 0);
    EXPECT_TRUE(BusyTexts().empty());
    host->ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_ACTOR_BUSY, FIRST_JOINER, Report(theirs, 1)));
    Step();
    EXPECT_EQ(character->remoteReport, 1);
    ASSERT_EQ(host->handed.size(), 1u);
    EXPECT_EQ(host->handed[0].recipients, std::vector<uint32_t>{SECOND_JOINER_OBJECT});
    host->ReceiveUpdate(JOINER_DATA_OBJECT, nettest::SinglePacket(NETPACKET_ACTOR_BUSY, FIRST_JOINER, Report(theirs, 0)));
    Step();
    EXPECT_EQ(character->remoteReport, 0);
}

TEST_F(NetworkBusyTest, TheTradeWindowTellsTheJoinersThatThisMachinesCharactersAreBusyAndThenFree) {
    for (int frame = 0; frame < 3; ++frame) Step();
    Find<CPlayerCharacter>(Member(3))->localControl = 0;
    Vector3 at;
    Things().FindById(static_cast<ThingId>(Member(0)))->GetPosition(at);
    const int32_t trader = AddActor(THING_TYPE_CREATURE, "pedlar", Vector3(at.x + 60.0f, at.y, at.z));
    Step();
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(ScreenOfThing(trader, x, y));
    host->handed.clear();
    // In a network game a click on a creature opens the trade window.
    Things().SelectById(Member(0));
    Click(0, x, y);
    Step();
    CTradeInterface* trade = game.GetTradeWindow();
    ASSERT_NE(trade, nullptr);
    ASSERT_TRUE(trade->IsOpen());
    EXPECT_EQ(trade->partner, trader);
    const std::vector<std::string> opened = {Report(Member(0), 1), Report(Member(1), 1), Report(Member(2), 1)};
    EXPECT_EQ(BusyTexts(), opened);
    host->handed.clear();
    ClickWidget(trade->closeId);
    EXPECT_TRUE(game.GetTradeWindow() == nullptr || !game.GetTradeWindow()->IsOpen());
    const std::vector<std::string> closed = {Report(Member(0), 0), Report(Member(1), 0), Report(Member(2), 0)};
    EXPECT_EQ(BusyTexts(), closed);
}

TEST_F(NetworkBusyTest, TheMapTellsTheJoinersThatThisMachinesCharactersAreBusyAndThenFree) {
    for (int frame = 0; frame < 3; ++frame) Step();
    Find<CPlayerCharacter>(Member(2))->localControl = 0;
    host->handed.clear();
    ClickWidget(game.GetGameBar()->mapButtonId);
    CMappingModeInterface* automap = GetGameState()->automap;
    ASSERT_NE(automap, nullptr);
    ASSERT_TRUE(automap->IsActive());
    const std::vector<std::string> opened = {Report(Member(0), 1), Report(Member(1), 1), Report(Member(3), 1)};
    EXPECT_EQ(BusyTexts(), opened);
    host->handed.clear();
    ClickWidget(automap->closeId);
    EXPECT_FALSE(automap->IsActive());
    const std::vector<std::string> closed = {Report(Member(0), 0), Report(Member(1), 0), Report(Member(3), 0)};
    EXPECT_EQ(BusyTexts(), closed);
}

// While the trade window shows a pile, a joiner who emptied the same pile
// has it taken out of the world: the window lets go of the pile and closes,
// and play goes on.
TEST_F(NetworkPlayScreenTest, APileAJoinerTakesWhileTheTradeWindowShowsItClosesTheWindow) {
    for (int frame = 0; frame < 3; ++frame) Step();
    // One of this machine's members leads: it plays here.
    FromJoiner(FIRST_JOINER, ADDRESS_INTERFACE, 0, ADDRESS_GAME, GAMEMESSAGE_PARTY_PANEL_UPDATE, Member(0), 0);
    Step();
    ASSERT_TRUE(game.IsLocalControl());
    Vector3 at;
    Things().FindById(static_cast<ThingId>(Member(0)))->GetPosition(at);
    const int32_t pile = AddPile(Vector3(at.x + 40.0f, at.y, at.z));
    auto item = std::make_unique<CEquipment>();
    item->itemIndex = 0;
    CEquipment* carried = item.get();
    Add(std::move(item));
    ASSERT_TRUE(Find<CTreasure>(pile)->AddItem(carried));
    Step();
    // The pile is looted: it asks the game object to open it.
    queue.PostMessage(ADDRESS_THING, pile, ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE, 0, 0, 0, 0, 0, 0, 0, false, 0, 0,
                      0, 0, -1);
    Step();
    Step();
    ASSERT_NE(game.GetTradeWindow(), nullptr);
    ASSERT_TRUE(game.GetTradeWindow()->IsOpen());
    ASSERT_EQ(game.GetTradeWindow()->partner, pile);
    // A joiner emptied the same pile: the host's game master relays the
    // joiner's removal to the game object.
    queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_REMOVE_THING, pile, 0, 0, 0, 0, 0, 0, false,
                      0, 0, 0, 0, cNetworkSession::HOST_MESSAGE_OWNER);
    for (int frame = 0; frame < 5; ++frame) Step();
    EXPECT_EQ(Things().FindById(static_cast<ThingId>(pile)), nullptr);
    EXPECT_TRUE(game.GetTradeWindow() == nullptr || !game.GetTradeWindow()->IsOpen());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    for (int frame = 0; frame < 5; ++frame) Step();
}

}  // namespace
