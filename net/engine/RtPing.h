#pragma once

#include <cstdint>

// Latency measurement: a series of PINGs to a server, one after the other,
// and the average one-way delay of the series.

// Measures the latency to the server at ip and port with count (1..5)
// pings. The pings use the open TCP connection when ip is the connect
// address (or the in-process server); otherwise a PING connection is opened
// for them and closed again. With set, the latency is kept and the net time
// becomes the server's time of the last reply plus the latency (frozen until
// the next tick). 1 with the latency; -1 with 5 (count), 73 (no PING
// connection), 61 (MACHINE TYPE not sent) or 12 (no answer in time), and
// then neither the latency nor the net time change. The engine's state is 3
// meanwhile and restored on every way out.
int32_t rt_PingEngineIP(const char* ip, int32_t port, int32_t count, uint32_t& latency, int32_t set);
// Runs the series on the ping socket chosen: 1 with the latency, the time of
// the whole series over twice the number of round trips; -1 when the
// connection failed or the series took over 5 s (error 12).
int32_t clt_MeasureLatency(int32_t count, uint32_t& latency);
// Sends the next PING of the series.
int32_t clt_SendPing();
// A PING reply with the server's time: completes the ping in flight and
// sends the next; replies outside a series are ignored.
void clt_ProcessPing(uint16_t serverTime);
// Whether a connection measures again: after a failed ping or a latency
// above one second.
bool clt_NeedsReping(int32_t pingResult, uint32_t latency);
