#include "effects/ParticleEngine.h"

int32_t gParticleDrawCount = 0;

namespace {

int32_t emitterRoom = 0;
int32_t particleRoom = 0;

}  // namespace

bool InitParticleEngine(int32_t emitterCount, int32_t particleCount) {
    if (emitterCount <= 0 || particleCount <= 0) return false;
    emitterRoom = emitterCount;
    particleRoom = particleCount;
    gParticleDrawCount = 0;
    return true;
}

void ShutdownParticleEngine() {
    emitterRoom = 0;
    particleRoom = 0;
    gParticleDrawCount = 0;
}

bool IsParticleEngineStarted() { return emitterRoom > 0 && particleRoom > 0; }

bool RenderParticleEngine() {
    return gParticleDrawCount == 0;
}
