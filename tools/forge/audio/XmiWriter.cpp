/*
 * Packs timed MIDI-style events into an XMI byte stream. The event makers encode one message each,
 * Events joins a sequence's messages with the delays between them, and BuildXmi wraps the results
 * in nested chunks. Nesting is built from the inside out: a chunk's size comes before its body, so
 * the body must be finished first.
 */
#include "tools/forge/audio/XmiWriter.h"

#include "core/ByteWriter.h"
#include "platform/audio/XmiLayout.h"

namespace forge {

namespace xmi = platform::audio::xmi;

namespace {

constexpr uint8_t LONGEST_DELAY_BYTE = 0x7F;

void BigSize(ByteWriter& out, uint32_t size) {
    out.U8(static_cast<uint8_t>(size >> 24));
    out.U8(static_cast<uint8_t>(size >> 16));
    out.U8(static_cast<uint8_t>(size >> 8));
    out.U8(static_cast<uint8_t>(size));
}

// A chunk: tag, big-endian size, body, a pad byte after odd bodies.
void Chunk(ByteWriter& out, uint32_t tag, const std::vector<uint8_t>& body) {
    out.U32(tag);
    BigSize(out, static_cast<uint32_t>(body.size()));
    out.Bytes(body.data(), body.size());
    if (body.size() % 2 != 0) out.U8(0);
}

// The type tag becomes part of the body, so the size Chunk later writes counts it too.
std::vector<uint8_t> Form(uint32_t type, const std::vector<uint8_t>& chunks) {
    ByteWriter body;
    body.U32(type);
    body.Bytes(chunks.data(), chunks.size());
    return body.Take();
}

// Seven bits a byte, highest group first, with the top bit set on all but the last: 200 becomes
// 0x81 0x48. The do loop makes zero come out as one byte, not none.
void Number(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[xmi::MAX_NUMBER_BYTES] = {};
    int count = 0;
    do {
        groups[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < static_cast<int>(xmi::MAX_NUMBER_BYTES));
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(groups[i] | (i > 0 ? 0x80 : 0)));
}

std::vector<uint8_t> Events(const std::vector<XmiEvent>& events) {
    std::vector<uint8_t> out;
    uint32_t now = 0;
    for (const XmiEvent& event : events) {
        // Delays are runs of bytes up to 0x7F that add up: a gap of 300 ticks becomes 0x7F 0x7F
        // 0x2E, and events on the same tick get none between them. The subtraction is unsigned, so
        // an event earlier than its predecessor would give a huge delay.
        for (uint32_t delay = event.tick - now; delay > 0;) {
            const uint8_t step = delay > LONGEST_DELAY_BYTE ? LONGEST_DELAY_BYTE : static_cast<uint8_t>(delay);
            out.push_back(step);
            delay -= step;
        }
        now = event.tick;
        out.insert(out.end(), event.bytes.begin(), event.bytes.end());
    }
    return out;
}

}  // namespace

XmiEvent XmiNote(uint32_t tick, uint8_t channel, uint8_t note, uint8_t velocity, uint32_t duration) {
    XmiEvent event{tick, {static_cast<uint8_t>(xmi::NOTE_ON | channel), note, velocity}};
    Number(event.bytes, duration);
    return event;
}

XmiEvent XmiProgram(uint32_t tick, uint8_t channel, uint8_t program) {
    return {tick, {static_cast<uint8_t>(xmi::PROGRAM_CHANGE | channel), program}};
}

XmiEvent XmiController(uint32_t tick, uint8_t channel, uint8_t controller, uint8_t value) {
    return {tick, {static_cast<uint8_t>(0xB0 | channel), controller, value}};
}

// The final 0 is the length of the marker's data, which MIDI meta events carry even when they have
// none.
XmiEvent XmiEnd(uint32_t tick) { return {tick, {xmi::META, xmi::META_END_OF_TRACK, 0}}; }

std::vector<uint8_t> BuildXmi(const std::vector<std::vector<XmiEvent>>& sequences) {
    ByteWriter info;
    info.U16(static_cast<uint16_t>(sequences.size()));
    ByteWriter directory;
    Chunk(directory, xmi::INFO_TAG, info.Data());

    ByteWriter forms;
    for (const std::vector<XmiEvent>& sequence : sequences) {
        ByteWriter chunks;
        Chunk(chunks, xmi::EVNT_TAG, Events(sequence));
        Chunk(forms, xmi::FORM_TAG, Form(xmi::XMID_FORM, chunks.Data()));
    }

    ByteWriter out;
    Chunk(out, xmi::FORM_TAG, Form(xmi::XDIR_FORM, directory.Data()));
    Chunk(out, xmi::CAT_TAG, Form(xmi::XMID_FORM, forms.Data()));
    return out.Take();
}

}  // namespace forge
