/*
 * Puts a render device's first texture stage into a known state, setting operations, arguments and
 * filters outright rather than relying on what an earlier draw left.
 */
#include "engine/display/TextureStages.h"

#include "platform/gfx/RenderDevice.h"

using platform::gfx::RenderState;
using platform::gfx::TextureArg;
using platform::gfx::TextureFilter;
using platform::gfx::TextureOp;
using platform::gfx::TextureStageState;

void SetModulateStage(platform::gfx::RenderDevice& device) {
    // Modulate multiplies the two arguments, so a texel of 0.5 under a diffuse of 0.5 gives 0.25.
    device.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    device.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    device.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    device.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    device.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    device.SetTextureStageState(0, TextureStageState::MinFilter, TextureFilter::Linear);
    device.SetTextureStageState(0, TextureStageState::MagFilter, TextureFilter::Linear);
    // This is a device-wide render state, so it outlasts the stage setup until set again.
    device.SetRenderState(RenderState::TexturePerspective, 0u);
}
