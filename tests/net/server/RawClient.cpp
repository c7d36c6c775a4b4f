/*
 * Fills protocol records field by field and passes them to the header's Send template, which
 * numbers and encodes them before SendBytes writes them to the stream. Receive appends what the
 * stream holds to input_ and cuts whole messages off its front, so a partial one waits for the
 * next call. The UDP socket is independent of the stream and opened only on request. An invalid
 * stream_ is the one sign of not being connected, and sending then does nothing.
 */
#include "tests/net/server/RawClient.h"

#include <cstring>

namespace net = platform::net;

namespace nettest {

namespace {

constexpr uint32_t kLoopbackAddress = 0x7F000001;

}  // namespace

RawClient::RawClient(uint16_t tcpPort) {
    stream_ = net::OpenSocket(false);
    // A failed connect leaves the object usable but not Connected(). The stream turns non-blocking
    // only after this call, because a connect still in progress would be taken for a failure.
    if (net::ConnectStart(stream_, net::Ipv4Endpoint{kLoopbackAddress, tcpPort}) != net::kNoSocketError) {
        net::CloseSocket(stream_);
        stream_ = net::kInvalidSocket;
        return;
    }
    net::SetNoDelay(stream_);
    net::SetNonBlocking(stream_);
}

RawClient::~RawClient() {
    Kill();
    if (udp_ != net::kInvalidSocket) net::CloseSocket(udp_);
}

// Resetting the handle makes a second call, such as the destructor's, harmless. Bytes already in
// input_ stay and can still be cut into messages.
void RawClient::Kill() {
    if (stream_ == net::kInvalidSocket) return;
    net::CloseSocket(stream_);
    stream_ = net::kInvalidSocket;
}

void RawClient::SendBytes(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    // Handles partial writes and retries at once while the socket is full. A caller sharing its
    // thread with the server must let the server run between large batches, or nothing empties the
    // socket.
    while (Connected() && sent < bytes.size()) {
        const int64_t wrote = net::Send(stream_, bytes.data() + sent, bytes.size() - sent);
        if (wrote < 0 && net::LastSocketError() != net::kWouldBlock) return;
        if (wrote > 0) sent += static_cast<size_t>(wrote);
    }
}

void RawClient::Introduce(uint32_t clientObjects, uint32_t serverObjects, uint16_t world, uint16_t udpPort) {
    MSG_MACHINE_TYPE hello;
    hello.machine = 2;
    hello.versionMajor = 3;
    hello.versionMinor = 44;
    hello.versionBuild = 1;
    // The custom field carries the UDP port, so OpenUdp has to be called before this if its port
    // is to be announced.
    hello.custom = udpPort;
    hello.clientObjects = clientObjects;
    hello.serverObjects = serverObjects;
    hello.worldId = world;
    Send(MSG_ID_MACHINE_TYPE, hello);
}

void RawClient::Create(uint32_t id, uint8_t objectClass, uint8_t transport) {
    MSG_OBJECT_CREATE create;
    create.objectId = id;
    create.object.objectClass = objectClass;
    create.object.id = id;
    create.object.transport = transport;
    create.object.flags = OBJ_FLAG_IN_USE;
    Send(MSG_ID_OBJECT_CREATE, create);
}

void RawClient::Control(uint32_t id, uint8_t transport) {
    MSG_OBJECT_CONTROL control;
    control.object = id;
    control.control = 2;
    control.transport = transport;
    Send(MSG_ID_OBJECT_CONTROL, control);
}

void RawClient::Direct(uint32_t id, const std::vector<uint32_t>& ids) {
    MSG_OBJ_ID_LIST list;
    // The reference is the object whose updates are directed; the ids name the objects they go to.
    list.selector = ID_LIST_DIRECTED;
    list.referenceId = id;
    list.count = static_cast<uint8_t>(ids.size());
    for (size_t index = 0; index < ids.size() && index < OBJ_MAX_LIST; ++index) list.ids[index] = ids[index];
    Send(MSG_ID_OBJ_ID_LIST, list);
}

void RawClient::Data(uint32_t id, const std::vector<uint8_t>& bytes) {
    MSG_DATA_UPDATE update;
    update.dataId = id;
    update.dataSize = static_cast<uint8_t>(bytes.size());
    std::memcpy(update.data, bytes.data(), bytes.size());
    Send(MSG_ID_DATA_UPDATE, update);
}

std::vector<std::vector<uint8_t>> RawClient::Receive(uint32_t waitMs) {
    if (Connected() && net::WaitReadable(stream_, waitMs)) {
        uint8_t chunk[8192];
        for (;;) {
            const int64_t got = net::Receive(stream_, chunk, sizeof chunk);
            // A closed peer only sets the flag: stream_ stays open, so Connected() still answers
            // true.
            if (got == 0) peerClosed_ = true;
            if (got <= 0) break;
            input_.insert(input_.end(), chunk, chunk + got);
        }
    }
    std::vector<std::vector<uint8_t>> messages;
    size_t position = 0;
    while (position < input_.size()) {
        const uint8_t size = input_[position];
        // The first byte is the length of the whole message, itself included. With a length of 12
        // and 8 bytes present, all 8 stay for later. A length of zero would never advance the
        // position, so it ends the loop.
        if (size == 0 || size > input_.size() - position) break;
        messages.emplace_back(input_.begin() + static_cast<std::ptrdiff_t>(position),
                              input_.begin() + static_cast<std::ptrdiff_t>(position + size));
        position += size;
    }
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(position));
    return messages;
}

std::vector<std::vector<uint8_t>> RawClient::OfType(const std::vector<std::vector<uint8_t>>& messages, uint8_t type) {
    std::vector<std::vector<uint8_t>> chosen;
    for (const std::vector<uint8_t>& message : messages) {
        // The type is the fourth byte of a message.
        if (message[3] == type) chosen.push_back(message);
    }
    return chosen;
}

uint16_t RawClient::OpenUdp() {
    udp_ = net::OpenSocket(true);
    net::SetNonBlocking(udp_);
    // Port 0 lets the system pick a free port, which is then read back from the socket.
    net::Bind(udp_, net::Ipv4Endpoint{kLoopbackAddress, 0});
    net::Ipv4Endpoint local;
    net::LocalEndpoint(udp_, local);
    return local.port;
}

std::vector<std::vector<uint8_t>> RawClient::ReceiveDatagrams(uint32_t waitMs) {
    std::vector<std::vector<uint8_t>> datagrams;
    if (udp_ == net::kInvalidSocket || !net::WaitReadable(udp_, waitMs)) return datagrams;
    uint8_t datagram[4096];
    for (;;) {
        const int64_t got = net::ReceiveFrom(udp_, datagram, sizeof datagram, nullptr);
        // An empty datagram is a valid one, so unlike on the stream only a negative result ends
        // the loop.
        if (got < 0) break;
        datagrams.emplace_back(datagram, datagram + got);
    }
    return datagrams;
}

}  // namespace nettest
