#pragma once

#include <cstdint>

namespace platform {

// One event from the keyboard, the mouse or the window, already in this
// program's terms: keys carry their scan code in the game's numbering
// (0-221, see ScanCodes.h), typed text arrives one byte at a time. The window
// backends produce these; tests inject them to drive everything downstream
// without a display.
struct InputEvent {
    enum Type : uint8_t {
        KEY_DOWN,
        KEY_UP,
        TEXT,               // one typed character (a byte of the game's character set)
        MOUSE_MOTION,       // relative motion in pixels
        MOUSE_BUTTON_DOWN,
        MOUSE_BUTTON_UP,
        MOUSE_WHEEL,        // notches, positive away from the user
        MOUSE_POSITION,     // the pointer at a picture pixel (the desktop's pointer, the input script)
        CLOSE_REQUEST,      // the user or the system asks the window to close
        FOCUS_GAINED,
        FOCUS_LOST,
        POINTER_ENTERED,    // the desktop's pointer came over the window
        POINTER_LEFT,       // the desktop's pointer left the window
    };

    Type type = KEY_DOWN;
    int scanCode = 0;        // KEY_DOWN, KEY_UP
    bool repeat = false;     // KEY_DOWN produced by auto-repeat
    uint8_t character = 0;   // TEXT
    int dx = 0;              // MOUSE_MOTION; x for MOUSE_POSITION
    int dy = 0;              // MOUSE_MOTION; y for MOUSE_POSITION
    int wheel = 0;           // MOUSE_WHEEL
    int button = 0;          // MOUSE_BUTTON_*: 0 left, 1 right, 2 middle, 3 and 4 the side buttons

    static InputEvent Key(int scanCode, bool down, bool repeat = false) {
        InputEvent event;
        event.type = down ? KEY_DOWN : KEY_UP;
        event.scanCode = scanCode;
        event.repeat = repeat;
        return event;
    }
    static InputEvent Text(uint8_t character) {
        InputEvent event;
        event.type = TEXT;
        event.character = character;
        return event;
    }
    static InputEvent Motion(int dx, int dy) {
        InputEvent event;
        event.type = MOUSE_MOTION;
        event.dx = dx;
        event.dy = dy;
        return event;
    }
    static InputEvent Position(int x, int y) {
        InputEvent event;
        event.type = MOUSE_POSITION;
        event.dx = x;
        event.dy = y;
        return event;
    }
    static InputEvent Button(int button, bool down) {
        InputEvent event;
        event.type = down ? MOUSE_BUTTON_DOWN : MOUSE_BUTTON_UP;
        event.button = button;
        return event;
    }
    static InputEvent Wheel(int notches) {
        InputEvent event;
        event.type = MOUSE_WHEEL;
        event.wheel = notches;
        return event;
    }
    static InputEvent Of(Type type) {
        InputEvent event;
        event.type = type;
        return event;
    }
};

}  // namespace platform
