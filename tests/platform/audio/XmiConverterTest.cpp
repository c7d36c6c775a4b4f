/*
 * Builds small XMI images with the forge writers, converts them with ConvertXmi and checks the
 * flat list of MIDI events and the end tick. XMI stores a duration with the note itself, so the
 * tests look above all at the note offs made from it. The rest feeds the converter cut, damaged or
 * oversized input and checks that it is refused or cut to the bytes present.
 */
#include "platform/audio/XmiConverter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tools/forge/audio/XmiWriter.h"

namespace {

using platform::audio::MidiEvent;
using platform::audio::MidiSequence;

// The first note sounds from tick 0 to 60, the second from 60 for 300 ticks, so its off falls at
// 360, well after the end event given 120.
std::vector<uint8_t> TwoNotes() {
    return forge::BuildXmi({{forge::XmiProgram(0, 1, 5), forge::XmiNote(0, 1, 60, 100, 60),
                             forge::XmiNote(60, 1, 64, 90, 300), forge::XmiEnd(120)}});
}

TEST(XmiConverterTest, NotesGetTheirNoteOffsAtTheEndOfTheirDuration) {
    MidiSequence sequence;
    ASSERT_TRUE(platform::audio::ConvertXmi(TwoNotes(), 0, sequence));
    // At tick 60 the off of note 60 comes before the on of note 64. The status bytes carry channel
    // 1 in their low four bits: 0xC1, 0x91, 0x81.
    const std::vector<MidiEvent> expected{
        {0, 0xC1, 5, 0}, {0, 0x91, 60, 100}, {60, 0x81, 60, 0}, {60, 0x91, 64, 90}, {360, 0x81, 64, 0},
    };
    EXPECT_EQ(sequence.events, expected);
    EXPECT_EQ(sequence.endTick, 360u);
}

TEST(XmiConverterTest, LongDelaysAndLaterSequencesAreFound) {
    // A delay byte in XMI holds at most 127, so 500 takes at least four of them, such as 127 + 127
    // + 127 + 119.
    const std::vector<uint8_t> image = forge::BuildXmi({{forge::XmiNote(0, 0, 40, 1, 1)},
                                                        {forge::XmiController(500, 2, 7, 100), forge::XmiEnd(600)}});
    MidiSequence sequence;
    ASSERT_TRUE(platform::audio::ConvertXmi(image, 1, sequence));
    ASSERT_EQ(sequence.events.size(), 1u);
    EXPECT_EQ(sequence.events[0], (MidiEvent{500, 0xB2, 7, 100}));
    EXPECT_EQ(sequence.endTick, 600u);
    EXPECT_FALSE(platform::audio::ConvertXmi(image, 2, sequence));
    EXPECT_FALSE(platform::audio::ConvertXmi(image, -1, sequence));
}

TEST(XmiConverterTest, EveryCutOfAFileIsRefusedOrReadWithinItsBytes) {
    const std::vector<uint8_t> image = TwoNotes();
    for (size_t size = 0; size < image.size(); ++size) {
        const std::vector<uint8_t> cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size));
        MidiSequence sequence;
        // 77 is a marker: a refused conversion has to leave the caller's sequence as it was.
        sequence.endTick = 77;
        if (!platform::audio::ConvertXmi(cut, 0, sequence)) {
            EXPECT_EQ(sequence.endTick, 77u) << size;
        }
    }
}

TEST(XmiConverterTest, HostileEventsAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> events;
    };
    // The bytes are raw events put after a delay of 0. In the duration case four bytes with the
    // continuation bit precede the last, making five.
    const std::vector<Case> cases{
        {"data byte with the top bit", {0x90, 0x80, 0x40, 0x10}},
        {"note without duration", {0x90, 60, 100}},
        {"duration longer than four bytes", {0x90, 60, 100, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"sysex past the end", {0xF0, 0x7F, 1, 2}},
        {"meta past the end", {0xFF, 0x01, 0x10, 'a'}},
        {"system message", {0xF2, 0, 0}},
    };
    for (const Case& c : cases) {
        forge::XmiEvent raw{0, c.events};
        MidiSequence sequence;
        EXPECT_FALSE(platform::audio::ConvertXmi(forge::BuildXmi({{raw}}), 0, sequence)) << c.name;
    }
    const std::vector<uint8_t> notXmi{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    MidiSequence sequence;
    EXPECT_FALSE(platform::audio::ConvertXmi(notXmi, 0, sequence));
}

TEST(XmiConverterTest, ChunkSizesBeyondTheFileAreCutToIt) {
    std::vector<uint8_t> image = TwoNotes();
    // The CAT chunk's size (after the 14-byte XDIR form and its INFO) claims
    // far more than there is.
    const size_t cat = 12 + 2 + 8;
    // Offset 22 depends on the layout the writer makes, so this stops the test before it patches
    // some other chunk.
    ASSERT_EQ(image[cat], 'C');
    // The size is big-endian, so its first byte alone lifts it to at least 0x7F000000.
    image[cat + 4] = 0x7F;
    MidiSequence sequence;
    EXPECT_TRUE(platform::audio::ConvertXmi(image, 0, sequence));
    EXPECT_EQ(sequence.events.size(), 5u);
}

}  // namespace
