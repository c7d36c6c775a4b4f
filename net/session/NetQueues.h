#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "net/session/NetPacket.h"

// The session layer's process-wide queues; they outlive a session object.
//
// The receive queue holds the packets that arrived and wait for the
// session's HandlePackets; its own mutex guards it. The session mutex guards
// the reassembly of incoming transfers; when both are held the session mutex
// is taken first. The pending queue and the bytes-sent counter belong to the
// thread that ticks the session.

// A piece that waits for the next frame's budget.
struct sNetPendingRecord {
    std::vector<uint8_t> data;
    int32_t targetPlayer = -1;
    int32_t excludedPlayer = 0;
};

std::mutex& NetSessionMutex();
// Keeps the engine's calls one at a time: the thread that ticks the session
// and the screens' worker threads (search, ping, connect, reconnect) hold it
// around every call into the session's engine, and the session object is
// destroyed only under it. The ticking thread skips a frame's tick rather
// than wait for a worker's blocking connect.
std::mutex& NetEngineMutex();

// Appends a copy of the packet.
void PushReceivedPacket(const sNetPacket& packet);
// False when the queue is empty or out is null; else moves the oldest
// packet's header and data into out, with a zero byte behind the data.
bool PopReceivedPacket(sNetPacket* out);
void ClearReceivedPackets();
size_t ReceivedPacketCount();

std::vector<sNetPendingRecord>& NetPendingQueue();
// Bytes handed to the engine since the frame began.
uint32_t& NetBytesSent();
