/*
 * Turns one sequence of an XMI image into a time-ordered list of MIDI messages. ConvertXmi lets
 * FindSequence locate the sequence's form and FindEvents its event chunk, both through
 * ChunkWalker, then hands that body to an EventReader. The reader sums delays into a running tick,
 * adds a note-off for each note-on and sorts at the end. Chunk sizes that overrun are cut, while
 * an event that overruns makes the conversion fail.
 */
#include "platform/audio/XmiConverter.h"

#include <algorithm>
#include <string>

#include "platform/audio/XmiLayout.h"
#include "platform/debug/DebugOutput.h"

namespace platform::audio {

namespace {

uint32_t Tag(std::span<const uint8_t> b, size_t at) {
    return b[at] | (static_cast<uint32_t>(b[at + 1]) << 8) | (static_cast<uint32_t>(b[at + 2]) << 16) |
           (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint32_t BigSize(std::span<const uint8_t> b, size_t at) {
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

bool Fail(const std::string& what) {
    WriteLogLine("ConvertXmi : (ERROR) : " + what + "\n");
    return false;
}

// A chunk's body, cut to the bytes present: [begin, end) in the image.
struct Chunk {
    uint32_t tag = 0;
    size_t begin = 0;
    size_t end = 0;
};

// Walks the chunks of [begin, end); false at a header that does not fit.
class ChunkWalker {
public:
    // `begin` must not exceed `end`, nor `end` the image size. Next relies on this and keeps at_
    // at or below end_, so its subtractions cannot wrap.
    ChunkWalker(std::span<const uint8_t> image, size_t begin, size_t end) : image_(image), at_(begin), end_(end) {}
    bool Next(Chunk& chunk) {
        if (end_ - at_ < xmi::CHUNK_HEADER_SIZE) return false;
        chunk.tag = Tag(image_, at_);
        const uint32_t size = BigSize(image_, at_ + 4);
        chunk.begin = at_ + xmi::CHUNK_HEADER_SIZE;
        const size_t available = end_ - chunk.begin;
        // An overlong size is cut to what the enclosing range holds, and the walk then ends.
        // Otherwise the next header follows the padded body: a chunk at 0 with size 5 has its body
        // at 8 to 13 and the next header at 14.
        chunk.end = chunk.begin + std::min<size_t>(size, available);
        at_ = size < available ? chunk.begin + size + (size & 1u) : end_;
        if (at_ > end_) at_ = end_;
        return true;
    }

private:
    std::span<const uint8_t> image_;
    size_t at_;
    size_t end_;
};

// Reads the events of one EVNT body.
class EventReader {
public:
    EventReader(std::span<const uint8_t> body) : body_(body) {}

    bool Read(MidiSequence& out) {
        uint32_t tick = 0;
        while (at_ < body_.size()) {
            const uint8_t byte = body_[at_];
            if (byte < 0x80) {
                // Delay bytes add up rather than joining as 7-bit groups: 0x7F 0x7F 0x10 is 127 +
                // 127 + 16 = 270 ticks. Since a low byte here is taken as delay, each event needs
                // its own status byte; there is no running status.
                tick += byte;
                ++at_;
                continue;
            }
            ++at_;
            if (!ReadEvent(byte, tick, out)) return false;
            if (ended_) break;
        }
        out.endTick = std::max(out.endTick, tick);
        // A note-off can lie past the end marker: a note at 100 lasting 50, with the marker at
        // 120, ends the sequence at 150.
        for (const MidiEvent& event : out.events) out.endTick = std::max(out.endTick, event.tick);
        // Note-offs are appended right after their note-on, ahead of time order. A stable sort
        // keeps append order within a tick, so the off of an earlier note stays before a later
        // note-on at the same tick; a plain sort could swap them and cut the new note.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
        return true;
    }

private:
    bool Byte(uint8_t& value) {
        if (at_ >= body_.size()) return false;
        value = body_[at_++];
        return true;
    }
    // Groups of 7 bits, highest first, with the high bit set on all but the last byte: 0x81 0x48
    // is 1 * 128 + 72 = 200. Fails when the fourth byte still asks for more.
    bool Number(uint32_t& value) {
        value = 0;
        for (uint32_t i = 0; i < xmi::MAX_NUMBER_BYTES; ++i) {
            uint8_t byte = 0;
            if (!Byte(byte)) return false;
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }
    bool Skip(uint32_t count) {
        if (body_.size() - at_ < count) return false;
        at_ += count;
        return true;
    }

    bool ReadEvent(uint8_t status, uint32_t tick, MidiSequence& out) {
        const uint8_t kind = status & 0xF0;
        if (status == xmi::SYSEX || status == xmi::SYSEX_CONTINUE) {
            uint32_t size = 0;
            return Number(size) && Skip(size);
        }
        if (status == xmi::META) {
            uint8_t type = 0;
            uint32_t size = 0;
            if (!Byte(type) || !Number(size) || !Skip(size)) return false;
            // Flagged rather than returned as false, since false means a bad stream and would
            // discard the sequence.
            if (type == xmi::META_END_OF_TRACK) ended_ = true;
            return true;
        }
        if (kind == 0xF0) return false;  // system messages other than sysex have no place in a sequence
        MidiEvent event;
        event.tick = tick;
        event.status = status;
        if (!Byte(event.data1) || event.data1 >= 0x80) return false;
        const bool oneByte = kind == xmi::PROGRAM_CHANGE || kind == xmi::CHANNEL_PRESSURE;
        if (!oneByte && (!Byte(event.data2) || event.data2 >= 0x80)) return false;
        out.events.push_back(event);
        if (kind != xmi::NOTE_ON) return true;
        uint32_t duration = 0;
        if (!Number(duration)) return false;
        MidiEvent off;
        off.tick = tick + duration;
        off.status = static_cast<uint8_t>(xmi::NOTE_OFF | (status & 0x0F));
        off.data1 = event.data1;
        out.events.push_back(off);
        return true;
    }

    std::span<const uint8_t> body_;
    size_t at_ = 0;
    bool ended_ = false;
};

// Finds the EVNT body of the given FORM XMID body.
bool FindEvents(std::span<const uint8_t> image, size_t begin, size_t end, Chunk& events) {
    ChunkWalker walker(image, begin, end);
    Chunk chunk;
    while (walker.Next(chunk)) {
        if (chunk.tag == xmi::EVNT_TAG) {
            events = chunk;
            return true;
        }
    }
    return false;
}

// The body of FORM XMID number `number` in [begin, end): either a FORM XMID
// directly or inside a CAT XMID at the top level (a CAT holds no CAT).
bool FindSequence(std::span<const uint8_t> image, size_t begin, size_t end, bool topLevel, int32_t& number,
                  Chunk& form) {
    ChunkWalker walker(image, begin, end);
    Chunk chunk;
    while (walker.Next(chunk)) {
        if (chunk.end - chunk.begin < 4) continue;
        const uint32_t type = Tag(image, chunk.begin);
        if (type != xmi::XMID_FORM) continue;
        if (chunk.tag == xmi::CAT_TAG && topLevel) {
            // `number` is shared with the nested call, so forms counted inside the CAT stay
            // counted when the walk goes on after it.
            if (FindSequence(image, chunk.begin + 4, chunk.end, false, number, form)) return true;
        } else if (chunk.tag == xmi::FORM_TAG) {
            if (number == 0) {
                form = {chunk.tag, chunk.begin + 4, chunk.end};
                return true;
            }
            --number;
        }
    }
    return false;
}

}  // namespace

bool ConvertXmi(std::span<const uint8_t> image, int32_t number, MidiSequence& sequence) {
    if (image.size() < xmi::FORM_HEADER_SIZE) return Fail("file too short");
    const uint32_t tag = Tag(image, 0);
    if (tag != xmi::FORM_TAG && tag != xmi::CAT_TAG) return Fail("not an XMI file");
    if (number < 0) return Fail("sequence number " + std::to_string(number));
    // FindSequence counts this copy down; the message below still needs the number asked for.
    int32_t left = number;
    Chunk form;
    if (!FindSequence(image, 0, image.size(), true, left, form))
        return Fail("no sequence number " + std::to_string(number));
    Chunk events;
    if (!FindEvents(image, form.begin, form.end, events)) return Fail("sequence without events");
    MidiSequence converted;
    EventReader reader(image.subspan(events.begin, events.end - events.begin));
    if (!reader.Read(converted)) return Fail("events run past their chunk or hold a bad byte");
    sequence = std::move(converted);
    return true;
}

}  // namespace platform::audio
