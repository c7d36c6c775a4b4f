#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// One buffered event of a device: which control changed (a key's scan code,
// or a mouse axis or button, see MouseControl), its new data, the time it
// happened (TimeMs) and a sequence number shared by every device, so that
// events of the keyboard and the mouse can be put in order.
struct DeviceRecord {
    uint32_t offset = 0;
    uint32_t data = 0;
    uint32_t timeStamp = 0;
    uint32_t sequence = 0;
};

// The press bit in a key's or a button's data.
constexpr uint32_t DEVICE_PRESSED = 0x80;

// The controls of the mouse device. Axis data is a signed relative motion
// stored in the 32-bit word; wheel data counts WHEEL_NOTCH per notch. The
// position controls carry the picture pixel (0 .. 799 across, 0 .. 599 down)
// where the pointer stands: the desktop's pointer over a window, or where the
// input script puts it. Relative motion comes from the input script's moves.
enum MouseControl : uint32_t {
    MOUSE_X = 0,
    MOUSE_Y = 1,
    MOUSE_WHEEL = 2,
    MOUSE_POSITION_X = 3,
    MOUSE_POSITION_Y = 4,
    MOUSE_BUTTON_0 = 16,  // left; button n is MOUSE_BUTTON_0 + n
};
constexpr int WHEEL_NOTCH = 120;

// A keyboard or a mouse read in buffered mode. The window's event pump
// records events while the device is acquired; the game reads them once a
// frame. A device can only be acquired while the window is in the
// foreground; losing the foreground unacquires it and throws its buffer away.
// When events arrive while the buffer is full they are lost, and the next
// read says so.
class BufferedDevice {
public:
    enum Result {
        READ_OK = 0,
        READ_OVERFLOW = 1,      // records returned, but later events were lost
        READ_NOT_ACQUIRED = -1, // never acquired, or unacquired by the owner
        READ_INPUT_LOST = -2,   // unacquired because the window lost the foreground
    };

    // Number of events the buffer holds; 0 (the default) records nothing.
    void SetBufferSize(size_t events);
    size_t GetBufferSize() const { return capacity_; }

    // True when acquired (also when it already was); false while the window
    // is not in the foreground.
    bool Acquire();
    void Unacquire();
    bool IsAcquired() const { return acquired_; }

    void SetForeground(bool foreground);
    bool IsForeground() const { return foreground_; }

    // Appends one event stamped with the current time and the sequence
    // number; ignored while not acquired, lost (and noted) when full.
    void Record(uint32_t offset, uint32_t data, uint32_t sequence);
    // Records a button's press or release. A press that the reader has not
    // taken yet is not undone in the same read: whatever follows it on that
    // button (its release, a second press) waits and is recorded after the
    // read that returns the press, so a click shorter than a frame is a press
    // in one read and a release in the next.
    void RecordButton(uint32_t offset, bool pressed, uint32_t sequence);

    // Moves up to maxRecords of the oldest events into out and stores how
    // many in count. READ_OVERFLOW when events were lost since the last read
    // (the records kept are still returned); the note is cleared by the read.
    Result Read(DeviceRecord* out, size_t maxRecords, size_t& count);

    size_t Pending() const { return records_.size() - head_; }

private:
    bool HoldsBack(uint32_t offset) const;
    void Append(const DeviceRecord& record);
    void RecordHeldBack();

    std::vector<DeviceRecord> records_;
    std::vector<DeviceRecord> heldBack_;  // button events waiting for a read
    size_t head_ = 0;
    size_t capacity_ = 0;
    bool acquired_ = false;
    bool lost_ = false;
    bool foreground_ = true;
    bool overflow_ = false;
};

}  // namespace platform
