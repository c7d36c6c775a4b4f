#include "engine/figure/detail/SkinDraw.h"

#include <cstring>

#include "engine/figure/CFigureOwner.h"
#include "engine/display/RenderMatrix.h"
#include "engine/display/TextureStages.h"
#include "engine/figure/CFigureTextureSource.h"
#include "engine/scene/SharedScreenVertices.h"
#include "engine/textures/ImagePixelFormat.h"
#include "platform/gfx/RenderDevice.h"

using platform::gfx::BlendFactor;
using platform::gfx::CompareFunc;
using platform::gfx::RenderDevice;
using platform::gfx::RenderState;

namespace {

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

uint32_t NextSkinVertexStamp() {
    ++VertexStampCounter;
    if (VertexStampCounter == 0) {
        // After a wrap old stamps could match again: start from a clean table.
        std::memset(VertexStamps, 0, sizeof VertexStamps);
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
    if (device.GetViewport(viewport) != platform::gfx::RESULT_OK || viewport.width == 0 || viewport.height == 0 ||
        viewport.clipWidth == 0.0f || viewport.clipHeight == 0.0f) {
        return false;
    }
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
    return ColorToARGB(owner.GetAlpha(), 0.0f, 0.0f, 0.0f) >> 24;
}

void SetSkinScreenStates(RenderDevice& device) {
    device.SetRenderState(RenderState::BlendEnable, 0u);
    SetModulateStage(device);
    device.SetRenderState(RenderState::SourceBlend, BlendFactor::SourceAlpha);
    device.SetRenderState(RenderState::DestBlend, BlendFactor::InverseSourceAlpha);
}

void SelectSkinTexture(RenderDevice& device, CFigureOwner& owner, int textureId, const char* textureName) {
    uint32_t formatId = 0;
    if (textureId != -1 && GetFigureTextureFormatId(textureId, formatId)) {
        const bool alphaChannel =
            formatId == IMAGE_FORMAT_1555 || formatId == IMAGE_FORMAT_4444 || formatId == IMAGE_FORMAT_8888;
        if (alphaChannel || owner.GetAlpha() < 1.0f) {
            owner.skinMemo.translucent = 1;
        }
        if (owner.skinMemo.translucent != 0) {
            device.SetRenderState(RenderState::BlendEnable, 1u);
            device.SetRenderState(RenderState::AlphaRef, 1u);
            device.SetRenderState(RenderState::AlphaTestEnable, 1u);
            device.SetRenderState(RenderState::AlphaFunc, CompareFunc::GreaterEqual);
        } else {
            device.SetRenderState(RenderState::BlendEnable, 0u);
            device.SetRenderState(RenderState::AlphaTestEnable, 0u);
        }
    }
    platform::gfx::Surface* texture = GetFigureTexture(textureId);
    if (texture == nullptr) {
        WriteFigureTextureLog("Model %i : texture %i (%s) not found\n", owner.GetModelNumber(), textureId,
                              textureName != nullptr ? textureName : "");
    }
    device.SetTexture(0, texture);
}
