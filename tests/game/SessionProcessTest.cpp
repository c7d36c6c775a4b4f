// A host and joiners started as game programs of their own, headless, on
// this machine, talking over loopback; the test itself plays one more
// joiner, or a hostile peer, through the engine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtTick.h"
#include "net/server/cRtServer.h"
#include "net/session/NetPacket.h"
#include "net/session/NetQueues.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"
#include "tests/game/EngineJoiner.h"
#include "tests/net/engine/FreePort.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/GameProcess.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
// Shared by the host and the joiners that should get in. The refused joiner sends "open5esame",
// which differs only in the case of its first letter, so the join test also fails if the
// comparison ever ignores case.
constexpr const char* PASSWORD = "Open5esame";

// A game program running in a folder of its own with the demo data.
class GameProcess {
public:
    // The port travels in the environment, and so does a host's password; the settings are
    // appended last. If the demo data can't be copied the constructor returns with no program
    // started, and the failure shows only in the caller's first wait or Alive check.
    GameProcess(int32_t port, const std::vector<std::string>& arguments, const std::string& password,
                const std::vector<std::string>& settings = {}) {
        if (!testsupport::CopyDemoData(dir_.Path())) return;
        std::vector<std::string> environment = {"ZARN2_PORT=" + std::to_string(port)};
        if (!password.empty()) environment.push_back("ZARN2_SESSION_PASSWORD=" + password);
        environment.insert(environment.end(), settings.begin(), settings.end());
        std::vector<std::string> words = {"+nomovie"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        process_.Start(ZRN2MAIN_PATH, dir_.Path(), words, environment);
    }

    std::string Log() const { return process_.Log(); }
    bool Logged(const std::string& text) const { return process_.Logged(text); }
    // The callback is handed on to the wait, so a test whose own side of the session lives in this
    // process can keep that side running until the line appears.
    bool AwaitLine(const std::string& text, int seconds, const std::function<void()>& meanwhile = {}) const {
        return process_.AwaitLine(text, seconds, meanwhile);
    }
    bool Alive() { return process_.Alive(); }
    void Kill() { process_.Kill(); }

private:
    // Declared before the process so that it is destroyed after it: members go in reverse order,
    // and the program's working folder must outlast the object that runs the program.
    testsupport::TempDir dir_;
    testsupport::GameProcess process_;
};

// The command line takes names in quotes.
std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// Returns once the host has logged state 3, so a joiner started next finds it ready. The check is
// an EXPECT because ASSERT can't be used in a function that returns a value; after a failure the
// caller still gets the object.
std::unique_ptr<GameProcess> StartHost(int32_t port) {
    auto host = std::make_unique<GameProcess>(port, std::vector<std::string>{"+server", "host", "\"Cellar\"", "\"Hostname\""}, PASSWORD);
    EXPECT_TRUE(host->AwaitLine("NETWORK: state 3\n", 60)) << host->Log();
    return host;
}

// Does not wait for anything, so each caller awaits the line it cares about. The password goes as
// the last command word, and the empty constructor argument keeps ZARN2_SESSION_PASSWORD out of a
// joiner's environment.
std::unique_ptr<GameProcess> StartJoiner(int32_t port, const char* name, const char* password,
                                         const std::vector<std::string>& settings = {}) {
    return std::make_unique<GameProcess>(port, std::vector<std::string>{"+client", Quoted(name), "127.0.0.1", "\"Cellar\"", password},
                                         "", settings);
}

using TestJoiner = sessiontest::EngineJoiner;

// Ticks the in-test joiner while waiting for a line of a game program.
bool AwaitWhileTicking(const GameProcess& process, const std::string& text, TestJoiner& joiner, int seconds) {
    // The in-test joiner has no thread of its own here: without these ticks it would stand still
    // while the other program's log is being watched.
    return process.AwaitLine(text, seconds, [&joiner] { joiner.Tick(); });
}

class SessionProcessTest : public ::testing::Test {
protected:
    testsupport::TempDir folder_{true};
};

TEST_F(SessionProcessTest, PasswordsDecideTheJoinAndAJoinersChatAndGameMessagesReachTheHost) {
    const int32_t port = nettest::FreeGamePort();
    auto host = StartHost(port);
    ASSERT_TRUE(host->Alive());

    // A wrong password ends the join in state 31.
    auto wrong = StartJoiner(port, "Wrongo", "open5esame");
    EXPECT_TRUE(wrong->AwaitLine("NETWORK: state 31\n", 60)) << wrong->Log();
    // State 17 is what an admitted joiner logs. Its absence means something only because state 31,
    // the end of this attempt, has already been awaited.
    EXPECT_FALSE(wrong->Logged("NETWORK: state 17\n"));
    EXPECT_FALSE(host->Logged("NETWORK: player Wrongo"));
    EXPECT_EQ(wrong->Log().find("open5esame"), std::string::npos) << "the password never shows in a log";
    wrong->Kill();

    // The right password reaches the lobby state within two seconds of the
    // connection.
    TestJoiner inside;
    inside->SetPlayerName(std::string_view("Inside"));
    inside->SetSessionPassword(PASSWORD);
    ASSERT_TRUE(inside->Connect("127.0.0.1", port, true)) << inside.Log();
    // Taken after Connect returns, so the two seconds below measure the handshake and not the
    // connecting. The wait itself allows ten seconds, so that a slow join fails on the time limit
    // and a stuck one on the state.
    const auto connected = Clock::now();
    ASSERT_TRUE(inside.AwaitState(NETSTATE_JOINED, 10)) << inside.Log();
    EXPECT_LT(Clock::now() - connected, std::chrono::milliseconds(2000));
    EXPECT_TRUE(AwaitWhileTicking(*host, "NETWORK: player Inside (127.0.0.1) joined.", inside, 5)) << host->Log();
    EXPECT_EQ(inside->GetSessionName(), "Cellar");
    EXPECT_NE(inside->GetWorldSeed(), 0u);

    // Its chat line and its game message reach the host.
    ASSERT_TRUE(inside->SendText("Inside: hello there", 0));
    EXPECT_TRUE(AwaitWhileTicking(*host, "NETWORK: text: Inside: hello there", inside, 10)) << host->Log();
    // Posted to the joiner's own queue and addressed to the game master; nothing here sends it
    // explicitly, so the host's log line shows that the queue passed it on to the session. The
    // awaited text stops before the player's number, so the test doesn't depend on which number
    // the host gave out.
    inside.Queue().PostMessage(ADDRESS_THING, 200000001, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_REMOVE_THING, 5, 0, 0,
                               0, 0, 0, 0, true, 0, 0, 0, 0, 0);
    EXPECT_TRUE(AwaitWhileTicking(*host, "NETWORK: game message 75 from player", inside, 10)) << host->Log();
    // Checked last, so that the log searched covers the refused join, the accepted one and both
    // messages.
    EXPECT_EQ(host->Log().find(PASSWORD), std::string::npos) << "the password never shows in a log";
}

TEST_F(SessionProcessTest, AJoinerOnTheHostsMachineConnectsFromTheAddressOfItsSettings) {
    const int32_t port = nettest::FreeGamePort();
    auto host = StartHost(port);
    auto joiner = StartJoiner(port, "Neighbour", PASSWORD, {"ZARN2_ADDRESS=127.0.0.2"});
    ASSERT_TRUE(joiner->AwaitLine("NETWORK: state 17\n", 60)) << joiner->Log();
    EXPECT_TRUE(host->AwaitLine("NETWORK: player Neighbour (127.0.0.2) joined.", 10)) << host->Log();
}

TEST_F(SessionProcessTest, AJoinerThatLostItsHostReconnectsAtThePortItJoinedAt) {
    const int32_t port = nettest::FreeGamePort();
    // On the default port a reconnect that forgot the joined port and fell back to the default
    // would pass unnoticed.
    ASSERT_NE(port, cSystemServices::DEFAULT_GAME_PORT);
    auto host = StartHost(port);
    TestJoiner inside;
    inside->SetPlayerName(std::string_view("Comeback"));
    inside->SetSessionPassword(PASSWORD);
    ASSERT_TRUE(inside->Connect("127.0.0.1", port, true)) << inside.Log();
    ASSERT_TRUE(inside.AwaitState(NETSTATE_JOINED, 10)) << inside.Log();
    EXPECT_EQ(inside->GetHostPort(), port);
    // As after three missed heartbeats: the joiner connects again to the
    // host it knows, at the same port.
    inside->SetSessionState(NETSTATE_CONNECTION_LOST);
    // Takes no address or port, so it has to use what Connect stored. The host was never stopped,
    // only the joiner's state was changed, and the new state is expected as soon as the call
    // returns, with no tick between.
    ASSERT_TRUE(inside->Reconnect()) << inside.Log();
    EXPECT_EQ(inside->GetSessionState(), NETSTATE_RECONNECTED);
    EXPECT_TRUE(inside->IsConnected());
}

TEST_F(SessionProcessTest, AJoinerConnectsAndReconnectsOnWorkersWhileTheGameThreadTicksAndPostsForThem) {
    const int32_t port = nettest::FreeGamePort();
    auto host = StartHost(port);
    sGameState game;
    // The joiner's ticks report into this state, which is read back below as networkGame and
    // networkActive.
    SetGameState(&game);
    TestJoiner inside;
    inside->SetPlayerName(std::string_view("Worker"));
    inside->SetSessionPassword(PASSWORD);
    // The game thread ticks and reads its queue while a worker works.
    int pauseNotices = 0;
    // Runs the given call on a worker and plays the game thread meanwhile: tick, empty the queue,
    // sleep a millisecond. Pause notices are added to one counter across both calls, so a notice
    // read during the wait is not lost.
    const auto runWhile = [&inside, &pauseNotices](const std::function<bool()>& work) {
        // Only this flag is shared while both threads run, hence atomic. The result is a plain
        // bool because it is written before the flag is set and returned after the join.
        std::atomic<bool> done{false};
        bool result = false;
        std::thread worker([&] {
            result = work();
            done = true;
        });
        while (!done) {
            inside.Tick();
            sGameMessage message;
            while (inside.Queue().GetMessage(message, ADDRESS_GAME, 0) != 0) {
                pauseNotices += message.code == GAMEMESSAGE_PAUSE_NOTICE ? 1 : 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Needed even though the work is done: destroying a thread object that is still joinable
        // ends the program.
        worker.join();
        return result;
    };
    ASSERT_TRUE(runWhile([&inside, port] { return inside->Connect("127.0.0.1", port, true); })) << inside.Log();
    ASSERT_TRUE(inside.AwaitState(NETSTATE_JOINED, 10)) << inside.Log();
    EXPECT_EQ(game.networkGame, 1);
    EXPECT_EQ(game.networkActive, 1);
    // As after three missed heartbeats: the reconnect's pause notice is
    // posted by the game thread's next tick.
    inside->SetSessionState(NETSTATE_CONNECTION_LOST);
    ASSERT_TRUE(runWhile([&inside] { return inside->Reconnect(); })) << inside.Log();
    // The loop can see the worker finished without ticking again, which would leave the notice
    // still unposted; this tick gives it its chance before the queue is emptied a last time.
    inside.Tick();
    sGameMessage message;
    while (inside.Queue().GetMessage(message, ADDRESS_GAME, 0) != 0) {
        pauseNotices += message.code == GAMEMESSAGE_PAUSE_NOTICE ? 1 : 0;
    }
    // The counter was never reset, so this also says that the first connect posted no pause
    // notice.
    EXPECT_EQ(pauseNotices, 1);
    EXPECT_TRUE(inside->IsConnected());
    // The state is local to this test, so the global pointer must be cleared before it goes out of
    // scope.
    SetGameState(nullptr);
}

TEST_F(SessionProcessTest, KillingAJoinerEmptiesTheHostsTableAndKillingTheHostFreezesTheJoinersLastFrame) {
    const int32_t port = nettest::FreeGamePort();
    auto host = StartHost(port);
    auto leaver = StartJoiner(port, "Leaver", PASSWORD);
    ASSERT_TRUE(host->AwaitLine("NETWORK: player Leaver (127.0.0.1) joined.", 60)) << host->Log();
    leaver->Kill();
    EXPECT_TRUE(host->AwaitLine("NETWORK: player Leaver (127.0.0.1) left.", 30)) << host->Log();
    EXPECT_TRUE(host->Alive());
    // The host goes on: the place is free for the next joiner.
    auto joiner = StartJoiner(port, "Stayer", PASSWORD);
    ASSERT_TRUE(joiner->AwaitLine("NETWORK: state 17\n", 60)) << joiner->Log();
    EXPECT_TRUE(host->AwaitLine("NETWORK: player Stayer (127.0.0.1) joined.", 10)) << host->Log();
    // Killing the host closes the joiner's session, with the last frame kept
    // on screen.
    host->Kill();
    // Either state is an accepted ending. The wait is for 32 alone, so a run that ends in 34 can
    // use up the whole thirty seconds before the second check finds it.
    EXPECT_TRUE(joiner->AwaitLine("NETWORK: state 32\n", 30) || joiner->Logged("NETWORK: state 34\n")) << joiner->Log();
    EXPECT_TRUE(joiner->AwaitLine("NETWORK: the last frame stays on screen (800x600)", 5)) << joiner->Log();
    EXPECT_TRUE(joiner->Alive());
}

TEST_F(SessionProcessTest, TheHostsChatAndGameMessagesReachAJoinerProgram) {
    const int32_t port = nettest::FreeGamePort();
    // The roles are turned round in this test: the host is an object in this process and the
    // joiner is the separate program.
    cMessageManager queue;
    SetMessageManager(&queue);
    auto host = std::make_unique<cServerObject>(port, true);
    ASSERT_EQ(host->GetSessionState(), NETSTATE_SERVER_STARTING);
    host->SetSessionPassword(PASSWORD);
    host->SetSessionName("Cellar");
    // From here on messages posted to the queue can reach the session; the game message further
    // down relies on it.
    queue.SetForwarder(host.get());
    // The host advances only when this is called, so every wait below passes it along. The time is
    // stamped first so that each tick works with a fresh one.
    const auto tick = [&host] {
        StampSystemTime();
        host->Tick();
    };
    // The host learns its own player id in its first frames.
    for (int frame = 0; frame < 100 && host->GetSessionState() != NETSTATE_ACCEPTING; ++frame) {
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(host->GetSessionState(), NETSTATE_ACCEPTING);
    auto joiner = StartJoiner(port, "Guest", PASSWORD);
    // Starts after the host is accepting, so a failed join prints only the host's lines from the
    // join itself.
    testsupport::LogCapture log;
    const bool joined = joiner->AwaitLine("NETWORK: state 17\n", 60, tick);
    std::string hostLines;
    for (const std::string& line : log.Lines()) hostLines += line;
    ASSERT_TRUE(joined) << joiner->Log() << "\nhost:\n" << hostLines;
    // The host has a player id of its own but is not counted here: the one player is the guest.
    ASSERT_EQ(host->GetPlayerCount(), 1);
    host->SendText("Hostname: welcome", -1);
    EXPECT_TRUE(joiner->AwaitLine("NETWORK: text: Hostname: welcome", 10, tick)) << joiner->Log();
    queue.PostMessage(ADDRESS_NETWORK, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CHECK_LEVEL_UP, 7, 0, 0, 0, 0, 0, 0, true, 0, 0,
                      0, 0, 0);
    EXPECT_TRUE(joiner->AwaitLine("NETWORK: game message 66 from player 0", 10, tick)) << joiner->Log();
    // The queue holds a plain pointer to the host, so it is detached before the host is destroyed,
    // and the queue itself is withdrawn as message manager last.
    queue.SetForwarder(nullptr);
    host->Shutdown();
    host.reset();
    SetMessageManager(nullptr);
}

TEST_F(SessionProcessTest, AHostilePeerLeavesTheHostUpAndServingAWellBehavedJoiner) {
    const int32_t port = nettest::FreeGamePort();
    auto host = StartHost(port);
    // Raw bytes at the engine port: garbage, a cut message, a connection that
    // never introduces itself.
    for (const std::vector<uint8_t>& bytes : std::vector<std::vector<uint8_t>>{
             {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01}, {0x10, 0x00, 0x03}, std::vector<uint8_t>(4000, 0xA5), {}}) {
        const int raw = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(raw, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The engine listens one above the game port: for a game port of 5000 the raw sockets go
        // to 5001. The joiners are given the game port itself.
        address.sin_port = htons(static_cast<uint16_t>(port + 1));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(raw, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        if (!bytes.empty()) {
            EXPECT_EQ(send(raw, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
        }
        // Leaves the host time to read the bytes, or to hold the silent connection, before it is
        // closed.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        close(raw);
    }
    // A peer on the engine that skips the password and sends every kind of
    // packet malformed, cut short and out of order.
    {
        TestJoiner hostile;
        ASSERT_TRUE(hostile->Connect("127.0.0.1", port, true)) << hostile.Log();
        ASSERT_TRUE(hostile.AwaitState(NETSTATE_WAIT_HOST, 10)) << hostile.Log();
        // From here on the peer's own handshake is silent: the test speaks.
        hostile->SetSessionState(NETSTATE_RUNNING);
        for (int frame = 0; frame < 50; ++frame) hostile.Tick();
        // Sends one piece with a header of the caller's choosing. The byte count is written as
        // given and never compared with the data, so piece(kind, 150, {'1'}) claims 150 bytes and
        // carries one. The tick after each piece keeps the peer's session moving.
        const auto piece = [&hostile](int32_t kind, int32_t count, std::vector<uint8_t> data, int32_t transfer = -1,
                                      int32_t index = 0, int32_t pieces = 0) {
            sNetPacketHeader header;
            header.kind = kind;
            header.sender = 1;
            header.byteCount = count;
            header.transferId = transfer;
            header.pieceIndex = index;
            header.pieceCount = pieces;
            std::vector<uint8_t> bytes(NET_HEADER_SIZE);
            header.Write(bytes);
            bytes.insert(bytes.end(), data.begin(), data.end());
            hostile->SendPiece(bytes.data(), static_cast<uint32_t>(bytes.size()), -1, 0);
            hostile.Tick();
        };
        // Six pieces for each of 41 kinds, 246 in all: an honest short text, a count far too
        // large, a negative count, piece 300 of a 999-piece transfer, letters with no terminator,
        // and an empty one.
        for (int32_t kind = 0; kind <= 40; ++kind) {
            piece(kind, 5, {'1', ' ', 'x', ' ', '9'});
            piece(kind, 150, {'1'});
            piece(kind, -4, {});
            piece(kind, 40, std::vector<uint8_t>(40, 0xFF), 77, 300, 999);
            piece(kind, 38, std::vector<uint8_t>(38, 'A'));
            piece(kind, 0, {});
        }
        for (int32_t kind : {15, 16, 19, 24, 26, 6, 5, 33, 29, 36, 2}) piece(kind, 3, {'0', ' ', '0'});
        piece(NETPACKET_PASSWORD, 5, {'g', 'u', 'e', 's', 's'});
        // Exactly the size of a player record, so the request can't be turned away for its length
        // alone.
        const std::vector<uint8_t> record(sNetPlayer::WIRE_SIZE, 'B');
        piece(NETPACKET_JOIN_REQUEST, static_cast<int32_t>(record.size()), record);
        // Pieces of a transfer out of order, one never completed.
        piece(NETPACKET_CHAT, 10, std::vector<uint8_t>(10, 'z'), 5, 1, 2);
        // Indexes count from zero, so this is the last of 205 pieces, and the 204 before it never
        // come.
        piece(NETPACKET_CHAT, 10, std::vector<uint8_t>(10, 'z'), 6, 204, 205);
        const auto until = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < until) hostile.Tick();
    }
    EXPECT_TRUE(host->Alive());
    // Has to come before the polite joiner starts, whose own join writes such a line. The text has
    // no name in it, so it catches the hostile peer under whatever name the host logged.
    EXPECT_FALSE(host->Logged(" joined."));
    // These three lines prove that the packets got as far as being judged; a host that never read
    // them would pass the Alive check as well.
    EXPECT_TRUE(host->Logged("who skipped the password")) << host->Log();
    EXPECT_TRUE(host->Logged("who was not admitted")) << host->Log();
    EXPECT_TRUE(host->Logged("gave a wrong session password")) << host->Log();
    auto joiner = StartJoiner(port, "Polite", PASSWORD);
    EXPECT_TRUE(joiner->AwaitLine("NETWORK: state 17\n", 60)) << joiner->Log();
    EXPECT_TRUE(host->AwaitLine("NETWORK: player Polite (127.0.0.1) joined.", 10)) << host->Log();
    EXPECT_TRUE(host->Alive());
}

}  // namespace
