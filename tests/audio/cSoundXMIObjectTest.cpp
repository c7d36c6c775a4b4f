/*
 * Plays XMI sequences built in memory and written as files, and follows them to the device's
 * sequence calls. Requests on the package take effect at UpdateAll, and the fixture's clock
 * decides how far a sequence has run.
 */
#include "audio/cSoundXMIObject.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/cSoundPackage.h"
#include "tests/audio/SoundTestFixture.h"
#include "tools/forge/audio/XmiWriter.h"

namespace {

using cSoundXMIObjectTest = soundtest::SoundTest;

// The second note starts at tick 60 and lasts 60, so it ends at tick 120, where the end event
// stands.
std::vector<uint8_t> TwoNotes() {
    return forge::BuildXmi({{forge::XmiNote(0, 0, 60, 100, 60), forge::XmiNote(60, 0, 64, 100, 60),
                             forge::XmiEnd(120)}});
}

TEST_F(cSoundXMIObjectTest, ASequencePlaysLoopingUntilItIsStopped) {
    WriteSound("music.xmi", TwoNotes());
    const int32_t slot = package->AddSound("music.xmi", SOUND_KIND_XMI, 2, 1, 0, 100, 64, 0, 0, 0, 0, 0);
    package->Play(slot);
    system->UpdateAll();
    ASSERT_TRUE(package->IsPlaying(slot));
    const std::string h = std::to_string(LastHandle("AllocateSequence"));
    EXPECT_EQ(device.Count("InitSequence " + h + " "), 1);
    // A loop count of 0 repeats without end; the fourth argument of AddSound, 1 here, asks for it.
    EXPECT_EQ(device.Count("SetSequenceLoopCount " + h + " 0"), 1);
    EXPECT_EQ(device.Count("SetSequenceVolume " + h + " 126 0"), 1);
    // Sixty times the length of the one-second sequence, so a sequence played once would be long
    // over.
    clock->Advance(60000);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(slot));
    package->Pause(slot);
    system->UpdateAll();
    EXPECT_EQ(device.Count("StopSequence " + h), 1);
    package->Stop(slot, true);
    system->UpdateAll();
    // Pausing stopped the sequence but kept its handle; a real stop ends it and releases the
    // handle.
    EXPECT_EQ(device.Count("EndSequence " + h), 1);
    EXPECT_EQ(device.Count("ReleaseSequence " + h), 1);
}

TEST_F(cSoundXMIObjectTest, AOneShotSequenceStopsAtItsEnd) {
    WriteSound("fanfare.xmi", TwoNotes());
    const int32_t slot = package->AddSound("fanfare.xmi", SOUND_KIND_XMI, 2, 0, 0, 100, 64, 0, 0, 0, 0, 0);
    package->Play(slot);
    system->UpdateAll();
    // Half of the sequence has run. The next step brings the clock to 1100 ms, past its end at
    // 1000.
    clock->Advance(500);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(slot));
    clock->Advance(600);  // two notes end at tick 120: one second
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
}

TEST_F(cSoundXMIObjectTest, AFileThatIsNoXmiNeverReachesTheMusicOutput) {
    // The file exists but holds a wave, so it is refused for its content and not for its name or
    // path.
    WriteSound("notmusic.xmi", Tone());
    const int32_t slot = package->AddSound("notmusic.xmi", SOUND_KIND_XMI, 2, 1, 0, 100, 64, 0, 0, 0, 0, 0);
    package->Play(slot);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
    EXPECT_EQ(device.Count("AllocateSequence "), 0);
    // Its playing place was given back.
    package->Play(slot);
    system->UpdateAll();
    package->Play(slot);
    system->UpdateAll();
    // Three refused plays leave the log empty, unlike a stream whose file does not open.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
