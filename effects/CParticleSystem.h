#pragma once

#include <cstdint>
#include <memory>

#include "core/math/CBoundingBox.h"
#include "core/math/Vector3.h"
#include "effects/Particle.h"
#include "effects/ParticleTemplate.h"

// An emitter: started from a template, whose whole record it copies and then
// changes as it runs, it owns an array of particles, emits new ones at the
// template's rate, moves itself, runs every live particle through the
// behaviour of its emitter type and lists each visible particle for drawing.
// Its owner (a visual effect, a screen) updates it; the engine only keeps it
// in the list of running emitters from Start to Unlink.
//
// Owners read and write the public fields directly: right after Start a
// visual effect adjusts the template copy; Active is cleared to stop emission
// (live particles then run out by their own rules) and set to resume it; an
// emitter is finished when it is not Active and LiveCount is 0.
class CParticleSystem {
public:
    CParticleSystem();
    // Unlinks the emitter.
    ~CParticleSystem();
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    // Copies the template, takes the next serial, allocates trunc(rate) +
    // MaxParticles particle records and joins the running emitters. An
    // emitter that runs is unlinked first. False, leaving the emitter
    // unlinked (a serial is used up all the same), for a particle count or
    // rate of 0, a failed allocation or no free emitter node.
    bool Start(const ParticleTemplate& source);
    // Leaves the running emitters; the particles disappear at once: their
    // draw entries are cancelled and the array is freed.
    void Unlink();
    // One step of dt seconds: emission, flight, emitter motion, the
    // particles' update and their listing for drawing. dt = 0 lists the live
    // particles again without advancing anything.
    void Update(float dt);
    // Flies toward the point: Target = the point, the flight starts from the
    // current position, Velocity = the unit direction x FlightSpeed.
    void AimAt(float x, float y, float z);
    // Stores the direction and builds Orientation from it.
    void SetDirection(const Vector3& direction);
    // Position = origin + PositionOffset.
    void SetPosition(const Vector3& origin);
    // Radius around Position that the particles fill: the shell's largest
    // radius or the vortex radius, plus the start size; 0 for other types.
    float GetExtent() const;

    // Particle records allocated by Start (0 before and after the array).
    int32_t GetParticleCount() const { return particleCount_; }

    uint8_t Active = 0;
    // Particles alive; a chain counts once, by its head.
    int32_t LiveCount = 0;
    // Seconds of emission not yet turned into particles.
    float EmissionCredit = 0.0f;
    std::unique_ptr<Particle[]> Particles;
    uint32_t Serial = 0;
    // Seconds since Start.
    float Age = 0.0f;
    ParticleTemplate Template;
    // Position through the last view matrix.
    Vector3 ViewPosition;
    // Box of the extent around the emitter, and that box in view space.
    CBoundingBox Bounds;
    CBoundingBox ViewBounds;

private:
    void AddGlow();

    int32_t particleCount_ = 0;
};
