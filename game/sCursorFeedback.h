#pragma once

#include <cstdint>

// What the cursor update keeps from one frame to the next: the selection and
// the thing under the mouse it saw, the thing it highlighted and the one it
// tinted, the pulsing colour (32-bit ARGB, alpha in the top byte) with its
// direction, whether some thing still carries a tint of its to undo, and
// the mouse position. Thing ids are ids of the world's registry, -1 none;
// an id that no longer resolves is simply replaced.
struct sCursorFeedback {
    static constexpr uint32_t PULSE_START = 0x00880000u;

    int32_t lastSelectedId = -1;
    int32_t lastPickedId = -1;
    int32_t hoverId = -1;
    int32_t tintedId = -1;
    uint32_t pulseColour = PULSE_START;
    bool pulseRising = true;
    bool previewActive = false;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
};
