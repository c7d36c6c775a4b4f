/*
 * Checks how blocks of voice input land in a fixed ring of buffers, first by calling the callback
 * directly and then through a sound system and its device. The ring is one object shared by the
 * whole process, so the fixture puts it back to its start before a test looks at it.
 */
#include "audio/VoiceInputRing.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/cSoundSystem.h"
#include "platform/audio/RecordingAudioDevice.h"

namespace {

class VoiceInputRingTest : public ::testing::Test {
protected:
    VoiceInputRingTest() {
        VoiceInputRing& ring = GetVoiceInputRing();
        ring.buffers = {};
        ring.head = 0;
        ring.tail = -1;
    }
    VoiceInputRing& ring = GetVoiceInputRing();
};

TEST_F(VoiceInputRingTest, BlocksFillTheBuffersInTurnAndWrapAround) {
    EXPECT_EQ(ring.head, 0);
    EXPECT_EQ(ring.tail, -1);
    // Five blocks against four buffers: head goes 1, 2, 3, 0, 1, while tail leaves -1 with the
    // first block and stays at 0.
    for (uint8_t block = 1; block <= 5; ++block) {
        const std::vector<uint8_t> bytes(VoiceInputRing::BUFFER_SIZE, block);
        VoiceInputCallback(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
        EXPECT_EQ(ring.tail, 0);
    }
    EXPECT_EQ(ring.head, 1);
    EXPECT_EQ(ring.buffers[0][0], 5);  // the fifth overwrote the first
    EXPECT_EQ(ring.buffers[1][1023], 2);
    EXPECT_EQ(ring.buffers[3][512], 4);
}

TEST_F(VoiceInputRingTest, AShortBlockLeavesZerosAfterItAndALongOneIsCut) {
    // The filler would show through at index 100 if the rest of the buffer were not cleared.
    ring.buffers[0].fill(0xEE);
    const std::vector<uint8_t> shortBlock(100, 7);
    VoiceInputCallback(shortBlock.data(), 100, 0);
    EXPECT_EQ(ring.buffers[0][99], 7);
    EXPECT_EQ(ring.buffers[0][100], 0);
    EXPECT_EQ(ring.buffers[0][1023], 0);

    ring.buffers[2].fill(0x11);
    const std::vector<uint8_t> longBlock(3000, 9);
    VoiceInputCallback(longBlock.data(), 3000, 0);
    EXPECT_EQ(ring.buffers[1][1023], 9);
    EXPECT_EQ(ring.buffers[2][0], 0x11);  // the next buffer is untouched
    EXPECT_EQ(ring.head, 2);
}

TEST_F(VoiceInputRingTest, TheSoundSystemOpensTheInputWithTheRingCallback) {
    platform::audio::RecordingAudioDevice device;
    platform::audio::SetAudioDevice(&device);
    {
        // The inner scope ends the sound system while its device is still installed.
        cSoundSystem sound;
        ASSERT_TRUE(sound.Init("Data\\Sound\\Redist"));
        ASSERT_TRUE(device.IsInputOpen());
        const std::vector<uint8_t> block(VoiceInputRing::BUFFER_SIZE, 3);
        device.DeliverInput(block);
        EXPECT_EQ(ring.buffers[0][10], 3);
        EXPECT_EQ(ring.head, 1);
    }
    platform::audio::SetAudioDevice(nullptr);
}

}  // namespace
