/*
 * Queues timestamped records for one device between whoever reports events and whoever reads them.
 * Records enter only while the device is acquired and has a buffer size, and Read hands them out
 * oldest first. Button events that follow an unread press of the same button wait in a second
 * list, which Read tries to empty into the queue after copying. Both lists count against the one
 * capacity.
 */
#include "platform/input/BufferedDevice.h"

#include "platform/time/Clock.h"

namespace platform {

void BufferedDevice::SetBufferSize(size_t events) {
    capacity_ = events;
    records_.clear();
    heldBack_.clear();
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
    heldBack_.clear();
    head_ = 0;
}

void BufferedDevice::SetForeground(bool foreground) {
    foreground_ = foreground;
    if (!foreground && acquired_) {
        // Unacquire clears lost_, so the flag has to be set after it; Read then answers
        // READ_INPUT_LOST until Acquire or Unacquire is called.
        Unacquire();
        lost_ = true;
    }
}

void BufferedDevice::Record(uint32_t offset, uint32_t data, uint32_t sequence) {
    if (!acquired_ || capacity_ == 0) return;
    Append({offset, data, TimeMs(), sequence});
}

void BufferedDevice::RecordButton(uint32_t offset, bool pressed, uint32_t sequence) {
    if (!acquired_ || capacity_ == 0) return;
    const DeviceRecord record{offset, pressed ? DEVICE_PRESSED : 0, TimeMs(), sequence};
    if (!HoldsBack(offset)) {
        Append(record);
    } else if (Pending() + heldBack_.size() < capacity_) {
        heldBack_.push_back(record);
    } else {
        overflow_ = true;
    }
}

// An event also waits behind one already held for its button, which keeps that button's events in
// order.
bool BufferedDevice::HoldsBack(uint32_t offset) const {
    for (const DeviceRecord& held : heldBack_) {
        if (held.offset == offset) return true;
    }
    for (size_t i = head_; i < records_.size(); ++i) {
        if (records_[i].offset == offset && (records_[i].data & DEVICE_PRESSED) != 0) return true;
    }
    return false;
}

void BufferedDevice::Append(const DeviceRecord& record) {
    // Room is kept for the held-back events, so that recording them after a
    // read never loses one.
    if (Pending() + heldBack_.size() >= capacity_) {
        overflow_ = true;
        return;
    }
    if (head_ > 0 && head_ == records_.size()) {
        records_.clear();
        head_ = 0;
    }
    records_.push_back(record);
}

void BufferedDevice::RecordHeldBack() {
    std::vector<DeviceRecord> waiting;
    // heldBack_ must be empty before the loop, or every event would find itself there and wait
    // forever. With release, press, release waiting after a read press, the first two are appended
    // and the last is held again behind the new press.
    waiting.swap(heldBack_);
    for (const DeviceRecord& record : waiting) {
        if (HoldsBack(record.offset)) {
            heldBack_.push_back(record);
        } else {
            Append(record);
        }
    }
}

BufferedDevice::Result BufferedDevice::Read(DeviceRecord* out, size_t maxRecords, size_t& count) {
    count = 0;
    if (!acquired_) return lost_ ? READ_INPUT_LOST : READ_NOT_ACQUIRED;
    while (count < maxRecords && head_ < records_.size()) out[count++] = records_[head_++];
    if (head_ == records_.size()) {
        records_.clear();
        head_ = 0;
    }
    RecordHeldBack();
    const bool overflowed = overflow_;
    overflow_ = false;
    return overflowed ? READ_OVERFLOW : READ_OK;
}

}  // namespace platform
