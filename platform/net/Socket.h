#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// IPv4 sockets over the system's socket calls. Handles are small integers;
// kInvalidSocket means none. Every call that fails records an error code that
// LastSocketError returns on the same thread; the codes are the classic
// socket error numbers that the network engine reports and names.
using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

enum SocketError : int32_t {
    kNoSocketError = 0,
    // Any system error without a code of its own below.
    kUnmappedSocketError = 10000,
    kSocketFault = 10014,
    kInvalidArgument = 10022,
    kWouldBlock = 10035,
    kInProgress = 10036,
    kNotSocket = 10038,
    kNoProtocolOption = 10042,
    kAddressInUse = 10048,
    kAddressNotAvailable = 10049,
    kNetworkDown = 10050,
    kNetworkUnreachable = 10051,
    kNetworkReset = 10052,
    kConnectionAborted = 10053,
    kConnectionReset = 10054,
    kNotConnected = 10057,
    kTimedOut = 10060,
    kConnectionRefused = 10061,
    kHostUnreachable = 10065,
};

// An IPv4 address in host byte order (127.0.0.1 is 0x7F000001) and a port.
struct Ipv4Endpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

// The error code of the last failed call on this thread (0 after none).
int32_t LastSocketError();

// A new datagram (UDP) or stream (TCP) socket; kInvalidSocket on failure.
SocketHandle OpenSocket(bool datagram);
// Shuts both directions down (errors ignored) and closes the handle.
bool CloseSocket(SocketHandle socket);

// Options. Each returns false on failure with the error recorded.
bool SetNonBlocking(SocketHandle socket);
bool SetNoDelay(SocketHandle socket);
bool SetBroadcast(SocketHandle socket, bool on);
bool SetReuseAddress(SocketHandle socket, bool on);
// Receive and send buffer sizes in bytes.
bool SetBufferSizes(SocketHandle socket, int bytes);
// Queries of the options above (false also when the query fails).
bool IsNonBlocking(SocketHandle socket);
bool HasNoDelay(SocketHandle socket);
bool HasBroadcast(SocketHandle socket);

// Binds to the local endpoint (address 0 is any, port 0 lets the system choose).
bool Bind(SocketHandle socket, const Ipv4Endpoint& local);
bool Listen(SocketHandle socket, int backlog);
// The bound local endpoint.
bool LocalEndpoint(SocketHandle socket, Ipv4Endpoint& local);
// Accepts one waiting connection; kInvalidSocket when none (kWouldBlock on a
// non-blocking socket) or on failure. The peer may be null.
SocketHandle Accept(SocketHandle socket, Ipv4Endpoint* peer);

// Starts a connection: kNoSocketError when connected at once, kWouldBlock or
// kInProgress while a non-blocking connect goes on, another code on failure.
int32_t ConnectStart(SocketHandle socket, const Ipv4Endpoint& remote);
// Waits up to the time for a started connect: true once it is established;
// false on timeout (kTimedOut) or when it failed (its error recorded).
bool WaitConnected(SocketHandle socket, uint32_t timeoutMs);
// Waits up to the time for bytes (or a closed peer) to read; false on timeout.
bool WaitReadable(SocketHandle socket, uint32_t timeoutMs);

// Reads up to size bytes: the count read; 0 when a stream peer closed (a
// datagram socket returns 0 for an empty datagram); -1 on failure, including
// kWouldBlock when nothing waits on a non-blocking socket.
int64_t Receive(SocketHandle socket, void* buffer, size_t size);
// As Receive, also giving the sender (may be null).
int64_t ReceiveFrom(SocketHandle socket, void* buffer, size_t size, Ipv4Endpoint* sender);
// Writes up to size bytes without ever raising a broken-pipe signal: the
// count written (possibly fewer), or -1 on failure (kWouldBlock when the
// socket's buffer is full).
int64_t Send(SocketHandle socket, const void* data, size_t size);
int64_t SendTo(SocketHandle socket, const void* data, size_t size, const Ipv4Endpoint& remote);

// "a.b.c.d" to an address; false for anything else.
bool ParseIpv4(std::string_view text, uint32_t& address);
// An address as "a.b.c.d".
std::string FormatIpv4(uint32_t address);
// A dotted address or a host name looked up to its first IPv4 address.
bool ResolveIpv4(std::string_view name, uint32_t& address);
// The IPv4 addresses of this host's own name, in the order the lookup gives
// them; empty when the name does not resolve.
std::vector<uint32_t> HostIpv4Addresses();

}  // namespace platform::net
