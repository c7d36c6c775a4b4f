/*
 * Follows a figure instance from creation through playing to release, with the cache counts as
 * evidence that it returns what it took. Create takes a bone tree, a skin set and, for models with
 * animation slots, an animation set; StartAnimation then makes the instance active, AdvanceTime
 * moves its clock, and Update applies the pose and passes root motion to the owner. A failed
 * Create keeps what it had taken until Release is called. Instances are local to each test, so
 * they are gone before the fixture's cache and textures.
 */
#include "engine/figure/CFigureInstance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/figure/CFigureCache.h"
#include "engine/figure/CFigureOwner.h"
#include "engine/figure/NmAnimPair.h"
#include "engine/figure/NmClock.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/figure/NmTransPair.h"
#include "engine/figure/TqSkinMeshD3D.h"
#include "engine/figure/TqSkinSegD3D.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int ARRACAT = 0;  // "arracat/arr.nat", six animation slots
constexpr int DOOR = 72;    // "objects/Door6.nat", no animation
constexpr int IDLE = 0;
constexpr int WALK = 1;

// Keeps the last position it was given. The call count tells an owner that was moved to zero from
// one that was never called.
class RecordingOwner : public CFigureOwner {
public:
    void SetPosition(float x, float y, float z) override {
        position[0] = x;
        position[1] = y;
        position[2] = z;
        ++calls;
    }
    float position[3] = {0.0f, 0.0f, 0.0f};
    int calls = 0;
};

class CFigureInstanceTest : public ::testing::Test {
protected:
    void WriteArracat() {
        figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());
        figuretest::WriteBank("arracat/arr.cnb", {"arridle.nab", "arrwalk.nab"});
    }
    // A count of -1 means that no entry is left, which is stricter than an entry with no uses. The
    // texture total is not per model, so it also covers references held by another one.
    void ExpectNoUses(int modelId) {
        EXPECT_EQ(cache.GetHierarchyUses(modelId), -1);
        EXPECT_EQ(cache.GetSkinSetUses(modelId), -1);
        EXPECT_EQ(cache.GetAnimationSetUses(modelId), -1);
        EXPECT_EQ(textures.references, 0);
    }

    testsupport::TempDir dir{true};
    figuretest::RecordingTextures textures;
    CFigureCache cache;
    RecordingOwner owner;
};

TEST_F(CFigureInstanceTest, CreateAndReleaseBalanceTheCacheUses) {
    WriteArracat();
    CFigureInstance a;
    CFigureInstance b;
    ASSERT_TRUE(a.Create(ARRACAT, &cache, &owner));
    ASSERT_TRUE(b.Create(ARRACAT, &cache, &owner));
    // Each instance holds its own use of every shared resource, so two instances give two uses and
    // each must be released separately.
    EXPECT_EQ(cache.GetHierarchyUses(ARRACAT), 2);
    EXPECT_EQ(cache.GetSkinSetUses(ARRACAT), 2);
    EXPECT_EQ(cache.GetAnimationSetUses(ARRACAT), 2);
    EXPECT_EQ(textures.references, 3);  // one held by the cached set, one per skin
    EXPECT_NE(a.GetMeshSkin(), nullptr);
    EXPECT_EQ(a.GetFigure()->GetPartCount(), 3);
    a.Release();
    b.Release();
    ExpectNoUses(ARRACAT);
    // Release drops the figure as well, so a pointer obtained earlier from GetFigure must not be
    // used after it.
    EXPECT_EQ(a.GetFigure(), nullptr);
    EXPECT_EQ(cache.FreeAll(), 0);
}

TEST_F(CFigureInstanceTest, ReleaseAfterAFailedCreateGivesBackWhatWasTaken) {
    // A figure without geometry: the skin set fails after the bone tree was
    // taken.
    forge::NatFigureDesc bare = figuretest::MeshFigure();
    // Only the skin mesh is removed; the bones stay, so Create gets past the bone tree and fails
    // at the next step.
    bare.hasPhysique = false;
    figuretest::WriteFigure("arracat/arr.nat", bare);
    figuretest::WriteBank("arracat/arr.cnb", {"arridle.nab"});
    CFigureInstance instance;
    EXPECT_FALSE(instance.Create(ARRACAT, &cache, &owner));
    EXPECT_EQ(cache.GetHierarchyUses(ARRACAT), 1);
    // The failed skin set is counted as a use like a good one, and Release has to give it back
    // too.
    EXPECT_EQ(cache.GetSkinSetUses(ARRACAT), 1);
    instance.Release();
    ExpectNoUses(ARRACAT);
}

TEST_F(CFigureInstanceTest, ModelWithSlotsButNoClipsFailsAndReleasesCleanly) {
    figuretest::WriteFigure("arracat/arr.nat", figuretest::MeshFigure());  // no bank at all
    CFigureInstance instance;
    EXPECT_FALSE(instance.Create(ARRACAT, &cache, &owner));
    // The bone tree and the skin set load here, so this failure comes at the animation set, whose
    // failed request is again held as one use.
    EXPECT_EQ(cache.GetAnimationSetUses(ARRACAT), 1);
    instance.Release();
    ExpectNoUses(ARRACAT);
}

TEST_F(CFigureInstanceTest, ModelWithoutAnimationsNeedsNoAnimationSet) {
    figuretest::WriteFigure("objects/Door6.nat", figuretest::SegmentFigure());
    CFigureInstance door;
    ASSERT_TRUE(door.Create(DOOR, &cache, &owner));
    EXPECT_NE(door.GetSegmentSkin(), nullptr);
    EXPECT_EQ(cache.GetAnimationSetUses(DOOR), -1);
    // There is no clip to play, yet starting one must not crash and still switches the instance to
    // active, so its clock can run.
    door.StartAnimation(IDLE, true, false, 0.0f, 300.0f, 1.0f);
    EXPECT_TRUE(door.IsActive());
    door.Release();
    ExpectNoUses(DOOR);
}

TEST_F(CFigureInstanceTest, AdvanceTimeMovesTheClockOnlyWhileActive) {
    WriteArracat();
    CFigureInstance instance;
    ASSERT_TRUE(instance.Create(ARRACAT, &cache, &owner));
    EXPECT_FALSE(instance.IsActive());
    instance.AdvanceTime(50.0f);
    // Before the first start the instance is inactive and the 50 units are discarded; they are not
    // made up for later.
    EXPECT_EQ(instance.GetClockTime(), 0.0f);
    instance.StartAnimation(IDLE, true, false, 0.0f, 300.0f, 1.0f);
    instance.AdvanceTime(50.0f);
    EXPECT_EQ(instance.GetClockTime(), 50.0f);
    EXPECT_EQ(instance.GetClock()->step, 50.0f);
    instance.ToggleActive();
    instance.AdvanceTime(50.0f);
    // The clock stands at 50 from the active step. Toggling pauses it, so the second 50 adds
    // nothing.
    EXPECT_EQ(instance.GetClockTime(), 50.0f);
}

// One row for the question whether a clip still plays. The rule behind the values is clock - lead
// < start + length / rate; lead takes back time that the clock has already moved on.
struct PlayingCase {
    const char* name;
    bool looping;
    float rate;
    float clock;
    float lead;
    bool playing;
};

// Joins the figure fixture with the parameter interface, so each row gets a fresh cache, a fresh
// directory and its own instance.
class IsAnimationPlayingTest : public CFigureInstanceTest, public ::testing::WithParamInterface<PlayingCase> {};

TEST_P(IsAnimationPlayingTest, EndsAtStartPlusLengthOverRate) {
    const PlayingCase& c = GetParam();
    WriteArracat();
    CFigureInstance instance;
    ASSERT_TRUE(instance.Create(ARRACAT, &cache, &owner));
    instance.StartAnimation(WALK, c.looping, false, 0.0f, 200.0f, c.rate);
    EXPECT_EQ(instance.GetLength(), 1000.0f);
    // The clock only moves while the instance is active, so the start has to come before this
    // step.
    instance.AdvanceTime(c.clock);
    EXPECT_EQ(instance.IsAnimationPlaying(WALK, c.lead), c.playing);
    // The question is tied to the current clip: asking for idle is false even in rows where the
    // walk loops without end.
    EXPECT_FALSE(instance.IsAnimationPlaying(IDLE, c.lead));
}

// With a length of 1000, clock 1010 less lead 16 is 994 and still playing, while 1026 gives 1010
// and has ended. The end itself is excluded, so exactly 1000 is over. Double rate ends at 1000 / 2
// = 500. The row names become test names and have to be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, IsAnimationPlayingTest,
    ::testing::Values(PlayingCase{"LeadCatchesTheFrameThatCrossesTheEnd", false, 1.0f, 1010.0f, 16.0f, true},
                      PlayingCase{"NextFrameHasEnded", false, 1.0f, 1026.0f, 16.0f, false},
                      PlayingCase{"AtTheEndFrameItHasEnded", false, 1.0f, 1000.0f, 0.0f, false},
                      PlayingCase{"JustBeforeTheEnd", false, 1.0f, 999.0f, 0.0f, true},
                      PlayingCase{"DoubleRateHalvesTheDuration", false, 2.0f, 499.0f, 0.0f, true},
                      PlayingCase{"DoubleRateEndsAtHalf", false, 2.0f, 500.0f, 0.0f, false},
                      PlayingCase{"LoopingNeverEnds", true, 1.0f, 50000.0f, 0.0f, true},
                      PlayingCase{"RateZeroStandsStillWithoutDividing", false, 0.0f, 50000.0f, 0.0f, true}),
    [](const ::testing::TestParamInfo<PlayingCase>& info) { return std::string(info.param.name); });

TEST_F(CFigureInstanceTest, StartAnimationRecordsItAndPlaysEveryBone) {
    WriteArracat();
    CFigureInstance instance;
    ASSERT_TRUE(instance.Create(ARRACAT, &cache, &owner));
    // The instance is still inactive here, so this call leaves the clock at 0 before the start.
    instance.AdvanceTime(0.0f);
    instance.StartAnimation(WALK, false, true, 200.0f, 1000.0f, 0.5f);
    EXPECT_EQ(instance.GetAnimationId(), WALK);
    EXPECT_FALSE(instance.IsLooping());
    EXPECT_TRUE(instance.IsReverse());
    EXPECT_EQ(instance.GetRate(), 0.5f);
    EXPECT_EQ(instance.GetStart(), 200.0f);
    NmFigureSkin* figure = instance.GetFigure();
    // The body has a track; the root and the head go to rest.
    EXPECT_NE(figure->GetPart(1)->GetDriver()->GetOutgoing(), nullptr);
    // A bone without a track in the clip gets no outgoing animation. This is decided bone by bone,
    // so the body can move while the head rests.
    EXPECT_EQ(figure->GetPart(2)->GetDriver()->GetOutgoing(), nullptr);
    // Root motion has a driver of its own, apart from the drivers that turn the bones, so it plays
    // even though the root bone has no track.
    EXPECT_NE(figure->GetRoot()->GetRootDriver()->GetOutgoing(), nullptr);
}

TEST_F(CFigureInstanceTest, UpdateMovesTheOwnerByRootMotion) {
    WriteArracat();
    CFigureInstance instance;
    ASSERT_TRUE(instance.Create(ARRACAT, &cache, &owner));
    instance.StartAnimation(WALK, false, false, 0.0f, 0.0f, 1.0f);
    instance.AdvanceTime(0.0f);
    // An Update at clock 0 comes first, so the next one covers exactly the step from 0 to 500.
    instance.Update();
    instance.AdvanceTime(500.0f);
    instance.Update();
    EXPECT_GT(owner.calls, 0);
    // The walk goes from x = 0 to 100 in 1000 units, so half the time gives 50.
    EXPECT_NEAR(owner.position[0], 50.0f, 0.5f);
    EXPECT_EQ(owner.position[1], 0.0f);

    instance.SetRootMotion(false);
    EXPECT_FALSE(instance.GetFigure()->GetRootMotion());
    const float x = owner.position[0];
    instance.AdvanceTime(100.0f);
    instance.Update();
    // The clip goes on for another 100 units, which would carry the owner to about 60, but with
    // root motion off its position stays where it was.
    EXPECT_EQ(owner.position[0], x);
}

TEST_F(CFigureInstanceTest, TextureVariantsAndVisibility) {
    WriteArracat();
    CFigureInstance instance;
    ASSERT_TRUE(instance.Create(ARRACAT, &cache, &owner));
    instance.SetTextureVariant(0, 3);
    // The variants 98 and 99 go into separate overlay fields and leave the base variant at 3.
    instance.SetTextureVariant(0, 98);
    EXPECT_EQ(instance.GetBaseTextureVariant(), 3);
    EXPECT_EQ(instance.GetOverlayVariant98(), 98);
    EXPECT_EQ(instance.GetOverlayVariant99(), -1);
    instance.SetTextureVariant(0, 99);
    EXPECT_EQ(instance.GetOverlayVariant99(), 99);
    instance.SetTextureVariant(0, 4);
    EXPECT_EQ(instance.GetBaseTextureVariant(), 4);
    // Choosing a new base variant clears both overlays back to -1, so an overlay has to be set
    // again after each change of base.
    EXPECT_EQ(instance.GetOverlayVariant98(), -1);
    EXPECT_EQ(instance.GetOverlayVariant99(), -1);
    EXPECT_EQ(instance.GetMeshSkin()->GetTextureVariant(), 4);

    EXPECT_TRUE(instance.IsVisible());
    instance.SetVisible(false);
    EXPECT_FALSE(instance.GetMeshSkin()->IsVisible());
    EXPECT_EQ(instance.GetMeshSkin()->GetOwner(), &owner);
}

TEST_F(CFigureInstanceTest, ConstructedInstanceDefaults) {
    CFigureInstance instance;
    EXPECT_EQ(instance.GetAnimationId(), -1);
    EXPECT_TRUE(instance.IsLooping());
    EXPECT_EQ(instance.GetRate(), 1.0f);
    EXPECT_FALSE(instance.IsActive());
    EXPECT_TRUE(instance.GetRootMotion());
    EXPECT_EQ(instance.GetOverlayVariant98(), -1);
    // Nothing was created, so there is no figure, clock source or cache behind these calls. They
    // have to return quietly, and Release has to accept an instance that holds nothing.
    instance.AdvanceTime(10.0f);
    instance.Update();
    instance.StartAnimation(IDLE, true, false, 0.0f, 0.0f, 1.0f);
    instance.Release();
}

}  // namespace
