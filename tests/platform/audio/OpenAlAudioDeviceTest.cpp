/*
 * Plays samples, streams, positioned sounds and music through the OpenAL device in loopback mode
 * and judges the rendered mix by its loudness. Nothing reaches a speaker: the tests pull frames
 * with Render, and play advances by what is pulled, so lengths can be measured without waiting.
 * Most checks come down to two helpers, one comparing the channels' loudness and one finding how
 * long the mix stays audible. The derived fixtures differ only in the sound font they give the
 * device, which decides whether music can be heard.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/SoundFontWriter.h"
#include "tools/forge/audio/WavWriter.h"
#include "tools/forge/audio/XmiWriter.h"

namespace {

using platform::audio::OpenAlAudioDevice;
using platform::audio::PlayStatus;

// Output frames per second. Dividing it gives durations: RATE / 100 frames are 10 ms.
constexpr uint32_t RATE = 44100;

// Holds sums of squares while Measure runs and root mean squares in what it returns.
struct Energy {
    double left = 0;
    double right = 0;
};

// Loudness of each output channel over a rendered stretch.
Energy Measure(const std::vector<int16_t>& mix) {
    Energy energy;
    // The mix is interleaved, left before right, so the step is two values; the bound keeps i + 1
    // inside the vector.
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        energy.left += static_cast<double>(mix[i]) * mix[i];
        energy.right += static_cast<double>(mix[i + 1]) * mix[i + 1];
    }
    // The mix must hold at least one frame, because this count is the divisor below.
    const double frames = static_cast<double>(mix.size() / 2);
    return {std::sqrt(energy.left / frames), std::sqrt(energy.right / frames)};
}

class OpenAlAudioDeviceTest : public ::testing::Test {
protected:
    // Options is static because it runs while the members are still being initialised. The result
    // of OpenOutput is only stored here: a gtest ASSERT cannot be used in a constructor, so each
    // test begins by asserting opened.
    explicit OpenAlAudioDeviceTest(std::string soundFont = "") : device(Options(std::move(soundFont))) {
        device.Startup();
        opened = device.OpenOutput();
    }
    static OpenAlAudioDevice::Options Options(std::string soundFont) {
        OpenAlAudioDevice::Options options;
        options.loopback = true;
        options.soundFont = std::move(soundFont);
        return options;
    }
    std::vector<int16_t> Render(size_t frames) {
        // Two values per frame, one for each channel.
        std::vector<int16_t> mix(frames * 2);
        device.Render(mix.data(), frames);
        return mix;
    }
    // Milliseconds until the mix falls silent, rendered in 10 ms steps.
    int SoundingMs(int limitMs) {
        // The loop does not stop at the first quiet step, so gaps are bridged and limitMs of play
        // is consumed whatever the result; status checks after a call rely on that. A 300 ms tone
        // has its last loud step at 290, which returns 300. Silence throughout returns 0.
        int lastLoud = -1;
        for (int at = 0; at < limitMs; at += 10) {
            const Energy energy = Measure(Render(RATE / 100));
            if (energy.left + energy.right > 500.0) lastLoud = at;
        }
        return lastLoud < 0 ? 0 : lastLoud + 10;
    }
    // Returns a sample that is already playing and leaves its release to the caller. At 22050 Hz,
    // 2205 frames last 100 ms; a loop count of 0 plays forever.
    int32_t PlayTone(uint32_t frames, int32_t pan, int32_t loops) {
        const int32_t sample = device.AllocateSample();
        EXPECT_TRUE(
            device.SetSampleFile(sample, forge::BuildPcmWav(1, 22050, forge::SineTone(22050, frames, 441.0f, 1))));
        device.SetSamplePan(sample, pan);
        device.SetSampleLoopCount(sample, loops);
        device.StartSample(sample);
        return sample;
    }

    OpenAlAudioDevice device;
    bool opened = false;
};

TEST_F(OpenAlAudioDeviceTest, PanMovesAMonoSampleBetweenTheChannels) {
    ASSERT_TRUE(opened) << device.LastError();
    struct Case {
        int32_t pan;
        double low;
        double high;  // bounds of left / right
    };
    // Pan runs from 0 at the left through 64 in the centre to 127 at the right. The bounds are
    // loose because only the direction and rough balance matter.
    for (const Case& c : {Case{0, 4.0, 1e9}, Case{64, 0.8, 1.25}, Case{127, 0.0, 0.25}}) {
        const int32_t sample = PlayTone(22050, c.pan, 1);
        const Energy energy = Measure(Render(8192));
        // Needed before the ratio: a silent mix would give 0 / 1 = 0 and pass the row for pan 127.
        ASSERT_GT(energy.left + energy.right, 1000.0) << c.pan;
        // The divisor is kept at 1 or more, since a hard left pan may leave the right channel at
        // zero.
        const double balance = energy.left / std::max(energy.right, 1.0);
        EXPECT_GE(balance, c.low) << "pan " << c.pan;
        EXPECT_LE(balance, c.high) << "pan " << c.pan;
        // A tone lasts a second but only 8192 frames, about 186 ms, are rendered, so it must go
        // before the next one is measured.
        device.ReleaseSample(sample);
    }
}

TEST_F(OpenAlAudioDeviceTest, LoopCountsAndLoopBlocksSetTheLength) {
    ASSERT_TRUE(opened) << device.LastError();
    // 100 ms played three times.
    const int32_t thrice = PlayTone(2205, 64, 3);
    EXPECT_NEAR(SoundingMs(600), 300, 20);
    EXPECT_EQ(device.GetSampleStatus(thrice), PlayStatus::Done);
    device.ReleaseSample(thrice);

    // 200 ms with its first half looped twice: 100 + 100 + 100 ms.
    const int32_t sample = device.AllocateSample();
    ASSERT_TRUE(device.SetSampleFile(sample, forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 4410, 441.0f, 1))));
    // The block ends at byte 4410, which is frame 2205, the middle of the 4410 frames.
    device.SetSampleLoopBlock(sample, 0, 4410);
    device.SetSampleLoopCount(sample, 2);
    device.StartSample(sample);
    EXPECT_NEAR(SoundingMs(600), 300, 20);

    // Forever until halted.
    const int32_t forever = PlayTone(2205, 64, 0);
    // Equal to the limit means that the very last step was still loud.
    EXPECT_EQ(SoundingMs(500), 500);
    EXPECT_EQ(device.GetSampleStatus(forever), PlayStatus::Playing);
    device.StopSample(forever);
    // The mixer fades a halted voice out within its first few samples.
    EXPECT_LE(SoundingMs(100), 10);
    EXPECT_EQ(device.GetSampleStatus(forever), PlayStatus::Stopped);
}

TEST_F(OpenAlAudioDeviceTest, StreamsPlayFromDiskToTheirEnd) {
    ASSERT_TRUE(opened) << device.LastError();
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteFile(dir.File("Music/track.wav"),
                                 forge::BuildPcmWav(2, 44100, forge::SineTone(44100, 8820, 300.0f, 2))));
    EXPECT_EQ(device.OpenStream("Music\\missing.wav"), platform::audio::NO_HANDLE);
    // Written as Music/track.wav, the file is found through a backslash path in different letter
    // case.
    const int32_t stream = device.OpenStream("music\\TRACK.wav");
    ASSERT_NE(stream, platform::audio::NO_HANDLE);
    device.StartStream(stream);
    // 8820 frames at 44100 Hz are 200 ms.
    EXPECT_NEAR(SoundingMs(400), 200, 20);
    EXPECT_EQ(device.GetStreamStatus(stream), PlayStatus::Done);
}

TEST_F(OpenAlAudioDeviceTest, AFedStreamSoundsWhatIsQueuedAndWaitsWhenDry) {
    ASSERT_TRUE(opened) << device.LastError();
    EXPECT_EQ(device.OpenFedStream(44100, 3), platform::audio::NO_HANDLE);
    const int32_t stream = device.OpenFedStream(22050, 1);
    ASSERT_NE(stream, platform::audio::NO_HANDLE);
    // 200 ms of tone, then dry: silent but still playing.
    ASSERT_TRUE(device.QueueStreamPcm(stream, forge::SineTone(22050, 4410, 441.0f, 1)));
    device.StartStream(stream);
    EXPECT_NEAR(SoundingMs(400), 200, 20);
    EXPECT_EQ(device.GetStreamStatus(stream), PlayStatus::Playing);
    // What is queued next plays at once, and a pause holds the rest.
    ASSERT_TRUE(device.QueueStreamPcm(stream, forge::SineTone(22050, 4410, 441.0f, 1)));
    // Rendering 50 ms here leaves 150 ms of the new tone, which is what must sound after the
    // pause.
    EXPECT_EQ(SoundingMs(50), 50);
    device.PauseStream(stream, true);
    EXPECT_LE(SoundingMs(100), 10);
    device.PauseStream(stream, false);
    EXPECT_NEAR(SoundingMs(300), 150, 20);
    // No more than ten seconds wait.
    EXPECT_TRUE(device.QueueStreamPcm(stream, std::vector<int16_t>(220500)));
    EXPECT_FALSE(device.QueueStreamPcm(stream, std::vector<int16_t>(1)));
    device.CloseStream(stream);
    EXPECT_FALSE(device.QueueStreamPcm(stream, std::vector<int16_t>(1)));
}

TEST_F(OpenAlAudioDeviceTest, AFedStreamTellsTheFramesHeard) {
    ASSERT_TRUE(opened) << device.LastError();
    const int32_t stream = device.OpenFedStream(22050, 1);
    ASSERT_TRUE(device.QueueStreamPcm(stream, forge::SineTone(22050, 4410, 441.0f, 1)));
    EXPECT_EQ(device.GetFedStreamPlayed(stream), 0u);
    device.StartStream(stream);
    Render(RATE / 10);
    // A tenth of a second is 2205 of the stream's own frames, not of the output's 4410. The
    // tolerance allows for progress that is not exact to the frame while playing.
    EXPECT_NEAR(static_cast<double>(device.GetFedStreamPlayed(stream)), 2205.0, 50.0);
    // Run dry, it has heard all it was given.
    Render(RATE / 5);
    // Now 300 ms have been rendered against 200 ms queued, so the count is exact and does not run
    // on while dry.
    EXPECT_EQ(device.GetFedStreamPlayed(stream), 4410u);
    EXPECT_EQ(device.GetFedStreamPlayed(device.AllocateSample()), 0u);
}

// The provider must be opened before a 3D sample can be allocated on it, and such a sample takes
// mono data only.
TEST_F(OpenAlAudioDeviceTest, PositionedSamplesAreMonoOnTheOpenProvider) {
    ASSERT_TRUE(opened) << device.LastError();
    EXPECT_EQ(device.Allocate3DSample(1), platform::audio::NO_HANDLE);
    ASSERT_EQ(device.List3DProviders(), std::vector<int32_t>{1});
    ASSERT_TRUE(device.Open3DProvider(1));
    const int32_t sample = device.Allocate3DSample(1);
    EXPECT_FALSE(device.Set3DSampleFile(sample, forge::BuildPcmWav(2, 22050, forge::SineTone(22050, 100, 441.0f, 2))));
    ASSERT_TRUE(device.Set3DSampleFile(sample, forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 4410, 441.0f, 1))));
    // The listener faces -z; a source to its right is heard on the right.
    device.Set3DSampleDistances(sample, 1000.0f, 1.0f);
    device.Set3DSamplePosition(sample, 5.0f, 0.0f, 0.0f);
    device.Start3DSample(sample);
    // 4096 frames are about 93 ms, well within the 200 ms sample, so no silence dilutes the
    // measure.
    const Energy energy = Measure(Render(4096));
    EXPECT_GT(energy.right, 2.0 * energy.left);
}

// Gives the device a sound font written to disk just before the base class is constructed, which
// is why its helpers are static.
class MusicTest : public OpenAlAudioDeviceTest {
protected:
    MusicTest() : OpenAlAudioDeviceTest(SoundFontFile()) {}
    static std::string SoundFontFile() {
        // Static, so the folder outlasts the device that was given the path; each test writes the
        // same file again.
        static testsupport::TempDir folder;
        const std::string path = folder.File("sine.sf2");
        forge::WriteFile(path, forge::BuildSineSoundFont());
        return path;
    }
    // Two notes of 60 ticks each, the second starting as the first ends. At 120 ticks per second
    // that is one second in all.
    static std::vector<uint8_t> TwoNotes() {
        return forge::BuildXmi({{forge::XmiNote(0, 0, 69, 120, 60), forge::XmiNote(60, 0, 72, 120, 60)}});
    }
};

TEST_F(MusicTest, AnXmiSequenceSoundsThroughTheSoundFontAndEnds) {
    ASSERT_TRUE(opened) << device.LastError();
    ASSERT_TRUE(device.OpenMusicOutput(-1));
    const int32_t sequence = device.AllocateSequence();
    ASSERT_TRUE(device.InitSequence(sequence, TwoNotes(), 0));
    device.StartSequence(sequence);
    // Half a second covers the first note.
    const Energy first = Measure(Render(RATE / 2));
    EXPECT_GT(first.left, 300.0);
    EXPECT_GT(first.right, 300.0);
    // One second of notes.
    Render(RATE / 2 + RATE / 10);
    EXPECT_EQ(device.GetSequenceStatus(sequence), PlayStatus::Done);
}

TEST_F(MusicTest, AnInstrumentSetLoadedIntoTheDeviceIsUsed) {
    ASSERT_TRUE(opened) << device.LastError();
    ASSERT_TRUE(device.OpenMusicOutput(-1));
    const int32_t instruments = device.OpenInstrumentDevice(44000, 16, 2);
    ASSERT_NE(instruments, platform::audio::NO_HANDLE);
    // The device grants only one instrument device at a time.
    EXPECT_EQ(device.OpenInstrumentDevice(44000, 16, 2), platform::audio::NO_HANDLE);
    ASSERT_NE(device.LoadInstrumentSet(instruments, forge::BuildSineSoundFont()), platform::audio::NO_HANDLE);
    // Sequence data is no instrument set and is refused.
    EXPECT_EQ(device.LoadInstrumentSet(instruments, TwoNotes()), platform::audio::NO_HANDLE);
    const int32_t sequence = device.AllocateSequence();
    ASSERT_TRUE(device.InitSequence(sequence, TwoNotes(), 0));
    device.SetSequenceLoopCount(sequence, 0);
    device.StartSequence(sequence);
    // Three times the length of the notes, so the sequence can only still be playing because a
    // loop count of 0 repeats it without end.
    Render(RATE * 3);
    EXPECT_EQ(device.GetSequenceStatus(sequence), PlayStatus::Playing);
    EXPECT_GT(Measure(Render(RATE / 2)).left, 300.0);
    device.EndSequence(sequence);
    // Ending a sequence reports Done, unlike a halted sample, which reports Stopped.
    EXPECT_EQ(device.GetSequenceStatus(sequence), PlayStatus::Done);
}

// Points the device at a sound font that does not exist; the output itself must still open.
class SilentMusicTest : public OpenAlAudioDeviceTest {
protected:
    SilentMusicTest() : OpenAlAudioDeviceTest("/nonexistent/none.sf2") {}
};

TEST_F(SilentMusicTest, WithoutInstrumentsMusicKeepsItsPaceSilentlyAfterOneLogLine) {
    ASSERT_TRUE(opened) << device.LastError();
    ASSERT_TRUE(device.OpenMusicOutput(-1));
    // Capturing starts after the music output is open, so the message has to come from preparing,
    // starting or rendering the sequence.
    testsupport::LogCapture log;
    const int32_t sequence = device.AllocateSequence();
    ASSERT_TRUE(device.InitSequence(sequence, forge::BuildXmi({{forge::XmiNote(0, 0, 69, 120, 12)}}), 0));
    device.StartSequence(sequence);
    // The 12 ticks of the note are 100 ms, so it would have been heard within these 200 ms.
    EXPECT_EQ(SoundingMs(200), 0);
    EXPECT_TRUE(log.Contains("music is silent"));
    Render(RATE);
    EXPECT_EQ(device.GetSequenceStatus(sequence), PlayStatus::Done);
}

}  // namespace
