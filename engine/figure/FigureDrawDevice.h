#pragma once

namespace platform::gfx {
class RenderDevice;
}

// The 3D device the figure skins draw through, installed by the renderer
// when the display has one (not owned). While none is installed the skins
// still deform and light their vertices but draw nothing.
void SetFigureDrawDevice(platform::gfx::RenderDevice* device);
platform::gfx::RenderDevice* GetFigureDrawDevice();
