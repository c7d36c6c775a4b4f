#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::audio {

// One standard MIDI channel message at its time in ticks of 1/120 second.
struct MidiEvent {
    uint32_t tick = 0;
    uint8_t status = 0;  // 0x80-0xEF: message kind and channel
    uint8_t data1 = 0;
    uint8_t data2 = 0;   // 0 for messages with one data byte

    bool operator==(const MidiEvent&) const = default;
};

// A sequence ready to play: channel messages in time order (a note-off
// before a note-on of the same tick), and the tick at which it ends (its
// last event or the end marker, whichever is later).
struct MidiSequence {
    std::vector<MidiEvent> events;
    uint32_t endTick = 0;
};

// Turns sequence number `number` (0 first) of an XMI image into standard
// MIDI messages: note-ons get their note-off at the end of their duration,
// sysex and meta events are dropped. False, with one debug line, when the
// image is not XMI, has no such sequence, or its events run past their
// chunk; `sequence` is then left unchanged.
bool ConvertXmi(std::span<const uint8_t> image, int32_t number, MidiSequence& sequence);

}  // namespace platform::audio
