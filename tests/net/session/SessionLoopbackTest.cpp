/*
 * Runs a host session in the test process and two forked joiners against it over the loopback
 * address, and checks that a largest-size payload from each joiner and one game message from the
 * host get through. Each joiner is steered by text lines over a pair of pipes: it gets the port,
 * then "send" and "leave", and answers with "sent" and "message" lines. The host's frame loop
 * moves on only by what it observes: both connected, both payloads received, both messages
 * reported, both gone. Joiners report failure by exit code, because a failed gtest check in a
 * forked process would not reach the parent.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtInternalServer.h"
#include "net/session/NetQueues.h"
#include "net/session/cClientObject.h"
#include "net/session/cServerObject.h"
#include "platform/time/Clock.h"
#include "tests/net/engine/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t MESSAGE_CODE = 45;
constexpr int32_t MESSAGE_VALUE = 4711;

// A line-based pipe between the test and one joining process.
class Channel {
public:
    // The reading end must not block, because Heard is called inside frame loops that have to keep
    // ticking the session.
    Channel(int in, int out) : in_(in), out_(out) { fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK); }
    void Say(const std::string& line) {
        const std::string text = line + "\n";
        if (write(out_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    }
    // The next whole line, or an empty text when none is complete yet.
    std::string Heard() {
        // One call reads at most 256 bytes and hands out at most one line; the rest stays in the
        // buffer for later calls. When nothing is waiting, read returns -1 and a line buffered
        // earlier can still be returned.
        char chunk[256];
        const ssize_t got = read(in_, chunk, sizeof chunk);
        if (got > 0) buffer_.append(chunk, static_cast<size_t>(got));
        const size_t end = buffer_.find('\n');
        if (end == std::string::npos) return {};
        const std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
    }
    // Polls Heard every 2 ms and gives an empty text once the seconds have passed, so a caller
    // must treat an empty text as a timeout.
    std::string Await(int seconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            const std::string line = Heard();
            if (!line.empty()) return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return {};
    }

private:
    int in_;
    int out_;
    std::string buffer_;
};

// The payload a joiner of the index sends: the largest a transfer carries.
std::vector<uint8_t> Pattern(int index) {
    std::vector<uint8_t> bytes(NET_MAX_PAYLOAD);
    // The index shifts the starting value, so the two joiners send different bytes. The sequence
    // depends on nothing else, which lets the test rebuild the expected payload in its own
    // process. The unsigned arithmetic wraps by definition.
    uint32_t value = 2166136261u + static_cast<uint32_t>(index);
    for (uint8_t& byte : bytes) {
        value = value * 16777619u + 7u;
        byte = static_cast<uint8_t>(value >> 13);
    }
    return bytes;
}

bool Knows(const cNetworkObject& session, int32_t playerId) {
    // Connections map an engine object to a player id, so finding a player means walking the
    // values.
    for (const auto& entry : session.GetConnections()) {
        if (entry.second == playerId) return true;
    }
    return false;
}

// A joiner whose engine the test connects itself.
class LoopbackJoiner final : public cClientObject {
public:
    LoopbackJoiner() : cClientObject(WITHOUT_ENGINE) {}
};

// A joining machine: its own engine connected to the host's server, a
// session object on top. It sends its transfer when told, reports the game
// message the host forwards, and leaves when told.
int RunJoiner(Channel& channel, int index) {
    // The host tells its port only after its server is up, so waiting here keeps the joiner from
    // connecting too early. A timeout gives an empty text, which atoi turns into 0, and the joiner
    // ends with code 10.
    const int32_t port = std::atoi(channel.Await(20).c_str());
    if (port <= 0 || rt_NetcoreStart(40, 200) != 1) return 10;
    if (rt_NetcoreConnect("127.0.0.1", port, 1) != 1) return 11;
    if (rt_SelectChannel(0) != 1) return 12;
    cMessageManager queue;
    // The queue lives on this stack frame, so the orderly way out clears the pointer again before
    // returning.
    SetMessageManager(&queue);
    auto joiner = std::make_unique<LoopbackJoiner>();
    joiner->SetConnected(true);
    joiner->SetSessionState(NETSTATE_RUNNING);
    if (joiner->CreateNetObjects() != 1) return 13;
    const uint32_t since = GetSystemTime();
    bool told = false;
    bool sent = false;
    const auto deadline = Clock::now() + std::chrono::seconds(40);
    while (Clock::now() < deadline) {
        joiner->Tick();
        if (joiner->GetLocalPlayerId() == 0 && joiner->PollLocalPlayerId(since) < 0) return 14;
        const std::string line = channel.Heard();
        // The order is read from the pipe once but may come before the session can send, so it is
        // remembered until the conditions below hold.
        if (line == "send") told = true;
        // The joiner needs its own player id to report as the sender, and must know the host's
        // player before it sends to it.
        if (told && !sent && joiner->GetLocalPlayerId() != 0 && Knows(*joiner, cNetworkObject::HOST_PLAYER_ID)) {
            const std::vector<uint8_t> payload = Pattern(index);
            if (!joiner->Send(NETPACKET_SAVE_GAME, 0, -1, payload.data(), NET_MAX_PAYLOAD)) return 15;
            channel.Say("sent " + std::to_string(joiner->GetLocalPlayerId()));
            sent = true;
        }
        sGameMessage message;
        while (queue.GetMessage(message, ADDRESS_GAME, 0) != 0) {
            channel.Say("message " + std::to_string(message.code) + " " + std::to_string(message.p1) + " " +
                        std::to_string(message.owner));
        }
        if (line == "leave") {
            // The session is shut down and destroyed while its engine still exists; only then is
            // the engine disconnected and destroyed.
            joiner->Shutdown();
            joiner.reset();
            rt_NetcoreDisconnect();
            rt_NetcoreDestroy();
            SetMessageManager(nullptr);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 16;
}

// The host's session: runs the in-process server each frame and keeps the
// packets that arrive.
class LoopbackHost final : public cServerObject {
public:
    LoopbackHost() : cServerObject(WITHOUT_ENGINE, GAME_PORT, true) {}
    int32_t Tick() override {
        // The server shares the host's process, so it advances only when this frame step runs it.
        rt_RunInternalServer();
        return cNetworkObject::Tick();
    }
    void HandlePackets() override {
        // One packet buffer is reused for each pop, and a copy of it is kept for the checks after
        // the loop.
        auto packet = std::make_unique<sNetPacket>();
        while (PopReceivedPacket(packet.get())) received.push_back(*packet);
    }
    std::vector<sNetPacket> received;
};

class SessionLoopbackTest : public nettest::EngineFixture {};

TEST_F(SessionLoopbackTest, AHostAndTwoJoinersShareTransfersAndGameMessages) {
    platform::SetClock(nullptr);
    constexpr int JOINERS = 2;
    std::vector<std::unique_ptr<Channel>> channels;
    std::vector<pid_t> joiners;
    for (int index = 0; index < JOINERS; ++index) {
        int toJoiner[2];
        int fromJoiner[2];
        ASSERT_EQ(pipe(toJoiner), 0);
        ASSERT_EQ(pipe(fromJoiner), 0);
        // The fork comes before the host connects its engine, so each process starts an engine of
        // its own.
        const pid_t joiner = fork();
        ASSERT_GE(joiner, 0);
        if (joiner == 0) {
            close(toJoiner[1]);
            close(fromJoiner[0]);
            Channel channel(toJoiner[0], fromJoiner[1]);
            // Leaving by _exit keeps the child from returning into the test runner and from
            // running exit handlers inherited from the parent.
            _exit(RunJoiner(channel, index));
        }
        close(toJoiner[0]);
        close(fromJoiner[1]);
        channels.push_back(std::make_unique<Channel>(fromJoiner[0], toJoiner[1]));
        joiners.push_back(joiner);
    }

    testsupport::LogCapture log;
    cMessageManager queue;
    SetMessageManager(&queue);
    const int32_t port = nettest::FreeGamePort();
    ASSERT_EQ(ConnectHost(port), 1);
    ASSERT_EQ(rt_SelectChannel(0), 1);
    auto host = std::make_unique<LoopbackHost>();
    host->SetConnected(true);
    ASSERT_EQ(host->CreateNetObjects(), 1);
    host->SetSessionState(NETSTATE_RUNNING);
    queue.SetForwarder(host.get());
    for (const auto& channel : channels) channel->Say(std::to_string(port));

    const uint32_t since = GetSystemTime();
    std::vector<std::string> lines;
    bool toldToSend = false;
    bool posted = false;
    bool toldToLeave = false;
    int messages = 0;
    // A joiner waits up to 20 seconds for the port and runs its loop for 40, so one that never
    // hears "leave" ends by itself with code 16 and the waitpid below can return.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < deadline) {
        host->Tick();
        if (host->GetLocalPlayerId() == 0) {
            ASSERT_GE(host->PollLocalPlayerId(since), 0);
        }
        for (const auto& [object, player] : host->GetConnections()) {
            if (host->FindPlayer(static_cast<uint32_t>(player)) != nullptr) continue;
            // Real joiners would all share the loopback address, and AddPlayer refuses a second
            // record with the same IP. The made-up address keeps them apart: player 3 becomes "J3"
            // at 10.0.0.3.
            sNetPlayer record;
            std::snprintf(record.name, sizeof record.name, "J%d", static_cast<int>(player));
            std::snprintf(record.ip, sizeof record.ip, "10.0.0.%d", static_cast<int>(player));
            record.playerId = static_cast<uint32_t>(player);
            host->AddPlayer(record);
        }
        // Waiting for both joiners before giving the order lets their transfers overlap at the
        // host.
        if (!toldToSend && host->GetConnections().size() == JOINERS) {
            for (const auto& channel : channels) channel->Say("send");
            toldToSend = true;
        }
        for (const auto& channel : channels) {
            for (std::string line = channel->Heard(); !line.empty(); line = channel->Heard()) {
                lines.push_back(line);
                if (line.rfind("message ", 0) == 0) ++messages;
            }
        }
        if (!posted && host->received.size() == JOINERS) {
            queue.PostMessage(ADDRESS_THING, 200000002, ADDRESS_GAME, 0, MESSAGE_CODE, MESSAGE_VALUE, 0, 0, 0, 0, 0, 0,
                              true, 0, 0, 0, 0, 0);
            posted = true;
        }
        // A joiner told to leave before the message reached it would never report it, so both
        // reports must be in first.
        if (messages == JOINERS && !toldToLeave) {
            for (const auto& channel : channels) channel->Say("leave");
            toldToLeave = true;
        }
        // The host keeps ticking after the order so that it can notice the departures and drop the
        // connections.
        if (toldToLeave && host->GetConnections().empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const pid_t joiner : joiners) {
        int status = -1;
        waitpid(joiner, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the joiner's exit code tells where it stopped";
    }
    // The queue was given a plain pointer to the host, so it is detached before the host is
    // destroyed.
    queue.SetForwarder(nullptr);

    // Both transfers left in one millisecond under one id, and arrived
    // whole and apart.
    ASSERT_EQ(host->received.size(), static_cast<size_t>(JOINERS));
    EXPECT_EQ(host->received[0].header.transferId, host->received[1].header.transferId);
    int matched = 0;
    for (const sNetPacket& packet : host->received) {
        EXPECT_EQ(packet.header.kind, NETPACKET_SAVE_GAME);
        ASSERT_EQ(packet.header.byteCount, static_cast<int32_t>(NET_MAX_PAYLOAD));
        const std::vector<uint8_t> data(packet.Data().begin(), packet.Data().end());
        // The arrival order is open, so each packet is compared with both patterns. As the
        // patterns differ, a packet adds at most 1, and two intact payloads give 2.
        for (int index = 0; index < JOINERS; ++index) matched += data == Pattern(index) ? 1 : 0;
    }
    EXPECT_EQ(matched, JOINERS);
    // The host knows each sender by the machine that owns its data object.
    std::vector<std::string> senders;
    // Each header's sender is turned back into the line its joiner wrote, so sender 3 must be
    // matched by "sent 3".
    for (const sNetPacket& packet : host->received) senders.push_back("sent " + std::to_string(packet.header.sender));
    for (const std::string& sender : senders) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), sender), lines.end()) << sender;
    }
    EXPECT_NE(senders[0], senders[1]);
    // The forwarded message reached both joiners' queues as the host's.
    EXPECT_EQ(messages, JOINERS);
    for (const std::string& line : lines) {
        if (line.rfind("message ", 0) == 0) {
            EXPECT_EQ(line, "message 45 4711 0");
        }
    }
    // Leaving joiners took their players with them.
    EXPECT_TRUE(host->GetConnections().empty());
    EXPECT_EQ(host->GetPlayerCount(), 0);
    EXPECT_TRUE(log.Contains("NETWORK: player J"));
    host->Shutdown();
    host.reset();
    SetMessageManager(nullptr);
}

}  // namespace
