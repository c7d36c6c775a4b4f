#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The engine's sockets layer: a small set of IPv4 sockets addressed by
// indexes 1..maximum (at most 10), created from an options word, with reads
// in three modes, sends that finish partial writes, per-socket traffic
// counters and error texts. -1 means no socket.

// Options word bits.
enum eRtsOption : uint32_t {
    RTS_OPT_STREAM_CLIENT = 0x001,
    RTS_OPT_DATAGRAM = 0x002,
    RTS_OPT_LISTEN = 0x004,
    RTS_OPT_CONNECT = 0x008,
    RTS_OPT_BROADCAST = 0x080,
    RTS_OPT_NONBLOCKING = 0x400,
};

// Read modes of rts_Receive.
enum eRtsReadMode : int32_t {
    // One read.
    RTS_READ_ONCE = 1,
    // Read until the requested length, giving up at once when nothing waits.
    RTS_READ_ALL_OR_NOTHING = 2,
    // Read until the requested length, reading again through would-blocks.
    RTS_READ_ALL = 3,
};

// Metrics kinds.
enum eRtsKind : uint8_t { RTS_KIND_LISTEN = 1, RTS_KIND_STREAM = 2, RTS_KIND_DATAGRAM = 3 };

// Pending module errors (rts_ErrorText returns and clears them).
constexpr int32_t RTS_ERR_PARTIAL_MESSAGE = 13;
constexpr int32_t RTS_ERR_CONNECTION_CLOSED = 10054;
// Result of rts_SetOptions when an option cannot be set.
constexpr int32_t RTS_ERR_OPTION = 6;

constexpr int32_t RTS_MAX_SOCKETS = 10;
// Unsent bytes a socket may hold while its peer is not reading.
constexpr size_t RTS_SEND_QUEUE_LIMIT = 65536;

// An IPv4 address in host byte order (127.0.0.1 is 0x7F000001) and a port.
struct sRtEndpoint {
    uint32_t address = 0;
    uint16_t port = 0;
};

// What a caller fills to create a socket. On return the layer has written
// the socket's actual local address text and port into it.
struct sRtSocketRequest {
    uint32_t options = 0;
    std::string name;
    // The dotted address the socket binds to, empty for any; after the
    // creation the address it is bound to.
    std::string localAddress;
    // 0: any.
    uint16_t localPort = 0;
    // A dotted address or a host name (replaced by its dotted address).
    std::string remoteAddress;
    uint16_t remotePort = 0;
};

// Traffic of one socket.
struct sRtSocketMetrics {
    int32_t index = -1;
    // The local port of a listening socket, otherwise the remote port.
    uint16_t port = 0;
    int32_t owner = 0;
    uint8_t kind = 0;
    uint32_t sendCount = 0;
    uint32_t sendBytes = 0;
    uint32_t receiveCount = 0;
    uint32_t receiveBytes = 0;
    // Engine clock (ms) of the last read.
    uint32_t lastReadTime = 0;
    // The local address of a listening socket, otherwise the remote one.
    char address[16] = {};
};

// Where every send goes while the engine talks to its in-process server:
// one complete engine message; the result is 1 when it was taken.
using RtInProcessWriter = int32_t (*)(const uint8_t* bytes, uint32_t length);
void rts_SetInProcessWriter(RtInProcessWriter writer);

// Creates the set: 1 (also when it exists); -1 when it cannot be allocated.
int32_t rts_CreateModule(int32_t maximum);
// Closes every open socket and frees the set; 1.
int32_t rts_DestroyModule();
// The number of sockets the set holds (10 when not created).
int32_t rts_MaxSockets();
// Sockets now open.
int32_t rts_SocketsInUse();

// A new socket: its index, -1 on failure (logged).
int32_t rts_Create(sRtSocketRequest& request, int32_t owner);
// Closes the socket and frees its index: 1; -1 for an index that is not open.
int32_t rts_Close(int32_t index);

// Reads into the buffer; length holds the bytes wanted on entry and the bytes
// read on return. 1 on success (length 0 when nothing waited); -1 on failure:
// a stream peer that closed (pending error 10054), a socket error, or a
// request that five reads did not fill (pending error 13).
int32_t rts_Receive(int32_t index, void* buffer, uint32_t& length, int32_t mode);
// As rts_Receive, also writing the sender's dotted address into the text and,
// when asked, the sender's address and port (datagram sockets).
int32_t rts_ReceiveFrom(int32_t index, void* buffer, uint32_t& length, int32_t mode, char* sender,
                        size_t senderSize, sRtEndpoint* from = nullptr);
// Sends the whole message (to the record's remote endpoint for datagram
// sockets): 1 when it was sent or queued behind bytes the peer has not yet
// taken; -1 on a socket error or when the queue would pass its limit.
int32_t rts_SocketSend(int32_t index, const void* bytes, uint32_t length);
// Sends what the socket's queue holds: 1 when the queue is empty afterwards,
// 0 while bytes still wait, -1 on a socket error.
int32_t rts_FlushSendQueue(int32_t index);
// Bytes waiting in the socket's send queue.
size_t rts_QueuedBytes(int32_t index);

// Changes the options of an open socket: 1; 6 when an option fails.
int32_t rts_SetOptions(int32_t index, uint32_t options);
int32_t rts_GetOptions(int32_t index, uint32_t& options);
// 2 for a datagram socket, 1 for a stream socket (and for no socket).
int32_t rts_SocketKind(int32_t index);
// Copies the socket's metrics and resets its counters: 1; -1 for no socket.
int32_t rts_GetMetrics(int32_t index, sRtSocketMetrics& metrics);
// The local port of an open socket, 0 for none.
uint16_t rts_LocalPort(int32_t index);
// The address a socket sends to (a datagram socket) or is connected to: 1;
// -1 for no socket.
int32_t rts_RemoteEndpoint(int32_t index, sRtEndpoint& remote);

// The pending module error (then cleared) or else the last socket error;
// with a text buffer, up to 49 characters of its text are copied.
int32_t rts_ErrorText(char* text);
// The last IPv4 address of this host's name as dotted text (empty when it
// has none): 1.
int32_t rts_GetLocalIp(char* text);

// Reverses 2, 4 or 8 bytes in place (1 byte is left alone): 1; -1 for any
// other size, changing nothing.
int32_t rt_SwapBytes(void* bytes, int32_t size);
