#include "effects/ParticleEngine.h"

int32_t gParticleDrawCount = 0;

bool RenderParticleEngine() {
    return gParticleDrawCount == 0;
}
