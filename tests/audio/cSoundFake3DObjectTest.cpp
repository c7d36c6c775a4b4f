/*
 * Covers sounds that imitate a 3D place with the pan and volume of a 2D sample. The fixture fixes
 * the listener, and PlayAt puts a sound somewhere around it and returns the sample whose pan and
 * volume result. The later tests follow the file's end part, the tail: it is kept out of the loop
 * and played after a stop when a reverb filter is on.
 */
#include "audio/cSoundFake3DObject.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/cSoundObject.h"
#include "audio/cSoundPackage.h"
#include "tests/audio/SoundTestFixture.h"

namespace {

class cSoundFake3DObjectTest : public soundtest::SoundTest {
protected:
    cSoundFake3DObjectTest() {
        WriteSound("step.wav", Tone());
        system->SetListenerPosition(100.0f, 100.0f, 0.0f);
        // Facing +y with z up: the side vector points along +x.
        system->SetListenerOrientation(0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    // Plays a positioned sound of radius 600 at a place and returns its
    // device handle after the update that sets its pan and volume.
    int32_t PlayAt(float x, float y, uint8_t fullVolume = 0) {
        // Volume 10, pan 0 and the place (5, 5, 0) are decoys: the position set next replaces the
        // place, and the results must not depend on the other two.
        slot = package->AddSound("step.wav", SOUND_KIND_FAKE_3D, 1, 0, 0, 10, 0, 5.0f, 5.0f, 0.0f, 600.0f, fullVolume);
        package->SetSoundPosition(slot, x, y, 0.0f);
        package->Play(slot);
        system->UpdateAll();
        // The first update starts the sample; pan and volume are read after the second.
        system->UpdateAll();
        return LastHandle("AllocateSample");
    }
    int32_t slot = -1;
};

struct PlaceCase {
    const char* name;
    float x;
    float y;
    uint8_t fullVolume;
    int32_t pan;
    int32_t volume;
};

// Joins the listener set-up of the fixture with one row of the table below per test.
class PanAndVolumeTable : public cSoundFake3DObjectTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PanAndVolumeTable, PanGrowsWithDistanceAndVolumeFallsToTheRadius) {
    const PlaceCase& c = GetParam();
    const int32_t handle = PlayAt(c.x, c.y, c.fullVolume);
    EXPECT_EQ(device.PanOf(handle), c.pan);
    EXPECT_EQ(device.VolumeOf(handle), c.volume);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PanAndVolumeTable,
    ::testing::Values(PlaceCase{"AtTheListener", 100.0f, 100.0f, 0, 64, 127},
                      PlaceCase{"HalfRangeOnTheSide", 400.0f, 100.0f, 0, 95, 63},
                      PlaceCase{"HalfRangeOnTheOtherSide", -200.0f, 100.0f, 0, 32, 63},
                      PlaceCase{"AtTheRadius", 700.0f, 100.0f, 0, 127, 0},
                      PlaceCase{"BeyondTheRadius", 100.0f, 1000.0f, 0, 127, 0},
                      PlaceCase{"BehindIsHalved", 100.0f, -200.0f, 0, 95, 31},
                      PlaceCase{"FullVolumeAnywhere", 400.0f, 100.0f, 1, 95, 127}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(cSoundFake3DObjectTest, ItPlaysAtVolumeHundredWhateverItWasAddedWith) {
    PlayAt(400.0f, 100.0f);
    // PlayAt added the sound with volume 10, so the 100 was set by the sound itself.
    EXPECT_EQ(package->GetSound(slot)->parameters[SOUND_PARAMETER_VOLUME], 100);
}

TEST_F(cSoundFake3DObjectTest, WithoutAPlaceItPlaysFromTheGroundUnderItsFirstPlace) {
    // No SetSoundPosition follows, so the place given here is the one the start has to work from.
    slot = package->AddSound("step.wav", SOUND_KIND_FAKE_3D, 1, 0, 0, 100, 0, 400.0f, 100.0f, 30.0f, 600.0f, 0);
    package->Play(slot);
    system->UpdateAll();
    // No world is loaded: the ground point is the point itself.
    EXPECT_EQ(package->GetSound(slot)->GetPosition(), (std::array<float, 3>{400.0f, 100.0f, 30.0f}));
}

TEST_F(cSoundFake3DObjectTest, TheLastThousandBytesAreLeftOutOfTheLoop) {
    // The loop block ends 1000 bytes before the end of the file: 8864 - 1000 = 7864.
    const int32_t handle = PlayAt(100.0f, 100.0f);
    // 4410 frames of 16-bit mono and a 44-byte header: 8864 bytes.
    EXPECT_EQ(device.Count("SetSampleLoopBlock " + std::to_string(handle) + " 0 7864"), 1);
}

TEST_F(cSoundFake3DObjectTest, AShortFileKeepsHalfOfItselfForTheTail) {
    WriteSound("short.wav", Tone(500));
    slot = package->AddSound("short.wav", SOUND_KIND_FAKE_3D, 1, 0, 0, 100, 0, 1.0f, 1.0f, 0.0f, 600.0f, 0);
    package->Play(slot);
    system->UpdateAll();
    // 1044 bytes: the tail is 522 bytes, not the 1000 that would wrap.
    EXPECT_EQ(device.Count("SetSampleLoopBlock " + std::to_string(LastHandle("AllocateSample")) + " 0 522"), 1);
}

TEST_F(cSoundFake3DObjectTest, AStopWithReverbPlaysTheTailForTheReverbTime) {
    package->AddFilterToAll(SOUND_FILTER_REVERB, {500.0f, 0.2f, 0, 0, 0, 0, 0});
    const int32_t handle = PlayAt(100.0f, 100.0f);
    // The tail depends on the filter being applied to this sound, not merely listed in the
    // package.
    ASSERT_TRUE(package->GetSound(slot)->appliedFilters[SOUND_FILTER_REVERB]);
    device.ClearCalls();
    package->Stop(slot, false);
    system->UpdateAll();
    const std::string h = std::to_string(handle);
    // The stop does not release the sample: it jumps to byte 7864 and moves the loop block onto
    // the last 1000 bytes.
    EXPECT_EQ(device.Count("SetSamplePosition " + h + " 7864"), 1);
    EXPECT_EQ(device.Count("SetSampleLoopCount " + h + " 0"), 1);
    EXPECT_EQ(device.Count("SetSampleLoopBlock " + h + " 7864 8864"), 1);
    EXPECT_TRUE(package->IsPlaying(slot));
    EXPECT_TRUE(package->GetSound(slot)->IsInTail());
    // The tail began at clock 1000 and the reverb time is 500. At 1500 the sound still plays, at
    // 1501 it ends: the time has to be exceeded, not just reached.
    clock->Advance(500);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(slot));
    clock->Advance(1);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
    EXPECT_EQ(device.Count("ReleaseSample " + h), 1);
}

TEST_F(cSoundFake3DObjectTest, APlayDuringTheTailRestartsAndAStopAtOnceCutsIt) {
    package->AddFilterToAll(SOUND_FILTER_REVERB, {500.0f, 0.2f, 0, 0, 0, 0, 0});
    const int32_t handle = PlayAt(100.0f, 100.0f);
    package->Stop(slot, false);
    system->UpdateAll();
    package->Play(slot);
    system->UpdateAll();
    EXPECT_FALSE(package->GetSound(slot)->IsInTail());
    EXPECT_TRUE(package->IsPlaying(slot));
    // The loop block is set once by the start and once by the restart, both on the same handle, so
    // the sample is reused and not allocated anew.
    EXPECT_EQ(device.Count("SetSampleLoopBlock " + std::to_string(handle) + " 0 7864"), 2);
    package->Stop(slot, true);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
}

// The same soft stop as in the tail tests, but with no filter in the package there is no tail to
// wait for.
TEST_F(cSoundFake3DObjectTest, WithoutReverbAStopEndsAtOnce) {
    PlayAt(100.0f, 100.0f);
    package->Stop(slot, false);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
}

}  // namespace
