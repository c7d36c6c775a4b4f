#pragma once

#include <cstdint>

#include "platform/input/BufferedDevice.h"

namespace platform {

// The system keyboard and mouse as buffered devices. Keyboard records carry
// a scan code (ScanCodes.h) as offset and DEVICE_PRESSED or 0 as data; mouse
// records carry a MouseControl. Auto-repeated key presses are not recorded.
class InputDevices {
public:
    BufferedDevice& Keyboard() { return keyboard_; }
    BufferedDevice& Mouse() { return mouse_; }

    void RecordKey(int scanCode, bool down);
    void RecordMouseMotion(int dx, int dy);
    void RecordMouseButton(int button, bool down);
    void RecordMouseWheel(int notches);
    // The pointer at a picture pixel; each coordinate is clamped to the
    // 800 x 600 picture.
    void RecordMousePosition(int x, int y);
    // The window came to the foreground or left it.
    void SetForeground(bool foreground);
    // Whether the desktop's pointer stands over the window (true without a
    // window): the view scrolls at the picture's edges only while it does.
    void SetPointerInWindow(bool inside) { pointerInWindow_ = inside; }
    bool IsPointerInWindow() const { return pointerInWindow_; }

private:
    uint32_t NextSequence() { return ++sequence_; }

    BufferedDevice keyboard_;
    BufferedDevice mouse_;
    uint32_t sequence_ = 0;
    bool pointerInWindow_ = true;
};

// The devices in force: the process-wide pair unless a test installed its own.
InputDevices& GetInputDevices();
// Installs devices (not owned); nullptr restores the process-wide pair.
void SetInputDevices(InputDevices* devices);

}  // namespace platform
