#pragma once

#include <cstddef>
#include <cstdint>

#include "core/math/ScreenVertex.h"
#include "platform/gfx/RenderTypes.h"

class CFigureOwner;
struct FigureTexCoord;
struct SkinCommand;
struct SkinCornerList;
struct SkinMovedVertex;
namespace platform::gfx {
class RenderDevice;
}

// Vertex records in the byte layouts the device reads.
struct SkinWorldVertex {  // position, colour, one texture: 24 bytes
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};
struct SkinColourVertex {  // position, colour: 16 bytes
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t colour = 0;
};
struct SkinScreenColourVertex {  // screen position with rhw, colour: 20 bytes
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 0.0f;
    uint32_t colour = 0;
};
static_assert(sizeof(SkinWorldVertex) == 24 && sizeof(SkinColourVertex) == 16 && sizeof(SkinScreenColourVertex) == 20,
              "the device reads these layouts byte for byte");

inline constexpr uint32_t SKIN_LAYOUT_WORLD =
    platform::gfx::VERTEX_XYZ | platform::gfx::VERTEX_DIFFUSE | platform::gfx::VERTEX_TEX1;
inline constexpr uint32_t SKIN_LAYOUT_COLOUR = platform::gfx::VERTEX_XYZ | platform::gfx::VERTEX_DIFFUSE;
inline constexpr uint32_t SKIN_LAYOUT_SCREEN =
    platform::gfx::VERTEX_XYZRHW | platform::gfx::VERTEX_DIFFUSE | platform::gfx::VERTEX_TEX1;
inline constexpr uint32_t SKIN_LAYOUT_SCREEN_COLOUR = platform::gfx::VERTEX_XYZRHW | platform::gfx::VERTEX_DIFFUSE;

// Entries of the process-wide buffers of the screen-space draws; a mesh may
// not have more vertices nor a command more corners.
inline constexpr int SKIN_SCREEN_BUFFER_SIZE = 2000;

// The buffers the screen-space draws share with the rest of the renderer,
// one draw at a time: its pre-transformed textured vertices and its vertex
// stamp table, with the skins' own corner table (per mesh vertex, the corner
// holding its projected position) and pre-transformed coloured vertices.
ScreenVertex* GetSkinScreenVertices();
SkinScreenColourVertex* GetSkinScreenColourVertices();
// Starts a new command: a stamp no vertex carries yet.
uint32_t NextSkinVertexStamp();
uint32_t* GetSkinVertexStamps();
uint16_t* GetSkinVertexCorners();

// How the viewport maps clip space to the screen: screen x = (X - clipX) x
// halfWidth + left, screen y = (clipY - Y) x halfHeight + top.
struct SkinViewport {
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float clipX = 0.0f;
    float clipY = 0.0f;
    float left = 0.0f;
    float top = 0.0f;
};
bool GetSkinViewport(platform::gfx::RenderDevice& device, SkinViewport& out);

// view x projection of the device (row vectors; element 4r + c).
bool GetSkinViewProjection(platform::gfx::RenderDevice& device, float out[16]);
// p x matrix (no division by w) into clip x, y, z.
void TransformSkinPoint(const float matrix[16], const float p[3], float out[3]);

// The tint packed as ARGB, each channel x 255 truncated (clamped to 0..1
// first).
uint32_t PackSkinTint(const CFigureOwner& owner);
// The owner's alpha x 255, truncated, clamped to 0..255.
uint32_t SkinOwnerAlphaByte(const CFigureOwner& owner);

// Stage 0 modulates texture and diffuse for colour and alpha, linear
// filters, no perspective correction, alpha blending off with source alpha
// and inverse source alpha factors.
void SetSkinScreenStates(platform::gfx::RenderDevice& device);
// Sets the texture of a texture command and the blending it needs: a
// texture with an alpha channel or an owner alpha below 1 makes the owner
// translucent for good; a translucent owner blends and alpha-tests. A
// texture that is not found is logged to the texture log and drawn as none.
void SelectSkinTexture(platform::gfx::RenderDevice& device, CFigureOwner& owner, int textureId,
                       const char* textureName);

// Strips and lists are the polygon commands; the device primitive of each.
bool IsSkinPolygon(uint32_t kind);
platform::gfx::PrimitiveType SkinPrimitiveOf(uint32_t kind);

// What the game state asks of the skins; without a game state, play at the
// lowest detail.
bool IsSkinInFrontEnd();
int SkinShadowDetail();
int SkinActorDetail();

// A polygon command's corners can be drawn without reading outside a list
// or a buffer: as many texture as vertex corners, at most maxCorners, each
// naming an existing vertex and texture coordinate. Otherwise one log line,
// "<where> : (ERROR) : <what> <number> command <command> ...", and false.
bool CheckSkinCorners(const SkinCornerList& corners, size_t vertexCount, size_t texCoordCount, size_t maxCorners,
                      const char* where, const char* what, int number, size_t command);

// For a command that is not a texture command: true for a polygon to draw,
// false for one to pass over. A texture-state command is passed over
// quietly, a command of unknown kind with a line in the texture log; a
// polygon drawn before any texture was set gets a line there too.
bool IsSkinPolygonToDraw(const SkinCommand& command, const CFigureOwner& owner, bool textureSet);

// The skin's own texture id for a texture command: a reference of its own
// on every texture the cache loaded; a texture that failed to load stays
// without one.
int TakeSkinTextureRef(const SkinCommand& command);

// The corners of a polygon command as world vertices: each corner's moved
// vertex (position and colour) with its texture coordinate.
void FillSkinWorldCorners(const SkinCornerList& corners, const SkinMovedVertex* vertices,
                          const FigureTexCoord* texCoords, SkinWorldVertex* out);

// The see-through silhouette: the texture modulated by the diffuse colour,
// the diffuse alpha, blending with the given factors, drawn only where the
// depth buffer holds something nearer, without writing depth; no texture
// set yet.
void SetSkinSilhouetteStates(platform::gfx::RenderDevice& device, platform::gfx::BlendFactor source,
                             platform::gfx::BlendFactor destination);
