#pragma once

#include <cstdint>

// Particles that the running emitters listed for drawing since the last
// drawing.
extern int32_t gParticleDrawCount;

// Draws the particles listed since the last drawing, with the render states
// the renderer's particle pass set. True when every listed particle was
// drawn; no emitter lists particles yet, so only an empty list succeeds.
bool RenderParticleEngine();

// Makes room for the emitters and particles; false for counts that are not
// positive. No emitter is ever started yet.
bool InitParticleEngine(int32_t emitterCount, int32_t particleCount);
void ShutdownParticleEngine();
bool IsParticleEngineStarted();
