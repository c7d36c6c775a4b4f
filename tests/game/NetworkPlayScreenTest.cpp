// The play screen's windows in a network game this machine hosts, reached
// through the game object's own frames on a fixture level. The session is
// the real host object with the engine left out: what it hands to the engine
// is recorded, and the pieces other machines send are given to it as the
// engine would.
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
#include "game/Zarn2.h"
#include "net/session/NetGameMessage.h"
#include "net/session/NetPacket.h"
#include "net/session/cServerObject.h"
#include "net/session/eNetState.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/window/Window.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/net/session/WiredSession.h"
#include "things/cGroup.h"
#include "tools/forge/demo/DemoFrontEnd.h"
#include "tools/forge/demo/DemoWindows.h"
#include "ui/cInterfaceScrollingDM.h"

namespace {

// Two joiners' player objects and their player ids.
constexpr uint32_t FIRST_JOINER_OBJECT = 40;
constexpr int32_t FIRST_JOINER = 2;
constexpr uint32_t SECOND_JOINER_OBJECT = 41;
constexpr int32_t SECOND_JOINER = 3;
// The data object a joiner's pieces come from.
constexpr uint32_t JOINER_DATA_OBJECT = 50;
constexpr uint8_t ENTER = 13;

// The host's session object with its engine left out: each frame runs the
// session's own work (arrived messages, packets, the sending queue) and the
// pieces it hands to the engine are kept.
class EnginelessHost final : public nettest::WiredHost {
public:
    EnginelessHost() : nettest::WiredHost(HOST_PLAYER_ID, GAME_PORT, true) { SetSessionState(NETSTATE_RUNNING); }
    int32_t Tick() override {
        if (sGameState* state = GetGameState()) state->networkActive = 1;
        DeliverArrivedMessages();
        if (cMessageManager* queue = GetMessageManager()) {
            sGameMessage message;
            while (queue->GetMessage(message, ADDRESS_NETWORK, 0) != 0) HandleLocalMessage(message);
        }
        HandlePackets();
        SendFrame();
        return 0;
    }
    // The chat lines handed over, with their recipients.
    std::vector<std::pair<std::string, std::vector<uint32_t>>> ChatLines() const {
        std::vector<std::pair<std::string, std::vector<uint32_t>>> lines;
        for (const nettest::HandedPiece& piece : handed) {
            sNetPacketHeader header;
            if (!header.Read(piece.bytes) || header.kind != NETPACKET_CHAT) continue;
            const auto* text = reinterpret_cast<const char*>(piece.bytes.data() + NET_HEADER_SIZE);
            lines.emplace_back(std::string(text, static_cast<size_t>(header.byteCount)), piece.recipients);
        }
        return lines;
    }

protected:
    // Both joiners passed the admission before the level loaded.
    bool IsBroadcastRecipient(int32_t playerId) const override {
        return playerId == FIRST_JOINER || playerId == SECOND_JOINER;
    }
};

class NetworkPlayScreenTest : public testsupport::PlayLevelFixture {
protected:
    // The first of the multiplayer maps, which plays on the map of level 37.
    int32_t Level() const override { return 42; }
    void WriteMoreContent() override {
        ASSERT_TRUE(testsupport::WriteFixtureLevels({37}));
        ASSERT_TRUE(forge::WriteDemoWindows("."));
    }
    // The multiplayer screens have made this machine the host of a running
    // session with two joiners when the level loads.
    void BeforeLevelLoad() override {
        auto session = std::make_unique<EnginelessHost>();
        host = session.get();
        host->SetPlayerName(std::string_view("Ilsa"));
        host->AddConnection(FIRST_JOINER_OBJECT, FIRST_JOINER);
        host->AddConnection(SECOND_JOINER_OBJECT, SECOND_JOINER);
        system.serverFlag = 1;
        system.networkObject = std::move(session);
        queue.SetForwarder(host);
        GetGameState()->networkGame = 1;
    }
    void SetUp() override {
        // Typed characters reach the input manager through the shell's
        // window procedure.
        window.SetProcedure([this](const platform::WindowMessage& message) { return MainWindowProc(&window, message); });
        testsupport::PlayLevelFixture::SetUp();
        SetGame(&game);
    }
    void TearDown() override {
        SetGame(nullptr);
        queue.SetForwarder(nullptr);
        testsupport::PlayLevelFixture::TearDown();
    }

    // A frame as the shell runs it: the window's messages, then the system's
    // and the game's frame.
    void Step() {
        window.PumpEvents();
        platform::WindowMessage message;
        while (window.RemoveMessage(message)) window.DispatchMessage(message);
        system.Tick();
        game.Update();
    }
    void MoveTo(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Step();
    }
    void Type(const std::string& text) {
        for (char c : text) window.InjectEvent(platform::InputEvent::Text(static_cast<uint8_t>(c)));
        Step();
    }
    std::vector<std::string> PanelLines() {
        std::vector<std::string> lines;
        const auto* panel = dynamic_cast<const cInterfaceScrollingDM*>(
            system.interfaceManager->GetObject(system.interfaceManager->GetMessagePanelId()));
        if (panel == nullptr) return lines;
        for (int32_t n = 0; n < panel->GetLineCount(); ++n) lines.push_back(panel->GetLine(n));
        return lines;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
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

    EnginelessHost* host = nullptr;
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
    void ClickWidget(int32_t id) {
        const cInterfaceObject* widget = system.interfaceManager->GetObject(id);
        ASSERT_NE(widget, nullptr) << "widget " << id;
        MoveTo(widget->GetX() + widget->GetWidth() / 2, widget->GetY() + widget->GetHeight() / 2);
        window.InjectEvent(platform::InputEvent::Button(0, true));
        Step();
        window.InjectEvent(platform::InputEvent::Button(0, false));
        Step();
        Step();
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
