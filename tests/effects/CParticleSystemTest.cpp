/*
 * Drives particle emitters by hand through small time steps and checks the engine's global lists
 * after them. A started emitter holds a node from a fixed pool and a serial number; its updates
 * create particles and enter them in a shared draw list under that serial. Unlinking or destroying
 * the emitter returns the node and cancels its entries. The engine must be running before an
 * emitter starts, so an EngineScope is declared first and is therefore destroyed last.
 */
#include "effects/CParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/math/Matrix4.h"
#include "effects/ParticleEngine.h"
#include "tests/effects/EffectsTestSupport.h"

namespace {

using effectstest::EngineScope;
using effectstest::ListedParticlesOf;
using effectstest::MakeTemplate;

// Counts by walking the chain. Together with RunningEmitters this shows whether a node was lost or
// linked twice, since the two counts should add up to the pool size.
int FreeNodes() {
    int n = 0;
    for (EmitterNode* node = gFreeEmitterNodes; node != nullptr; node = node->next) ++n;
    return n;
}

int RunningEmitters() {
    int n = 0;
    for (EmitterNode* node = gActiveEmitters; node != nullptr; node = node->next) ++n;
    return n;
}

TEST(ParticleEngineTest, InitMakesTheListsAndShutdownFreesThem) {
    {
        // The first number is the size of the emitter pool and the second that of the draw list.
        // The inner block ends the scope early, so that the checks below it see the engine after
        // shutdown.
        EngineScope engine(3, 7);
        EXPECT_TRUE(IsParticleEngineStarted());
        EXPECT_EQ(gParticleDrawCapacity, 7);
        EXPECT_EQ(gEmitterCapacity, 3);
        EXPECT_EQ(FreeNodes(), 3);
        EXPECT_EQ(RunningEmitters(), 0);
        EXPECT_EQ(gEmitterSerial, 0u);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(gParticleDrawList[i].particle, nullptr);
            // This serial marks an entry that belongs to no emitter.
            EXPECT_EQ(gParticleDrawList[i].serial, 0xFFFFFFFFu);
            EXPECT_EQ(gParticleDrawList[i].key, 0);
        }
    }
    EXPECT_FALSE(IsParticleEngineStarted());
    EXPECT_EQ(gFreeEmitterNodes, nullptr);
    EXPECT_EQ(gParticleDrawList, nullptr);
    // A capacity of zero or less is refused and must not leave a half-started engine behind.
    EXPECT_FALSE(InitParticleEngine(0, 10));
    EXPECT_FALSE(InitParticleEngine(10, -1));
    EXPECT_FALSE(IsParticleEngineStarted());
}

// A failed start still uses up a serial: the four cases take 0 to 3 and leave the counter at 4. It
// must not keep a node, so all 250 are free at the end.
TEST(CParticleSystemTest, StartFailsWithoutParticlesOrRateAndUsesUpASerial) {
    EngineScope engine;
    struct Case {
        int32_t count;
        float rate;
    };
    // NaN needs a case of its own because every ordered comparison with it is false, so a plain
    // check for a rate of zero or less would let it through.
    const Case cases[] = {{0, 30.0f}, {10, 0.0f}, {10, std::numeric_limits<float>::quiet_NaN()}, {-1, 30.0f}};
    uint32_t serial = 0;
    for (const Case& c : cases) {
        CParticleSystem emitter;
        EXPECT_FALSE(emitter.Start(MakeTemplate(EMITTER_PLAIN, c.count, c.rate))) << c.count << " " << c.rate;
        EXPECT_EQ(emitter.Serial, serial++);
        EXPECT_EQ(RunningEmitters(), 0);
    }
    EXPECT_EQ(gEmitterSerial, serial);
    EXPECT_EQ(FreeNodes(), 250);
}

TEST(CParticleSystemTest, TheTwoHundredFiftyFirstEmitterCannotStartUntilOneUnlinks) {
    EngineScope engine;
    std::vector<std::unique_ptr<CParticleSystem>> emitters;
    const ParticleTemplate t = MakeTemplate(EMITTER_PLAIN, 2, 10.0f);
    for (int i = 0; i < 250; ++i) {
        emitters.push_back(std::make_unique<CParticleSystem>());
        ASSERT_TRUE(emitters.back()->Start(t)) << i;
    }
    // New emitters are linked in at the head of the running list.
    EXPECT_EQ(gActiveEmitters->emitter, emitters.back().get());
    CParticleSystem late;
    EXPECT_FALSE(late.Start(t));
    EXPECT_EQ(RunningEmitters(), 250);
    // Destroying an emitter from the middle of the list unlinks it, and the one node it frees is
    // enough for the late emitter.
    emitters[100].reset();
    EXPECT_EQ(FreeNodes(), 1);
    EXPECT_TRUE(late.Start(t));
    EXPECT_EQ(FreeNodes(), 0);
}

TEST(CParticleSystemTest, TheSerialWrapsToZeroSkippingTheEmptyEntrySerial) {
    EngineScope engine;
    // The first emitter takes 0xFFFFFFFE. The next number, 0xFFFFFFFF, is the mark of empty draw
    // entries, so it is skipped and the second emitter gets 0.
    gEmitterSerial = 0xFFFFFFFEu;
    CParticleSystem first;
    CParticleSystem second;
    ASSERT_TRUE(first.Start(MakeTemplate(EMITTER_PLAIN, 1, 1.0f)));
    ASSERT_TRUE(second.Start(MakeTemplate(EMITTER_PLAIN, 1, 1.0f)));
    EXPECT_EQ(first.Serial, 0xFFFFFFFEu);
    EXPECT_EQ(second.Serial, 0u);
    EXPECT_EQ(gEmitterSerial, 1u);
}

// A second start must give back or reuse the old node: one emitter runs and 249 nodes stay free.
// The entries listed under the old serial are cancelled, because the particles they point to are
// replaced.
TEST(CParticleSystemTest, StartingARunningEmitterAgainLeavesOneNodeAndFreshParticles) {
    EngineScope engine;
    CParticleSystem emitter;
    ASSERT_TRUE(emitter.Start(MakeTemplate(EMITTER_PLAIN, 4, 30.0f)));
    emitter.Update(0.1f);
    // The first step only creates particles; it takes a second one to put them in the draw list.
    emitter.Update(0.1f);
    ASSERT_GT(ListedParticlesOf(emitter), 0);
    const uint32_t oldSerial = emitter.Serial;
    ASSERT_TRUE(emitter.Start(MakeTemplate(EMITTER_PLAIN, 4, 30.0f)));
    EXPECT_EQ(RunningEmitters(), 1);
    EXPECT_EQ(FreeNodes(), 249);
    EXPECT_EQ(emitter.LiveCount, 0);
    for (int32_t i = 0; i < gParticleDrawCount; ++i) {
        if (gParticleDrawList[i].serial == oldSerial) {
            EXPECT_EQ(gParticleDrawList[i].particle, nullptr);
        }
    }
    emitter.Unlink();
    EXPECT_EQ(FreeNodes(), 250);
}

TEST(CParticleSystemTest, EmissionFollowsTheRateAndParticlesAreListedFromTheirSecondStep) {
    EngineScope engine;
    CParticleSystem emitter;
    ASSERT_TRUE(emitter.Start(MakeTemplate(EMITTER_PLAIN, 10, 10.0f)));
    emitter.Update(0.25f);  // 2.5 particles owed: two born, not listed yet
    EXPECT_EQ(emitter.LiveCount, 2);
    EXPECT_EQ(gParticleDrawCount, 0);
    // The credit is kept in seconds, not in particles. At 10 per second a particle costs 0.1, so
    // 0.25 - 2 * 0.1 leaves 0.05. The next step adds 0.1, which pays for one more.
    EXPECT_NEAR(emitter.EmissionCredit, 0.05f, 1e-6f);
    emitter.Update(0.1f);  // one more born, the first two listed
    EXPECT_EQ(emitter.LiveCount, 3);
    EXPECT_EQ(ListedParticlesOf(emitter), 2);
    EXPECT_FLOAT_EQ(emitter.Age, 0.35f);
}

// A step of zero refills the draw list for another frame while positions, ages and alpha stay as
// they are.
TEST(CParticleSystemTest, AZeroStepListsLiveParticlesAgainWithoutAdvancingAnything) {
    EngineScope engine;
    CParticleSystem emitter;
    ParticleTemplate t = MakeTemplate(EMITTER_FOUNTAIN, 5, 20.0f);
    t.Speed = 10.0f;
    t.TypeParams.SetF(1, 1.0f);
    t.TypeParams.SetF(2, 0.5f);
    ASSERT_TRUE(emitter.Start(t));
    emitter.Update(0.1f);
    emitter.Update(0.1f);
    // Empties the list first, as entries left from the second step would be counted along with the
    // new ones.
    gParticleDrawCount = 0;
    std::vector<Particle> before(emitter.Particles.get(), emitter.Particles.get() + 5);
    const float age = emitter.Age;
    const int live = emitter.LiveCount;
    emitter.Update(0.0f);
    EXPECT_EQ(ListedParticlesOf(emitter), live);
    EXPECT_EQ(emitter.LiveCount, live);
    EXPECT_EQ(emitter.Age, age);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(emitter.Particles[i].Pos, before[i].Pos) << i;
        EXPECT_EQ(emitter.Particles[i].Age, before[i].Age) << i;
        EXPECT_EQ(emitter.Particles[i].Alpha, before[i].Alpha) << i;
    }
}

// At 30 per second a step of 0.1 owes three particles, but there is one record. The other two are
// forgotten; carried over, they would all come due at once as soon as a record was free.
TEST(CParticleSystemTest, EmissionOwedWithoutAFreeRecordIsDropped) {
    EngineScope engine;
    CParticleSystem emitter;
    ASSERT_TRUE(emitter.Start(MakeTemplate(EMITTER_PLAIN, 1, 30.0f)));
    emitter.Update(0.1f);  // three owed, one record
    EXPECT_EQ(emitter.LiveCount, 1);
    EXPECT_NEAR(emitter.EmissionCredit, 0.0f, 1e-6f);
    emitter.Active = 0;
    emitter.Update(0.1f);  // owed while stopped: dropped too
    EXPECT_NEAR(emitter.EmissionCredit, 0.0f, 1e-6f);
}

// Cancelled entries keep their place and serial and lose only their particle pointer, so the
// entries of other emitters do not move. Code that walks the draw list has to skip null particles.
TEST(CParticleSystemTest, UnlinkCancelsTheEmittersDrawEntriesOnly) {
    EngineScope engine;
    CParticleSystem kept;
    auto removed = std::make_unique<CParticleSystem>();
    ASSERT_TRUE(kept.Start(MakeTemplate(EMITTER_PLAIN, 3, 30.0f)));
    ASSERT_TRUE(removed->Start(MakeTemplate(EMITTER_PLAIN, 3, 30.0f)));
    // Two steps of 0.1 at 30 per second: the first creates three particles for each emitter and
    // the second lists them.
    for (int i = 0; i < 2; ++i) {
        kept.Update(0.1f);
        removed->Update(0.1f);
    }
    const uint32_t serial = removed->Serial;
    ASSERT_EQ(ListedParticlesOf(*removed), 3);
    removed.reset();
    int cancelled = 0;
    for (int32_t i = 0; i < gParticleDrawCount; ++i) {
        if (gParticleDrawList[i].serial == serial) {
            EXPECT_EQ(gParticleDrawList[i].particle, nullptr);
            ++cancelled;
        }
    }
    EXPECT_EQ(cancelled, 3);
    EXPECT_EQ(ListedParticlesOf(kept), 3);
}

// All four particles are born in the first step, but the draw list has room for two. The rest go
// unlisted without being killed.
TEST(CParticleSystemTest, AFullDrawListEndsTheWalk) {
    EngineScope engine(4, 2);
    CParticleSystem emitter;
    ASSERT_TRUE(emitter.Start(MakeTemplate(EMITTER_PLAIN, 4, 40.0f)));
    emitter.Update(0.1f);
    emitter.Update(0.0f);
    EXPECT_EQ(gParticleDrawCount, 2);
    EXPECT_EQ(emitter.LiveCount, 4);
}

TEST(CParticleSystemTest, AFlightArrivesWhenItHasCoveredTheDistanceFromItsStart) {
    EngineScope engine;
    CParticleSystem emitter;
    ParticleTemplate t = MakeTemplate(EMITTER_PLAIN, 1, 1.0f);
    t.Moving = 1;
    t.FlightSpeed = 100.0f;
    t.Position = Vector3(1000.0f, 0.0f, 0.0f);
    // Moving emitters need an aim before they travel: the step below leaves this one at 1000,
    // which is where the flight then starts.
    ASSERT_TRUE(emitter.Start(t));
    emitter.Update(1.0f);  // one particle, so the flight goes on
    // Toward the world origin: measured from the start, not from the origin.
    emitter.AimAt(700.0f, 0.0f, 0.0f);
    EXPECT_EQ(emitter.Template.Velocity, Vector3(-100.0f, 0.0f, 0.0f));
    emitter.Update(1.0f);
    EXPECT_EQ(emitter.Template.Arrived, 0);
    EXPECT_EQ(emitter.Template.Position, Vector3(900.0f, 0.0f, 0.0f));
    // The emitter is now at 800 and has covered 200 of the 300 units.
    emitter.Update(1.0f);
    EXPECT_EQ(emitter.Template.Arrived, 0);
    // A step of 1.5 would carry it to 650, past the target. On arrival the position is set to the
    // target itself, so it ends at exactly 700.
    emitter.Update(1.5f);
    EXPECT_EQ(emitter.Template.Arrived, 1);
    EXPECT_EQ(emitter.Template.Position, Vector3(700.0f, 0.0f, 0.0f));
}

TEST(CParticleSystemTest, APositionHasItsOffsetAndTheExtentFollowsTheType) {
    EngineScope engine;
    CParticleSystem emitter;
    ParticleTemplate t = MakeTemplate(EMITTER_SHELL, 1, 1.0f);
    t.PositionOffset = Vector3(0.0f, 0.0f, 60.0f);
    t.TypeParams.SetF(0, 30.0f);
    t.TypeParams.SetF(1, 50.0f);
    t.TypeParams.SetF(2, 10.0f);
    ASSERT_TRUE(emitter.Start(t));
    emitter.SetPosition(Vector3(1.0f, 2.0f, 3.0f));
    // The offset is added each time a position is set: 3 + 60 = 63 for z.
    EXPECT_EQ(emitter.Template.Position, Vector3(1.0f, 2.0f, 63.0f));
    // For the shell, 54 is 4 more than parameter 1; for the vortex below, 34 is 4 more than
    // parameter 0. The ring has no extent.
    EXPECT_EQ(emitter.GetExtent(), 54.0f);
    // The extent is worked out from the current type at each call, so changing the type of a
    // running emitter is enough.
    emitter.Template.EmitterType = EMITTER_VORTEX;
    EXPECT_EQ(emitter.GetExtent(), 34.0f);
    emitter.Template.EmitterType = EMITTER_RING;
    EXPECT_EQ(emitter.GetExtent(), 0.0f);
}

// The extent of the vortex is 6 + 4 = 10, so its world box reaches 10 to each side of (10, 0, 0).
// The quarter turn moves the centre to (0, 10, 0) in the view, and the view box follows it there:
// x starts at -10 and y ends at 20.
TEST(CParticleSystemTest, TransformGivesViewPositionsAndBoxes) {
    EngineScope engine;
    CParticleSystem emitter;
    ParticleTemplate t = MakeTemplate(EMITTER_VORTEX, 1, 1.0f);
    t.TypeParams.SetF(0, 6.0f);
    t.Position = Vector3(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(emitter.Start(t));
    Matrix4 view;
    view.Identity();
    view.PreRotate(1.5707964f);  // a quarter turn about z
    TransformParticleEngine(view);
    EXPECT_NEAR(emitter.ViewPosition.x, 0.0f, 1e-4f);
    EXPECT_NEAR(emitter.ViewPosition.y, 10.0f, 1e-4f);
    Vector3 high;
    Vector3 low;
    // The upper corner comes first in the argument list.
    emitter.Bounds.GetExtents(high, low);
    EXPECT_EQ(low, Vector3(0.0f, -10.0f, -10.0f));
    EXPECT_EQ(high, Vector3(20.0f, 10.0f, 10.0f));
    emitter.ViewBounds.GetExtents(high, low);
    EXPECT_NEAR(low.x, -10.0f, 1e-4f);
    EXPECT_NEAR(high.y, 20.0f, 1e-4f);
}

TEST(CParticleSystemTest, SetDirectionBuildsTheOrientationRows) {
    EngineScope engine;
    CParticleSystem emitter;
    // No start is needed for this. The direction keeps its length of 10, while row 2 holds it as a
    // unit vector and rows 0 and 1 are at right angles to it.
    emitter.SetDirection(Vector3(0.0f, 10.0f, 0.0f));
    const Matrix4& m = emitter.Template.Orientation;
    EXPECT_EQ(emitter.Template.Direction, Vector3(0.0f, 10.0f, 0.0f));
    EXPECT_EQ(m[0], Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m[1], Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(m[2], Vector4(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m[3], Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
