#pragma once

#include <cstdint>

// The network engine's interface: creation, connection to an engine server
// (over TCP and UDP, or to the in-process server), disconnection and
// destruction. One engine per process; its calls must come one at a time.
// Results are 1 for success and -1 for failure with the code in
// rt_GetLastError, unless stated.
//
// A user creates the engine, connects it, ticks it once a frame
// (rt_NetcoreTick), disconnects and destroys it. The hosting side first
// starts the in-process server (rt_StartInternalServer) and runs it once a
// frame.

// rt_NetcoreCreate without strings.
int32_t rt_NetcoreStart(uint32_t maxClientObjects, uint32_t maxServerObjects);
// Reads the "NETCORE" settings, opens the log when asked, and creates the
// id factory, sockets, objects, messages and lists. Maxima are clamped to
// 1000, 1000 and 100. 1 created; 0 when already created (nothing changes);
// -1 with 3 when the state is not 0 or 2 when a module cannot be made.
int32_t rt_NetcoreCreate(uint32_t maxClientObjects, uint32_t maxServerObjects, uint32_t maxStrings);
// 1 destroyed; 0 never created; -1 with 3 when the state is 0. It does not
// disconnect: a user disconnects first.
int32_t rt_NetcoreDestroy();
// Copies at most 16 characters (sent as the name of MACHINE TYPE). 1.
int32_t rt_SetServerAddress(const char* text);
// The dotted address the next connection's sockets are made from (empty or
// null: the one the system chooses), so that machines that share one host
// can tell each other apart. 1; -1 (nothing kept) for a text that is no
// dotted address.
int32_t rt_SetLocalAddress(const char* text);
// Connects to the server at the address, TCP on port + 1: waits up to 10 s
// for the server's MACHINE TYPE (error 12), opens UDP from the first free
// local port of 2010..2019 when one is free, measures the latency, sets the
// net time and sends ten NET TIMEs. 1 connected (state 2). A failure may
// leave the TCP connection open; the user disconnects before trying again.
int32_t rt_NetcoreConnect(const char* address, int32_t port, uint16_t worldId);
// Says goodbye to the server (CLOSE CHANNEL between two half-second
// pauses), closes the connections and abandons every object with its
// continuous update callbacks. Always 1.
int32_t rt_NetcoreDisconnect();
// Client version 3, 44, 1 and the server's three bytes. 1.
int32_t rt_GetClientVersion(uint8_t version[6]);
// Channel 0 carries updates on TCP, 1 on UDP (OPEN CHANNEL tells the
// server). 1; -1 with 5 for another channel or for UDP without a UDP
// connection. Channel 0 without a TCP connection is still 1.
int32_t rt_SelectChannel(uint8_t channel);
int32_t rt_GetLastError();
// This machine's address as the engine knows it: the one the TCP connection
// to the server was made from, or the host name's before a connection.
// Copies at most 15 characters and a terminator. 1.
int32_t rt_GetLocalIp(char text[16]);
