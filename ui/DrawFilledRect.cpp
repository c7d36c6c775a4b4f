/*
 * Draws plain rectangles straight through the render device, without a surface or texture. Calls
 * to DrawFilledRect go between a successful BeginFilledRects and EndFilledRects, which set up and
 * close the scene. Each function looks the device up anew and keeps nothing between calls.
 */
#include "ui/DrawFilledRect.h"

#include <array>

#include "core/cSystemServices.h"
#include "platform/gfx/RenderDevice.h"
#include "ui/detail/TranslucentDrawing.h"

namespace gfx = platform::gfx;

namespace {

// A pre-transformed vertex with a diffuse colour.
struct ColouredVertex {
    // The field order must match the XYZRHW and DIFFUSE flags passed with the vertices: four
    // floats, then the colour.
    float x;
    float y;
    float z;
    float rhw;
    uint32_t colour;
};

}  // namespace

void DrawFilledRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    cSystemServices* services = GetSystemServices();
    gfx::RenderDevice* device = services != nullptr ? services->GetRenderDevice() : nullptr;
    if (device == nullptr) return;
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float right = static_cast<float>(x + width);
    const float bottom = static_cast<float>(y + height);
    const std::array<ColouredVertex, 4> vertices = {{
        {left, top, 0.0f, 0.0f, colour},
        {right, top, 0.0f, 0.0f, colour},
        {left, bottom, 0.0f, 0.0f, colour},
        {right, bottom, 0.0f, 0.0f, colour},
    }};
    // The triangles share the edge from top right to bottom left, and both run clockwise on the
    // screen, so culling treats them alike.
    const std::array<uint16_t, 6> indices = {0, 1, 2, 1, 3, 2};
    device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, gfx::VERTEX_XYZRHW | gfx::VERTEX_DIFFUSE,
                                 vertices.data(), 4, indices.data(), 6,
                                 gfx::DRAW_DO_NOT_LIGHT | gfx::DRAW_DO_NOT_UPDATE_EXTENTS);
}

bool BeginFilledRects() {
    gfx::RenderDevice* device = ui::detail::InterfaceDevice();
    return device != nullptr && ui::detail::BeginTranslucentScene(*device);
}

void EndFilledRects() {
    if (gfx::RenderDevice* device = ui::detail::InterfaceDevice()) ui::detail::EndTranslucentScene(*device);
}
