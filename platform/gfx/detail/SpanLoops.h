#pragma once

#include "platform/gfx/RenderTypes.h"

#include <cstdint>

// The rasteriser's specialised span loops: the rows of triangles drawn into
// 5-6-5 targets with a 16-bit depth buffer (or none) from 16-bit textures
// whose sides are powers of two. They give exactly the pixels of the
// rasteriser's general per-pixel path, several pixels at a time.
namespace platform::gfx::detail {

// How stage 0 makes a colour or alpha channel from the texel (T) and the
// diffuse colour (D).
enum class Combine : uint8_t { Texture, Diffuse, TextureTexture, TextureDiffuse, DiffuseDiffuse };
enum class SpanFilter : uint8_t { None, Point, Linear };
enum class SpanBlend : uint8_t { Off, SourceAlpha, General };

// The instruction sets the span loops are built for: plain C++ (one pixel
// at a time, for any processor), SSE2 (four pixels, every x86-64
// processor) and AVX2 (eight pixels, chosen when the processor has it).
enum class SpanInstructions : uint8_t { Portable, Sse2, Avx2 };

// The interpolated attributes of a pixel, in this order.
enum SpanAttribute : uint8_t { SPAN_Z, SPAN_U, SPAN_V, SPAN_W, SPAN_B, SPAN_G, SPAN_R, SPAN_A, SPAN_ATTRIBUTES };

// Pixels left..right of row y.
struct SpanRowBounds {
    int32_t y, left, right;
};

// Rows of one triangle. Attribute k of pixel (x, y) of a row is
// start[k] = at0[k] + dx[k] × fx + dy[k] × fy, fx = x − x0, fy = y − y0
// (as floats from exact doubles) at the row's left pixel; each pixel after
// it adds dx[k], one addition at a time, so that every way of drawing the
// row sees the same values.
struct SpanTriangle {
    uint16_t* target = nullptr;  // pixel 0 of row 0
    int32_t targetPitch = 0;     // in pixels
    uint16_t* depth = nullptr;   // depth word 0 of row 0; null without depth test
    int32_t depthPitch = 0;
    bool perspective = false;  // u, v are u × rhw, v × rhw and w is rhw
    bool useMinFilter = false;
    double x0 = 0, y0 = 0;
    // The planes are left unset here: the rasteriser sets every attribute
    // of them for each triangle, without clearing them first.
    float at0[SPAN_ATTRIBUTES];
    float dx[SPAN_ATTRIBUTES];
    float dy[SPAN_ATTRIBUTES];
    const SpanRowBounds* rows = nullptr;
    int32_t rowCount = 0;
};

// The states of a draw as the span loops take them.
struct SpanContext {
    int32_t rowWidth = 0;  // pixels in a row of the target and depth buffer
    bool depthTest = false;
    bool depthWrite = false;
    CompareFunc depthFunc = CompareFunc::LessEqual;
    int32_t depthBias = 0;  // at most 65536, which leaves every depth word 0
    bool alphaTest = false;
    CompareFunc alphaFunc = CompareFunc::Always;
    int32_t alphaRef = 0;  // at most 256, above every alpha
    Combine colorCombine = Combine::TextureDiffuse;
    Combine alphaCombine = Combine::Texture;
    BlendFactor sourceBlend = BlendFactor::One;
    BlendFactor destBlend = BlendFactor::Zero;
    // Texel (x, y) is the 0xAARRGGBB word at texels + (y & maskY) ×
    // texelPitch + (x & maskX), and the next word is texel (x + 1, y),
    // wrapping round (see DecodedTexture).
    const uint32_t* texels = nullptr;
    int32_t texelPitch = 0;
    int32_t maskX = 0, maskY = 0;
    float width = 0, height = 0;
};

using SpanLoop = void (*)(const SpanContext& context, const SpanTriangle& triangle);

// True when this build has the loops for the instruction set and this
// processor can run them.
bool SpanInstructionsRun(SpanInstructions instructions);
// The widest instruction set that runs here.
SpanInstructions FastestSpanInstructions();
// The loop for a filter and a blend with an instruction set; null when the
// instruction set does not run here.
SpanLoop FindSpanLoop(SpanInstructions instructions, SpanFilter filter, SpanBlend blend);

// The loops of one instruction set; null where this build has none.
SpanLoop PortableSpanLoop(SpanFilter filter, SpanBlend blend);
SpanLoop Sse2SpanLoop(SpanFilter filter, SpanBlend blend);
SpanLoop Avx2SpanLoop(SpanFilter filter, SpanBlend blend);

}  // namespace platform::gfx::detail
