#pragma once

#include <cstdint>
#include <vector>

namespace forge {

// One event of an XMI sequence at its time in ticks (1/120 s): the status
// byte and what follows it as the file stores it.
struct XmiEvent {
    uint32_t tick = 0;
    std::vector<uint8_t> bytes;
};

// A note-on with its duration (XMI keeps no note-off), a program change, a
// controller change and the end-of-sequence marker.
XmiEvent XmiNote(uint32_t tick, uint8_t channel, uint8_t note, uint8_t velocity, uint32_t duration);
XmiEvent XmiProgram(uint32_t tick, uint8_t channel, uint8_t program);
XmiEvent XmiController(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value);
XmiEvent XmiEnd(uint32_t tick);

// An XMI file: FORM XDIR with the sequence count, then CAT XMID holding one
// FORM XMID per sequence with its events (in time order) in an EVNT chunk.
std::vector<uint8_t> BuildXmi(const std::vector<std::vector<XmiEvent>>& sequences);

}  // namespace forge
