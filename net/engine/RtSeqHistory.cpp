#include "net/engine/RtSeqHistory.h"

void cRtSeqHistory::Reset() { *this = cRtSeqHistory(); }

bool cRtSeqHistory::InWindow(uint8_t sequence) const {
    const uint8_t distance = static_cast<uint8_t>(sequence - low_);
    const uint8_t span = static_cast<uint8_t>(high_ - low_);
    return distance > 0 && distance < span;
}

void cRtSeqHistory::Take(uint8_t sequence, uint32_t now) {
    arrived_[sequence] = kReceived;
    arrivalTime_[sequence] = now;
}

eRtArrival cRtSeqHistory::Record(uint8_t sequence, uint32_t now) {
    if (arrived_[sequence] == kRequested) {
        Take(sequence, now);
        return ARRIVAL_LATE;
    }
    if (InWindow(sequence)) {
        if (arrived_[sequence] == kReceived) return ARRIVAL_DUPLICATE;
        Take(sequence, now);
        return ARRIVAL_LATE;
    }
    if (started_ && static_cast<uint8_t>(sequence - high_) >= kAheadLimit) return ARRIVAL_DUPLICATE;
    started_ = true;
    Take(sequence, now);
    high_ = static_cast<uint8_t>(sequence + 1);
    for (uint32_t ahead = 0; ahead < kClearAhead; ++ahead) arrived_[static_cast<uint8_t>(high_ + ahead)] = kMissing;
    for (uint8_t number = low_; arrived_[number] != kMissing && number != high_; ++number) low_ = number;
    return ARRIVAL_NEWEST;
}
