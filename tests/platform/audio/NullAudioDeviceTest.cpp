/*
 * Drives two audio devices that make no sound with a manual clock and checks the state they report
 * at exact milliseconds. Playback here is arithmetic: the time that has passed while playing,
 * multiplied by the rate, gives the position, the end, and the room left in a fed stream. Tests
 * start something, advance the clock and then ask for its status, often one millisecond before and
 * one after a boundary. The second device also counts the frames heard and those missing while a
 * stream was dry.
 */
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/time/TestClock.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/audio/XmiWriter.h"

namespace {

using platform::audio::PlayStatus;

class NullAudioDeviceTest : public ::testing::Test {
protected:
    // The output is opened before the sample is allocated, and each test gets a fresh sample
    // handle with its data already set.
    NullAudioDeviceTest() {
        device.Startup();
        device.OpenOutput();
        sample = device.AllocateSample();
        // 1000 frames at 10000 Hz: 100 ms, 2000 bytes of data.
        EXPECT_TRUE(device.SetSampleFile(sample, forge::BuildPcmWav(1, 10000, forge::SineTone(10000, 1000, 50.0f, 1))));
    }
    // Declared before the device, so the test clock is in place when the device is constructed and
    // is removed only after the device is gone.
    platform::ScopedTestClock clock{5000};
    platform::audio::NullAudioDevice device;
    int32_t sample = -1;
};

TEST_F(NullAudioDeviceTest, ASampleIsDoneOnceItsLengthHasPassed) {
    device.StartSample(sample);
    clock->Advance(99);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Playing);
    // Positions are in bytes, not frames: 99 ms at 10 frames per ms are 990 frames of 2 bytes,
    // which is 1980.
    EXPECT_EQ(device.GetSamplePosition(sample), 1980u);
    clock->Advance(1);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Done);
}

TEST_F(NullAudioDeviceTest, LoopsRepeatTheBlockAndHaltedTimeDoesNotCount) {
    device.SetSampleLoopCount(sample, 3);
    // The block bounds are byte offsets. 1000 to 1500 is 250 frames or 25 ms, and it starts 50 ms
    // into the sample. The whole play takes 50 + 3 * 25 + 25 = 150 ms, of which 40 ms pass before
    // the stop, leaving 110.
    device.SetSampleLoopBlock(sample, 1000, 1500);
    device.StartSample(sample);
    clock->Advance(40);
    device.StopSample(sample);
    clock->Advance(1000);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Stopped);
    // Resuming goes on from the halted position; the 1000 ms spent stopped must not move it.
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
    // The note lasts 240 ticks. XMI runs at 120 ticks per second, so the sequence takes 2000 ms.
    ASSERT_TRUE(device.InitSequence(sequence, forge::BuildXmi({{forge::XmiNote(0, 0, 60, 100, 240)}}), 0));
    device.StartSequence(sequence);
    clock->Advance(1999);
    EXPECT_EQ(device.GetSequenceStatus(sequence), PlayStatus::Playing);
    clock->Advance(1);
    EXPECT_EQ(device.GetSequenceStatus(sequence), PlayStatus::Done);
    // Data of another kind is refused, here a wave file offered as a sequence.
    EXPECT_FALSE(device.InitSequence(sequence, forge::BuildPcmWav(1, 8000, {}), 0));
}

// A handle is bound to its kind and its lifetime. A plain sample's handle is unknown to the 3D
// calls, and after release it is unknown to the sample calls too; queries then answer Free and
// setters return false.
TEST_F(NullAudioDeviceTest, HandlesOfOtherKindsOrReleasedOnesNameNothing) {
    EXPECT_EQ(device.Get3DSampleStatus(sample), PlayStatus::Free);
    EXPECT_FALSE(device.Set3DSampleFile(sample, {}));
    device.ReleaseSample(sample);
    EXPECT_EQ(device.GetSampleStatus(sample), PlayStatus::Free);
    EXPECT_FALSE(device.SetSampleFile(sample, forge::BuildPcmWav(1, 8000, forge::SineTone(8000, 8, 1.0f, 1))));
    EXPECT_EQ(device.OpenInput({}), platform::audio::NO_HANDLE);
    EXPECT_EQ(device.LastError(), "no input device");
}

TEST_F(NullAudioDeviceTest, AFedStreamPlaysItsFramesAwayAtItsRateAndWaitsWhenDry) {
    // 10 s at 10000 Hz may wait; each 100 ms played makes room for 1000 more.
    const int32_t stream = device.OpenFedStream(10000, 1);
    ASSERT_NE(stream, platform::audio::NO_HANDLE);
    const std::vector<int16_t> second(10000, 100);
    // Ten blocks of 10000 frames fill the queue to its limit of 100000, so even one more frame is
    // refused.
    for (int block = 0; block < 10; ++block) EXPECT_TRUE(device.QueueStreamPcm(stream, second));
    EXPECT_FALSE(device.QueueStreamPcm(stream, std::vector<int16_t>(1)));
    // Nothing plays before the start nor while paused.
    clock->Advance(500);
    EXPECT_FALSE(device.QueueStreamPcm(stream, std::vector<int16_t>(1)));
    device.StartStream(stream);
    clock->Advance(100);
    // Played time has freed 1000 frames. A block of 1001 is refused whole rather than cut, since
    // the block of 1000 below still fits.
    EXPECT_FALSE(device.QueueStreamPcm(stream, std::vector<int16_t>(1001)));
    device.PauseStream(stream, true);
    clock->Advance(1000);
    EXPECT_FALSE(device.QueueStreamPcm(stream, std::vector<int16_t>(1001)));
    EXPECT_TRUE(device.QueueStreamPcm(stream, std::vector<int16_t>(1000)));
    device.PauseStream(stream, false);
    // Dry long after its last frame, the stream still plays and takes more.
    clock->Advance(60000);
    EXPECT_EQ(device.GetStreamStatus(stream), PlayStatus::Playing);
    // The queue has long run empty, so the full ten seconds fit again at once.
    EXPECT_TRUE(device.QueueStreamPcm(stream, std::vector<int16_t>(100000)));
    device.CloseStream(stream);
    EXPECT_EQ(device.GetStreamStatus(stream), PlayStatus::Free);
    EXPECT_FALSE(device.QueueStreamPcm(stream, second));
}

// A frame due while the stream is started, unpaused and empty counts as dry. 5000 frames last 500
// ms: 300 ms play before the pause, and of the 300 ms after it 200 are heard and 100 are a gap of
// 1000 frames.
TEST(RecordingAudioDeviceTest, AFedStreamCountsTheFramesHeardAndTheGaps) {
    platform::ScopedTestClock clock{5000};
    platform::audio::RecordingAudioDevice device;
    device.Startup();
    device.OpenOutput();
    const int32_t stream = device.OpenFedStream(10000, 1);
    ASSERT_TRUE(device.QueueStreamPcm(stream, std::vector<int16_t>(5000)));
    // Neither heard nor missing before the start or while paused.
    clock->Advance(200);
    EXPECT_EQ(device.GetFedStreamPlayed(stream), 0u);
    device.StartStream(stream);
    clock->Advance(300);
    EXPECT_EQ(device.GetFedStreamPlayed(stream), 3000u);
    device.PauseStream(stream, true);
    clock->Advance(1000);
    EXPECT_EQ(device.GetFedStreamPlayed(stream), 3000u);
    EXPECT_EQ(device.DryFrames(stream), 0u);
    device.PauseStream(stream, false);
    // 200 ms more is all it holds; the 100 ms after that is a gap.
    clock->Advance(300);
    EXPECT_EQ(device.GetFedStreamPlayed(stream), 5000u);
    EXPECT_EQ(device.DryFrames(stream), 1000u);
    // Frames queued after a gap play from now on. They do not fill the gap afterwards, so the dry
    // count stays at 1000.
    ASSERT_TRUE(device.QueueStreamPcm(stream, std::vector<int16_t>(500)));
    clock->Advance(50);
    EXPECT_EQ(device.GetFedStreamPlayed(stream), 5500u);
    EXPECT_EQ(device.DryFrames(stream), 1000u);
    // Only fed streams count.
    EXPECT_EQ(device.GetFedStreamPlayed(device.AllocateSample()), 0u);
    // An unknown handle reads as zero.
    EXPECT_EQ(device.DryFrames(stream + 100), 0u);
}

TEST_F(NullAudioDeviceTest, FedStreamsTakeOnlyTheirFormatsAndWholeFrames) {
    struct Case {
        uint32_t rate;
        uint32_t channels;
        bool opens;
    };
    // The limits are inclusive: 8000 to 192000 Hz, with one or two channels. Each bad row breaks
    // just one limit.
    for (const Case& c : {Case{8000, 1, true}, Case{192000, 2, true}, Case{7999, 1, false}, Case{192001, 2, false},
                          Case{44100, 0, false}, Case{44100, 3, false}}) {
        EXPECT_EQ(device.OpenFedStream(c.rate, c.channels) != platform::audio::NO_HANDLE, c.opens)
            << c.rate << " " << c.channels;
    }
    const int32_t stereo = device.OpenFedStream(44100, 2);
    // Three values are one and a half stereo frames and are refused, while an empty block is
    // accepted as nothing to do.
    EXPECT_FALSE(device.QueueStreamPcm(stereo, std::vector<int16_t>(3)));
    EXPECT_TRUE(device.QueueStreamPcm(stereo, std::vector<int16_t>(4)));
    EXPECT_TRUE(device.QueueStreamPcm(stereo, {}));
    // Only fed streams take frames.
    EXPECT_FALSE(device.QueueStreamPcm(sample, std::vector<int16_t>(2)));
    device.CloseOutput();
    // Opening a fed stream needs an open output, even though others were opened before.
    EXPECT_EQ(device.OpenFedStream(44100, 2), platform::audio::NO_HANDLE);
}

}  // namespace
