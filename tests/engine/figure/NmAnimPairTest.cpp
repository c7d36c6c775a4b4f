/*
 * Follows a cross-fade between two players from before its start until after its end. Children
 * fill the outgoing side first and then the incoming one; clock, blend start and blend time give
 * the weight, and sampling after the end moves the incoming child into the outgoing place. The
 * remaining tests cover replacing or clearing children, passing settings down and cloning. Each
 * side has a single key, so the sampled values depend on the blend alone.
 */
#include "engine/figure/NmAnimPair.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/figure/NmAnimMoCap.h"
#include "engine/figure/NmKeyTrack.h"
#include "tests/engine/figure/QuaternionChecks.h"

namespace {

using figuretest::AboutZ;
using figuretest::ExpectQuat;

// A pair cross-fading from a player holding X (translation 0) to one
// holding Y (translation 8 in x), blend start 1000, blend time 100.
struct PairFixture {
    // The clock is moved to 1000 before SetBlendStart because its argument is an offset from the
    // current clock: 0 here means a start at 1000. The raw pointers are taken before std::move
    // hands the players to the pair, and serve for identity checks.
    PairFixture() {
        EXPECT_TRUE(trackX.Set(1, {x}, {{0, 0, 0}}, {0.0f}));
        EXPECT_TRUE(trackY.Set(1, {y}, {{8, 0, 0}}, {0.0f}));
        pair->SetClock(&clock);
        pair->Restart();
        auto first = CreateMoCap(&trackX);
        outgoing = first.get();
        pair->AddChild(std::move(first));
        auto second = CreateMoCap(&trackY);
        incoming = second.get();
        pair->AddChild(std::move(second));
        clock = 1000.0f;
        pair->SetBlendStart(0.0f);
        pair->SetBlendTime(100.0f);
    }
    Quaternion x = AboutZ(0.0f);
    Quaternion y = AboutZ(60.0f);
    NmKeyTrack trackX;
    NmKeyTrack trackY;
    float clock = 0.0f;
    // Declared after the tracks and the clock, so it is destroyed before the objects its players
    // point to.
    std::unique_ptr<NmAnimPair> pair = CreateAnimPair();
    const NmAnimResult* outgoing = nullptr;
    const NmAnimResult* incoming = nullptr;
};

TEST(NmAnimPairTest, BeforeTheBlendReturnsTheOutgoingSide) {
    PairFixture f;
    f.clock = 999.0f;
    ExpectQuat(*f.pair->SampleRotations(), f.x);
    EXPECT_FALSE(f.pair->IsBlending());
}

// Smooth step leaves 0.5 unchanged, so a quarter is tested as well: 8 * 0.15625 = 1.25. Going back
// to 1025 works because sampling during the fade keeps both sides.
TEST(NmAnimPairTest, HalfwayBlendsAtSmoothStep) {
    PairFixture f;
    f.clock = 1050.0f;
    Quaternion expected;
    QuatLerp(f.x, f.y, 0.5f, expected);
    ExpectQuat(*f.pair->SampleRotations(), expected);
    EXPECT_TRUE(f.pair->IsBlending());
    f.clock = 1025.0f;
    EXPECT_NEAR(f.pair->SampleTranslation()->x, 8.0f * 0.15625f, 1e-5f);
}

// The blend is over at exactly 1000 + 100. It is the sampling call that drops the old side, so the
// sides are inspected after it.
TEST(NmAnimPairTest, AfterTheBlendKeepsOnlyTheIncomingSide) {
    PairFixture f;
    f.clock = 1100.0f;
    ExpectQuat(*f.pair->SampleRotations(), f.y);
    EXPECT_EQ(f.pair->GetOutgoing(), f.incoming);
    EXPECT_EQ(f.pair->GetIncoming(), nullptr);
    EXPECT_FALSE(f.pair->IsBlending());
    EXPECT_EQ(f.pair->SampleTranslation()->x, 8.0f);
}

// The flag needs no sampling and includes the start itself. An offset of 50 at clock 1000 moves
// the start to 1050, so the fade is pending at 1000 and running at 1060.
TEST(NmAnimPairTest, BlendingFlagFollowsClockAndSides) {
    PairFixture f;
    EXPECT_TRUE(f.pair->IsBlending());  // clock 1000 = blend start
    f.pair->SetBlendStart(50.0f);
    EXPECT_FALSE(f.pair->IsBlending());
    f.clock = 1060.0f;
    f.pair->SetBlendTime(100.0f);
    EXPECT_TRUE(f.pair->IsBlending());
}

// Sampling at 1200 first completes the fade, leaving one child. Adding null then clears both sides
// instead of fading, and sampling falls back to the default rotation and zero translation.
TEST(NmAnimPairTest, AddingNoneReturnsTheBoneToRest) {
    PairFixture f;
    f.clock = 1200.0f;
    f.pair->SampleRotations();
    EXPECT_EQ(f.pair->SampleTranslation()->x, 8.0f);
    f.pair->AddChild(nullptr);
    EXPECT_EQ(f.pair->GetOutgoing(), nullptr);
    EXPECT_EQ(f.pair->GetIncoming(), nullptr);
    ExpectQuat(*f.pair->SampleRotations(), Quaternion());
    EXPECT_EQ(f.pair->SampleTranslation()->x, 0.0f);
}

// With both places taken, a new child displaces the incoming one and the outgoing one stays.
TEST(NmAnimPairTest, AddChildReplacesAPendingIncomingSide) {
    PairFixture f;
    auto third = CreateMoCap(&f.trackX);
    const NmAnimResult* thirdAddress = third.get();
    f.pair->AddChild(std::move(third));
    EXPECT_EQ(f.pair->GetOutgoing(), f.outgoing);
    EXPECT_EQ(f.pair->GetIncoming(), thirdAddress);
}

// Linear differs from the eased default of a new player, so the check fails if the mode is not
// passed on.
TEST(NmAnimPairTest, ModeAndClockReachBothSides) {
    PairFixture f;
    float other = 5.0f;
    f.pair->SetClock(&other);
    f.pair->SetMode(INTERPOLATION_LINEAR);
    EXPECT_EQ(f.outgoing->GetMode(), INTERPOLATION_LINEAR);
    EXPECT_EQ(f.incoming->GetMode(), INTERPOLATION_LINEAR);
    EXPECT_EQ(f.outgoing->GetClock(), &other);
    EXPECT_EQ(f.incoming->GetClock(), &other);
}

TEST(NmAnimPairTest, CloneCopiesBothSidesAndTheBlend) {
    PairFixture f;
    auto clone = f.pair->Clone();
    // Clone returns a base pointer; the unchecked cast relies on the copy of a pair being a pair
    // itself.
    auto* pairClone = static_cast<NmAnimPair*>(clone.get());
    EXPECT_NE(pairClone->GetOutgoing(), nullptr);
    EXPECT_NE(pairClone->GetIncoming(), nullptr);
    EXPECT_EQ(pairClone->GetBlendStart(), 1000.0f);
    EXPECT_EQ(pairClone->GetBlendTime(), 100.0f);
    EXPECT_TRUE(pairClone->IsBlending());
    EXPECT_EQ(NmAnimPair().GetEventTime(1u), -1.0f);
}

}  // namespace
