/*
 * Checks sounds that are instrument sets. The sound system has one instrument device and one
 * loaded set, which the sounds share, so a second set has to wait until the first is stopped. A
 * set may also lie inside another file, from which it is cut out before loading.
 */
#include "audio/cSoundDLSObject.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/cSoundPackage.h"
#include "core/ByteWriter.h"
#include "tests/audio/SoundTestFixture.h"

namespace {

using cSoundDLSObjectTest = soundtest::SoundTest;

// A RIFF DLS collection with one empty chunk.
std::vector<uint8_t> InstrumentSet() {
    ByteWriter out;
    out.Bytes("RIFF", 4);
    // The size counts what follows it: 4 bytes of form type and 8 of chunk header, 12 in all,
    // which makes the file 20 bytes long.
    out.U32(12);
    out.Bytes("DLS ", 4);
    out.Bytes("colh", 4);
    out.U32(0);
    return out.Take();
}

TEST_F(cSoundDLSObjectTest, OnlyOneInstrumentSetPlaysAtATime) {
    WriteSound("first.dls", InstrumentSet());
    WriteSound("second.dls", InstrumentSet());
    const int32_t first = package->AddSound("first.dls", SOUND_KIND_DLS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const int32_t second = package->AddSound("second.dls", SOUND_KIND_DLS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    package->Play(first);
    system->UpdateAll();
    ASSERT_TRUE(package->IsPlaying(first));
    EXPECT_NE(system->instrumentSet, -1);
    package->Play(second);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(second));
    // Holds whether Pause refuses or accepts, as long as the sound does not count as paused
    // straight afterwards.
    EXPECT_FALSE(package->Pause(first) && package->IsPaused(first));

    package->Stop(first, true);
    system->UpdateAll();
    EXPECT_EQ(device.Count("CloseInstrumentDevice "), 1);
    // With the device number back at -1 the place is free, and the second set can start.
    EXPECT_EQ(system->instrumentDevice, -1);
    package->Play(second);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(second));
}

TEST_F(cSoundDLSObjectTest, ASetHeldInsideAnotherFileIsTakenOut) {
    // The set begins at offset 10 of a file of 37 bytes: 10 of filler, 20 of set, 7 of filler.
    std::vector<uint8_t> wrapped(10, 0x42);
    const std::vector<uint8_t> set = InstrumentSet();
    wrapped.insert(wrapped.end(), set.begin(), set.end());
    wrapped.resize(wrapped.size() + 7, 0x42);
    WriteSound("music.xmi", wrapped);
    WriteSound("empty.xmi", std::vector<uint8_t>(40, 0x42));
    const int32_t held = package->AddSound("music.xmi", SOUND_KIND_DLS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const int32_t none = package->AddSound("empty.xmi", SOUND_KIND_DLS, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    package->Play(none);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(none));
    // The device had been opened before the search found no set, so the failed start closes it
    // again.
    EXPECT_EQ(device.Count("CloseInstrumentDevice "), 1);
    package->Play(held);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(held));
    // The size handed over is 20, the set's own, and not the 37 of the file around it.
    EXPECT_EQ(device.Count("LoadInstrumentSet " + std::to_string(system->instrumentDevice) + " " +
                           std::to_string(set.size()) + " "),
              1);
    package->Stop(held, true);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(held));
}

}  // namespace
