/*
 * Checks cRtServer from both of its sides: the host's client speaks through in-process calls and
 * joiners through loopback sockets. A test queues messages, lets Run handle them, then reads what
 * each side received and picks it out by type. Clients name objects by their own numbers: an
 * object's creator picks its id, while others see it from 41 up when they introduced 40 client
 * objects. The server's unique id is a third number, the same for everyone. Reads also empty the
 * queues, so several tests read once just to discard setup traffic.
 */
#include "net/server/cRtServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/server/RtServerLibrary.h"
#include "platform/net/Socket.h"
#include "tests/net/server/ServerFixture.h"

namespace {

namespace net = platform::net;
using nettest::Encode;
using nettest::RawClient;
using Messages = std::vector<std::vector<uint8_t>>;

// Expects exactly one message of the type and decodes the first. When there is none it returns a
// default record, so the test goes on to report its other checks instead of indexing an empty
// vector.
template <class Record>
Record Only(const Messages& messages, uint8_t type) {
    const Messages chosen = RawClient::OfType(messages, type);
    EXPECT_EQ(chosen.size(), 1u) << "messages of type " << static_cast<int>(type);
    return chosen.empty() ? Record() : RawClient::Decoded<Record>(chosen[0]);
}

class RtServerLibraryTest : public nettest::EngineFixture {};

// The library's contract: started, a MACHINE TYPE written, one run, the
// reply read; stopped, it takes and gives nothing.
TEST_F(RtServerLibraryTest, TheServerLibraryAnswersTheHostAndStops) {
    const int32_t port = nettest::FreeGamePort();
    ASSERT_EQ(rt_IntServerDllInit(0, port), 1);
    MSG_MACHINE_TYPE hello;
    hello.clientObjects = 40;
    hello.serverObjects = 200;
    hello.worldId = 3;
    const std::vector<uint8_t> bytes = Encode(MSG_ID_MACHINE_TYPE, hello);
    EXPECT_EQ(rt_IntServerWriteToServer(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
    EXPECT_EQ(rt_IntServerDllRun(), 1);
    uint8_t buffer[4096];
    uint32_t length = sizeof buffer;
    // The third argument is the capacity and length comes back as the bytes copied. The reply is a
    // byte stream that may be cut anywhere: 10 bytes here and the other 38 in the next read make
    // the 48 of one MACHINE TYPE.
    ASSERT_EQ(rt_IntServerReadFromServer(buffer, &length, 10), 1);
    EXPECT_EQ(length, 10u) << "no more than the capacity";
    uint32_t rest = sizeof buffer;
    rt_IntServerReadFromServer(buffer + 10, &rest, sizeof buffer - 10);
    // An assertion that stops the test, since the decode below relies on 48 bytes having been
    // filled. It also shows that nothing else was queued for the host.
    ASSERT_EQ(length + rest, 48u);
    MSG_MACHINE_TYPE reply;
    ASSERT_EQ(msg_DecodeMessage(buffer, 48, reply), 1);
    EXPECT_EQ(reply.header.type, MSG_ID_MACHINE_TYPE);
    EXPECT_EQ(reply.versionMajor, 3);
    EXPECT_EQ(reply.versionMinor, 44);
    EXPECT_EQ(reply.custom, static_cast<uint32_t>(port + 2)) << "the server's UDP port";
    EXPECT_EQ(reply.worldId, 3);
    // The port is the same and the first server is still running, so its sockets must be given up
    // before the new one binds. One exit is then enough, and the second exit below reports -1.
    EXPECT_EQ(rt_IntServerDllInit(0, port), 1) << "a second start replaces the first";
    EXPECT_EQ(rt_IntServerDllExit(), 1);
    EXPECT_EQ(rt_IntServerDllRun(), -1);
    EXPECT_EQ(rt_IntServerWriteToServer(bytes.data(), static_cast<uint32_t>(bytes.size())), -1);
    length = sizeof buffer;
    // Unlike run and write, a read from a stopped server succeeds with length 0, so a caller has
    // to look at the length to learn that nothing came.
    EXPECT_EQ(rt_IntServerReadFromServer(buffer, &length, sizeof buffer), 1);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(rt_IntServerDllExit(), -1);
}

TEST_F(RtServerLibraryTest, AServerWhosePortIsTakenDoesNotStart) {
    const int32_t port = nettest::FreeGamePort();
    const net::SocketHandle squatter = net::OpenSocket(false);
    // Occupies port + 1, where joiners connect, on every interface. The game port itself stays
    // free, so the failure shows that one taken port is enough to stop the start.
    net::Bind(squatter, net::Ipv4Endpoint{0, static_cast<uint16_t>(port + 1)});
    net::Listen(squatter, 1);
    EXPECT_EQ(rt_IntServerDllInit(0, port), -1);
    // A failed start must not leave a half-started server behind for callers of rt_IntServer.
    EXPECT_EQ(rt_IntServer(), nullptr);
    net::CloseSocket(squatter);
}

class RtServerTest : public nettest::ServerFixture {};

TEST_F(RtServerTest, PingsAreEchoedWithTheServersTimeAndNetTimeIsAnswered) {
    HostIntroduce();
    // The clock reads 70536, past the 16 bits of the header's time: 70536 - 65536 = 5000, so the
    // expected values also check the wrap.
    clock_->Set(0x10000 + 5000);
    HostSend(MSG_ID_PING, MSG_HEADER_ONLY{});
    HostSend(MSG_ID_NET_TIME, MSG_HEADER_ONLY{});
    Run();
    const Messages messages = HostReceive();
    EXPECT_EQ(Only<MSG_HEADER_ONLY>(messages, MSG_ID_PING).header.time, 5000);
    // The request carries time 0, so the offset is the server's 5000 less 0.
    EXPECT_EQ(Only<MSG_NET_OFFSET>(messages, MSG_ID_NET_OFFSET).offset, 5000) << "sent at net time 0";
    auto joiner = std::make_unique<RawClient>(static_cast<uint16_t>(port_ + 1));
    // The object maxima are left unset, which makes this a ping connection. It is still verified,
    // but the OBJECT CREATE sent behind it gets no unique id and adds no object.
    MSG_MACHINE_TYPE pings;
    pings.custom = 5;
    joiner->Send(MSG_ID_MACHINE_TYPE, pings);
    joiner->Create(1, OBJ_CLASS_DATA, 4);
    Run();
    const Messages answer = joiner->Receive();
    EXPECT_EQ(Only<MSG_VERIFICATION>(answer, MSG_ID_VERIFICATION).value, 1);
    EXPECT_EQ(RawClient::OfType(answer, MSG_ID_UNIQUE_ID).size(), 0u) << "a ping connection makes no objects";
    EXPECT_EQ(server_->ObjectCount(), 0u);
}

TEST_F(RtServerTest, ObjectsGetUniqueIdsAndAreAnnouncedOnceActiveInEachClientsRange) {
    HostIntroduce();
    // Transport 0 leaves the player object inactive: it gets its unique id at once but is not
    // announced to others. The data object, with transport 4, is active from the start.
    HostCreate(1, OBJ_CLASS_REAL, 0);
    HostCreate(2, OBJ_CLASS_DATA, 4);
    Run();
    Messages host = HostReceive();
    const Messages uniques = RawClient::OfType(host, MSG_ID_UNIQUE_ID);
    ASSERT_EQ(uniques.size(), 2u);
    EXPECT_EQ(RawClient::Decoded<MSG_UNIQUE_ID>(uniques[0]).uniqueId, 1u) << "the host's player object";
    EXPECT_EQ(RawClient::Decoded<MSG_UNIQUE_ID>(uniques[1]).uniqueId, 2u);

    // Joins after the host's objects exist, so what it receives is a replay of the active ones.
    const auto joiner = Join();
    Messages joined = joiner->Receive();
    const MSG_OBJECT_CREATE replayed = Only<MSG_OBJECT_CREATE>(joined, MSG_ID_OBJECT_CREATE);
    EXPECT_EQ(replayed.objectId, 41u) << "the first id of the joiner's server range";
    EXPECT_EQ(replayed.object.uniqueId, 2u);
    EXPECT_EQ(replayed.object.objectClass, OBJ_CLASS_DATA) << "the inactive player object is not announced";

    // Activation is what announces the player. The joiner sees it as 42 although its unique id is
    // 1, because ids in a client's range follow the order of announcement.
    MSG_OBJECT_CONTROL activate;
    activate.object = 1;
    activate.control = 2;
    activate.transport = 1;
    HostSend(MSG_ID_OBJECT_CONTROL, activate);
    // Handled in the same pass as the activation. The joiner gets unique id 3 for its own object,
    // and the host sees that object as 41, the first id after its own 40.
    joiner->Create(1, OBJ_CLASS_REAL, 1);
    Run();
    joined = joiner->Receive();
    const MSG_OBJECT_CREATE player = Only<MSG_OBJECT_CREATE>(joined, MSG_ID_OBJECT_CREATE);
    EXPECT_EQ(player.objectId, 42u);
    EXPECT_EQ(player.object.uniqueId, 1u);
    EXPECT_EQ(player.object.transport, 1);
    EXPECT_EQ(Only<MSG_UNIQUE_ID>(joined, MSG_ID_UNIQUE_ID).uniqueId, 3u);
    host = HostReceive();
    const MSG_OBJECT_CREATE joinerPlayer = Only<MSG_OBJECT_CREATE>(host, MSG_ID_OBJECT_CREATE);
    EXPECT_EQ(joinerPlayer.objectId, 41u);
    EXPECT_EQ(joinerPlayer.object.uniqueId, 3u);
    // The record is marked as not owned for the receiver, whatever the creator sent.
    EXPECT_EQ(joinerPlayer.object.owned, 0);
}

TEST_F(RtServerTest, ADirectedDataUpdateReachesOnlyTheListedOwnerUnderItsOwnId) {
    HostIntroduce();
    HostCreate(1, OBJ_CLASS_DATA, 4);
    Run();
    // The joining order matters: the host's first announcement is taken below to be the first
    // joiner's player.
    const auto first = Join();
    const auto second = Join();
    first->Create(1, OBJ_CLASS_REAL, 1);
    second->Create(1, OBJ_CLASS_REAL, 1);
    Run();
    first->Receive();
    second->Receive();
    const Messages announced = RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE);
    ASSERT_EQ(announced.size(), 2u);
    const uint32_t firstPlayer = RawClient::Decoded<MSG_OBJECT_CREATE>(announced[0]).objectId;
    // List and update both use the host's numbers: its own data object is 1 and the first joiner's
    // player is the id it was announced under. The server translates, so the same data object
    // arrives as 41.
    MSG_OBJ_ID_LIST list;
    list.selector = ID_LIST_DIRECTED;
    list.referenceId = 1;
    list.count = 1;
    list.ids[0] = firstPlayer;
    HostSend(MSG_ID_OBJ_ID_LIST, list);
    MSG_DATA_UPDATE update;
    update.timestamp = 777;
    update.dataId = 1;
    update.dataSize = 4;
    std::memcpy(update.data, "ping", 4);
    // Sent after the list, so that the list is in place when the update is handled.
    HostSend(MSG_ID_DATA_UPDATE, update);
    Run();
    const MSG_DATA_UPDATE arrived = Only<MSG_DATA_UPDATE>(first->Receive(), MSG_ID_DATA_UPDATE);
    EXPECT_EQ(arrived.dataId, 41u) << "the host's data object as the first joiner knows it";
    // The sender's timestamp passes through unchanged, while the object id is rewritten.
    EXPECT_EQ(arrived.timestamp, 777);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(arrived.data), arrived.dataSize), "ping");
    EXPECT_TRUE(RawClient::OfType(second->Receive(50), MSG_ID_DATA_UPDATE).empty());
    EXPECT_TRUE(RawClient::OfType(HostReceive(), MSG_ID_DATA_UPDATE).empty()) << "not back to the sender";
}

TEST_F(RtServerTest, ALeavingClientTakesItsObjectsWithIt) {
    HostIntroduce();
    Run();
    // The host made no objects, so the counts below are the joiner's alone.
    auto joiner = Join();
    joiner->Create(1, OBJ_CLASS_REAL, 1);
    joiner->Create(2, OBJ_CLASS_DATA, 4);
    Run();
    const Messages created = RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(server_->ObjectCount(), 2u);
    joiner->Kill();
    Run();
    const Messages deleted = RawClient::OfType(HostReceive(), MSG_ID_OBJECT_DELETE);
    ASSERT_EQ(deleted.size(), 2u);
    // The deletes use the ids the host knows, 41 and 42, in the order of creation.
    EXPECT_EQ(RawClient::Decoded<MSG_OBJECT_DELETE>(deleted[0]).objectId, 41u);
    EXPECT_EQ(RawClient::Decoded<MSG_OBJECT_DELETE>(deleted[1]).objectId, 42u);
    EXPECT_EQ(server_->ObjectCount(), 0u);
    // The in-process client counts as a connection, so 1 means that just the host is left.
    EXPECT_EQ(server_->ConnectionCount(), 1u);
    // The host's range starts at 41 and holds 200 ids. With 41 and 42 freed, the next object still
    // gets 43, so an id just deleted does not name a different object straight away.
    auto again = Join();
    again->Create(1, OBJ_CLASS_REAL, 1);
    Run();
    const Messages recreated = RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE);
    ASSERT_EQ(recreated.size(), 1u);
    EXPECT_EQ(RawClient::Decoded<MSG_OBJECT_CREATE>(recreated[0]).objectId, 43u)
        << "freed ids come back only after the fresh ones";
}

// Only an object's creator changes it: another machine's deletes, controls,
// updates and lists of it change nothing and reach nobody, and are logged
// once for the connection. The creator's own changes reach the others.
TEST_F(RtServerTest, OnlyTheCreatorChangesAnObject) {
    HostIntroduce();
    HostCreate(1, OBJ_CLASS_REAL, 1);
    HostCreate(2, OBJ_CLASS_DATA, 4);
    Run();
    const auto witness = Join();
    const auto forger = Join();
    witness->Create(1, OBJ_CLASS_REAL, 1);
    Run();
    // Empties all three queues, so that the later checks for silence see nothing left over from
    // joining.
    witness->Receive();
    forger->Receive();
    HostReceive();
    MSG_OBJECT_DELETE deletion;
    MSG_OBJECT_CONTROL control;
    control.control = 2;
    control.transport = 0;
    MSG_DATA_UPDATE data;
    data.dataSize = 4;
    std::memcpy(data.data, "evil", 4);
    MSG_REAL_UPDATE real;
    real.selector = REAL_SEL_POSITION;
    real.real.position[0] = 666.0f;
    MSG_OBJ_ID_LIST list;
    list.selector = ID_LIST_DIRECTED;
    list.count = 1;
    // Object 43 is one the forger really knows, so a list is refused for the object it belongs to
    // and not for an unknown entry.
    list.ids[0] = 43;
    // The forger knows the host's player as 41, its data as 42 and the
    // witness's player as 43.
    for (uint32_t target : {41u, 42u, 43u}) {
        real.object = target;
        forger->Send(MSG_ID_REAL_UPDATE, real);
        data.dataId = target;
        forger->Send(MSG_ID_DATA_UPDATE, data);
        list.referenceId = target;
        forger->Send(MSG_ID_OBJ_ID_LIST, list);
        control.object = target;
        forger->Send(MSG_ID_OBJECT_CONTROL, control);
        deletion.objectId = target;
        forger->Send(MSG_ID_OBJECT_DELETE, deletion);
    }
    Run();
    EXPECT_EQ(server_->ObjectCount(), 3u);
    EXPECT_TRUE(HostReceive().empty()) << "nothing reached the host";
    EXPECT_TRUE(witness->Receive(50).empty()) << "nor the witness";
    const std::string log = Log();
    // The loop starts with 41, so the one line in the log names that object.
    const std::string refusal = "may not change object 41, which another machine created";
    EXPECT_NE(log.find(refusal), std::string::npos);
    // Searches on from the end of the first refusal for the part common to all of them; a hit
    // would mean that a later message was logged too.
    EXPECT_EQ(log.find("which another machine created", log.find(refusal) + refusal.size()), std::string::npos)
        << "logged once";

    // The same kinds of message from the creator now pass. The host's objects 2 and 1 are 42 and
    // 41 to the witness, and the delete takes the count from 3 to 2.
    deletion.objectId = 2;
    HostSend(MSG_ID_OBJECT_DELETE, deletion);
    control.object = 1;
    control.transport = 3;
    HostSend(MSG_ID_OBJECT_CONTROL, control);
    Run();
    const Messages seen = witness->Receive();
    EXPECT_EQ(Only<MSG_OBJECT_DELETE>(seen, MSG_ID_OBJECT_DELETE).objectId, 42u);
    EXPECT_EQ(Only<MSG_OBJECT_CONTROL>(seen, MSG_ID_OBJECT_CONTROL).object, 41u);
    EXPECT_EQ(server_->ObjectCount(), 2u);
}

// Connections that never introduce themselves do not keep joiners out, and
// go after a few seconds; introduced joiners are held to the limit.
TEST_F(RtServerTest, SilentConnectionsTimeOutAndLeaveRoomForJoiners) {
    HostIntroduce();
    Run();
    std::vector<std::unique_ptr<RawClient>> silent;
    for (size_t index = 0; index < cRtServer::kMaxJoiners + 8; ++index) {
        silent.push_back(std::make_unique<RawClient>(static_cast<uint16_t>(port_ + 1)));
        // Runs after every fourth connection, so that the server takes them in small groups
        // instead of leaving all of them waiting to be accepted.
        if (index % 4 == 3) Run();
    }
    const auto joiner = Join();
    EXPECT_EQ(RawClient::OfType(joiner->Receive(), MSG_ID_MACHINE_TYPE).size(), 1u) << "admitted";
    // The silent connections are kMaxJoiners + 8; the joiner and the host add two. The limit
    // therefore does not count connections without an introduction.
    EXPECT_EQ(server_->ConnectionCount(), cRtServer::kMaxJoiners + 10);
    // The clock stood still while they connected, so all silent ones expire together: nothing
    // happens at kIntroductionMs - 1 and they go one millisecond later.
    clock_->Advance(cRtServer::kIntroductionMs - 1);
    Run();
    EXPECT_EQ(server_->ConnectionCount(), cRtServer::kMaxJoiners + 10);
    clock_->Advance(1);
    Run();
    EXPECT_EQ(server_->ConnectionCount(), 2u) << "the host and the joiner";
    // The client has to read before PeerClosed can report that the server closed the connection.
    silent.front()->Receive();
    EXPECT_TRUE(silent.front()->PeerClosed());

    std::vector<std::unique_ptr<RawClient>> joiners;
    // Starts at 1 because the joiner admitted above already holds a place. With the host, the full
    // house is kMaxJoiners + 1 connections.
    for (size_t index = 1; index < cRtServer::kMaxJoiners; ++index) joiners.push_back(Join());
    EXPECT_EQ(server_->ConnectionCount(), cRtServer::kMaxJoiners + 1);
    // Its introduction is well formed, so the limit alone keeps it out, and it is closed without
    // even a MACHINE TYPE in reply.
    const auto oneTooMany = Join();
    Run();
    EXPECT_TRUE(oneTooMany->Receive().empty());
    EXPECT_TRUE(oneTooMany->PeerClosed());
    EXPECT_EQ(server_->ConnectionCount(), cRtServer::kMaxJoiners + 1);
}

// A joiner that makes objects without end owns only its quota, so the
// others' objects still find room at every receiver; a receiver whose range
// is full is told of what waited as soon as room comes back.
TEST_F(RtServerTest, AFloodersObjectsDoNotStarveALaterJoiner) {
    HostIntroduce();
    Run();
    RawClient flooder(static_cast<uint16_t>(port_ + 1));
    // A range of 1000 makes every id from 1 to 1000 valid, so the quota alone can stop the
    // creates.
    flooder.Introduce(1000, 1000);
    for (uint32_t id = 1; id <= 1000; ++id) {
        flooder.Create(id, OBJ_CLASS_DATA, 4);
        // A pass after every 50 creates keeps the unread data on the socket small.
        if (id % 50 == 0) Run();
    }
    Run();
    EXPECT_EQ(RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE).size(), cRtServer::kObjectQuota);
    const auto later = Join();
    later->Create(1, OBJ_CLASS_REAL, 1);
    Run();
    // The host introduced 200 server objects, so this holds as long as kObjectQuota stays below
    // 200 and leaves an id for the later player.
    EXPECT_EQ(RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE).size(), 1u) << "the later joiner's player";

    RawClient narrow(static_cast<uint16_t>(port_ + 1));
    // The range is exactly one quota wide. The flooder's objects fill it, and the later joiner's
    // player, one object more, has to wait.
    narrow.Introduce(40, cRtServer::kObjectQuota);
    Run();
    EXPECT_EQ(RawClient::OfType(narrow.Receive(), MSG_ID_OBJECT_CREATE).size(), cRtServer::kObjectQuota);
    flooder.Kill();
    // Two passes leave room for both steps: the deletes that free the range and the announcement
    // of the object that waited.
    Run();
    Run();
    const Messages seen = narrow.Receive();
    EXPECT_EQ(RawClient::OfType(seen, MSG_ID_OBJECT_DELETE).size(), cRtServer::kObjectQuota);
    // The object was announced long before to others, so it comes here because ids were freed and
    // not because it is new.
    ASSERT_EQ(RawClient::OfType(seen, MSG_ID_OBJECT_CREATE).size(), 1u) << "the player that waited";
    EXPECT_EQ(Only<MSG_OBJECT_CREATE>(seen, MSG_ID_OBJECT_CREATE).object.objectClass, OBJ_CLASS_REAL);
}

// Two machines behind one address: the second cannot take the UDP port
// the first declared, so the first's datagrams stay its own.
TEST_F(RtServerTest, AUdpPortAlreadyTakenIsRefused) {
    HostIntroduce();
    HostCreate(1, OBJ_CLASS_REAL, 1);
    Run();
    HostReceive();
    RawClient owner(static_cast<uint16_t>(port_ + 1));
    const uint16_t udpPort = owner.OpenUdp();
    owner.Introduce(40, 200, 1, udpPort);
    owner.Create(1, OBJ_CLASS_DATA, 4);
    // Sent before the server has announced anything: 41 is known beforehand because the host's
    // player is the oldest object and takes the first id of the range.
    owner.Direct(1, {41});
    RawClient impostor(static_cast<uint16_t>(port_ + 1));
    impostor.Introduce(40, 200, 1, udpPort);
    impostor.Create(1, OBJ_CLASS_DATA, 4);
    impostor.Direct(1, {41});
    Run();
    const Messages created = RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE);
    // The second machine is still admitted and its object made; what it loses is the declared UDP
    // port.
    ASSERT_EQ(created.size(), 2u);
    const uint32_t ownersData = RawClient::Decoded<MSG_OBJECT_CREATE>(created[0]).objectId;
    // Both machines call their data object 1, so the datagram's source alone decides which is
    // meant. Credited to the wrong connection, it would reach the host under the other object's
    // id.
    MSG_DATA_UPDATE update;
    update.dataId = 1;
    update.dataSize = 2;
    std::memcpy(update.data, "me", 2);
    const std::vector<uint8_t> datagram = Encode(MSG_ID_DATA_UPDATE, update);
    net::SendTo(owner.Udp(), datagram.data(), datagram.size(),
                net::Ipv4Endpoint{nettest::kLoopback, static_cast<uint16_t>(port_ + 2)});
    Run();
    EXPECT_EQ(Only<MSG_DATA_UPDATE>(HostReceive(), MSG_ID_DATA_UPDATE).dataId, ownersData);
    EXPECT_NE(Log().find("declares UDP port " + std::to_string(udpPort)), std::string::npos);
}

// A directed list sent over TCP and the data update sent after it over UDP
// arrive in one pass: the list is in place when the update is handled.
TEST_F(RtServerTest, TcpMessagesAreHandledBeforeTheDatagramsThatFollowThem) {
    HostIntroduce();
    HostCreate(1, OBJ_CLASS_REAL, 1);
    Run();
    HostReceive();
    RawClient joiner(static_cast<uint16_t>(port_ + 1));
    const uint16_t udpPort = joiner.OpenUdp();
    joiner.Introduce(40, 200, 1, udpPort);
    joiner.Create(1, OBJ_CLASS_DATA, 4);
    // This pass makes the UDP port and the object known, which leaves the directed list as the one
    // thing still to be settled.
    Run();
    HostReceive();
    // List and datagram both wait for the same Run. Read in the other order, the update would be
    // handled while its object had no receivers.
    joiner.Direct(1, {41});
    MSG_DATA_UPDATE update;
    update.dataId = 1;
    update.dataSize = 5;
    std::memcpy(update.data, "first", 5);
    const std::vector<uint8_t> datagram = Encode(MSG_ID_DATA_UPDATE, update);
    net::SendTo(joiner.Udp(), datagram.data(), datagram.size(),
                net::Ipv4Endpoint{nettest::kLoopback, static_cast<uint16_t>(port_ + 2)});
    Run();
    const MSG_DATA_UPDATE arrived = Only<MSG_DATA_UPDATE>(HostReceive(), MSG_ID_DATA_UPDATE);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(arrived.data), arrived.dataSize), "first");
}

// A flood of datagrams that the server ignores, or whose checksum is
// wrong, writes a few lines a second and a count of the rest.
TEST_F(RtServerTest, AFloodOfBadDatagramsWritesAFewLines) {
    HostIntroduce();
    Run();
    RawClient joiner(static_cast<uint16_t>(port_ + 1));
    const uint16_t udpPort = joiner.OpenUdp();
    joiner.Introduce(40, 200, 1, udpPort);
    // Never introduces itself, so its datagrams belong to no connection. The two senders thus
    // exercise two separate log lines: a bad checksum from a known client and an ignored datagram.
    RawClient stranger(static_cast<uint16_t>(port_ + 1));
    stranger.OpenUdp();
    Run();
    std::vector<uint8_t> damaged = Encode(MSG_ID_NET_TIME, MSG_HEADER_ONLY{});
    // Changes a header byte after encoding, so the checksum no longer matches.
    damaged[1] ^= 0x5A;
    const net::Ipv4Endpoint server{nettest::kLoopback, static_cast<uint16_t>(port_ + 2)};
    // The clock stands still through the rounds, so all 200 datagrams of each sender fall within
    // one second of logging.
    for (int round = 0; round < 4; ++round) {
        for (int copy = 0; copy < 50; ++copy) {
            net::SendTo(joiner.Udp(), damaged.data(), damaged.size(), server);
            net::SendTo(stranger.Udp(), damaged.data(), damaged.size(), server);
        }
        Run();
    }
    clock_->Advance(1000);
    // One more from each sender in the next second gives both kinds of line the occasion to report
    // how many were held back.
    net::SendTo(joiner.Udp(), damaged.data(), damaged.size(), server);
    net::SendTo(stranger.Udp(), damaged.data(), damaged.size(), server);
    Run();
    const std::string log = Log();
    const auto count = [&log](const std::string& text) {
        size_t found = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
        return found;
    };
    EXPECT_LE(count("with a bad checksum from connection"), 6u);
    EXPECT_LE(count("msg_ValidateChecksum, bad checksum"), 6u);
    // The line break keeps the summary line, which goes on after the word, out of this count.
    EXPECT_LE(count("ignored\n"), 6u);
    EXPECT_NE(log.find("bad checksum lines held back"), std::string::npos);
    EXPECT_NE(log.find("ignored datagram lines held back"), std::string::npos);
}

TEST_F(RtServerTest, ClientsOfOtherWorldsDoNotSeeEachOther) {
    HostIntroduce(1);
    HostCreate(1, OBJ_CLASS_DATA, 4);
    Run();
    // The host's object is active and would be replayed to a joiner of world 1; world 2 alone
    // makes the difference.
    const auto elsewhere = Join(2);
    EXPECT_TRUE(RawClient::OfType(elsewhere->Receive(50), MSG_ID_OBJECT_CREATE).empty());
}

TEST_F(RtServerTest, HostileMessagesAreRefusedAndTheServerGoesOn) {
    HostIntroduce();
    HostCreate(1, OBJ_CLASS_DATA, 4);
    Run();
    HostReceive();
    // Sends a create without an introduction. It stays connected to the end of the test and so
    // counts among the connections below.
    auto early = std::make_unique<RawClient>(static_cast<uint16_t>(port_ + 1));
    early->Create(1, OBJ_CLASS_DATA, 4);
    Run();
    EXPECT_NE(Log().find("OBJ CREATE before MACHINE TYPE"), std::string::npos);
    const auto joiner = Join();
    joiner->Receive();
    MSG_OBJECT_CREATE wrongClass;
    wrongClass.objectId = 3;
    wrongClass.object.objectClass = 5;
    // Valid ids for this joiner are 1 to 40. Ids 0 and 41 fall on either side and are refused for
    // the same reason, so just the first is logged; 99 and 77 name objects it was never told of.
    const std::vector<std::vector<uint8_t>> attempts = {
        [] {
            MSG_OBJECT_CREATE zero;
            zero.object.objectClass = OBJ_CLASS_DATA;
            return Encode(MSG_ID_OBJECT_CREATE, zero);
        }(),
        [] {
            MSG_OBJECT_CREATE outside;
            outside.objectId = 41;
            outside.object.objectClass = OBJ_CLASS_DATA;
            return Encode(MSG_ID_OBJECT_CREATE, outside);
        }(),
        Encode(MSG_ID_OBJECT_CREATE, wrongClass),
        [] {
            MSG_DATA_UPDATE update;
            update.dataId = 99;
            update.dataSize = 1;
            return Encode(MSG_ID_DATA_UPDATE, update);
        }(),
        [] {
            MSG_OBJ_ID_LIST list;
            list.selector = ID_LIST_DIRECTED;
            list.referenceId = 77;
            return Encode(MSG_ID_OBJ_ID_LIST, list);
        }(),
        [] {
            std::vector<uint8_t> cut = Encode(MSG_ID_OBJECT_CONTROL, MSG_OBJECT_CONTROL{});
            // The size byte agrees with the nine bytes sent, so the message is too short for its
            // type yet the ones behind it still start where the server expects them.
            cut[0] = 9;
            cut.resize(9);
            return cut;
        }(),
        Encode(MSG_ID_MACHINE_TYPE, MSG_MACHINE_TYPE{}),
    };
    for (const std::vector<uint8_t>& attempt : attempts) joiner->SendBytes(attempt);
    joiner->Create(2, OBJ_CLASS_DATA, 4);
    // A repeat of an id in use: one unique id comes back and the count rises by one, not two.
    joiner->Create(2, OBJ_CLASS_DATA, 4);
    Run();
    EXPECT_EQ(server_->ObjectCount(), 2u) << "only the host's object and the joiner's object 2";
    EXPECT_EQ(RawClient::OfType(joiner->Receive(), MSG_ID_UNIQUE_ID).size(), 1u);
    const std::string log = Log();
    EXPECT_NE(log.find("object id 0 from connection"), std::string::npos);
    EXPECT_EQ(log.find("object id 41 from connection"), std::string::npos) << "a refusal of a kind is logged once";
    EXPECT_NE(log.find("of class 5 from connection"), std::string::npos);
    EXPECT_NE(log.find("names object 99, which it does not know"), std::string::npos);
    EXPECT_NE(log.find("second MACHINE TYPE"), std::string::npos);
    // The size byte says 3, less than a header. With no size to skip by, the stream cannot be
    // followed further, so this ends the connection where the refusals above did not.
    joiner->SendBytes({3, 0, 0, 0});
    Run();
    // The host and the early client remain; the closed joiner took its object 2 with it.
    EXPECT_EQ(server_->ConnectionCount(), 2u) << "a size below the header closes the connection";
    EXPECT_EQ(server_->ObjectCount(), 1u);
    MSG_DATA_UPDATE update;
    update.dataId = 1;
    HostSend(MSG_ID_DATA_UPDATE, update);
    Run();
    EXPECT_EQ(server_->ObjectCount(), 1u);
}

TEST_F(RtServerTest, SearchesAreAnsweredWithTheWorldsInUse) {
    HostIntroduce(1);
    const auto joiner = Join(4);
    // Connected but not introduced, so it belongs to no world and raises none of the counts below.
    RawClient searcher(static_cast<uint16_t>(port_ + 1));
    const uint16_t replyPort = searcher.OpenUdp();
    MSG_LOOK_FOR_SERVERS look;
    // The answer goes to the port named in the request, so the searcher has to be listening there
    // first.
    look.replyPort = replyPort;
    const std::vector<uint8_t> request = Encode(MSG_ID_LOOK_FOR_SERVERS, look);
    const net::Ipv4Endpoint beacon{nettest::kLoopback, static_cast<uint16_t>(port_ + 6)};
    std::vector<uint8_t> damaged = request;
    // One flipped bit spoils the checksum. The damaged copy is sent ahead of the good one, so it
    // must be dropped without holding up the next.
    damaged[9] ^= 1;
    net::SendTo(searcher.Udp(), damaged.data(), damaged.size(), beacon);
    net::SendTo(searcher.Udp(), request.data(), request.size(), beacon);
    Run();
    const Messages replies = searcher.ReceiveDatagrams();
    ASSERT_EQ(replies.size(), 1u) << "the damaged request is not answered";
    sRtServerInfo found;
    ByteReader reader(replies[0].data(), replies[0].size());
    ASSERT_TRUE(msg_UnpackServerBeacon(reader, found));
    EXPECT_EQ(found.port, port_);
    ASSERT_EQ(found.worldCount, 2);
    // The host is counted like a joiner: world 1 has it alone and world 4 has the one joiner.
    EXPECT_EQ(found.worlds[0].worldId, 1);
    EXPECT_EQ(found.worlds[0].clients, 1);
    EXPECT_EQ(found.worlds[1].worldId, 4);
    EXPECT_EQ(found.worlds[1].clients, 1);
}

// At the game port itself a machine may only ping: a MACHINE TYPE with
// zero maxima is verified and its pings echoed; one that asks for objects
// is closed.
TEST_F(RtServerTest, TheGamePortTakesPingsOnly) {
    // Connects to port_ itself, where the other tests use port_ + 1.
    RawClient pinger(static_cast<uint16_t>(port_));
    ASSERT_TRUE(pinger.Connected());
    pinger.Introduce(0, 0, 0, 5);
    pinger.Send(MSG_ID_PING, MSG_HEADER_ONLY{});
    Run();
    const Messages answers = pinger.Receive();
    EXPECT_EQ(Only<MSG_VERIFICATION>(answers, MSG_ID_VERIFICATION).value, 1);
    EXPECT_EQ(RawClient::OfType(answers, MSG_ID_PING).size(), 1u);
    // The server gives its machine as 1, while the fixture's host introduces itself as 2.
    EXPECT_EQ(Only<MSG_MACHINE_TYPE>(answers, MSG_ID_MACHINE_TYPE).machine, 1);

    RawClient joiner(static_cast<uint16_t>(port_));
    joiner.Introduce(40, 200);
    // Follows straight behind the introduction that gets the connection closed, so it also shows
    // that messages already queued make no object.
    joiner.Create(1, OBJ_CLASS_DATA, 4);
    Run();
    Run();
    EXPECT_TRUE(joiner.Receive().empty());
    EXPECT_TRUE(joiner.PeerClosed());
    EXPECT_EQ(server_->ObjectCount(), 0u);
    EXPECT_NE(Log().find("at the ping port asks for objects; it is closed"), std::string::npos);
}

TEST_F(RtServerTest, TheHostCanDropAJoinerAndSeeWhereItCameFrom) {
    HostIntroduce();
    HostCreate(1, OBJ_CLASS_REAL, 1);
    Run();
    const auto joiner = Join();
    joiner->Create(1, OBJ_CLASS_REAL, 1);
    Run();
    joiner->Receive();
    // The joiner's first object gets the first unique id after the two kept
    // for the host's player and data objects.
    constexpr uint32_t joinerObject = cRtServer::kHostDataUnique + 1;
    // Sixteen bytes hold the longest dotted address, 15 characters, and its terminating zero.
    char address[16];
    EXPECT_TRUE(server_->ObservedAddress(joinerObject, address, sizeof address));
    EXPECT_STREQ(address, "127.0.0.1");
    EXPECT_TRUE(server_->ObservedAddress(1, address, sizeof address)) << "the host's own object";
    // No object has the unique id 9, so there is no address to report.
    EXPECT_FALSE(server_->ObservedAddress(9, address, sizeof address));
    EXPECT_FALSE(server_->Drop(1)) << "the host is never dropped";
    EXPECT_TRUE(server_->Drop(joinerObject));
    // Checked before the next Run, so Drop closes the connection itself; the host learns of the
    // deleted object in the pass that follows.
    EXPECT_EQ(server_->ConnectionCount(), 1u);
    Run();
    EXPECT_EQ(RawClient::OfType(HostReceive(), MSG_ID_OBJECT_DELETE).size(), 1u);
    EXPECT_TRUE(joiner->Receive(50).empty()) << "the connection was closed";
    // The object went with its connection, so a second drop finds nothing to act on.
    EXPECT_FALSE(server_->Drop(joinerObject));
}

TEST_F(RtServerTest, UpdatesTravelByUdpOnceAClientAsksAndLostOnesAreSentAgain) {
    HostIntroduce();
    HostCreate(1, OBJ_CLASS_DATA, 4);
    Run();
    RawClient joiner(static_cast<uint16_t>(port_ + 1));
    const uint16_t udpPort = joiner.OpenUdp();
    joiner.Introduce(40, 200, 1, udpPort);
    joiner.Create(1, OBJ_CLASS_REAL, 1);
    // Declaring a UDP port is one step and opening channel 1 is another; the joiner does both
    // before the host sends its update.
    MSG_OPEN_CHANNEL open;
    open.channel = 1;
    joiner.Send(MSG_ID_OPEN_CHANNEL, open);
    Run();
    joiner.Receive();
    // Using at(0) ends the test with an exception if the announcement is absent, where plain
    // indexing would read past the end.
    const uint32_t joinerPlayer = RawClient::Decoded<MSG_OBJECT_CREATE>(
                                      RawClient::OfType(HostReceive(), MSG_ID_OBJECT_CREATE).at(0))
                                      .objectId;
    MSG_OBJ_ID_LIST list;
    list.selector = ID_LIST_DIRECTED;
    list.referenceId = 1;
    list.count = 1;
    list.ids[0] = joinerPlayer;
    HostSend(MSG_ID_OBJ_ID_LIST, list);
    MSG_DATA_UPDATE update;
    update.dataId = 1;
    update.dataSize = 1;
    HostSend(MSG_ID_DATA_UPDATE, update);
    Run();
    Messages datagrams = joiner.ReceiveDatagrams();
    ASSERT_EQ(datagrams.size(), 1u);
    EXPECT_EQ(datagrams[0][3], MSG_ID_DATA_UPDATE);
    EXPECT_EQ(msg_CheckMessage(datagrams[0].data(), datagrams[0][0]), 1);
    // The sequence number is the third byte of the datagram and is what the client quotes to get
    // it again.
    const uint8_t sequence = datagrams[0][2];
    EXPECT_TRUE(RawClient::OfType(joiner.Receive(50), MSG_ID_DATA_UPDATE).empty()) << "not on TCP too";
    MSG_RETRANSMIT again;
    // Low and high are the two ends of a range; equal values ask for a single message.
    again.low = sequence;
    again.high = sequence;
    const std::vector<uint8_t> request = Encode(MSG_ID_RETRANSMIT, again);
    const net::Ipv4Endpoint server{nettest::kLoopback, static_cast<uint16_t>(port_ + 2)};
    net::SendTo(joiner.Udp(), request.data(), request.size(), server);
    // Sends the same request from a socket the server does not know. Were it honoured, the joiner
    // would receive a second copy and the count below would be 2.
    RawClient stranger(static_cast<uint16_t>(port_ + 1));
    stranger.OpenUdp();
    net::SendTo(stranger.Udp(), request.data(), request.size(), server);
    Run();
    datagrams = joiner.ReceiveDatagrams();
    ASSERT_EQ(datagrams.size(), 1u) << "sent again once, for the client itself only";
    // The repeat keeps its old sequence number, so the client can match it to the gap it asked
    // about.
    EXPECT_EQ(datagrams[0][2], sequence);
    EXPECT_NE(Log().find("SRV: datagram from 127.0.0.1 port"), std::string::npos);
}

}  // namespace
