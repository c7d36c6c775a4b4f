#pragma once

#include <cstdint>

#include "effects/ParticleTemplate.h"

class CParticleSystem;
struct Particle;

namespace effectstest {

// The particle engine, made for a test's lifetime (the game's sizes unless
// given) with the shared generator seeded; released afterwards.
class EngineScope {
public:
    explicit EngineScope(int32_t emitters = 250, int32_t drawEntries = 10000);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
};

// A startable template of the type: count particle records, the rate, single
// particles that start steady at full alpha and live for the lifetime.
ParticleTemplate MakeTemplate(int32_t type, int32_t count, float rate, float lifetime = 10.0f);

// Entries of the draw list whose particle belongs to the emitter.
int ListedParticlesOf(const CParticleSystem& emitter);

// The first head particle of the emitter that is alive, or null.
Particle* FirstLive(CParticleSystem& emitter);

// Puts every texture and mesh record's handle back to -1, as defined.
void ResetParticleHandles();

}  // namespace effectstest
