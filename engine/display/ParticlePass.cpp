/*
 * Holds one replaceable function pointer, null until a pass is installed.
 */
#include "engine/display/ParticlePass.h"

namespace {

ParticlePass installedPass = nullptr;

}  // namespace

void SetParticlePass(ParticlePass pass) { installedPass = pass; }

ParticlePass GetParticlePass() { return installedPass; }
