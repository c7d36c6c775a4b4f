#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/detail/RowShare.h"
#include "platform/gfx/detail/SpanLoops.h"

#include <cstdint>

namespace platform::gfx {
class Surface;
}

// Triangles that lay their texture on the screen one texel to a pixel,
// point sampled, with no depth test, alpha test or blending: the painted
// backdrop's tiles. A row of such a triangle is a run of consecutive texels
// of one texture row, drawn as a copy (the texture alone, or modulated by a
// white diffuse colour) or as a tinted copy, giving exactly the pixels of
// the span loops and of the general per-pixel path.
namespace platform::gfx::detail {

// Largest texel column or row (in size) a copy may start from and still
// step exactly, one texel at a time, in single-precision coordinates.
constexpr float kTexelRowLimit = 4194304.0f;

// A whole screen rectangle drawn from a texture one texel to a pixel with
// one diffuse colour: two triangles that share its diagonal.
struct TexelCopy {
    Surface* target = nullptr;          // 5-6-5
    const Surface* texture = nullptr;   // 16-bit colour layout, sides powers of two
    Rect area;                          // the pixels drawn, inside the clip rectangle
    int32_t column = 0, row = 0;        // texel of the area's top-left pixel, before wrapping
    bool tinted = false;                // the texel is modulated by r, g, b
    uint32_t r = 255, g = 255, b = 255;
};

// Draws the rows of a copy that fall in a share's stripes. Returns the rows
// drawn.
uint32_t CopyTexelRows(const TexelCopy& copy, const RowShare& share);

// Whether a triangle's planes step one texel to the right per pixel and
// stay on one texture row along a row (dx of u × width is 1, dx of v is 0),
// without perspective. The draw's states are the caller's to check.
bool StepsOneTexelPerPixel(const SpanContext& context, const SpanTriangle& triangle);

// Draws the rows of such a triangle into a 5-6-5 target from the context's
// decoded texels; the colour is the texel (Combine::Texture) or the texel
// times the diffuse colour (Combine::TextureDiffuse). A row whose first
// pixel does not fall exactly on a texel is handed to `fallback` (a span
// loop for the same draw). Returns the rows drawn as copies.
uint32_t DrawTexelRows(const SpanContext& context, const SpanTriangle& triangle, SpanLoop fallback);

}  // namespace platform::gfx::detail
