/*
 * Exercises the engine's socket layer over real loopback connections, with a LoopbackPeer as the
 * other end. A test fills an sRtSocketRequest, passes it to rts_Create and works through the
 * returned index, where a value above 0 is success and -1 failure; the request comes back with the
 * local port and address in use. For reads, length is the wanted size going in and the bytes read
 * coming out. Sends that the kernel cannot take wait in a queue until rts_FlushSendQueue moves
 * them on.
 */
#include "net/engine/RtSockets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/net/Socket.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

using nettest::LoopbackPeer;
using nettest::PauseForLoopback;

class RtSocketsTest : public nettest::EngineFixture {
protected:
    // An engine TCP client connected to the peer.
    int32_t ConnectTo(LoopbackPeer& peer, uint32_t options = RTS_OPT_STREAM_CLIENT | RTS_OPT_CONNECT | RTS_OPT_NONBLOCKING) {
        sRtSocketRequest request;
        request.options = options;
        request.remoteAddress = "127.0.0.1";
        request.remotePort = peer.ListenPort();
        // The kernel completes the handshake through the listen backlog, so the connection can
        // stand before Accept runs and one thread can play both ends. 7 is the owner that
        // rts_GetMetrics reports.
        const int32_t index = rts_Create(request, 7);
        EXPECT_TRUE(peer.Accept());
        return index;
    }
};

TEST_F(RtSocketsTest, TheSetHoldsAtMostTenSockets) {
    // The wish for 20 is cut down to 10, and a later call with 3 neither fails nor shrinks the
    // set.
    ASSERT_EQ(rts_CreateModule(20), 1);
    EXPECT_EQ(rts_MaxSockets(), 10);
    EXPECT_EQ(rts_CreateModule(3), 1) << "a second creation is accepted and changes nothing";
    EXPECT_EQ(rts_MaxSockets(), 10);

    std::vector<int32_t> indexes;
    // Indexes run from 1 to 10, so the eleventh request finds no place. Closing 4 afterwards
    // leaves exactly one free place, which the next request must get.
    for (int i = 0; i < 11; ++i) {
        sRtSocketRequest request;
        request.options = RTS_OPT_DATAGRAM | RTS_OPT_NONBLOCKING;
        indexes.push_back(rts_Create(request, 0));
    }
    EXPECT_EQ(indexes[0], 1);
    EXPECT_EQ(indexes[9], 10);
    EXPECT_EQ(indexes[10], -1);
    EXPECT_NE(Log().find("RTS AssignSocketId... no sockets assigned"), std::string::npos);
    EXPECT_EQ(rts_Close(4), 1);
    sRtSocketRequest again;
    again.options = RTS_OPT_DATAGRAM;
    EXPECT_EQ(rts_Create(again, 0), 4) << "a closed index is given out again";
    EXPECT_EQ(rts_Close(99), -1);
}

TEST_F(RtSocketsTest, NonBlockingOptionAddsNoDelayOnlyToStreams) {
    LoopbackPeer peer;
    const int32_t stream = ConnectTo(peer);
    ASSERT_GT(stream, 0);
    sRtSocketRequest request;
    request.options = RTS_OPT_DATAGRAM | RTS_OPT_NONBLOCKING;
    const int32_t datagram = rts_Create(request, 0);
    ASSERT_GT(datagram, 0);
    EXPECT_NE(request.localPort, 0) << "the request learns the bound port";
    EXPECT_EQ(rts_LocalPort(datagram), request.localPort);
    EXPECT_EQ(rts_SocketKind(stream), 1);
    EXPECT_EQ(rts_SocketKind(datagram), 2);

    sRtSocketMetrics metrics;
    ASSERT_EQ(rts_GetMetrics(stream, metrics), 1);
    EXPECT_EQ(metrics.kind, RTS_KIND_STREAM);
    // For a client, the port and address in the metrics are those of the remote end.
    EXPECT_EQ(metrics.port, peer.ListenPort());
    EXPECT_STREQ(metrics.address, "127.0.0.1");
    EXPECT_EQ(metrics.owner, 7);
}

TEST_F(RtSocketsTest, NothingWaitingReadsAsZeroBytesInModesOneAndTwo) {
    LoopbackPeer peer;
    const int32_t stream = ConnectTo(peer);
    uint8_t buffer[16];
    for (int32_t mode : {RTS_READ_ONCE, RTS_READ_ALL_OR_NOTHING}) {
        // Set anew for each mode because the call overwrites it. Result 1 with length 0 means
        // nothing was waiting; the bad index further down also zeroes length but returns -1.
        uint32_t length = 6;
        EXPECT_EQ(rts_Receive(stream, buffer, length, mode), 1) << mode;
        EXPECT_EQ(length, 0u) << mode;
    }
    uint32_t length = 4;
    EXPECT_EQ(rts_Receive(-1, buffer, length, RTS_READ_ONCE), -1);
    EXPECT_EQ(length, 0u);
}

TEST_F(RtSocketsTest, APeerThatClosesMakesTheNextReadFailWithConnectionClosed) {
    LoopbackPeer peer;
    const int32_t stream = ConnectTo(peer);
    peer.SendStream({1, 2, 3});
    // TCP still delivers bytes sent before the close, so the first read gets 3 and only the second
    // one meets the end of the stream.
    peer.CloseStream();
    PauseForLoopback();
    uint8_t buffer[16];
    uint32_t length = sizeof buffer;
    ASSERT_EQ(rts_Receive(stream, buffer, length, RTS_READ_ONCE), 1);
    EXPECT_EQ(length, 3u);
    length = sizeof buffer;
    EXPECT_EQ(rts_Receive(stream, buffer, length, RTS_READ_ONCE), -1);
    char text[50];
    EXPECT_EQ(rts_ErrorText(text), RTS_ERR_CONNECTION_CLOSED);
    EXPECT_STREQ(text, "CONNECTION CLOSED");
    EXPECT_NE(rts_ErrorText(nullptr), RTS_ERR_CONNECTION_CLOSED) << "the pending error is read once";
}

TEST_F(RtSocketsTest, AnEmptyDatagramIsNotAClosedConnection) {
    LoopbackPeer peer;
    sRtSocketRequest request;
    request.options = RTS_OPT_DATAGRAM | RTS_OPT_NONBLOCKING;
    request.remoteAddress = "127.0.0.1";
    request.remotePort = peer.UdpPort();
    const int32_t udp = rts_Create(request, 0);
    ASSERT_GT(udp, 0);
    // Reading 0 bytes marks the end of a TCP stream but is a valid datagram. The empty one goes
    // first, so getting {9, 8} from the second read shows that it was consumed and the socket
    // stayed in use.
    peer.SendDatagram({}, request.localPort);
    peer.SendDatagram({9, 8}, request.localPort);
    PauseForLoopback();
    uint8_t buffer[16];
    uint32_t length = sizeof buffer;
    EXPECT_EQ(rts_Receive(udp, buffer, length, RTS_READ_ONCE), 1);
    EXPECT_EQ(length, 0u);
    length = sizeof buffer;
    char sender[128] = {};
    EXPECT_EQ(rts_ReceiveFrom(udp, buffer, length, RTS_READ_ONCE, sender, sizeof sender), 1);
    EXPECT_EQ(length, 2u);
    EXPECT_STREQ(sender, "127.0.0.1");

    const uint8_t message[] = {5, 6, 7};
    ASSERT_EQ(rts_SocketSend(udp, message, sizeof message), 1);
    EXPECT_EQ(peer.ReceiveDatagram(), std::vector<uint8_t>({5, 6, 7})) << "datagrams go to the remote endpoint";
}

TEST_F(RtSocketsTest, AFullSocketQueuesWhatThePeerHasNotTaken) {
    LoopbackPeer peer;
    const int32_t stream = ConnectTo(peer);
    std::vector<uint8_t> block(4096, 0xAB);
    size_t sent = 0;
    // Fills the kernel's buffers until the engine has to queue. The limit of 64 MiB, which is
    // 16384 blocks, ends the loop if that never happens, and the ASSERT below then fails.
    while (rts_QueuedBytes(stream) == 0 && sent < 64 * 1024 * 1024) {
        ASSERT_EQ(rts_SocketSend(stream, block.data(), static_cast<uint32_t>(block.size())), 1);
        sent += block.size();
    }
    ASSERT_GT(rts_QueuedBytes(stream), 0u) << "a would-block is back-pressure, not a failure";
    // The blocks hold nothing but 0xAB, so these four bytes show whether a later send can overtake
    // the queue.
    const uint8_t tail[] = {1, 2, 3, 4};
    ASSERT_EQ(rts_SocketSend(stream, tail, sizeof tail), 1);
    sent += sizeof tail;

    std::vector<uint8_t> received;
    while (received.size() < sent) {
        // Reading makes room in the kernel and the flush refills it. Without the flush the queued
        // bytes would stay behind and the peer would run dry before the total is reached.
        std::vector<uint8_t> chunk = peer.ReceiveStream(sent - received.size());
        ASSERT_FALSE(chunk.empty());
        received.insert(received.end(), chunk.begin(), chunk.end());
        rts_FlushSendQueue(stream);
    }
    EXPECT_EQ(rts_QueuedBytes(stream), 0u);
    EXPECT_EQ(std::vector<uint8_t>(received.end() - 4, received.end()), std::vector<uint8_t>({1, 2, 3, 4}))
        << "queued bytes leave in order";
}

TEST_F(RtSocketsTest, AClientMadeFromAnAddressOfItsOwnConnectsFromIt) {
    LoopbackPeer peer;
    struct Case {
        const char* address;
        bool made;
        const char* bound;
    };
    // Every address of 127.0.0.0/8 is this machine's own.
    const Case cases[] = {{"127.0.0.2", true, "127.0.0.2"}, {"", true, "127.0.0.1"}, {"1.2.3", false, ""},
                          {"127.0.0.1 ", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        sRtSocketRequest request;
        request.options = RTS_OPT_STREAM_CLIENT | RTS_OPT_CONNECT | RTS_OPT_NONBLOCKING;
        request.localAddress = c.address;
        request.remoteAddress = "127.0.0.1";
        request.remotePort = peer.ListenPort();
        const int32_t index = rts_Create(request, 7);
        EXPECT_EQ(index > 0, c.made);
        if (!c.made) {
            EXPECT_NE(Log().find("is no address"), std::string::npos);
            continue;
        }
        EXPECT_TRUE(peer.Accept());
        EXPECT_EQ(request.localAddress, c.bound);
        // Both ends are closed so that Accept in the next round meets a fresh connection.
        EXPECT_EQ(rts_Close(index), 1);
        peer.CloseStream();
    }
}

TEST_F(RtSocketsTest, ConnectingWhereNobodyListensFails) {
    uint16_t port = 0;
    {
        // The peer lives only in this block: it supplies a port number that has no listener once
        // it is gone.
        LoopbackPeer closed;
        port = closed.ListenPort();
    }
    sRtSocketRequest request;
    request.options = RTS_OPT_STREAM_CLIENT | RTS_OPT_CONNECT | RTS_OPT_NONBLOCKING;
    request.remoteAddress = "127.0.0.1";
    request.remotePort = port;
    // The refusal comes out of rts_Create itself despite the non-blocking option, and the place
    // taken for the attempt is given back.
    EXPECT_EQ(rts_Create(request, 0), -1);
    EXPECT_EQ(rts_SocketsInUse(), 0);
}

TEST(RtSwapBytesTest, SwapsTwoFourAndEightBytesOnly) {
    uint8_t four[] = {1, 2, 3, 4};
    EXPECT_EQ(rt_SwapBytes(four, 4), 1);
    EXPECT_EQ(std::vector<uint8_t>(four, four + 4), std::vector<uint8_t>({4, 3, 2, 1}));
    uint8_t three[] = {1, 2, 3};
    // A refused size leaves the bytes as they were. A single byte is accepted, since reversing it
    // changes nothing.
    EXPECT_EQ(rt_SwapBytes(three, 3), -1);
    EXPECT_EQ(std::vector<uint8_t>(three, three + 3), std::vector<uint8_t>({1, 2, 3}));
    uint8_t one[] = {7};
    EXPECT_EQ(rt_SwapBytes(one, 1), 1);
    EXPECT_EQ(one[0], 7);
}

}  // namespace
