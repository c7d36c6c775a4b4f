/*
 * Adds up the bytes of one vertex from its layout bits, refusing combinations the device cannot
 * read.
 */
#include "platform/gfx/RenderTypes.h"

namespace platform::gfx {

uint32_t VertexStride(uint32_t layout) {
    constexpr uint32_t known = VERTEX_XYZ | VERTEX_XYZRHW | VERTEX_NORMAL | VERTEX_DIFFUSE | VERTEX_SPECULAR | VERTEX_TEX1;
    if ((layout & ~known) != 0) return 0;
    const bool xyz = (layout & VERTEX_XYZ) != 0, rhw = (layout & VERTEX_XYZRHW) != 0;
    if (xyz == rhw) return 0;
    // Layout 0x142 gives 12 + 4 + 8 = 24 bytes, and 0x144 gives 16 + 4 + 8 = 28.
    uint32_t stride = xyz ? 12 : 16;
    if ((layout & VERTEX_NORMAL) != 0) {
        if (rhw) return 0;  // pre-transformed vertices carry no normal
        stride += 12;
    }
    if ((layout & VERTEX_DIFFUSE) != 0) stride += 4;
    if ((layout & VERTEX_SPECULAR) != 0) stride += 4;
    if ((layout & VERTEX_TEX1) != 0) stride += 8;
    return stride;
}

}  // namespace platform::gfx
