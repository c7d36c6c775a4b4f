#pragma once

#include <cstdint>

#include "core/math/ScreenVertex.h"

class Matrix4;
class Vector3;
namespace platform::gfx {
class RenderDevice;
class Surface;
struct ViewportDesc;
}  // namespace platform::gfx

// Drawing helpers of the rendered things.

// A point of world space through a view-projection matrix (row vectors) into
// the viewport, moved by the view's scroll (screenX, screenY) since the
// matrix was made: screen x = (x - clip x) x width / 2 + screenX, screen y =
// (clip y - y) x height / 2 + screenY, depth z, reciprocal w 1.
ScreenVertex ProjectToViewport(const Matrix4& viewProjection, const Vector3& point,
                               const platform::gfx::ViewportDesc& viewport, int screenX, int screenY);

// A square of the half size around the origin of the device's world
// transform, in the plane z = 0, as two triangles (0, 1, 2) and (2, 1, 3)
// in the colour, textured corner to corner. Depth test and depth writes off,
// alpha blending (source alpha, inverse source alpha) on, the texture
// modulated by the colour; no culling, so the square shows from either side.
void DrawGroundSquare(platform::gfx::RenderDevice& device, platform::gfx::Surface* texture, float halfSize,
                      uint32_t colour);
