#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/Socket.h"

// One connection of the engine server: the hosting process's own client
// (in process, no socket) or a TCP connection from a joining machine. It
// cuts the incoming bytes into messages, queues the outgoing ones, and
// translates object ids between the server's own numbering and the
// client's: the client's own objects keep the ids it gave them (1..its
// client maximum), and every other object it is told about gets an id from
// its server range (client maximum + 1 .. client maximum + server maximum).
class cRtServerClient {
public:
    enum eLink { LINK_IN_PROCESS, LINK_TCP };

    // Bytes a connection may queue for a client that does not read before
    // it is dropped.
    static constexpr size_t kMaxQueued = 4u << 20;

    cRtServerClient(eLink link, platform::net::SocketHandle socket, const platform::net::Ipv4Endpoint& peer);
    ~cRtServerClient();
    cRtServerClient(const cRtServerClient&) = delete;
    cRtServerClient& operator=(const cRtServerClient&) = delete;

    bool InProcess() const { return link_ == LINK_IN_PROCESS; }
    platform::net::SocketHandle Socket() const { return socket_; }
    // The address the connection came from (loopback for the in-process one).
    const platform::net::Ipv4Endpoint& Peer() const { return peer_; }

    // Incoming bytes. Messages come out whole, in order; false when none is
    // complete. A size byte below the 6-byte header breaks the stream: the
    // client is then marked for closing.
    void Take(const uint8_t* bytes, size_t length);
    bool NextMessage(const uint8_t*& message, uint8_t& size);
    // Reads what the socket holds (at most a budget per call): false when
    // the peer closed or the read failed.
    bool ReadSocket();

    // Outgoing messages. Queue fails (and marks the client for closing)
    // when the queue would pass kMaxQueued.
    bool Queue(const uint8_t* message, size_t size);
    // In process: up to capacity bytes of the queue, whole messages or cut
    // at the end. The count taken.
    uint32_t Read(uint8_t* buffer, uint32_t capacity);
    // TCP: sends what the socket takes; false on a socket error.
    bool Flush();
    size_t Queued() const { return out_.size() - outStart_; }

    // When the connection was made (engine clock ms).
    void SetOpenedAt(uint32_t now) { openedAt_ = now; }
    uint32_t OpenedAt() const { return openedAt_; }

    // Refusals the server logs once per connection and kind: true the first
    // time a kind is named.
    enum eRefusal : uint32_t {
        REFUSAL_UNINTRODUCED = 1,
        REFUSAL_UNKNOWN_OBJECT = 2,
        REFUSAL_NOT_OWNER = 4,
        REFUSAL_CREATION_ID = 8,
        REFUSAL_CREATION_CLASS = 16,
        REFUSAL_QUOTA = 32,
        REFUSAL_SECOND_INTRODUCTION = 64,
    };
    bool FirstRefusal(eRefusal kind);

    // Objects the client owns on the server now.
    uint32_t Owned() const { return owned_; }
    void CountOwned(int32_t change) { owned_ = static_cast<uint32_t>(static_cast<int32_t>(owned_) + change); }

    // Objects of the others that found no room in the client's id range:
    // they are announced when room comes back. True when newly waiting.
    bool Wait(uint32_t global);
    std::deque<uint32_t>& Waiting() { return waiting_; }
    // Whether an id of the server range is free for an announcement.
    bool HasRoom() const;

    // A connection made at the ping port: it may only ping.
    void SetPingsOnly() { pingsOnly_ = true; }
    bool PingsOnly() const { return pingsOnly_; }

    void MarkClosing() { closing_ = true; }
    bool Closing() const { return closing_; }

    // What the client said of itself in its MACHINE TYPE.
    void Introduce(uint32_t clientObjects, uint32_t serverObjects, uint16_t worldId, uint16_t udpPort, bool ping);
    bool Introduced() const { return introduced_; }
    bool IsPing() const { return ping_; }
    uint16_t WorldId() const { return worldId_; }
    uint16_t UdpPort() const { return udpPort_; }
    // 1 when the client takes its updates over UDP.
    uint8_t Channel() const { return channel_; }
    void SetChannel(uint8_t channel) { channel_ = channel; }
    uint8_t NextTcpSequence() { return tcpSequence_++; }
    uint8_t NextUdpSequence() { return udpSequence_++; }
    // Datagrams sent under each UDP sequence number, for a RETRANSMIT.
    void KeepDatagram(uint8_t sequence, const uint8_t* message, size_t size);
    const std::vector<uint8_t>& KeptDatagram(uint8_t sequence) const;

    // Id translation. An own id is one of the client's client ids.
    bool IsOwnId(uint32_t local) const { return local >= 1 && local <= clientObjects_; }
    // The server's id of a client id, 0 for none; and the reverse.
    uint32_t GlobalOf(uint32_t local) const;
    uint32_t LocalOf(uint32_t global) const;
    bool Knows(uint32_t global) const { return LocalOf(global) != 0; }
    // Ties one of the client's own ids to a server id: false when the id is
    // not an own id or is taken.
    bool MapOwn(uint32_t local, uint32_t global);
    // Gives the object a new id from the server range: the id, 0 when the
    // range is full.
    uint32_t MapAnnounced(uint32_t global);
    // Forgets the object; an id of the server range is given out again
    // after every fresh one.
    void Unmap(uint32_t global);

private:
    eLink link_;
    platform::net::SocketHandle socket_;
    platform::net::Ipv4Endpoint peer_;
    std::vector<uint8_t> in_;
    size_t inStart_ = 0;
    std::vector<uint8_t> out_;
    size_t outStart_ = 0;
    bool closing_ = false;
    bool introduced_ = false;
    bool ping_ = false;
    bool pingsOnly_ = false;
    uint32_t openedAt_ = 0;
    uint32_t refusals_ = 0;
    uint32_t owned_ = 0;
    std::deque<uint32_t> waiting_;
    uint32_t clientObjects_ = 0;
    uint32_t serverObjects_ = 0;
    uint16_t worldId_ = 0;
    uint16_t udpPort_ = 0;
    uint8_t channel_ = 0;
    uint8_t tcpSequence_ = 0;
    uint8_t udpSequence_ = 0;
    std::vector<std::vector<uint8_t>> datagrams_;
    std::unordered_map<uint32_t, uint32_t> toGlobal_;
    std::unordered_map<uint32_t, uint32_t> toLocal_;
    uint32_t nextServerId_ = 0;
    std::deque<uint32_t> freedServerIds_;
};
