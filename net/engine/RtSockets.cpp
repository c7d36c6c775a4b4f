#include "net/engine/RtSockets.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

#include "net/engine/IdFactory.h"
#include "net/engine/RtLog.h"
#include "net/engine/RtState.h"
#include "net/engine/RtTime.h"
#include "platform/net/Socket.h"

namespace net = platform::net;

namespace {

// One socket of the set.
struct sRtSocket {
    sIdfBuff* idBuff = nullptr;
    int32_t handle = net::kInvalidSocket;
    uint32_t options = 0;
    char name[20] = {};
    char localAddress[16] = {};
    uint16_t localPort = 0;
    char remoteAddress[16] = {};
    uint16_t remotePort = 0;
    uint32_t boundAddress = 0;
    uint32_t remoteIp = 0;
    int32_t owner = 0;
    // Bytes the peer has not taken yet, oldest first; the first entry may be
    // partly sent already (queueSent bytes of it).
    std::deque<std::vector<uint8_t>> queue;
    size_t queueSent = 0;
    size_t queuedBytes = 0;
};

constexpr int kBufferBytes = 32768;
constexpr int kListenBacklog = 10;
constexpr uint32_t kConnectWaitMs = 5000;
constexpr int kMaxReads = 5;

bool created = false;
int32_t maxSockets = RTS_MAX_SOCKETS;
int32_t socketsInUse = 0;
int32_t moduleError = 0;
bool reportedNoIdBuffers = false;
std::vector<sRtSocket> sockets;
std::vector<sIdfBuff> idBuffers;
std::vector<sRtSocketMetrics> metrics;
sIdfList freeIds;
sIdfList usedIds;
RtInProcessWriter inProcessWriter = nullptr;

void CopyText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

sRtSocket* Find(int32_t index) {
    if (!created || index < 1 || index > maxSockets) return nullptr;
    sRtSocket& record = sockets[static_cast<size_t>(index)];
    return record.handle == net::kInvalidSocket ? nullptr : &record;
}

// Sets one option on a handle; false after the error line.
bool Option(int32_t handle, uint32_t option, bool value) {
    bool done = false;
    const char* failure = "-- ERROR -- \tRTS Option... requested option not supported";
    switch (option) {
        case RTS_OPT_BROADCAST:
            done = net::SetBroadcast(handle, value);
            failure = "-- ERROR -- \tRTS Option... setsockopt() for SO_BROADCAST";
            break;
        case RTS_OPT_STREAM_CLIENT:
            done = net::SetNoDelay(handle) && net::SetNonBlocking(handle);
            failure = "-- ERROR -- \tRTS Option... setsockopt() for RTS_TCP_OPTIONS";
            break;
        case RTS_OPT_LISTEN:
            done = net::SetReuseAddress(handle, value);
            failure = "-- ERROR -- \tRTS Option... setsockopt() for SO_REUSEADDR";
            break;
        case 2048:
            done = net::SetNonBlocking(handle);
            failure = "-- ERROR -- \tRTS Option... fcntl() for FNONBLK";
            break;
        default:
            break;
    }
    if (!done) {
        log_Error(failure);
        rts_ErrorText(nullptr);
    }
    return done;
}

// Moves a handle from its current options to the requested ones.
int32_t ApplyOptions(int32_t handle, bool datagram, uint32_t current, uint32_t requested) {
    const bool known = datagram || current != 0;
    if ((requested & RTS_OPT_LISTEN) && !Option(handle, RTS_OPT_LISTEN, true)) return RTS_ERR_OPTION;
    if ((requested & RTS_OPT_NONBLOCKING) && !(current & RTS_OPT_NONBLOCKING)) {
        if (!Option(handle, datagram ? 2048u : static_cast<uint32_t>(RTS_OPT_STREAM_CLIENT), true)) {
            return RTS_ERR_OPTION;
        }
    }
    if (known && (requested & RTS_OPT_BROADCAST) != (current & RTS_OPT_BROADCAST)) {
        if (!Option(handle, RTS_OPT_BROADCAST, (requested & RTS_OPT_BROADCAST) != 0)) return RTS_ERR_OPTION;
    }
    return 1;
}

bool Resolve(std::string& text) {
    log_Printf("\nHost '%s' resolved to... ", text.c_str());
    uint32_t address = 0;
    if (!net::ResolveIpv4(text, address)) {
        log_Printf("NOT RESOLVED!\n\n");
        return false;
    }
    text = net::FormatIpv4(address);
    log_Printf("%s\n\n", text.c_str());
    return true;
}

bool Connect(int32_t handle, uint32_t address, uint16_t port) {
    const int32_t started = net::ConnectStart(handle, net::Ipv4Endpoint{address, port});
    if (started == net::kNoSocketError) return true;
    if (started != net::kWouldBlock && started != net::kInProgress) {
        log_Error("-- ERROR -- \tRTS Connect... connect()");
        return false;
    }
    if (!net::WaitConnected(handle, kConnectWaitMs)) {
        log_Error("-- ERROR -- \tRTS Connect... select() returns incorrect count");
        return false;
    }
    return true;
}

void CountSend(int32_t index, size_t bytes) {
    sRtSocketMetrics& entry = metrics[static_cast<size_t>(index)];
    ++entry.sendCount;
    entry.sendBytes += static_cast<uint32_t>(bytes);
}

// One write: the bytes sent (possibly fewer), 0 when the socket would block,
// -1 on an error.
int64_t WriteOnce(const sRtSocket& record, const uint8_t* data, size_t size) {
    const int64_t sent = (record.options & RTS_OPT_DATAGRAM)
                             ? net::SendTo(record.handle, data, size, net::Ipv4Endpoint{record.remoteIp, record.remotePort})
                             : net::Send(record.handle, data, size);
    if (sent < 0 && net::LastSocketError() == net::kWouldBlock) return 0;
    return sent;
}

int32_t SendFailed() {
    log_Error("-- ERROR -- \tRTS Send.... send()");
    rts_ErrorText(nullptr);
    return -1;
}

}  // namespace

void rts_SetInProcessWriter(RtInProcessWriter writer) { inProcessWriter = writer; }

int32_t rts_CreateModule(int32_t maximum) {
    log_Printf("\nCreating RT Sockets Module...\n");
    if (created) return 1;
    maxSockets = std::clamp(maximum, 1, RTS_MAX_SOCKETS);
    const size_t slots = static_cast<size_t>(maxSockets) + 1;
    idBuffers.assign(slots, sIdfBuff());
    log_Printf("System will support a maximum of %d sockets.\n", maxSockets);
    sockets.assign(slots, sRtSocket());
    freeIds.first = nullptr;
    usedIds.first = nullptr;
    for (int32_t index = 1; index <= maxSockets; ++index) {
        sIdfBuff& buffer = idBuffers[static_cast<size_t>(index)];
        buffer.pri_id = static_cast<uint32_t>(index);
        LinkIdLast(&freeIds, &buffer);
    }
    log_Printf("Allocating space for %d sockets.\n", maxSockets);
    metrics.assign(slots, sRtSocketMetrics());
    socketsInUse = 0;
    created = true;
    return 1;
}

int32_t rts_DestroyModule() {
    log_Printf("\nDestroy RT Sockets Module...\n");
    if (!created) return 1;
    int32_t released = 0;
    for (int32_t index = 1; index <= maxSockets; ++index) {
        if (Find(index) != nullptr) rts_Close(index);
        ++released;
    }
    log_Printf("Released %d of %d sockets\n", released, maxSockets);
    metrics.clear();
    sockets.clear();
    idBuffers.clear();
    freeIds.first = nullptr;
    usedIds.first = nullptr;
    created = false;
    maxSockets = RTS_MAX_SOCKETS;
    return 1;
}

int32_t rts_MaxSockets() { return maxSockets; }

int32_t rts_SocketsInUse() { return socketsInUse; }

int32_t rts_Create(sRtSocketRequest& request, int32_t owner) {
    if (!created && rts_CreateModule(RTS_MAX_SOCKETS) != 1) return -1;
    const bool datagram = (request.options & RTS_OPT_DATAGRAM) != 0;
    uint32_t remoteIp = 0;
    if (request.options & RTS_OPT_CONNECT) {
        if (!Resolve(request.remoteAddress) || !net::ParseIpv4(request.remoteAddress, remoteIp)) return -1;
    } else if (!request.remoteAddress.empty() && !net::ResolveIpv4(request.remoteAddress, remoteIp)) {
        log_Printf("RTS Create... remote address '%s' not resolved\n", request.remoteAddress.c_str());
        return -1;
    }
    const int32_t handle = net::OpenSocket(datagram);
    if (handle == net::kInvalidSocket) {
        log_Error("-- ERROR -- \tRTS Create... socket()");
        return -1;
    }
    const auto fail = [handle]() {
        net::CloseSocket(handle);
        return -1;
    };
    if (ApplyOptions(handle, datagram, 0, request.options) != 1) return fail();
    net::SetBufferSizes(handle, kBufferBytes);
    uint32_t localIp = 0;
    if (!request.localAddress.empty() && !net::ParseIpv4(request.localAddress, localIp)) {
        log_Printf("RTS Create... local address '%s' is no address\n", request.localAddress.c_str());
        return fail();
    }
    if (!net::Bind(handle, net::Ipv4Endpoint{localIp, request.localPort})) {
        log_Error("-- ERROR -- \tRTS Create... bind()");
        return fail();
    }
    if ((request.options & RTS_OPT_LISTEN) && !net::Listen(handle, kListenBacklog)) return fail();
    if ((request.options & RTS_OPT_CONNECT) && !Connect(handle, remoteIp, request.remotePort)) return fail();

    uint32_t index = 0;
    if (GetFreeId(&freeIds, &usedIds, index) != 1) {
        if (!reportedNoIdBuffers) log_Printf("RTS GetIdBuff...out of socket id buffers.\n");
        reportedNoIdBuffers = true;
        log_Printf("RTS AssignSocketId... no sockets assigned\n.");
        return fail();
    }
    sRtSocket& record = sockets[index];
    record = sRtSocket();
    record.idBuff = &idBuffers[index];
    record.idBuff->useCount = 1;
    record.owner = owner;
    ++socketsInUse;
    net::Ipv4Endpoint local;
    if (!net::LocalEndpoint(handle, local)) log_Error("-- ERROR -- \tRTS AssignId... getsockname()");
    request.localPort = local.port;
    request.localAddress = net::FormatIpv4(local.address);
    record.handle = handle;
    record.options = request.options;
    CopyText(record.name, sizeof record.name, request.name);
    CopyText(record.localAddress, sizeof record.localAddress, request.localAddress);
    record.localPort = request.localPort;
    CopyText(record.remoteAddress, sizeof record.remoteAddress, request.remoteAddress);
    record.remotePort = request.remotePort;
    record.boundAddress = local.address;
    record.remoteIp = remoteIp;

    sRtSocketMetrics& entry = metrics[index];
    entry = sRtSocketMetrics();
    entry.index = static_cast<int32_t>(index);
    entry.owner = owner;
    entry.lastReadTime = rtt_GetMs();
    if (request.options & RTS_OPT_LISTEN) {
        entry.kind = RTS_KIND_LISTEN;
        entry.port = record.localPort;
        CopyText(entry.address, sizeof entry.address, request.localAddress);
    } else {
        entry.kind = (request.options & RTS_OPT_STREAM_CLIENT) ? RTS_KIND_STREAM
                     : datagram                               ? RTS_KIND_DATAGRAM
                                                              : 0;
        entry.port = record.remotePort;
        CopyText(entry.address, sizeof entry.address, request.remoteAddress);
    }
    return static_cast<int32_t>(index);
}

int32_t rts_Close(int32_t index) {
    sRtSocket* record = Find(index);
    if (record == nullptr) return -1;
    const int32_t handle = record->handle;
    record->handle = net::kInvalidSocket;
    record->queue.clear();
    record->queueSent = 0;
    record->queuedBytes = 0;
    if (record->idBuff->useCount != 1) {
        log_Printf("RTS: FreeIdBuff has invalid use count?\n");
    }
    record->idBuff->useCount = 0;
    ReleaseId(&freeIds, record->idBuff);
    --socketsInUse;
    net::CloseSocket(handle);
    return 1;
}

int32_t rts_ReceiveFrom(int32_t index, void* buffer, uint32_t& length, int32_t mode, char* sender,
                        size_t senderSize, sRtEndpoint* from) {
    sRtSocket* record = Find(index);
    if (record == nullptr) {
        length = 0;
        return -1;
    }
    const bool datagram = (record->options & RTS_OPT_DATAGRAM) != 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    const uint32_t requested = length;
    uint32_t total = 0;
    for (int reads = 1;; ++reads) {
        net::Ipv4Endpoint peer;
        const int64_t got = datagram ? net::ReceiveFrom(record->handle, bytes + total, requested - total, &peer)
                                     : net::Receive(record->handle, bytes + total, requested - total);
        if (got == 0 && !datagram) {
            moduleError = RTS_ERR_CONNECTION_CLOSED;
            length = total;
            return -1;
        }
        if (got < 0 && net::LastSocketError() != net::kWouldBlock) {
            log_Error("-- ERROR -- \tRTS Recv... recv()");
            length = total;
            return -1;
        }
        if (got < 0 && total == 0 && mode != RTS_READ_ALL) {
            length = 0;
            return 1;
        }
        if (got >= 0 && datagram && sender != nullptr && senderSize > 0) {
            CopyText(sender, senderSize, net::FormatIpv4(peer.address));
        }
        if (got >= 0 && datagram && from != nullptr) *from = sRtEndpoint{peer.address, peer.port};
        if (got > 0) {
            sRtSocketMetrics& entry = metrics[static_cast<size_t>(index)];
            ++entry.receiveCount;
            entry.receiveBytes += static_cast<uint32_t>(got);
            entry.lastReadTime = rtt_GetMs();
            total += static_cast<uint32_t>(got);
        }
        if (mode == RTS_READ_ONCE || total >= requested || (datagram && got == 0)) {
            length = total;
            return 1;
        }
        if (reads >= kMaxReads) {
            log_Debug("RTS Receive... max tries - requested %u received %u\n", requested, total);
            length = total;
            moduleError = RTS_ERR_PARTIAL_MESSAGE;
            return -1;
        }
    }
}

int32_t rts_Receive(int32_t index, void* buffer, uint32_t& length, int32_t mode) {
    return rts_ReceiveFrom(index, buffer, length, mode, nullptr, 0);
}

int32_t rts_FlushSendQueue(int32_t index) {
    sRtSocket* record = Find(index);
    if (record == nullptr) return -1;
    while (!record->queue.empty()) {
        std::vector<uint8_t>& front = record->queue.front();
        const int64_t sent = WriteOnce(*record, front.data() + record->queueSent, front.size() - record->queueSent);
        if (sent < 0) return SendFailed();
        if (sent == 0) return 0;
        CountSend(index, static_cast<size_t>(sent));
        record->queueSent += static_cast<size_t>(sent);
        record->queuedBytes -= static_cast<size_t>(sent);
        if (record->queueSent == front.size()) {
            record->queue.pop_front();
            record->queueSent = 0;
        }
    }
    return 1;
}

size_t rts_QueuedBytes(int32_t index) {
    const sRtSocket* record = Find(index);
    return record == nullptr ? 0 : record->queuedBytes;
}

int32_t rts_SocketSend(int32_t index, const void* bytes, uint32_t length) {
    if (g_RtEngine.inProcess) {
        if (inProcessWriter == nullptr) {
            log_Printf("RTS SocketSend... no in-process server to take %u bytes\n", length);
            return -1;
        }
        return inProcessWriter(static_cast<const uint8_t*>(bytes), length) == 1 ? 1 : -1;
    }
    if (length == 0) return 1;
    sRtSocket* record = Find(index);
    if (record == nullptr) return SendFailed();
    const auto* data = static_cast<const uint8_t*>(bytes);
    const auto enqueue = [record](const uint8_t* from, size_t size) {
        if (record->queuedBytes + size > RTS_SEND_QUEUE_LIMIT) {
            log_Printf("RTS SocketSend... send queue full (%zu bytes waiting)\n", record->queuedBytes);
            return -1;
        }
        record->queue.emplace_back(from, from + size);
        record->queuedBytes += size;
        return 1;
    };
    if (!record->queue.empty()) {
        if (enqueue(data, length) != 1) return -1;
        return rts_FlushSendQueue(index) < 0 ? -1 : 1;
    }
    size_t sent = 0;
    while (sent < length) {
        const int64_t wrote = WriteOnce(*record, data + sent, length - sent);
        if (wrote < 0) return SendFailed();
        if (wrote == 0) return enqueue(data + sent, length - sent);
        CountSend(index, static_cast<size_t>(wrote));
        sent += static_cast<size_t>(wrote);
        if (sent < length && log_DebugOn(RT_DEBUG_PARTIAL_SEND)) {
            log_Printf("RTS SocketSend... %zu of %zu bytes, sock_ref %d", sent, length - sent, record->handle);
        }
    }
    return 1;
}

int32_t rts_SetOptions(int32_t index, uint32_t options) {
    sRtSocket* record = Find(index);
    if (record == nullptr) return RTS_ERR_OPTION;
    const int32_t result =
        ApplyOptions(record->handle, (record->options & RTS_OPT_DATAGRAM) != 0, record->options, options);
    if (result == 1) record->options = options;
    return result;
}

int32_t rts_GetOptions(int32_t index, uint32_t& options) {
    const sRtSocket* record = Find(index);
    options = record == nullptr ? 0 : record->options;
    return 1;
}

int32_t rts_SocketKind(int32_t index) {
    const sRtSocket* record = Find(index);
    return record != nullptr && (record->options & RTS_OPT_DATAGRAM) ? 2 : 1;
}

int32_t rts_GetMetrics(int32_t index, sRtSocketMetrics& out) {
    if (Find(index) == nullptr) return -1;
    sRtSocketMetrics& entry = metrics[static_cast<size_t>(index)];
    out = entry;
    entry.sendCount = 0;
    entry.sendBytes = 0;
    entry.receiveCount = 0;
    entry.receiveBytes = 0;
    return 1;
}

uint16_t rts_LocalPort(int32_t index) {
    const sRtSocket* record = Find(index);
    return record == nullptr ? 0 : record->localPort;
}

int32_t rts_RemoteEndpoint(int32_t index, sRtEndpoint& remote) {
    const sRtSocket* record = Find(index);
    if (record == nullptr) return -1;
    remote = sRtEndpoint{record->remoteIp, record->remotePort};
    return 1;
}

int32_t rts_ErrorText(char* text) {
    int32_t code = moduleError;
    if (code != 0) {
        moduleError = 0;
    } else {
        code = net::LastSocketError();
    }
    if (text == nullptr) return code;
    const char* message = "UNSPECIFIED ERROR";
    switch (code) {
        case RTS_ERR_PARTIAL_MESSAGE: message = "PARTIAL NETCORE MSG IN SOCKET PACKET"; break;
        case net::kSocketFault: message = "WSAEFAULT"; break;
        case net::kInvalidArgument: message = "WSAEINVAL"; break;
        case net::kWouldBlock: message = "CALL WOULD NORMALLY WAIT"; break;
        case net::kInProgress: message = "BLOCKING CALL IN PROGRESS"; break;
        case net::kNotSocket: message = "WSAENOTSOCK"; break;
        case net::kNoProtocolOption: message = "WSAENOPROTOOPT"; break;
        case net::kNetworkDown: message = "WSAENETDOWN"; break;
        case net::kNetworkReset: message = "WSAENETRESET"; break;
        case net::kConnectionReset: message = "CONNECTION CLOSED"; break;
        case net::kNotConnected: message = "NO CONNECTION EXISTS"; break;
        default: break;
    }
    std::memset(text, 0, 50);
    std::strncpy(text, message, 49);
    return code;
}

int32_t rts_GetLocalIp(char* text) {
    const std::vector<uint32_t> addresses = net::HostIpv4Addresses();
    CopyText(text, 16, addresses.empty() ? std::string() : net::FormatIpv4(addresses.back()));
    return 1;
}

int32_t rt_SwapBytes(void* bytes, int32_t size) {
    if (size != 1 && size != 2 && size != 4 && size != 8) return -1;
    auto* data = static_cast<uint8_t*>(bytes);
    std::reverse(data, data + size);
    return 1;
}
