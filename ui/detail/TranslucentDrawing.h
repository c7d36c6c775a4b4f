#pragma once

#include <cstdint>

#include "platform/gfx/GfxTypes.h"

namespace platform::gfx {
class RenderDevice;
}

// Alpha-blended rectangles drawn through the display's 3D device inside the
// interface's draw pass: translucent panels, the caret, the darkened area.
namespace ui::detail {

// The display's 3D device, null when there is none.
platform::gfx::RenderDevice* InterfaceDevice();

// Begins a scene with identity transforms, colour and alpha from the vertex
// colour, alpha blending (source alpha over), and no depth test or depth
// writes. False (nothing begun) without a device or when the scene cannot
// begin.
bool BeginTranslucentScene(platform::gfx::RenderDevice& device);
// Ends the scene and switches alpha blending off again.
void EndTranslucentScene(platform::gfx::RenderDevice& device);

// Draws the rectangle in the colour (0xAARRGGBB; alpha is the opacity) in a
// scene of its own; nothing for an empty rectangle.
void DrawTranslucentRect(const platform::gfx::Rect& rect, uint32_t colour);

}  // namespace ui::detail
