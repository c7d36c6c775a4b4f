/*
 * Drives keyframe playback with a clock variable owned by the test and compares the sampled poses
 * with blends worked out from the track's own keys. A track holds keys, times and markers; a
 * player turns clock, start time, rate and direction into a clip time, finds the keys around it
 * and blends them by its mode. Players work on the address of the track and of the clock, so both
 * must outlive the sampling, and a test moves time by writing to its local variable. The last test
 * checks the key search and the refusal of malformed tracks directly.
 */
#include "engine/figure/NmAnimMoCap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/figure/NmAnimMoCapReverse.h"
#include "engine/figure/NmClock.h"
#include "engine/figure/NmKeyTrack.h"
#include "tests/engine/figure/QuaternionChecks.h"

namespace {

using figuretest::AboutZ;
using figuretest::ExpectQuat;

// Keys A, B, C at 0, 100 and 200 ms; translations along x 0, 10, 20.
struct ThreeKeyTrack {
    ThreeKeyTrack() {
        // The keys are ready here because member initialisers run before the constructor body.
        // ASSERT_TRUE cannot be used in a constructor, so a refused track is reported without
        // ending the test.
        EXPECT_TRUE(track.Set(3, {keys[0], keys[1], keys[2]}, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {0.0f, 100.0f, 200.0f}));
    }
    Quaternion keys[3] = {AboutZ(0.0f), AboutZ(40.0f), AboutZ(80.0f)};
    NmKeyTrack track;
};

// Sets every playback option explicitly, because a new player loops, runs at rate 1 and eases.
// Restart comes after SetClock so that the start time relates to the caller's clock, which should
// already hold the wanted start value.
std::unique_ptr<NmAnimMoCap> MakePlayer(const NmKeyTrack& track, bool reverse, bool looping, float rate,
                                        const float* clock, int mode) {
    std::unique_ptr<NmAnimMoCap> player;
    if (reverse) {
        player = CreateMoCapReverse(&track);
    } else {
        player = CreateMoCap(&track);
    }
    player->SetLooping(looping);
    player->SetRate(rate);
    player->SetMode(mode);
    player->SetClock(clock);
    player->Restart();
    return player;
}

// One row of the sampling table. Playback starts at clock 0, so clock is also the elapsed time;
// startAfter is the start time once sampling has moved it on by whole passes, which happens only
// in looping rows.
struct SampleCase {
    const char* name;
    bool reverse;
    bool looping;
    float rate;
    float clock;
    int from;  // key index blended from
    int to;    // key index blended to (same as from: that key exactly)
    float fraction;
    float startAfter;
};

class MoCapSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(MoCapSampleTest, SamplesTheKeysOfTheClipTime) {
    const SampleCase& c = GetParam();
    ThreeKeyTrack fixture;
    float clock = 0.0f;
    auto player = MakePlayer(fixture.track, c.reverse, c.looping, c.rate, &clock, INTERPOLATION_LINEAR);
    clock = c.clock;
    const Quaternion* rotation = player->SampleRotations();
    Quaternion expected;
    // When from equals to, blending a key with itself yields that key, so the same formula serves
    // the rows that land on a key or hold an end.
    QuatLerp(fixture.keys[c.from], fixture.keys[c.to], c.fraction, expected);
    ExpectQuat(*rotation, expected);
    EXPECT_FLOAT_EQ(player->GetStartTime(), c.startAfter);
}

// The clip lasts 200 ms. Looping at 650 takes off three passes: the start becomes 600 and the
// remaining 50 ms lie halfway from A to B. Reverse playback reads 200 minus the elapsed time, so
// 50 ms gives clip time 150, halfway from B to C. At rate 2, 50 ms of clock reach key B at 100.
INSTANTIATE_TEST_SUITE_P(
    Table, MoCapSampleTest,
    ::testing::Values(SampleCase{"HalfwayAB", false, false, 1.0f, 50.0f, 0, 1, 0.5f, 0.0f},
                      SampleCase{"OnKeyB", false, false, 1.0f, 100.0f, 1, 1, 0.0f, 0.0f},
                      SampleCase{"PastTheEndHoldsC", false, false, 1.0f, 250.0f, 2, 2, 0.0f, 0.0f},
                      SampleCase{"LoopOnce", false, true, 1.0f, 250.0f, 0, 1, 0.5f, 200.0f},
                      SampleCase{"LoopThrice", false, true, 1.0f, 650.0f, 0, 1, 0.5f, 600.0f},
                      SampleCase{"DoubleRate", false, false, 2.0f, 50.0f, 1, 1, 0.0f, 0.0f},
                      SampleCase{"ReverseHalfwayBC", true, false, 1.0f, 50.0f, 1, 2, 0.5f, 0.0f},
                      SampleCase{"ReverseFinishedHoldsA", true, false, 1.0f, 300.0f, 0, 0, 0.0f, 0.0f},
                      SampleCase{"ReverseStartsAtTheEnd", true, false, 1.0f, 0.0f, 2, 2, 0.0f, 0.0f},
                      SampleCase{"ReverseLoop", true, true, 1.0f, 250.0f, 1, 2, 0.5f, 200.0f}),
    [](const ::testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

// One row of the blend mode table. Rotation and translation have separate expectations because an
// unknown mode treats them differently.
struct ModeCase {
    const char* name;
    int mode;
    float clock;       // between keys A (0 ms) and B (100 ms)
    float expectedX;   // translation x between 0 and 10
    float rotationWeightOfB;  // -1: key A exactly (nothing blended)
};

class MoCapModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(MoCapModeTest, BlendsByTheMode) {
    const ModeCase& c = GetParam();
    ThreeKeyTrack fixture;
    float clock = 0.0f;
    auto player = MakePlayer(fixture.track, false, false, 1.0f, &clock, c.mode);
    clock = c.clock;
    // Both results are copied out of the returned pointers, so the second sampling call cannot
    // alter the value that is checked.
    const Quaternion rotation = *player->SampleRotations();
    const NmVector3 translation = *player->SampleTranslation();
    EXPECT_NEAR(translation.x, c.expectedX, 1e-4f);
    if (c.rotationWeightOfB < 0.0f) {
        ExpectQuat(rotation, fixture.keys[0]);
    } else {
        Quaternion expected;
        QuatLerp(fixture.keys[0], fixture.keys[1], c.rotationWeightOfB, expected);
        ExpectQuat(rotation, expected);
    }
}

// Easing weights by 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, hence x = 1.5625.
// The step row samples at 99 ms to show that A holds right up to B. Mode 9 matches no known mode:
// the rotation stays at A while the translation is still linear.
INSTANTIATE_TEST_SUITE_P(
    Table, MoCapModeTest,
    ::testing::Values(ModeCase{"StepKeepsTheEarlierKey", INTERPOLATION_STEP, 99.0f, 0.0f, -1.0f},
                      ModeCase{"LinearAtAQuarter", INTERPOLATION_LINEAR, 25.0f, 2.5f, 0.25f},
                      ModeCase{"EasedWeightsTheLaterKeyBySmoothStep", INTERPOLATION_EASED, 25.0f, 1.5625f, 0.15625f},
                      ModeCase{"UnknownModeReturnsKeyKAndLinearTranslation", 9, 25.0f, 2.5f, -1.0f}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Compares with QuatSlerp at 30 / 100 = 0.3. The fraction is kept away from one half, where linear
// and spherical blends of two keys can coincide.
TEST(NmAnimMoCapTest, SphericalModeUsesSlerp) {
    ThreeKeyTrack fixture;
    float clock = 0.0f;
    auto player = MakePlayer(fixture.track, false, false, 1.0f, &clock, INTERPOLATION_SPHERICAL);
    clock = 30.0f;
    Quaternion expected;
    QuatSlerp(fixture.keys[0], fixture.keys[1], 0.3f, expected);
    ExpectQuat(*player->SampleRotations(), expected);
}

// Elapsed 50 ms reads clip time 150, so x lies midway between 10 and 20. At 500 ms the clip is
// over and holds its first key, x = 0.
TEST(NmAnimMoCapTest, ReverseTranslationRunsFromTheEnd) {
    ThreeKeyTrack fixture;
    float clock = 0.0f;
    auto player = MakePlayer(fixture.track, true, false, 1.0f, &clock, INTERPOLATION_LINEAR);
    clock = 50.0f;
    EXPECT_NEAR(player->SampleTranslation()->x, 15.0f, 1e-4f);
    clock = 500.0f;
    EXPECT_NEAR(player->SampleTranslation()->x, 0.0f, 1e-4f);
}

TEST(NmAnimMoCapTest, LoopingFarAheadEndsWithinTheClip) {
    // A clock far beyond the start cannot be folded back by repeated
    // subtraction in float (t - duration == t); the loop must still end.
    ThreeKeyTrack fixture;
    float clock = 0.0f;
    auto player = MakePlayer(fixture.track, false, true, 1.0f, &clock, INTERPOLATION_LINEAR);
    // Around 3e10 neighbouring floats are 2048 apart, so subtracting the 200 ms duration leaves
    // the value unchanged.
    clock = 3.0e10f;
    const Quaternion rotation = *player->SampleRotations();
    EXPECT_TRUE(std::isfinite(rotation.z));
    // Rounding makes the exact start time unpredictable at this size, so only bounds are checked:
    // it must have moved close to the clock without passing it.
    EXPECT_GT(player->GetStartTime(), 2.9e10f);
    EXPECT_LE(player->GetStartTime(), clock);
}

// Covers the two looping setups in which no pass can ever be completed by subtracting durations: a
// clip of length 0 and a clip time that stands still.
TEST(NmAnimMoCapTest, LoopingClipOfZeroDurationOrRateHolds) {
    NmKeyTrack flat;
    ASSERT_TRUE(flat.Set(2, {AboutZ(0.0f), AboutZ(90.0f)}, {}, {0.0f, 0.0f}));
    float clock = 0.0f;
    auto zeroLength = MakePlayer(flat, false, true, 1.0f, &clock, INTERPOLATION_LINEAR);
    ThreeKeyTrack fixture;
    auto zeroRate = MakePlayer(fixture.track, false, true, 0.0f, &clock, INTERPOLATION_LINEAR);
    clock = 500.0f;
    // With both keys at time 0 the later one wins. At rate 0 the clip time stays 0, so key A is
    // held and the start time does not move.
    ExpectQuat(*zeroLength->SampleRotations(), AboutZ(90.0f));
    ExpectQuat(*zeroRate->SampleRotations(), fixture.keys[0]);
    EXPECT_EQ(zeroRate->GetStartTime(), 0.0f);
}

// No clock is set here: a lone key gives the same pose at whatever time the default clock shows. A
// null track is accepted too and yields a default rotation, a zero translation and -1 for events.
TEST(NmAnimMoCapTest, SingleKeyAndMissingTrack) {
    NmKeyTrack single;
    ASSERT_TRUE(single.Set(1, {AboutZ(30.0f)}, {{1, 2, 3}}, {0.0f}));
    auto player = CreateMoCap(&single);
    ExpectQuat(*player->SampleRotations(), AboutZ(30.0f));
    EXPECT_EQ(player->SampleTranslation()->z, 3.0f);

    auto none = CreateMoCap(nullptr);
    ExpectQuat(*none->SampleRotations(), Quaternion());
    EXPECT_EQ(none->SampleTranslation()->x, 0.0f);
    EXPECT_EQ(none->GetEventTime(5), -1.0f);
}

// An empty translation list is valid, unlike one of the wrong length, and sampling still returns a
// usable pointer to a zero vector.
TEST(NmAnimMoCapTest, TrackWithoutTranslationsGivesZero) {
    NmKeyTrack track;
    ASSERT_TRUE(track.Set(2, {AboutZ(0.0f), AboutZ(10.0f)}, {}, {0.0f, 100.0f}));
    float clock = 50.0f;
    auto player = MakePlayer(track, false, false, 1.0f, &clock, INTERPOLATION_LINEAR);
    const NmVector3* t = player->SampleTranslation();
    EXPECT_EQ(t->x, 0.0f);
    EXPECT_EQ(t->y, 0.0f);
    EXPECT_EQ(t->z, 0.0f);
}

// The id occurs twice and the first marker counts. The reverse player mirrors that same marker,
// 1000 - 300 = 700, rather than picking the one at 900 that it would pass first. An unknown id
// gives -1.
TEST(NmAnimMoCapTest, EventTimesForwardBackwardAndAbsent) {
    NmKeyTrack track;
    ASSERT_TRUE(track.Set(2, {AboutZ(0.0f), AboutZ(10.0f)}, {}, {0.0f, 1000.0f}));
    track.SetMarkers({{77u, 300.0f}, {77u, 900.0f}});
    EXPECT_EQ(CreateMoCap(&track)->GetEventTime(77u), 300.0f);
    EXPECT_EQ(CreateMoCapReverse(&track)->GetEventTime(77u), 700.0f);
    EXPECT_EQ(CreateMoCap(&track)->GetEventTime(78u), -1.0f);
}

// A clone copies start time and mode but neither the clock nor the direction: it reads the default
// clock until SetClock is called, and a copy of a reverse player runs forward.
TEST(NmAnimMoCapTest, ACloneKeepsTheStateAndPlaysForward) {
    ThreeKeyTrack fixture;
    float clock = 0.0f;
    auto forward = MakePlayer(fixture.track, false, false, 1.0f, &clock, INTERPOLATION_LINEAR);
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "backward player" : "forward player");
        // Set back before each player is made, so that it starts at 0 like the shared forward
        // player it is compared with.
        clock = 0.0f;
        auto player = MakePlayer(fixture.track, reverse, false, 1.0f, &clock, INTERPOLATION_LINEAR);
        auto clone = player->Clone();
        EXPECT_EQ(clone->GetClock(), &GameTimeTotal().time);
        clone->SetClock(&clock);
        clock = 50.0f;
        ExpectQuat(*clone->SampleRotations(), *forward->SampleRotations());
        EXPECT_EQ(clone->GetMode(), INTERPOLATION_LINEAR);
    }
}

TEST(NmAnimMoCapTest, NewPlayerReadsTheDefaultClock) {
    ThreeKeyTrack fixture;
    auto player = CreateMoCap(&fixture.track);
    EXPECT_EQ(player->GetClock(), &GameTimeTotal().time);
    EXPECT_TRUE(player->IsLooping());
    EXPECT_EQ(player->GetRate(), 1.0f);
    EXPECT_EQ(player->GetMode(), INTERPOLATION_EASED);
}

// The search returns the last key at or before the given time and clamps at both ends: 99.9 still
// gives key 0, 100 gives key 1, and -5 and 1000 give the first and last key.
TEST(NmKeyTrackTest, KeySearchAndRefusedTracks) {
    ThreeKeyTrack fixture;
    EXPECT_EQ(fixture.track.FindRotationKey(-5.0f), 0);
    EXPECT_EQ(fixture.track.FindRotationKey(99.9f), 0);
    EXPECT_EQ(fixture.track.FindRotationKey(100.0f), 1);
    EXPECT_EQ(fixture.track.FindRotationKey(1000.0f), 2);
    EXPECT_EQ(fixture.track.GetDuration(), 200.0f);

    // Refused in turn: no keys at all, fewer rotations than the key count, and a translation list
    // that is neither empty nor full. The track still counts no keys afterwards.
    NmKeyTrack bad;
    EXPECT_FALSE(bad.Set(0, {}, {}, {}));
    EXPECT_FALSE(bad.Set(3, {AboutZ(0.0f)}, {}, {0.0f, 1.0f, 2.0f}));
    EXPECT_FALSE(bad.Set(2, {AboutZ(0.0f), AboutZ(0.0f)}, {{0, 0, 0}}, {0.0f, 1.0f}));
    EXPECT_EQ(bad.GetKeyCount(), 0);
}

}  // namespace
