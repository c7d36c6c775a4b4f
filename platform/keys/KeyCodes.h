#pragma once

namespace platform {

// Key numbers of the asynchronous key state (KeyState). Letters and digits
// are their upper-case characters ('A' .. 'Z', '0' .. '9'); the others follow.
// Shift, Control and Alt have a number for either side and one for both.
enum KeyCode : int {
    KEY_BACK = 0x08,
    KEY_TAB = 0x09,
    KEY_RETURN = 0x0D,
    KEY_SHIFT = 0x10,
    KEY_CONTROL = 0x11,
    KEY_ALT = 0x12,
    KEY_PAUSE = 0x13,
    KEY_CAPSLOCK = 0x14,
    KEY_ESCAPE = 0x1B,
    KEY_SPACE = 0x20,
    KEY_PAGEUP = 0x21,
    KEY_PAGEDOWN = 0x22,
    KEY_END = 0x23,
    KEY_HOME = 0x24,
    KEY_LEFT = 0x25,
    KEY_UP = 0x26,
    KEY_RIGHT = 0x27,
    KEY_DOWN = 0x28,
    KEY_INSERT = 0x2D,
    KEY_DELETE = 0x2E,
    KEY_NUMPAD0 = 0x60,  // KEY_NUMPAD0 + n for the keypad digit n
    KEY_MULTIPLY = 0x6A,
    KEY_ADD = 0x6B,
    KEY_SUBTRACT = 0x6D,
    KEY_DECIMAL = 0x6E,
    KEY_DIVIDE = 0x6F,
    KEY_F1 = 0x70,       // KEY_F1 + n - 1 for the function key Fn, up to F15
    KEY_NUMLOCK = 0x90,
    KEY_SCROLLLOCK = 0x91,
    KEY_LSHIFT = 0xA0,
    KEY_RSHIFT = 0xA1,
    KEY_LCONTROL = 0xA2,
    KEY_RCONTROL = 0xA3,
    KEY_LALT = 0xA4,
    KEY_RALT = 0xA5,
    KEY_CODE_COUNT = 256,
};

// The key number of a scan code (ScanCodes.h); 0 for keys without one.
int KeyCodeFromScanCode(int scanCode);

}  // namespace platform
