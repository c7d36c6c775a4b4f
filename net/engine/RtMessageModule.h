#pragma once

#include <cstdint>


class cRtSeqHistory;

// The engine's message module: the shared send buffer, the arrival
// histories and recovery records of the datagram connections, and the
// message metrics. Created by the engine's creation, destroyed by its
// destruction.

// Per-socket tables cover socket ids 0..10.
constexpr int32_t RT_MSG_SOCKET_SLOTS = 11;
// Metrics: connection slots 1..10, message types 1..45.
constexpr int32_t RT_METRIC_SLOTS = 10;
constexpr int32_t RT_METRIC_TYPES = 45;
// The one buffer every post operation builds its message in.
constexpr uint32_t RT_SEND_BUFFER_SIZE = 256;

// Counts of one message type on one connection slot.
struct sRtMetric {
    uint32_t type = 0;
    uint32_t unused = 0;
    uint32_t lastSize = 0;
    uint32_t sent = 0;
    uint32_t sendReset = 0;
    // Milliseconds between the last two sends, the engine clock at the last
    // send, and the longest interval.
    uint32_t sendInterval = 0;
    uint32_t lastSend = 0;
    uint32_t longestSendInterval = 0;
    uint32_t received = 0;
    uint32_t receiveReset = 0;
    uint32_t receiveInterval = 0;
    uint32_t lastReceive = 0;
    uint32_t longestReceiveInterval = 0;
};

enum eRtMetricDirection : int32_t { RT_METRIC_SENT = 0, RT_METRIC_RECEIVED = 1 };

// 1; -1 when the buffers cannot be had or already exist.
int32_t msg_Create();
void msg_Destroy();
// The send buffer (RT_SEND_BUFFER_SIZE bytes, zeroed at creation).
uint8_t* msg_SendBuffer();
// Hands a finished message to the sockets layer: its send result.
int32_t msg_Write(int32_t socketId, const uint8_t* message, uint32_t length);

int32_t AllocateMetrics();
void ReleaseMetrics();
int32_t AllocateRecovery();
void ReleaseRecovery();

// Counts a message sent or received; nothing when the record does not exist.
void msg_UpdateMetrics(int32_t slot, uint8_t type, uint8_t size, int32_t direction);
// The record of (slot, type), or null.
const sRtMetric* msg_GetMetrics(int32_t slot, uint8_t type);

// Arrival bookkeeping of a number received on a datagram socket: false for
// a duplicate (logged), which changes nothing.
bool msg_CheckSequence(int32_t socketId, uint8_t sequence);
int32_t msg_InWindow(int32_t socketId, uint8_t sequence);
// Records the arrival, then asks the server again (RETRANSMIT, two copies)
// for every missing number whose successor arrived 1 ms or more ago; each is
// asked for once. 1; 0 for a duplicate, which the caller drops (nothing is
// asked for).
int32_t msg_CheckOverdue(int32_t socketId, uint8_t sequence);
// Forgets every number that arrived on the socket (a new connection).
void msg_ResetHistory(int32_t socketId);
// The socket's arrival history, or null (tests and diagnostics).
const cRtSeqHistory* msg_History(int32_t socketId);

// Records a message sent on a datagram socket under its sequence number.
void msg_SaveRecovery(int32_t socketId, uint8_t sequence, uint8_t type, uint32_t objectId);
void msg_ClearRecovery(int32_t socketId);
// The type of the last later message on the same object, or 47.
uint8_t msg_LastAssociated(int32_t socketId, uint8_t lost, uint8_t current, uint32_t objectId);
// The plan for a lost number, after logging it; 0 without a log line when
// the socket has no recovery records.
int32_t msg_Recover(int32_t socketId, uint8_t lost, uint8_t current);
