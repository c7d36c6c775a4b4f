/*
 * Exercises a figure as a whole: turning, its part tree, root motion, clip changes on a part and
 * the brain hooks around a skin. Update reads the clock, turns the heading towards the wanted one,
 * and walks the tree so that each posed part's matrix builds on its parent's and on the figure's
 * position. Tests advance a private clock before Update, and hand it over after the root is set so
 * that it reaches the parts' drivers. Headings are in degrees, rest rotations in radians.
 */
#include "engine/figure/NmFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/figure/NmAnimMoCap.h"
#include "engine/figure/NmAnimPair.h"
#include "engine/figure/NmBrain.h"
#include "engine/figure/NmClock.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/figure/NmKeyTrack.h"
#include "engine/figure/NmMatrixStack.h"
#include "engine/figure/NmRootTrack.h"
#include "engine/figure/NmSkin.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/figure/NmTransMoCap.h"
#include "engine/figure/NmTransPair.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;

// A figure with a single root part and its own clock.
struct FigureFixture {
    // The clock member precedes the figure and is therefore destroyed after it, which keeps the
    // addresses held by the drivers valid.
    FigureFixture() {
        figure.SetRoot(std::make_unique<NmSkinPart>(1u));
        figure.SetClock(&clock);
    }
    // Turns at once to h (the way the screens face a figure).
    void Face(float h) {
        // At 10000 degrees per second a 100 ms step covers 1000 degrees, more than the half turn a
        // request can require, so one update arrives. The rate then returns to 360, which the step
        // sizes in the tests rely on. The call uses up 100 ms of the clock.
        figure.SetTurnRate(10000.0f);
        figure.SetHeading(h);
        Step(100.0f);
        figure.SetTurnRate(360.0f);
    }
    void Step(float ms) {
        // The clock has to move first, because Update derives the size of the turn from the time
        // that has passed.
        clock.Advance(ms);
        figure.Update();
    }
    NmClock clock;
    NmFigure figure;
};

// One row: starting headings, the request, and the state straight after it, with no update in
// between.
struct HeadingCase {
    const char* name;
    float current;
    float wanted;  // set up by turning to it
    float request;
    float wantedAfter;
    float currentAfter;
    bool turning;
};

class SetHeadingTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(SetHeadingTest, WantedHeadingTakesTheShortWay) {
    const HeadingCase& c = GetParam();
    FigureFixture f;
    f.Face(c.wanted);
    // Replaces only the current heading; the wanted one stays as Face left it, which lets a row
    // start with the two far apart.
    f.figure.SetCurrentHeading(c.current);
    f.figure.SetHeading(c.request);
    EXPECT_FLOAT_EQ(f.figure.GetWantedHeading(), c.wantedAfter);
    EXPECT_FLOAT_EQ(f.figure.GetCurrentHeading(), c.currentAfter);
    EXPECT_EQ(f.figure.IsTurning(), c.turning);
}

// A request is shifted by whole turns until it lies within 180 degrees of the current heading: 10
// seen from 350 becomes 370, a turn of 20 instead of 340. A current heading of a full turn or more
// is reduced first, so 720 becomes 0 while 359.5 stays. At exactly 180 both signs are kept as
// requested.
INSTANTIATE_TEST_SUITE_P(
    Table, SetHeadingTest,
    ::testing::Values(HeadingCase{"SameHeadingChangesNothing", 90, 90, 90, 90, 90, false},
                      HeadingCase{"WholeTurnsAboveChangeNothing", 90, 90, 810, 90, 90, false},
                      HeadingCase{"WholeTurnsBelowChangeNothing", 90, 90, -630, 90, 90, false},
                      HeadingCase{"ThreeFiftyToTenBecomesThreeSeventy", 350, 350, 10, 370, 350, true},
                      HeadingCase{"CurrentSevenTwentyIsReducedToZero", 720, 30, 10, 10, 0, true},
                      HeadingCase{"CurrentMinusThreeSixtyBecomesZero", -360, 30, -10, -10, 0, true},
                      HeadingCase{"CurrentJustBelowATurnStays", 359.5f, 30, 350, 350, 359.5f, true},
                      HeadingCase{"ExactHalfTurnKeepsTheSideOfTheRequest", 0, 30, 180, 180, 0, true},
                      HeadingCase{"ExactHalfTurnBelow", 0, 30, -180, -180, 0, true},
                      HeadingCase{"ManyTurnsAwayLandsWithinHalfATurn", 10, 30, 3600 + 50, 50, 10, true}),
    [](const ::testing::TestParamInfo<HeadingCase>& info) { return std::string(info.param.name); });

// At 1e30 a float cannot resolve 360 degrees, so adding or subtracting single turns would never
// change it; the call must still return with a bounded difference.
TEST(NmFigureTest, HugeFiniteHeadingEndsAndNonFiniteIsRefused) {
    FigureFixture f;
    f.figure.SetHeading(1.0e30f);
    EXPECT_LE(std::fabs(f.figure.GetWantedHeading() - f.figure.GetCurrentHeading()), 180.0f);
    f.figure.SetCurrentHeading(-3.0e35f);
    f.figure.SetHeading(20.0f);
    EXPECT_LT(std::fabs(f.figure.GetCurrentHeading()), 360.0f);

    FigureFixture g;
    // Capturing starts before the refused calls so that their error message is recorded. NaN and
    // infinity leave both headings at their initial 0.
    testsupport::LogCapture log;
    g.figure.SetHeading(std::numeric_limits<float>::quiet_NaN());
    g.figure.SetHeading(std::numeric_limits<float>::infinity());
    g.figure.SetCurrentHeading(-std::numeric_limits<float>::infinity());
    EXPECT_EQ(g.figure.GetWantedHeading(), 0.0f);
    EXPECT_EQ(g.figure.GetCurrentHeading(), 0.0f);
    EXPECT_FALSE(g.figure.IsTurning());
    EXPECT_TRUE(log.Contains("NmFigure::SetHeading : (ERROR)"));
}

TEST(NmFigureTest, TurnStepsAndSnapsOnlyBelowAStep) {
    FigureFixture f;
    f.figure.SetHeading(72.0f);
    f.Step(100.0f);  // 36 degrees a step at 360 degrees per second
    EXPECT_FLOAT_EQ(f.figure.GetCurrentHeading(), 36.0f);
    f.Step(100.0f);  // a remaining 36.0 moves by a step, no snap
    EXPECT_FLOAT_EQ(f.figure.GetCurrentHeading(), 72.0f);
    EXPECT_TRUE(f.figure.IsTurning());
    // The remainder is now 0, which is less than the 36 degree step, so only this third update
    // ends the turn.
    f.Step(100.0f);
    EXPECT_FALSE(f.figure.IsTurning());

    f.figure.SetHeading(50.0f);
    f.Step(100.0f);
    EXPECT_FLOAT_EQ(f.figure.GetCurrentHeading(), 50.0f);  // 22 < 36 snaps
}

// With no time passed the step is 0, and no remainder is strictly less than that. Even a figure
// already at its wanted heading goes on turning until time moves.
TEST(NmFigureTest, StepOfZeroNeverSnaps) {
    FigureFixture f;
    f.figure.SetHeading(10.0f);
    f.Step(0.0f);
    EXPECT_TRUE(f.figure.IsTurning());
    EXPECT_EQ(f.figure.GetCurrentHeading(), 0.0f);
    f.Face(10.0f);
    f.figure.SetHeading(20.0f);
    f.figure.SetCurrentHeading(20.0f);  // difference already 0
    f.Step(0.0f);
    EXPECT_TRUE(f.figure.IsTurning());
}

// root (id 1, rest (0, 0, 10)) with the child chain 2 -> 3 and the sibling
// child 4; id 4 also appears as the child of 3 (a duplicate id).
std::unique_ptr<NmSkinPart> MakeTree(NmPart** childOut = nullptr) {
    // Built from the leaves upwards, since each SetFirstChild or SetNextSibling takes ownership of
    // a finished branch.
    auto root = std::make_unique<NmSkinPart>(1u);
    root->SetRestTransform({0, 0, 10}, {0, 0, 0});
    auto child = std::make_unique<NmPart>(2u);
    child->SetRestTransform({5, 0, 0}, {0, 0, HALF_PI});
    auto grandchild = std::make_unique<NmPart>(3u);
    grandchild->SetFirstChild(std::make_unique<NmPart>(4u));
    child->SetFirstChild(std::move(grandchild));
    child->SetNextSibling(std::make_unique<NmPart>(4u));
    // The raw pointer is read before the move below empties the local; it stays valid as long as
    // the tree lives.
    if (childOut != nullptr) {
        *childOut = child.get();
    }
    root->SetFirstChild(std::move(child));
    return root;
}

// A part's children come before its siblings, so the 4 below part 3 is listed ahead of the 4
// beside part 2, and a search by id finds the deeper one. An index past the end or an unknown id
// gives null.
TEST(NmFigureTest, PartListIsDepthFirstPreOrderAndFindPartTakesTheFirst) {
    NmFigure figure;
    NmPart* child = nullptr;
    figure.SetRoot(MakeTree(&child));
    ASSERT_EQ(figure.GetPartCount(), 5);
    const uint32_t order[5] = {1u, 2u, 3u, 4u, 4u};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(figure.GetPart(i)->GetId(), order[i]);
    }
    EXPECT_EQ(figure.FindPart(4u), child->GetFirstChild()->GetFirstChild());
    EXPECT_EQ(figure.FindPart(99u), nullptr);
    EXPECT_EQ(figure.GetPart(5), nullptr);
}

TEST(NmFigureTest, PoseComposesRestTransformsOnTheFigureMatrix) {
    NmClock clock;
    NmFigure figure;
    NmPart* child = nullptr;
    figure.SetRoot(MakeTree(&child));
    figure.SetClock(&clock);
    figure.SetPosition({1, 2, 3});
    figure.Update();
    // The pose walk leaves the shared matrix stack empty, so its pushes and pops balance.
    EXPECT_EQ(GetMatrixStack().Depth(), 0);
    float out[3];
    figure.GetRoot()->GetMatrix().TransformPoint(0, 0, 0, out);
    EXPECT_NEAR(out[0], 1.0f, 1e-5f);
    EXPECT_NEAR(out[1], 2.0f, 1e-5f);
    EXPECT_NEAR(out[2], 13.0f, 1e-5f);
    // The child's origin is at (1 + 5, 2, 3 + 10). Its quarter turn about z carries the point (1,
    // 0, 0) to (0, 1, 0), which gives (6, 3, 13).
    child->GetMatrix().TransformPoint(1, 0, 0, out);
    EXPECT_NEAR(out[0], 6.0f, 1e-5f);
    EXPECT_NEAR(out[1], 3.0f, 1e-5f);
    EXPECT_NEAR(out[2], 13.0f, 1e-5f);
}

// The list follows the root's sibling link but the pose walk does not, so the sibling's rest
// offset of 50 never reaches its matrix.
TEST(NmFigureTest, SiblingsOfTheRootAreListedButNotPosed) {
    auto root = std::make_unique<NmSkinPart>(1u);
    auto sibling = std::make_unique<NmPart>(7u);
    sibling->SetRestTransform({50, 0, 0}, {0, 0, 0});
    NmPart* siblingAddress = sibling.get();
    root->SetNextSibling(std::move(sibling));
    NmFigure figure;
    figure.SetRoot(std::move(root));
    ASSERT_EQ(figure.GetPartCount(), 2);
    figure.Update();
    float out[3];
    siblingAddress->GetMatrix().TransformPoint(0, 0, 0, out);
    EXPECT_EQ(out[0], 0.0f);
}

TEST(NmFigureTest, PartListStopsAtItsLimit) {
    auto root = std::make_unique<NmSkinPart>(0u);
    // 140 siblings below the root: the list keeps 128 parts.
    std::unique_ptr<NmPart> chain;
    // Counting down puts each new part in front of the chain, so the siblings end up in ascending
    // id order. With the root there are 141 parts, 13 over the limit.
    for (uint32_t i = 140; i >= 1; --i) {
        auto part = std::make_unique<NmPart>(i);
        part->SetNextSibling(std::move(chain));
        chain = std::move(part);
    }
    root->SetFirstChild(std::move(chain));
    testsupport::LogCapture log;
    NmFigure figure;
    figure.SetRoot(std::move(root));
    EXPECT_EQ(figure.GetPartCount(), NmFigure::MAX_PARTS);
    EXPECT_TRUE(log.Contains("more than 128 parts"));
}

// A root transition walking (100, 0, 10) over 1000 ms, played on the root.
struct RootWalk {
    RootWalk() { EXPECT_TRUE(track.Set(2, {0.0f, 1000.0f}, {{0, 0, 0}, {100, 0, 10}}, NmVector3{})); }
    void Play(FigureFixture& f) {
        auto walk = CreateTransMoCap(&track);
        walk->SetLooping(false);
        walk->SetClock(&f.clock.time);
        walk->Restart();
        f.figure.GetRoot()->PlayRootClip(std::move(walk));
        // Set after PlayRootClip, when the driver already holds the clip the mode is meant for.
        f.figure.GetRoot()->GetRootDriver()->SetMode(1);
    }
    NmRootTrack track;
};

// Halfway through, the clip has advanced 50 along x, which a heading of 90 degrees turns into
// world y. The height goes into the root part's matrix, not into the figure's position.
TEST(NmFigureTest, RootMotionMovesTheFigureAlongItsHeading) {
    FigureFixture f;
    f.Face(90.0f);
    RootWalk walk;
    walk.Play(f);
    const NmVector3 before = f.figure.GetPosition();
    f.Step(500.0f);
    EXPECT_NEAR(f.figure.GetPosition().x - before.x, 0.0f, 1e-3f);
    EXPECT_NEAR(f.figure.GetPosition().y - before.y, 50.0f, 1e-3f);
    EXPECT_EQ(f.figure.GetPosition().z, before.z);
    // The vertical part of the clip's root position lifts the root part.
    EXPECT_NEAR(f.figure.GetRoot()->GetMatrix().m[11], 5.0f, 1e-3f);
}

TEST(NmFigureTest, RootMotionOffKeepsThePositionButLiftsTheRoot) {
    FigureFixture f;
    f.figure.SetRootMotion(false);
    RootWalk walk;
    walk.Play(f);
    f.Step(500.0f);
    EXPECT_EQ(f.figure.GetPosition().x, 0.0f);
    EXPECT_EQ(f.figure.GetPosition().y, 0.0f);
    // The step is still calculated and can be read from the root; the figure just does not add it
    // to its position. The lift of 5 applies regardless, while m[3], the x offset, stays 0.
    EXPECT_NEAR(f.figure.GetRoot()->GetRootMotionStep().x, 50.0f, 1e-3f);
    EXPECT_NEAR(f.figure.GetRoot()->GetMatrix().m[11], 5.0f, 1e-3f);
    EXPECT_NEAR(f.figure.GetRoot()->GetMatrix().m[3], 0.0f, 1e-3f);
}

// The root has a second driver for its root clip besides the ordinary one, so it needs its own
// check. Drivers hold the address of the time value, the figure that of the clock object.
TEST(NmFigureTest, SetClockReachesEveryDriver) {
    NmClock clock;
    NmFigure figure;
    figure.SetRoot(MakeTree());
    figure.SetClock(&clock);
    for (int i = 0; i < figure.GetPartCount(); ++i) {
        EXPECT_EQ(figure.GetPart(i)->GetDriver()->GetClock(), &clock.time);
    }
    EXPECT_EQ(figure.GetRoot()->GetRootDriver()->GetClock(), &clock.time);
    EXPECT_EQ(figure.GetClock(), &clock);
}

TEST(NmPartTest, PlayClipWrapsARunningCrossFade) {
    Quaternion key;
    NmKeyTrack track;
    ASSERT_TRUE(track.Set(1, {key}, {}, {0.0f}));
    NmClock clock;
    NmPart part(9u);
    part.GetDriver()->SetClock(&clock.time);
    part.PlayClip(CreateMoCap(&track));
    part.PlayClip(CreateMoCap(&track));
    part.SetBlendStart(0.0f);
    part.SetBlendTime(300.0f);
    ASSERT_TRUE(part.GetDriver()->IsBlending());
    // Remembered before the third PlayClip. Because a fade is running, the whole pair becomes the
    // outgoing side of a new pair, so the new fade starts from the blended pose. The new driver
    // takes over the blend time and the clock.
    const NmAnimPair* running = part.GetDriver();
    part.PlayClip(CreateMoCap(&track));
    EXPECT_EQ(part.GetDriver()->GetOutgoing(), running);
    EXPECT_NE(part.GetDriver()->GetIncoming(), nullptr);
    EXPECT_EQ(part.GetDriver()->GetBlendTime(), 300.0f);
    EXPECT_EQ(part.GetDriver()->GetClock(), &clock.time);

    // Null clears both sides at once, even with a fade nested inside.
    part.PlayClip(nullptr);
    EXPECT_EQ(part.GetDriver()->GetOutgoing(), nullptr);
    EXPECT_EQ(part.GetDriver()->GetIncoming(), nullptr);
}

// Taking the change also clears it, so each write is reported once. A write through GetMatrix is
// enough to raise it again, with no separate call.
TEST(NmPartTest, TakeMatrixChangeReportsOnlyChanges) {
    NmPart part(1u);
    EXPECT_TRUE(part.TakeMatrixChange());  // dirty at construction
    EXPECT_FALSE(part.TakeMatrixChange());
    part.GetMatrix().m[3] = 4.0f;
    EXPECT_TRUE(part.TakeMatrixChange());
    EXPECT_FALSE(part.TakeMatrixChange());
}

// Appends a name for each hook, so one comparison checks both which hooks ran and in what order.
class RecordingBrain : public NmBrain {
public:
    void Think() override { calls.push_back("think"); }
    void ApplyPose() override { calls.push_back("apply"); }
    void AfterDraw() override { calls.push_back("draw"); }
    void AfterBind() override { calls.push_back("bind"); }
    std::vector<std::string> calls;
};

class CountingSkin : public NmSkin {
public:
    void Draw() override { ++draws; }
    int draws = 0;
};

TEST(NmFigureSkinTest, UpdateBindAndDrawCallTheBrainAroundTheSkin) {
    RecordingBrain brain;
    CountingSkin skin;
    // The figure gets plain pointers to brain and skin; both are declared earlier and so outlive
    // it.
    NmFigureSkin figure(nullptr, &brain);
    figure.SetRoot(MakeTree());
    figure.Update();
    figure.BindSkin();
    figure.DrawSkin();
    // Without a skin, Update and BindSkin leave the brain alone, while DrawSkin still calls its
    // hook.
    EXPECT_EQ(brain.calls, std::vector<std::string>({"draw"}));  // no skin: only the draw hook

    brain.calls.clear();
    figure.SetSkin(&skin);
    // Binding passes the figure's part list to the skin, in the same order with the root first,
    // and then calls the bind hook. Update adds think before apply, and the draw hook follows the
    // single draw.
    figure.BindSkin();
    figure.Update();
    figure.DrawSkin();
    EXPECT_EQ(brain.calls, std::vector<std::string>({"bind", "think", "apply", "draw"}));
    EXPECT_EQ(skin.draws, 1);
    EXPECT_EQ(skin.GetPartCount(), 5);
    EXPECT_EQ(skin.GetParts()[0], figure.GetRoot());
    EXPECT_EQ(figure.GetBrain(), &brain);
}

}  // namespace
