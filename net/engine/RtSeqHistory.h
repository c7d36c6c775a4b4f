#pragma once

#include <cstdint>

// What an arriving sequence number is to the history.
enum eRtArrival {
    // Ahead of the high mark: the newest number.
    ARRIVAL_NEWEST,
    // Fills a gap (or is a number that was asked for again).
    ARRIVAL_LATE,
    // Arrived already, or lies behind the window: dropped.
    ARRIVAL_DUPLICATE,
};

// The arrival history of the sequence numbers received on one datagram
// connection: which numbers arrived and when, the low mark (the last number
// of the unbroken run of arrivals) and the high mark (one past the newest).
// All sequence arithmetic is modulo 256.
class cRtSeqHistory {
public:
    // Numbers that an arrival clears ahead of the new high mark, so that
    // flags left from the previous lap of the counter cannot count again.
    static constexpr uint32_t kClearAhead = 50;
    // A number this far ahead of the high mark or more lies behind the
    // window (half the counter's lap).
    static constexpr uint8_t kAheadLimit = 128;

    // Empty: nothing arrived, both marks 0.
    void Reset();

    // True when the number lies strictly between the low and the high mark,
    // going forward from low and wrapping past 255.
    bool InWindow(uint8_t sequence) const;
    // Records an arrival at the net time (ms). A late arrival fills a gap
    // and leaves the marks; the newest moves the high mark past it and the
    // low mark over the numbers that have arrived. A duplicate (a number
    // that arrived already, or one behind the window) changes nothing. The
    // first number after a reset is always the newest.
    eRtArrival Record(uint8_t sequence, uint32_t now);
    // Takes a number as arrived without moving the marks (a number that was
    // requested again is asked for only once); its retransmission is still
    // taken once when it comes.
    void MarkRequested(uint8_t sequence) { arrived_[sequence] = kRequested; }

    bool Arrived(uint8_t sequence) const { return arrived_[sequence] != kMissing; }
    uint32_t ArrivalTime(uint8_t sequence) const { return arrivalTime_[sequence]; }
    uint8_t Low() const { return low_; }
    uint8_t High() const { return high_; }

private:
    enum : uint8_t { kMissing = 0, kReceived = 1, kRequested = 2 };

    void Take(uint8_t sequence, uint32_t now);

    uint8_t arrived_[256] = {};
    uint32_t arrivalTime_[256] = {};
    uint8_t low_ = 0;
    uint8_t high_ = 0;
    bool started_ = false;
};
