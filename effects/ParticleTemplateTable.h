#pragma once

#include "effects/ParticleTemplate.h"

// The catalogue of every emitter the game can show, numbered 0 to 521. The
// visual-effect definitions name templates by number; starting an effect
// copies a template whole into a new emitter. Templates that no build step
// writes keep the cleared state and cannot be started.
inline constexpr int PARTICLE_TEMPLATE_COUNT = 522;
extern ParticleTemplate gParticleTemplates[PARTICLE_TEMPLATE_COUNT];

// Clears the table (every field 0, ChainLength 1, FadeInRate 1.0) and writes
// the templates in their fixed order; a template written twice keeps the
// later values. The particle engine's start-up runs it.
void BuildParticleTemplates();
