#include "platform/gfx/detail/Rasteriser.h"

#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/PixelConvert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::gfx::detail {

namespace {

// 16-bit texel layouts decode through one table each.
const uint32_t* DecodeTable(PixelLayout layout) {
    static const std::vector<uint32_t> tables[3] = {
        [] {
            std::vector<uint32_t> t(65536);
            for (uint32_t i = 0; i < 65536; ++i) t[i] = RawToArgb(i, PixelLayout::Rgb565);
            return t;
        }(),
        [] {
            std::vector<uint32_t> t(65536);
            for (uint32_t i = 0; i < 65536; ++i) t[i] = RawToArgb(i, PixelLayout::Argb1555);
            return t;
        }(),
        [] {
            std::vector<uint32_t> t(65536);
            for (uint32_t i = 0; i < 65536; ++i) t[i] = RawToArgb(i, PixelLayout::Argb4444);
            return t;
        }(),
    };
    switch (layout) {
    case PixelLayout::Rgb565: return tables[0].data();
    case PixelLayout::Argb1555: return tables[1].data();
    case PixelLayout::Argb4444: return tables[2].data();
    default: return nullptr;
    }
}

inline int32_t FloorToInt(float f) {
    if (!(f > -1.0e9f && f < 1.0e9f)) return 0;
    const auto i = static_cast<int32_t>(f);
    return static_cast<float>(i) > f ? i - 1 : i;
}

inline uint32_t Channel(float f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 255.0f) return 255;
    return static_cast<uint32_t>(f);
}

inline uint32_t Mul8(uint32_t a, uint32_t b) { return (a * b + 127u) / 255u; }

inline bool Compare(CompareFunc func, uint32_t value, uint32_t reference) {
    switch (func) {
    case CompareFunc::Never: return false;
    case CompareFunc::Less: return value < reference;
    case CompareFunc::Equal: return value == reference;
    case CompareFunc::LessEqual: return value <= reference;
    case CompareFunc::Greater: return value > reference;
    case CompareFunc::NotEqual: return value != reference;
    case CompareFunc::GreaterEqual: return value >= reference;
    case CompareFunc::Always: return true;
    }
    return true;
}

inline uint32_t DepthWord(float z, uint32_t bias) {
    uint32_t word = 0;
    if (z > 0.0f) word = z < 1.0f ? static_cast<uint32_t>(z * 65535.0f + 0.5f) : 65535u;
    return word > bias ? word - bias : 0u;
}

// One blend factor for one channel; s and d are the source and destination
// channel, sa and da their alphas.
inline uint32_t Factor(BlendFactor f, uint32_t s, uint32_t sa, uint32_t d, uint32_t da) {
    switch (f) {
    case BlendFactor::Zero: return 0;
    case BlendFactor::One: return 255;
    case BlendFactor::SourceColor: return s;
    case BlendFactor::InverseSourceColor: return 255 - s;
    case BlendFactor::SourceAlpha: return sa;
    case BlendFactor::InverseSourceAlpha: return 255 - sa;
    case BlendFactor::DestAlpha: return da;
    case BlendFactor::InverseDestAlpha: return 255 - da;
    case BlendFactor::DestColor: return d;
    case BlendFactor::InverseDestColor: return 255 - d;
    }
    return 255;
}

inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Integer floor and ceiling of a quotient with a positive divisor.
inline int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
inline int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

constexpr float kMaxCoordinate = 1.0e6f;

// Rows are dealt to worker threads in stripes of 1 << kStripeShift rows.
constexpr int kStripeShift = 2;
constexpr int64_t kStripeMask = (int64_t{1} << kStripeShift) - 1;

// The first row at or after `row` in stripe group `group` of `groups`.
inline int64_t FirstRowOfGroup(int64_t row, uint32_t group, uint32_t groups) {
    const int64_t stripe = row >> kStripeShift;
    const int64_t skip = (static_cast<int64_t>(group) - stripe % groups + groups) % groups;
    return skip == 0 ? row : (stripe + skip) << kStripeShift;
}

// A screen position in sixteenths of a pixel, halves rounded away from
// zero. |f| is at most kMaxCoordinate, so f × 16 ± 0.5 is exact in a double.
inline int64_t Snap(float f) {
    const double d = static_cast<double>(f) * 16.0;
    return static_cast<int64_t>(d < 0.0 ? d - 0.5 : d + 0.5);
}

bool Usable(const ScreenVertex& v) {
    return std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate && std::isfinite(v.z) &&
           std::isfinite(v.rhw) && std::isfinite(v.u) && std::isfinite(v.v);
}

}  // namespace

Rasteriser::Rasteriser(const PipelineState& state) : state_(state) {
    auto uses = [](TextureOp op, TextureArg a1, TextureArg a2) {
        if (op == TextureOp::SelectArg1) return a1 == TextureArg::Texture;
        if (op == TextureOp::SelectArg2) return a2 == TextureArg::Texture;
        if (op == TextureOp::Modulate) return a1 == TextureArg::Texture || a2 == TextureArg::Texture;
        return false;
    };
    needsTexture_ = uses(state.colorOp, state.colorArg1, state.colorArg2) ||
                    uses(state.alphaOp, state.alphaArg1, state.alphaArg2);
    textured_ = needsTexture_ && state.texture != nullptr && !IsDepthLayout(state.texture->Layout()) &&
                state.texture->Layout() != PixelLayout::Unknown;
    if (textured_) {
        const Surface& t = *state.texture;
        textureWidth_ = t.Width();
        textureHeight_ = t.Height();
        texels_ = t.RowForDrawing(0);
        texelPitch_ = t.Pitch();
        texelBytes_ = BytesPerPixel(t.Layout());
        texelTable_ = DecodeTable(t.Layout());
        if ((textureWidth_ & (textureWidth_ - 1)) == 0) widthMask_ = textureWidth_ - 1;
        if ((textureHeight_ & (textureHeight_ - 1)) == 0) heightMask_ = textureHeight_ - 1;
    }
    targetBytes_ = BytesPerPixel(state.target->Layout());
    target565_ = state.target->Layout() == PixelLayout::Rgb565;
    depth16_ = state.depth != nullptr && state.depth->Layout() == PixelLayout::Depth16;
    depthOn_ = state.depthEnable && state.depth != nullptr;

    auto combine = [](TextureOp op, TextureArg a1, TextureArg a2) {
        const bool t1 = a1 == TextureArg::Texture, t2 = a2 == TextureArg::Texture;
        switch (op) {
        case TextureOp::SelectArg1: return t1 ? Combine::Texture : Combine::Diffuse;
        case TextureOp::SelectArg2: return t2 ? Combine::Texture : Combine::Diffuse;
        case TextureOp::Modulate:
            return t1 && t2 ? Combine::TextureTexture : (t1 || t2) ? Combine::TextureDiffuse : Combine::DiffuseDiffuse;
        case TextureOp::Disable: break;
        }
        return Combine::Diffuse;
    };
    colorCombine_ = combine(state.colorOp, state.colorArg1, state.colorArg2);
    alphaCombine_ = state.colorOp == TextureOp::Disable ? Combine::Diffuse
                                                        : combine(state.alphaOp, state.alphaArg1, state.alphaArg2);
    minSpan_ = ChooseSpan(state.minFilter);
    magSpan_ = ChooseSpan(state.magFilter);
}

Rasteriser::SpanFunction Rasteriser::ChooseSpan(TextureFilter filter) const {
    // The specialised loops draw into 5-6-5 targets with a 16-bit depth
    // buffer (or none) from 16-bit textures whose sides are powers of two:
    // the back buffer and the textures the game uses. Everything else takes
    // the general path.
    const bool wrapsByMask = (textureWidth_ & (textureWidth_ - 1)) == 0 && (textureHeight_ & (textureHeight_ - 1)) == 0;
    const bool fast = !state_.generalPixelPath && target565_ && (!depthOn_ || depth16_) &&
                      (!textured_ || (texelTable_ != nullptr && wrapsByMask));
    if (!fast) return &Rasteriser::GeneralSpan;
    const SpanFilter f = !textured_ ? SpanFilter::None : filter == TextureFilter::Point ? SpanFilter::Point : SpanFilter::Linear;
    const SpanBlend b = !state_.blend ? SpanBlend::Off
                        : state_.sourceBlend == BlendFactor::SourceAlpha && state_.destBlend == BlendFactor::InverseSourceAlpha
                            ? SpanBlend::SourceAlpha
                            : SpanBlend::General;
    static constexpr SpanFunction table[3][3] = {
        {&Rasteriser::FastSpan<SpanFilter::None, SpanBlend::Off>, &Rasteriser::FastSpan<SpanFilter::None, SpanBlend::SourceAlpha>,
         &Rasteriser::FastSpan<SpanFilter::None, SpanBlend::General>},
        {&Rasteriser::FastSpan<SpanFilter::Point, SpanBlend::Off>, &Rasteriser::FastSpan<SpanFilter::Point, SpanBlend::SourceAlpha>,
         &Rasteriser::FastSpan<SpanFilter::Point, SpanBlend::General>},
        {&Rasteriser::FastSpan<SpanFilter::Linear, SpanBlend::Off>, &Rasteriser::FastSpan<SpanFilter::Linear, SpanBlend::SourceAlpha>,
         &Rasteriser::FastSpan<SpanFilter::Linear, SpanBlend::General>},
    };
    return table[static_cast<int>(f)][static_cast<int>(b)];
}

void Rasteriser::GeneralSpan(const Span& s) {
    float z = s.z, r = s.r, g = s.g, b = s.b, al = s.a, u = s.u, tv = s.v, w = s.w;
    for (int32_t px = s.left; px <= s.right; ++px) {
        if (s.perspective) {
            const float inv = w > 0.0f ? 1.0f / w : 0.0f;
            ShadePixel(px, s.y, z, r, g, b, al, u * inv, tv * inv, s.useMinFilter);
        } else {
            ShadePixel(px, s.y, z, r, g, b, al, u, tv, s.useMinFilter);
        }
        z += s.dz;
        r += s.dr;
        g += s.dg;
        b += s.db;
        al += s.da;
        u += s.du;
        tv += s.dv;
        w += s.dw;
    }
}

#if defined(__SSE2__)

namespace {

// The four channels of a colour as 16-bit lanes 0-3 in the order blue,
// green, red, alpha (the byte order of a 0xAARRGGBB word).
inline __m128i Lanes(uint32_t argb) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(argb)), _mm_setzero_si128()); }

// A 5-6-5 pixel as lanes, as Rgb565ToArgb: each field is moved to the top
// of its lane, then its top bits are repeated below it.
inline __m128i Rgb565Lanes(uint32_t raw) {
    const __m128i top = _mm_mullo_epi16(_mm_set1_epi16(static_cast<short>(raw)), _mm_setr_epi16(2048, 32, 1, 0, 0, 0, 0, 0));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(top, 8), _mm_setr_epi16(0xF8, 0xFC, 0xF8, 0, 0, 0, 0, 0));
    const __m128i low = _mm_mulhi_epu16(top, _mm_setr_epi16(8, 4, 8, 0, 0, 0, 0, 0));
    return _mm_or_si128(_mm_or_si128(high, low), _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 0));
}

inline uint32_t ArgbOf(__m128i lanes) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes))); }

// Mul8 on every lane: (x × y + 127) / 255, the division done as
// (p + 1 + (p >> 8)) >> 8, which equals p / 255 for every p up to 65152.
inline __m128i Mul8Lanes(__m128i x, __m128i y) {
    const __m128i p = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p, _mm_set1_epi16(1)), _mm_srli_epi16(p, 8)), 8);
}

// Bilinear on lanes, exactly as Bilinear: the row blends stay below 65281,
// the column blend is taken in 32 bits from the low and high halves of the
// 16-bit products.
inline __m128i BilinearLanes(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t wx, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    const auto ix = static_cast<short>(256 - wx), sx = static_cast<short>(wx);
    const __m128i weightsX = _mm_setr_epi16(ix, ix, ix, ix, sx, sx, sx, sx);
    const __m128i row0 = _mm_mullo_epi16(
        _mm_unpacklo_epi8(_mm_set_epi64x(0, static_cast<int64_t>(c00 | (static_cast<uint64_t>(c10) << 32))), zero), weightsX);
    const __m128i row1 = _mm_mullo_epi16(
        _mm_unpacklo_epi8(_mm_set_epi64x(0, static_cast<int64_t>(c01 | (static_cast<uint64_t>(c11) << 32))), zero), weightsX);
    const __m128i top = _mm_add_epi16(row0, _mm_srli_si128(row0, 8));
    const __m128i bottom = _mm_add_epi16(row1, _mm_srli_si128(row1, 8));
    const __m128i iy = _mm_set1_epi16(static_cast<short>(256 - wy)), sy = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i topWide = _mm_unpacklo_epi16(_mm_mullo_epi16(top, iy), _mm_mulhi_epu16(top, iy));
    const __m128i bottomWide = _mm_unpacklo_epi16(_mm_mullo_epi16(bottom, sy), _mm_mulhi_epu16(bottom, sy));
    const __m128i sum = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(topWide, bottomWide), _mm_set1_epi32(32768)), 16);
    return _mm_packs_epi32(sum, sum);
}

}  // namespace

// The same arithmetic as ShadePixel and Sample, with the states that do not
// change within a draw taken out of the loop and the four channels of a
// colour computed together.
template <Rasteriser::SpanFilter F, Rasteriser::SpanBlend B>
void Rasteriser::FastSpan(const Span& s) {
    const PipelineState& st = state_;
    uint8_t* const targetRow = st.target->RowForDrawing(static_cast<uint32_t>(s.y));
    uint8_t* const depthRow = depthOn_ ? st.depth->RowForDrawing(static_cast<uint32_t>(s.y)) : nullptr;
    const bool depthOn = depthOn_, depthWrite = depthOn_ && st.depthWrite;
    const CompareFunc depthFunc = st.depthFunc;
    const uint32_t depthBias = st.depthBias;
    const bool alphaTest = st.alphaTest;
    const Combine colorCombine = colorCombine_, alphaCombine = alphaCombine_;
    const float texWidth = static_cast<float>(textureWidth_), texHeight = static_cast<float>(textureHeight_);
    const uint8_t* const texels = texels_;
    const uint32_t* const table = texelTable_;
    const ptrdiff_t texelPitch = texelPitch_;
    const int32_t maskX = static_cast<int32_t>(widthMask_), maskY = static_cast<int32_t>(heightMask_);
    auto fetch = [=](int32_t x, int32_t y) {
        uint16_t raw;
        std::memcpy(&raw, texels + static_cast<ptrdiff_t>(y & maskY) * texelPitch + static_cast<ptrdiff_t>(x & maskX) * 2, 2);
        return table[raw];
    };
    auto combine = [](Combine c, __m128i t, __m128i d) {
        switch (c) {
        case Combine::Texture: return t;
        case Combine::Diffuse: return d;
        case Combine::TextureTexture: return Mul8Lanes(t, t);
        case Combine::TextureDiffuse: return Mul8Lanes(t, d);
        case Combine::DiffuseDiffuse: return Mul8Lanes(d, d);
        }
        return d;
    };
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, 0);
    const __m128 zero = _mm_setzero_ps(), full = _mm_set1_ps(255.0f);

    // Diffuse channels in the lane order blue, green, red, alpha; each lane
    // steps exactly as its scalar counterpart would.
    __m128 diffuse = _mm_setr_ps(s.b, s.g, s.r, s.a);
    const __m128 diffuseStep = _mm_setr_ps(s.db, s.dg, s.dr, s.da);
    float z = s.z, u = s.u, v = s.v, w = s.w;
    for (int32_t x = s.left; x <= s.right; ++x) {
        float pu = u, pv = v;
        if (F != SpanFilter::None && s.perspective) {
            const float inv = w > 0.0f ? 1.0f / w : 0.0f;
            pu = u * inv;
            pv = v * inv;
        }
        do {
            uint32_t word = 0;
            if (depthOn) {
                word = DepthWord(z, depthBias);
                uint16_t stored;
                std::memcpy(&stored, depthRow + static_cast<ptrdiff_t>(x) * 2, 2);
                if (depthFunc == CompareFunc::LessEqual ? word > stored : !Compare(depthFunc, word, stored)) break;
            }
            // Channel() on four lanes: NaN and negatives give 0 (the second
            // operand of max), 255 and above give 255, the rest truncate.
            const __m128i channels = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(diffuse, zero), full));
            const __m128i d = _mm_packs_epi32(channels, channels);
            __m128i t;
            if constexpr (F == SpanFilter::Point) {
                t = Lanes(fetch(FloorToInt(pu * texWidth), FloorToInt(pv * texHeight)));
            } else if constexpr (F == SpanFilter::Linear) {
                const float fu = pu * texWidth - 0.5f, fv = pv * texHeight - 0.5f;
                const int32_t x0 = FloorToInt(fu), y0 = FloorToInt(fv);
                const uint32_t wx = static_cast<uint32_t>(std::clamp((fu - static_cast<float>(x0)) * 256.0f, 0.0f, 256.0f));
                const uint32_t wy = static_cast<uint32_t>(std::clamp((fv - static_cast<float>(y0)) * 256.0f, 0.0f, 256.0f));
                t = BilinearLanes(fetch(x0, y0), fetch(x0 + 1, y0), fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), wx, wy);
            } else {
                t = _mm_set1_epi16(255);
            }
            __m128i color = combine(colorCombine, t, d);
            if (alphaCombine != colorCombine)
                color = _mm_or_si128(_mm_andnot_si128(alphaLane, color), _mm_and_si128(alphaLane, combine(alphaCombine, t, d)));
            const auto sa = static_cast<uint32_t>(_mm_extract_epi16(color, 3));
            if (alphaTest && !Compare(st.alphaFunc, sa, st.alphaRef)) break;

            uint8_t* const pixel = targetRow + static_cast<ptrdiff_t>(x) * 2;
            uint32_t argb;
            if constexpr (B == SpanBlend::Off) {
                argb = ArgbOf(color);
            } else {
                uint16_t raw;
                std::memcpy(&raw, pixel, 2);
                if constexpr (B == SpanBlend::SourceAlpha) {
                    const __m128i alpha = _mm_set1_epi16(static_cast<short>(sa));
                    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - sa));
                    const __m128i mixed = _mm_min_epi16(
                        _mm_add_epi16(Mul8Lanes(color, alpha), Mul8Lanes(Rgb565Lanes(raw), inverse)), _mm_set1_epi16(255));
                    argb = ArgbOf(mixed);
                } else {
                    const uint32_t dest = Rgb565ToArgb(raw);
                    const uint32_t c = ArgbOf(color);
                    const uint32_t pr = (dest >> 16) & 0xFF, pg = (dest >> 8) & 0xFF, pb = dest & 0xFF, pa = dest >> 24;
                    auto mix = [&](uint32_t sc, uint32_t dc) {
                        return std::min(255u, Mul8(sc, Factor(st.sourceBlend, sc, sa, dc, pa)) +
                                                  Mul8(dc, Factor(st.destBlend, sc, sa, dc, pa)));
                    };
                    argb = Argb(sa, mix((c >> 16) & 0xFF, pr), mix((c >> 8) & 0xFF, pg), mix(c & 0xFF, pb));
                }
            }
            const uint16_t out = static_cast<uint16_t>(ArgbToRgb565(argb));
            std::memcpy(pixel, &out, 2);
            if (depthWrite) {
                const uint16_t stored = static_cast<uint16_t>(word);
                std::memcpy(depthRow + static_cast<ptrdiff_t>(x) * 2, &stored, 2);
            }
        } while (false);
        z += s.dz;
        diffuse = _mm_add_ps(diffuse, diffuseStep);
        if constexpr (F != SpanFilter::None) {
            u += s.du;
            v += s.dv;
            w += s.dw;
        }
    }
}

#else

namespace {

// Four texels blended with weights wx, wy out of 256, rounding each channel:
// (top × (256 − wy) + bottom × wy + 32768) / 65536 with top and bottom the
// row blends. Two channels travel together in the 32-bit halves of a 64-bit
// word; no half can reach the next, so every channel is exact.
inline uint64_t SpreadPair(uint32_t c) { return (c & 0xFFu) | (static_cast<uint64_t>(c & 0xFF0000u) << 16); }

inline uint32_t Bilinear(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, uint32_t wx, uint32_t wy) {
    const uint64_t ix = 256 - wx, iy = 256 - wy;
    constexpr uint64_t kHalf = 0x0000800000008000ull;
    const uint64_t topBr = SpreadPair(c00) * ix + SpreadPair(c10) * wx;
    const uint64_t bottomBr = SpreadPair(c01) * ix + SpreadPair(c11) * wx;
    const uint64_t br = topBr * iy + bottomBr * wy + kHalf;
    const uint64_t topAg = SpreadPair(c00 >> 8) * ix + SpreadPair(c10 >> 8) * wx;
    const uint64_t bottomAg = SpreadPair(c01 >> 8) * ix + SpreadPair(c11 >> 8) * wx;
    const uint64_t ag = topAg * iy + bottomAg * wy + kHalf;
    return static_cast<uint32_t>((br >> 16) & 0xFFu) | static_cast<uint32_t>((br >> 48) & 0xFFu) << 16 |
           static_cast<uint32_t>((ag >> 16) & 0xFFu) << 8 | static_cast<uint32_t>((ag >> 48) & 0xFFu) << 24;
}

}  // namespace

// The same arithmetic as ShadePixel and Sample, with the states that do not
// change within a draw taken out of the loop.
template <Rasteriser::SpanFilter F, Rasteriser::SpanBlend B>
void Rasteriser::FastSpan(const Span& s) {
    const PipelineState& st = state_;
    uint8_t* const targetRow = st.target->RowForDrawing(static_cast<uint32_t>(s.y));
    uint8_t* const depthRow = depthOn_ ? st.depth->RowForDrawing(static_cast<uint32_t>(s.y)) : nullptr;
    const float texWidth = static_cast<float>(textureWidth_), texHeight = static_cast<float>(textureHeight_);
    const uint8_t* const texels = texels_;
    const uint32_t* const table = texelTable_;
    const ptrdiff_t texelPitch = texelPitch_;
    const int32_t maskX = static_cast<int32_t>(widthMask_), maskY = static_cast<int32_t>(heightMask_);
    auto fetch = [=](int32_t x, int32_t y) {
        uint16_t raw;
        std::memcpy(&raw, texels + static_cast<ptrdiff_t>(y & maskY) * texelPitch + static_cast<ptrdiff_t>(x & maskX) * 2, 2);
        return table[raw];
    };
    auto pick = [](Combine c, uint32_t t, uint32_t d) -> uint32_t {
        switch (c) {
        case Combine::Texture: return t;
        case Combine::Diffuse: return d;
        case Combine::TextureTexture: return Mul8(t, t);
        case Combine::TextureDiffuse: return Mul8(t, d);
        case Combine::DiffuseDiffuse: return Mul8(d, d);
        }
        return d;
    };

    auto shade = [&](int32_t x, float z, float r, float g, float b, float a, float u, float v) {
        uint32_t word = 0;
        if (depthOn_) {
            word = DepthWord(z, st.depthBias);
            uint16_t stored;
            std::memcpy(&stored, depthRow + static_cast<ptrdiff_t>(x) * 2, 2);
            if (!Compare(st.depthFunc, word, stored)) return;
        }
        const uint32_t dr = Channel(r), dg = Channel(g), db = Channel(b), da = Channel(a);
        uint32_t tex = 0xFFFFFFFFu;
        if constexpr (F == SpanFilter::Point) {
            tex = fetch(FloorToInt(u * texWidth), FloorToInt(v * texHeight));
        } else if constexpr (F == SpanFilter::Linear) {
            const float fu = u * texWidth - 0.5f, fv = v * texHeight - 0.5f;
            const int32_t x0 = FloorToInt(fu), y0 = FloorToInt(fv);
            const uint32_t wx = static_cast<uint32_t>(std::clamp((fu - static_cast<float>(x0)) * 256.0f, 0.0f, 256.0f));
            const uint32_t wy = static_cast<uint32_t>(std::clamp((fv - static_cast<float>(y0)) * 256.0f, 0.0f, 256.0f));
            tex = Bilinear(fetch(x0, y0), fetch(x0 + 1, y0), fetch(x0, y0 + 1), fetch(x0 + 1, y0 + 1), wx, wy);
        }
        const uint32_t tr = (tex >> 16) & 0xFF, tg = (tex >> 8) & 0xFF, tb = tex & 0xFF, ta = tex >> 24;
        uint32_t sr = pick(colorCombine_, tr, dr), sg = pick(colorCombine_, tg, dg), sb = pick(colorCombine_, tb, db);
        const uint32_t sa = pick(alphaCombine_, ta, da);
        if (st.alphaTest && !Compare(st.alphaFunc, sa, st.alphaRef)) return;

        uint8_t* const pixel = targetRow + static_cast<ptrdiff_t>(x) * 2;
        if constexpr (B != SpanBlend::Off) {
            uint16_t raw;
            std::memcpy(&raw, pixel, 2);
            const uint32_t dest = Rgb565ToArgb(raw);
            const uint32_t pr = (dest >> 16) & 0xFF, pg = (dest >> 8) & 0xFF, pb = dest & 0xFF;
            if constexpr (B == SpanBlend::SourceAlpha) {
                const uint32_t inv = 255 - sa;
                sr = std::min(255u, Mul8(sr, sa) + Mul8(pr, inv));
                sg = std::min(255u, Mul8(sg, sa) + Mul8(pg, inv));
                sb = std::min(255u, Mul8(sb, sa) + Mul8(pb, inv));
            } else {
                const uint32_t pa = dest >> 24;
                auto mix = [&](uint32_t c, uint32_t d) {
                    return std::min(255u, Mul8(c, Factor(st.sourceBlend, c, sa, d, pa)) +
                                              Mul8(d, Factor(st.destBlend, c, sa, d, pa)));
                };
                sr = mix(sr, pr);
                sg = mix(sg, pg);
                sb = mix(sb, pb);
            }
        }
        const uint16_t out = static_cast<uint16_t>(ArgbToRgb565(Argb(sa, sr, sg, sb)));
        std::memcpy(pixel, &out, 2);
        if (depthOn_ && st.depthWrite) {
            const uint16_t stored = static_cast<uint16_t>(word);
            std::memcpy(depthRow + static_cast<ptrdiff_t>(x) * 2, &stored, 2);
        }
    };

    float z = s.z, r = s.r, g = s.g, b = s.b, a = s.a, u = s.u, v = s.v, w = s.w;
    for (int32_t x = s.left; x <= s.right; ++x) {
        if (F != SpanFilter::None && s.perspective) {
            const float inv = w > 0.0f ? 1.0f / w : 0.0f;
            shade(x, z, r, g, b, a, u * inv, v * inv);
        } else {
            shade(x, z, r, g, b, a, u, v);
        }
        z += s.dz;
        r += s.dr;
        g += s.dg;
        b += s.db;
        a += s.da;
        if constexpr (F != SpanFilter::None) {
            u += s.du;
            v += s.dv;
            w += s.dw;
        }
    }
}

#endif

uint32_t Rasteriser::Sample(float u, float v, bool useMinFilter) const {
    const Surface& t = *state_.texture;
    const PixelLayout layout = t.Layout();
    const int32_t w = static_cast<int32_t>(textureWidth_), h = static_cast<int32_t>(textureHeight_);
    auto fetch = [&](int32_t x, int32_t y) -> uint32_t {
        if (widthMask_ != 0 || w == 1) {
            x &= static_cast<int32_t>(widthMask_);
        } else {
            x %= w;
            if (x < 0) x += w;
        }
        if (heightMask_ != 0 || h == 1) {
            y &= static_cast<int32_t>(heightMask_);
        } else {
            y %= h;
            if (y < 0) y += h;
        }
        const uint8_t* p = texels_ + static_cast<ptrdiff_t>(y) * texelPitch_ + static_cast<ptrdiff_t>(x) * texelBytes_;
        if (texelTable_ != nullptr) return texelTable_[static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8)];
        return RawToArgb(ReadRaw(p, texelBytes_), layout);
    };
    const TextureFilter filter = useMinFilter ? state_.minFilter : state_.magFilter;
    if (filter == TextureFilter::Point) return fetch(FloorToInt(u * w), FloorToInt(v * h));

    const float fu = u * w - 0.5f, fv = v * h - 0.5f;
    const int32_t x0 = FloorToInt(fu), y0 = FloorToInt(fv);
    const uint32_t wx = static_cast<uint32_t>(std::clamp((fu - static_cast<float>(x0)) * 256.0f, 0.0f, 256.0f));
    const uint32_t wy = static_cast<uint32_t>(std::clamp((fv - static_cast<float>(y0)) * 256.0f, 0.0f, 256.0f));
    const uint32_t c00 = fetch(x0, y0), c10 = fetch(x0 + 1, y0), c01 = fetch(x0, y0 + 1), c11 = fetch(x0 + 1, y0 + 1);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (c00 >> shift) & 0xFF, b = (c10 >> shift) & 0xFF;
        const uint32_t c = (c01 >> shift) & 0xFF, d = (c11 >> shift) & 0xFF;
        const uint32_t top = a * (256 - wx) + b * wx;
        const uint32_t bottom = c * (256 - wx) + d * wx;
        const uint32_t value = (top * (256 - wy) + bottom * wy + 32768) >> 16;
        out |= std::min(value, 255u) << shift;
    }
    return out;
}

void Rasteriser::ShadePixel(int32_t x, int32_t y, float z, float r, float g, float b, float a, float u, float v,
                            bool useMinFilter) {
    uint16_t* depthWord = nullptr;
    uint32_t word = 0;
    const bool depthOn = state_.depthEnable && state_.depth != nullptr;
    if (depthOn) {
        word = DepthWord(z, state_.depthBias);
        if (depth16_) {
            depthWord = reinterpret_cast<uint16_t*>(state_.depth->RowForDrawing(static_cast<uint32_t>(y))) + x;
            if (!Compare(state_.depthFunc, word, *depthWord)) return;
        } else {
            uint32_t stored;
            std::memcpy(&stored, state_.depth->RowForDrawing(static_cast<uint32_t>(y)) + x * 4, 4);
            if (!Compare(state_.depthFunc, word, stored >> 16)) return;
        }
    }

    const uint32_t dr = Channel(r), dg = Channel(g), db = Channel(b), da = Channel(a);
    uint32_t tex = 0xFFFFFFFFu;  // no texture reads as opaque white
    if (textured_) tex = Sample(u, v, useMinFilter);
    const uint32_t tr = (tex >> 16) & 0xFF, tg = (tex >> 8) & 0xFF, tb = tex & 0xFF, ta = tex >> 24;

    auto pick = [&](TextureArg arg, int channel) -> uint32_t {
        if (arg == TextureArg::Texture) return channel == 0 ? tr : channel == 1 ? tg : channel == 2 ? tb : ta;
        return channel == 0 ? dr : channel == 1 ? dg : channel == 2 ? db : da;
    };
    auto combine = [&](TextureOp op, TextureArg a1, TextureArg a2, int channel) -> uint32_t {
        switch (op) {
        case TextureOp::SelectArg1: return pick(a1, channel);
        case TextureOp::SelectArg2: return pick(a2, channel);
        case TextureOp::Modulate: return Mul8(pick(a1, channel), pick(a2, channel));
        case TextureOp::Disable: break;
        }
        return pick(TextureArg::Diffuse, channel);
    };
    uint32_t sr = combine(state_.colorOp, state_.colorArg1, state_.colorArg2, 0);
    uint32_t sg = combine(state_.colorOp, state_.colorArg1, state_.colorArg2, 1);
    uint32_t sb = combine(state_.colorOp, state_.colorArg1, state_.colorArg2, 2);
    const TextureOp alphaOp = state_.colorOp == TextureOp::Disable ? TextureOp::Disable : state_.alphaOp;
    const uint32_t sa = combine(alphaOp, state_.alphaArg1, state_.alphaArg2, 3);

    if (state_.alphaTest && !Compare(state_.alphaFunc, sa, state_.alphaRef)) return;

    Surface& target = *state_.target;
    const PixelLayout layout = target.Layout();
    uint8_t* pixel = target.RowForDrawing(static_cast<uint32_t>(y)) + static_cast<size_t>(x) * targetBytes_;
    if (state_.blend) {
        const uint32_t dest = target565_ ? Rgb565ToArgb(ReadRaw(pixel, 2)) : RawToArgb(ReadRaw(pixel, targetBytes_), layout);
        const uint32_t pr = (dest >> 16) & 0xFF, pg = (dest >> 8) & 0xFF, pb = dest & 0xFF, pa = dest >> 24;
        auto mix = [&](uint32_t s, uint32_t d) {
            const uint32_t fs = Factor(state_.sourceBlend, s, sa, d, pa);
            const uint32_t fd = Factor(state_.destBlend, s, sa, d, pa);
            return std::min(255u, Mul8(s, fs) + Mul8(d, fd));
        };
        sr = mix(sr, pr);
        sg = mix(sg, pg);
        sb = mix(sb, pb);
    }
    const uint32_t color = Argb(sa, sr, sg, sb);
    if (target565_) WriteRaw(pixel, 2, ArgbToRgb565(color));
    else WriteRaw(pixel, targetBytes_, ArgbToRaw(color, layout));

    if (depthOn && state_.depthWrite) {
        if (depthWord != nullptr) {
            *depthWord = static_cast<uint16_t>(word);
        } else {
            uint8_t* p = state_.depth->RowForDrawing(static_cast<uint32_t>(y)) + x * 4;
            uint32_t stored;
            std::memcpy(&stored, p, 4);
            stored = (stored & 0xFFu) | (word << 16) | ((word >> 8) << 8);
            std::memcpy(p, &stored, 4);
        }
    }
}

void Rasteriser::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    Snapped t;
    if (SnapTriangle(a, b, c, t)) DrawSnappedRows(t, 0, 1);
    state_.target->MarkChanged();
}

void Rasteriser::DrawTriangles(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        Snapped t;
        if (SnapTriangle(vertices[corners[3 * i]], vertices[corners[3 * i + 1]], vertices[corners[3 * i + 2]], t))
            DrawSnappedRows(t, 0, 1);
    }
    state_.target->MarkChanged();
}

bool Rasteriser::PrepareBatch(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count,
                              std::vector<BatchTriangle>& triangles) const {
    triangles.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t* k = corners + 3 * static_cast<size_t>(i);
        Snapped t;
        if (!SnapTriangle(vertices[k[0]], vertices[k[1]], vertices[k[2]], t)) continue;
        BatchTriangle& out = triangles.emplace_back();
        for (int j = 0; j < 3; ++j) {
            out.corners[j] = static_cast<uint32_t>(t.v[j] - vertices);
            out.x[j] = static_cast<int32_t>(t.X[j]);
            out.y[j] = static_cast<int32_t>(t.Y[j]);
        }
        out.rowFirst = static_cast<int32_t>(t.rowFirst);
        out.rowLast = static_cast<int32_t>(t.rowLast);
    }
    return !triangles.empty();
}

void Rasteriser::FillRows(Surface& surface, const Rect& area, uint32_t raw, uint32_t group, uint32_t groups) {
    const uint32_t bytes = BytesPerPixel(surface.Layout());
    const size_t rowBytes = static_cast<size_t>(area.right - area.left) * bytes;
    std::vector<uint8_t> pattern(rowBytes);
    for (size_t offset = 0; offset < rowBytes; offset += bytes) WriteRaw(pattern.data() + offset, bytes, raw);
    const int64_t stripeSkip = static_cast<int64_t>(groups - 1) << kStripeShift;
    for (int64_t y = FirstRowOfGroup(area.top, group, groups); y < area.bottom;
         y = ((y + 1) & kStripeMask) == 0 ? y + 1 + stripeSkip : y + 1) {
        std::memcpy(surface.RowForDrawing(static_cast<uint32_t>(y)) + static_cast<size_t>(area.left) * bytes, pattern.data(),
                    rowBytes);
    }
}

void Rasteriser::DrawBatchRows(const ScreenVertex* vertices, const BatchTriangle* triangles, uint32_t count,
                               uint32_t group, uint32_t groups) {
    const uint32_t mask = groups - 1;
    for (uint32_t i = 0; i < count; ++i) {
        const BatchTriangle& b = triangles[i];
        // The group's first stripe at or after the triangle's first row.
        const int32_t stripe = b.rowFirst >> kStripeShift;
        const int32_t mine = stripe + static_cast<int32_t>((group - static_cast<uint32_t>(stripe)) & mask);
        if ((static_cast<int64_t>(mine) << kStripeShift) > b.rowLast) continue;
        Snapped t;
        for (int j = 0; j < 3; ++j) {
            t.v[j] = vertices + b.corners[j];
            t.X[j] = b.x[j];
            t.Y[j] = b.y[j];
        }
        t.rowFirst = b.rowFirst;
        t.rowLast = b.rowLast;
        DrawSnappedRows(t, group, groups);
    }
}

bool Rasteriser::SnapTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, Snapped& t) const {
    if (!Usable(a) || !Usable(b) || !Usable(c)) return false;
    t.v[0] = &a;
    t.v[1] = &b;
    t.v[2] = &c;
    int64_t* const X = t.X;
    int64_t* const Y = t.Y;
    for (int i = 0; i < 3; ++i) {
        X[i] = Snap(t.v[i]->x);
        Y[i] = Snap(t.v[i]->y);
    }
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return false;
    // On screen (y down) a positive area runs clockwise.
    if (state_.cull == CullMode::Clockwise && area > 0) return false;
    if (state_.cull == CullMode::CounterClockwise && area < 0) return false;
    if (area < 0) {
        std::swap(t.v[1], t.v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    t.rowFirst = std::max<int64_t>(CeilDiv(std::min({Y[0], Y[1], Y[2]}), 16), state_.clipTop);
    t.rowLast = std::min<int64_t>(FloorDiv(std::max({Y[0], Y[1], Y[2]}), 16), state_.clipBottom - 1);
    return t.rowFirst <= t.rowLast &&
           std::max<int64_t>(CeilDiv(minX, 16), state_.clipLeft) <= std::min<int64_t>(FloorDiv(maxX, 16), state_.clipRight - 1);
}

void Rasteriser::DrawSnappedRows(const Snapped& t, uint32_t group, uint32_t groups) {
    const ScreenVertex* const* v = t.v;
    const int64_t* X = t.X;
    const int64_t* Y = t.Y;

    // Edge i runs from corner i to corner i + 1. With clockwise corners a
    // point is inside when every edge function is positive.
    int64_t edgeDx[3], edgeDy[3], edgeX[3], edgeY[3], bias[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        edgeDx[i] = X[j] - X[i];
        edgeDy[i] = Y[j] - Y[i];
        edgeX[i] = X[i];
        edgeY[i] = Y[i];
        const bool top = edgeDy[i] == 0 && edgeDx[i] > 0;
        const bool left = edgeDy[i] < 0;
        bias[i] = (top || left) ? 0 : 1;
    }

    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int64_t rowFirst = t.rowFirst, rowLast = t.rowLast;
    const int64_t colFirst = std::max<int64_t>(CeilDiv(minX, 16), state_.clipLeft);
    const int64_t colLast = std::min<int64_t>(FloorDiv(maxX, 16), state_.clipRight - 1);
    const int64_t rowStart = groups > 1 ? FirstRowOfGroup(rowFirst, group, groups) : rowFirst;
    if (rowStart > rowLast) return;
    // After the last row of a stripe, the next stripe of the group.
    const int64_t stripeSkip = static_cast<int64_t>(groups - 1) << kStripeShift;
    auto nextRow = [&](int64_t row) { return ((row + 1) & kStripeMask) == 0 ? row + 1 + stripeSkip : row + 1; };

    // Attribute planes over the snapped corner positions.
    const double x0 = X[0] / 16.0, y0 = Y[0] / 16.0;
    const double ex1 = (X[1] - X[0]) / 16.0, ey1 = (Y[1] - Y[0]) / 16.0;
    const double ex2 = (X[2] - X[0]) / 16.0, ey2 = (Y[2] - Y[0]) / 16.0;
    const double det = ex1 * ey2 - ex2 * ey1;
    struct Plane {
        float at0, dx, dy;
    };
    auto plane = [&](float f0, float f1, float f2) {
        const double d1 = static_cast<double>(f1) - f0, d2 = static_cast<double>(f2) - f0;
        return Plane{f0, static_cast<float>((d1 * ey2 - d2 * ey1) / det), static_cast<float>((d2 * ex1 - d1 * ex2) / det)};
    };
    const bool perspective = textured_ && state_.perspective && v[0]->rhw > 0 && v[1]->rhw > 0 && v[2]->rhw > 0;
    const Plane pz = plane(v[0]->z, v[1]->z, v[2]->z);
    const Plane pr = plane(v[0]->r, v[1]->r, v[2]->r);
    const Plane pg = plane(v[0]->g, v[1]->g, v[2]->g);
    const Plane pb = plane(v[0]->b, v[1]->b, v[2]->b);
    const Plane pa = plane(v[0]->a, v[1]->a, v[2]->a);
    Plane pu{}, pv{}, pw{};
    if (perspective) {
        pu = plane(v[0]->u * v[0]->rhw, v[1]->u * v[1]->rhw, v[2]->u * v[2]->rhw);
        pv = plane(v[0]->v * v[0]->rhw, v[1]->v * v[1]->rhw, v[2]->v * v[2]->rhw);
        pw = plane(v[0]->rhw, v[1]->rhw, v[2]->rhw);
    } else {
        pu = plane(v[0]->u, v[1]->u, v[2]->u);
        pv = plane(v[0]->v, v[1]->v, v[2]->v);
    }
    // Minification when one pixel step covers more than one texel.
    bool useMin = false;
    if (textured_) {
        const double su = std::max(std::fabs(pu.dx), std::fabs(pu.dy)) * textureWidth_;
        const double sv = std::max(std::fabs(pv.dx), std::fabs(pv.dy)) * textureHeight_;
        double scale = std::max(su, sv);
        if (perspective) {
            const double w = (v[0]->rhw + v[1]->rhw + v[2]->rhw) / 3.0;
            scale /= w;
        }
        useMin = scale > 1.0;
    }

    const SpanFunction spanFunction = useMin ? minSpan_ : magSpan_;
    for (int64_t py = rowStart; py <= rowLast; py = nextRow(py)) {
        int64_t left = colFirst, right = colLast;
        const int64_t sy = py * 16;
        for (int i = 0; i < 3 && left <= right; ++i) {
            // E(px) = dx (sy − ey) − dy (16 px − ex); inside when E − bias ≥ 0.
            const int64_t k = edgeDx[i] * (sy - edgeY[i]) + edgeDy[i] * edgeX[i] - bias[i];
            if (edgeDy[i] < 0) {
                left = std::max(left, CeilDiv(-k, -16 * edgeDy[i]));
            } else if (edgeDy[i] > 0) {
                right = std::min(right, FloorDiv(k, 16 * edgeDy[i]));
            } else if (k < 0) {
                left = right + 1;
            }
        }
        if (left > right) continue;
        const float fx = static_cast<float>(static_cast<double>(left) - x0);
        const float fy = static_cast<float>(static_cast<double>(py) - y0);
        Span span;
        span.y = static_cast<int32_t>(py);
        span.left = static_cast<int32_t>(left);
        span.right = static_cast<int32_t>(right);
        span.perspective = perspective;
        span.useMinFilter = useMin;
        span.z = pz.at0 + pz.dx * fx + pz.dy * fy;
        span.r = pr.at0 + pr.dx * fx + pr.dy * fy;
        span.g = pg.at0 + pg.dx * fx + pg.dy * fy;
        span.b = pb.at0 + pb.dx * fx + pb.dy * fy;
        span.a = pa.at0 + pa.dx * fx + pa.dy * fy;
        span.u = pu.at0 + pu.dx * fx + pu.dy * fy;
        span.v = pv.at0 + pv.dx * fx + pv.dy * fy;
        span.w = pw.at0 + pw.dx * fx + pw.dy * fy;
        span.dz = pz.dx;
        span.dr = pr.dx;
        span.dg = pg.dx;
        span.db = pb.dx;
        span.da = pa.dx;
        span.du = pu.dx;
        span.dv = pv.dx;
        span.dw = pw.dx;
        (this->*spanFunction)(span);
    }
}

void Rasteriser::DrawLine(const ScreenVertex& a, const ScreenVertex& b) {
    if (!Usable(a) || !Usable(b)) return;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const int32_t steps = static_cast<int32_t>(std::lround(std::max(std::fabs(dx), std::fabs(dy))));
    for (int32_t i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int32_t x = FloorToInt(a.x + dx * t + 0.5f), y = FloorToInt(a.y + dy * t + 0.5f);
        if (x < state_.clipLeft || x >= state_.clipRight || y < state_.clipTop || y >= state_.clipBottom) continue;
        auto lerp = [t](float p, float q) { return p + (q - p) * t; };
        ShadePixel(x, y, lerp(a.z, b.z), lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a),
                   lerp(a.u, b.u), lerp(a.v, b.v), false);
    }
    state_.target->MarkChanged();
}

void Rasteriser::DrawPoint(const ScreenVertex& a) {
    if (!Usable(a)) return;
    const int32_t x = FloorToInt(a.x + 0.5f), y = FloorToInt(a.y + 0.5f);
    if (x < state_.clipLeft || x >= state_.clipRight || y < state_.clipTop || y >= state_.clipBottom) return;
    ShadePixel(x, y, a.z, a.r, a.g, a.b, a.a, a.u, a.v, false);
    state_.target->MarkChanged();
}

}  // namespace platform::gfx::detail
