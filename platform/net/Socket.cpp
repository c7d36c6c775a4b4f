/*
 * Wraps the system's IPv4 socket calls so that their failures end in one thread-local error code.
 * Most functions make a single call and, when it fails, go straight through Fail or Result, which
 * translate errno before another call can change it. A success never clears the code, so it is
 * meaningful only right after a failed call. The option queries and the address and name lookups
 * report failure by their return value alone and leave the code as it was. Endpoints stay in host
 * byte order and are swapped only at the system call.
 */
#include "platform/net/Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform::net {
namespace {

thread_local int32_t lastError = kNoSocketError;

// EWOULDBLOCK equals EAGAIN on Linux, so one case serves both. An errno without a case, such as
// EINTR, becomes kUnmappedSocketError, so a failure is never reported as kNoSocketError.
int32_t MapErrno(int error) {
    switch (error) {
        case EAGAIN: return kWouldBlock;
        case EINPROGRESS: return kInProgress;
        case EALREADY: return kInProgress;
        case EFAULT: return kSocketFault;
        case EINVAL: return kInvalidArgument;
        case EBADF:
        case ENOTSOCK: return kNotSocket;
        case ENOPROTOOPT: return kNoProtocolOption;
        case EADDRINUSE: return kAddressInUse;
        case EADDRNOTAVAIL: return kAddressNotAvailable;
        case ENETDOWN: return kNetworkDown;
        case ENETUNREACH: return kNetworkUnreachable;
        case ENETRESET: return kNetworkReset;
        case ECONNABORTED: return kConnectionAborted;
        case ECONNRESET:
        case EPIPE: return kConnectionReset;
        case ENOTCONN: return kNotConnected;
        case ETIMEDOUT: return kTimedOut;
        case ECONNREFUSED: return kConnectionRefused;
        case EHOSTUNREACH: return kHostUnreachable;
        default: return kUnmappedSocketError;
    }
}

// Returns false every time so that callers can write "call == 0 || Fail()": the right side runs
// only after a failure, while errno still belongs to that call.
bool Fail() {
    lastError = MapErrno(errno);
    return false;
}

sockaddr_in ToSockaddr(const Ipv4Endpoint& endpoint) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

Ipv4Endpoint FromSockaddr(const sockaddr_in& address) {
    return Ipv4Endpoint{ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

bool SetIntOption(SocketHandle socket, int level, int option, int value) {
    return setsockopt(socket, level, option, &value, sizeof value) == 0 || Fail();
}

// A failed query reads the same as an option that is off, and records no error.
bool GetIntOption(SocketHandle socket, int level, int option) {
    int value = 0;
    socklen_t length = sizeof value;
    return getsockopt(socket, level, option, &value, &length) == 0 && value != 0;
}

int64_t Result(ssize_t count) {
    if (count < 0) {
        Fail();
        return -1;
    }
    return count;
}

// Waits for the events; 1 ready, 0 timeout, -1 failure.
int WaitFor(SocketHandle socket, short events, uint32_t timeoutMs) {
    // poll also reports errors and hang-ups that were not asked for, so 1 can mean a broken socket
    // too; the caller's next call on it tells.
    pollfd entry{socket, events, 0};
    int ready;
    do {
        ready = poll(&entry, 1, static_cast<int>(timeoutMs));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        Fail();
        return -1;
    }
    if (ready == 0) {
        // A timeout is no error to poll and sets no errno, so the code is set directly instead of
        // through Fail.
        lastError = kTimedOut;
        return 0;
    }
    return 1;
}

}  // namespace

int32_t LastSocketError() { return lastError; }

SocketHandle OpenSocket(bool datagram) {
    const int handle = socket(AF_INET, datagram ? SOCK_DGRAM : SOCK_STREAM, 0);
    if (handle < 0) Fail();
    return handle < 0 ? kInvalidSocket : handle;
}

bool CloseSocket(SocketHandle socket) {
    if (socket < 0) {
        lastError = kNotSocket;
        return false;
    }
    // Shutdown ends the connection itself, while close only gives up this descriptor. It fails on
    // a socket that was never connected, which is why its result is not looked at.
    shutdown(socket, SHUT_RDWR);
    return close(socket) == 0 || Fail();
}

bool SetNonBlocking(SocketHandle socket) {
    // The flags are read first because F_SETFL replaces the whole set; writing O_NONBLOCK alone
    // would drop the others.
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags < 0) return Fail();
    return fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0 || Fail();
}

bool SetNoDelay(SocketHandle socket) { return SetIntOption(socket, IPPROTO_TCP, TCP_NODELAY, 1); }

bool SetBroadcast(SocketHandle socket, bool on) { return SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0); }

bool SetReuseAddress(SocketHandle socket, bool on) {
    return SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0);
}

bool SetBufferSizes(SocketHandle socket, int bytes) {
    // The send size is not tried once the receive size has failed, so the recorded error is that
    // of the first failure.
    return SetIntOption(socket, SOL_SOCKET, SO_RCVBUF, bytes) && SetIntOption(socket, SOL_SOCKET, SO_SNDBUF, bytes);
}

bool IsNonBlocking(SocketHandle socket) {
    const int flags = fcntl(socket, F_GETFL, 0);
    return flags >= 0 && (flags & O_NONBLOCK) != 0;
}

bool HasNoDelay(SocketHandle socket) { return GetIntOption(socket, IPPROTO_TCP, TCP_NODELAY); }

bool HasBroadcast(SocketHandle socket) { return GetIntOption(socket, SOL_SOCKET, SO_BROADCAST); }

bool Bind(SocketHandle socket, const Ipv4Endpoint& local) {
    const sockaddr_in address = ToSockaddr(local);
    return bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || Fail();
}

bool Listen(SocketHandle socket, int backlog) { return listen(socket, backlog) == 0 || Fail(); }

bool LocalEndpoint(SocketHandle socket, Ipv4Endpoint& local) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    // After a Bind to port 0 this is how the port picked by the system is learned. On failure the
    // caller's endpoint keeps its value.
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return Fail();
    local = FromSockaddr(address);
    return true;
}

SocketHandle Accept(SocketHandle socket, Ipv4Endpoint* peer) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const int handle = accept(socket, reinterpret_cast<sockaddr*>(&address), &length);
    if (handle < 0) {
        Fail();
        return kInvalidSocket;
    }
    if (peer != nullptr) *peer = FromSockaddr(address);
    // On Linux the new handle does not inherit O_NONBLOCK from the listening socket, so a caller
    // that needs it must call SetNonBlocking again.
    return handle;
}

int32_t ConnectStart(SocketHandle socket, const Ipv4Endpoint& remote) {
    const sockaddr_in address = ToSockaddr(remote);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return kNoSocketError;
    // A non-blocking connect normally lands here with EINPROGRESS, so kInProgress (10036) is the
    // usual answer and means that WaitConnected should follow.
    Fail();
    return lastError;
}

bool WaitConnected(SocketHandle socket, uint32_t timeoutMs) {
    // Both a timeout and a failed poll have already recorded their code in WaitFor.
    if (WaitFor(socket, POLLOUT, timeoutMs) != 1) return false;
    // A socket also becomes writable when its connect failed; the pending
    // error tells the two apart.
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return Fail();
    if (error != 0) {
        // The connect's error arrives in this variable and not in errno, so it is mapped directly;
        // Fail would translate an unrelated value.
        lastError = MapErrno(error);
        return false;
    }
    return true;
}

bool WaitReadable(SocketHandle socket, uint32_t timeoutMs) { return WaitFor(socket, POLLIN, timeoutMs) == 1; }

int64_t Receive(SocketHandle socket, void* buffer, size_t size) { return Result(recv(socket, buffer, size, 0)); }

int64_t ReceiveFrom(SocketHandle socket, void* buffer, size_t size, Ipv4Endpoint* sender) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    const ssize_t count = recvfrom(socket, buffer, size, 0, reinterpret_cast<sockaddr*>(&address), &length);
    // The sender is written only when the read succeeded. Where the system fills in no address,
    // the zeroed structure yields address 0 and port 0.
    if (count >= 0 && sender != nullptr) *sender = FromSockaddr(address);
    return Result(count);
}

int64_t Send(SocketHandle socket, const void* data, size_t size) {
    // With MSG_NOSIGNAL a write to a closed connection fails with EPIPE, which MapErrno turns into
    // kConnectionReset, instead of ending the process with SIGPIPE.
    return Result(send(socket, data, size, MSG_NOSIGNAL));
}

int64_t SendTo(SocketHandle socket, const void* data, size_t size, const Ipv4Endpoint& remote) {
    const sockaddr_in address = ToSockaddr(remote);
    return Result(sendto(socket, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address));
}

bool ParseIpv4(std::string_view text, uint32_t& address) {
    char buffer[INET_ADDRSTRLEN] = {};
    if (text.size() >= sizeof buffer) return false;
    std::memcpy(buffer, text.data(), text.size());
    in_addr parsed{};
    if (inet_pton(AF_INET, buffer, &parsed) != 1) return false;
    address = ntohl(parsed.s_addr);
    return true;
}

std::string FormatIpv4(uint32_t address) {
    return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

namespace {

std::vector<uint32_t> LookUp(const std::string& name) {
    std::vector<uint32_t> addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the lookup would list each address once per type (stream, datagram,
    // raw).
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) return addresses;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        // The cast holds because the hints restrict the results to AF_INET.
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        const uint32_t value = ntohl(address->sin_addr.s_addr);
        bool seen = false;
        // Repeated addresses are dropped and the lookup's order is kept, since ResolveIpv4 takes
        // the first one.
        for (uint32_t known : addresses) seen = seen || known == value;
        if (!seen) addresses.push_back(value);
    }
    freeaddrinfo(found);
    return addresses;
}

}  // namespace

bool ResolveIpv4(std::string_view name, uint32_t& address) {
    // Dotted text is answered here without a name lookup, which may block on the network.
    if (ParseIpv4(name, address)) return true;
    const std::vector<uint32_t> addresses = LookUp(std::string(name));
    if (addresses.empty()) return false;
    address = addresses.front();
    return true;
}

std::vector<uint32_t> HostIpv4Addresses() {
    char name[256] = {};
    // A truncated host name may come back without a terminator; passing one byte less keeps the
    // last zero of the buffer in place.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return LookUp(name);
}

}  // namespace platform::net
