#pragma once

class CD3DRenderer;

// The particle drawing that the renderer's particle pass runs once its
// render states are set. The particle engine installs it while it runs; with
// none installed the pass sets its states and draws nothing. The result (the
// drawing could reach the device) is the drawing's own.
using ParticlePass = bool (*)(CD3DRenderer& renderer);
void SetParticlePass(ParticlePass pass);
ParticlePass GetParticlePass();
