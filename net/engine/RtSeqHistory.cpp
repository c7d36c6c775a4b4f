#include "net/engine/RtSeqHistory.h"

void cRtSeqHistory::Reset() { *this = cRtSeqHistory(); }

bool cRtSeqHistory::InWindow(uint8_t sequence) const {
    const uint8_t distance = static_cast<uint8_t>(sequence - low_);
    const uint8_t span = static_cast<uint8_t>(high_ - low_);
    return distance > 0 && distance < span;
}

bool cRtSeqHistory::Record(uint8_t sequence, uint32_t now) {
    arrived_[sequence] = 1;
    arrivalTime_[sequence] = now;
    if (InWindow(sequence)) return true;
    high_ = static_cast<uint8_t>(sequence + 1);
    for (uint32_t ahead = 0; ahead < kClearAhead; ++ahead) arrived_[static_cast<uint8_t>(high_ + ahead)] = 0;
    for (uint8_t number = low_; arrived_[number] != 0 && number != high_; ++number) low_ = number;
    return false;
}
