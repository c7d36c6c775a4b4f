#pragma once

#include <cstdint>

// Particles that the running emitters listed for drawing since the last
// drawing.
extern int32_t gParticleDrawCount;

// Draws the particles listed since the last drawing, with the render states
// the renderer's particle pass set. True when every listed particle was
// drawn; no emitter lists particles yet, so only an empty list succeeds.
bool RenderParticleEngine();
