/*
 * Relays objects between the hosting process and the machines that join it. A pass of Run accepts
 * connections, reads bytes, handles whole messages, and then flushes and closes. An object lives
 * in objects_ under a global number, while a client uses its own local numbers; a message is
 * translated from the sender's number to the global one and on to the receiver's. Handlers change
 * the stored record first and then forward the change, so a later joiner gets the current state
 * through AnnounceTo. Connections are marked as closing during the pass and removed at its end.
 */
#include "net/server/cRtServer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "net/engine/RtLog.h"
#include "net/engine/RtMessages.h"
#include "net/engine/RtMsgCodec.h"
#include "net/engine/RtMsgRecords.h"
#include "net/engine/RtObjects.h"
#include "net/engine/RtTime.h"
#include "net/server/cRtServerClient.h"

namespace net = platform::net;

namespace {

// The hosting process's own client has this key; it has no socket, and Close replaces it at once
// so that the key stays in use.
constexpr int32_t kHostKey = 0;
// Offsets from the game port: with game port 5000, pings are accepted at 5000, TCP at 5001, UDP at
// 5002 and searches at 5006.
constexpr int32_t kPingPortOffset = 0;
constexpr int32_t kTcpPortOffset = 1;
constexpr int32_t kUdpPortOffset = 2;
constexpr int32_t kBeaconPortOffset = 6;
constexpr int kListenBacklog = 10;
constexpr int kBufferBytes = 32768;
constexpr size_t kDatagramSize = 4096;
// Datagrams one pass reads from each UDP socket at most.
constexpr int kDatagramsPerPass = 64;
constexpr uint8_t kServerMachineType = 1;
constexpr uint8_t kServerVersion[3] = {3, 44, 1};
// The host link has no socket, so this address stands as its peer when the address of a host
// object's owner is asked for.
constexpr uint32_t kLoopback = 0x7F000001;

// The low 16 bits of the engine clock, without the net time's offset: the clients' net times are
// led towards this clock.
uint16_t ServerTime() { return static_cast<uint16_t>(rtt_GetMs()); }

bool IsClass(uint8_t objectClass) {
    return (objectClass >= OBJ_CLASS_DATA && objectClass <= OBJ_CLASS_TEXT) || objectClass == OBJ_CLASS_SDATA;
}

// A malformed message is dropped with a rate-limited log line and the connection stays open, so
// handlers simply return on false.
template <class Record>
bool Decode(const uint8_t* message, uint8_t size, Record& record) {
    if (msg_DecodeMessage(message, size, record) == 1) return true;
    log_Limited(RT_LIMIT_MALFORMED, "SRV: malformed %s message of %d bytes dropped\n", msg_TypeName(message[3]), size);
    return false;
}

// A datagram socket bound to the port of any local address.
net::SocketHandle OpenDatagram(uint16_t port) {
    const net::SocketHandle socket = net::OpenSocket(true);
    if (socket == net::kInvalidSocket) return socket;
    // If one of the steps fails the socket is closed here, so the caller holds either a ready
    // socket or the invalid handle.
    if (!net::SetNonBlocking(socket) || !net::SetBufferSizes(socket, kBufferBytes) ||
        !net::Bind(socket, net::Ipv4Endpoint{0, port})) {
        net::CloseSocket(socket);
        return net::kInvalidSocket;
    }
    return socket;
}

// The ids in a record's directed list are in its creator's numbering and mean nothing to other
// clients. OnObjectCreate therefore translates them into its own list first and then empties the
// record's list before the record is sent on.
void ClearDirected(sRtObject& record) {
    switch (record.objectClass) {
        case OBJ_CLASS_DATA: record.area.data.directedCount = 0; break;
        case OBJ_CLASS_REAL: record.area.real.directedCount = 0; break;
        case OBJ_CLASS_EVENT: record.area.event.directedCount = 0; break;
        default: break;
    }
}

// The directed list an owner gave with the object's creation.
uint8_t CreatedDirected(const sRtObject& record, const uint32_t*& ids) {
    switch (record.objectClass) {
        case OBJ_CLASS_DATA: ids = record.area.data.directed; return record.area.data.directedCount;
        case OBJ_CLASS_REAL: ids = record.area.real.directed; return record.area.real.directedCount;
        default: ids = nullptr; return 0;
    }
}

void ApplyControl(sRtObject& record, const MSG_OBJECT_CONTROL& control) {
    const auto method = [&record](uint16_t bits) {
        // Acceleration brings velocity with it. Only the method bits of the flags are replaced;
        // the other flags keep their values.
        if (bits & DR_ACCELERATION) bits |= DR_VELOCITY;
        record.flags = static_cast<uint16_t>((record.flags & ~DR_METHOD_BITS) | (bits & DR_METHOD_BITS));
    };
    const auto flag = [&record](uint16_t bit, bool on) {
        record.flags = static_cast<uint16_t>(on ? record.flags | bit : record.flags & ~bit);
    };
    // Control 1 sets transport and method together, 2 and 3 set one of them, and 4 and 5 copy a
    // single flag whose new state stands at the same bit of the method field. Other values change
    // nothing.
    switch (control.control) {
        case 1:
            record.transport = control.transport;
            method(control.method);
            break;
        case 2: record.transport = control.transport; break;
        case 3: method(control.method); break;
        case 4: flag(OBJ_FLAG_CONTROL, (control.method & OBJ_FLAG_CONTROL) != 0); break;
        case 5: flag(OBJ_FLAG_RESTRICTED, (control.method & OBJ_FLAG_RESTRICTED) != 0); break;
        default: break;
    }
}

// Copies just the fields whose selector bit is set. The others keep what earlier updates left, so
// the stored record remains a complete latest state for clients that learn of the object later.
void ApplyReal(sRtRealArea& real, const MSG_REAL_UPDATE& update) {
    const uint8_t selector = update.selector;
    if (selector & REAL_SEL_USER) real.userWord = update.real.userWord;
    if (selector & REAL_SEL_POSITION) std::memcpy(real.position, update.real.position, sizeof real.position);
    if (selector & REAL_SEL_VELOCITY) std::memcpy(real.velocity, update.real.velocity, sizeof real.velocity);
    if (selector & REAL_SEL_ACCELERATION) {
        std::memcpy(real.acceleration, update.real.acceleration, sizeof real.acceleration);
    }
    if (selector & REAL_SEL_GP_SIZE) real.gpSize = update.real.gpSize;
    if (selector & REAL_SEL_GP_DATA) std::memcpy(real.gpData, update.real.gpData, sizeof real.gpData);
    if (selector & REAL_SEL_GP_RATES) std::memcpy(real.gpRates, update.real.gpRates, sizeof real.gpRates);
}

// A non-blocking stream socket listening at the port of any local address.
net::SocketHandle OpenListener(uint16_t port) {
    const net::SocketHandle socket = net::OpenSocket(false);
    if (socket == net::kInvalidSocket) return socket;
    // The address option has to be set before Bind to count for it. The listener must not block,
    // because Accept calls it until no connection is left.
    if (!net::SetReuseAddress(socket, true) || !net::Bind(socket, net::Ipv4Endpoint{0, port}) ||
        !net::Listen(socket, kListenBacklog) || !net::SetNonBlocking(socket)) {
        net::CloseSocket(socket);
        return net::kInvalidSocket;
    }
    return socket;
}

}  // namespace

// The host link exists before Start opens a port, so the hosting process needs no connection of
// its own.
cRtServer::cRtServer(int32_t gamePort) : gamePort_(gamePort) { NewHostLink(); }

cRtServer::~cRtServer() {
    clients_.clear();
    for (net::SocketHandle socket : {listener_, udp_, beacon_, pingListener_}) {
        if (socket != net::kInvalidSocket) net::CloseSocket(socket);
    }
}

// The TCP listener and the UDP socket are required, and without either the start fails. The search
// and ping sockets are optional: their handle then stays invalid and the functions that use it
// return at once. Sockets already open when a start fails are closed by the destructor.
bool cRtServer::Start() {
    const auto port = [this](int32_t offset) { return static_cast<uint16_t>(gamePort_ + offset); };
    listener_ = OpenListener(port(kTcpPortOffset));
    if (listener_ == net::kInvalidSocket) {
        log_Printf("SRV: cannot listen on TCP port %d (error %d)\n", port(kTcpPortOffset), net::LastSocketError());
        return false;
    }
    udp_ = OpenDatagram(port(kUdpPortOffset));
    if (udp_ == net::kInvalidSocket) {
        log_Printf("SRV: cannot open UDP port %d (error %d)\n", port(kUdpPortOffset), net::LastSocketError());
        return false;
    }
    beacon_ = OpenDatagram(port(kBeaconPortOffset));
    if (beacon_ == net::kInvalidSocket) {
        log_Printf("SRV: cannot open search port %d; searches will not find this server\n", port(kBeaconPortOffset));
    }
    pingListener_ = OpenListener(port(kPingPortOffset));
    if (pingListener_ == net::kInvalidSocket) {
        log_Printf("SRV: cannot listen on ping port %d; pings at the game port will not reach this server\n",
                   port(kPingPortOffset));
    }
    log_Printf("SRV: engine server started for game port %d\n", gamePort_);
    return true;
}

// Assigning to the map entry destroys the previous link, if there was one, so the host begins
// again without an introduction or known objects.
void cRtServer::NewHostLink() {
    clients_[kHostKey] = std::make_unique<cRtServerClient>(cRtServerClient::LINK_IN_PROCESS, net::kInvalidSocket,
                                                           net::Ipv4Endpoint{kLoopback, 0});
}

int32_t cRtServer::Run() {
    Accept(listener_, false);
    Accept(pingListener_, true);
    // Datagrams are read before the streams and handled after them, so a
    // TCP message that arrived before a datagram is handled first.
    ReadDatagrams();
    ReadStreams();
    HandleAll();
    HandleDatagrams();
    AnswerSearches();
    AnnounceWaiting();
    CloseSilent();
    // Flushing comes before closing, so a connection marked in this pass can still be sent the
    // replies queued for it, as far as its socket takes them.
    FlushAll();
    CloseEnded();
    return 1;
}

// The bytes are just handed to the host link; the messages in them are handled by HandleAll in the
// next pass of Run.
int32_t cRtServer::WriteFromHost(const uint8_t* bytes, uint32_t length) {
    cRtServerClient* host = Client(kHostKey);
    if (host == nullptr || bytes == nullptr) return -1;
    host->Take(bytes, length);
    return 1;
}

uint32_t cRtServer::ReadForHost(uint8_t* buffer, uint32_t capacity) {
    cRtServerClient* host = Client(kHostKey);
    return host == nullptr || buffer == nullptr ? 0 : host->Read(buffer, capacity);
}

bool cRtServer::Drop(uint32_t uniqueId) {
    for (const auto& [global, object] : objects_) {
        if (object.record.uniqueId != uniqueId) continue;
        // The host's own link cannot be dropped this way, even though its objects are found by the
        // same search.
        if (object.owner == kHostKey) return false;
        log_Printf("SRV: connection %d dropped by the host\n", object.owner);
        // Close erases from objects_, which would invalidate this loop, so the function returns
        // directly after it.
        Close(object.owner);
        return true;
    }
    return false;
}

bool cRtServer::ObservedAddress(uint32_t uniqueId, char* text, size_t size) const {
    if (text == nullptr || size == 0) return false;
    for (const auto& [global, object] : objects_) {
        if (object.record.uniqueId != uniqueId) continue;
        const cRtServerClient* owner = Client(object.owner);
        if (owner == nullptr) return false;
        const std::string address = net::FormatIpv4(owner->Peer().address);
        // The buffer is zeroed and at most size - 1 characters are copied, so the text ends
        // properly even when cut: a size of 8 keeps 7 characters.
        std::memset(text, 0, size);
        std::memcpy(text, address.data(), std::min(address.size(), size - 1));
        return true;
    }
    return false;
}

int32_t cRtServer::SameOwner(uint32_t firstUniqueId, uint32_t secondUniqueId) const {
    const sServerObject* first = nullptr;
    const sServerObject* second = nullptr;
    // The loop runs to the end because the two objects may come in either order; the same id given
    // twice finds one object and so gives 1.
    for (const auto& [global, object] : objects_) {
        if (object.record.uniqueId == firstUniqueId) first = &object;
        if (object.record.uniqueId == secondUniqueId) second = &object;
    }
    if (first == nullptr || second == nullptr) return -1;
    return first->owner == second->owner ? 1 : 0;
}

// The pointer stays owned by clients_ and is good until Close erases the entry, so code that can
// outlive a close keeps the key and asks again.
cRtServerClient* cRtServer::Client(int32_t key) const {
    const auto found = clients_.find(key);
    return found == clients_.end() ? nullptr : found->second.get();
}

void cRtServer::Accept(net::SocketHandle listener, bool pingsOnly) {
    if (listener == net::kInvalidSocket) return;
    for (;;) {
        net::Ipv4Endpoint peer;
        const net::SocketHandle socket = net::Accept(listener, &peer);
        if (socket == net::kInvalidSocket) return;
        // The comparison is "greater than" because clients_ also holds the host link: with a limit
        // of N, the map may hold N sockets plus that one entry.
        if (clients_.size() > kMaxConnections) {
            log_Limited(RT_LIMIT_REFUSED, "SRV: connection from %s refused, %zu connections open already\n",
                        net::FormatIpv4(peer.address).c_str(), kMaxConnections);
            net::CloseSocket(socket);
            continue;
        }
        // Reads and writes on the stream must not hold up the pass, and small messages should
        // leave at once instead of being gathered by TCP.
        net::SetNonBlocking(socket);
        net::SetNoDelay(socket);
        // Keys count upwards and are not given out again on a close, so a stored key cannot come
        // to mean a newer connection.
        const int32_t key = nextKey_++;
        clients_[key] = std::make_unique<cRtServerClient>(cRtServerClient::LINK_TCP, socket, peer);
        if (pingsOnly) clients_[key]->SetPingsOnly();
        // CloseSilent measures from here both the time allowed for an introduction and the life of
        // a ping connection.
        clients_[key]->SetOpenedAt(rtt_GetMs());
        log_Limited(RT_LIMIT_CONNECTION, "SRV: connection %d from %s port %d%s\n", key,
                    net::FormatIpv4(peer.address).c_str(), peer.port, pingsOnly ? " to ping" : "");
    }
}

void cRtServer::ReadStreams() {
    for (auto& [key, client] : clients_) {
        if (client->InProcess() || client->Closing()) continue;
        // A failed read only marks the client. Erasing it here would break the loop, and
        // CloseEnded does it at the end of the pass.
        if (!client->ReadSocket()) client->MarkClosing();
    }
}

void cRtServer::ReadDatagrams() {
    if (udp_ == net::kInvalidSocket) return;
    uint8_t datagram[kDatagramSize];
    // The bound keeps a steady stream of datagrams from holding up the rest of the pass; what is
    // left waits for the next one.
    for (int read = 0; read < kDatagramsPerPass; ++read) {
        net::Ipv4Endpoint sender;
        const int64_t got = net::ReceiveFrom(udp_, datagram, sizeof datagram, &sender);
        if (got < 0) return;
        // Ports are unique per address (see OnMachineType), so one client
        // at most matches.
        int32_t from = -1;
        for (const auto& [key, client] : clients_) {
            // A datagram carries no connection key, so its sender is found by address and by the
            // UDP port declared in MACHINE TYPE. Clients that declared none have port 0 and cannot
            // match.
            if (!client->InProcess() && client->Introduced() && client->UdpPort() != 0 &&
                client->Peer().address == sender.address && client->UdpPort() == sender.port) {
                from = key;
                break;
            }
        }
        if (from == -1) {
            log_Limited(RT_LIMIT_DATAGRAM, "SRV: datagram from %s port %d ignored\n",
                        net::FormatIpv4(sender.address).c_str(), sender.port);
            continue;
        }
        // The bytes are copied because the buffer is reused, and stored with the key, not a
        // pointer, since the streams are handled before this datagram is.
        datagrams_.emplace_back(from, std::vector<uint8_t>(datagram, datagram + got));
    }
}

void cRtServer::HandleDatagrams() {
    std::vector<std::pair<int32_t, std::vector<uint8_t>>> read;
    // The list is taken over whole, which leaves datagrams_ empty for the next pass.
    read.swap(datagrams_);
    for (const auto& [from, datagram] : read) {
        size_t position = 0;
        const size_t total = datagram.size();
        // One datagram may hold several messages, whose first byte is their size: sizes 12 and 20
        // are read at positions 0 and 12, and the loop ends at 32. The client is looked up again
        // before each message in case it is gone.
        while (position < total && Client(from) != nullptr) {
            const uint8_t size = datagram[position];
            // A size below the header's, such as 0, would stop the position from advancing, and
            // one past the end would read beyond the datagram. In both cases the next message
            // cannot be found, so the rest is given up.
            if (size < RT_MSG_HEADER_SIZE || size > total - position) break;
            if (msg_CheckMessage(datagram.data() + position, size) == 1) {
                Handle(from, datagram.data() + position, size, true);
            } else {
                log_Limited(RT_LIMIT_CHECKSUM, "SRV: datagram message with a bad checksum from connection %d dropped\n",
                            from);
            }
            // A message with a bad checksum is skipped by its size, and those after it are still
            // handled.
            position += size;
        }
    }
}

void cRtServer::AnswerSearches() {
    if (beacon_ == net::kInvalidSocket) return;
    uint8_t datagram[kDatagramSize];
    for (int read = 0; read < kDatagramsPerPass; ++read) {
        net::Ipv4Endpoint sender;
        const int64_t got = net::ReceiveFrom(beacon_, datagram, sizeof datagram, &sender);
        if (got < 0) return;
        MSG_LOOK_FOR_SERVERS request;
        const auto size = static_cast<uint32_t>(got);
        // The reply port comes as a wider number, so 0 and values above 65535 are refused before
        // it is narrowed to 16 bits below.
        if (msg_DecodeMessage(datagram, size, request) != 1 || request.header.type != MSG_ID_LOOK_FOR_SERVERS ||
            msg_CheckMessage(datagram, datagram[0]) != 1 || request.replyPort == 0 || request.replyPort > 0xFFFF) {
            log_Limited(RT_LIMIT_DATAGRAM, "SRV: search request from %s ignored\n",
                        net::FormatIpv4(sender.address).c_str());
            continue;
        }
        // Counts the introduced clients of each world, the host included, and leaves out pings. A
        // host and two joiners in world 3 give the one entry 3 with count 3. The map's order means
        // that the lowest world numbers stay when the reply is full.
        std::map<uint16_t, uint16_t> worlds;
        for (const auto& [key, client] : clients_) {
            if (client->Introduced() && !client->IsPing()) ++worlds[client->WorldId()];
        }
        auto reply = std::make_unique<sRtServerInfo>();
        reply->port = static_cast<uint16_t>(gamePort_);
        for (const auto& [world, count] : worlds) {
            if (reply->worldCount == RT_MAX_BEACON_WORLDS) break;
            reply->worlds[reply->worldCount++] = sRtWorldEntry{world, count};
        }
        uint8_t answer[kDatagramSize];
        RtMsgWriter writer(answer, sizeof answer);
        if (!msg_PackServerBeacon(*reply, writer)) continue;
        // The answer goes to the sender's address but to the port named in the request, which may
        // differ from the port it was sent from.
        net::SendTo(beacon_, answer, writer.Position(),
                    net::Ipv4Endpoint{sender.address, static_cast<uint16_t>(request.replyPort)});
    }
}

void cRtServer::HandleAll() {
    // Works through a copy of the keys and fetches the client anew for each message, so handling a
    // message may change clients_ without breaking the loop.
    std::vector<int32_t> keys;
    for (const auto& [key, client] : clients_) keys.push_back(key);
    for (int32_t key : keys) {
        const uint8_t* message = nullptr;
        uint8_t size = 0;
        for (cRtServerClient* client = Client(key); client != nullptr && client->NextMessage(message, size);
             client = Client(key)) {
            Handle(key, message, size, false);
        }
        cRtServerClient* client = Client(key);
        if (client != nullptr && client->Closing()) log_Limited(RT_LIMIT_CONNECTION, "SRV: connection %d ends\n", key);
    }
}

// Retries the objects that found no free number in AnnounceTo. They go out in the order they were
// queued, as long as the client has room, and an object deleted in the meantime is just dropped
// from the queue.
void cRtServer::AnnounceWaiting() {
    for (auto& [key, client] : clients_) {
        std::deque<uint32_t>& waiting = client->Waiting();
        while (!waiting.empty() && client->HasRoom()) {
            const uint32_t global = waiting.front();
            waiting.pop_front();
            const auto found = objects_.find(global);
            if (found != objects_.end() && found->second.announced) AnnounceTo(key, global);
        }
    }
}

// A connection has to introduce itself within kIntroductionMs, and one used for pings ends after
// kPingLifeMs, so idle sockets do not fill the connection limit. The unsigned difference also
// holds when the clock wraps.
void cRtServer::CloseSilent() {
    const uint32_t now = rtt_GetMs();
    for (auto& [key, client] : clients_) {
        if (client->InProcess() || client->Closing()) continue;
        const uint32_t open = now - client->OpenedAt();
        if (!client->Introduced() && open >= kIntroductionMs) {
            log_Limited(RT_LIMIT_REFUSED, "SRV: connection %d did not introduce itself; it is closed\n", key);
            client->MarkClosing();
        } else if ((client->IsPing() || client->PingsOnly()) && open >= kPingLifeMs) {
            log_Printf("SRV: ping connection %d open too long; it is closed\n", key);
            client->MarkClosing();
        }
    }
}

// Counts the machines that take up a player's place: not the host, pings, connections without an
// introduction or those already ending. The machine being introduced is not in the count yet, so
// OnMachineType refuses it once the count has reached the limit.
size_t cRtServer::Joiners() const {
    size_t joiners = 0;
    for (const auto& [key, client] : clients_) {
        if (!client->InProcess() && client->Introduced() && !client->IsPing() && !client->Closing()) ++joiners;
    }
    return joiners;
}

void cRtServer::Refuse(int32_t key, uint32_t kind, const char* format, ...) {
    cRtServerClient* client = Client(key);
    // Each kind of refusal is logged once per connection, so a client that repeats a mistake
    // cannot fill the log. The message itself is refused by the caller, whatever this function
    // does.
    if (client == nullptr || !client->FirstRefusal(static_cast<cRtServerClient::eRefusal>(kind))) return;
    char line[400];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    log_Printf("%s (logged once for the connection)\n", line);
}

void cRtServer::FlushAll() {
    for (auto& [key, client] : clients_) {
        if (!client->InProcess() && !client->Flush()) client->MarkClosing();
    }
}

// The keys are gathered first because Close erases from clients_. The deletions it queues for the
// other clients come after FlushAll and so leave with the next pass.
void cRtServer::CloseEnded() {
    std::vector<int32_t> ended;
    for (const auto& [key, client] : clients_) {
        if (client->Closing()) ended.push_back(key);
    }
    for (int32_t key : ended) Close(key);
}

void cRtServer::Close(int32_t key) {
    // Gathered before deleting, since erasing while walking objects_ would invalidate the loop.
    std::vector<uint32_t> owned;
    for (const auto& [global, object] : objects_) {
        if (object.owner == key) owned.push_back(global);
    }
    for (uint32_t global : owned) {
        // Goes through the clients' number tables before the record and the client are erased. The
        // closing client is excepted, so it is sent no deletions.
        DeleteEverywhere(global, key);
        objects_.erase(global);
    }
    clients_.erase(key);
    log_Limited(RT_LIMIT_CONNECTION, "SRV: connection %d closed, %zu of its objects deleted\n", key, owned.size());
    // Key 0 must remain usable, so the host gets a fresh link that has to introduce itself again.
    if (key == kHostKey) NewHostLink();
}

// Numbers the message in the client's TCP sequence, encodes it and queues it; the bytes leave in
// FlushAll or, for the host, when it reads. A message that cannot be encoded has still used up its
// number.
template <class Record>
void cRtServer::Send(cRtServerClient& to, uint8_t type, Record& record) {
    record.header.type = type;
    record.header.sequence = to.NextTcpSequence();
    uint8_t message[RT_MSG_MAX_SIZE + 1];
    uint32_t size = 0;
    if (msg_EncodeMessage(type, record, ServerTime(), message, size) != 1) {
        log_Printf("SRV: %s message cannot be encoded\n", msg_TypeName(type));
        return;
    }
    if (!to.Queue(message, size)) log_Printf("SRV: a connection does not read; it is closed\n");
}

// Numbers the message in the client's separate UDP sequence and sends it at once. A copy is kept
// under that number so that OnRetransmit can send the same bytes again if the datagram is lost.
template <class Record>
void cRtServer::SendDatagram(cRtServerClient& to, uint8_t type, Record& record) {
    record.header.type = type;
    record.header.sequence = to.NextUdpSequence();
    uint8_t message[RT_MSG_MAX_SIZE + 1];
    uint32_t size = 0;
    if (msg_EncodeMessage(type, record, ServerTime(), message, size) != 1) {
        log_Printf("SRV: %s message cannot be encoded\n", msg_TypeName(type));
        return;
    }
    to.KeepDatagram(record.header.sequence, message, size);
    net::SendTo(udp_, message, size, net::Ipv4Endpoint{to.Peer().address, to.UdpPort()});
}

// REAL and DATA updates follow the channel the client chose. Creations, deletions and controls go
// through Send whatever the channel, so they cannot be lost or overtake one another.
template <class Record>
void cRtServer::SendUpdate(cRtServerClient& to, uint8_t type, Record& record) {
    if (to.Channel() == 1) {
        SendDatagram(to, type, record);
    } else {
        Send(to, type, record);
    }
}

// Passes one message to its handler. The viaUdp flag lets pings and time requests be answered on
// the way they came, so that the client measures that way and not the other.
void cRtServer::Handle(int32_t key, const uint8_t* message, uint8_t size, bool viaUdp) {
    cRtServerClient* from = Client(key);
    if (from == nullptr) return;
    const uint8_t type = message[3];
    // Until MACHINE TYPE has arrived, the client's world and object limits are unknown, so other
    // messages are ignored.
    if (!from->Introduced() && type != MSG_ID_MACHINE_TYPE) {
        Refuse(key, cRtServerClient::REFUSAL_UNINTRODUCED, "SRV: %s before MACHINE TYPE from connection %d ignored",
               msg_TypeName(type), key);
        return;
    }
    switch (type) {
        case MSG_ID_MACHINE_TYPE: OnMachineType(key, message, size); break;
        case MSG_ID_PING: {
            MSG_HEADER_ONLY echo;
            if (viaUdp) {
                SendDatagram(*from, MSG_ID_PING, echo);
            } else {
                Send(*from, MSG_ID_PING, echo);
            }
            break;
        }
        case MSG_ID_NET_TIME: OnNetTime(key, message, viaUdp); break;
        case MSG_ID_RETRANSMIT: OnRetransmit(key, message, size); break;
        case MSG_ID_OPEN_CHANNEL: OnOpenChannel(key, message, size); break;
        // The client is only marked, because the caller goes on using it in this pass.
        case MSG_ID_CLOSE_CHANNEL: from->MarkClosing(); break;
        case MSG_ID_OBJECT_CREATE: OnObjectCreate(key, message, size); break;
        case MSG_ID_OBJECT_DELETE: OnObjectDelete(key, message, size); break;
        case MSG_ID_OBJECT_CONTROL: OnObjectControl(key, message, size); break;
        case MSG_ID_OBJ_ID_LIST: OnIdList(key, message, size); break;
        case MSG_ID_REAL_UPDATE: OnRealUpdate(key, message, size); break;
        case MSG_ID_DATA_UPDATE: OnDataUpdate(key, message, size); break;
        default:
            if (log_DebugOn(RT_DEBUG_RECEIVE)) log_Printf("SRV: %s from connection %d\n", msg_TypeName(type), key);
            break;
    }
}

void cRtServer::OnMachineType(int32_t key, const uint8_t* message, uint8_t size) {
    cRtServerClient& from = *Client(key);
    MSG_MACHINE_TYPE hello;
    if (!Decode(message, size, hello)) return;
    if (from.Introduced()) {
        Refuse(key, cRtServerClient::REFUSAL_SECOND_INTRODUCTION, "SRV: second MACHINE TYPE from connection %d ignored",
               key);
        return;
    }
    // A machine that asks for no objects of either kind just wants to ping; it gets no UDP port
    // and no objects.
    const bool ping = hello.clientObjects == 0 && hello.serverObjects == 0;
    if (from.PingsOnly() && !ping) {
        log_Limited(RT_LIMIT_CONNECTION, "SRV: connection %d at the ping port asks for objects; it is closed\n",
                    key);
        from.MarkClosing();
        return;
    }
    // The host does not count against the limit on joiners and is let in even when it is reached.
    if (!ping && !from.InProcess() && Joiners() >= kMaxJoiners) {
        log_Limited(RT_LIMIT_REFUSED, "SRV: connection %d refused, %zu joined already\n", key, kMaxJoiners);
        from.MarkClosing();
        return;
    }
    // Port 0 means that the client gets no datagrams: it is used for pings and for a value that
    // does not fit 16 bits.
    uint16_t udpPort = hello.custom <= 0xFFFF && !ping ? static_cast<uint16_t>(hello.custom) : 0;
    // Datagrams are matched by address and port, so a pair may belong to one connection only. If
    // two clients at one address both declare port 6000, the second gets 0 and works over TCP.
    for (const auto& [other, client] : clients_) {
        if (udpPort == 0 || other == key || client->UdpPort() != udpPort ||
            client->Peer().address != from.Peer().address) {
            continue;
        }
        log_Printf("SRV: connection %d declares UDP port %d of connection %d; it stays on TCP\n", key, udpPort, other);
        udpPort = 0;
    }
    // The requested object counts are cut to the engine's limits. This has to precede the
    // announcements below, since AnnounceTo skips clients that are not introduced.
    from.Introduce(std::min(hello.clientObjects, OBJ_CLIENT_LIMIT), std::min(hello.serverObjects, OBJ_SERVER_LIMIT),
                   hello.worldId, udpPort, ping);
    log_Limited(RT_LIMIT_CONNECTION, "SRV: connection %d is machine type %d, version %d.%d.%d, world %d%s\n", key,
                hello.machine, hello.versionMajor, hello.versionMinor, hello.versionBuild, hello.worldId,
                ping ? ", pings only" : "");
    MSG_MACHINE_TYPE reply;
    reply.machine = kServerMachineType;
    reply.versionMajor = kServerVersion[0];
    reply.versionMinor = kServerVersion[1];
    reply.versionBuild = kServerVersion[2];
    // Tells the client which UDP port to send its datagrams to.
    reply.custom = static_cast<uint16_t>(gamePort_ + kUdpPortOffset);
    reply.worldId = hello.worldId;
    Send(from, MSG_ID_MACHINE_TYPE, reply);
    if (ping) {
        MSG_VERIFICATION verified;
        verified.value = 1;
        Send(from, MSG_ID_VERIFICATION, verified);
        return;
    }
    // Brings the newcomer up to date with the objects already announced. AnnounceTo leaves out
    // those of other worlds.
    for (const auto& [global, object] : objects_) {
        if (object.announced) AnnounceTo(key, global);
    }
}

void cRtServer::OnNetTime(int32_t key, const uint8_t* message, bool viaUdp) {
    cRtServerClient& from = *Client(key);
    MSG_NET_OFFSET offset;
    // The difference is taken modulo 65536 and read as signed: server time 10 and stamp 65530 give
    // 16. It still contains the message's travel time, which clt_ProcessNetOffset takes out with
    // the latency.
    offset.offset = static_cast<int16_t>(static_cast<uint16_t>(ServerTime() - msg_ReadHeader(message).time));
    if (viaUdp) {
        SendDatagram(from, MSG_ID_NET_OFFSET, offset);
    } else {
        Send(from, MSG_ID_NET_OFFSET, offset);
    }
}

void cRtServer::OnRetransmit(int32_t key, const uint8_t* message, uint8_t size) {
    cRtServerClient& from = *Client(key);
    MSG_RETRANSMIT request;
    if (!Decode(message, size, request) || from.UdpPort() == 0 || from.InProcess()) return;
    uint32_t last = request.high;
    // Sequence numbers are 8 bits wide, so a range may run over the wrap: low 250 and high 3
    // become 250 to 259, and the cast below turns 256 to 259 into 0 to 3.
    if (request.low > last) last += 256;
    for (uint32_t number = request.low; number <= last; ++number) {
        const std::vector<uint8_t>& kept = from.KeptDatagram(static_cast<uint8_t>(number));
        // Nothing is kept under this number, so it is passed over. What is kept goes out
        // unchanged, with its old number and stamp.
        if (kept.empty()) continue;
        net::SendTo(udp_, kept.data(), kept.size(), net::Ipv4Endpoint{from.Peer().address, from.UdpPort()});
    }
}

void cRtServer::OnOpenChannel(int32_t key, const uint8_t* message, uint8_t size) {
    cRtServerClient& from = *Client(key);
    MSG_OPEN_CHANNEL open;
    if (!Decode(message, size, open)) return;
    // UDP is granted only to a joiner with an accepted UDP port; other requests, and those of the
    // host, fall back to channel 0, the stream.
    const bool udp = open.channel == 1 && !from.InProcess() && from.UdpPort() != 0;
    from.SetChannel(udp ? 1 : 0);
}

// The gate for changes to an object: turns the sender's number into the global one and gives the
// object only if the sender owns it. Handlers for deletion, control, id lists and updates go
// through it, so a client cannot change another's object. The pointer is good until the object is
// erased.
cRtServer::sServerObject* cRtServer::Changeable(int32_t key, uint32_t local, uint32_t& global) {
    cRtServerClient& from = *Client(key);
    global = from.GlobalOf(local);
    const auto found = objects_.find(global);
    if (global == 0 || found == objects_.end()) {
        Refuse(key, cRtServerClient::REFUSAL_UNKNOWN_OBJECT,
               "SRV: connection %d names object %u, which it does not know", key, local);
        return nullptr;
    }
    sServerObject& object = found->second;
    if (object.owner != key) {
        Refuse(key, cRtServerClient::REFUSAL_NOT_OWNER,
               "SRV: connection %d may not change object %u, which another machine created", key, local);
        return nullptr;
    }
    return &object;
}

void cRtServer::OnObjectCreate(int32_t key, const uint8_t* message, uint8_t size) {
    cRtServerClient& from = *Client(key);
    MSG_OBJECT_CREATE create;
    if (!Decode(message, size, create) || from.IsPing()) return;
    if (!IsClass(create.object.objectClass)) {
        Refuse(key, cRtServerClient::REFUSAL_CREATION_CLASS, "SRV: object %u of class %d from connection %d refused",
               create.objectId, create.object.objectClass, key);
        return;
    }
    // The quota bounds what one joiner can make the server store; the host has none.
    if (!from.InProcess() && from.Owned() >= kObjectQuota) {
        Refuse(key, cRtServerClient::REFUSAL_QUOTA, "SRV: connection %d owns %u objects already; object %u refused",
               key, kObjectQuota, create.objectId);
        return;
    }
    // The counter moves on only after MapOwn has accepted the client's number, so a refused
    // creation uses up no global number.
    const uint32_t global = nextGlobal_;
    if (!from.MapOwn(create.objectId, global)) {
        Refuse(key, cRtServerClient::REFUSAL_CREATION_ID, "SRV: object id %u from connection %d refused",
               create.objectId, key);
        return;
    }
    ++nextGlobal_;
    from.CountOwned(1);
    sServerObject object;
    object.owner = key;
    object.record = create.object;
    object.record.owned = 0;
    // The parent comes in the creator's numbering as well; it is stored as a global number, and
    // AnnounceTo translates it for each receiver.
    object.record.parentId = from.GlobalOf(create.object.parentId);
    const uint32_t* ids = nullptr;
    const uint8_t count = CreatedDirected(create.object, ids);
    // The list is kept as global numbers, bounded by the array's size. Ids the creator has no
    // object for are left out, so the stored list may be shorter than the one sent.
    for (uint32_t index = 0; index < count && index < OBJ_MAX_LIST; ++index) {
        const uint32_t target = from.GlobalOf(ids[index]);
        if (target != 0) object.directed[object.directedCount++] = target;
    }
    ClearDirected(object.record);
    // The host's first REAL object and its first DATA object get fixed unique ids, so they can be
    // found without asking; the other objects take the next number of a counter.
    const bool hostPlayer = key == kHostKey && create.object.objectClass == OBJ_CLASS_REAL && !hostPlayerNamed_;
    const bool hostData = key == kHostKey && create.object.objectClass == OBJ_CLASS_DATA && !hostDataNamed_;
    if (hostPlayer) hostPlayerNamed_ = true;
    if (hostData) hostDataNamed_ = true;
    object.record.uniqueId = hostPlayer ? kHostPlayerUnique : hostData ? kHostDataUnique : nextUnique_++;
    const bool active = object.record.transport != 0;
    // Stored before Announce, which looks the object up in objects_.
    objects_[global] = object;
    MSG_UNIQUE_ID unique;
    unique.object = create.objectId;
    unique.uniqueId = object.record.uniqueId;
    Send(from, MSG_ID_UNIQUE_ID, unique);
    // An object with transport 0 stays known to the server and its owner alone until
    // OnObjectControl gives it a transport.
    if (active) Announce(global);
}

void cRtServer::OnObjectDelete(int32_t key, const uint8_t* message, uint8_t size) {
    MSG_OBJECT_DELETE deletion;
    if (!Decode(message, size, deletion)) return;
    uint32_t global = 0;
    if (Changeable(key, deletion.objectId, global) == nullptr) return;
    // Unmapped for the owner first, so DeleteEverywhere finds no local number there and tells just
    // the others. The record is erased last, once no client refers to it.
    Client(key)->Unmap(global);
    Client(key)->CountOwned(-1);
    DeleteEverywhere(global, key);
    objects_.erase(global);
}

void cRtServer::OnObjectControl(int32_t key, const uint8_t* message, uint8_t size) {
    MSG_OBJECT_CONTROL control;
    if (!Decode(message, size, control)) return;
    uint32_t global = 0;
    sServerObject* object = Changeable(key, control.object, global);
    if (object == nullptr) return;
    ApplyControl(object->record, control);
    // No other client has a copy yet, so there is nothing to forward: the creation message carries
    // the changed record when a transport switches the object on.
    if (!object->announced) {
        if (object->record.transport != 0) Announce(global);
        return;
    }
    for (auto& [other, client] : clients_) {
        if (other == key || !client->Knows(global)) continue;
        // Each receiver gets its own copy of the message, because the object has another number
        // there.
        MSG_OBJECT_CONTROL forward = control;
        forward.object = client->LocalOf(global);
        Send(*client, MSG_ID_OBJECT_CONTROL, forward);
    }
}

void cRtServer::OnIdList(int32_t key, const uint8_t* message, uint8_t size) {
    MSG_OBJ_ID_LIST list;
    if (!Decode(message, size, list) || list.selector != ID_LIST_DIRECTED) return;
    uint32_t global = 0;
    sServerObject* object = Changeable(key, list.referenceId, global);
    if (object == nullptr) return;
    const cRtServerClient& from = *Client(key);
    // The message replaces the old list and does not add to it, so an empty list leaves the object
    // with no receivers for its data.
    object->directedCount = 0;
    for (uint32_t index = 0; index < list.count; ++index) {
        const uint32_t target = from.GlobalOf(list.ids[index]);
        if (target != 0) object->directed[object->directedCount++] = target;
    }
}

void cRtServer::OnRealUpdate(int32_t key, const uint8_t* message, uint8_t size) {
    MSG_REAL_UPDATE update;
    if (!Decode(message, size, update)) return;
    uint32_t global = 0;
    sServerObject* object = Changeable(key, update.object, global);
    if (object == nullptr || object->record.objectClass != OBJ_CLASS_REAL) return;
    // The record takes the change even if no client knows the object yet. The others are sent the
    // update as it came, with the changed fields alone, not the whole record.
    ApplyReal(object->record.area.real, update);
    for (auto& [other, client] : clients_) {
        if (other == key || !client->Knows(global)) continue;
        MSG_REAL_UPDATE forward = update;
        forward.object = client->LocalOf(global);
        SendUpdate(*client, MSG_ID_REAL_UPDATE, forward);
    }
}

void cRtServer::OnDataUpdate(int32_t key, const uint8_t* message, uint8_t size) {
    MSG_DATA_UPDATE update;
    if (!Decode(message, size, update)) return;
    uint32_t global = 0;
    sServerObject* object = Changeable(key, update.dataId, global);
    if (object == nullptr || object->record.objectClass != OBJ_CLASS_DATA) return;
    sRtDataArea& data = object->record.area.data;
    data.dataLength = update.dataSize;
    std::memcpy(data.data, update.data, update.dataSize);
    // Data goes to the owners of the objects in the directed list, not to everyone. A set is used
    // so that a machine owning two of those objects gets the data once; with an empty list nobody
    // gets it, but the record above still keeps it.
    std::set<int32_t> owners;
    for (uint32_t index = 0; index < object->directedCount; ++index) {
        const auto target = objects_.find(object->directed[index]);
        if (target != objects_.end() && target->second.owner != key) owners.insert(target->second.owner);
    }
    for (int32_t owner : owners) {
        cRtServerClient* client = Client(owner);
        // An owner that has not been told of this object has no number for it, so the update is
        // passed over there.
        if (client == nullptr || !client->Knows(global)) continue;
        MSG_DATA_UPDATE forward = update;
        forward.dataId = client->LocalOf(global);
        SendUpdate(*client, MSG_ID_DATA_UPDATE, forward);
    }
}

void cRtServer::Announce(uint32_t global) {
    const auto found = objects_.find(global);
    if (found == objects_.end()) return;
    // The mark stays set, so machines that join later are told of the object in OnMachineType.
    found->second.announced = true;
    const int32_t owner = found->second.owner;
    for (const auto& [key, client] : clients_) {
        if (key != owner) AnnounceTo(key, global);
    }
}

void cRtServer::AnnounceTo(int32_t key, uint32_t global) {
    cRtServerClient* client = Client(key);
    const auto found = objects_.find(global);
    if (found == objects_.end()) return;
    const sServerObject& object = found->second;
    const cRtServerClient* owner = Client(object.owner);
    // The object goes only to an introduced client of the owner's world that does not know it yet.
    // The last condition makes repeated calls harmless, for example from the waiting queue.
    if (client == nullptr || owner == nullptr || !client->Introduced() || client->IsPing() || client->Closing() ||
        client->Knows(global) || client->WorldId() != owner->WorldId()) {
        return;
    }
    const uint32_t local = client->MapAnnounced(global);
    // The client has no free number for the object; it waits in the client's queue, and
    // AnnounceWaiting tries again when room appears.
    if (local == 0) {
        if (client->Wait(global)) log_Printf("SRV: connection %d has no room for object %u; it waits\n", key, global);
        return;
    }
    MSG_OBJECT_CREATE create;
    create.objectId = local;
    create.object = object.record;
    create.object.id = local;
    // A parent this client does not know has no number there, so the parent must be announced
    // first for the link to arrive.
    create.object.parentId = client->LocalOf(object.record.parentId);
    create.header.type = MSG_ID_OBJECT_CREATE;
    uint8_t probe[RT_MSG_MAX_SIZE + 1];
    uint32_t size = 0;
    // Data the creation message cannot carry follows with the next update.
    if (create.object.objectClass == OBJ_CLASS_DATA && msg_EncodeMessage(MSG_ID_OBJECT_CREATE, create, 0, probe, size) != 1) {
        create.object.area.data.dataLength = 0;
    }
    Send(*client, MSG_ID_OBJECT_CREATE, create);
}

void cRtServer::DeleteEverywhere(uint32_t global, int32_t except) {
    for (auto& [key, client] : clients_) {
        const uint32_t local = client->LocalOf(global);
        if (local == 0) continue;
        // The local number is read before it is released, as the message needs it. The entry is
        // removed for the excepted client too, though that one is sent no message, and the freed
        // number can serve an object that waits.
        client->Unmap(global);
        if (key == except) continue;
        MSG_OBJECT_DELETE deletion;
        deletion.objectId = local;
        Send(*client, MSG_ID_OBJECT_DELETE, deletion);
    }
}
