#pragma once

#include <cstdint>

// The arrival history of the sequence numbers received on one datagram
// connection: which numbers arrived and when, the low mark (the last number
// of the unbroken run of arrivals) and the high mark (one past the newest).
// All sequence arithmetic is modulo 256.
class cRtSeqHistory {
public:
    // Numbers that an arrival clears ahead of the new high mark, so that
    // flags left from the previous lap of the counter cannot count again.
    static constexpr uint32_t kClearAhead = 50;

    // Empty: nothing arrived, both marks 0.
    void Reset();

    // True when the number lies strictly between the low and the high mark,
    // going forward from low and wrapping past 255.
    bool InWindow(uint8_t sequence) const;
    // Records an arrival at the net time (ms). Returns true for a late
    // arrival that fills a gap (the marks stay); otherwise the number is the
    // newest, the high mark moves past it and the low mark advances over the
    // numbers that have arrived.
    bool Record(uint8_t sequence, uint32_t now);
    // Takes a number as arrived without moving the marks (a number that was
    // requested again is asked for only once).
    void MarkArrived(uint8_t sequence) { arrived_[sequence] = 1; }

    bool Arrived(uint8_t sequence) const { return arrived_[sequence] != 0; }
    uint32_t ArrivalTime(uint8_t sequence) const { return arrivalTime_[sequence]; }
    uint8_t Low() const { return low_; }
    uint8_t High() const { return high_; }

private:
    uint8_t arrived_[256] = {};
    uint32_t arrivalTime_[256] = {};
    uint8_t low_ = 0;
    uint8_t high_ = 0;
};
