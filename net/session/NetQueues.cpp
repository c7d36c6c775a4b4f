/*
 * Holds the queues and locks of the session layer. Received packets are heap copies, pushed at the
 * back and popped from the front under one mutex, so they leave in order of arrival. The accessors
 * return references to function-local statics, which are built on first use.
 */
#include "net/session/NetQueues.h"

#include <deque>
#include <memory>

namespace {

std::mutex receiveMutex;
std::deque<std::unique_ptr<sNetPacket>> receiveQueue;

}  // namespace

std::mutex& NetSessionMutex() {
    static std::mutex mutex;
    return mutex;
}

std::mutex& NetEngineMutex() {
    static std::mutex mutex;
    return mutex;
}

void PushReceivedPacket(const sNetPacket& packet) {
    // The copy is made before the lock is taken, so the mutex is held just for the push.
    auto copy = std::make_unique<sNetPacket>();
    copy->Assign(packet.header, packet.data.data());
    const std::lock_guard<std::mutex> lock(receiveMutex);
    receiveQueue.push_back(std::move(copy));
}

bool PopReceivedPacket(sNetPacket* out) {
    if (out == nullptr) return false;
    // Taking ownership under the lock lets the large copy into out run after its release.
    std::unique_ptr<sNetPacket> oldest;
    {
        const std::lock_guard<std::mutex> lock(receiveMutex);
        if (receiveQueue.empty()) return false;
        oldest = std::move(receiveQueue.front());
        receiveQueue.pop_front();
    }
    out->Assign(oldest->header, oldest->data.data());
    return true;
}

void ClearReceivedPackets() {
    const std::lock_guard<std::mutex> lock(receiveMutex);
    receiveQueue.clear();
}

size_t ReceivedPacketCount() {
    const std::lock_guard<std::mutex> lock(receiveMutex);
    return receiveQueue.size();
}

std::vector<sNetPendingRecord>& NetPendingQueue() {
    static std::vector<sNetPendingRecord> queue;
    return queue;
}

uint32_t& NetBytesSent() {
    static uint32_t bytes = 0;
    return bytes;
}
