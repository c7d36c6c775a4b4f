/*
 * Covers positioned sounds that play on the device's 3D provider. A sound takes its place from a
 * ground function installed for the whole process, and only formats the 3D path accepts get as far
 * as a device sample. Most tests use the common fixture; the one without a provider builds its own
 * system, since the provider count has to be set before Init.
 */
#include "audio/cSound3DObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "audio/cSoundPackage.h"
#include "tests/audio/SoundTestFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/audio/WavWriter.h"

namespace {

using cSound3DObjectTest = soundtest::SoundTest;

// Adds a sound at (10, 20, 30) with radius 900; the expected positions and distances below are
// derived from these numbers.
int32_t Add3D(cSoundPackage& package, const char* name) {
    return package.AddSound(name, SOUND_KIND_3D, 1, 0, 0, 100, 64, 10.0f, 20.0f, 30.0f, 900.0f, 0);
}

TEST_F(cSound3DObjectTest, AMonoSamplePlaysAtItsPlaceOnTheProvider) {
    WriteSound("mono.wav", Tone());
    const int32_t slot = Add3D(*package, "mono.wav");
    package->Play(slot);
    system->UpdateAll();
    ASSERT_TRUE(package->IsPlaying(slot));
    const std::string h = std::to_string(LastHandle("Allocate3DSample"));
    // The radius goes out as the far distance, with 1 as the near one.
    EXPECT_EQ(device.Count("Set3DSampleDistances " + h + " 900 1"), 1);
    EXPECT_EQ(device.Count("Set3DSamplePosition " + h + " 10 20 30"), 1);
    EXPECT_EQ(device.Count("Start3DSample " + h), 1);
    EXPECT_EQ(device.Count("Set3DSampleVolume " + h + " 126"), 1);
    // Marks the sample as played out on the device; the sound notices at its next update and
    // releases the handle.
    device.Finish(LastHandle("Allocate3DSample"));
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
    EXPECT_EQ(device.Count("Release3DSample " + h), 1);
}

// Moves each axis by a different amount, so a mixed-up coordinate would show: (10, 20, 30) becomes
// (11, 22, 0).
std::array<float, 3> RaisedGround(float x, float y, float z) { return {x + 1.0f, y + 2.0f, z - 30.0f}; }

TEST_F(cSound3DObjectTest, ItsPlaceOnTheGroundComesFromTheInstalledSource) {
    WriteSound("mono.wav", Tone());
    // The installed function outlives a single test, so the test starts from none and also takes
    // its own out at the end.
    SetSoundGroundPoint(nullptr);
    testsupport::LogCapture log;
    // Without a source a sound stays at its point, and the log says so once.
    EXPECT_EQ(cSound3DObject::GroundPoint(1.0f, 2.0f, 3.0f), (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
    const int32_t first = Add3D(*package, "mono.wav");
    package->Play(first);
    system->UpdateAll();
    EXPECT_EQ(device.Count("Set3DSamplePosition " + std::to_string(LastHandle("Allocate3DSample")) + " 10 20 30"), 1);
    const std::string missing = "SoundGroundPoint::GroundPoint : (WARNING) : nothing is installed; the call does "
                                "nothing.\n";
    // The direct call and the sound's start both asked for a ground point without a source, yet
    // the warning is there once.
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), missing), 1);
    package->Stop(first, true);
    system->UpdateAll();
    SetSoundGroundPoint(RaisedGround);
    EXPECT_EQ(GetSoundGroundPoint(), RaisedGround);
    package->Play(Add3D(*package, "mono.wav"));
    system->UpdateAll();
    // LastHandle now names the second sound's sample, the newest allocation in the log.
    EXPECT_EQ(device.Count("Set3DSamplePosition " + std::to_string(LastHandle("Allocate3DSample")) + " 11 22 0"), 1);
    SetSoundGroundPoint(nullptr);
}

TEST_F(cSound3DObjectTest, StereoAndUnknownFormatsNeverPlay) {
    WriteSound("stereo.wav", Tone(4410, 2));
    std::vector<uint8_t> floating = Tone();
    // Byte 20 is the low byte of the tag: 12 bytes of RIFF header and 8 of chunk header come
    // before it.
    floating[20] = 3;  // format tag: IEEE float
    WriteSound("float.wav", floating);
    for (const char* name : {"stereo.wav", "float.wav"}) {
        const int32_t slot = Add3D(*package, name);
        package->Play(slot);
        system->UpdateAll();
        EXPECT_FALSE(package->IsPlaying(slot)) << name;
    }
    // Both files are turned down before a device sample is taken, so there is none to give back.
    EXPECT_EQ(device.Count("Allocate3DSample "), 0);
}

// Plays, stops and plays the same slot again, which shows that the decoded sound can be stopped
// and is still usable for a second start.
TEST_F(cSound3DObjectTest, AnAdpcmSampleIsDecodedOnceAndStillStops) {
    WriteSound("adpcm.wav", forge::BuildImaAdpcmWav(22050, forge::SineTone(22050, 2000, 440.0f, 1)));
    const int32_t slot = Add3D(*package, "adpcm.wav");
    package->Play(slot);
    system->UpdateAll();
    ASSERT_TRUE(package->IsPlaying(slot));
    package->Stop(slot, true);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
    package->Play(slot);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(slot));
}

TEST(cSound3DObjectNoProvider, WithoutA3DProviderItNeverStarts) {
    platform::audio::RecordingAudioDevice device;
    // Must come before Init; the fixture cannot serve here because its constructor has already
    // started a system.
    device.Set3DProviderCount(0);
    platform::audio::SetAudioDevice(&device);
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteFile(dir.File("Data/Sound/mono.wav"),
                                 forge::BuildPcmWav(1, 22050, forge::SineTone(22050, 100, 440.0f, 1))));
    {
        cSoundSystem sound;
        // Init succeeds without a provider; just the 3D sounds stay silent.
        ASSERT_TRUE(sound.Init("Data\\Sound\\Redist"));
        cSoundPackage* package = sound.CreatePackage();
        const int32_t slot = Add3D(*package, "mono.wav");
        package->Play(slot);
        sound.UpdateAll();
        EXPECT_FALSE(package->IsPlaying(slot));
    }
    platform::audio::SetAudioDevice(nullptr);
}

}  // namespace
