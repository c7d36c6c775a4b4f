#pragma once

class CParticleSystem;
struct Particle;

// What happens to a particle, by the emitter's type: the set-up every new
// head particle gets, then the type's own set-up, and each step the type's
// update, which ends in the step shared by every type (fading, size, colour
// ramp, texture frames, rotation, homing). Chain members other than the head
// are moved by the head's update only.

// A fresh number from the shared generator in [0, 1].
float Random01();

// The common and the type's spawn set-up of a head particle. The vortex
// also takes the step's dt and the fraction of this step's emissions still to
// come (1 for the first particle of the step).
void SpawnParticle(CParticleSystem& emitter, Particle& head, float dt, float fraction);
// The type's update of a live head particle and the common step; dt in
// seconds. Afterwards the head may be dead.
void UpdateParticle(CParticleSystem& emitter, Particle& head, float dt);
// The emitter's own motion of one step: the shell grows its radii, the
// vortex advances its radius and spiral.
void MoveEmitter(CParticleSystem& emitter, float dt);
