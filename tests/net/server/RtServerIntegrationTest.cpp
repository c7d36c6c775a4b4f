/*
 * Plays the host in the test process and a complete joining engine in a forked child, joined by
 * real sockets and by two pipes for talk outside the protocol. The host makes its objects and then
 * sends the port down the pipe, which releases the child to search, connect, make its own objects
 * and answer the host's data. The test loop runs the in-process server and ticks the host engine,
 * so the host side moves only while that loop turns. Data arrives through one callback into a
 * global that fork gives each process its own copy of.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/engine/RtDiscovery.h"
#include "net/engine/RtEngine.h"
#include "net/engine/RtInternalServer.h"
#include "net/engine/RtObjectApi.h"
#include "net/engine/RtTick.h"
#include "net/server/cRtServer.h"
#include "platform/time/Clock.h"
#include "tests/net/engine/EngineFixture.h"
#include "tests/net/server/RawClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// A line-based pipe between the test and its joining process.
class Channel {
public:
    // Only the reading end is made non-blocking, so that Heard can be polled from a loop that must
    // keep ticking. The descriptors are borrowed: whoever made the pipes closes them.
    Channel(int in, int out) : in_(in), out_(out) { fcntl(in_, F_SETFL, fcntl(in_, F_GETFL) | O_NONBLOCK); }
    // The line must not be empty, since the reader takes an empty text to mean that nothing has
    // come. A failed write is not reported; the other side then runs into its deadline.
    void Say(const std::string& line) {
        const std::string text = line + "\n";
        if (write(out_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    }
    // The next whole line, or an empty text when none is complete yet.
    std::string Heard() {
        // Each call reads once and hands out one line, keeping the rest. With "a\nb\n" buffered,
        // the first call gives "a" and the next gives "b", even if the pipe is empty by then.
        char chunk[256];
        const ssize_t got = read(in_, chunk, sizeof chunk);
        if (got > 0) buffer_.append(chunk, static_cast<size_t>(got));
        const size_t end = buffer_.find('\n');
        if (end == std::string::npos) return {};
        const std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
    }
    // Polls until a line is complete and gives an empty text when the time runs out.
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

// Holds the data Remember took last, in this process only. It outlives a test: once the host has
// read "reply", a child forked later would start with that text and answer before the host had
// sent anything.
std::string received;

int32_t Remember(uint32_t, uint8_t, sRtObject* record, uint32_t) {
    // The length is taken from the record, so the bytes need no terminator. Each delivery replaces
    // the one before.
    received.assign(reinterpret_cast<const char*>(record->area.data.data), record->area.data.dataLength);
    return 0;
}

// The joining machine: searches, connects over TCP, makes a player and a
// data object, waits for the host's message, answers it and leaves when
// told. Its exit code says how far it got.
int RunJoiner(Channel& channel) {
    // Waiting here keeps the joiner from starting its engine until the host is ready. A timeout
    // gives an empty text, which atoi turns into 0, and so ends with exit code 10.
    const int32_t port = std::atoi(channel.Await(20).c_str());
    if (port <= 0 || rt_NetcoreStart(40, 200) != 1) return 10;
    // Points the search at this machine, where the host runs, instead of at the whole network.
    std::strcpy(g_RtEngine.beaconAddress, "127.0.0.1");
    std::strcpy(g_RtEngine.localIp, "192.0.2.1");
    int32_t count = 0;
    sRtServerInfo* table = nullptr;
    if (rt_NetcoreLookForServers(port, count, table) != 1) return 11;
    // The table is read only when something was found. The host compares this line with "search 1
    // " and its own port.
    channel.Say("search " + std::to_string(count) + " " + std::to_string(count > 0 ? table[0].port : 0));
    if (rt_NetcoreConnect("127.0.0.1", port, 1) != 1) return 12;
    if (rt_SelectChannel(0) != 1) return 13;
    uint32_t player = 0;
    uint32_t data = 0;
    if (rt_CreateObject(player, OBJ_CLASS_REAL, 0, nullptr) != 1 || rt_ObjectControl(player, 1) != 1) return 14;
    if (rt_CreateObject(data, OBJ_CLASS_DATA, 1, nullptr) != 1 || rt_ObjectControl(data, 4) != 1) return 15;
    uint32_t hostPlayer = 0;
    bool answered = false;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        rt_NetcoreTick();
        sRtObjectRef* created = nullptr;
        const int32_t createdCount = rt_GetCreatedObjects(created);
        for (int32_t index = 0; index < createdCount; ++index) {
            if (created[index].objectClass == OBJ_CLASS_DATA) {
                rt_RegisterContinuousUpdate(created[index].id, 0, Remember);
            } else if (created[index].objectClass == OBJ_CLASS_REAL) {
                // Kept as the address for the reply, which is directed at the host's player
                // object.
                hostPlayer = created[index].id;
            }
        }
        // The text stays set after the first delivery, so the flag is what keeps the reply from
        // being sent again on each turn.
        if (!received.empty() && !answered) {
            uint32_t hostUnique = 0;
            uint32_t ownPlayer = 0;
            uint32_t ownData = 0;
            rt_GetObjectUserData(hostPlayer, hostUnique);
            rt_GetObjectUserData(player, ownPlayer);
            rt_GetObjectUserData(data, ownData);
            // Reported before the reply goes out. The host says "leave" only after it has the
            // reply, so by then this line is already in the pipe.
            channel.Say("got " + std::to_string(hostUnique) + " " + std::to_string(ownPlayer) + " " +
                        std::to_string(ownData) + " " + received);
            const uint8_t reply[] = {'r', 'e', 'p', 'l', 'y'};
            // The list comes first because the update goes to the objects it names.
            if (rt_SetDirectedObjectList(data, 1, &hostPlayer) != 1 || rt_DataObjectUpdate(data, 5, reply) != 1) {
                return 16;
            }
            answered = true;
        }
        // Polled on each turn, so the engine keeps ticking while the joiner waits to be dismissed.
        if (channel.Heard() == "leave") {
            rt_NetcoreDisconnect();
            rt_NetcoreDestroy();
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The host never said "leave" within 20 seconds.
    return 17;
}

class RtServerIntegrationTest : public nettest::EngineFixture {};

TEST_F(RtServerIntegrationTest, AHostInProcessAndAJoinerOverTcpShareTheirObjects) {
    // A clock moved by hand would stand still in these loops and could not be shared with another
    // process. It is taken out before the fork, so this holds for both sides.
    platform::SetClock(nullptr);
    int toJoiner[2];
    int fromJoiner[2];
    ASSERT_EQ(pipe(toJoiner), 0);
    ASSERT_EQ(pipe(fromJoiner), 0);
    // The fork comes before the host connects, so the child inherits none of the host's sockets or
    // engine state and can start an engine of its own.
    const pid_t joiner = fork();
    ASSERT_GE(joiner, 0);
    if (joiner == 0) {
        // Each process closes the two pipe ends that the other one uses.
        close(toJoiner[1]);
        close(fromJoiner[0]);
        Channel channel(toJoiner[0], fromJoiner[1]);
        // The child must not return into the test framework, where it would go on to run the
        // remaining tests; _exit also skips the exit handlers and buffers copied from the parent.
        _exit(RunJoiner(channel));
    }
    close(toJoiner[0]);
    close(fromJoiner[1]);
    Channel channel(fromJoiner[0], toJoiner[1]);

    const int32_t port = nettest::FreeGamePort();
    ASSERT_EQ(ConnectHost(port), 1);
    uint32_t player = 0;
    uint32_t data = 0;
    ASSERT_EQ(rt_CreateObject(player, OBJ_CLASS_REAL, 0, nullptr), 1);
    ASSERT_EQ(rt_SetObjectType(player, DR_CUSTOM), 1);
    ASSERT_EQ(rt_CreateObject(data, OBJ_CLASS_DATA, 1, nullptr), 1);
    ASSERT_EQ(rt_ObjectControl(data, 4), 1);
    ASSERT_EQ(rt_ObjectControl(player, 1), 1);
    // The TCP port is the game port plus one. This third machine joins but is never named in a
    // directed list, so a data update reaching it would mean the list was ignored.
    nettest::RawClient bystander(static_cast<uint16_t>(port + 1));
    bystander.Introduce(40, 200, 1);
    // Sent only now, when the server is up and both host objects exist, so the joiner finds them
    // on arrival.
    channel.Say(std::to_string(port));

    std::vector<uint32_t> joinerObjects;
    std::vector<uint32_t> deleted;
    std::vector<std::string> lines;
    uint32_t joinerPlayer = 0;
    bool sent = false;
    bool toldToLeave = false;
    size_t bystanderUpdates = 0;
    // Clears the host's copy only; the child has had its own since the fork.
    received.clear();
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // Ends when both of the joiner's objects are gone. After 30 seconds it ends anyway, and the
    // checks below show what was missing.
    while (Clock::now() < deadline && deleted.size() < 2) {
        // The server shares this thread, so the joiner is served only as often as the loop comes
        // round.
        rt_RunInternalServer();
        rt_NetcoreTick();
        sRtObjectRef* changes = nullptr;
        const int32_t createdCount = rt_GetCreatedObjects(changes);
        for (int32_t index = 0; index < createdCount; ++index) {
            joinerObjects.push_back(changes[index].id);
            if (changes[index].objectClass == OBJ_CLASS_REAL) joinerPlayer = changes[index].id;
            if (changes[index].objectClass == OBJ_CLASS_DATA) rt_RegisterContinuousUpdate(changes[index].id, 0, Remember);
        }
        const int32_t deletedCount = rt_GetDeletedObjects(changes);
        for (int32_t index = 0; index < deletedCount; ++index) deleted.push_back(changes[index].id);
        // With both objects known, joinerPlayer is set and the joiner's data object is already
        // being watched, so its reply cannot arrive before the callback is registered.
        if (!sent && joinerObjects.size() == 2) {
            const uint8_t hello[] = {'h', 'e', 'l', 'l', 'o'};
            ASSERT_EQ(rt_SetDirectedObjectList(data, 1, &joinerPlayer), 1);
            ASSERT_EQ(rt_DataObjectUpdate(data, 5, hello), 1);
            sent = true;
        }
        // An empty text means no further whole line, which ends the draining.
        for (std::string line = channel.Heard(); !line.empty(); line = channel.Heard()) lines.push_back(line);
        bystanderUpdates += nettest::RawClient::OfType(bystander.Receive(0), MSG_ID_DATA_UPDATE).size();
        if (received == "reply" && !toldToLeave) {
            channel.Say("leave");
            toldToLeave = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int status = -1;
    // Cannot hang for long: the joiner's waiting loops have deadlines of their own, after which it
    // exits with a code that is checked below.
    waitpid(joiner, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the joiner's exit code tells where it stopped";
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "search 1 " + std::to_string(port)) << "the unicast search found the host";
    unsigned hostUnique = 0;
    unsigned joinerPlayerUnique = 0;
    unsigned joinerDataUnique = 0;
    char payload[16] = {};
    // The width of 15 leaves room for the terminator in the 16 bytes of payload.
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "got %u %u %u %15s", &hostUnique, &joinerPlayerUnique, &joinerDataUnique,
                          payload),
              4)
        << lines[1];
    EXPECT_EQ(hostUnique, 1u) << "the joiner sees the host's player object as player 1";
    EXPECT_NE(joinerPlayerUnique, 0u);
    EXPECT_NE(joinerDataUnique, 0u);
    EXPECT_NE(joinerPlayerUnique, joinerDataUnique);
    EXPECT_STREQ(payload, "hello");
    EXPECT_EQ(received, "reply");
    EXPECT_EQ(bystanderUpdates, 0u) << "directed updates reach only the listed client";
    uint32_t unique = 0;
    ASSERT_EQ(rt_GetObjectUserData(player, unique), 1);
    EXPECT_EQ(unique, 1u);
    // Exactly two also shows that neither object was announced twice.
    ASSERT_EQ(joinerObjects.size(), 2u);
    for (uint32_t id : joinerObjects) {
        EXPECT_GT(id, 40u) << "the joiner's objects have ids of the host's server range";
    }
    // The order in which the objects are deleted does not matter, so both lists are sorted before
    // they are compared.
    std::sort(deleted.begin(), deleted.end());
    std::sort(joinerObjects.begin(), joinerObjects.end());
    EXPECT_EQ(deleted, joinerObjects) << "leaving, the joiner took both objects with it";
    close(fromJoiner[0]);
    close(toJoiner[1]);
}

// The same joining process, while the host's server is beset: more silent
// connections than joiners may be, and a machine that forges deletes and
// controls of the host's objects and makes objects without end. The joiner
// is still admitted, sees the host's player and is seen by the host.
TEST_F(RtServerIntegrationTest, AJoinerGetsThroughSilentConnectionsAForgerAndAFlooder) {
    platform::SetClock(nullptr);
    // The joining process starts with nothing received.
    received.clear();
    int toJoiner[2];
    int fromJoiner[2];
    ASSERT_EQ(pipe(toJoiner), 0);
    ASSERT_EQ(pipe(fromJoiner), 0);
    const pid_t joiner = fork();
    ASSERT_GE(joiner, 0);
    if (joiner == 0) {
        close(toJoiner[1]);
        close(fromJoiner[0]);
        Channel channel(toJoiner[0], fromJoiner[1]);
        _exit(RunJoiner(channel));
    }
    close(toJoiner[0]);
    close(fromJoiner[1]);
    Channel channel(fromJoiner[0], toJoiner[1]);

    const int32_t port = nettest::FreeGamePort();
    ASSERT_EQ(ConnectHost(port), 1);
    uint32_t player = 0;
    uint32_t data = 0;
    ASSERT_EQ(rt_CreateObject(player, OBJ_CLASS_REAL, 0, nullptr), 1);
    ASSERT_EQ(rt_CreateObject(data, OBJ_CLASS_DATA, 1, nullptr), 1);
    ASSERT_EQ(rt_ObjectControl(data, 4), 1);
    ASSERT_EQ(rt_ObjectControl(player, 1), 1);
    // Held by pointer because a RawClient cannot be copied, and kept to the end of the test so
    // that the connections stay open.
    std::vector<std::unique_ptr<nettest::RawClient>> silent;
    for (size_t index = 0; index < cRtServer::kMaxJoiners + 8; ++index) {
        silent.push_back(std::make_unique<nettest::RawClient>(static_cast<uint16_t>(port + 1)));
        // Running the server after each connect lets it deal with them one by one, so they do not
        // pile up waiting to be accepted.
        rt_RunInternalServer();
    }
    nettest::RawClient hostile(static_cast<uint16_t>(port + 1));
    // Asks for 1000 objects of its own, as many as the flood below creates.
    hostile.Introduce(1000, 200, 1);
    rt_RunInternalServer();
    hostile.Receive();
    MSG_OBJECT_DELETE deletion;
    MSG_OBJECT_CONTROL control;
    control.control = 2;
    // The forging has to come before the flood, which creates ids 41 and 42 as the hostile
    // client's own; after that the same messages would name objects it made itself.
    for (uint32_t target : {41u, 42u}) {
        control.object = target;
        hostile.Send(MSG_ID_OBJECT_CONTROL, control);
        deletion.objectId = target;
        hostile.Send(MSG_ID_OBJECT_DELETE, deletion);
    }
    for (uint32_t id = 1; id <= 1000; ++id) {
        hostile.Create(id, OBJ_CLASS_DATA, 4);
        // The server must empty the stream from this same thread, since SendBytes does not return
        // until everything is written. With 1000 objects that makes 20 runs.
        if (id % 50 == 0) rt_RunInternalServer();
    }
    // The joiner is let loose only now, so it meets a server that is already beset.
    channel.Say(std::to_string(port));

    uint32_t joinerPlayer = 0;
    bool sent = false;
    bool toldToLeave = false;
    bool joinerLeft = false;
    std::vector<std::string> lines;
    received.clear();
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && !joinerLeft) {
        rt_RunInternalServer();
        rt_NetcoreTick();
        // Takes what the server sends to the hostile client, so that its unread messages do not
        // pile up; the result is not needed.
        hostile.Receive(0);
        sRtObjectRef* changes = nullptr;
        const int32_t createdCount = rt_GetCreatedObjects(changes);
        for (int32_t index = 0; index < createdCount; ++index) {
            // The flood consists of data objects only, so an object of this class can only be the
            // joiner's player.
            if (changes[index].objectClass == OBJ_CLASS_REAL) joinerPlayer = changes[index].id;
            if (changes[index].objectClass == OBJ_CLASS_DATA) {
                rt_RegisterContinuousUpdate(changes[index].id, 0, Remember);
            }
        }
        const int32_t deletedCount = rt_GetDeletedObjects(changes);
        for (int32_t index = 0; index < deletedCount; ++index) joinerLeft |= changes[index].id == joinerPlayer;
        // Waits for the player alone. Counting objects, as the first test does, would not work
        // here because objects from the flood could be among them.
        if (!sent && joinerPlayer != 0) {
            const uint8_t hello[] = {'h', 'e', 'l', 'l', 'o'};
            ASSERT_EQ(rt_SetDirectedObjectList(data, 1, &joinerPlayer), 1);
            ASSERT_EQ(rt_DataObjectUpdate(data, 5, hello), 1);
            sent = true;
        }
        for (std::string line = channel.Heard(); !line.empty(); line = channel.Heard()) lines.push_back(line);
        if (received == "reply" && !toldToLeave) {
            channel.Say("leave");
            toldToLeave = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int status = -1;
    waitpid(joiner, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the joiner's exit code tells where it stopped";
    EXPECT_NE(joinerPlayer, 0u) << "the host saw the joiner's player";
    EXPECT_TRUE(joinerLeft);
    ASSERT_GE(lines.size(), 2u);
    unsigned hostUnique = 0;
    // The joiner reports 0 if it never learned of a host player, so 1 shows that the object was
    // still there when it joined.
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "got %u", &hostUnique), 1) << lines[1];
    EXPECT_EQ(hostUnique, 1u) << "the host's player survived the forged delete";
    EXPECT_EQ(received, "reply");
    close(fromJoiner[0]);
    close(toJoiner[1]);
}

}  // namespace
