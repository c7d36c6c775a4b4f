/*
 * Gives effect tests a particle engine with a fixed random seed, a simple template, and ways to
 * look into the global draw list and an emitter's particles. An EngineScope must outlive the
 * emitters that use it, since its destructor shuts the engine down.
 */
#include "tests/effects/EffectsTestSupport.h"

#include <gtest/gtest.h>

#include "effects/CParticleSystem.h"
#include "effects/ParticleEngine.h"
#include "effects/ParticleResource.h"
#include "platform/rand/Random.h"

namespace effectstest {

EngineScope::EngineScope(int32_t emitters, int32_t drawEntries) {
    platform::SeedRandom(1);
    EXPECT_TRUE(InitParticleEngine(emitters, drawEntries));
}

EngineScope::~EngineScope() { ShutdownParticleEngine(); }

ParticleTemplate MakeTemplate(int32_t type, int32_t count, float rate, float lifetime) {
    ParticleTemplate t;
    t.EmitterType = type;
    t.MaxParticles = count;
    t.EmissionRate = rate;
    t.Flags = EMF_NO_FADE_IN;
    t.MaxAlpha = 1.0f;
    t.Lifetime = lifetime;
    t.FadeOutRate = 1.0f;
    t.StartSize = 4.0f;
    ColorFromARGB(t.Color, 0xFFFFFFFFu);
    return t;
}

int ListedParticlesOf(const CParticleSystem& emitter) {
    int listed = 0;
    for (int32_t i = 0; i < gParticleDrawCount; ++i) {
        const Particle* p = gParticleDrawList[i].particle;
        // The serial must match as well, so an entry left by an earlier emitter at the same
        // address is not counted.
        if (p != nullptr && p->Emitter == &emitter && gParticleDrawList[i].serial == emitter.Serial) ++listed;
    }
    return listed;
}

Particle* FirstLive(CParticleSystem& emitter) {
    const int32_t chain = emitter.Template.ChainLength > 0 ? emitter.Template.ChainLength : 1;
    // Looks only at the first particle of each whole chain: with chains of 3 and 8 particles, at 0
    // and 3, since 6 + 3 exceeds 8.
    for (int32_t i = 0; i + chain <= emitter.Template.MaxParticles && i < emitter.GetParticleCount(); i += chain) {
        if (emitter.Particles[i].State != PARTICLE_DEAD) return &emitter.Particles[i];
    }
    return nullptr;
}

void ResetParticleHandles() {
    // Only marks the records as not loaded; no texture reference is given back.
    for (ParticleResource& record : gParticleTextures) record.handle = -1;
    for (ParticleResource& record : gParticleMeshes) record.handle = -1;
}

}  // namespace effectstest
