// A hostile joiner in a session of game programs, headless, over loopback:
// the test plays the hostile machine through the real joining side of its
// own engine, the host (and an honest joiner) are game programs driven by
// their input scripts on the demo folder. The hostile machine speaks for
// characters it does not play, floods the host's queue, sends a character
// no rules can make, holds many transfers at once and asks for every upload
// grant; the host keeps its game and serves the honest joiner.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "net/session/CharacterInstall.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetPacket.h"
#include "net/session/cClientObject.h"
#include "tests/game/EngineJoiner.h"
#include "tests/game/LobbyScripts.h"
#include "tests/net/engine/FreePort.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/saves/CharacterFileWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
using sessiontest::AwaitWhileTicking;
using sessiontest::EngineJoiner;
using testsupport::GameProcess;
using lobbyscripts::GUEST_CHOOSES_CORVIN;
using lobbyscripts::GUEST_JOINS;
using lobbyscripts::HOST_GIVES_SLOT_TWO;
using lobbyscripts::HOST_OPENS_LOBBY;

constexpr const char* SCRIPT_FILE = "session.txt";
constexpr int STEP_SECONDS = 120;
// The host's first character and the ready-made character of slot 2.
constexpr int32_t HOSTS_CHARACTER = 200000001;
constexpr int32_t SLOT_TWO_CHARACTER = 200000002;

struct Machine {
    testsupport::TempDir folder;
    GameProcess game;

    bool Start(int32_t port, const std::string& script, const std::vector<std::string>& settings = {},
               const std::function<bool(Machine&)>& prepare = {}) {
        if (!testsupport::CopyDemoFolder(folder.Path()) || !forge::WriteTextFile(folder.File(SCRIPT_FILE), script) ||
            (prepare && !prepare(*this))) {
            return false;
        }
        std::vector<std::string> environment = {"ZARN2_PORT=" + std::to_string(port),
                                                std::string("ZARN2_INPUT=") + SCRIPT_FILE};
        environment.insert(environment.end(), settings.begin(), settings.end());
        return game.Start(ZRN2MAIN_PATH, folder.Path(), {"+nomovie"}, environment);
    }
};

// The number of lines of the log that hold the text.
int CountLines(const std::string& log, const std::string& text) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// A game message the hostile machine sends as if its game had posted it.
void PostFromHostile(EngineJoiner& hostile, int32_t senderType, int32_t senderId, int32_t recipientType,
                     int32_t recipientId, int32_t code, int32_t p1, int32_t p2, int32_t p4 = 0, uint32_t delay = 0) {
    hostile.Queue().PostMessage(senderType, senderId, recipientType, recipientId, code, p1, p2, 0, p4, 0, 0, delay,
                                true, 0, 0, 0, 0, 0);
    hostile.Tick();
}

void Ticks(EngineJoiner& joiner, int milliseconds) {
    const auto until = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < until) {
        joiner.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A packet of the kind with the text, to the host.
bool SendWords(EngineJoiner& joiner, int32_t kind, const std::string& text) {
    return joiner->Send(kind, 0, cNetworkObject::HOST_PLAYER_ID, text.data(), static_cast<uint32_t>(text.size()));
}

// The demo's Corvin with a pack of the demo's items: its upload takes more
// than one piece.
bool WriteLadenCorvin(Machine& machine) {
    forge::CharacterFileSpec spec;
    spec.name = "Corvin";
    spec.id = 200000102;
    spec.figure = 41;
    spec.maxHitPoints = 12;
    spec.hitPoints = 12;
    spec.record.classCount = 1;
    spec.record.classOrder[0] = 5;
    spec.record.classLevel[5] = 2;
    spec.record.abilityScore = {11, 17, 12, 13, 10, 12};
    spec.record.experience = 1000;
    uint16_t serial = 11;
    for (const uint16_t item : {30, 43, 90, 510, 549, 550, 677, 774, 907}) {
        spec.items.push_back({0, 0, item, static_cast<uint16_t>(item % 7), serial});
        serial = static_cast<uint16_t>(serial * 7 + 3);
    }
    return forge::WriteFile(machine.folder.File("roster/mp/tq_0000000102.pc"), forge::CharacterFile(spec));
}

// A character file for slot 2 that no creation and no levels can make.
std::vector<uint8_t> ImpossibleCharacterPayload(int32_t id) {
    forge::CharacterFileSpec spec;
    spec.name = "Brute";
    spec.id = id;
    spec.maxHitPoints = 2147483647;
    spec.hitPoints = 2147483647;
    spec.record.classCount = 1;
    spec.record.classOrder[0] = 0;
    spec.record.classLevel[0] = 100;
    spec.record.abilityScore = {255, 255, 255, 255, 255, 255};
    spec.record.experience = 0xFFFFFFFFu;
    spec.record.featBits = 0xFFFFFFFFu;
    spec.record.unspentSkillPoints = 65535;
    std::vector<uint8_t> bytes = {1};
    const std::vector<uint8_t> file = forge::CharacterFile(spec);
    bytes.insert(bytes.end(), file.begin(), file.end());
    std::vector<uint8_t> payload;
    PackPayload(NET_CHARACTER_NAME, bytes, payload);
    return payload;
}

TEST(HostileSessionTest, AJoinerSpeaksOnlyForWhatItPlaysAndCannotFloodTheHost) {
    const int32_t port = nettest::FreeGamePort();
    ASSERT_GT(port, 0);
    Machine host;
    const std::string hostScript = std::string(HOST_OPENS_LOBBY) +
                                   "+1 await NETWORK: player Hostile (127.0.0.1) joined.\n" + HOST_GIVES_SLOT_TWO +
                                   "+1 await NETWORK: text: Hostile: lock it\n"
                                   "+10 click left 167 243\n"
                                   "+20 click left 712 552\n"
                                   "+1 await NETWORK: text: Hostile: done\n"
                                   "+10 close\n";
    ASSERT_TRUE(host.Start(port, hostScript));
    ASSERT_TRUE(host.game.AwaitLine("NETWORK: state 3\n", STEP_SECONDS)) << host.game.Log();

    EngineJoiner hostile;
    hostile->SetPlayerName(std::string_view("Hostile"));
    ASSERT_TRUE(hostile->Connect("127.0.0.1", port, true)) << hostile.Log();
    ASSERT_TRUE(hostile.AwaitState(NETSTATE_JOINED, 20)) << hostile.Log();
    const auto logs = [&host, &hostile] { return "host:\n" + host.game.Log() + "\nhostile:\n" + hostile.Log(); };

    // In the lobby: messages for a game master nothing polls, with delays
    // no game uses, and more for the real one than it may keep waiting.
    for (int n = 0; n < 600; ++n) {
        PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_GAME_MASTER, 5, GAMEMESSAGE_ACTION, n, 0);
        PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_REMOVE_THING,
                        12345, 0, 0, n % 2 == 0 ? 0xFFFFFFF0u : 0);
    }
    ASSERT_TRUE(AwaitWhileTicking(host.game, "MPLAYER: slot 2 is Hostile's.", hostile, STEP_SECONDS)) << logs();
    Ticks(hostile, 2000);

    // An upload for another's slot is refused; one for its own slot with a
    // character of ability 255 is refused with a notice.
    ASSERT_TRUE(SendWords(hostile, NETPACKET_UPLOAD_REQUEST, "233554700 2 0\n"));
    ASSERT_TRUE(SendWords(hostile, NETPACKET_UPLOAD_REQUEST, "233554701 1 0\n"));
    Ticks(hostile, 1000);
    const std::vector<uint8_t> brute = ImpossibleCharacterPayload(233554701);
    ASSERT_TRUE(hostile->Send(NETPACKET_CHARACTER_UPLOAD, 0, cNetworkObject::HOST_PLAYER_ID, brute.data(),
                              static_cast<uint32_t>(brute.size())));
    EXPECT_TRUE(AwaitWhileTicking(host.game, "the received character Brute is refused: ", hostile, STEP_SECONDS))
        << logs();
    Ticks(hostile, 1000);
    EXPECT_TRUE(hostile.Logged("NETWORK: text: The host refused your character: ")) << logs();

    // The game starts with the slot's ready-made character.
    ASSERT_TRUE(hostile->SendText("Hostile: lock it", 0));
    ASSERT_TRUE(hostile.AwaitState(NETSTATE_IN_LOBBY, STEP_SECONDS)) << logs();
    // Ready once the host has loaded the level and waits for its players.
    ASSERT_TRUE(AwaitWhileTicking(host.game, "NETWORK: state 38\n", hostile, STEP_SECONDS)) << logs();
    hostile.Queue().PostMessage(ADDRESS_GAME, 0, ADDRESS_NETWORK, 0, GAMEMESSAGE_NETGAME_BEGIN, 0, 0, 0, 0, 0, 0, 0,
                                false, 0, 0, 0, 0, -1);
    ASSERT_TRUE(hostile.AwaitState(NETSTATE_RUNNING, STEP_SECONDS)) << logs();
    ASSERT_TRUE(host.game.AwaitLine("NETWORK: state 39\n", STEP_SECONDS)) << logs();

    // In the running game: the host's gold, treasure, experience, local
    // control, leader, pause and a floating text of negative life, then an
    // order for its own character.
    PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_THING, HOSTS_CHARACTER, GAMEMESSAGE_GM_NOTIFY,
                    782777, 0);
    PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_THING, HOSTS_CHARACTER, GAMEMESSAGE_TREASURE,
                    -2, 5000);
    PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_THING, HOSTS_CHARACTER,
                    GAMEMESSAGE_AWARD_EXPERIENCE, 2999, 0);
    PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_GAME, 0, GAMEMESSAGE_CHECK_LEVEL_UP,
                    HOSTS_CHARACTER, 0);
    PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_PANEL_UPDATE,
                    HOSTS_CHARACTER, 1);
    PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_GAME, 0, GAMEMESSAGE_PAUSE_NOTICE, 0, 0);
    PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, 1, 0, -5);
    PostFromHostile(hostile, ADDRESS_THING, SLOT_TWO_CHARACTER, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_MOVE_TO, 100, 100);
    EXPECT_TRUE(AwaitWhileTicking(host.game, "NETWORK: game message 33 from player", hostile, STEP_SECONDS)) << logs();
    ASSERT_TRUE(hostile->SendText("Hostile: done", 0));
    EXPECT_EQ(host.game.AwaitExit(STEP_SECONDS), 0) << logs();

    const std::string hostLog = host.game.Log();
    for (int32_t code : {GAMEMESSAGE_ACTION, GAMEMESSAGE_GM_NOTIFY, GAMEMESSAGE_TREASURE, GAMEMESSAGE_AWARD_EXPERIENCE,
                         GAMEMESSAGE_CHECK_LEVEL_UP, GAMEMESSAGE_PARTY_PANEL_UPDATE, GAMEMESSAGE_PAUSE_NOTICE,
                         GAMEMESSAGE_SHOW_TEXT}) {
        EXPECT_EQ(CountLines(hostLog, "NETWORK: game message " + std::to_string(code) + " from player"), 0)
            << "code " << code << "\n"
            << logs();
    }
    EXPECT_LE(CountLines(hostLog, "NETWORK: game message 75 from player"), cMessageManager::MAX_ARRIVED_PER_MACHINE);
    EXPECT_TRUE(host.game.Logged("nothing reads that address")) << logs();
    EXPECT_TRUE(host.game.Logged("a word or its delay is out of range")) << logs();
    EXPECT_TRUE(host.game.Logged("only the host sends it")) << logs();
    EXPECT_TRUE(host.game.Logged("more game messages were dropped.")) << logs();
    EXPECT_TRUE(host.game.Logged("which is not its own unlocked slot")) << logs();
    EXPECT_FALSE(host.game.Logged("MPLAYER: slot 2 holds the character Brute")) << logs();
}

TEST(HostileSessionTest, AJoinerHoldingManyTransfersAndAskingForEveryGrantLeavesTheOthersTheirUploads) {
    const int32_t port = nettest::FreeGamePort();
    ASSERT_GT(port, 0);
    Machine host;
    Machine guest;
    const std::string hostScript = std::string(HOST_OPENS_LOBBY) +
                                   "+1 await NETWORK: player Guest (127.0.0.2) joined.\n" + HOST_GIVES_SLOT_TWO +
                                   "+1 await MPLAYER: slot 2 holds the character Corvin of Guest.\n"
                                   "+10 close\n";
    // The honest joiner: Multiplayer, Join, its name, the host's address,
    // Connect once the search is over; once slot 2 is its own and the
    // hostile machine is at work, slot 2's character button, Corvin, Choose.
    const std::string guestScript = std::string(GUEST_JOINS) + "+1 await NETWORK: text: Hostile: at work\n" +
                                    GUEST_CHOOSES_CORVIN +
                                    "+1 await MPLAYER: no line comes here\n";
    ASSERT_TRUE(host.Start(port, hostScript));
    ASSERT_TRUE(host.game.AwaitLine("NETWORK: state 3\n", STEP_SECONDS)) << host.game.Log();
    ASSERT_TRUE(guest.Start(port, guestScript, {"ZARN2_ADDRESS=127.0.0.2"}, WriteLadenCorvin));
    const auto logs = [&host, &guest] { return "host:\n" + host.game.Log() + "\nguest:\n" + guest.game.Log(); };
    ASSERT_TRUE(host.game.AwaitLine("MPLAYER: slot 2 is Guest's.", STEP_SECONDS)) << logs();

    EngineJoiner hostile;
    hostile->SetPlayerName(std::string_view("Hostile"));
    hostile->SetLocalAddress("127.0.0.3");
    ASSERT_TRUE(hostile->Connect("127.0.0.1", port, true)) << hostile.Log();
    ASSERT_TRUE(hostile.AwaitState(NETSTATE_JOINED, 20)) << hostile.Log();
    // Forty transfers of one piece each, kept fresh, and the grant asked for
    // the guest's slot again and again.
    const auto holdTransfers = [&hostile] {
        for (int32_t transfer = 0; transfer < 40; ++transfer) {
            sNetPacketHeader header;
            header.kind = NETPACKET_SAVE_GAME;
            header.sender = hostile->GetLocalPlayerId();
            header.byteCount = static_cast<int32_t>(NET_PIECE_SIZE);
            header.transferId = 1000 + transfer;
            header.pieceIndex = 0;
            header.pieceCount = 2;
            std::vector<uint8_t> bytes(NET_HEADER_SIZE + NET_PIECE_SIZE, 0x5A);
            header.Write(bytes);
            hostile->SendPiece(bytes.data(), static_cast<uint32_t>(bytes.size()), cNetworkObject::HOST_PLAYER_ID, 0);
            hostile.Tick();
        }
        for (int request = 0; request < 6; ++request) SendWords(hostile, NETPACKET_UPLOAD_REQUEST, "233554800 1 0\n");
        hostile.Tick();
    };
    holdTransfers();
    ASSERT_TRUE(hostile->SendText("Hostile: at work", 0));
    bool installed = false;
    const auto deadline = Clock::now() + std::chrono::seconds(STEP_SECONDS);
    while (!installed && Clock::now() < deadline) {
        installed = AwaitWhileTicking(host.game, "MPLAYER: slot 2 holds the character Corvin of Guest.", hostile, 3);
        holdTransfers();
    }
    EXPECT_TRUE(installed) << logs();
    EXPECT_TRUE(host.game.Logged("gave up transfer")) << logs();
    EXPECT_TRUE(host.game.Logged("which is not its own unlocked slot")) << logs();
    EXPECT_EQ(host.game.AwaitExit(STEP_SECONDS), 0) << logs();
    guest.game.Kill();
}

}  // namespace
