#pragma once

#include <array>
#include <cstdint>

namespace platform::gfx {
class RenderDevice;
class Surface;
}  // namespace platform::gfx

// A textured rectangle of the screen drawn straight through the display's 3D
// device: pre-transformed vertices (z 1, rhw 1) with one colour, the texture
// coordinates u from left to right and v at the top and at the bottom.
struct sScreenQuad {
    float left = 0.0f;
    float top = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float u0 = 0.0f;
    float u1 = 1.0f;
    float vTop = 0.0f;
    float vBottom = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

// One corner of a screen quad with its own colour and texture coordinates.
struct sScreenCorner {
    float x = 0.0f;
    float y = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};

// The display's 3D device, null without one.
platform::gfx::RenderDevice* ScreenQuadDevice();
// Begins a scene for screen quads: depth test and writes off, colour and
// alpha = texture x vertex colour, linear filtering, alpha blending (source
// alpha over) when asked. False (nothing begun) when the scene cannot begin.
bool BeginQuadScene(platform::gfx::RenderDevice& device, bool blend);
// Ends the scene: alpha blending off, the depth test on with less-or-equal,
// depth writes off.
void EndQuadScene(platform::gfx::RenderDevice& device);
// Draws the quad with the texture (null: none) as two triangles.
void DrawScreenQuad(platform::gfx::RenderDevice& device, platform::gfx::Surface* texture, const sScreenQuad& quad);
// Draws a quad of four corners, in the order top-left, top-right,
// bottom-left, bottom-right of its texture, as two triangles.
void DrawShadedQuad(platform::gfx::RenderDevice& device, platform::gfx::Surface* texture,
                    const std::array<sScreenCorner, 4>& corners);
// The surface of a texture id of the texture manager; null for -1, an id
// that names nothing or without a texture manager.
platform::gfx::Surface* QuadTexture(int32_t textureId);
// Takes a reference on a texture of the texture folder; -1 without a
// texture manager or when it cannot be loaded.
int32_t AddQuadTexture(const char* name);
// Drops the reference and sets the id to -1; nothing for -1.
void ReleaseQuadTexture(int32_t& textureId);
