#pragma once

#include <cstdint>

// Byte layout of extended MIDI (XMI) files, shared by the converter and the
// content builder's writer. Chunk tags are four ASCII bytes (compared here
// as little-endian words); chunk sizes are big-endian, bodies padded to even
// sizes. A file is FORM XDIR (an INFO chunk with the sequence count) followed
// by CAT XMID holding one FORM XMID per sequence, or a lone FORM XMID. Each
// FORM XMID holds an EVNT chunk with the sequence's events.
namespace platform::audio::xmi {

constexpr uint32_t FORM_TAG = 0x4d524f46;  // "FORM"
constexpr uint32_t CAT_TAG = 0x20544143;   // "CAT "
constexpr uint32_t XDIR_FORM = 0x52494458;  // "XDIR"
constexpr uint32_t XMID_FORM = 0x44494d58;  // "XMID"
constexpr uint32_t INFO_TAG = 0x4f464e49;  // "INFO"
constexpr uint32_t TIMB_TAG = 0x424d4954;  // "TIMB"
constexpr uint32_t EVNT_TAG = 0x544e5645;  // "EVNT"

constexpr uint32_t CHUNK_HEADER_SIZE = 8;  // tag, big-endian size
constexpr uint32_t FORM_HEADER_SIZE = 12;  // tag, size, form type

// Events: a run of bytes below 0x80 is a delay (their sum, in ticks); a
// status byte follows. Note-on carries note, velocity and then its duration
// as a variable-length number; there are no note-off events in the file.
// Sysex (0xF0, 0xF7) and meta (0xFF, type) events carry a variable-length
// size and that many bytes; meta 0x2F ends the sequence.
constexpr uint32_t TICKS_PER_SECOND = 120;
constexpr uint8_t NOTE_OFF = 0x80;
constexpr uint8_t NOTE_ON = 0x90;
constexpr uint8_t PROGRAM_CHANGE = 0xC0;
constexpr uint8_t CHANNEL_PRESSURE = 0xD0;
constexpr uint8_t SYSEX = 0xF0;
constexpr uint8_t SYSEX_CONTINUE = 0xF7;
constexpr uint8_t META = 0xFF;
constexpr uint8_t META_END_OF_TRACK = 0x2F;

// Variable-length numbers use at most this many bytes.
constexpr uint32_t MAX_NUMBER_BYTES = 4;

}  // namespace platform::audio::xmi
