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
