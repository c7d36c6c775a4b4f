#pragma once

#include <cstdint>

#include "net/engine/RtMsgRecords.h"
#include "net/engine/RtState.h"

// The engine's per-frame work: keeps the net time in step with the server,
// reads and applies what the server sent, watches the server's heartbeat,
// rebuilds the object lists, refreshes the status board and moves the
// objects on by dead reckoning to the frame's net time.

// 1 when the tick recorded no error (last error 0); -1 with last error 79
// when it recorded at least one (rt_GetTickErrors lists them). With the TCP
// connection closed it records error 75 and does nothing else.
int32_t rt_NetcoreTick();
// The errors of the last tick (0..19), valid until the next tick.
int32_t rt_GetTickErrors(const sRtTickError*& first);
// Records an error while fewer than 19 are recorded; later ones are dropped.
void clt_AddTickError(int32_t code, uint32_t objectId);
// Writes the tick's errors to the engine log.
void clt_ReportTickErrors();
// The server's answer to NET TIME: its offset less the kept latency is the
// drift. Once five drifts have arrived since the ring last started, and
// they average more than 10 ms and none lies further from the average than
// the average from 0, the net time moves by the average (truncated) and the
// ring starts over.
void clt_ProcessNetOffset(const MSG_NET_OFFSET& record);
