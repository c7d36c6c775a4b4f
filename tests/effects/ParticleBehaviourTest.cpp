/*
 * Drives single emitters through hand-picked time steps and checks what happens to their
 * particles: ageing and fading, size, colour and frame animation, and the motion of the emitter
 * types. Each test fills a template, starts an emitter with it and calls Update, where births and
 * movement both take place. The step lengths and rates are chosen so that the number of births and
 * the resulting values can be worked out by hand. Emitters draw on the engine that the fixture
 * sets up, and some tests also touch global state such as the random seed, the system time or the
 * ground height source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/SystemTime.h"
#include "effects/CParticleSystem.h"
#include "effects/ColorRamp.h"
#include "effects/ParticleEngine.h"
#include "effects/ParticleFrameList.h"
#include "platform/rand/Random.h"
#include "platform/time/TestClock.h"
#include "tests/effects/EffectsTestSupport.h"

namespace {

using effectstest::EngineScope;
using effectstest::MakeTemplate;

constexpr float PI = 3.1415927f;

// A fountain whose particles stand still where they are born.
ParticleTemplate StillFountain(int32_t count, float rate, float lifetime = 10.0f) {
    ParticleTemplate t = MakeTemplate(EMITTER_FOUNTAIN, count, rate, lifetime);
    t.Speed = 0.0f;
    return t;
}

// The engine is declared before the emitter, so it exists first and is released last; the emitter
// lives entirely within its lifetime.
class ParticleBehaviourTest : public ::testing::Test {
protected:
    EngineScope engine_;
    CParticleSystem emitter_;

    // Starts the emitter and runs the step in which its first particle is
    // born; emission then stops so the particle can be followed alone.
    Particle& SpawnOne(const ParticleTemplate& t, float dt) {
        // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        // The step times the template's rate must come to one birth, as in 0.25 s x 4 per second.
        EXPECT_TRUE(emitter_.Start(t));
        emitter_.Update(dt);
        emitter_.Active = 0;
        EXPECT_EQ(emitter_.LiveCount, 1);
        return emitter_.Particles[0];
    }
};

// The birth step adds no age, so four steps of 0.25 bring it to exactly 1, which is still steady.
// The fifth starts the fade and takes 0.5 x 0.25 = 0.125 off the alpha; seven more bring 0.875 to
// 0. The particle still counts as live there and dies one step later. All these values are exact
// in binary, so plain equality works.
TEST_F(ParticleBehaviourTest, AParticleFadesAfterItsLifetimeAndDiesAStepAfterReachingZero) {
    ParticleTemplate t = StillFountain(1, 4.0f, 1.0f);
    t.FadeOutRate = 0.5f;
    Particle& p = SpawnOne(t, 0.25f);
    EXPECT_EQ(p.State, PARTICLE_STEADY);
    EXPECT_EQ(p.Alpha, 1.0f);
    for (int step = 0; step < 4; ++step) emitter_.Update(0.25f);
    EXPECT_EQ(p.Age, 1.0f);
    EXPECT_EQ(p.State, PARTICLE_STEADY);
    emitter_.Update(0.25f);
    EXPECT_EQ(p.State, PARTICLE_FADING_OUT);
    EXPECT_EQ(p.Alpha, 0.875f);
    for (int step = 0; step < 7; ++step) emitter_.Update(0.25f);
    EXPECT_EQ(p.Alpha, 0.0f);
    EXPECT_EQ(p.State, PARTICLE_FADING_OUT);
    EXPECT_EQ(emitter_.LiveCount, 1);
    emitter_.Update(0.25f);
    EXPECT_EQ(p.State, PARTICLE_DEAD);
    EXPECT_EQ(emitter_.LiveCount, 0);
}

TEST_F(ParticleBehaviourTest, FadingInReachesFullAlphaInOneStepAndTurnsSteadyInTheNext) {
    ParticleTemplate t = StillFountain(1, 4.0f);
    // Clears the flags from MakeTemplate, whose particles would otherwise start steady at full
    // alpha.
    t.Flags = 0;
    t.FadeInRate = 3.0f;
    Particle& p = SpawnOne(t, 0.25f);
    EXPECT_EQ(p.State, PARTICLE_FADING_IN);
    EXPECT_EQ(p.Alpha, 0.0f);
    emitter_.Update(0.25f);
    EXPECT_EQ(p.Alpha, 0.75f);
    // 0.75 + 0.75 would be 1.5; the alpha is held at 1 and the state changes only in the next
    // step.
    emitter_.Update(0.25f);
    EXPECT_EQ(p.Alpha, 1.0f);
    EXPECT_EQ(p.State, PARTICLE_FADING_IN);
    emitter_.Update(0.25f);
    EXPECT_EQ(p.State, PARTICLE_STEADY);
}

// Size, alpha and age all have something to advance by here, so a clock that did run in the long
// step would show. The fade-in is slow enough that the alpha is still far from its limit, and the
// lifetime of 1000 keeps the particle alive.
TEST_F(ParticleBehaviourTest, AStepOfMoreThanFiftySecondsMovesParticlesButAdvancesNoClock) {
    ParticleTemplate t = MakeTemplate(EMITTER_FOUNTAIN, 1, 4.0f, 1000.0f);
    t.Speed = 1.0f;
    t.TypeParams.SetF(1, 3.0f);  // x velocity 2 to 3
    t.TypeParams.SetF(2, 2.0f);
    t.ShrinkRate = 0.01f;
    t.Flags = 0;
    t.FadeInRate = 0.001f;
    Particle& p = SpawnOne(t, 0.25f);
    // An ordinary step first, so the values compared below are in mid-course and not the ones from
    // birth.
    emitter_.Update(1.0f);
    const float age = p.Age;
    const float alpha = p.Alpha;
    const float size = p.Size;
    const float x = p.Pos.x;
    emitter_.Update(60.0f);
    EXPECT_EQ(p.Age, age);
    EXPECT_EQ(p.Alpha, alpha);
    EXPECT_EQ(p.Size, size);
    EXPECT_NEAR(p.Pos.x, x + 60.0f * p.Vel.x, 1e-3f);
    EXPECT_NE(p.Pos.x, x);
}

// The direction of the pulse is kept in the emitter's template, not in the particle. The second
// particle is born at 18 and has never touched a bound, yet it shrinks with the first: 4 x 0.5 = 2
// off each, from 20 to 18 and from 18 to 16.
TEST_F(ParticleBehaviourTest, APulseTurnsForAllParticlesWhenOneHitsABound) {
    ParticleTemplate t = StillFountain(2, 1.0f);
    t.GrowRate = 4.0f;
    t.ShrinkRate = 4.0f;
    t.MaxSize = 20.0f;
    t.MinSize = 6.0f;
    t.PulseGrowing = 1;
    t.StartSize = 18.0f;
    ASSERT_TRUE(emitter_.Start(t));
    emitter_.Update(1.0f);  // first particle, size 18
    emitter_.Update(0.25f);  // grows to 19
    emitter_.Update(0.75f);  // grows past 20: held there, the pulse turns; the second is born
    EXPECT_EQ(emitter_.Particles[0].Size, 20.0f);
    EXPECT_EQ(emitter_.Template.PulseGrowing, 0);
    ASSERT_EQ(emitter_.LiveCount, 2);
    EXPECT_EQ(emitter_.Particles[1].Size, 18.0f);
    emitter_.Update(0.5f);
    EXPECT_EQ(emitter_.Particles[0].Size, 18.0f);
    EXPECT_EQ(emitter_.Particles[1].Size, 16.0f);
}

TEST_F(ParticleBehaviourTest, AHomingParticleArrivesWhenItsPathPassesTheTarget) {
    struct Case {
        float targetX;
        float speed;
        bool arrives;
    };
    // From 20 away, a step of 35 passes the target and ends 15 beyond it.
    const Case cases[] = {{20.0f, 35.0f, true}, {40.0f, 20.0f, false}, {20.0f, 8.0f, true}};
    for (const Case& c : cases) {
        // A new emitter for each case, because the arrival is recorded in the emitter's own
        // template and would carry over.
        CParticleSystem emitter;
        ParticleTemplate t = StillFountain(1, 1.0f);
        t.HomingParticles = 1;
        t.HomingStartSpeed = c.speed;
        t.Target = Vector3(c.targetX, 0.0f, 0.0f);
        ASSERT_TRUE(emitter.Start(t));
        emitter.Update(1.0f);
        emitter.Active = 0;
        emitter.Update(1.0f);
        Particle& p = emitter.Particles[0];
        EXPECT_EQ(emitter.Template.Arrived != 0, c.arrives) << c.targetX << " " << c.speed;
        if (c.arrives) {
            EXPECT_EQ(p.State, PARTICLE_DEAD);
            EXPECT_EQ(p.Pos, t.Target);
        } else {
            EXPECT_EQ(p.Pos, Vector3(c.speed, 0.0f, 0.0f));
        }
    }
}

// A period of 16 s over 16 frames shows one frame per second, and the tail's 2 s over two frames
// does the same. With steps of 1 s each update moves on by one frame: up to 15 once, then 14 and
// 15 in turn, never back to 0.
TEST_F(ParticleBehaviourTest, ATailLoopPlaysTheListOnceThenAlternatesItsLastFrames) {
    ParticleTemplate t = StillFountain(1, 1.0f, 1000.0f);
    t.Flags |= EMF_FRAME_ANIM;
    t.FrameList = &gParticleFrameLists[4];  // 16 frames, textures 50 to 65
    t.FrameListPeriod = 16.0f;
    t.FrameTailLoop = 1;
    t.FrameTailFirst = 14;
    t.FrameTailLast = 15;
    t.FrameTailPeriod = 2.0f;
    SpawnOne(t, 1.0f);
    std::vector<int32_t> frames;
    for (int step = 0; step < 20; ++step) {
        emitter_.Update(1.0f);
        // The list's textures begin at 50, so the difference is the frame number.
        frames.push_back(emitter_.Particles[0].TextureIndex - 50);
    }
    const std::vector<int32_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 14, 15, 14, 15, 14};
    EXPECT_EQ(frames, expected);
}

// Each step of 0.5 s is a quarter of the 2 s period. The two colours are therefore seen at half
// mix, full blue, half mix and full green again.
TEST_F(ParticleBehaviourTest, ARampCycleRunsThroughItsColoursAndBack) {
    ParticleTemplate t = StillFountain(1, 4.0f);
    t.Flags |= EMF_RAMP_CYCLE;
    t.ColorRamp = &gColorRamps[3];  // green, then blue
    t.RampPeriod = 2.0f;
    Particle& p = SpawnOne(t, 0.25f);
    struct Expect {
        float green;
        float blue;
    };
    const Expect expected[] = {{0.5f, 0.5f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
    for (const Expect& e : expected) {
        emitter_.Update(0.5f);
        EXPECT_FLOAT_EQ(p.Color.g, e.green) << p.RampPhase;
        EXPECT_FLOAT_EQ(p.Color.b, e.blue) << p.RampPhase;
    }
}

// The period is a divisor for the phase, so zero is the edge case: the particle stays white and
// the phase remains a number although the cycle flag is set.
TEST_F(ParticleBehaviourTest, ARampWithoutAPeriodDoesNotCycle) {
    ParticleTemplate t = StillFountain(1, 4.0f);
    t.Flags |= EMF_RAMP_CYCLE;
    t.ColorRamp = &gColorRamps[3];
    t.RampPeriod = 0.0f;
    Particle& p = SpawnOne(t, 0.25f);
    emitter_.Update(0.5f);
    EXPECT_EQ(p.Color.r, 1.0f);
    EXPECT_EQ(p.Color.g, 1.0f);
    EXPECT_EQ(p.Color.b, 1.0f);
    EXPECT_FALSE(std::isnan(p.RampPhase));
}

TEST_F(ParticleBehaviourTest, APickedRampColourAtTheTopOfTheDrawIsTheLastColour) {
    // Looks for a seed whose very first draw is the generator's maximum. Scaled to two colours,
    // that draw is the one that could land on index 2, just past the end of the ramp.
    uint32_t seed = 0;
    for (;; ++seed) {
        platform::SeedRandom(seed);
        if (platform::Random() == platform::RANDOM_MAX) break;
    }
    ParticleTemplate t = StillFountain(1, 4.0f);
    t.Flags |= EMF_RAMP_PICK;
    t.ColorRamp = &gColorRamps[3];
    ASSERT_TRUE(emitter_.Start(t));
    // Seeded again only after Start, so that nothing drawn there uses up the value. For the
    // maximum to reach the colour pick, the pick has to be the first draw of the step.
    platform::SeedRandom(seed);
    emitter_.Update(0.25f);
    const Particle& p = emitter_.Particles[0];
    EXPECT_EQ(p.Color.a, 1.0f);
    EXPECT_EQ(p.Color.g, 0.0f);
    EXPECT_EQ(p.Color.b, 1.0f);
}

// Parameters 1 to 6 hold an upper and a lower bound for x, y and z in turn, each multiplied by the
// speed: x from 2 and 1 becomes 10 to 20, y from -1 and -3 becomes -30 to -10. Entry 0 of the
// array only keeps slot and index equal. At 500 per second a step of 0.1 s gives birth to all 50
// particles.
TEST_F(ParticleBehaviourTest, FountainsDrawTheirVelocitiesInsideTheBoxAndBounce) {
    ParticleTemplate t = MakeTemplate(EMITTER_FOUNTAIN, 50, 500.0f);
    t.Speed = 10.0f;
    const float box[] = {0.0f, 2.0f, 1.0f, -1.0f, -3.0f, 6.0f, 5.0f};
    for (int slot = 1; slot <= 6; ++slot) t.TypeParams.SetF(slot, box[slot]);
    t.TypeParams.SetF(7, 1.0f);
    ASSERT_TRUE(emitter_.Start(t));
    emitter_.Update(0.1f);
    ASSERT_EQ(emitter_.LiveCount, 50);
    for (int i = 0; i < 50; ++i) {
        const Particle& p = emitter_.Particles[i];
        EXPECT_GE(p.Vel.x, 10.0f);
        EXPECT_LE(p.Vel.x, 20.0f);
        EXPECT_GE(p.Vel.y, -30.0f);
        EXPECT_LE(p.Vel.y, -10.0f);
        EXPECT_GE(p.Vel.z, 50.0f);
        EXPECT_LE(p.Vel.z, 60.0f);
        // Particles already move in the step of their birth: 0.1 s times the velocity.
        EXPECT_FLOAT_EQ(p.Pos.x, p.Vel.x / 10.0f);
        EXPECT_EQ(p.TypeState[0], p.Vel.z);
    }

    CParticleSystem bouncing;
    ParticleTemplate drop = MakeTemplate(EMITTER_FOUNTAIN, 1, 1.0f);
    drop.Speed = 1.0f;
    drop.TypeParams.SetB(0, 0, 1);
    drop.TypeParams.SetF(5, -399.0f);  // falling at about 400
    drop.TypeParams.SetF(6, -400.0f);
    ASSERT_TRUE(bouncing.Start(drop));
    bouncing.Update(1.0f);
    Particle& p = bouncing.Particles[0];
    // Overwrites the randomly drawn speed with a round number, so the halved values can be
    // compared exactly.
    p.TypeState[0] = 400.0f;  // the speed the bounce halves
    bouncing.Update(0.1f);
    EXPECT_EQ(p.TypeState[0], 200.0f);
    EXPECT_EQ(p.Vel.z, 200.0f);
    EXPECT_NE(p.State, PARTICLE_FADING_OUT);
    // The first bounce sent the particle upwards. Putting it below the ground and falling again
    // forces the second bounce without flying the whole arc. A rebound at 200 carries on, while
    // one at 100 starts the fade.
    p.Pos.z = -1.0f;
    p.Vel.z = -1.0f;
    bouncing.Update(0.1f);
    EXPECT_EQ(p.TypeState[0], 100.0f);
    EXPECT_EQ(p.State, PARTICLE_FADING_OUT);
}

// Four arms divide the circle into quarter turns, so each start angle must be a whole multiple of
// half pi, and the 40 particles together must use all four. Rounding absorbs the float error of
// the division.
TEST_F(ParticleBehaviourTest, VortexArmsSpreadParticlesOverEvenAngles) {
    ParticleTemplate t = MakeTemplate(EMITTER_VORTEX, 40, 400.0f);
    t.TypeParams.SetF(0, 10.0f);
    t.TypeParams.SetI(2, 4);
    ASSERT_TRUE(emitter_.Start(t));
    emitter_.Update(0.1f);
    std::set<int> quarters;
    for (int i = 0; i < 40; ++i) {
        const float angle = emitter_.Particles[i].TypeState[0];
        const float quarter = angle / (PI / 2.0f);
        EXPECT_NEAR(quarter, std::round(quarter), 1e-5f);
        quarters.insert(static_cast<int>(std::round(quarter)));
        EXPECT_EQ(emitter_.Particles[i].TypeState[3], 10.0f);
    }
    EXPECT_EQ(quarters, (std::set<int>{0, 1, 2, 3}));
}

// With all three radii at 30 there is no range left to draw from, so the distance from the centre
// is fixed. The centre lies away from the origin so that an offset left out would show. With the
// two byte flags set, the particles keep to the upper half of the sphere.
TEST_F(ParticleBehaviourTest, ShellsWithEqualRadiiPutParticlesOnTheSphere) {
    ParticleTemplate t = MakeTemplate(EMITTER_SHELL, 20, 200.0f);
    for (int slot = 0; slot < 3; ++slot) t.TypeParams.SetF(slot, 30.0f);
    t.TypeParams.SetB(3, 0, 1);
    t.TypeParams.SetB(3, 1, 1);
    t.Position = Vector3(5.0f, 5.0f, 5.0f);
    ASSERT_TRUE(emitter_.Start(t));
    emitter_.Update(0.1f);
    emitter_.Update(0.01f);
    for (int i = 0; i < 20; ++i) {
        const Particle& p = emitter_.Particles[i];
        ASSERT_NE(p.State, PARTICLE_DEAD);
        EXPECT_NEAR((p.Pos - t.Position).Length(), 30.0f, 1e-3f) << i;
        EXPECT_GE(p.Pos.z, 5.0f) << i;
    }
}

// Parameter 29 counts the births and wraps at the particle count, so after three it is back at 0.
// Each birth adds parameter 28 once more to parameter 12: 5, 7 and 9.
TEST_F(ParticleBehaviourTest, RingsCountTheirSpawnsAroundTheParticleCount) {
    ParticleTemplate t = MakeTemplate(EMITTER_RING, 3, 30.0f);
    t.TypeParams.SetF(28, 2.0f);
    t.TypeParams.SetF(12, 5.0f);
    ASSERT_TRUE(emitter_.Start(t));
    emitter_.Update(0.1f);
    EXPECT_EQ(emitter_.Template.TypeParams.I(29), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(emitter_.Particles[i].TypeState[4], 5.0f + 2.0f * static_cast<float>(i));
}

TEST_F(ParticleBehaviourTest, OrbitsCircleTheirCentre) {
    ParticleTemplate t = MakeTemplate(EMITTER_ORBIT, 1, 1.0f);
    t.TypeParams.SetF(0, 25.0f);
    t.Position = Vector3(100.0f, 0.0f, 0.0f);
    Particle& p = SpawnOne(t, 1.0f);
    EXPECT_EQ(p.Offset, t.Position);
    const float a = p.TypeState[1];
    const float b = p.TypeState[2];
    // A step of zero length computes the position without turning the angles read just before it.
    emitter_.Update(0.0f);
    EXPECT_FLOAT_EQ(p.Pos.x, 100.0f + std::sin(a) * 25.0f);
    EXPECT_FLOAT_EQ(p.Pos.y, std::cos(a) * 25.0f);
    EXPECT_FLOAT_EQ(p.Pos.z, std::sin(b) * 25.0f);
}

// The position comes from the age before the step is added, so the head is at 0, 50 and 100 in
// successive steps. Acc holds the tail's position, half a second behind: 50 when the head has
// arrived. The streak thus outlives its lifetime of 1 s by the time its tail needs.
TEST_F(ParticleBehaviourTest, AStreakThatStopsAtItsEndDiesWhenItsTailGetsThere) {
    ParticleTemplate t = MakeTemplate(EMITTER_STREAK, 1, 1.0f, 1.0f);
    t.Target = Vector3(100.0f, 0.0f, 0.0f);
    t.TypeParams.SetF(7, 0.5f);
    t.TypeParams.SetI(9, 1);
    Particle& p = SpawnOne(t, 1.0f);
    emitter_.Update(0.5f);  // age 0: head at the start
    EXPECT_EQ(p.Pos, Vector3());
    emitter_.Update(0.5f);  // half way
    EXPECT_FLOAT_EQ(p.Pos.x, 50.0f);
    emitter_.Update(0.5f);
    EXPECT_FLOAT_EQ(p.Pos.x, 100.0f);
    EXPECT_FLOAT_EQ(p.Acc.x, 50.0f);
    emitter_.Update(0.5f);  // the tail reaches the end
    EXPECT_EQ(p.State, PARTICLE_DEAD);
}

// PARTICLE_UNSET in x marks a member that has no place yet. The head's first move gives its birth
// place to all the followers at once; from then on each step hands the places down by one member.
TEST_F(ParticleBehaviourTest, ChainMembersTrailTheHeadByOneStepEach) {
    ParticleTemplate t = MakeTemplate(EMITTER_SPRAY, 3, 1.0f);
    t.ChainLength = 3;
    t.MaxDistance = 1000.0f;
    t.Speed = 1.0f;
    t.Direction = Vector3(10.0f, 0.0f, 0.0f);
    Particle& head = SpawnOne(t, 1.0f);
    EXPECT_EQ(head.Next->Pos.x, PARTICLE_UNSET);
    const Vector3 born = head.Pos;
    emitter_.Update(1.0f);
    EXPECT_EQ(head.Next->Pos, born);
    EXPECT_EQ(head.Next->Next->Pos, born);
    const Vector3 second = head.Pos;
    emitter_.Update(1.0f);
    EXPECT_EQ(head.Next->Pos, second);
    EXPECT_EQ(head.Next->Next->Pos, born);
}

// Stands in for the ground source with the same height everywhere.
float GroundAt42(float, float, float) { return 42.0f; }

TEST_F(ParticleBehaviourTest, SnappedParticlesStandOnTheGround) {
    ParticleTemplate t = StillFountain(2, 1.0f);
    t.SnapToGround = 1;
    t.GroundOffset = 3.0f;
    t.Position = Vector3(0.0f, 0.0f, 500.0f);
    ASSERT_TRUE(emitter_.Start(t));
    emitter_.Update(1.0f);
    EXPECT_EQ(emitter_.Particles[0].Pos.z, 500.0f);  // no ground source
    SetParticleGroundHeight(GroundAt42);
    emitter_.Update(1.0f);
    // 42 from the ground source plus the offset of 3.
    EXPECT_EQ(emitter_.Particles[1].Pos.z, 45.0f);
    // The source is global, so it is taken back for the tests that follow. The checks since it was
    // set are EXPECT, which lets a failing test still get here.
    SetParticleGroundHeight(nullptr);
}

// The length of 200 divided by parameter 3 gives 20 segments, kept in parameter 4, whatever the
// number of control points. The chain has 50 members, so those after the twentieth stay unset and
// are skipped in the count.
TEST_F(ParticleBehaviourTest, BoltsFollowTheirCurveWithAnyCountOfControlPoints) {
    platform::ScopedTestClock clock(1000);
    StampSystemTime();
    for (int32_t controls : {1, 6, 40}) {
        CParticleSystem bolt;
        ParticleTemplate t = MakeTemplate(EMITTER_BOLT, 50, 10.0f);
        t.ChainLength = 50;
        t.Target = Vector3(200.0f, 0.0f, 0.0f);
        t.TypeParams.SetF(3, 10.0f);
        t.TypeParams.SetI(6, controls);
        t.TypeParams.SetF(7, 0.1f);
        ASSERT_TRUE(bolt.Start(t));
        bolt.Update(0.1f);
        EXPECT_EQ(bolt.Template.TypeParams.I(4), 20);
        bolt.Update(0.1f);
        int reached = 0;
        for (Particle* member = bolt.Particles[0].Next; member != nullptr; member = member->Next) {
            if (member->Pos.x == PARTICLE_UNSET) continue;
            ++reached;
            EXPECT_TRUE(std::isfinite(member->Pos.x) && std::isfinite(member->Pos.y)) << controls;
        }
        EXPECT_EQ(reached, 20) << controls;
        // Member 20 lies on the curve's end point, which is jittered by 0.
        EXPECT_NEAR(bolt.Particles[20].Pos.x, 200.0f, 1e-3f) << controls;
    }
}

}  // namespace
