#pragma once

#include <cstdint>

// States, matrices, viewports and vertex layouts of the 3D device.
namespace platform::gfx {

// Render states. Values are plain 32-bit numbers: booleans 0 or 1, or one of
// the enums below. Defaults in brackets.
enum class RenderState : uint32_t {
    DepthEnable,         // depth test and depth writes at all [1 when a depth buffer is attached]
    DepthWrite,          // write passing depths [1]
    DepthFunc,           // CompareFunc [LessEqual]
    DepthBias,           // 0..16: a fragment's depth word is lowered by this much before the test [0]
    Cull,                // CullMode [CounterClockwise]
    BlendEnable,         // alpha blending [0]
    SourceBlend,         // BlendFactor [One]
    DestBlend,           // BlendFactor [Zero]
    AlphaTestEnable,     // [0]
    AlphaRef,            // 0..255 [0]
    AlphaFunc,           // CompareFunc [Always]
    TexturePerspective,  // perspective-correct texture coordinates [1]
    Antialias,           // accepted, no effect [0]
    Count
};

enum class CompareFunc : uint32_t {
    Never = 1,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always,
};

// Which screen winding is removed. Winding is seen on screen (y down):
// Clockwise removes triangles whose corners run clockwise.
enum class CullMode : uint32_t {
    None = 1,
    Clockwise,
    CounterClockwise,
};

enum class BlendFactor : uint32_t {
    Zero = 1,
    One,
    SourceColor,
    InverseSourceColor,
    SourceAlpha,
    InverseSourceAlpha,
    DestAlpha,
    InverseDestAlpha,
    DestColor,
    InverseDestColor,
};

// Texture stage states (stage 0 draws; other stages are stored and ignored).
enum class TextureStageState : uint32_t {
    ColorOp,    // TextureOp [Modulate]
    ColorArg1,  // TextureArg [Texture]
    ColorArg2,  // TextureArg [Diffuse]
    AlphaOp,    // TextureOp [SelectArg1]
    AlphaArg1,  // TextureArg [Texture]
    AlphaArg2,  // TextureArg [Diffuse]
    MinFilter,  // TextureFilter [Point]
    MagFilter,  // TextureFilter [Point]
    Count
};

enum class TextureOp : uint32_t {
    Disable = 1,  // the stage passes the diffuse colour through
    SelectArg1,
    SelectArg2,
    Modulate,     // arg1 × arg2
};

// A stage argument. With no texture set, Texture reads as opaque white, so
// that untextured drawing shows the diffuse colour.
enum class TextureArg : uint32_t {
    Diffuse = 0,
    Current = 1,  // the previous stage's result: the diffuse colour for stage 0
    Texture = 2,
};

enum class TextureFilter : uint32_t {
    Point = 1,
    Linear = 2,
};

enum class TransformKind : uint32_t {
    World = 1,
    View = 2,
    Projection = 3,
};

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// A 4 × 4 matrix used with row vectors: a point (x, y, z, 1) is multiplied on
// the left, so the translation sits in row 3.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// The render area and the clip volume. Untransformed vertices map as
//   screen x = x + (X / W − clipX) / clipWidth × width
//   screen y = y + (clipY − Y / W) / clipHeight × height
//   depth    = (Z / W − minZ) / (maxZ − minZ)
// and are clipped to clipX..clipX+clipWidth, clipY−clipHeight..clipY and
// minZ..maxZ. Every draw and clear is limited to (x, y, width, height).
struct ViewportDesc {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float clipX = -1.0f;
    float clipY = 1.0f;
    float clipWidth = 2.0f;
    float clipHeight = 2.0f;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// Vertex layout bits. A vertex holds, in this order: the position (3 floats,
// or 4 with VERTEX_XYZRHW: screen x, y, depth z and reciprocal w), the normal
// (3 floats), the diffuse colour (32-bit 0xAARRGGBB; opaque white when
// absent), the specular colour (32-bit; read past, not used) and one pair of
// texture coordinates u, v (floats; 0 when absent). The game uses six
// combinations: 0x142, 0x144, 0x044, 0x042, 0x152 and 0x1D2.
inline constexpr uint32_t VERTEX_XYZ = 0x002u;
inline constexpr uint32_t VERTEX_XYZRHW = 0x004u;
inline constexpr uint32_t VERTEX_NORMAL = 0x010u;
inline constexpr uint32_t VERTEX_DIFFUSE = 0x040u;
inline constexpr uint32_t VERTEX_SPECULAR = 0x080u;
inline constexpr uint32_t VERTEX_TEX1 = 0x100u;

// Bytes per vertex of a layout, or 0 when the layout is not supported (no
// position, both position kinds, or unknown bits).
uint32_t VertexStride(uint32_t layout);

// Flags of the draw calls: accepted and ignored (there is no hardware
// lighting, so every vertex is drawn with its own colour).
inline constexpr uint32_t DRAW_DO_NOT_LIGHT = 0x00000001u;
inline constexpr uint32_t DRAW_DO_NOT_UPDATE_EXTENTS = 0x00000002u;

// Flags of RenderDevice::Clear.
inline constexpr uint32_t CLEAR_TARGET = 0x00000001u;
inline constexpr uint32_t CLEAR_DEPTH = 0x00000002u;

}  // namespace platform::gfx
