/*
 * Starts and stops a sound system on a recording device and compares the calls, flags and log
 * lines it leaves behind. The plain tests install the device first and build the system after it,
 * so the system is destroyed while the device still stands. Init tries the output, voice input, 3D
 * and music, and the tests make one or more of them fail. The last two tests use the shared
 * fixture instead, where stop and volume requests act on sounds at the next UpdateAll.
 */
#include "audio/cSoundSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/cSoundObject.h"
#include "audio/cSoundPackage.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "tests/audio/SoundTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::audio::RecordingAudioDevice;

// Installs a recording device for one test.
class DeviceScope {
public:
    // The member is built before this body runs and destroyed after the destructor's body, so the
    // installed pointer never outlives the device. Declare a scope before the sound system that
    // uses it: locals are destroyed in reverse order.
    DeviceScope() { platform::audio::SetAudioDevice(&device); }
    ~DeviceScope() { platform::audio::SetAudioDevice(nullptr); }
    RecordingAudioDevice device;
};

// One row of the ladder: how many OpenOutput calls fail, then what Init must have done by the time
// it returns.
struct LadderCase {
    int failures;
    bool started;
    int alternateOn;
    int alternateOff;
    bool inputClosed;
    int logLines;
};

class OutputLadderTest : public ::testing::TestWithParam<LadderCase> {};

TEST_P(OutputLadderTest, OutputOpensAreTriedFourTimesWithTheOutputPreferenceSwitched) {
    const LadderCase& expected = GetParam();
    DeviceScope scope;
    scope.device.FailOutputOpens(expected.failures);
    testsupport::LogCapture log;
    cSoundSystem sound;
    EXPECT_EQ(sound.Init("Data\\Sound\\Redist"), expected.started);
    // The successful open counts too: one failure makes 2 calls and three make 4. With four
    // failures there is no fifth try.
    EXPECT_EQ(scope.device.Count("OpenOutput"), expected.failures < 4 ? expected.failures + 1 : 4);
    EXPECT_EQ(scope.device.Count("SetAlternateOutput 1"), expected.alternateOn);
    EXPECT_EQ(scope.device.Count("SetAlternateOutput 0"), expected.alternateOff);
    EXPECT_EQ(scope.device.Count("CloseInput "), expected.inputClosed ? 1 : 0);
    int soundInitLines = 0;
    // Compares the whole entry, so other log text between the tries does not disturb the count.
    for (const std::string& line : log.Lines()) soundInitLines += line == "SOUND INIT:" ? 1 : 0;
    EXPECT_EQ(soundInitLines, expected.logLines);
    EXPECT_EQ(sound.IsStarted(), expected.started);
    // Whatever the ladder did, a closed input is never used again.
    EXPECT_EQ(sound.IsVoiceReady(), expected.started && !expected.inputClosed);
}

// The first failure sets the alternate output to 1, the second sets it to 0 and closes the input,
// and the third sets it to 1 again. Each of these logs a line. The fourth failure ends Init and
// adds nothing, so the last two rows differ just in whether the system started.
INSTANTIATE_TEST_SUITE_P(Tries, OutputLadderTest,
                         ::testing::Values(LadderCase{0, true, 0, 0, false, 0}, LadderCase{1, true, 1, 0, false, 1},
                                           LadderCase{2, true, 1, 1, true, 2}, LadderCase{3, true, 2, 1, true, 3},
                                           LadderCase{4, false, 2, 1, true, 3}));

TEST(cSoundSystemTest, WithoutInput3DOrMusicTheSystemStillStartsAndLogsTheInput) {
    DeviceScope scope;
    scope.device.SetInputAvailable(false);
    scope.device.Set3DProviderCount(0);
    scope.device.SetMusicAvailable(false);
    testsupport::LogCapture log;
    cSoundSystem sound;
    ASSERT_TRUE(sound.Init("Data\\Sound\\Redist"));
    EXPECT_FALSE(sound.Is3DOpen());
    EXPECT_FALSE(sound.IsMidiOpen());
    EXPECT_FALSE(sound.IsVoiceReady());
    // The message arrives as three entries, with the device's own text in the middle. Comparing
    // the whole list also shows that missing 3D and music log nothing.
    const std::vector<std::string> expected{"VOXCHAT: INIT ERROR: Couldn't open input system: ", "no input device",
                                            "\n"};
    EXPECT_EQ(log.Lines(), expected);
    // Music output is tried on the preferred device and then the fallback.
    EXPECT_EQ(scope.device.Count("OpenMusicOutput -1"), 1);
    EXPECT_EQ(scope.device.Count("OpenMusicOutput -2"), 1);
    // The listener is only stored.
    scope.device.ClearCalls();
    sound.SetListenerPosition(1.0f, 2.0f, 3.0f);
    // The calls made by Init were cleared above, so an empty list means that the setter itself
    // called nothing.
    EXPECT_TRUE(scope.device.Calls().empty());
    EXPECT_EQ(sound.GetListenerPosition(), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
}

TEST(cSoundSystemTest, ADeviceThatDoesNotStartFailsInitAtOnce) {
    DeviceScope scope;
    scope.device.FailStartup();
    cSoundSystem sound;
    EXPECT_FALSE(sound.Init("Data\\Sound\\Redist"));
    // The system is still alive here, so the list covers Init alone: after a failed Startup it
    // opens nothing and does not call Shutdown.
    EXPECT_EQ(scope.device.Calls(), std::vector<std::string>{"Startup"});
}

TEST(cSoundSystemTest, StartedSystemPreparesVoice3DAndMusicAndShutsThemDownInOrder) {
    DeviceScope scope;
    {
        // The inner block destroys the system while the device is still installed, so the shutdown
        // calls can be read afterwards.
        cSoundSystem sound;
        ASSERT_TRUE(sound.Init("Data\\Sound\\Redist"));
        EXPECT_TRUE(sound.Is3DOpen());
        EXPECT_TRUE(sound.IsMidiOpen());
        EXPECT_TRUE(sound.IsVoiceReady());
        EXPECT_EQ(scope.device.Count("SetSamplePlaybackRate "), 1);
        EXPECT_EQ(scope.device.Count("SetSampleType "), 1);
        sound.SetListenerPosition(1.0f, 2.0f, 3.0f);
        EXPECT_EQ(scope.device.Count("SetListenerPosition "), 1);
        // Drops the calls of the start, which leaves those of the destructor for the comparison
        // below.
        scope.device.ClearCalls();
    }
    // The order matters: the listener closes before the 3D provider, the sample is released before
    // the output closes, and Shutdown comes last.
    const std::vector<std::string> expected{"CloseMusicOutput", "Close3DListener 3", "Close3DProvider 1",
                                            "ReleaseSample 2",  "CloseOutput",       "Shutdown"};
    EXPECT_EQ(scope.device.Calls(), expected);
}

TEST(cSoundSystemTest, ChannelLevelsAreClampedAndUnknownChannelsIgnored) {
    DeviceScope scope;
    cSoundSystem sound;
    // Init is not called in this test: the levels stand at 127 from construction and can be set
    // without a started device.
    for (int channel = 0; channel < cSoundSystem::CHANNEL_COUNT; ++channel)
        EXPECT_EQ(sound.GetChannelVolume(channel), 127);
    // Levels are held to 0..127: 200 becomes 127, -5 becomes 0, and 64 stays as it is.
    sound.SetChannelVolume(1, 200);
    EXPECT_EQ(sound.GetChannelVolume(1), 127);
    sound.SetChannelVolume(1, -5);
    EXPECT_EQ(sound.GetChannelVolume(1), 0);
    sound.SetChannelVolume(2, 64);
    EXPECT_EQ(sound.GetChannelVolume(2), 64);
    sound.SetChannelVolume(4, 10);
    sound.SetChannelVolume(-1, 10);
    // An unknown channel reads as 0, the same as a silenced one, so the value alone does not tell
    // them apart.
    EXPECT_EQ(sound.GetChannelVolume(4), 0);
    EXPECT_EQ(sound.GetChannelVolume(-1), 0);
}

TEST(cSoundSystemTest, ListenerVectorsAreNormalisedAndTheSideIsFaceCrossUp) {
    DeviceScope scope;
    cSoundSystem sound;
    // The first three values are the face and the last three the up vector. Face (0, 0, 1) cross
    // up (0, 1, 0) has x = 0*0 - 1*1 = -1, which is the side expected below.
    EXPECT_EQ(sound.GetListenerOrientation(), (std::array<float, 6>{0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(sound.GetListenerSide(), (std::array<float, 3>{-1, 0, 0}));
    // Lengths 3 and 2 are both brought to 1, so the side is (0, 1, 0) cross (0, 0, 1) = (1, 0, 0)
    // and not 6 long.
    sound.SetListenerOrientation(0.0f, 3.0f, 0.0f, 0.0f, 0.0f, 2.0f);
    EXPECT_EQ(sound.GetListenerFace(), (std::array<float, 3>{0, 1, 0}));
    EXPECT_EQ(sound.GetListenerSide(), (std::array<float, 3>{1, 0, 0}));
    // A face of length 0 stays as passed, and so the side is 0 as well.
    sound.SetListenerOrientation(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(sound.GetListenerFace(), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(sound.GetListenerSide(), (std::array<float, 3>{0, 0, 0}));
}

TEST(cSoundSystemTest, DestroyingAPackageOfAnotherSystemChangesNothing) {
    DeviceScope scope;
    cSoundSystem sounds;
    cSoundSystem other;
    cSoundPackage* first = sounds.CreatePackage();
    cSoundPackage* second = sounds.CreatePackage();
    cSoundPackage* foreign = other.CreatePackage();
    ASSERT_NE(first, second);
    // DestroyPackage hands back the pointer when this system does not hold the package, and
    // nullptr once it has destroyed it.
    EXPECT_EQ(sounds.DestroyPackage(foreign), foreign);
    EXPECT_EQ(sounds.GetPackageCount(), 2);
    EXPECT_EQ(sounds.DestroyPackage(first), nullptr);
    EXPECT_EQ(sounds.GetPackageCount(), 1);
    // Already destroyed: no longer held.
    EXPECT_EQ(sounds.DestroyPackage(first), first);
    EXPECT_EQ(sounds.DestroyPackage(second), nullptr);
    EXPECT_EQ(sounds.GetPackageCount(), 0);
}

using SoundSystemRequests = soundtest::SoundTest;

TEST_F(SoundSystemRequests, StopAllTakesEffectAtTheNextUpdate) {
    WriteSound("a.wav", Tone());
    const int32_t slot = package->AddSound("a.wav", SOUND_KIND_2D, 1, 1, 0, 100, 64, 0, 0, 0, 0, 0);
    package->Play(slot);
    system->UpdateAll();
    ASSERT_TRUE(package->GetSound(slot)->playing);
    EXPECT_TRUE(system->StopAll());
    // StopAll leaves the sound's own flag set; the update that follows clears it.
    EXPECT_TRUE(package->GetSound(slot)->playing);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
}

TEST_F(SoundSystemRequests, SilencingAChannelPausesItsSoundsAtTheNextUpdate) {
    WriteSound("a.wav", Tone());
    // The third argument is the channel. The same file goes on channels 1 and 2, so silencing
    // channel 1 must leave the second sound running.
    const int32_t effect = package->AddSound("a.wav", SOUND_KIND_2D, 1, 1, 0, 100, 64, 0, 0, 0, 0, 0);
    const int32_t music = package->AddSound("a.wav", SOUND_KIND_2D, 2, 1, 0, 100, 64, 0, 0, 0, 0, 0);
    package->Play(effect);
    package->Play(music);
    system->UpdateAll();
    system->SetChannelVolume(1, -5);
    EXPECT_FALSE(package->IsPaused(effect));
    system->UpdateAll();
    EXPECT_TRUE(package->IsPaused(effect));
    EXPECT_FALSE(package->IsPaused(music));
    // The clamped level 0, not the -5 that was passed, is what reaches the sound.
    EXPECT_EQ(package->GetSound(effect)->parameters[SOUND_PARAMETER_CHANNEL_LEVEL], 0);
}

}  // namespace
