#include "platform/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include "platform/time/TestClock.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/audio/XmiWriter.h"

namespace {

using platform::audio::PlayStatus;

class NullAudioDeviceTest : public ::testing::Test {
protected:
    NullAudioDeviceTest() {
        device.Startup();
        device.OpenOutput();
        sample = device.AllocateSample();
        // 1000 frames at 10000 Hz: 100 ms, 2000 bytes of data.
        EXPECT_TRUE(device.SetSampleFile(sample, forge::BuildPcmWav(1, 10000, forge::SineTone(10000, 1000, 50.0f, 1))));
    }
    platform::ScopedTestClock clock{5000};
    platform::audio::NullAudioDevice device;
    int32_t sample = -1;
};

TEST_F(NullAudioDeviceTest, ASampleIsDoneOnceItsLengthHasPassed) {
    device.StartSample(sample);
    clock->Advance(99);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Playing);
    EXPECT_EQ(device.GetSamplePosition(sample), 1980u);
    clock->Advance(1);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Done);
}

TEST_F(NullAudioDeviceTest, LoopsRepeatTheBlockAndHaltedTimeDoesNotCount) {
    device.SetSampleLoopCount(sample, 3);
    device.SetSampleLoopBlock(sample, 1000, 1500);
    device.StartSample(sample);
    clock->Advance(40);
    device.StopSample(sample);
    clock->Advance(1000);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Stopped);
    device.ResumeSample(sample);
    // 10 ms to the block, three passes of 25 ms through it, 25 ms to the end.
    clock->Advance(109);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Playing);
    clock->Advance(1);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Done);
}

TEST_F(NullAudioDeviceTest, ALoopCountOfZeroNeverEnds) {
    device.SetSampleLoopCount(sample, 0);
    device.StartSample(sample);
    clock->Advance(100000);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Playing);
}

TEST_F(NullAudioDeviceTest, ASequenceEndsWithItsLastEvent) {
    const int32_t sequence = device.AllocateSequence();
    ASSERT_TRUE(device.InitSequence(sequence, forge::BuildXmi({{forge::XmiNote(0, 0, 60, 100, 240)}}), 0));
    device.StartSequence(sequence);
    clock->Advance(1999);
    EXPECT_EQ(device.GetSequenceStatus(sequence), PlayStatus::Playing);
    clock->Advance(1);
    EXPECT_EQ(device.GetSequenceStatus(sequence), PlayStatus::Done);
    EXPECT_FALSE(device.InitSequence(sequence, forge::BuildPcmWav(1, 8000, {}), 0));
}

TEST_F(NullAudioDeviceTest, HandlesOfOtherKindsOrReleasedOnesNameNothing) {
    EXPECT_EQ(device.Get3DSampleStatus(sample), PlayStatus::Free);
    EXPECT_FALSE(device.Set3DSampleFile(sample, {}));
    device.ReleaseSample(sample);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Free);
    EXPECT_FALSE(device.SetSampleFile(sample, forge::BuildPcmWav(1, 8000, forge::SineTone(8000, 8, 1.0f, 1))));
    EXPECT_EQ(device.OpenInput({}), platform::audio::NO_HANDLE);
    EXPECT_EQ(device.LastError(), "no input device");
}

}  // namespace
