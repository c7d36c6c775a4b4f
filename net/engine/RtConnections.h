#pragma once

#include <cstdint>

struct sRtConnection;

// The engine's connections to a server and the two beacon sockets of a
// search. Each opener returns 1 or -1.

// TCP to the address and port, non-blocking with no delay; it becomes the
// update channel. In-process the socket is only bound, never connected.
// 1 at once when the TCP connection is open.
int32_t clt_CreateTcpConn(const char* address, int32_t port);
// The first of ten local UDP ports from port upward that can be bound
// (tried and released again): 1 with the port; -1 with port 0 when all ten
// are taken.
int32_t clt_FindFreeUdpPort(const char* address, uint16_t& port);
// UDP from the local port (0: any) to the server's UDP port. 1 at once when
// the UDP connection is open.
int32_t clt_CreateUdpConn(const char* address, uint16_t localPort, uint16_t serverPort);
// A TCP connection for the pings of rt_PingEngineIP (the connect blocks).
int32_t clt_CreatePingConn(const char* address, int32_t port);
// The search's send socket (broadcast, aimed at the beacon address and the
// port) and receive socket (any local port, which becomes the reply port).
// 1 at once when the send socket exists.
int32_t clt_CreateBeaconConn(int32_t port, uint16_t& replyPort);
// Closes the beacon sockets: the result of the last close; 0 when neither
// existed.
int32_t clt_DestroyBeaconConn();
// Closes the connection's socket when it has one and resets it (no socket,
// closed, sequence 0, framing and carry empty).
void clt_CloseConnection(sRtConnection& connection);
