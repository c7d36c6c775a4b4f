/*
 * Carries one connection's traffic in both directions. Incoming bytes enter through Take, directly
 * or from ReadSocket, and leave as whole messages through NextMessage; outgoing messages enter
 * through Queue and leave through Read or Flush. Both buffers keep a start index that moves
 * forward as bytes are consumed, and Compact later reclaims that front. Object ids run through two
 * maps that mirror each other, and Introduce has to set the id ranges before anything is mapped.
 */
#include "net/server/cRtServerClient.h"

#include <algorithm>
#include <cstring>

#include "net/engine/RtMsgHeader.h"

namespace net = platform::net;

namespace {

// Bytes one read takes, and reads one pass makes, so that one busy client
// cannot hold the server.
constexpr size_t kReadChunk = 4096;
constexpr int kReadsPerPass = 16;
constexpr uint32_t kSequenceNumbers = 256;

// Drops the consumed front of a buffer once it is larger than the rest.
void Compact(std::vector<uint8_t>& buffer, size_t& start) {
    // Erasing waits until the consumed part outweighs the rest, so fewer bytes move than were used
    // up. With 10 bytes, a start of 5 leaves the buffer alone, while 6 moves the last 4 to the
    // front.
    if (start == buffer.size()) {
        buffer.clear();
        start = 0;
    } else if (start > buffer.size() / 2) {
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(start));
        start = 0;
    }
}

}  // namespace

cRtServerClient::cRtServerClient(eLink link, net::SocketHandle socket, const net::Ipv4Endpoint& peer)
    : link_(link), socket_(socket), peer_(peer) {}

cRtServerClient::~cRtServerClient() {
    // The object owns its socket, which is why copying is deleted: a copy would close the same
    // handle again.
    if (socket_ != net::kInvalidSocket) net::CloseSocket(socket_);
}

void cRtServerClient::Take(const uint8_t* bytes, size_t length) {
    // Compacting or growing in_ moves its bytes, so a pointer handed out by NextMessage must be
    // used up before the next Take.
    Compact(in_, inStart_);
    in_.insert(in_.end(), bytes, bytes + length);
}

bool cRtServerClient::NextMessage(const uint8_t*& message, uint8_t& size) {
    const size_t left = in_.size() - inStart_;
    // Once closing_ is set, by a bad size or by an overflow in Queue, even complete messages still
    // in the buffer stay there.
    if (closing_ || left == 0) return false;
    // The size byte is the first byte of the message and counts itself, so a message has at most
    // 255 bytes.
    size = in_[inStart_];
    if (size < RT_MSG_HEADER_SIZE) {
        closing_ = true;
        return false;
    }
    if (size > left) return false;
    message = in_.data() + inStart_;
    inStart_ += size;
    return true;
}

bool cRtServerClient::ReadSocket() {
    uint8_t chunk[kReadChunk];
    for (int read = 0; read < kReadsPerPass; ++read) {
        const int64_t got = net::Receive(socket_, chunk, sizeof chunk);
        // Zero bytes means the peer closed; would-block below only means that nothing is there
        // now, and the connection goes on.
        if (got == 0) return false;
        if (got < 0) return net::LastSocketError() == net::kWouldBlock;
        Take(chunk, static_cast<size_t>(got));
        // A short read suggests the socket is drained, which saves one more call. Full chunks go
        // on up to 16 * 4096 = 65536 bytes, and the rest waits for the next pass.
        if (static_cast<size_t>(got) < sizeof chunk) return true;
    }
    return true;
}

bool cRtServerClient::Queue(const uint8_t* message, size_t size) {
    // A message that does not fit is refused whole, so the queue never holds part of one.
    if (Queued() + size > kMaxQueued) {
        closing_ = true;
        return false;
    }
    Compact(out_, outStart_);
    out_.insert(out_.end(), message, message + size);
    return true;
}

uint32_t cRtServerClient::Read(uint8_t* buffer, uint32_t capacity) {
    const size_t count = std::min<size_t>(capacity, Queued());
    if (count > 0) std::memcpy(buffer, out_.data() + outStart_, count);
    outStart_ += count;
    Compact(out_, outStart_);
    return static_cast<uint32_t>(count);
}

bool cRtServerClient::Flush() {
    while (Queued() > 0) {
        const int64_t sent = net::Send(socket_, out_.data() + outStart_, Queued());
        if (sent < 0) return net::LastSocketError() == net::kWouldBlock;
        // The socket may take only part of the queue; the next send, in this call or a later one,
        // starts at the first unsent byte.
        outStart_ += static_cast<size_t>(sent);
    }
    Compact(out_, outStart_);
    return true;
}

void cRtServerClient::Introduce(uint32_t clientObjects, uint32_t serverObjects, uint16_t worldId, uint16_t udpPort,
                                bool ping) {
    introduced_ = true;
    ping_ = ping;
    clientObjects_ = clientObjects;
    serverObjects_ = serverObjects;
    worldId_ = worldId;
    udpPort_ = udpPort;
    // Server range ids start right after the client's own: with 100 client and 50 server objects
    // they are 101 to 150. Before this call the counter stands at 0, the value that means "no id".
    nextServerId_ = clientObjects + 1;
}

bool cRtServerClient::FirstRefusal(eRefusal kind) {
    // Each kind is a bit of its own, so one word remembers which were already named.
    if (refusals_ & kind) return false;
    refusals_ |= kind;
    return true;
}

bool cRtServerClient::Wait(uint32_t global) {
    if (std::find(waiting_.begin(), waiting_.end(), global) != waiting_.end()) return false;
    waiting_.push_back(global);
    return true;
}

bool cRtServerClient::HasRoom() const {
    // Counts the next fresh id: with 100 and 50, id 150 gives 50 <= 50 and is free, 151 gives 51
    // and is not. MapAnnounced makes the same choice, so the two must change together.
    return nextServerId_ - clientObjects_ <= serverObjects_ || !freedServerIds_.empty();
}

void cRtServerClient::KeepDatagram(uint8_t sequence, const uint8_t* message, size_t size) {
    // All 256 slots come with the first datagram, so any 8-bit sequence is a valid index. When the
    // numbers wrap, the new datagram replaces the one kept 256 sends earlier.
    if (datagrams_.empty()) datagrams_.resize(kSequenceNumbers);
    datagrams_[sequence].assign(message, message + size);
}

const std::vector<uint8_t>& cRtServerClient::KeptDatagram(uint8_t sequence) const {
    static const std::vector<uint8_t> none;
    return datagrams_.empty() ? none : datagrams_[sequence];
}

uint32_t cRtServerClient::GlobalOf(uint32_t local) const {
    const auto found = toGlobal_.find(local);
    return found == toGlobal_.end() ? 0 : found->second;
}

uint32_t cRtServerClient::LocalOf(uint32_t global) const {
    const auto found = toLocal_.find(global);
    return found == toLocal_.end() ? 0 : found->second;
}

bool cRtServerClient::MapOwn(uint32_t local, uint32_t global) {
    // Checking both directions keeps the maps exact inverses; overwriting one side would leave a
    // stale entry in the other.
    if (!IsOwnId(local) || toGlobal_.count(local) != 0 || toLocal_.count(global) != 0) return false;
    toGlobal_[local] = global;
    toLocal_[global] = local;
    return true;
}

uint32_t cRtServerClient::MapAnnounced(uint32_t global) {
    // An object already mapped keeps its id, so announcing it twice uses up nothing.
    if (toLocal_.count(global) != 0) return toLocal_[global];
    uint32_t local = 0;
    if (nextServerId_ - clientObjects_ <= serverObjects_) {
        local = nextServerId_++;
    } else if (!freedServerIds_.empty()) {
        local = freedServerIds_.front();
        freedServerIds_.pop_front();
    } else {
        return 0;
    }
    toGlobal_[local] = global;
    toLocal_[global] = local;
    return local;
}

void cRtServerClient::Unmap(uint32_t global) {
    const auto found = toLocal_.find(global);
    if (found == toLocal_.end()) return;
    // Copied first, because the erase below invalidates found.
    const uint32_t local = found->second;
    toLocal_.erase(found);
    toGlobal_.erase(local);
    // Only server range ids are recycled, at the back of the queue, so the one freed longest ago
    // is reused first. An own id simply becomes free for MapOwn again.
    if (!IsOwnId(local)) freedServerIds_.push_back(local);
}
