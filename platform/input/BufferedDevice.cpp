#include "platform/input/BufferedDevice.h"

#include "platform/time/Clock.h"

namespace platform {

void BufferedDevice::SetBufferSize(size_t events) {
    capacity_ = events;
    records_.clear();
    head_ = 0;
    overflow_ = false;
}

bool BufferedDevice::Acquire() {
    if (!foreground_) return false;
    acquired_ = true;
    lost_ = false;
    return true;
}

void BufferedDevice::Unacquire() {
    acquired_ = false;
    lost_ = false;
    records_.clear();
    head_ = 0;
}

void BufferedDevice::SetForeground(bool foreground) {
    foreground_ = foreground;
    if (!foreground && acquired_) {
        Unacquire();
        lost_ = true;
    }
}

void BufferedDevice::Record(uint32_t offset, uint32_t data, uint32_t sequence) {
    if (!acquired_ || capacity_ == 0) return;
    if (Pending() >= capacity_) {
        overflow_ = true;
        return;
    }
    if (head_ > 0 && head_ == records_.size()) {
        records_.clear();
        head_ = 0;
    }
    records_.push_back({offset, data, TimeMs(), sequence});
}

BufferedDevice::Result BufferedDevice::Read(DeviceRecord* out, size_t maxRecords, size_t& count) {
    count = 0;
    if (!acquired_) return lost_ ? READ_INPUT_LOST : READ_NOT_ACQUIRED;
    while (count < maxRecords && head_ < records_.size()) out[count++] = records_[head_++];
    if (head_ == records_.size()) {
        records_.clear();
        head_ = 0;
    }
    const bool overflowed = overflow_;
    overflow_ = false;
    return overflowed ? READ_OVERFLOW : READ_OK;
}

}  // namespace platform
