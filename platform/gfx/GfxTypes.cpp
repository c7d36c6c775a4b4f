/*
 * Converts between the layout names surfaces use and the mask-based records callers exchange.
 * FormatOfLayout is the single table of records and LayoutOfFormat searches it, so a layout turned
 * into a record and back comes out the same.
 */
#include "platform/gfx/GfxTypes.h"

namespace platform::gfx {

PixelFormat FormatOfLayout(PixelLayout layout) {
    PixelFormat f;
    switch (layout) {
    case PixelLayout::Rgb565:
        // The values run in member order: flags, bit count, then the red, green, blue, alpha,
        // depth and stencil masks.
        f = {PIXEL_RGB, 16, 0xF800, 0x07E0, 0x001F, 0, 0, 0};
        break;
    case PixelLayout::Argb1555:
        f = {PIXEL_RGB | PIXEL_ALPHA, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, 0, 0};
        break;
    case PixelLayout::Argb4444:
        f = {PIXEL_RGB | PIXEL_ALPHA, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, 0, 0};
        break;
    case PixelLayout::Rgb888:
        f = {PIXEL_RGB, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0, 0};
        break;
    case PixelLayout::Xrgb8888:
        f = {PIXEL_RGB, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0, 0, 0};
        break;
    case PixelLayout::Argb8888:
        f = {PIXEL_RGB | PIXEL_ALPHA, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u, 0, 0};
        break;
    case PixelLayout::Depth16:
        f = {PIXEL_DEPTH, 16, 0, 0, 0, 0, 0xFFFF, 0};
        break;
    case PixelLayout::Depth24Stencil8:
        f = {PIXEL_DEPTH | PIXEL_STENCIL, 32, 0, 0, 0, 0, 0xFFFFFF00u, 0x000000FFu};
        break;
    // Leaves the record all zero, which LayoutOfFormat maps back to Unknown.
    case PixelLayout::Unknown:
        break;
    }
    return f;
}

PixelLayout LayoutOfFormat(const PixelFormat& format) {
    static constexpr PixelLayout all[] = {
        PixelLayout::Rgb565,   PixelLayout::Argb1555, PixelLayout::Argb4444,
        PixelLayout::Rgb888,   PixelLayout::Xrgb8888, PixelLayout::Argb8888,
        PixelLayout::Depth16,  PixelLayout::Depth24Stencil8,
    };
    // Flags outside this set are ignored. The compressed, luminance and bump flags are included so
    // that a request carrying one matches nothing instead of passing as plain RGB.
    constexpr uint32_t significant = PIXEL_ALPHA | PIXEL_RGB | PIXEL_DEPTH | PIXEL_STENCIL | PIXEL_FOURCC |
                                     PIXEL_LUMINANCE | PIXEL_BUMP_LUMINANCE | PIXEL_BUMP;
    for (PixelLayout layout : all) {
        PixelFormat f = FormatOfLayout(layout);
        if ((format.flags & significant) != f.flags || format.bitCount != f.bitCount) continue;
        if ((f.flags & PIXEL_DEPTH) != 0) {
            // Colour and alpha masks are not compared for depth formats.
            if (format.depthMask == f.depthMask && format.stencilMask == f.stencilMask) return layout;
            continue;
        }
        // An alpha mask without PIXEL_ALPHA is disregarded, so a 32-bit RGB request with
        // 0xFF000000 left in it still gives Xrgb8888. The flag itself must agree: 16 bits with
        // masks 0x7C00, 0x03E0 and 0x001F but no PIXEL_ALPHA give Unknown, not Argb1555.
        const uint32_t alpha = (f.flags & PIXEL_ALPHA) ? format.alphaMask : 0;
        if (format.redMask == f.redMask && format.greenMask == f.greenMask && format.blueMask == f.blueMask &&
            alpha == f.alphaMask)
            return layout;
    }
    return PixelLayout::Unknown;
}

uint32_t BytesPerPixel(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Rgb565:
    case PixelLayout::Argb1555:
    case PixelLayout::Argb4444:
    case PixelLayout::Depth16: return 2;
    case PixelLayout::Rgb888: return 3;
    case PixelLayout::Xrgb8888:
    case PixelLayout::Argb8888:
    case PixelLayout::Depth24Stencil8: return 4;
    case PixelLayout::Unknown: break;
    }
    return 0;
}

bool IsDepthLayout(PixelLayout layout) {
    return layout == PixelLayout::Depth16 || layout == PixelLayout::Depth24Stencil8;
}

}  // namespace platform::gfx
