/*
 * Provides the steps a skin draw is built from: fetching viewport and matrices, selecting textures
 * and blending, checking a command's corners and filling vertices from them. Corner lists have to
 * pass CheckSkinCorners before FillSkinWorldCorners reads through them. Screen-space work uses
 * process-wide buffers and a stamp counter, so one draw must finish with them before another
 * begins. Device states set here stay in force until something else sets them, and translucency is
 * remembered in the owner's skinMemo between calls.
 */
#include "engine/figure/detail/SkinDraw.h"

#include <cstring>

#include "core/DebugLog.h"
#include "core/sGameState.h"
#include "engine/display/RenderMatrix.h"
#include "engine/display/TextureStages.h"
#include "engine/figure/CFigureOwner.h"
#include "engine/figure/CFigureTextureSource.h"
#include "engine/figure/FigureGeometry.h"
#include "engine/figure/SkinMovedVertex.h"
#include "engine/scene/SharedScreenVertices.h"
#include "engine/textures/ImagePixelFormat.h"
#include "platform/gfx/RenderDevice.h"

using platform::gfx::BlendFactor;
using platform::gfx::CompareFunc;
using platform::gfx::PrimitiveType;
using platform::gfx::RenderDevice;
using platform::gfx::RenderState;
using platform::gfx::TextureArg;
using platform::gfx::TextureFilter;
using platform::gfx::TextureOp;
using platform::gfx::TextureStageState;

namespace {

// The getters below hand out bare pointers, so the sizes are tied together at compile time: a mesh
// within the skin limit also fits the shared tables.
static_assert(SHARED_SCREEN_VERTEX_COUNT >= SKIN_SCREEN_BUFFER_SIZE && VERTEX_STAMP_COUNT >= SKIN_SCREEN_BUFFER_SIZE,
              "the renderer's shared buffers hold a whole mesh");

SkinScreenColourVertex screenColourVertices[SKIN_SCREEN_BUFFER_SIZE];
uint16_t vertexCorners[SKIN_SCREEN_BUFFER_SIZE];

}  // namespace

ScreenVertex* GetSkinScreenVertices() {
    return GetSharedScreenVertices();
}

SkinScreenColourVertex* GetSkinScreenColourVertices() {
    return screenColourVertices;
}

// A vertex whose table entry equals the current stamp was already handled in this command, so
// moving the counter on invalidates the whole table without clearing it. The counter goes with the
// shared table, so take new stamps here instead of keeping a private count.
uint32_t NextSkinVertexStamp() {
    ++VertexStampCounter;
    if (VertexStampCounter == 0) {
        // After a wrap old stamps could match again: start from a clean table.
        std::memset(VertexStamps, 0, sizeof VertexStamps);
        // Cleared entries hold 0, so 0 cannot serve as a live stamp and the count resumes at 1.
        VertexStampCounter = 1;
    }
    return VertexStampCounter;
}

uint32_t* GetSkinVertexStamps() {
    return VertexStamps;
}

uint16_t* GetSkinVertexCorners() {
    return vertexCorners;
}

bool GetSkinViewport(RenderDevice& device, SkinViewport& out) {
    platform::gfx::ViewportDesc viewport;
    // A zero clip size would divide by zero below; on false, out keeps what it held.
    if (device.GetViewport(viewport) != platform::gfx::RESULT_OK || viewport.width == 0 || viewport.height == 0 ||
        viewport.clipWidth == 0.0f || viewport.clipHeight == 0.0f) {
        return false;
    }
    // An 800 pixel wide viewport with clipX -1 and clipWidth 2 gives a halfWidth of 400, so clip x
    // 0 lands 400 pixels right of left.
    out.halfWidth = static_cast<float>(viewport.width) / viewport.clipWidth;
    out.halfHeight = static_cast<float>(viewport.height) / viewport.clipHeight;
    out.clipX = viewport.clipX;
    out.clipY = viewport.clipY;
    out.left = static_cast<float>(viewport.x);
    out.top = static_cast<float>(viewport.y);
    return true;
}

bool GetSkinViewProjection(RenderDevice& device, float out[16]) {
    platform::gfx::Matrix4x4 view;
    platform::gfx::Matrix4x4 projection;
    if (device.GetTransform(platform::gfx::TransformKind::View, view) != platform::gfx::RESULT_OK ||
        device.GetTransform(platform::gfx::TransformKind::Projection, projection) != platform::gfx::RESULT_OK) {
        return false;
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // View stands on the left because points are row vectors: they pass through the
                // view first, then the projection.
                sum += view.m[r][k] * projection.m[k][c];
            }
            out[4 * r + c] = sum;
        }
    }
    return true;
}

void TransformSkinPoint(const float matrix[16], const float p[3], float out[3]) {
    for (int c = 0; c < 3; ++c) {
        out[c] = p[0] * matrix[c] + p[1] * matrix[4 + c] + p[2] * matrix[8 + c] + matrix[12 + c];
    }
}

uint32_t PackSkinTint(const CFigureOwner& owner) {
    return ColorToARGB(owner.GetTint());
}

uint32_t SkinOwnerAlphaByte(const CFigureOwner& owner) {
    // Alpha is packed into the top byte, which the shift brings down; the colour arguments play no
    // part.
    return ColorToARGB(owner.GetAlpha(), 0.0f, 0.0f, 0.0f) >> 24;
}

void SetSkinScreenStates(RenderDevice& device) {
    device.SetRenderState(RenderState::BlendEnable, 0u);
    SetModulateStage(device);
    // The factors are set even though blending is off, so SelectSkinTexture only has to switch
    // BlendEnable on for a translucent owner.
    device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
    device.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
}

void SelectSkinTexture(RenderDevice& device, CFigureOwner& owner, int textureId, const char* textureName) {
    uint32_t formatId = 0;
    // Without an id or a known format this block is skipped, and the blend states of the previous
    // command stay in force.
    if (textureId != -1 && GetFigureTextureFormatId(textureId, formatId)) {
        const bool alphaChannel =
            formatId == IMAGE_FORMAT_1555 || formatId == IMAGE_FORMAT_4444 || formatId == IMAGE_FORMAT_8888;
        if (alphaChannel || owner.GetAlpha() < 1.0f) {
            owner.skinMemo.translucent = 1;
        }
        if (owner.skinMemo.translucent != 0) {
            device.SetRenderState(RenderState::BlendEnable, 1u);
            // A reference of 1 with GreaterEqual drops just the pixels whose alpha is 0.
            device.SetRenderState(RenderState::AlphaRef, 1u);
            device.SetRenderState(RenderState::AlphaTestEnable, 1u);
            device.SetRenderState(RenderState::AlphaFunc, CompareFunc::GreaterEqual);
        } else {
            device.SetRenderState(RenderState::BlendEnable, 0u);
            device.SetRenderState(RenderState::AlphaTestEnable, 0u);
        }
    }
    // The lookup runs for an id of -1 too, and a null result is still bound, so the previous
    // texture does not linger on stage 0.
    platform::gfx::Surface* texture = GetFigureTexture(textureId);
    if (texture == nullptr) {
        WriteFigureTextureLog("Model %i : texture %i (%s) not found\n", owner.GetModelNumber(), textureId,
                              textureName != nullptr ? textureName : "");
    }
    device.SetTexture(0, texture);
}

bool IsSkinPolygon(uint32_t kind) {
    return kind == SKIN_COMMAND_STRIP || kind == SKIN_COMMAND_LIST;
}

PrimitiveType SkinPrimitiveOf(uint32_t kind) {
    // Any kind other than a strip maps to a list, so IsSkinPolygon has to have accepted the kind
    // first.
    return kind == SKIN_COMMAND_STRIP ? PrimitiveType::TriangleStrip : PrimitiveType::TriangleList;
}

bool IsSkinInFrontEnd() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->gameMode == GAME_MODE_FRONT_END;
}

int SkinShadowDetail() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->shadowDetail : 0;
}

int SkinActorDetail() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->actorDetail : 0;
}

bool CheckSkinCorners(const SkinCornerList& corners, size_t vertexCount, size_t texCoordCount, size_t maxCorners,
                      const char* where, const char* what, int number, size_t command) {
    // Equal list lengths are what let the loop below index textureIndices with the same k.
    if (corners.vertexIndices.size() != corners.textureIndices.size() || corners.vertexIndices.size() > maxCorners) {
        DebugLog("%s : (ERROR) : %s %d command %zu has %zu corners\n", where, what, number, command,
                 corners.vertexIndices.size());
        return false;
    }
    for (size_t k = 0; k < corners.vertexIndices.size(); ++k) {
        const int32_t vertex = corners.vertexIndices[k];
        const int32_t coordinate = corners.textureIndices[k];
        if (vertex < 0 || static_cast<size_t>(vertex) >= vertexCount || coordinate < 0 ||
            static_cast<size_t>(coordinate) >= texCoordCount) {
            DebugLog("%s : (ERROR) : %s %d command %zu corner %zu names vertex %d and texture coordinate %d\n",
                     where, what, number, command, k, vertex, coordinate);
            return false;
        }
    }
    return true;
}

bool IsSkinPolygonToDraw(const SkinCommand& command, const CFigureOwner& owner, bool textureSet) {
    if (command.kind == SKIN_COMMAND_TEXTURE_STATE) {
        return false;
    }
    if (!IsSkinPolygon(command.kind)) {
        WriteFigureTextureLog("Model %i : unknown command kind 0x%x\n", owner.GetModelNumber(), command.kind);
        return false;
    }
    if (!textureSet) {
        WriteFigureTextureLog("Model %i : no texture set\n", owner.GetModelNumber());
    }
    return true;
}

int TakeSkinTextureRef(const SkinCommand& command) {
    // The ids -1 and 0 are handed back as they are, with no reference taken. For the others the
    // reference is taken by name, and the id that call returns is used, not the one in the
    // command.
    const bool loaded = command.textureId != -1 && command.textureId != 0;
    return loaded ? AddFigureTextureRef(command.textureName) : command.textureId;
}

// Nothing is checked here: the corners must have passed CheckSkinCorners against these same vertex
// and coordinate lists, and out needs room for corners.Count() entries.
void FillSkinWorldCorners(const SkinCornerList& corners, const SkinMovedVertex* vertices,
                          const FigureTexCoord* texCoords, SkinWorldVertex* out) {
    const int count = corners.Count();
    for (int k = 0; k < count; ++k) {
        const SkinMovedVertex& source = vertices[corners.vertexIndices[k]];
        const FigureTexCoord& uv = texCoords[corners.textureIndices[k]];
        out[k] = {source.position[0], source.position[1], source.position[2], source.colour, uv.u, uv.v};
    }
}

void SetSkinSilhouetteStates(RenderDevice& device, BlendFactor source, BlendFactor destination) {
    // Alpha comes from the diffuse colour alone, so the texture's own alpha cannot cut holes in
    // the silhouette.
    device.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    device.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    device.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    device.SetRenderState(RenderState::BlendEnable, 1u);
    device.SetTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Linear);
    device.SetTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Linear);
    device.SetRenderState(RenderState::TexturePerspective, 0u);
    device.SetRenderState(RenderState::SourceBlend, source);
    device.SetRenderState(RenderState::DestBlend, destination);
    device.SetRenderState(RenderState::DepthEnable, 1u);
    // Writing depth under a Greater test would replace the nearer object's depth with a farther
    // one, and later draws could then cover that object.
    device.SetRenderState(RenderState::DepthWrite, 0u);
    device.SetRenderState(RenderState::DepthFunc, CompareFunc::Greater);
    device.SetTexture(0, nullptr);
}
