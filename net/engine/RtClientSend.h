#pragma once

#include <cstdint>

#include "net/engine/RtMsgHeader.h"

// Sends one message on one of the engine's connections (TCP, UDP or PING):
// stamps the connection's next sequence number into the record's header,
// posts the message by its type and counts it. 1 when sent. -1 when the
// socket is none of the connections (nothing else happens); -1 also when the
// type has nothing to post (server types) or the write failed, and then the
// TCP connection is marked closed, which the next tick reports.
int32_t clt_SendMessage(int32_t socketId, sRtMsgDesc& desc);

// NET TIME on the update channel: 1 or -1 as clt_SendMessage.
int32_t clt_SendNetTime();
// MACHINE TYPE on the TCP connection: this client's machine type, version
// and object maxima, the world it asks to join, its local UDP port (0 for
// none) and the server address text as the name.
int32_t clt_SendMachineType(uint16_t worldId, uint16_t udpPort);
// MACHINE TYPE on the socket that carries the pings: the ping count in place
// of the UDP port, no maxima, world 0 and an empty name.
int32_t clt_SendPingMachineType(int32_t socketId, uint32_t pingCount);
