#pragma once

#include <array>
#include <cstdint>

#include "core/math/Vector3.h"

// One detour point of the adjustment's breadth-first search.
struct DetourCandidate {
    Vector3 point;
    // The entry it was reached from, -1 for the root.
    int32_t parent = -1;
    // 1 when the entry is not (or no longer) to be expanded.
    uint8_t visited = 0;
    // The thing this point was made around, -1 for none.
    int32_t obstacle = -1;
    // The way that thing was being passed: +1 clockwise, -1 anticlockwise,
    // 0 neither.
    int8_t direction = 0;
};

// The queue of the path adjustment's search over detour points, expanded
// first in, first out. It holds at most CAPACITY entries; one more, the
// spare, takes what is written to a full queue and is never expanded.
class DetourQueue {
public:
    static constexpr int32_t CAPACITY = 49;

    DetourQueue();

    // Empty; the search starts again from the first entry.
    void Reset();
    // Stores the point and returns its index; a full queue stores nothing and
    // returns the spare's index, CAPACITY. An entry to be expanded that lies
    // within 1.0 of a stored point on every axis is stored as visited.
    int32_t Add(const Vector3& point, int32_t parent, uint8_t visited);
    // The first entry from the cursor on that is not visited: marked visited,
    // its point written to point and its index returned; -1 when none is
    // left.
    int32_t Pop(Vector3& point);

    int32_t GetCount() const { return count_; }
    // An entry, or the spare for an index outside the entries.
    DetourCandidate& Entry(int32_t index);
    const DetourCandidate& Entry(int32_t index) const;

private:
    std::array<DetourCandidate, CAPACITY + 1> entries_;
    int32_t count_ = 0;
    int32_t cursor_ = 0;
};
