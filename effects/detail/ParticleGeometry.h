#pragma once

#include <cstdint>

class CD3DRenderer;
struct Particle;
namespace platform::gfx {
class RenderDevice;
}

// The geometry of each render kind, written into static buffers (nothing is
// allocated while drawing) and drawn in world coordinates through the
// device: sprites, points, meshes, lines, beams, ring bands, spirals,
// camera-facing trails and bolts, discs and ribbons.

// What the drawing of one particle needs beside the particle.
struct ParticleDrawContext {
    CD3DRenderer* renderer = nullptr;
    platform::gfx::RenderDevice* device = nullptr;
    // The particle's packed colour (0xAARRGGBB).
    uint32_t colour = 0;
    // The texture handle the particle draws with (-1 none).
    int32_t textureHandle = -1;
};

// Fills the quad index list and the beam's texture coordinates and starts
// every buffer white with alpha 0 at the origin. True.
bool SetUpParticleDrawing();

// Draws the particle by its render kind. Returns whether the texture set on
// the device is no longer the particle's (after a mesh or a line), so that the
// next particle sets its texture again.
bool DrawParticleByKind(const ParticleDrawContext& context, Particle& particle);

// The packed colour of a particle as the drawing uses it: its alpha times
// its fade value, its own red, green and blue (the emitter template's with
// EMF_EMITTER_RGB), each channel kept within its byte.
uint32_t PackParticleColour(const Particle& particle);
