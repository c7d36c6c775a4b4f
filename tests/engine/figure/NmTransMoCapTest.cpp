/*
 * Drives root-motion transitions with a clock that the test owns. A test sets the clock, calls
 * SampleRoot and reads two results: the root position written to out and the returned motion since
 * the previous sample. Single transitions play a track forward or backward, held at the end or
 * looped. A pair goes from an outgoing to an incoming transition and spreads the change between
 * their root offsets over the blend. The transitions read the clock through a pointer, so
 * assigning the variable is enough to move time.
 */
#include "engine/figure/NmTransMoCap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/figure/NmClock.h"
#include "engine/figure/NmMatrix.h"
#include "engine/figure/NmRootTrack.h"
#include "engine/figure/NmTransMoCapReverse.h"
#include "engine/figure/NmTransPair.h"

namespace {

NmMatrix Identity() {
    NmMatrix m;
    m.SetIdentity();
    return m;
}

void ExpectVector(const NmVector3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.z, z, 1e-3f);
}

// Keys at 0 and 1000 ms with root positions (0, 0, 0) and (100, 0, 10).
struct WalkTrack {
    WalkTrack() { EXPECT_TRUE(track.Set(2, {0.0f, 1000.0f}, {{0, 0, 0}, {100, 0, 10}}, NmVector3{})); }
    NmRootTrack track;
};

std::unique_ptr<NmTransMoCap> MakeTransition(const NmRootTrack& track, bool reverse, bool looping, float* clock) {
    std::unique_ptr<NmTransMoCap> t;
    if (reverse) {
        t = CreateTransMoCapReverse(&track);
    } else {
        t = CreateTransMoCap(&track);
    }
    t->SetLooping(looping);
    t->SetMode(1);
    t->SetClock(clock);
    // Restart comes after SetClock, so that the clip begins at the time on the test's clock, which
    // is 0 here.
    t->Restart();
    return t;
}

// One row of the table. The first sample only sets the point from which the motion of the second
// is measured.
struct RootCase {
    const char* name;
    bool reverse;
    bool looping;
    float firstClock;
    float secondClock;
    NmVector3 out;     // after the second sample
    NmVector3 motion;  // of the second sample
};

class RootMotionTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(RootMotionTest, MotionBetweenTwoSamples) {
    const RootCase& c = GetParam();
    WalkTrack fixture;
    float clock = 0.0f;
    auto transition = MakeTransition(fixture.track, c.reverse, c.looping, &clock);
    const NmMatrix m = Identity();
    NmVector3 out;
    clock = c.firstClock;
    transition->SampleRoot(out, m);
    clock = c.secondClock;
    const NmVector3 motion = *transition->SampleRoot(out, m);
    ExpectVector(out, c.out.x, c.out.y, c.out.z);
    ExpectVector(motion, c.motion.x, c.motion.y, c.motion.z);
}

// The walk covers 10 in x per 100 ms. ForwardLoop goes from 90 to 100, then from 0 to 10, which
// makes 20; BackwardLoop goes from 10 to 0, then from 100 to 90, which makes -20. The z of out
// changes too, but the expected motion has no z. From 900 to 3100 more than a whole clip is
// missed: the root stands at the clip's start and no motion is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, RootMotionTest,
    ::testing::Values(RootCase{"Forward", false, false, 400.0f, 500.0f, {50, 0, 5}, {10, 0, 0}},
                      RootCase{"ForwardHoldsAtTheEnd", false, false, 1000.0f, 1500.0f, {100, 0, 10}, {0, 0, 0}},
                      RootCase{"ForwardLoop", false, true, 900.0f, 1100.0f, {10, 0, 1}, {20, 0, 0}},
                      RootCase{"MissedLoopReportsNoMotion", false, true, 900.0f, 3100.0f, {0, 0, 0}, {0, 0, 0}},
                      RootCase{"BackwardFromTheEnd", true, false, 0.0f, 500.0f, {50, 0, 5}, {-50, 0, 0}},
                      RootCase{"BackwardLoop", true, true, 900.0f, 1100.0f, {90, 0, 9}, {-20, 0, 0}}),
    [](const ::testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

TEST(NmTransMoCapTest, BackwardFirstSampleStandsAtTheEnd) {
    WalkTrack fixture;
    float clock = 0.0f;
    auto transition = MakeTransition(fixture.track, true, false, &clock);
    NmVector3 out;
    // A first sample has no earlier one to measure from, so its motion is zero although the root
    // already stands at x 100.
    const NmVector3 motion = *transition->SampleRoot(out, Identity());
    ExpectVector(out, 100, 0, 10);
    ExpectVector(motion, 0, 0, 0);
}

TEST(NmTransMoCapTest, LoopMovesTheStartTime) {
    WalkTrack fixture;
    float clock = 0.0f;
    auto transition = MakeTransition(fixture.track, false, true, &clock);
    NmVector3 out;
    clock = 1100.0f;
    transition->SampleRoot(out, Identity());
    // At 1100 ms the second round is 100 ms old, so the start has moved on by one clip length.
    EXPECT_FLOAT_EQ(transition->GetStartTime(), 1000.0f);
    // Floats of this size lie 2048 apart, so taking 1000 off rounds back to the same value. A loop
    // that subtracts one clip length at a time would never end.
    clock = 3.0e10f;  // far beyond: the fold into the clip still ends
    transition->SampleRoot(out, Identity());
    EXPECT_GT(transition->GetStartTime(), 2.9e10f);
}

TEST(NmTransMoCapTest, MotionIsMeasuredThroughTheMatrix) {
    WalkTrack fixture;
    float clock = 0.0f;
    auto transition = MakeTransition(fixture.track, false, false, &clock);
    NmMatrix m = Identity();
    // The quarter turn carries the clip's step of 10 along +x to +y.
    m.RotateZ(std::numbers::pi_v<float> / 2.0f);
    NmVector3 out;
    clock = 400.0f;
    transition->SampleRoot(out, m);
    clock = 500.0f;
    const NmVector3 motion = *transition->SampleRoot(out, m);
    ExpectVector(out, 50, 0, 5);  // out stays in the clip's own space
    ExpectVector(motion, 0, 10, 0);
}

TEST(NmTransMoCapTest, EventTimesAndRootOffset) {
    NmRootTrack track;
    ASSERT_TRUE(track.Set(2, {0.0f, 1000.0f}, {{0, 0, 0}, {1, 0, 0}}, NmVector3{5, 6, 7}));
    track.SetMarkers({{42u, 300.0f}});
    EXPECT_EQ(CreateTransMoCap(&track)->GetEventTime(42u), 300.0f);
    // Backward play mirrors the marker in the clip: 1000 - 300 = 700. An unknown marker gives -1,
    // and so does a pair without children.
    EXPECT_EQ(CreateTransMoCapReverse(&track)->GetEventTime(42u), 700.0f);
    EXPECT_EQ(CreateTransMoCap(&track)->GetEventTime(43u), -1.0f);
    EXPECT_EQ(CreateTransMoCap(&track)->GetRootOffset()->y, 6.0f);
    EXPECT_EQ(CreateTransPair()->GetEventTime(42u), -1.0f);
}

TEST(NmTransMoCapTest, ACloneOfABackwardTransitionPlaysForward) {
    // The walk goes from (0, 0, 0) to (100, 0, 10) over 1000 ms; a quarter
    // of the way the forward root stands at (25, 0, 2.5), the backward one
    // at (75, 0, 7.5).
    WalkTrack fixture;
    float clock = 0.0f;
    auto transition = MakeTransition(fixture.track, true, false, &clock);
    NmVector3 out;
    transition->SampleRoot(out, Identity());
    auto clone = transition->Clone();
    // A clone runs on the game clock, not on the clock of its source, so it needs the test's clock
    // before it is sampled.
    EXPECT_EQ(clone->GetClock(), &GameTimeTotal().time);
    clone->SetClock(&clock);
    clock = 250.0f;
    NmVector3 cloneOut;
    clone->SampleRoot(cloneOut, Identity());
    ExpectVector(cloneOut, 25, 0, 2.5f);
    transition->SampleRoot(out, Identity());
    ExpectVector(out, 75, 0, 7.5f);
}

// A pair from a transition standing at the origin with no offset to one
// standing at the origin with root offset (40, 0, 0): only the offset term
// moves the root.
struct OffsetPairFixture {
    OffsetPairFixture() {
        EXPECT_TRUE(still.Set(1, {0.0f}, {{0, 0, 0}}, NmVector3{}));
        EXPECT_TRUE(shifted.Set(1, {0.0f}, {{0, 0, 0}}, NmVector3{40, 0, 0}));
        pair->SetClock(&clock);
        pair->SetMode(1);
        pair->AddChild(CreateTransMoCap(&still));
        pair->SetClock(&clock);
    }
    // Begins both sides at the given time. The incoming transition is already running when the
    // pair takes it over. The delay counts from that same time, and the blend then lasts 100 ms:
    // with at 1000 and delay 0, the time 1050 is half way.
    void Start(float at, float delay) {
        clock = at;
        auto incoming = CreateTransMoCap(&shifted);
        incoming->SetClock(&clock);
        incoming->Restart();
        pair->Restart();
        pair->AddChild(std::move(incoming));
        pair->SetBlendStart(delay);
        pair->SetBlendTime(100.0f);
    }
    // Gives the x of the motion since the previous sample, the only axis on which the offsets
    // differ.
    float Sample(float at) {
        clock = at;
        NmVector3 out;
        return pair->SampleRoot(out, m)->x;
    }
    NmRootTrack still;
    NmRootTrack shifted;
    float clock = 0.0f;
    NmMatrix m = Identity();
    // Declared last and so destroyed first, while the tracks and the clock it was given still
    // exist.
    std::unique_ptr<NmTransPair> pair = CreateTransPair();
};

TEST(NmTransPairTest, OffsetTermSpreadsOverTheBlend) {
    OffsetPairFixture f;
    f.Start(1000.0f, 0.0f);
    // Half of the blend gives half of 40. The sample at 1120 lies past the end and brings the
    // other 20, after which the incoming side has become the outgoing one and nothing is left to
    // add.
    EXPECT_NEAR(f.Sample(1050.0f), 20.0f, 1e-3f);
    EXPECT_TRUE(f.pair->IsBlending());
    EXPECT_NEAR(f.Sample(1120.0f), 20.0f, 1e-3f);
    EXPECT_FALSE(f.pair->IsBlending());
    EXPECT_EQ(f.pair->GetIncoming(), nullptr);
    EXPECT_NEAR(f.Sample(1200.0f), 0.0f, 1e-3f);
}

TEST(NmTransPairTest, DelayedBlendAppliesTheOffsetChangeExactlyOnce) {
    // Frames before a delayed blend start received none of the change; the
    // shares after it must add up to the whole change, not more.
    OffsetPairFixture f;
    // The blend runs from 200 to 300 ms, so the sample at 190 lies before it, 250 inside it, and
    // 320 and 400 after it.
    f.Start(0.0f, 200.0f);
    float total = 0.0f;
    for (float at : {190.0f, 250.0f, 320.0f, 400.0f}) {
        total += f.Sample(at);
    }
    EXPECT_NEAR(total, 40.0f, 1e-3f);
}

TEST(NmTransPairTest, ZeroBlendTimeSwitchesAtOnceWithTheWholeChange) {
    OffsetPairFixture f;
    f.Start(0.0f, 50.0f);
    // A share worked out as elapsed time over blend time would divide by zero here, hence the
    // check for a finite sum. The two samples lie on either side of the switch at 50 ms.
    f.pair->SetBlendTime(0.0f);
    float total = f.Sample(40.0f);
    total += f.Sample(60.0f);
    EXPECT_TRUE(std::isfinite(total));
    EXPECT_NEAR(total, 40.0f, 1e-3f);
}

TEST(NmTransPairTest, OutIncludesTheRootOffsetAndNoneDropsBothSides) {
    OffsetPairFixture f;
    f.Start(0.0f, 0.0f);
    // Long past the 100 ms blend, so out shows the incoming side alone: the origin plus its offset
    // of 40.
    f.clock = 500.0f;
    NmVector3 out;
    f.pair->SampleRoot(out, f.m);
    ExpectVector(out, 40, 0, 0);
    // Adding null empties the pair instead of starting a blend towards nothing.
    f.pair->AddChild(nullptr);
    EXPECT_EQ(f.pair->GetOutgoing(), nullptr);
    const NmVector3 motion = *f.pair->SampleRoot(out, f.m);
    ExpectVector(out, 0, 0, 0);
    ExpectVector(motion, 0, 0, 0);
}

}  // namespace
