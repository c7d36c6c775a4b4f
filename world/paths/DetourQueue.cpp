/*
 * Keeps detour points in a fixed array in order of arrival, while a cursor moves over them and
 * hands out those not yet visited. Entries stay in place after being popped, so parent indices
 * remain valid until the reset.
 */
#include "world/paths/DetourQueue.h"

#include <cmath>

namespace {

// Points nearer than this on every axis count as the same point.
constexpr float SAME_POINT = 1.0f;

bool SamePoint(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) < SAME_POINT && std::fabs(a.y - b.y) < SAME_POINT &&
           std::fabs(a.z - b.z) < SAME_POINT;
}

}  // namespace

DetourQueue::DetourQueue() = default;

void DetourQueue::Reset() {
    count_ = 0;
    cursor_ = 0;
}

int32_t DetourQueue::Add(const Vector3& point, int32_t parent, uint8_t visited) {
    if (count_ >= CAPACITY) return CAPACITY;
    if (visited == 0) {
        for (int32_t i = 0; i < count_; ++i) {
            if (SamePoint(entries_[static_cast<size_t>(i)].point, point)) {
                visited = 1;
                break;
            }
        }
    }
    DetourCandidate& entry = entries_[static_cast<size_t>(count_)];
    // Overwrites the whole entry, because a reset only clears the counters and old obstacle and
    // direction values would otherwise survive.
    entry = DetourCandidate{point, parent, visited, -1, 0};
    return count_++;
}

int32_t DetourQueue::Pop(Vector3& point) {
    for (; cursor_ < count_; ++cursor_) {
        DetourCandidate& entry = entries_[static_cast<size_t>(cursor_)];
        if (entry.visited != 0) continue;
        entry.visited = 1;
        point = entry.point;
        return cursor_++;
    }
    return -1;
}

DetourCandidate& DetourQueue::Entry(int32_t index) {
    // The index from a full queue lands here, so a caller can write to the entry without checking
    // for it.
    if (index < 0 || index >= count_) return entries_[CAPACITY];
    return entries_[static_cast<size_t>(index)];
}

const DetourCandidate& DetourQueue::Entry(int32_t index) const {
    if (index < 0 || index >= count_) return entries_[CAPACITY];
    return entries_[static_cast<size_t>(index)];
}
