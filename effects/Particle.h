#pragma once

#include <cstdint>

#include "core/math/ColorValue.h"
#include "core/math/Vector3.h"

class CParticleSystem;

// Life states of a particle record; a dead record is free for the next spawn
// that reaches it.
enum ParticleState : int32_t {
    PARTICLE_DEAD = 0,
    PARTICLE_FADING_OUT = 1,
    PARTICLE_STEADY = 2,
    PARTICLE_FADING_IN = 3,
};

// x of Pos of a chain member that the chain has not reached yet: every chain
// drawing stops at such a member.
inline constexpr float PARTICLE_UNSET = 3.4028235e38f;

// One element of an emitter's particle array (the emitter owns the array).
// Chain members other than the head are moved by the head's update only.
struct Particle {
    static constexpr int TYPE_STATE_COUNT = 15;

    // Owning emitter; cleared when the emitter unlinks.
    CParticleSystem* Emitter = nullptr;
    // World position, where the particle is drawn.
    Vector3 Pos;
    // By type: streak start point, orbit centre, vortex offset from the
    // emitter, bolt member jitter, ribbon second point.
    Vector3 Offset;
    // Velocity; by type also the shell's angles, the streak's and the bolt's
    // end point.
    Vector3 Vel;
    // Acceleration; by type also the shell's angular speeds, the streak's
    // tail point, the beam's second point.
    Vector3 Acc;
    ColorValue Color;
    // Fade value multiplied into the colour's alpha when drawn.
    float Alpha = 0.0f;
    float Age = 0.0f;
    // Sprite half-width, ribbon half-width, mesh scale.
    float Size = 0.0f;
    float Rotation = 0.0f;
    float RotationSpeed = 0.0f;
    // Index into gParticleTextures used when drawing.
    int32_t TextureIndex = 0;
    float FrameTime = 0.0f;
    float RampPhase = 0.0f;
    // Proximity glow, recomputed every step.
    float Glow = 0.0f;
    int32_t RenderKind = 0;
    // Next member of the chain; null at the end.
    Particle* Next = nullptr;
    int32_t State = PARTICLE_DEAD;
    // The frame list has reached its tail loop.
    uint8_t TailReached = 0;
    // Per-type working values T0 to T14.
    float TypeState[TYPE_STATE_COUNT] = {};
    // Fountain: where the particle started.
    Vector3 SpawnOrigin;
    float HomingSpeed = 0.0f;
};
