#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/RenderTypes.h"
#include "platform/gfx/detail/RowShare.h"
#include "platform/gfx/detail/SpanLoops.h"
#include "platform/gfx/detail/TexelRows.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gfx {
class Surface;
}

namespace platform::gfx::detail {

class DecodedTexture;

// A vertex after transformation: screen position in pixels (pixel centres
// at whole numbers), depth 0..1, reciprocal w, colour channels 0..255 and
// texture coordinates.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    float r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

// A vertex's screen position in 1/16 pixel, found once for all the
// triangles that share it; usable is false when it cannot be drawn.
struct SnappedVertex {
    int64_t x = 0, y = 0;
    bool usable = false;
};

// A triangle of a batch after snapping and culling: its corners (indices
// into the batch's vertices) in clockwise order, their positions in 1/16
// pixel and the rows it covers within the clip rectangle.
struct BatchTriangle {
    uint32_t corners[3];
    int32_t x[3], y[3];
    int32_t rowFirst, rowLast;
};

// Everything a draw needs to know, resolved from the device's states.
struct PipelineState {
    Surface* target = nullptr;
    Surface* depth = nullptr;  // null: no depth buffer
    Surface* texture = nullptr;
    // Drawing is limited to left <= x < right, top <= y < bottom.
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    bool depthEnable = false;
    bool depthWrite = true;
    CompareFunc depthFunc = CompareFunc::LessEqual;
    uint32_t depthBias = 0;
    CullMode cull = CullMode::CounterClockwise;
    bool blend = false;
    BlendFactor sourceBlend = BlendFactor::One;
    BlendFactor destBlend = BlendFactor::Zero;
    bool alphaTest = false;
    uint32_t alphaRef = 0;
    CompareFunc alphaFunc = CompareFunc::Always;
    bool perspective = true;
    TextureOp colorOp = TextureOp::Modulate;
    TextureArg colorArg1 = TextureArg::Texture;
    TextureArg colorArg2 = TextureArg::Diffuse;
    TextureOp alphaOp = TextureOp::SelectArg1;
    TextureArg alphaArg1 = TextureArg::Texture;
    TextureArg alphaArg2 = TextureArg::Diffuse;
    TextureFilter minFilter = TextureFilter::Point;
    TextureFilter magFilter = TextureFilter::Point;
    // Draws every pixel through the general per-pixel path instead of the
    // specialised span loops; both give the same pixels, so tests compare
    // one against the other.
    bool generalPixelPath = false;
    // The span loops built for this instruction set instead of the fastest
    // that runs here, when it runs here (tests compare them all).
    std::optional<SpanInstructions> spanInstructions;
};

// Draws points, lines and triangles with one pipeline state.
//
// Rules (the same on every run and machine):
// - Pixel (px, py) is sampled at the point (px, py). Vertex positions are
//   snapped to 1/16 pixel; a pixel is inside a triangle when it is strictly
//   inside all three edges, or exactly on an edge that is a top edge (a
//   horizontal edge with the triangle below it) or a left edge. Two
//   triangles sharing an edge therefore never both cover, nor both miss, a
//   pixel on it.
// - Depth, colour and affine texture coordinates are interpolated linearly
//   in screen space; with perspective correction (and every rhw above 0),
//   u × rhw, v × rhw and rhw are interpolated and divided per pixel.
// - A depth word is clamp(z, 0, 1) × 65535 rounded to the nearest whole
//   number, minus the depth bias (not below 0).
// - Blending, modulation and alpha are computed on 8-bit channels:
//   x × y means (x × y + 127) / 255, sums are limited to 255; the result is
//   written to the target truncating each channel to its bits.
// - Texture coordinates wrap. Point filtering takes texel floor(u × width);
//   linear filtering blends the four texels around u × width − 0.5. The
//   minification filter is used when a pixel spans more than one texel.
// - A point covers the pixel nearest to it; a line covers one pixel per
//   step of its longer axis, without its last pixel.
// - A batch of triangles is drawn in order. Drawn by several threads, the
//   rows are dealt out in stripes (eight rows or a power of two more) to a
//   power-of-two number of groups, and each group draws every triangle of
//   the batch within its own stripes, so every pixel still sees the
//   triangles one after another.
//
// The rasteriser keeps its own copy of the state, and reaches pixels with
// Surface::RowForDrawing, so that it can draw from a queue on other threads.
class Rasteriser {
public:
    explicit Rasteriser(const PipelineState& state);

    void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    // Draws count triangles; corners holds three indices into vertices for
    // each.
    void DrawTriangles(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count);
    // For a batch drawn by row groups: the triangles that can reach a
    // pixel, snapped, culled and with their rows; false when there is none.
    // Two triangles that make a texel copy (FindTexelCopy) are drawn as one.
    bool PrepareBatch(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count,
                      std::vector<BatchTriangle>& triangles);
    // Draws the rows of a share of every triangle of a prepared batch, in
    // order. Shares of one stripe height touch disjoint pixels, so they may
    // run on different threads at once.
    void DrawBatchRows(const ScreenVertex* vertices, const BatchTriangle* triangles, uint32_t count,
                       const RowShare& share);
    Surface* Target() const { return state_.target; }
    Surface* DepthBuffer() const { return state_.depth; }
    // Writes a raw pixel value over the rows of a share within an area of a
    // surface, as a colour or depth fill blit does.
    static void FillRows(Surface& surface, const Rect& area, uint32_t raw, const RowShare& share);
    void DrawLine(const ScreenVertex& a, const ScreenVertex& b);
    // Whether two triangles (count 2) make a screen rectangle of whole
    // pixels, split along its diagonal, that lays the texture one texel to a
    // pixel with one diffuse colour, drawn with states that let it be copied
    // (5-6-5 target, 16-bit texture with sides powers of two, point
    // sampling, no perspective, depth test, alpha test or blending, the
    // texel alone or times the diffuse colour). Its pixels are then exactly
    // those the triangles would draw.
    bool FindTexelCopy(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count, TexelCopy& copy) const;
    // The copy PrepareBatch found the batch to be; null for triangles.
    const TexelCopy* BatchCopy() const { return batchCopy_.has_value() ? &*batchCopy_ : nullptr; }
    // Rows drawn so far as copies of texel rows (tests).
    uint32_t TexelRowsDrawn() const { return texelRowsDrawn_.load(std::memory_order_relaxed); }
    void DrawPoint(const ScreenVertex& a);

private:
    // A triangle with usable corners that survives culling: corners in
    // clockwise order, snapped, with its rows in the clip rectangle.
    struct Snapped {
        const ScreenVertex* v[3];
        int64_t X[3], Y[3];
        int64_t rowFirst, rowLast;
    };
    // The triangle of three corners (indices into vertices, whose snapped
    // positions are in snapped); false when it draws no pixel.
    bool SnapTriangle(const ScreenVertex* vertices, const SnappedVertex* snapped, const uint32_t* corners, Snapped& t) const;
    // Draws the rows of a snapped triangle that fall in a share (every row
    // when its groups is 1).
    void DrawSnappedRows(const Snapped& t, const RowShare& share);
    // The span loop for triangles drawn with a filter; null when only the
    // general path draws them.
    SpanLoop ChooseLoop(TextureFilter filter) const;
    void GeneralSpan(const SpanTriangle& triangle, const SpanRowBounds& row);
    void ShadePixel(int32_t x, int32_t y, float z, float r, float g, float b, float a, float u, float v,
                    bool useMinFilter);
    uint32_t Sample(float u, float v, bool useMinFilter) const;

    const PipelineState state_;
    bool textured_ = false;
    bool needsTexture_ = false;
    uint32_t textureWidth_ = 0;
    uint32_t textureHeight_ = 0;
    // Resolved once per draw for the pixel loop.
    const uint8_t* texels_ = nullptr;
    int32_t texelPitch_ = 0;
    uint32_t texelBytes_ = 0;
    const uint32_t* texelTable_ = nullptr;  // 16-bit layouts decode through a table
    uint32_t widthMask_ = 0;                 // size − 1 when a power of two, else 0
    uint32_t heightMask_ = 0;
    uint32_t targetBytes_ = 0;
    bool target565_ = false;
    bool depth16_ = false;
    bool depthOn_ = false;
    std::shared_ptr<const DecodedTexture> decoded_;  // the texture as the span loops read it
    SpanContext context_;
    SpanLoop minLoop_ = nullptr;  // for triangles minified on screen
    SpanLoop magLoop_ = nullptr;
    // The draw's states let triangles laid one texel to a pixel be copied.
    bool texelRows_ = false;
    std::atomic<uint32_t> texelRowsDrawn_{0};
    // The batch PrepareBatch made is this copy.
    std::optional<TexelCopy> batchCopy_;
};

}  // namespace platform::gfx::detail
