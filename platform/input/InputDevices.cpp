/*
 * Turns keyboard and mouse reports into records on two buffered devices, dropping or clamping
 * codes, buttons, wheel steps and positions outside their ranges. One counter numbers the records
 * of both devices, so a reader can merge them in order. The number is drawn before the device
 * decides whether to keep the record, so gaps in the sequence are normal. Callers reach the set in
 * use through a global pointer that is never null.
 */
#include "platform/input/InputDevices.h"

#include "platform/input/ScanCodes.h"

namespace platform {
namespace {

InputDevices processDevices;
InputDevices* currentDevices = &processDevices;

}  // namespace

void InputDevices::RecordKey(int scanCode, bool down) {
    if (scanCode <= SCAN_NONE || scanCode > SCAN_CODE_LAST) return;
    keyboard_.Record(static_cast<uint32_t>(scanCode), down ? DEVICE_PRESSED : 0, NextSequence());
}

void InputDevices::RecordMouseMotion(int dx, int dy) {
    // A negative motion wraps in the unsigned word: -5 is stored as 0xFFFFFFFB, and the reader
    // gets it back by converting to a signed 32-bit value.
    if (dx != 0) mouse_.Record(MOUSE_X, static_cast<uint32_t>(dx), NextSequence());
    if (dy != 0) mouse_.Record(MOUSE_Y, static_cast<uint32_t>(dy), NextSequence());
}

void InputDevices::RecordMouseButton(int button, bool down) {
    if (button < 0 || button > 7) return;
    mouse_.RecordButton(MOUSE_BUTTON_0 + static_cast<uint32_t>(button), down, NextSequence());
}

void InputDevices::RecordMouseWheel(int notches) {
    if (notches == 0) return;
    // A wildly large report cannot overflow the data word.
    if (notches > 10000) notches = 10000;
    if (notches < -10000) notches = -10000;
    mouse_.Record(MOUSE_WHEEL, static_cast<uint32_t>(notches * WHEEL_NOTCH), NextSequence());
}

void InputDevices::RecordMousePosition(int x, int y) {
    constexpr int LAST_X = 799;
    constexpr int LAST_Y = 599;
    x = x < 0 ? 0 : (x > LAST_X ? LAST_X : x);
    y = y < 0 ? 0 : (y > LAST_Y ? LAST_Y : y);
    mouse_.Record(MOUSE_POSITION_X, static_cast<uint32_t>(x), NextSequence());
    mouse_.Record(MOUSE_POSITION_Y, static_cast<uint32_t>(y), NextSequence());
}

void InputDevices::SetForeground(bool foreground) {
    keyboard_.SetForeground(foreground);
    mouse_.SetForeground(foreground);
}

InputDevices& GetInputDevices() { return *currentDevices; }

void SetInputDevices(InputDevices* devices) { currentDevices = devices != nullptr ? devices : &processDevices; }

}  // namespace platform
