/*
 * Converts rows of pixels between colour layouts. ConvertRow hands 24-bit rows bound for a 16-bit
 * layout to a loop that packs the bytes directly, and takes other pairs pixel by pixel through a
 * 0xAARRGGBB word. Both ways give the same bytes.
 */
#include "platform/gfx/detail/PixelConvert.h"

namespace platform::gfx::detail {

namespace {

// The bytes of a 24-bit pixel are blue, green, red (ReadRaw's order). Built
// for AVX2 as well, used where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ZARN_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ZARN_ROW_CLONES
#endif

ZARN_ROW_CLONES void Rgb888To1555(const uint8_t* in, uint8_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i, in += 3, out += 2) {
        // The top bit is the alpha, set because a 24-bit pixel counts as opaque. Bytes 255, 0, 0
        // (full blue) give 0x801F, stored as 1F 80.
        const uint32_t value = 0x8000u | ((in[2] >> 3u) << 10) | ((in[1] >> 3u) << 5) | (in[0] >> 3u);
        out[0] = static_cast<uint8_t>(value);
        out[1] = static_cast<uint8_t>(value >> 8);
    }
}

ZARN_ROW_CLONES void Rgb888To565(const uint8_t* in, uint8_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i, in += 3, out += 2) {
        const uint32_t value = ((in[2] >> 3u) << 11) | ((in[1] >> 2u) << 5) | (in[0] >> 3u);
        out[0] = static_cast<uint8_t>(value);
        out[1] = static_cast<uint8_t>(value >> 8);
    }
}

}  // namespace

void ConvertRow(const uint8_t* in, PixelLayout from, uint8_t* out, PixelLayout to, int32_t count) {
    if (from == PixelLayout::Rgb888 && to == PixelLayout::Argb1555) {
        Rgb888To1555(in, out, count);
        return;
    }
    if (from == PixelLayout::Rgb888 && to == PixelLayout::Rgb565) {
        Rgb888To565(in, out, count);
        return;
    }
    // The two sizes differ when the layouts do, so each pointer advances by its own.
    const uint32_t inBytes = BytesPerPixel(from), outBytes = BytesPerPixel(to);
    for (int32_t i = 0; i < count; ++i, in += inBytes, out += outBytes)
        WriteRaw(out, outBytes, ArgbToRaw(RawToArgb(ReadRaw(in, inBytes), from), to));
}

}  // namespace platform::gfx::detail
