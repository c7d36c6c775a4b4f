#pragma once

#include <cstdint>
#include <memory>

class CD3DRenderer;
class CParticleSystem;
class Matrix4;
struct Particle;

// The particle engine: the list of running emitters and the draw list into
// which the emitters put their visible particles each time their owners
// update them. The renderer's particle pass sorts and draws the list once a
// frame and empties it. Everything runs on the game thread.

// One particle to draw: its depth key (larger y is drawn first), the
// particle (none for an entry cancelled when its emitter unlinked) and the
// serial of its emitter.
struct ParticleDrawEntry {
    uint16_t key = 0;
    Particle* particle = nullptr;
    uint32_t serial = 0xFFFFFFFF;
};

// A node of the emitter lists (doubly linked, head pointer only). The number
// of nodes is the number of emitters that can run at the same time.
struct EmitterNode {
    CParticleSystem* emitter = nullptr;
    EmitterNode* previous = nullptr;
    EmitterNode* next = nullptr;
};

// Emitters and draw entries of the game's engine.
inline constexpr int32_t PARTICLE_EMITTER_CAPACITY = 250;
inline constexpr int32_t PARTICLE_DRAW_CAPACITY = 10000;

extern int32_t gParticleDrawCapacity;
extern std::unique_ptr<ParticleDrawEntry[]> gParticleDrawList;
extern std::unique_ptr<ParticleDrawEntry[]> gParticleSortScratch;
// Entries appended since the last drawing.
extern int32_t gParticleDrawCount;
// The next emitter serial; after 0xFFFFFFFE it returns to 0, so no emitter
// ever has the serial 0xFFFFFFFF of an empty entry.
extern uint32_t gEmitterSerial;
extern int32_t gEmitterCapacity;
// Running emitters, most recently started first.
extern EmitterNode* gActiveEmitters;
// Free nodes, taken last-in first-out.
extern EmitterNode* gFreeEmitterNodes;
// The render states the particle pass has in force: destination blend ONE,
// depth test off.
extern uint8_t gParticleAdditiveSet;
extern uint8_t gParticleDepthTestOff;

// Builds the template table, makes the draw list, its sort buffer and the
// emitter nodes, runs the drawing set-ups and installs RenderParticleEngine
// as the renderer's particle pass. False (logged) for capacities below 1 or
// a failed allocation; what was allocated stays for the shutdown. An engine
// made earlier is released first.
bool InitParticleEngine(int32_t emitterCapacity, int32_t drawCapacity);
// Frees the draw lists and every node and takes the particle pass back out.
// Emitters and their particles belong to their owners and are not touched.
void ShutdownParticleEngine();
// True between a successful InitParticleEngine and ShutdownParticleEngine.
bool IsParticleEngineStarted();
// Gives every running emitter its view-space position and boxes (view: a
// row-vector 4 x 4 matrix). Called once a frame by the world.
void TransformParticleEngine(const Matrix4& view);
// Sorts the listed particles far to near and draws them through the
// renderer's device, with the render states the renderer's particle pass set;
// then the list is empty. False, with the list untouched, when the renderer
// has no device; true otherwise.
bool RenderParticleEngine(CD3DRenderer& renderer);

// The ground height under a point of the current level, for particles that
// snap to the ground. Null (the default) leaves such particles at the height
// they were spawned at.
using ParticleGroundHeight = float (*)(float x, float y, float z);
void SetParticleGroundHeight(ParticleGroundHeight source);
ParticleGroundHeight GetParticleGroundHeight();
