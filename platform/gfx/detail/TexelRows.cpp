/*
 * Draws textured rows as runs of consecutive texels, splitting a run wherever the texture wraps
 * round. CopyTexelRows fills a rectangle from the raw 16-bit texture, for the stripes of one
 * share. DrawTexelRows takes a triangle's planes and the decoded texels instead, and passes a row
 * to the fallback loop when its first column is not a whole number within the limit. Both pick the
 * cheapest loop that still gives the same pixels: plain copy, constant tint or stepped tint.
 * StepsOneTexelPerPixel must hold for a triangle before DrawTexelRows is used on it.
 */
#include "platform/gfx/detail/TexelRows.h"

#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/DecodedTexture.h"
#include "platform/gfx/detail/PixelConvert.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace platform::gfx::detail {

namespace {

// The span loops' conversions, one pixel at a time.
inline int32_t FloorToInt(float f) {
    // Written as a negated range test so that NaN lands here too; converting NaN or a value beyond
    // int32 would be undefined.
    if (!(f > -1.0e9f && f < 1.0e9f)) return 0;
    const auto i = static_cast<int32_t>(f);
    // The cast rounds toward zero, so negative fractions need one less: -2.5 casts to -2, which is
    // greater than -2.5, and gives -3.
    return static_cast<float>(i) > f ? i - 1 : i;
}

inline uint32_t Channel(float f) {
    // The negated test sends NaN to 0 along with the negatives.
    if (!(f > 0.0f)) return 0;
    if (f >= 255.0f) return 255;
    return static_cast<uint32_t>(f);
}

// Adding 127 rounds to the nearest whole value: 128 × 128 = 16384 gives 16511 / 255 = 64. A factor
// of 255 returns the other byte unchanged.
inline uint32_t Mul8(uint32_t a, uint32_t b) { return (a * b + 127u) / 255u; }

inline uint16_t Pixel(uint32_t r, uint32_t g, uint32_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Raw 1-5-5-5 texels as 5-6-5 pixels: the widened green field's top bit
// becomes the sixth bit.
inline uint16_t From1555(uint16_t t) {
    // Green 16 of 31 (0x0200) becomes 0x0400 | 0x20, which is 33 of 63. The mask 0x7FE0 drops the
    // alpha bit before the shift could push it out of place.
    return static_cast<uint16_t>(((t & 0x7FE0u) << 1) | ((t >> 4) & 0x20u) | (t & 0x1Fu));
}

// A diffuse colour known exactly at every pixel of the run: start + i ×
// step (see DrawTexelRows).
inline void ShadeExactly(const uint32_t* texels, uint16_t* out, int32_t count, const float* start, const float* step) {
    // x × y / 255 rounded as Mul8, by shifts: (p + 1 + (p >> 8)) >> 8 is
    // p / 255 for every p = x × y + 127 of two bytes.
    const auto mul8 = [](int32_t x, int32_t y) {
        // For 255 × 255, p is 65152 and p >> 8 is 254; (65152 + 1 + 254) >> 8 gives 255.
        const int32_t p = x * y + 127;
        return (p + 1 + (p >> 8)) >> 8;
    };
    for (int32_t i = 0; i < count; ++i) {
        // Computed from the pixel's index, not from the pixel before, which matches repeated
        // addition as long as StepsExactly holds. start and step are in r, g, b order, unlike
        // SpanAttribute's b, g, r.
        const auto fi = static_cast<float>(i);
        // Channel() for values that are never NaN.
        const auto r = static_cast<int32_t>(std::min(std::max(start[0] + fi * step[0], 0.0f), 255.0f));
        const auto g = static_cast<int32_t>(std::min(std::max(start[1] + fi * step[1], 0.0f), 255.0f));
        const auto b = static_cast<int32_t>(std::min(std::max(start[2] + fi * step[2], 0.0f), 255.0f));
        // Negative when the top alpha bit is set; the & 0xFF after each shift removes the copied
        // sign bits.
        const auto t = static_cast<int32_t>(texels[i]);
        out[i] = static_cast<uint16_t>(((mul8((t >> 16) & 0xFF, r) >> 3) << 11) | ((mul8((t >> 8) & 0xFF, g) >> 2) << 5) |
                                       (mul8(t & 0xFF, b) >> 3));
    }
}

void Copy1555Portable(const uint16_t* texels, uint16_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) out[i] = From1555(texels[i]);
}

void ShadeExactlyPortable(const uint32_t* texels, uint16_t* out, int32_t count, const float* start, const float* step) {
    ShadeExactly(texels, out, count, start, step);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loops built for AVX2, when the processor has it.
__attribute__((target("avx2"))) void Copy1555Avx2(const uint16_t* texels, uint16_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) out[i] = From1555(texels[i]);
}

__attribute__((target("avx2"))) void ShadeExactlyAvx2(const uint32_t* texels, uint16_t* out, int32_t count,
                                                      const float* start, const float* step) {
    ShadeExactly(texels, out, count, start, step);
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

// The AVX2 builds must be reached through this test, because a processor without AVX2 faults on
// their instructions.
void Copy1555(const uint16_t* texels, uint16_t* out, int32_t count) {
    if (HasAvx2()) Copy1555Avx2(texels, out, count);
    else Copy1555Portable(texels, out, count);
}

void ShadeStepped(const uint32_t* texels, uint16_t* out, int32_t count, const float* start, const float* step) {
    if (HasAvx2()) ShadeExactlyAvx2(texels, out, count, start, step);
    else ShadeExactlyPortable(texels, out, count, start, step);
}
#else
void Copy1555(const uint16_t* texels, uint16_t* out, int32_t count) { Copy1555Portable(texels, out, count); }

void ShadeStepped(const uint32_t* texels, uint16_t* out, int32_t count, const float* start, const float* step) {
    ShadeExactlyPortable(texels, out, count, start, step);
}
#endif

// Whether start + i × step, i = 0 .. count - 1, stepped one addition at a
// time in single precision, is exact: every partial sum is then a multiple
// of 1/4096 below 2^24/4096 in size, which a float holds exactly.
bool StepsExactly(float start, float step, int32_t count) {
    constexpr double kScale = 4096.0, kBound = 16777216.0;
    // Start 100.5 and step 0.25 scale to 411648 and 1024, both whole, and 64 steps stay below the
    // bound, so the answer is true. A step of 0.1 scales to about 409.6 and fails. NaN fails the
    // floor comparison and infinity the bound.
    const double first = static_cast<double>(start) * kScale, increment = static_cast<double>(step) * kScale;
    return first == std::floor(first) && increment == std::floor(increment) &&
           std::fabs(first) + std::fabs(increment) * count < kBound;
}

void CopyDecoded(const uint16_t* texels, const uint32_t* table, uint16_t* out, int32_t count) {
    // The raw texel is the index, so the table has to cover all 65536 values.
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(ArgbToRgb565(table[texels[i]]));
}

void TintDecoded(const uint16_t* texels, const uint32_t* table, uint16_t* out, int32_t count, uint32_t r, uint32_t g,
                 uint32_t b) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t t = table[texels[i]];
        out[i] = Pixel(Mul8((t >> 16) & 0xFF, r), Mul8((t >> 8) & 0xFF, g), Mul8(t & 0xFF, b));
    }
}

void CopyTexels(const uint32_t* texels, uint16_t* out, int32_t count) {
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(ArgbToRgb565(texels[i]));
}

// One diffuse colour for the whole run.
void TintTexels(const uint32_t* texels, uint16_t* out, int32_t count, uint32_t r, uint32_t g, uint32_t b) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t t = texels[i];
        out[i] = Pixel(Mul8((t >> 16) & 0xFF, r), Mul8((t >> 8) & 0xFF, g), Mul8(t & 0xFF, b));
    }
}

// A diffuse colour that steps along the run, one addition a pixel as the
// span loops step it.
void ShadeTexels(const uint32_t* texels, uint16_t* out, int32_t count, float* at, const float* dx) {
    float r = at[SPAN_R], g = at[SPAN_G], b = at[SPAN_B];
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t t = texels[i];
        out[i] = Pixel(Mul8((t >> 16) & 0xFF, Channel(r)), Mul8((t >> 8) & 0xFF, Channel(g)), Mul8(t & 0xFF, Channel(b)));
        r += dx[SPAN_R];
        g += dx[SPAN_G];
        b += dx[SPAN_B];
    }
    // Written back so that the next run, after the texture wraps, goes on from the following
    // pixel's colour.
    at[SPAN_R] = r;
    at[SPAN_G] = g;
    at[SPAN_B] = b;
}

}  // namespace

uint32_t CopyTexelRows(const TexelCopy& copy, const RowShare& share) {
    const Surface& texture = *copy.texture;
    const PixelLayout layout = texture.Layout();
    const uint32_t* table = DecodeTable(layout);
    // The masks wrap coordinates correctly just for sides that are powers of two: with width 256,
    // column -1 & 255 is 255.
    const auto maskX = static_cast<int32_t>(texture.Width() - 1), maskY = static_cast<int32_t>(texture.Height() - 1);
    const int stripeShift = share.stripeShift;
    const int32_t stripe = int32_t{1} << stripeShift;
    const int32_t width = copy.area.Width();
    uint32_t rows = 0;
    for (int32_t y = copy.area.top; y < copy.area.bottom; ++y) {
        // With stripeShift 3, two groups and group 1, rows 0..7 are skipped and 8..15 drawn.
        // groups must not be zero.
        if (static_cast<uint32_t>(y >> stripeShift) % share.groups != share.group) {
            // On to the next stripe of the group.
            y = (y | (stripe - 1));
            // y is now the stripe's last row and the loop's ++y enters the next stripe: from row
            // 3, with stripes of 8, to 7 and then 8.
            continue;
        }
        ++rows;
        const auto* texels = reinterpret_cast<const uint16_t*>(
            texture.RowForDrawing(static_cast<uint32_t>((copy.row + y - copy.area.top) & maskY)));
        uint16_t* out = reinterpret_cast<uint16_t*>(copy.target->RowForDrawing(static_cast<uint32_t>(y))) + copy.area.left;
        int32_t x = copy.column;
        for (int32_t left = width; left > 0;) {
            const int32_t first = x & maskX;
            // In a texture 256 wide, 20 pixels from column 250 split into a run of 6 and one of 14
            // that starts at column 0. The count is at least 1, so the loop ends.
            const int32_t count = std::min(left, maskX + 1 - first);
            // The tint is tested first because the branches below ignore r, g and b. Untinted
            // 5-6-5 texels already have the target's format and are copied as bytes.
            if (copy.tinted) TintDecoded(texels + first, table, out, count, copy.r, copy.g, copy.b);
            else if (layout == PixelLayout::Rgb565) std::memcpy(out, texels + first, static_cast<size_t>(count) * 2);
            else if (layout == PixelLayout::Argb1555) Copy1555(texels + first, out, count);
            else CopyDecoded(texels + first, table, out, count);
            out += count;
            x += count;
            left -= count;
        }
    }
    return rows;
}

bool StepsOneTexelPerPixel(const SpanContext& context, const SpanTriangle& triangle) {
    // Exact equality is intended: a step of 1/256 times a width of 256 is exactly 1, while a
    // slightly different step would drift off the texels along the row.
    return !triangle.perspective && context.texels != nullptr && triangle.dx[SPAN_U] * context.width == 1.0f &&
           triangle.dx[SPAN_V] == 0.0f;
}

uint32_t DrawTexelRows(const SpanContext& context, const SpanTriangle& triangle, SpanLoop fallback) {
    const SpanContext& c = context;
    const SpanTriangle& t = triangle;
    // Any other combine is drawn as the texture alone, so the caller must pass Texture or
    // TextureDiffuse.
    const bool tinted = c.colorCombine == Combine::TextureDiffuse;
    // Looks at dx alone: a tint that changes from row to row through dy is still constant within a
    // row.
    const bool tintSteps = tinted && (t.dx[SPAN_R] != 0.0f || t.dx[SPAN_G] != 0.0f || t.dx[SPAN_B] != 0.0f);
    uint32_t copied = 0;
    for (int32_t i = 0; i < t.rowCount; ++i) {
        const SpanRowBounds& row = t.rows[i];
        // The row's first pixel, as the span loops start it.
        const float fx = static_cast<float>(static_cast<double>(row.left) - t.x0);
        const float fy = static_cast<float>(static_cast<double>(row.y) - t.y0);
        float at[SPAN_ATTRIBUTES];
        // The same order of operations as Walker::Start, so both begin from identical floats.
        for (int k = 0; k < SPAN_ATTRIBUTES; ++k) at[k] = t.at0[k] + t.dx[k] * fx + t.dy[k] * fy;
        // u × width is then a whole texel column n, and each step adds
        // exactly one: pixel j samples column n + j.
        const float column = at[SPAN_U] * c.width;
        // The negated comparison also sends a NaN column to the fallback.
        if (!(std::fabs(column) < kTexelRowLimit) || column != std::floor(column)) {
            // A copy of the triangle narrowed to this one row; it points at the row in place, so
            // it is good for the duration of the call.
            SpanTriangle one = t;
            one.rows = &row;
            one.rowCount = 1;
            fallback(c, one);
            continue;
        }
        ++copied;
        // v does not change along the row, so one texel row serves all its pixels. The mask wraps
        // negative rows as well: -1 & 255 is 255.
        const uint32_t* texels =
            c.texels + static_cast<ptrdiff_t>(FloorToInt(at[SPAN_V] * c.height) & c.maskY) * c.texelPitch;
        uint16_t* out = t.target + static_cast<ptrdiff_t>(row.y) * t.targetPitch + row.left;
        const uint32_t r = Channel(at[SPAN_R]), g = Channel(at[SPAN_G]), b = Channel(at[SPAN_B]);
        // Multiplying by 255 leaves a texel unchanged, so a constant white tint can use the plain
        // copy.
        const bool white = !tinted || (!tintSteps && r == 255 && g == 255 && b == 255);
        // Both bounds are included: left 5 and right 5 make one pixel.
        const int32_t length = row.right - row.left + 1;
        // Tested over the full row rather than per run, so the start values carried from run to
        // run below are exact too.
        const bool exact = tintSteps && StepsExactly(at[SPAN_R], t.dx[SPAN_R], length) &&
                           StepsExactly(at[SPAN_G], t.dx[SPAN_G], length) && StepsExactly(at[SPAN_B], t.dx[SPAN_B], length);
        float start[3] = {at[SPAN_R], at[SPAN_G], at[SPAN_B]};
        const float step[3] = {t.dx[SPAN_R], t.dx[SPAN_G], t.dx[SPAN_B]};
        int32_t x = static_cast<int32_t>(column);
        for (int32_t left = length; left > 0;) {
            // A run of texels up to the texture's right-hand side.
            const int32_t first = x & c.maskX;
            const int32_t count = left < c.maskX + 1 - first ? left : c.maskX + 1 - first;
            if (white) CopyTexels(texels + first, out, count);
            else if (!tintSteps) TintTexels(texels + first, out, count, r, g, b);
            else if (exact) ShadeStepped(texels + first, out, count, start, step);
            else ShadeTexels(texels + first, out, count, at, t.dx);
            if (exact) {
                // ShadeStepped does not move its start, unlike ShadeTexels, which advances at
                // itself. From 10 with step 0.5, a run of 6 pixels leaves 13 for the next.
                for (int k = 0; k < 3; ++k) start[k] += static_cast<float>(count) * step[k];
            }
            out += count;
            x += count;
            left -= count;
        }
    }
    // Rows given to the fallback are not in this count.
    return copied;
}

}  // namespace platform::gfx::detail
