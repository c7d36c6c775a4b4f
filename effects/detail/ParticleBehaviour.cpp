/*
 * Gives new particles their start values and advances them step by step, with separate routines
 * for most emitter types. SpawnParticle runs the common set-up and then the type's own, which may
 * overwrite parts of it. UpdateParticle picks the type's routine, which normally moves the head,
 * updates its chain where it has one and ends in the common step. Pos, Offset, Vel, Acc and
 * TypeState change their meaning with the type, so a type's spawn and update must be changed
 * together. Some routines also write to the emitter's own template copy, which its particles
 * share.
 */
#include "effects/detail/ParticleBehaviour.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/SystemTime.h"
#include "core/math/Matrix4.h"
#include "effects/CParticleSystem.h"
#include "effects/ColorRamp.h"
#include "effects/ParticleFrameList.h"
#include "engine/display/RenderMatrix.h"
#include "platform/rand/Random.h"

namespace {

constexpr float TWO_PI = 6.2831855f;
constexpr float PI = 3.1415927f;
constexpr float DEGREES_TO_RADIANS = PI / 180.0f;
constexpr float MIN_DIRECTION_LENGTH = 1e-10f;
// A step longer than this (seconds) advances no particle clock.
constexpr float LONGEST_STEP = 50.0f;
// A homing particle arrives once it passes this close to its target.
constexpr float HOMING_ARRIVAL_DISTANCE = 12.0f;
// The texture whose particles start at a random frame time.
constexpr int32_t RANDOM_FRAME_TEXTURE = 109;
constexpr int32_t RANDOM_FRAME_TIMES = 8;
// The tail loop's frame position wraps to 0 from here on.
constexpr float TAIL_LOOP_END = 0.99999f;
constexpr float BOUNCE_END_SPEED = 100.0f;
// The bolt's control points: the table uses 6 and 10.
constexpr int32_t MIN_CONTROL_POINTS = 2;
// Also the size of the point buffers in UpdateBolt and BezierPoint, so the count must be held to
// this before either is filled.
constexpr int32_t MAX_CONTROL_POINTS = 12;
constexpr int32_t MAX_BOLT_CHAIN = 300;

// Per-type working values of a particle.
enum : int {
    T0 = 0, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11,
};

// A vector shorter than the limit comes back unchanged instead of being divided by almost nothing,
// so the result can be a zero vector, for example for a homing particle that sits on its target.
Vector3 Unit(Vector3 v) {
    const float length = v.Length();
    if (length > MIN_DIRECTION_LENGTH) v /= length;
    return v;
}

// The amplitude is the full width: 10 gives -5 to 5 on each axis. The three draws stand in
// separate statements because the evaluation order of constructor arguments is not fixed.
Vector3 Jitter(float amplitude) {
    const float x = (Random01() - 0.5f) * amplitude;
    const float y = (Random01() - 0.5f) * amplitude;
    const float z = (Random01() - 0.5f) * amplitude;
    return Vector3(x, y, z);
}

// The unit vector of an azimuth and a polar angle from +z.
Vector3 FromAngles(float azimuth, float polar) {
    return Vector3(std::cos(azimuth) * std::sin(polar), std::sin(azimuth) * std::sin(polar), std::cos(polar));
}

// Turns a direction into a cone of the given spread around it.
Vector3 ConeDirection(const Vector3& d, float spread) {
    // Just the angles of d count, not its length, and the result has length 1. The spread is the
    // full width too: 0.2 turns each angle by up to 0.1 either way. A zero d has both angles 0 and
    // so gives a cone around +z.
    const float azimuth = std::atan2(d.y, d.x) + Random01() * spread - spread / 2.0f;
    const float polar = std::atan2(std::sqrt(d.x * d.x + d.y * d.y), d.z) + Random01() * spread - spread / 2.0f;
    return FromAngles(azimuth, polar);
}

void FadeOut(Particle& p) { p.State = PARTICLE_FADING_OUT; }

// Members trail the head by one step each: on the head's first update they
// all take its position, afterwards each takes the one before it.
void FollowChain(const ParticleTemplate& t, Particle& head) {
    if (t.ChainLength <= 1) return;
    // Age is 0 until the common step first adds to it, so callers must run FollowChain before
    // CommonStep.
    if (head.Age == 0.0f) {
        for (Particle* member = head.Next; member != nullptr; member = member->Next) member->Pos = head.Pos;
        return;
    }
    // Positions move down the chain by one place: a head at D with members at C, B and A leaves
    // the members at D, C and B.
    Vector3 previous = head.Pos;
    for (Particle* member = head.Next; member != nullptr; member = member->Next) {
        const Vector3 own = member->Pos;
        member->Pos = previous;
        previous = own;
    }
}

void ClearMotion(Particle& p) {
    p.Pos = Vector3();
    p.Offset = Vector3();
    p.Vel = Vector3();
    p.Acc = Vector3();
}

int32_t WholeNumber(float value) {
    // The test is written in the negative so that NaN also gives 0; converting NaN or a value
    // beyond the int range would be undefined.
    if (!(value > -2.0e9f && value < 2.0e9f)) return 0;
    return static_cast<int32_t>(value);
}

// The frame of a list at a fraction of its pass.
int32_t FrameAt(const ParticleFrameList& list, float position) { return list.At(WholeNumber(position)); }

void SpawnRampColour(const ParticleTemplate& t, Particle& p) {
    const bool pick = (t.Flags & EMF_RAMP_PICK) != 0;
    const bool blend = (t.Flags & EMF_RAMP_BLEND) != 0;
    if ((pick || blend) && t.ColorRamp != nullptr) {
        const ColorRamp& ramp = *t.ColorRamp;
        const float u = Random01() * ramp.Span();
        p.RampPhase = Random01() * ramp.countTenths;
        // Picking wins when both flags are set.
        p.Color = pick ? ramp.At(WholeNumber(u)) : ramp.Blend(u);
        return;
    }
    p.RampPhase = t.RampPhaseStart;
}

// Overwrites the head's phase as well, so it has to run after SpawnRampColour. With a spread of 1,
// a chain of 4, a period of 2 and a start phase of 0, the members get 0, 0.5, 1.0 and 1.5 seconds.
void SpawnChainPhases(const ParticleTemplate& t, Particle& head) {
    float a = 0.0f;
    const float step = t.ChainLength > 0 ? t.ChainPhaseSpread / static_cast<float>(t.ChainLength) : 0.0f;
    for (Particle* member = &head; member != nullptr; member = member->Next) {
        float phase = a * t.RampPeriod + t.RampPhaseStart;
        if (t.RampPeriod > 0.0f && phase > t.RampPeriod) phase = std::fmod(phase, t.RampPeriod);
        member->RampPhase = phase;
        a += step;
        a -= std::floor(a);
    }
}

void SpawnCommon(CParticleSystem& e, Particle& p) {
    const ParticleTemplate& t = e.Template;
    p.Color = t.Color;
    p.Alpha = 0.0f;
    // Comes after the template colour is set, because it replaces that colour only when a random
    // ramp colour is wanted and a ramp exists.
    SpawnRampColour(t, p);
    p.Size = t.StartSize;
    p.TextureIndex = t.Texture;
    p.RenderKind = t.RenderKind;
    if (t.Flags & EMF_NO_FADE_IN) {
        p.State = PARTICLE_STEADY;
        p.Alpha = t.MaxAlpha;
    } else {
        p.State = PARTICLE_FADING_IN;
    }
    if (t.Flags & EMF_CHAIN_COLORS) SpawnChainPhases(t, p);
    p.Rotation = t.RandomRotation ? Random01() * TWO_PI : 0.0f;
    p.RotationSpeed = t.SpinRate;
    p.Age = 0.0f;
    p.FrameTime = 0.0f;
    p.HomingSpeed = t.HomingStartSpeed;
    p.Emitter = &e;
    if (t.Texture == RANDOM_FRAME_TEXTURE) p.FrameTime = static_cast<float>(platform::Random() % RANDOM_FRAME_TIMES);
    p.TailReached = 0;
}

void SpawnSpray(const CParticleSystem& e, Particle& p) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    if (t.Flags & (EMF_DISC | EMF_DISC_SWEEP)) {
        // EMF_DISC wins over the sweep. In a sweep the emitter's age in seconds serves as the
        // angle in radians, so one turn takes about 6.28 seconds. The distance is drawn evenly
        // from 0 to P1, which makes the disc denser toward its centre.
        const float a = (t.Flags & EMF_DISC) ? Random01() * TWO_PI : e.Age;
        p.Pos = t.Position + Vector3(std::sin(a), std::cos(a), 0.0f) * (Random01() * P.F(1));
    } else {
        const Vector3 direction = Unit(Jitter(1.0f));
        p.Pos = t.Position + direction * (Random01() * P.F(1));
    }
    if (t.Flags & EMF_AIMED) {
        // Direction is an aim point here and P3 alone gives the speed; without EMF_AIMED it is a
        // base velocity that Speed multiplies.
        p.Vel = ConeDirection(t.Direction - p.Pos, P.F(2)) * P.F(3);
    } else {
        p.Vel = (t.Direction + Jitter(P.F(0))) * t.Speed;
    }
    p.Acc = t.Acceleration;
}

// The maximum comes first: (5, 2) gives 2 to 5. Equal or reversed limits give a plain 0 to 1 draw,
// so two limits of 0 do not mean a value of 0.
float RandomBetween(float maximum, float minimum) {
    return maximum > minimum ? minimum + Random01() * (maximum - minimum) : Random01();
}

void SpawnFountain(const CParticleSystem& e, Particle& p) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    p.Pos = t.Position;
    p.SpawnOrigin = t.Position;
    const float x = RandomBetween(P.F(1), P.F(2));
    const float y = RandomBetween(P.F(3), P.F(4));
    const float z = RandomBetween(P.F(5), P.F(6));
    p.Vel = Vector3(x, y, z) * t.Speed;
    // Uses the same draws as the velocity, before Speed is applied, so a particle thrown further
    // to one side also starts further to that side when the P7 to P9 factors are positive.
    p.Pos += Vector3(P.F(7) * x, P.F(8) * y, P.F(9) * z);
    if (t.UseOrientation) {
        Vector3 turned;
        t.Orientation.TransformPoint(turned, p.Vel.x, p.Vel.y, p.Vel.z);
        p.Vel = turned;
    }
    p.Acc = t.Acceleration;
    // The upward speed on which the bounces in UpdateFountain build, taken after the turn so that
    // it matches the real velocity.
    p.TypeState[T0] = p.Vel.z;
}

void SpawnJet(const CParticleSystem& e, Particle& p) {
    const ParticleTemplate& t = e.Template;
    p.Pos = t.Position;
    p.Vel = (t.Direction + Jitter(t.TypeParams.F(0))) * t.Speed;
    p.Acc = t.Acceleration;
}

void SpawnShell(const CParticleSystem& e, Particle& p) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    // A shell particle keeps angles in place of motion: Vel.x is its azimuth, Vel.y its polar
    // angle, and Acc holds their angular speeds. A Speed of 2 gives -1 to 1 radians per second.
    // UpdateShell works out the position from them.
    p.Vel.x = Random01() * TWO_PI;
    p.Vel.y = Random01() * TWO_PI;
    p.Vel.z = 0.0f;
    p.Acc.x = (Random01() - 0.5f) * t.Speed;
    p.Acc.y = (Random01() - 0.5f) * t.Speed;
    p.Acc.z = 0.0f;
    // These factors scale the three radii: 1 puts the particle on the shell's surface, random
    // factors put it somewhere inside.
    if (P.B(3, 0) != 0) {
        p.TypeState[T0] = p.TypeState[T1] = p.TypeState[T2] = 1.0f;
    } else {
        p.TypeState[T0] = Random01();
        p.TypeState[T1] = Random01();
        p.TypeState[T2] = Random01();
    }
    p.Size = t.StartSize;
    if (t.StartSizeMax > 0.0f) p.Size += Random01() * (t.StartSizeMax - t.StartSize);
}

void SpawnVortex(const CParticleSystem& e, Particle& p, float dt, float fraction) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    ClearMotion(p);
    p.Vel.z = P.F(7);
    p.Acc.z = P.F(9);
    // T0 is the angle, T1 its speed and T2 that speed's acceleration; T3 is the radius, T4 its
    // growth and T5 the growth's acceleration. The particle owns these copies, so later changes to
    // the emitter's start values do not touch it.
    p.TypeState[T1] = P.F(3) + Random01() * P.F(4);
    p.TypeState[T2] = P.F(5) + Random01() * P.F(6);
    p.TypeState[T3] = P.F(0);
    p.TypeState[T4] = P.F(12);
    p.TypeState[T5] = P.F(13);
    // P17 is in degrees per second, P16 in radians. With P17 at 90, a step of 0.1 s and a fraction
    // of 0.25, the particle starts 90 * 0.1 * 0.75 = 6.75 degrees behind P16.
    if (P.B(15, 0) != 0) {
        // Particles born during one step lie along the step's sweep.
        p.TypeState[T0] = P.F(16) - P.F(17) * DEGREES_TO_RADIANS * dt * (1.0f - fraction);
        p.Offset.z = P.F(19) + P.F(20) * dt * fraction;
    } else {
        const int32_t arms = P.I(2);
        // Three arms give start angles of 0, 120 and 240 degrees. A count of 0 or less means no
        // arms, and must not reach the remainder operation.
        p.TypeState[T0] = arms <= 0 ? Random01() * TWO_PI
                                    : static_cast<float>(platform::Random() % arms) * TWO_PI / static_cast<float>(arms);
    }
    p.Size = t.StartSize + Random01() * (t.StartSizeMax - t.StartSize);
}

void SpawnStreak(CParticleSystem& e, Particle& p) {
    ParticleTemplate& t = e.Template;
    ParticleTypeParams& P = t.TypeParams;
    ClearMotion(p);
    p.TypeState[T1] = (Random01() - 0.5f) * t.Acceleration.x;
    p.TypeState[T2] = (Random01() - 0.5f) * t.Acceleration.y;
    p.TypeState[T3] = (Random01() - 0.5f) * t.Acceleration.z;
    float angle;
    // With a step angle in P4, P3 runs on in the emitter's own template, so successive streaks
    // start P4 radians apart; without one the angle is random.
    if (P.F(4) != 0.0f) {
        P.SetF(3, P.F(3) + P.F(4));
        angle = P.F(3);
    } else {
        angle = Random01() * TWO_PI;
    }
    Vector3 d;
    if (t.Flags & EMF_GIVEN_DIRECTION) {
        d = t.Direction;
    } else {
        d = t.Target - t.Position;
        t.Direction = d;
    }
    Vector3 end;
    // Both ends lie on one random line of the cone, the start at distance P2 and the end at P1
    // from the emitter.
    if (P.F(0) != 0.0f) {
        const Vector3 u = ConeDirection(d, P.F(0));
        end = t.Position + u * P.F(1);
        p.Pos = t.Position + u * P.F(2);
    } else if (t.Flags & EMF_DISC) {
        if (P.F(4) == 0.0f) angle = Random01() * TWO_PI;
        p.Pos = t.Position + Vector3(std::sin(angle) * P.F(5), std::cos(angle) * P.F(5), 0.0f);
        end = t.Position + d + Vector3(std::sin(angle) * P.F(6), std::cos(angle) * P.F(6), 0.0f);
    } else {
        end = t.Position + d;
        p.Pos = t.Position;
    }
    // From here on Offset and Vel hold the two ends of the path, not a displacement and a
    // velocity; UpdateStreak interpolates between them.
    p.Offset = p.Pos;
    p.Vel = end;
    p.TypeState[T0] = std::atan2(d.x, d.z);
}

void SpawnRing(CParticleSystem& e, Particle& p) {
    ParticleTemplate& t = e.Template;
    ParticleTypeParams& P = t.TypeParams;
    p.Pos = t.Position;
    // P29 counts the rings born and wraps at MaxParticles: with 3 particles it runs 0, 1, 2, 0.
    // Multiplied by P28 it staggers the rings, so a P28 of 5 adds 0, 5 and 10 to T4 and T5.
    const int32_t k = P.I(29);
    P.SetI(29, k + 1 >= t.MaxParticles ? 0 : k + 1);
    const float phase = static_cast<float>(k) * P.F(28);
    p.TypeState[T0] = P.F(4);
    p.TypeState[T1] = P.F(6);
    p.TypeState[T2] = P.F(8);
    p.TypeState[T3] = P.F(10);
    p.TypeState[T4] = phase + P.F(12);
    p.TypeState[T5] = phase + P.F(14);
    p.TypeState[T6] = P.F(16);
    p.TypeState[T7] = P.F(17);
    // A dashed ring starts at angle 0, so its dashes begin at the same place in each ring; a plain
    // one may start anywhere.
    p.TypeState[T8] = t.DashPattern != nullptr ? 0.0f : Random01() * TWO_PI;
    p.TypeState[T10] = Random01() * TWO_PI;
    p.TypeState[T11] = Random01() * TWO_PI;
}

void SpawnSpinner(Particle& p) {
    ClearMotion(p);
    p.TypeState[T1] = Random01() * PI;
    p.TypeState[T2] = Random01() * PI;
}

void SpawnOrbit(const CParticleSystem& e, Particle& p) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    ClearMotion(p);
    p.TypeState[T0] = P.F(0);
    // The draw minus 0.4 lies between -0.4 and 0.6, so about six in ten particles turn in the
    // direction of P3's sign.
    p.TypeState[T3] = (Random01() - 0.4f) * P.F(3);
    p.TypeState[T4] = (Random01() - 0.4f) * P.F(4);
    p.TypeState[T1] = Random01() * TWO_PI;
    p.TypeState[T2] = Random01() * TWO_PI;
    // Offset is the orbit centre. It stays at the birth position unless EMF_ORBIT_FOLLOW refreshes
    // it.
    p.Offset = t.Position;
}

// Bolt times are system-clock milliseconds, kept as their 32-bit patterns so
// that the wrapping clock compares exactly however long the game has run.
float StoreTime(uint32_t ms) { return std::bit_cast<float>(ms); }

uint32_t LoadTime(float stored) { return std::bit_cast<uint32_t>(stored); }

// The signed difference survives the clock's wrap: with now at 5 and due at 0xFFFFFFFB it is 10,
// so the time has come. This holds while the two times are less than 2^31 ms, about 24 days,
// apart.
bool IsDue(uint32_t now, float due) { return static_cast<int32_t>(now - LoadTime(due)) >= 0; }

// Negative, NaN and oversized intervals become 0, which makes a bolt timer due again in the next
// update.
uint32_t Milliseconds(float value) { return value > 0.0f && value < 4.0e9f ? static_cast<uint32_t>(value) : 0; }

void SpawnBolt(CParticleSystem& e, Particle& p) {
    ParticleTemplate& t = e.Template;
    ParticleTypeParams& P = t.TypeParams;
    const uint32_t now = GetSystemTime();
    p.Pos = t.Position;
    p.Vel = t.Target;
    p.TypeState[T0] = P.F(0);
    // T1 and T3 are the next times for jitter and reshape, T0 and T2 their intervals. Both start
    // at the present time, so the first update finds both due and places the chain before anything
    // relies on it.
    p.TypeState[T1] = StoreTime(now);
    p.TypeState[T2] = P.F(5);
    p.TypeState[T3] = StoreTime(now);
    int32_t chainCount = 0;
    if (P.F(3) != 0.0f) {
        const float count = (t.Target - t.Position).Length() / P.F(3);
        // P3 is the spacing of the chain points: a bolt 500 long with a spacing of 40 uses 12. The
        // cap is applied before the conversion, and P3 of 0 leaves the count at 0.
        chainCount = count >= static_cast<float>(MAX_BOLT_CHAIN) ? MAX_BOLT_CHAIN : WholeNumber(count);
        if (chainCount < 0) chainCount = 0;
    }
    P.SetI(4, chainCount);
}

// The common step: fades, size, colour ramp, texture frames, rotation,
// homing.
void CommonStep(CParticleSystem& e, Particle& p, float dt) {
    ParticleTemplate& t = e.Template;
    if (dt > LONGEST_STEP) dt = 0.0f;

    if (!t.LiveWhileEmitting) {
        // Tested in each step, so reaching the lifetime also ends an unfinished fade-in. The test
        // uses the age before this step is added.
        if (p.Age >= t.Lifetime) p.State = PARTICLE_FADING_OUT;
        p.Age += dt;
    } else if (!e.Active) {
        p.State = PARTICLE_FADING_OUT;
    }

    if (p.State == PARTICLE_FADING_IN) {
        if (p.Alpha < t.MaxAlpha) {
            p.Alpha += t.FadeInRate * dt;
            if (p.Alpha > t.MaxAlpha) p.Alpha = t.MaxAlpha;
        } else {
            p.State = PARTICLE_STEADY;
        }
    }
    if (p.State == PARTICLE_FADING_OUT) {
        // Alpha reaches 0 in one step and the particle dies in the next. From an alpha of 1, a
        // rate of 2 takes half a second; a rate of 0 does not lower the alpha at all.
        if (p.Alpha > 0.0f) {
            p.Alpha -= t.FadeOutRate * dt;
            if (p.Alpha < 0.0f) p.Alpha = 0.0f;
        } else {
            p.State = PARTICLE_DEAD;
        }
    }
    if (t.Flags & EMF_FIXED_ALPHA) p.Alpha = t.FixedAlpha;

    const bool growing = t.GrowRate > 0.0f;
    const bool shrinking = t.ShrinkRate > 0.0f;
    // With both rates set the size swings between MinSize and MaxSize. The direction lives in the
    // template, so one particle that reaches a limit turns it for those updated after it. With
    // MaxSize 0 the upper turn does not happen.
    if (growing && shrinking) {
        if (t.PulseGrowing) {
            p.Size += t.GrowRate * dt;
            if (t.MaxSize != 0.0f && p.Size > t.MaxSize) {
                p.Size = t.MaxSize;
                t.PulseGrowing = 0;
            }
        } else {
            p.Size -= t.ShrinkRate * dt;
            if (p.Size < t.MinSize) {
                p.Size = t.MinSize;
                t.PulseGrowing = 1;
            }
        }
    } else if (growing) {
        p.Size += t.GrowRate * dt;
        if (t.MaxSize != 0.0f && p.Size > t.MaxSize) p.Size = t.MaxSize;
    } else if (shrinking) {
        p.Size -= t.ShrinkRate * dt;
        if (p.Size < t.MinSize) p.Size = t.MinSize;
    }

    // A period of 0 has no cycle; the phase keeps its remainder, so a long
    // step cannot carry it past the end of the ramp.
    if ((t.Flags & EMF_RAMP_CYCLE) && t.ColorRamp != nullptr && t.RampPeriod > 0.0f) {
        const ColorRamp& ramp = *t.ColorRamp;
        // Goes through the whole chain with EMF_CHAIN_COLORS and stops after the head without it.
        for (Particle* member = &p; member != nullptr;
             member = (t.Flags & EMF_CHAIN_COLORS) ? member->Next : nullptr) {
            member->RampPhase += dt;
            if (member->RampPhase >= t.RampPeriod) member->RampPhase = std::fmod(member->RampPhase, t.RampPeriod);
            // The phase is in seconds: 0.5 in a period of 2 blends the colour a quarter of the way
            // along the span.
            member->Color = ramp.Blend(member->RampPhase / t.RampPeriod * ramp.Span());
        }
    }

    if ((t.Flags & EMF_FRAME_ANIM) && t.FrameList != nullptr) {
        const ParticleFrameList& list = *t.FrameList;
        const auto count = static_cast<float>(list.count);
        float time = p.FrameTime + dt;
        // First the whole list plays at FrameListPeriod; with a tail loop, reaching FrameTailFirst
        // switches the particle to the other branch for the rest of its life. Ten frames over 1
        // second show frame 6 at 0.62 s.
        if (!t.FrameTailLoop || !p.TailReached) {
            const float period = t.FrameListPeriod;
            // Removes whole periods at once, so a long step lands at the right place: 2.5 s with a
            // period of 1 leaves 0.5.
            if (period > 0.0f && time >= period) time -= std::trunc(time / period) * period;
            p.FrameTime = time;
            if (p.FrameTime < 0.0f || p.FrameTime >= count) p.FrameTime = 0.0f;
            const float x = period > 0.0f ? p.FrameTime / period * count : 0.0f;
            p.TextureIndex = FrameAt(list, x);
            if (t.FrameTailLoop && WholeNumber(x) >= t.FrameTailFirst) {
                p.TailReached = 1;
                p.FrameTime = 0.0f;
            }
        } else {
            const float period = t.FrameTailPeriod;
            // The last frame counts too: a tail from 4 to 7 has 4 frames, and halfway through it
            // gives 0.5 * 4 + 4 = 6. A fraction of 1 would point one frame past the tail, hence
            // the wrap below.
            const auto frames = static_cast<float>(t.FrameTailLast - t.FrameTailFirst + 1);
            if (period > 0.0f && time >= period) time -= std::trunc(time / period) * period;
            p.FrameTime = time;
            float x = period > 0.0f ? p.FrameTime / period : 0.0f;
            if (x >= TAIL_LOOP_END) x = 0.0f;
            p.TextureIndex = FrameAt(list, x * frames + static_cast<float>(t.FrameTailFirst));
        }
    } else if (t.Flags & EMF_TEXTURE_FOLLOWS) {
        p.TextureIndex = t.Texture;
    }

    p.Rotation += dt * p.RotationSpeed;

    if (t.HomingParticles) {
        const Vector3 direction = Unit(t.Target - p.Pos);
        p.HomingSpeed += dt * t.HomingAcceleration;
        const Vector3 from = p.Pos;
        p.Pos += direction * (p.HomingSpeed * dt);
        // The point of the step's path nearest to the target.
        const Vector3 path = p.Pos - from;
        const float lengthSquared = path.LengthSquared();
        // The product is a dot product, giving the fraction of the path at which it passes closest
        // to the target. A particle that moves 300 toward a target 100 away gets 1/3 and arrives,
        // where testing its end point would find it 200 beyond. A step without movement gives 0
        // and tests the place it stands on.
        float s = lengthSquared > 0.0f ? ((t.Target - from) * path) / lengthSquared : 0.0f;
        if (s < 0.0f) s = 0.0f;
        if (s > 1.0f) s = 1.0f;
        if ((from + path * s - t.Target).Length() <= HOMING_ARRIVAL_DISTANCE) {
            t.Arrived = 1;
            p.Pos = t.Target;
            p.State = PARTICLE_DEAD;
        }
    }
}

void FadeBeyondDistance(const ParticleTemplate& t, Particle& p) {
    // A MaxDistance of 0 is met at any distance, so a caller for which 0 means no limit has to
    // test for it first, as the fountain does.
    if ((p.Pos - t.Position).Length() >= t.MaxDistance) FadeOut(p);
}

void UpdateSpray(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    FadeBeyondDistance(t, p);
    // The chain follows before the head moves, so the first member takes the place the head is
    // about to leave.
    FollowChain(t, p);
    p.Pos += dt * p.Vel;
    p.Vel += dt * p.Acc;
    CommonStep(e, p, dt);
}

void UpdateFountain(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    if (t.MaxDistance != 0.0f) FadeBeyondDistance(t, p);
    p.Pos += dt * p.Vel;
    p.Vel += dt * p.Acc;
    // The emitter's height is the floor. The rebound speed is halved each time: a start of 400
    // rebounds at 200, then at 100, where the fade begins.
    if (t.TypeParams.B(0, 0) != 0 && t.Position.z > p.Pos.z) {
        p.TypeState[T0] *= 0.5f;
        p.Vel.z = p.TypeState[T0];
        if (p.TypeState[T0] <= BOUNCE_END_SPEED) FadeOut(p);
    }
    CommonStep(e, p, dt);
}

void UpdateJet(CParticleSystem& e, Particle& p, float dt) {
    FadeBeyondDistance(e.Template, p);
    p.Pos += dt * p.Vel;
    p.Vel += dt * p.Acc;
    CommonStep(e, p, dt);
}

void UpdateShell(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    // The radii are drawn anew in each update, so a non-zero P6 makes the particle shiver by up to
    // half of P6 about the shell.
    const float rx = P.F(0) + (Random01() - 0.5f) * P.F(6);
    const float ry = P.F(1) + (Random01() - 0.5f) * P.F(6);
    const float rz = P.F(2) + (Random01() - 0.5f) * P.F(6);
    const float a = p.Vel.x;
    const float b = p.Vel.y;
    Vector3 offset(std::cos(a) * p.TypeState[T0] * std::sin(b) * rx, std::sin(a) * p.TypeState[T1] * std::sin(b) * ry,
                   std::cos(b) * p.TypeState[T2] * rz);
    // Folds the lower half of the shell onto the upper one.
    if (P.B(3, 1) != 0) offset.z = std::fabs(offset.z);
    FollowChain(t, p);
    // Built from the emitter's present position, so the whole shell travels with a moving emitter.
    p.Pos = t.Position + offset;
    p.Vel += dt * p.Acc;
    CommonStep(e, p, dt);
}

void UpdateVortex(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    float* T = p.TypeState;
    T[T0] += dt * T[T1];
    T[T3] += dt * T[T4];
    const float r = T[T3] + (Random01() - 0.5f) * P.F(14);
    p.Offset = Vector3(std::cos(T[T0]) * r, std::sin(T[T0]) * r, p.Offset.z + dt * p.Vel.z);
    FollowChain(t, p);
    // Offset is kept relative to the emitter and the position rebuilt from it, so a vortex moves
    // along with its emitter.
    p.Pos = t.Position + p.Offset;
    p.Vel += dt * p.Acc;
    T[T1] += dt * T[T2];
    // A radius that shrinks past 0 is turned positive again: -3 becomes 3, and the particle goes
    // on at its present angle.
    T[T3] = std::fabs(T[T3] + dt * P.F(11));
    T[T4] += dt * T[T5];
    CommonStep(e, p, dt);
}

void UpdateStreak(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    Vector3 from = p.Offset;
    Vector3 to = p.Vel;
    if (P.I(8) != 0) Swap(from, to);
    p.Offset += Vector3(p.TypeState[T1], p.TypeState[T2], p.TypeState[T3]);
    // Without a lifetime the streak is at its end at once.
    const float f = t.Lifetime > 0.0f ? p.Age / t.Lifetime : 1.0f;
    const bool stopAtEnd = P.I(9) == 1;
    // f is the fraction of the lifetime used. With P9 at 1 the head waits at the end of the path;
    // otherwise it runs on beyond it while the particle fades.
    const Vector3 head = f > 1.0f && stopAtEnd ? to : from + (to - from) * f;
    // A step of zero length must not shift the chain, or repeated ones would gather the members at
    // the head.
    if (dt != 0.0f) {
        FollowChain(t, p);
        p.Pos = head;
    }
    const float lag = P.F(7);
    // Acc holds the streak's tail, which follows the head by P7 of the lifetime: with 0.25 and a
    // lifetime of 2 s it sets off half a second later. Until then it stays at the start.
    p.Acc = f > lag ? from + (to - from) * (f - lag) : from;
    // A stopping streak dies once the tail has arrived as well, without waiting for the fade.
    if (f - lag >= 1.0f && stopAtEnd) {
        p.State = PARTICLE_DEAD;
        return;
    }
    CommonStep(e, p, dt);
}

void UpdateRing(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    float* T = p.TypeState;
    T[T0] += dt * T[T2];
    T[T1] += dt * T[T3];
    T[T4] += dt * T[T6];
    T[T5] += dt * T[T7];
    T[T8] += dt * t.SpinRate;
    T[T10] += dt * P.F(20);
    T[T11] += dt * P.F(21);
    if (t.Flags & EMF_RING_PULSE) {
        // For a pulsing ring T7 is a clock and not a growth rate. T5 is replaced by a value
        // between 0 and P3 that repeats about every 6.28 seconds, so the growth added above has no
        // effect on it.
        T[T7] += dt;
        T[T5] = (std::sin(T[T7]) * 0.5f + 0.5f) * P.F(3);
    }
    // Done before the common step, so the fade already lowers the alpha in this step.
    if (t.RingHeightLimit != 0.0f && T[T5] >= t.RingHeightLimit) FadeOut(p);
    p.Pos = t.Position;
    CommonStep(e, p, dt);
}

void UpdateSpinner(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTypeParams& P = e.Template.TypeParams;
    p.TypeState[T1] += dt * P.F(6);
    p.TypeState[T2] += dt * P.F(5);
    p.Pos = e.Template.Position;
    CommonStep(e, p, dt);
}

void UpdateOrbit(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    float* T = p.TypeState;
    if (t.Flags & EMF_ORBIT_FOLLOW) p.Offset = t.Position;
    // T1 turns the particle around the centre in the horizontal plane, while T2 moves it up and
    // down at its own speed, both over the radius T0.
    p.Pos = p.Offset + Vector3(std::sin(T[T1]) * T[T0], std::cos(T[T1]) * T[T0], std::sin(T[T2]) * T[T0]);
    T[T1] += dt * T[T3];
    T[T2] += dt * T[T4];
    CommonStep(e, p, dt);
}

// The point at parameter s of the Bezier curve through the control points,
// by repeated linear interpolation.
Vector3 BezierPoint(const Vector3* controls, int32_t count, float s) {
    Vector3 work[MAX_CONTROL_POINTS];
    for (int32_t i = 0; i < count; ++i) work[i] = controls[i];
    // Each pass replaces neighbours by the point between them and leaves one point fewer: 0, 10,
    // 20 at s = 0.5 become 5, 15 and then 10. The count must be from 1 to MAX_CONTROL_POINTS. At s
    // = 1 the result is the last control point.
    for (int32_t level = count - 1; level > 0; --level) {
        for (int32_t i = 0; i < level; ++i) work[i] = work[i] + (work[i + 1] - work[i]) * s;
    }
    return work[0];
}

void UpdateBolt(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    const ParticleTypeParams& P = t.TypeParams;
    float* T = p.TypeState;
    if (t.Flags & EMF_BOLT_TO_VIEW) {
        Vector3 view;
        // Uses the start point left by the previous step, or by the spawn. Setting the view-space
        // depth to 0 puts the end point, kept in Vel, in the camera's plane.
        SharedViewMatrix.TransformPoint(view, p.Pos.x, p.Pos.y, p.Pos.z);
        SharedInverseViewMatrix.TransformPoint(p.Vel, view.x, view.y, 0.0f);
    }
    p.Pos = t.Position;
    const uint32_t now = GetSystemTime();
    // The two timers are independent: jitter renews the members' small offsets, reshape computes a
    // new curve. Between due times the members keep their last values.
    const bool jitter = IsDue(now, T[T1]);
    if (jitter) T[T1] = StoreTime(now + Milliseconds(T[T0]));
    const bool reshape = IsDue(now, T[T3]);
    if (reshape) T[T3] = StoreTime(now + Milliseconds(T[T2]));

    // The template's count of control points, kept to what the curve
    // buffer holds.
    int32_t m = P.I(6);
    if (m < MIN_CONTROL_POINTS) m = MIN_CONTROL_POINTS;
    if (m > MAX_CONTROL_POINTS) m = MAX_CONTROL_POINTS;
    // Filled only when the bolt is reshaped, and read below under the same condition.
    Vector3 controls[MAX_CONTROL_POINTS];
    if (reshape) {
        const Vector3 end = p.Vel;
        const float length = (end - p.Pos).Length();
        const Vector3 s = Unit(end - p.Pos);
        controls[0] = p.Pos;
        // The start is exact, while the end lands up to half of P8 off on each axis.
        controls[m - 1] = end + Jitter(P.F(8));
        for (int32_t k = 1; k <= m - 2; ++k) {
            // Inner points stand at k/m of the length, so with 6 control points they lie at 1/6 to
            // 4/6. The scatter grows with the bolt: a length of 600 and a P7 of 0.1 give up to 30
            // either way on each axis.
            controls[k] = p.Pos + s * (static_cast<float>(k) * length / static_cast<float>(m)) + Jitter(length * P.F(7));
        }
    }

    p.Offset = Vector3();
    const int32_t chainCount = P.I(4);
    int32_t k = 1;
    // Stops at the end of the chain or at the count from the spawn, whichever comes first. The
    // last counted member has a parameter of 1 and sits on the bolt's end; a count of 0 skips the
    // loop and with it the division.
    for (Particle* member = p.Next; member != nullptr && k <= chainCount; member = member->Next, ++k) {
        if (reshape) {
            member->Pos = BezierPoint(controls, m, static_cast<float>(k) / static_cast<float>(chainCount));
        }
        if (jitter) {
            const float x = Random01() * P.F(2);
            const float y = Random01() * P.F(2);
            const float z = Random01() * P.F(2);
            member->Offset = Vector3(x, y, z);
        }
    }
    p.Size += dt * P.F(1);
    CommonStep(e, p, dt);
}

void UpdateRibbon(CParticleSystem& e, Particle& p, float dt) {
    const ParticleTemplate& t = e.Template;
    // In the first update the head still has the zero position from its spawn, and shifting then
    // would pass the world origin down the chain. Position and offset move together, so a member
    // keeps the direction that belonged to its place.
    if (t.ChainLength > 1 && p.Age > 0.0f) {
        Vector3 previousPos = p.Pos;
        Vector3 previousOffset = p.Offset;
        for (Particle* member = p.Next; member != nullptr; member = member->Next) {
            const Vector3 ownPos = member->Pos;
            const Vector3 ownOffset = member->Offset;
            member->Pos = previousPos;
            member->Offset = previousOffset;
            previousPos = ownPos;
            previousOffset = ownOffset;
        }
    }
    p.Pos = t.Position;
    p.Offset = t.Direction;
    CommonStep(e, p, dt);
}

}  // namespace

float Random01() { return static_cast<float>(platform::Random()) / static_cast<float>(platform::RANDOM_MAX); }

// The common set-up must come first, because shell and vortex replace the size it sets. The vortex
// alone uses dt and fraction, the latter being the point within the step at which the particle is
// born.
void SpawnParticle(CParticleSystem& emitter, Particle& head, float dt, float fraction) {
    SpawnCommon(emitter, head);
    switch (emitter.Template.EmitterType) {
    case EMITTER_SPRAY: SpawnSpray(emitter, head); break;
    case EMITTER_FOUNTAIN: SpawnFountain(emitter, head); break;
    case EMITTER_JET: SpawnJet(emitter, head); break;
    case EMITTER_SHELL: SpawnShell(emitter, head); break;
    case EMITTER_VORTEX: SpawnVortex(emitter, head, dt, fraction); break;
    case EMITTER_STREAK: SpawnStreak(emitter, head); break;
    case EMITTER_RING: SpawnRing(emitter, head); break;
    case EMITTER_SPINNER: SpawnSpinner(head); break;
    case EMITTER_ORBIT: SpawnOrbit(emitter, head); break;
    case EMITTER_BOLT: SpawnBolt(emitter, head); break;
    case EMITTER_RIBBON: ClearMotion(head); break;
    default: break;
    }
}

void UpdateParticle(CParticleSystem& emitter, Particle& head, float dt) {
    switch (emitter.Template.EmitterType) {
    case EMITTER_SPRAY: UpdateSpray(emitter, head, dt); break;
    case EMITTER_FOUNTAIN: UpdateFountain(emitter, head, dt); break;
    case EMITTER_JET: UpdateJet(emitter, head, dt); break;
    case EMITTER_SHELL: UpdateShell(emitter, head, dt); break;
    case EMITTER_VORTEX: UpdateVortex(emitter, head, dt); break;
    // No common step runs here, so an inert particle does not age, fade or die through this
    // function.
    case EMITTER_INERT: break;
    case EMITTER_STREAK: UpdateStreak(emitter, head, dt); break;
    case EMITTER_RING: UpdateRing(emitter, head, dt); break;
    case EMITTER_SPINNER: UpdateSpinner(emitter, head, dt); break;
    case EMITTER_ORBIT: UpdateOrbit(emitter, head, dt); break;
    case EMITTER_BOLT: UpdateBolt(emitter, head, dt); break;
    case EMITTER_RIBBON: UpdateRibbon(emitter, head, dt); break;
    // Types without motion of their own, such as EMITTER_PLAIN, still fade, change size and
    // animate.
    default: CommonStep(emitter, head, dt); break;
    }
}

// Changes the type parameters in the emitter's own copy; the other types have nothing to advance.
void MoveEmitter(CParticleSystem& emitter, float dt) {
    ParticleTemplate& t = emitter.Template;
    ParticleTypeParams& P = t.TypeParams;
    if (t.EmitterType == EMITTER_SHELL) {
        // The three radii grow at the same speed: with P4 at 20, a step of 0.1 s takes 50 to 52.
        // Live particles follow at once, since UpdateShell reads these slots directly.
        for (int slot = 0; slot < 3; ++slot) P.SetF(slot, P.F(slot) + dt * P.F(4));
        P.SetF(4, P.F(4) + dt * P.F(5));
    } else if (t.EmitterType == EMITTER_VORTEX) {
        // These are start values for particles still to be born: radius and growth, and for the
        // spiral the angle in P16 and height in P19. Particles already alive go on with the values
        // copied at their spawn.
        P.SetF(0, P.F(0) + dt * P.F(12));
        P.SetF(12, P.F(12) + dt * P.F(13));
        P.SetF(17, P.F(17) + dt * P.F(18));
        // Uses the turning speed just updated above, converted from degrees because P16 is in
        // radians.
        P.SetF(16, P.F(16) + P.F(17) * DEGREES_TO_RADIANS * dt);
        P.SetF(20, P.F(20) + dt * P.F(21));
        P.SetF(19, P.F(19) + P.F(20) * dt);
    }
}
