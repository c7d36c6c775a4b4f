#pragma once

namespace platform::gfx {
class RenderDevice;
}

// Stage 0 modulates texture and diffuse for both colour and alpha, with
// linear filters and no perspective correction: the stage every textured
// draw of the renderer and the skins starts from.
void SetModulateStage(platform::gfx::RenderDevice& device);
