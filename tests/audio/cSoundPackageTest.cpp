/*
 * Checks the package, which holds sounds in numbered slots and passes requests, fades, channel
 * levels and filters on to them. Play, Stop, Pause and Resume leave a request in the sound, and
 * UpdateAll carries it out; replacing a sound, clearing the filters and destroying the package act
 * without waiting for an update. The tests therefore differ in where they place UpdateAll, and
 * moving one changes what is being checked.
 */
#include "audio/cSoundPackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundFilters.h"
#include "audio/cSoundObject.h"
#include "tests/audio/SoundTestFixture.h"

namespace {

using cSoundPackageTest = soundtest::SoundTest;

// The first value is the reverb time, which the filter test finds again on the device as 500.
constexpr SoundFilterValues REVERB{500.0f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

// The defaults give a sound on channel 1 that does not loop, at volume 100 and pan 64.
int32_t AddTone(cSoundPackage& package, int32_t channel = 1, int32_t loop = 0, int32_t volume = 100,
                const char* name = "tone.wav") {
    return package.AddSound(name, SOUND_KIND_2D, channel, loop, 0, volume, 64, 0, 0, 0, 0, 0);
}

TEST_F(cSoundPackageTest, AddSoundRefusesBadKindsAndMissingFiles) {
    WriteSound("tone.wav", Tone());
    // Kinds 6 and -1 lie on either side of the accepted range. The file exists, so the kind alone
    // is the reason for the refusal.
    EXPECT_EQ(package->AddSound("tone.wav", 6, 1, 0, 0, 100, 64, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(package->AddSound("tone.wav", -1, 1, 0, 0, 100, 64, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(package->AddSound("none.wav", SOUND_KIND_2D, 1, 0, 0, 100, 64, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(package->GetCount(), 0);
    // A refused sound is reported by the -1 alone; nothing goes to the log.
    EXPECT_TRUE(log.Lines().empty());
    // The refusals used up no slot: the first sound that is accepted gets 0.
    EXPECT_EQ(AddTone(*package), 0);
    EXPECT_EQ(AddTone(*package), 1);
    // This package was not made by a sound system, and without one it cannot add a sound even
    // though the file is there.
    cSoundPackage detached;
    EXPECT_EQ(AddTone(detached), -1);
    // Requests outside the slots change nothing.
    EXPECT_FALSE(package->Play(2));
    EXPECT_FALSE(package->Stop(-1, true));
    EXPECT_FALSE(package->IsPlaying(2));
    EXPECT_FALSE(package->IsPaused(-1));
}

TEST_F(cSoundPackageTest, LoudnessIsChannelLevelTimesVolumeTruncated) {
    WriteSound("tone.wav", Tone());
    struct Case {
        int32_t level;
        int32_t volume;
        int32_t loudness;
    };
    // The fraction is dropped, not rounded: level 127 at volume 50 gives 63, and 64 at volume 1
    // gives 0. Full settings end one below the level, as 100 at volume 100 gives 99.
    for (const Case& c : {Case{127, 100, 126}, Case{100, 100, 99}, Case{127, 50, 63}, Case{64, 1, 0}}) {
        system->SetChannelVolume(1, c.level);
        const int32_t slot = AddTone(*package, 1, 0, c.volume);
        package->Play(slot);
        system->UpdateAll();
        EXPECT_EQ(device.VolumeOf(LastHandle("AllocateSample")), c.loudness) << c.level << " x " << c.volume;
        package->Stop(slot, true);
        // The stop has to be carried out before the next round. The rounds add new sounds of the
        // same file, and with two still playing the third would be refused.
        system->UpdateAll();
    }
}

// One row: the state before, the requests made within one frame, and what is expected after a
// single update.
struct RequestCase {
    const char* name;
    bool startPlaying;
    // The order counts, because a later request replaces the one before it.
    std::vector<int> requests;  // 1 play, 2 stop, 3 pause, 4 resume
    bool playing;
    bool paused;
    int32_t request;
    // Counts the start made by startPlaying too, so 1 in a row that begins playing means no
    // restart.
    int starts;
};

class RequestTableTest : public soundtest::SoundTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTableTest, OneRequestWordIsCarriedOutAtTheUpdate) {
    const RequestCase& c = GetParam();
    WriteSound("tone.wav", Tone());
    const int32_t slot = AddTone(*package);
    if (c.startPlaying) {
        package->Play(slot);
        system->UpdateAll();
    }
    // No update runs between these requests, so they meet in the same word and the update sees the
    // last one.
    for (int request : c.requests) {
        if (request == 1) package->Play(slot);
        if (request == 2) package->Stop(slot, false);
        if (request == 3) package->Pause(slot);
        if (request == 4) package->Resume(slot);
    }
    system->UpdateAll();
    const cSoundObject* sound = package->GetSound(slot);
    EXPECT_EQ(sound->playing != 0, c.playing);
    EXPECT_EQ(sound->paused != 0, c.paused);
    // 0 means the word was used up or dropped; 3 means a pause is still waiting.
    EXPECT_EQ(sound->request, c.request);
    EXPECT_EQ(device.Count("StartSample "), c.starts);
}

// Take {2, 1} on a playing sound: the play overwrites the stop, and a play on a sound that already
// plays is dropped, so it goes on with its single start. With {1, 2} the stop is last and wins. A
// pause on a silent sound is the odd one out: it is kept as request 3, while a stop there is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTableTest,
    ::testing::Values(RequestCase{"PlayWhilePlayingIsDropped", true, {1}, true, false, 0, 1},
                      RequestCase{"PauseAndResumeInOneFrameLeaveItPlaying", true, {3, 4}, true, false, 0, 1},
                      RequestCase{"StopThenPlayInOneFramePlaysOn", true, {2, 1}, true, false, 0, 1},
                      RequestCase{"PlayThenStopInOneFrameStops", true, {1, 2}, false, false, 0, 1},
                      RequestCase{"PausePauses", true, {3}, true, true, 0, 1},
                      RequestCase{"PlayStarts", false, {1}, true, false, 0, 1},
                      RequestCase{"StopOnASilentSoundIsDropped", false, {2}, false, false, 0, 0},
                      RequestCase{"PauseOnASilentSoundWaits", false, {3}, false, false, 3, 0}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

// Fading moves the volume by 5 per update, so 100 takes 20 updates to reach 0. A full fade-out
// ends in a pause, not a stop, which is why the sound still counts as playing and can be faded in
// again.
TEST_F(cSoundPackageTest, AFadeOutPausesAfterTwentyUpdatesAndAFadeInResumesToFullVolume) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = AddTone(*package, 1, 1);
    package->Play(slot);
    system->UpdateAll();
    package->Fade(slot, 0);
    cSoundObject* sound = package->GetSound(slot);
    for (int update = 1; update <= 19; ++update) {
        system->UpdateAll();
        // After update 1 the volume is 95, after update 19 it is 5.
        EXPECT_EQ(sound->parameters[SOUND_PARAMETER_VOLUME], 100 - 5 * update);
        EXPECT_FALSE(sound->paused);
    }
    system->UpdateAll();
    EXPECT_EQ(sound->parameters[SOUND_PARAMETER_VOLUME], 0);
    // The twentieth update reaches 0 and only asks for the pause; the following update carries it
    // out.
    EXPECT_EQ(sound->request, SOUND_REQUEST_PAUSE);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPaused(slot));
    EXPECT_TRUE(package->IsPlaying(slot));

    package->Fade(slot, 1);
    system->UpdateAll();  // paused: waits for the resume the first step asks for
    // Twenty steps of 5 bring the volume back to 100. The updates beyond that show that it stops
    // there and that the fade ends.
    for (int update = 0; update < 25; ++update) system->UpdateAll();
    EXPECT_FALSE(package->IsPaused(slot));
    EXPECT_EQ(sound->parameters[SOUND_PARAMETER_VOLUME], 100);
    EXPECT_FALSE(sound->fadingIn);
}

TEST_F(cSoundPackageTest, AFadeOnASilentSoundWaitsUntilItPlays) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = AddTone(*package);
    package->Fade(slot, 0);
    system->UpdateAll();
    // The level has not moved: a silent sound takes no fade steps.
    EXPECT_EQ(package->GetSound(slot)->fadeLevel, 100);
    package->Play(slot);
    system->UpdateAll();
    system->UpdateAll();
    // The first update starts the sound and the second takes the first step, 100 - 5 = 95.
    EXPECT_EQ(package->GetSound(slot)->fadeLevel, 95);
}

// Channel level 0 pauses what plays on the channel. When the level rises, the looping sound goes
// on, while the one-shot stays paused until somebody resumes it.
TEST_F(cSoundPackageTest, ARaisedChannelResumesLoopingSoundsOnly) {
    WriteSound("tone.wav", Tone());
    const int32_t looping = AddTone(*package, 1, 1);
    const int32_t once = AddTone(*package, 1, 0);
    package->Play(looping);
    package->Play(once);
    system->UpdateAll();
    system->SetChannelVolume(1, 0);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPaused(looping));
    EXPECT_TRUE(package->IsPaused(once));
    system->SetChannelVolume(1, 90);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPaused(looping));
    EXPECT_TRUE(package->IsPaused(once));
    // The raised level has reached the sound's own parameters, from which its loudness is worked
    // out.
    EXPECT_EQ(package->GetSound(looping)->parameters[SOUND_PARAMETER_CHANNEL_LEVEL], 90);
}

// Differs from a sound paused by its channel: this one had not started, so its request is lost and
// raising the level brings nothing back, even though the sound loops.
TEST_F(cSoundPackageTest, APlayRequestOnASilentChannelIsDroppedAndNotResumedLater) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = AddTone(*package, 2, 1);
    system->SetChannelVolume(2, 0);
    package->Play(slot);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
    system->SetChannelVolume(2, 127);
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
    EXPECT_EQ(device.Count("StartSample "), 0);
}

// Three sounds of one package share the file's two playing places, and the update serves them in
// slot order, so the last one goes without.
TEST_F(cSoundPackageTest, AThirdPlayerOfOneFileIsRefused) {
    WriteSound("tone.wav", Tone());
    const int32_t slots[3] = {AddTone(*package), AddTone(*package), AddTone(*package)};
    for (int32_t slot : slots) package->Play(slot);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(slots[0]));
    EXPECT_TRUE(package->IsPlaying(slots[1]));
    EXPECT_FALSE(package->IsPlaying(slots[2]));
    // The refused request is cleared and not kept for later; the sound needs a new Play once a
    // place is free.
    EXPECT_EQ(package->GetSound(slots[2])->request, SOUND_REQUEST_NONE);
}

TEST_F(cSoundPackageTest, AFinishedSampleIsStoppedByItsUpdate) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = AddTone(*package);
    package->Play(slot);
    system->UpdateAll();
    // Nobody asks for a stop here; the sound finds out from the device that its sample has run
    // out.
    device.Finish(LastHandle("AllocateSample"));
    system->UpdateAll();
    EXPECT_FALSE(package->IsPlaying(slot));
    EXPECT_EQ(device.Count("ReleaseSample "), 1);
    // It plays again on the next request.
    package->Play(slot);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPlaying(slot));
}

TEST_F(cSoundPackageTest, AStoppedSoundIsNoLongerPausedAndCanBePausedAgain) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = AddTone(*package);
    package->Play(slot);
    system->UpdateAll();
    package->Pause(slot);
    system->UpdateAll();
    package->Stop(slot, true);
    system->UpdateAll();
    // Stopping clears the paused state as well, so the next play begins unpaused and a new pause
    // takes effect.
    EXPECT_FALSE(package->IsPaused(slot));
    package->Play(slot);
    system->UpdateAll();
    package->Pause(slot);
    system->UpdateAll();
    EXPECT_TRUE(package->IsPaused(slot));
}

TEST_F(cSoundPackageTest, AFailedReplaceKeepsTheOldSoundPlayingAndLogsThreeTexts) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = AddTone(*package);
    package->Play(slot);
    system->UpdateAll();
    cSoundObject* old = package->GetSound(slot);
    // Clears the log so that the comparison below sees the texts of the failed replace and nothing
    // else.
    log.Clear();
    EXPECT_EQ(package->ReplaceSound(slot, "gone.wav", SOUND_KIND_2D, 1, 0, 0, 100, 64, 0, 0, 0, 0), -1);
    // The message is logged in three pieces, with the file name as a piece of its own, so the log
    // holds three entries.
    const std::vector<std::string> expected{"**** >>> SOUND PACKAGE: Sound replace of sound ", "gone.wav",
                                            " failed! Reverting to old sound!!!\n"};
    EXPECT_EQ(log.Lines(), expected);
    // The same object is still in the slot: the old sound is not given up before the new one has
    // loaded.
    EXPECT_EQ(package->GetSound(slot), old);
    EXPECT_TRUE(package->IsPlaying(slot));
    // Slot 1 was not filled, so there is nothing to replace; in the next call the slot is right
    // but kind 9 is refused.
    EXPECT_EQ(package->ReplaceSound(1, "tone.wav", SOUND_KIND_2D, 1, 0, 0, 100, 64, 0, 0, 0, 0), -1);
    EXPECT_EQ(package->ReplaceSound(slot, "tone.wav", 9, 1, 0, 0, 100, 64, 0, 0, 0, 0), -1);
}

TEST_F(cSoundPackageTest, AReplacedSoundStopsAtOnceAndTheNewOneWaitsSilent) {
    WriteSound("tone.wav", Tone());
    WriteSound("other.wav", Tone(2000));
    const int32_t slot = AddTone(*package);
    package->Play(slot);
    system->UpdateAll();
    EXPECT_EQ(package->ReplaceSound(slot, "other.wav", SOUND_KIND_2D, 1, 0, 0, 100, 64, 0, 0, 0, 0), slot);
    // Read without an update in between: the old sample is released inside ReplaceSound.
    EXPECT_EQ(device.Count("ReleaseSample "), 1);
    // Playing is not carried over; the new sound needs its own Play.
    EXPECT_FALSE(package->IsPlaying(slot));
    EXPECT_EQ(package->GetSound(slot)->GetName(), "other.wav");
}

// The package keeps its list of filters, so a sound that starts later gets them too. For a sound
// that already plays, the values go to the device inside AddFilterToAll, before any update.
TEST_F(cSoundPackageTest, FiltersReachPlayingSoundsAtOnceAndLaterOnesWhenTheyStart) {
    WriteSound("tone.wav", Tone());
    const int32_t playing = AddTone(*package);
    const int32_t later = AddTone(*package);
    package->Play(playing);
    system->UpdateAll();
    const int32_t first = LastHandle("AllocateSample");
    package->AddFilterToAll(SOUND_FILTER_REVERB, REVERB);
    EXPECT_EQ(device.Count("SetSampleFilterValue " + std::to_string(first) + " Reverb Time 500"), 1);
    EXPECT_EQ(device.Count("SetSampleFilterInteger " + std::to_string(first) + " Reverb Damping 0"), 1);
    system->UpdateAll();
    // The provider's handle is looked up and not written as a number, because the device hands it
    // out.
    const int32_t reverb = SoundFilterProviders()[SOUND_FILTER_REVERB];
    ASSERT_NE(reverb, -1);
    EXPECT_EQ(device.FilterOf(first), reverb);
    EXPECT_TRUE(package->GetSound(playing)->appliedFilters[SOUND_FILTER_REVERB]);

    package->Play(later);
    system->UpdateAll();
    // The sound starts in the first update; its filter is read after the second.
    system->UpdateAll();
    EXPECT_EQ(device.FilterOf(LastHandle("AllocateSample")), reverb);

    package->ClearFilters();
    EXPECT_TRUE(package->GetFilters().empty());
    // No update comes before this check: clearing takes the filter off the playing sample at once.
    EXPECT_EQ(device.FilterOf(first), -1);
    EXPECT_FALSE(package->GetSound(playing)->appliedFilters[SOUND_FILTER_REVERB]);
}

TEST_F(cSoundPackageTest, FilterNumbersRunToNineteen) {
    package->AddFilter(19, REVERB);
    package->AddFilter(20, REVERB);
    package->AddFilter(-1, REVERB);
    package->AddFilterToAll(25, REVERB);
    // Of the four calls only number 19 was taken; 20, -1 and 25 fall outside 0 to 19 and leave the
    // list as it was.
    ASSERT_EQ(package->GetFilters().size(), 1u);
    EXPECT_EQ(package->GetFilters()[0].filter, 19);
    EXPECT_EQ(FilterIndexFromName("Reverb2 Filter"), 14);
    // The comparison heeds letter case: the same name in lower case does not find 14 and gives 19
    // instead.
    EXPECT_EQ(FilterIndexFromName("reverb2 filter"), 19);
    EXPECT_EQ(FilterIndexFromName("Autopan Filter"), 0);
    EXPECT_EQ(FilterIndexFromName("Stereo Delay Filter"), 18);
}

TEST_F(cSoundPackageTest, DestroyingThePackageStopsItsSoundsAtOnce) {
    WriteSound("tone.wav", Tone());
    const int32_t slot = AddTone(*package);
    package->Play(slot);
    system->UpdateAll();
    // Returns null for the caller to store in place of its pointer, which is no longer valid after
    // this call.
    EXPECT_EQ(system->DestroyPackage(package), nullptr);
    // The sample is stopped and released during the destruction, with no update run; afterwards no
    // sound would be left to do it.
    EXPECT_EQ(device.Count("StopSample "), 1);
    EXPECT_EQ(device.Count("ReleaseSample "), 1);
    package = nullptr;
}

}  // namespace
