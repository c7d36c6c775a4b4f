/*
 * Plays stream sounds through a package and checks the device calls that follow. The requests made
 * on the package show at the device after the next UpdateAll, so an update stands between each
 * request and its check. The package, system, device, clock and log come from the shared fixture.
 */
#include "audio/cSoundStreamObject.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/cSoundPackage.h"
#include "tests/audio/SoundTestFixture.h"
#include "tools/forge/ForgeFile.h"

namespace {

using cSoundStreamObjectTest = soundtest::SoundTest;

TEST_F(cSoundStreamObjectTest, AStreamOpensItsFileByPathAndStopsAtItsEnd) {
    ASSERT_TRUE(forge::WriteFile(dir.File("Music/track.wave"), Tone()));
    const int32_t slot = package->AddSound("Music\\track.wave", SOUND_KIND_STREAM, 2, 0, 0, 100, 30, 0, 0, 0, 0, 0);
    ASSERT_EQ(slot, 0);
    package->Play(slot);
    system->UpdateAll();
    ASSERT_TRUE(package->IsPlaying(slot));
    const int32_t handle = LastHandle("OpenStream");
    const std::string h = std::to_string(handle);
    EXPECT_EQ(device.Count("SetStreamPan " + h + " 30"), 1);
    // The fourth argument of AddSound is 0 here, which gives a loop count of 1: the stream plays
    // once and can reach its end.
    EXPECT_EQ(device.Count("SetStreamLoopCount " + h + " 1"), 1);
    EXPECT_EQ(device.Count("SetStreamVolume " + h + " 126"), 1);
    package->Pause(slot);
    system->UpdateAll();
    EXPECT_EQ(device.Count("PauseStream " + h + " 1"), 1);
    package->Resume(slot);
    system->UpdateAll();
    EXPECT_EQ(device.Count("PauseStream " + h + " 0"), 1);
    // The test has not moved the clock before this, so the pause and resume used up none of the
    // 200 ms, and 250 passes the end in one step.
    clock->Advance(250);  // 4410 frames at 22050 Hz: 200 ms
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
    EXPECT_EQ(device.Count("CloseStream " + h), 1);
}

TEST_F(cSoundStreamObjectTest, AStreamWhoseFileDoesNotOpenNeverReachesTheDevice) {
    const int32_t missing = package->AddSound("Music\\none.wave", SOUND_KIND_STREAM, 2, 0, 0, 100, 64, 0, 0, 0, 0, 0);
    // A path that climbs out with ".." ends like a missing file: a logged message and no
    // OpenStream call.
    const int32_t outside = package->AddSound("..\\outside.wave", SOUND_KIND_STREAM, 2, 0, 0, 100, 64, 0, 0, 0, 0, 0);
    package->Play(missing);
    package->Play(outside);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(missing));
    EXPECT_FALSE(package->IsPlaying(outside));
    EXPECT_EQ(device.Count("OpenStream "), 0);
    EXPECT_TRUE(log.Contains("SOUND: Tried playing invalid sound file: Music\\none.wave\n"));
    EXPECT_TRUE(log.Contains("SOUND: Tried playing invalid sound file: ..\\outside.wave\n"));
}

}  // namespace
