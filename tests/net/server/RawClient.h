#pragma once

#include <cstdint>
#include <vector>

#include "net/engine/RtMsgCodec.h"
#include "platform/net/Socket.h"

namespace nettest {

// A joining machine that speaks the engine protocol by hand over TCP (and,
// when asked, UDP): it sends records, and collects and decodes what the
// server sends. Used to drive and watch the engine server.
class RawClient {
public:
    // Connects to the server's TCP port on loopback.
    explicit RawClient(uint16_t tcpPort);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Connected() const { return stream_ != platform::net::kInvalidSocket; }
    // Closes the connection at once (no goodbye).
    void Kill();

    void SendBytes(const std::vector<uint8_t>& bytes);
    template <class Record>
    void Send(uint8_t type, Record record) {
        record.header.type = type;
        record.header.sequence = sequence_++;
        uint8_t bytes[RT_MSG_MAX_SIZE + 1];
        uint32_t size = 0;
        if (msg_EncodeMessage(type, record, 0, bytes, size) == 1) SendBytes(std::vector<uint8_t>(bytes, bytes + size));
    }
    // MACHINE TYPE with the maxima, the world and the UDP port to answer.
    void Introduce(uint32_t clientObjects, uint32_t serverObjects, uint16_t world = 1, uint16_t udpPort = 0);
    // OBJ CREATE of an own object, OBJ CONTROL 2 of its transport.
    void Create(uint32_t id, uint8_t objectClass, uint8_t transport);
    void Control(uint32_t id, uint8_t transport);
    void Direct(uint32_t id, const std::vector<uint32_t>& ids);
    void Data(uint32_t id, const std::vector<uint8_t>& bytes);

    // Takes what arrived (waiting up to waitMs for the first bytes) and
    // returns the whole messages received since the last call.
    std::vector<std::vector<uint8_t>> Receive(uint32_t waitMs = 200);
    // Whether a Receive found the connection closed by the server.
    bool PeerClosed() const { return peerClosed_; }
    // The messages of a type among those given.
    static std::vector<std::vector<uint8_t>> OfType(const std::vector<std::vector<uint8_t>>& messages, uint8_t type);
    template <class Record>
    static Record Decoded(const std::vector<uint8_t>& message) {
        Record record;
        msg_DecodeMessage(message.data(), static_cast<uint32_t>(message.size()), record);
        return record;
    }

    // A UDP socket of the client's own (bound on loopback): its port, and
    // the datagrams it received.
    uint16_t OpenUdp();
    std::vector<std::vector<uint8_t>> ReceiveDatagrams(uint32_t waitMs = 200);
    platform::net::SocketHandle Udp() const { return udp_; }

private:
    platform::net::SocketHandle stream_ = platform::net::kInvalidSocket;
    platform::net::SocketHandle udp_ = platform::net::kInvalidSocket;
    std::vector<uint8_t> input_;
    uint8_t sequence_ = 0;
    bool peerClosed_ = false;
};

}  // namespace nettest
