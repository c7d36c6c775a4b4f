/*
 * Follows plain 2D sounds from the package to the device calls they cause. A request or parameter
 * set on the package is carried out by the next UpdateAll, so the tests run an update before they
 * read the device. Handles come from the call log, because the package deals in slots and the
 * device in sample handles.
 */
#include "audio/cSound2DObject.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/cSoundPackage.h"
#include "tests/audio/SoundTestFixture.h"
#include "tests/support/Process.h"

namespace {

using cSound2DObjectTest = soundtest::SoundTest;

TEST_F(cSound2DObjectTest, AWaveFilePlaysWithItsPanLoopAndLoudness) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = package->AddSound("tone.wav", SOUND_KIND_2D, 1, 0x101, 3, 100, 20, 0, 0, 0, 0, 0);
    package->Play(slot);
    system->UpdateAll();
    const int32_t handle = LastHandle("AllocateSample");
    const std::string h = std::to_string(handle);
    // The space after the call name matters: without it the text would also fit SetSampleFileAs,
    // the call of the MP3 path.
    EXPECT_EQ(device.Count("SetSampleFile " + h + " "), 1);
    EXPECT_EQ(device.Count("SetSampleFileAs "), 0);
    // Only the low byte of the loop argument counts: looping, three times.
    EXPECT_EQ(device.Count("SetSampleLoopCount " + h + " 3"), 1);
    EXPECT_EQ(device.PanOf(handle), 20);
    // Volume 100 comes out as 126 and not 127, because the loudness is truncated.
    EXPECT_EQ(device.VolumeOf(handle), 126);
}

TEST_F(cSound2DObjectTest, AnImageThatIsNoWaveIsTriedAgainAsMp3) {
    if (testsupport::FindEncoder().empty()) GTEST_SKIP() << "no encoder for an MP3 fixture";
    WriteSound("noise.wav", std::vector<uint8_t>(500, 0x33));
    ASSERT_EQ(testsupport::RunProcess({testsupport::FindEncoder(), "-loglevel", "error", "-f", "lavfi", "-i",
                                       "sine=frequency=440:duration=0.3", "-ac", "1", "-ar", "22050", "-c:a",
                                       "libmp3lame", dir.File("Data/Sound/song.mp3")}),
              0);
    const int32_t song = package->AddSound("song.mp3", SOUND_KIND_2D, 2, 0, 0, 100, 64, 0, 0, 0, 0, 0);
    const int32_t noise = package->AddSound("noise.wav", SOUND_KIND_2D, 1, 0, 0, 100, 64, 0, 0, 0, 0, 0);
    package->Play(song);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(song));
    EXPECT_EQ(device.Count("SetSampleFileAs "), 1);
    // One sample is set up twice: once for the try as a wave, and again before its image is handed
    // over as MP3.
    EXPECT_EQ(device.Count("InitSample "), 2);

    device.ClearCalls();
    package->Play(noise);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(noise));
    EXPECT_EQ(device.Count("SetSampleFileAs "), 1);
    // Both tries failed, so the sample goes back to the device without having been started.
    EXPECT_EQ(device.Count("ReleaseSample "), 1);
    EXPECT_EQ(device.Count("StartSample "), 0);
    // The playing place was given back: the file can be played twice again.
    package->Play(noise);
    system->UpdateAll();
    package->Play(noise);
    system->UpdateAll();
    // One call from the failed play above and two from the plays here. Had the failure kept its
    // playing place, the file's limit of two players would have refused the last one and the count
    // would stop at 2.
    EXPECT_EQ(device.Count("SetSampleFile "), 3);
}

TEST_F(cSound2DObjectTest, ChangedParametersReachTheDeviceOnTheNextUpdate) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = package->AddSound("tone.wav", SOUND_KIND_2D, 1, 1, 0, 100, 64, 0, 0, 0, 0, 0);
    package->Play(slot);
    system->UpdateAll();
    // A second update lets the sound settle before the log is cleared, so the list below holds
    // nothing left over from the start.
    system->UpdateAll();
    const int32_t h = LastHandle("AllocateSample");
    device.ClearCalls();
    package->SetParameter(slot, SOUND_PARAMETER_PAN, 10);
    package->SetParameter(slot, SOUND_PARAMETER_REVERB_LEVEL, 127);
    package->SetParameter(slot, SOUND_PARAMETER_REVERB_DECAY, 2);
    package->SetParameter(slot, SOUND_PARAMETER_PLAYBACK_RATE, 11025);
    system->UpdateAll();
    const std::string handle = std::to_string(h);
    const std::vector<std::string> expected{"SetSamplePan " + handle + " 10",
                                            "SetSampleReverb " + handle + " 1 0 2",
                                            "SetSamplePlaybackRate " + handle + " 11025"};
    // Comparing the whole log checks the order too, and that parameters left alone, such as the
    // volume, are not sent again. The two reverb parameters travel in a single call.
    EXPECT_EQ(device.Calls(), expected);
}

}  // namespace
