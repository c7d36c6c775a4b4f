/*
 * Checks how a TCP byte stream is cut into messages. tcpRetrieve delivers at most one message per
 * call and keeps its progress in the sRtFraming passed in, which must therefore live as long as
 * the connection. A phase of 47 means that it waits for a header; otherwise the phase is the type
 * of the message whose body is still due.
 */
#include "net/engine/RtFraming.h"

#include <gtest/gtest.h>

#include <vector>

#include "net/engine/RtSockets.h"
#include "tests/net/engine/EngineFixture.h"

namespace {

using nettest::LoopbackPeer;
using nettest::PauseForLoopback;

class RtFramingTest : public nettest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sRtSocketRequest request;
        // The socket must not block, because tcpRetrieve is also called when nothing has arrived.
        request.options = RTS_OPT_STREAM_CLIENT | RTS_OPT_CONNECT | RTS_OPT_NONBLOCKING;
        request.remoteAddress = "127.0.0.1";
        request.remotePort = peer_.ListenPort();
        socket_ = rts_Create(request, 0);
        ASSERT_GT(socket_, 0);
        ASSERT_TRUE(peer_.Accept());
    }

    LoopbackPeer peer_;
    int32_t socket_ = -1;
    sRtFraming framing_;
};

TEST_F(RtFramingTest, NothingWaitingLeavesTheStateAsItWas) {
    uint8_t type = 0;
    // Nothing to read is a success. The type 47 is how a caller sees that no message is complete,
    // so the result alone isn't enough.
    EXPECT_EQ(tcpRetrieve(socket_, framing_, type), 1);
    EXPECT_EQ(type, 47);
    EXPECT_EQ(framing_.phase, 47);
    EXPECT_EQ(framing_.awaited, 6u);
    EXPECT_EQ(framing_.readPosition, 0u);
}

TEST_F(RtFramingTest, AHeaderWithoutItsBodyWaitsForTheBody) {
    // Size 8 less the 6 header bytes leaves 2 to wait for.
    peer_.SendStream({8, 0, 1, 4, 0, 0});
    PauseForLoopback();
    uint8_t type = 0;
    ASSERT_EQ(tcpRetrieve(socket_, framing_, type), 1);
    EXPECT_EQ(type, 47);
    EXPECT_EQ(framing_.phase, 4) << "the phase is the awaited message's type";
    EXPECT_EQ(framing_.awaited, 2u);

    // The body and a whole second message arrive together. The first call stops at the end of the
    // body, and the second message waits for the next call.
    peer_.SendStream({0xFB, 0xFF, 6, 0, 0, 2, 0, 0});
    PauseForLoopback();
    ASSERT_EQ(tcpRetrieve(socket_, framing_, type), 1);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(framing_.buffer[6], 0xFB);
    EXPECT_EQ(framing_.phase, 47);
    ASSERT_EQ(tcpRetrieve(socket_, framing_, type), 1);
    EXPECT_EQ(type, 2) << "a header-only message completes with its header";
}

TEST_F(RtFramingTest, ASizeShorterThanTheHeaderIsAReadError) {
    // Size 3 less the header would give a body of -3 bytes, so it is refused before a length is
    // worked out.
    peer_.SendStream({3, 0, 1, 4, 0, 0});
    PauseForLoopback();
    uint8_t type = 0;
    EXPECT_EQ(tcpRetrieve(socket_, framing_, type), 62);
    EXPECT_EQ(framing_.errors, 1);
    EXPECT_EQ(framing_.phase, 47);
    EXPECT_NE(Log().find("message size 3 is shorter than its header"), std::string::npos);
}

TEST_F(RtFramingTest, AClosedPeerIsAReadError) {
    peer_.CloseStream();
    PauseForLoopback();
    uint8_t type = 0;
    EXPECT_EQ(tcpRetrieve(socket_, framing_, type), 62);
    EXPECT_EQ(framing_.errors, 1);
}

}  // namespace
