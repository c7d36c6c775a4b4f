/*
 * Draws triangles, lines and points into a surface under one pipeline state. The constructor works
 * out once what that state allows: a span loop for each filter, decoded texels, or copying texel
 * rows. Triangles are snapped to sixteenths of a pixel, culled, clipped and walked row by row with
 * integer edges; their rows go in batches to the texel row copy, the span loop or GeneralSpan.
 * Lines and points call ShadePixel directly. For queued drawing PrepareBatch must run first;
 * DrawBatchRows then draws one share of the rows per call, and the shares together make up the
 * batch.
 */
#include "platform/gfx/detail/Rasteriser.h"

#include "platform/gfx/Surface.h"
#include "platform/gfx/detail/DecodedTexture.h"
#include "platform/gfx/detail/PixelConvert.h"
#include "platform/gfx/detail/TexelRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::gfx::detail {

namespace {

// The cast truncates towards zero, so a negative fraction needs one less: -0.5 becomes 0, which is
// above -0.5, and the result is -1. NaN and values of a thousand million or more either way give
// 0, which keeps the cast in range.
inline int32_t FloorToInt(float f) {
    if (!(f > -1.0e9f && f < 1.0e9f)) return 0;
    const auto i = static_cast<int32_t>(f);
    return static_cast<float>(i) > f ? i - 1 : i;
}

// Limits a colour to 0..255 and truncates it, so 254.9 gives 254. The negated comparison also
// catches NaN, which becomes 0.
inline uint32_t Channel(float f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 255.0f) return 255;
    return static_cast<uint32_t>(f);
}

// A filter weight: f limited to 0..256 and truncated; NaN gives 0.
inline uint32_t Weight(float f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 256.0f) return 256;
    return static_cast<uint32_t>(f);
}

// The product of two channels where 255 stands for one, rounded to nearest. Multiplying by 255
// returns the other channel unchanged, and 255 is the largest result for channels up to 255.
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

// Maps 0..1 to 0..65535, rounded: 0.5 gives 32768. Negative depths and NaN give 0. The bias lowers
// the word and stops at 0, since wrapping round would turn the lowest depths into the highest.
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
// Division in C++ drops the fraction towards zero, so each sign needs its own form. CeilDiv(17,
// 16) is 2 and CeilDiv(-17, 16) is -1, while FloorDiv(-1, 16) is -1.
inline int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// floor(n / divisor) for a positive divisor while n grows by one of two
// fixed steps, with no division per step.
class FloorStepper {
public:
    // Splits n, the step and the jump each into a quotient and a remainder from 0 to divisor - 1.
    // Advance relies on that range, also for negative steps: -3 over 16 is kept as quotient -1 and
    // remainder 13.
    FloorStepper(int64_t n, int64_t divisor, int64_t step, int64_t jump) : divisor_(divisor) {
        quotient_ = FloorDiv(n, divisor);
        remainder_ = n - quotient_ * divisor;
        stepQuotient_ = FloorDiv(step, divisor);
        stepRemainder_ = step - stepQuotient_ * divisor;
        jumpQuotient_ = jump == step ? stepQuotient_ : FloorDiv(jump, divisor);
        jumpRemainder_ = jump - jumpQuotient_ * divisor;
    }
    int64_t Quotient() const { return quotient_; }
    // n grows by the jump when `jump` is set, else by the step.
    void Advance(bool jump) {
        remainder_ += jump ? jumpRemainder_ : stepRemainder_;
        // Two remainders below the divisor add up to less than twice the divisor, so one carry is
        // enough. With divisor 16, going from 10 by -3 adds 10 + 13 = 23, carries once and leaves
        // quotient 0, remainder 7.
        const int64_t carry = remainder_ >= divisor_ ? 1 : 0;
        quotient_ += (jump ? jumpQuotient_ : stepQuotient_) + carry;
        remainder_ -= carry * divisor_;
    }

private:
    int64_t divisor_ = 1, quotient_ = 0, remainder_ = 0;
    int64_t stepQuotient_ = 0, stepRemainder_ = 0, jumpQuotient_ = 0, jumpRemainder_ = 0;
};

// Rows of a triangle handed to a span loop at once.
constexpr int32_t kRowBatch = 64;

// Bounds the coordinates so that the integer work cannot overflow: snapped values stay within 16
// million, which fits the 32-bit fields of a batch triangle, and the products of their differences
// fit easily in 64 bits.
constexpr float kMaxCoordinate = 1.0e6f;

// The first row at or after `row` in a share's stripes.
inline int64_t FirstRowOfShare(int64_t row, const RowShare& share) {
    const int64_t stripe = row >> share.stripeShift;
    // Stripes to go forward until the group's own comes up. The added group count keeps the left
    // side of the remainder from going negative. With 8-row stripes, 4 groups and group 1, row 20
    // lies in stripe 2, so 3 stripes are skipped and the result is row 40. A row already in the
    // group's stripe is returned as it is, not moved to the start of the stripe.
    const int64_t skip = (static_cast<int64_t>(share.group) - stripe % share.groups + share.groups) % share.groups;
    return skip == 0 ? row : (stripe + skip) << share.stripeShift;
}

// The row after `row` in a share's stripes.
inline int64_t NextRowOfShare(int64_t row, const RowShare& share) {
    const int64_t mask = (int64_t{1} << share.stripeShift) - 1;
    // The row passed in must itself belong to the share. With 8-row stripes and 4 groups, row 46
    // is followed by 47, and 47, the last of its stripe, by 48 + 24 = 72.
    return ((row + 1) & mask) == 0 ? row + 1 + (static_cast<int64_t>(share.groups - 1) << share.stripeShift) : row + 1;
}

// The rows a triangle covers within its columns, and how far the row after
// a stripe's last one lies (the next stripe of the group; 1 when one group
// draws every row).
struct RowWalk {
    int64_t rowStart, rowLast, colFirst, colLast;
    int64_t jumpRows, stripeMask;
};

// An edge's term k on the first row, its divisor 16 |dy| and what k grows
// by from one row to the next and from a stripe's last row to the next
// stripe of the group.
struct EdgeTerm {
    int64_t k, divisor, step, jump;
};

// FloorStepper has no default constructor, so the array's elements must be built in its
// initialiser, one from each of the leading terms.
template <size_t... I>
std::array<FloorStepper, sizeof...(I)> MakeSteppers(const EdgeTerm* terms, std::index_sequence<I...>) {
    return {FloorStepper(terms[I].k, terms[I].divisor, terms[I].step, terms[I].jump)...};
}

// Walks the rows of a triangle whose LEFT_EDGES edges bound its rows on the
// left (column >= -floor(k / divisor)) and RIGHT_EDGES on the right (column
// <= floor(k / divisor)), handing emit(row, left, right) each row that
// keeps a pixel.
template <size_t LEFT_EDGES, size_t RIGHT_EDGES, typename Emit>
void WalkRows(const RowWalk& walk, const EdgeTerm* leftTerms, const EdgeTerm* rightTerms, Emit&& emit) {
    std::array<FloorStepper, LEFT_EDGES> lefts = MakeSteppers(leftTerms, std::make_index_sequence<LEFT_EDGES>());
    std::array<FloorStepper, RIGHT_EDGES> rights = MakeSteppers(rightTerms, std::make_index_sequence<RIGHT_EDGES>());
    const bool striped = walk.jumpRows > 1;
    for (int64_t py = walk.rowStart; py <= walk.rowLast;) {
        // Starts from the columns the triangle and the clip allow and lets each edge narrow them.
        // Where the edges leave no pixel centre between them, left ends up above right and the row
        // is not emitted.
        int64_t left = walk.colFirst, right = walk.colLast;
        for (const FloorStepper& bound : lefts) left = std::max(left, -bound.Quotient());
        for (const FloorStepper& bound : rights) right = std::min(right, bound.Quotient());
        if (left <= right) emit(py, left, right);
        // Without stripes a jump steps as a step does.
        const bool jump = striped && ((py + 1) & walk.stripeMask) == 0;
        py += jump ? walk.jumpRows : 1;
        // The steppers move on even when the row gave no pixel, because their quotients must
        // belong to the new py on the next turn.
        for (FloorStepper& bound : lefts) bound.Advance(jump);
        for (FloorStepper& bound : rights) bound.Advance(jump);
    }
}

// A screen position in sixteenths of a pixel, halves rounded away from
// zero. |f| is at most kMaxCoordinate, so f × 16 ± 0.5 is exact in a double.
inline int64_t Snap(float f) {
    const double d = static_cast<double>(f) * 16.0;
    return static_cast<int64_t>(d < 0.0 ? d - 0.5 : d + 0.5);
}

// NaN coordinates fail the comparisons, so they are refused along with the far-off ones. Colours
// are not tested here; on the general path Channel turns a NaN colour into 0.
bool Usable(const ScreenVertex& v) {
    return std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate && std::isfinite(v.z) &&
           std::isfinite(v.rhw) && std::isfinite(v.u) && std::isfinite(v.v);
}

SnappedVertex SnapVertex(const ScreenVertex& v) {
    if (!Usable(v)) return {};
    return {Snap(v.x), Snap(v.y), true};
}

// The vertices the corners of `count` triangles name, snapped.
std::vector<SnappedVertex> SnapVertices(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count) {
    // Snapping goes up to the highest vertex a corner names, so a vertex shared by several
    // triangles is snapped once and corners can index the result directly. With no triangles the
    // result is empty.
    uint32_t used = 0;
    for (size_t i = 0; i < 3 * static_cast<size_t>(count); ++i) used = std::max(used, corners[i] + 1);
    std::vector<SnappedVertex> snapped(used);
    for (uint32_t i = 0; i < used; ++i) snapped[i] = SnapVertex(vertices[i]);
    return snapped;
}

}  // namespace

// The target must not be null, as its layout and width are read here. The texture and the depth
// surface may be null: drawing then goes on as if untextured, or without a depth test.
Rasteriser::Rasteriser(const PipelineState& state) : state_(state) {
    // An argument counts only when its operation reads it: SelectArg1 with the texture as its
    // second argument needs no texture.
    auto uses = [](TextureOp op, TextureArg a1, TextureArg a2) {
        if (op == TextureOp::SelectArg1) return a1 == TextureArg::Texture;
        if (op == TextureOp::SelectArg2) return a2 == TextureArg::Texture;
        if (op == TextureOp::Modulate) return a1 == TextureArg::Texture || a2 == TextureArg::Texture;
        return false;
    };
    needsTexture_ = uses(state.colorOp, state.colorArg1, state.colorArg2) ||
                    uses(state.alphaOp, state.alphaArg1, state.alphaArg2);
    // A texture of a depth or unknown layout is left out, and the pixels are shaded as with opaque
    // white.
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
        // A power of two shares no bit with the number below it. A width of 256 gives mask 255,
        // and x & 255 wraps negative columns too: -1 becomes 255. A side of 1 gives mask 0, which
        // is why Sample asks about that side separately.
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
    SpanContext& c = context_;
    c.rowWidth = static_cast<int32_t>(state.target->Width());
    c.depthTest = depthOn_;
    c.depthWrite = depthOn_ && state.depthWrite;
    c.depthFunc = state.depthFunc;
    // A depth word is at most 65535, so any bias from there up already lowers it to 0; the cap
    // changes no result and keeps the value in a signed integer.
    c.depthBias = static_cast<int32_t>(std::min<uint32_t>(state.depthBias, 65536));
    c.alphaTest = state.alphaTest;
    c.alphaFunc = state.alphaFunc;
    // Alphas end at 255, so 256 compares with them just as any larger reference would.
    c.alphaRef = static_cast<int32_t>(std::min<uint32_t>(state.alphaRef, 256));
    c.colorCombine = combine(state.colorOp, state.colorArg1, state.colorArg2);
    // Disabling the colour operation switches off the alpha operation as well; ShadePixel applies
    // the same rule, and the two must agree for both paths to draw the same alpha.
    c.alphaCombine = state.colorOp == TextureOp::Disable ? Combine::Diffuse
                                                         : combine(state.alphaOp, state.alphaArg1, state.alphaArg2);
    c.sourceBlend = state.sourceBlend;
    c.destBlend = state.destBlend;
    // ChooseLoop reads the texture, target and depth fields set above, so it has to run after
    // them.
    minLoop_ = ChooseLoop(state.minFilter);
    magLoop_ = ChooseLoop(state.magFilter);
    if (textured_ && (minLoop_ != nullptr || magLoop_ != nullptr)) {
        // Asked for only when a span loop will read it; the general path samples the surface's own
        // texels through texels_.
        decoded_ = state.texture->DecodedForDrawing();
        c.texels = decoded_->Texels();
        c.texelPitch = static_cast<int32_t>(decoded_->Pitch());
        c.maskX = static_cast<int32_t>(widthMask_);
        c.maskY = static_cast<int32_t>(heightMask_);
        c.width = static_cast<float>(textureWidth_);
        c.height = static_cast<float>(textureHeight_);
    }
    // Copying whole rows is possible only when a pixel depends on neither the depth buffer, nor
    // its alpha, nor what the target already holds.
    texelRows_ = textured_ && !state.blend && !state.alphaTest && !depthOn_ && c.texels != nullptr &&
                 (c.colorCombine == Combine::Texture || c.colorCombine == Combine::TextureDiffuse);
}

SpanLoop Rasteriser::ChooseLoop(TextureFilter filter) const {
    // The span loops draw into 5-6-5 targets with a 16-bit depth buffer (or
    // none) from 16-bit textures whose sides are powers of two: the
    // back buffer and the textures the game uses. Everything else takes the
    // general path, and so does a draw textured from its own target, whose
    // texels the general path reads as earlier pixels of the row change.
    const bool wrapsByMask = (textureWidth_ & (textureWidth_ - 1)) == 0 && (textureHeight_ & (textureHeight_ - 1)) == 0;
    const bool fast = !state_.generalPixelPath && target565_ && (!depthOn_ || depth16_) &&
                      (!textured_ || (texelTable_ != nullptr && wrapsByMask && state_.texture != state_.target));
    // Null makes DrawSnappedRows use GeneralSpan.
    if (!fast) return nullptr;
    const SpanFilter f = !textured_ ? SpanFilter::None : filter == TextureFilter::Point ? SpanFilter::Point : SpanFilter::Linear;
    const SpanBlend b = !state_.blend ? SpanBlend::Off
                        : state_.sourceBlend == BlendFactor::SourceAlpha && state_.destBlend == BlendFactor::InverseSourceAlpha
                            ? SpanBlend::SourceAlpha
                            : SpanBlend::General;
    // A requested instruction set counts only if this processor runs it; otherwise the fastest
    // available one is taken.
    const SpanInstructions instructions = state_.spanInstructions.has_value() && SpanInstructionsRun(*state_.spanInstructions)
                                              ? *state_.spanInstructions
                                              : FastestSpanInstructions();
    return FindSpanLoop(instructions, f, b);
}

void Rasteriser::GeneralSpan(const SpanTriangle& t, const SpanRowBounds& row) {
    const float fx = static_cast<float>(static_cast<double>(row.left) - t.x0);
    const float fy = static_cast<float>(static_cast<double>(row.y) - t.y0);
    float at[SPAN_ATTRIBUTES];
    // The planes are evaluated once, at the row's leftmost pixel, and the loop below then adds dx
    // for each pixel. The sums carry float rounding along, so starting at another column could
    // change the last bits.
    for (int k = 0; k < SPAN_ATTRIBUTES; ++k) at[k] = t.at0[k] + t.dx[k] * fx + t.dy[k] * fy;
    for (int32_t px = row.left; px <= row.right; ++px) {
        float u = at[SPAN_U], v = at[SPAN_V];
        if (t.perspective) {
            // With perspective the planes hold u and v multiplied by w, and dividing by the
            // interpolated w restores them. Where w is zero or less, both coordinates become 0 and
            // the division is avoided. Depth and colours are not divided.
            const float inv = at[SPAN_W] > 0.0f ? 1.0f / at[SPAN_W] : 0.0f;
            u *= inv;
            v *= inv;
        }
        ShadePixel(px, row.y, at[SPAN_Z], at[SPAN_R], at[SPAN_G], at[SPAN_B], at[SPAN_A], u, v, t.useMinFilter);
        for (int k = 0; k < SPAN_ATTRIBUTES; ++k) at[k] += t.dx[k];
    }
}

uint32_t Rasteriser::Sample(float u, float v, bool useMinFilter) const {
    const Surface& t = *state_.texture;
    const PixelLayout layout = t.Layout();
    const int32_t w = static_cast<int32_t>(textureWidth_), h = static_cast<int32_t>(textureHeight_);
    auto fetch = [&](int32_t x, int32_t y) -> uint32_t {
        if (widthMask_ != 0 || w == 1) {
            x &= static_cast<int32_t>(widthMask_);
        } else {
            // The remainder takes the sign of the dividend: for a width of 48, column -1 gives -1,
            // and adding 48 makes it 47.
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

    // Texel centres lie at half positions, so taking off 0.5 makes x0 and y0 the upper left of the
    // four texels around the point. With a width of 4 and u = 0.5, fu is 1.5: x0 is 1, the weight
    // 128, and texels 1 and 2 count half each.
    const float fu = u * w - 0.5f, fv = v * h - 0.5f;
    const int32_t x0 = FloorToInt(fu), y0 = FloorToInt(fv);
    const uint32_t wx = Weight((fu - static_cast<float>(x0)) * 256.0f);
    const uint32_t wy = Weight((fv - static_cast<float>(y0)) * 256.0f);
    const uint32_t c00 = fetch(x0, y0), c10 = fetch(x0 + 1, y0), c01 = fetch(x0, y0 + 1), c11 = fetch(x0 + 1, y0 + 1);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t a = (c00 >> shift) & 0xFF, b = (c10 >> shift) & 0xFF;
        const uint32_t c = (c01 >> shift) & 0xFF, d = (c11 >> shift) & 0xFF;
        // The weights add up to 256 in each direction, 65536 in all, so the shift by 16 brings the
        // sum back to a channel and 32768 rounds it. Halfway between 0 and 255 in one row, (32640
        // * 256 + 32768) >> 16 gives 128.
        const uint32_t top = a * (256 - wx) + b * wx;
        const uint32_t bottom = c * (256 - wx) + d * wx;
        const uint32_t value = (top * (256 - wy) + bottom * wy + 32768) >> 16;
        out |= std::min(value, 255u) << shift;
    }
    return out;
}

// Tests and writes one pixel. The depth test comes first, then the alpha test, and a pixel that
// fails either leaves both colour and depth untouched. x and y must already lie inside the
// surfaces, since nothing here clips; the callers keep to the clip rectangle.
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
            // Depth layouts other than the 16-bit one are read as 32-bit words whose upper 16 bits
            // are compared. memcpy reads them without asking for an aligned address.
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
        // Each channel is mixed with its own old value and the unblended source alpha. Two
        // products can add up to more than 255: with both factors One, 200 and 100 make 300, which
        // is limited to 255.
        auto mix = [&](uint32_t s, uint32_t d) {
            const uint32_t fs = Factor(state_.sourceBlend, s, sa, d, pa);
            const uint32_t fd = Factor(state_.destBlend, s, sa, d, pa);
            return std::min(255u, Mul8(s, fs) + Mul8(d, fd));
        };
        sr = mix(sr, pr);
        sg = mix(sg, pg);
        sb = mix(sb, pb);
    }
    // The alpha written is the source's; blending changes only red, green and blue.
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
            // Keeps the low byte, puts the word into the upper 16 bits and repeats its high byte
            // below them, so that full depth fills all 24 bits. Storing 0x1234 over 0xAABBCCDD
            // gives 0x123412DD.
            stored = (stored & 0xFFu) | (word << 16) | ((word >> 8) << 8);
            std::memcpy(p, &stored, 4);
        }
    }
}

void Rasteriser::DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    const ScreenVertex vertices[3] = {a, b, c};
    const uint32_t corners[3] = {0, 1, 2};
    DrawTriangles(vertices, corners, 1);
}

// Draws the triangles at once, in order, on the calling thread. A pair that amounts to a plain
// copy of texels is replaced by that copy. The target is marked as changed even when culling or
// clipping left nothing to draw.
void Rasteriser::DrawTriangles(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count) {
    TexelCopy copy;
    if (FindTexelCopy(vertices, corners, count, copy)) {
        texelRowsDrawn_.fetch_add(CopyTexelRows(copy, RowShare{}), std::memory_order_relaxed);
        state_.target->MarkChanged();
        return;
    }
    const std::vector<SnappedVertex> snapped = SnapVertices(vertices, corners, count);
    for (uint32_t i = 0; i < count; ++i) {
        Snapped t;
        if (SnapTriangle(vertices, snapped.data(), corners + 3 * static_cast<size_t>(i), t)) DrawSnappedRows(t, RowShare{});
    }
    state_.target->MarkChanged();
}

// Does the work that is common to all shares once: finds a possible texel copy and lists the
// triangles that survive snapping, culling and clipping, in their order. Returns false when none
// is left. DrawBatchRows must later get the same vertices in the same order, though the array may
// have moved.
bool Rasteriser::PrepareBatch(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count,
                              std::vector<BatchTriangle>& triangles) {
    triangles.clear();
    // Without this, a copy found for an earlier batch would be drawn by DrawBatchRows in place of
    // the new triangles.
    batchCopy_.reset();
    TexelCopy copy;
    if (FindTexelCopy(vertices, corners, count, copy)) batchCopy_ = copy;
    const std::vector<SnappedVertex> snapped = SnapVertices(vertices, corners, count);
    for (uint32_t i = 0; i < count; ++i) {
        Snapped t;
        if (!SnapTriangle(vertices, snapped.data(), corners + 3 * static_cast<size_t>(i), t)) continue;
        BatchTriangle& out = triangles.emplace_back();
        for (int j = 0; j < 3; ++j) {
            // Stored as an index rather than a pointer, and after SnapTriangle has put the corners
            // in clockwise order, so DrawBatchRows need not test the winding again.
            out.corners[j] = static_cast<uint32_t>(t.v[j] - vertices);
            out.x[j] = static_cast<int32_t>(t.X[j]);
            out.y[j] = static_cast<int32_t>(t.Y[j]);
        }
        out.rowFirst = static_cast<int32_t>(t.rowFirst);
        out.rowLast = static_cast<int32_t>(t.rowLast);
    }
    return !triangles.empty();
}

// Builds one row of the raw value and copies it to the share's rows. The area must lie inside the
// surface with right no less than left, as nothing is clipped here; top at or below bottom's row
// writes nothing. The surface is not marked as changed.
void Rasteriser::FillRows(Surface& surface, const Rect& area, uint32_t raw, const RowShare& share) {
    const uint32_t bytes = BytesPerPixel(surface.Layout());
    const size_t rowBytes = static_cast<size_t>(area.right - area.left) * bytes;
    std::vector<uint8_t> pattern(rowBytes);
    for (size_t offset = 0; offset < rowBytes; offset += bytes) WriteRaw(pattern.data() + offset, bytes, raw);
    for (int64_t y = FirstRowOfShare(area.top, share); y < area.bottom; y = NextRowOfShare(y, share)) {
        std::memcpy(surface.RowForDrawing(static_cast<uint32_t>(y)) + static_cast<size_t>(area.left) * bytes, pattern.data(),
                    rowBytes);
    }
}

void Rasteriser::DrawBatchRows(const ScreenVertex* vertices, const BatchTriangle* triangles, uint32_t count,
                               const RowShare& share) {
    // The copy stands for the entire batch, so the triangle list is not looked at.
    if (batchCopy_.has_value()) {
        texelRowsDrawn_.fetch_add(CopyTexelRows(*batchCopy_, share), std::memory_order_relaxed);
        return;
    }
    // Works as a remainder only when the number of groups is a power of two.
    const uint32_t mask = share.groups - 1;
    for (uint32_t i = 0; i < count; ++i) {
        const BatchTriangle& b = triangles[i];
        // The share's first stripe at or after the triangle's first row.
        const int32_t stripe = b.rowFirst >> share.stripeShift;
        // The unsigned subtraction may wrap, and the mask turns it into the stripes still to go.
        // With 8-row stripes, 4 groups, group 1 and a first row of 20, stripe is 2 and mine is 5,
        // which starts at row 40. A triangle ending at row 39 is therefore skipped before any of
        // its setup is done.
        const int32_t mine = stripe + static_cast<int32_t>((share.group - static_cast<uint32_t>(stripe)) & mask);
        if ((static_cast<int64_t>(mine) << share.stripeShift) > b.rowLast) continue;
        Snapped t;
        for (int j = 0; j < 3; ++j) {
            t.v[j] = vertices + b.corners[j];
            t.X[j] = b.x[j];
            t.Y[j] = b.y[j];
        }
        t.rowFirst = b.rowFirst;
        t.rowLast = b.rowLast;
        DrawSnappedRows(t, share);
    }
}

// Recognises two triangles that make up an upright rectangle whose texture lies exactly one texel
// to a pixel, and describes it as a copy. Any deviation returns false and leaves the drawing to
// the usual path, so the tests compare exactly and allow no tolerance.
bool Rasteriser::FindTexelCopy(const ScreenVertex* vertices, const uint32_t* corners, uint32_t count,
                               TexelCopy& copy) const {
    // Coordinates that grow by one texel per pixel give a scale of 1, which DrawSnappedRows counts
    // as magnification. That is why only the magnifying filter and its loop are asked about.
    if (count != 2 || !texelRows_ || magLoop_ == nullptr || state_.magFilter != TextureFilter::Point || state_.perspective)
        return false;
    const std::vector<SnappedVertex> snapped = SnapVertices(vertices, corners, count);
    Snapped t[2];
    if (!SnapTriangle(vertices, snapped.data(), corners, t[0]) || !SnapTriangle(vertices, snapped.data(), corners + 3, t[1]))
        return false;
    // Corners on whole pixels, on the sides of one rectangle.
    const int64_t left = std::min({t[0].X[0], t[0].X[1], t[0].X[2]}), right = std::max({t[0].X[0], t[0].X[1], t[0].X[2]});
    const int64_t top = std::min({t[0].Y[0], t[0].Y[1], t[0].Y[2]}), bottom = std::max({t[0].Y[0], t[0].Y[1], t[0].Y[2]});
    // Whole pixels are multiples of 16 in snapped units, also below zero.
    if ((left & 15) != 0 || (right & 15) != 0 || (top & 15) != 0 || (bottom & 15) != 0) return false;
    int shared = 0;
    int64_t sharedX[2] = {}, sharedY[2] = {};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 2; ++k) {
            if ((t[k].X[i] != left && t[k].X[i] != right) || (t[k].Y[i] != top && t[k].Y[i] != bottom)) return false;
        }
        for (int j = 0; j < 3; ++j) {
            if (t[0].X[i] == t[1].X[j] && t[0].Y[i] == t[1].Y[j]) {
                sharedX[shared] = t[0].X[i];
                sharedY[shared] = t[0].Y[i];
                ++shared;
            }
        }
    }
    // The two share a diagonal, so they cover the rectangle once.
    if (shared != 2 || sharedX[0] == sharedX[1] || sharedY[0] == sharedY[1]) return false;
    // Every corner: one colour, and texel coordinates that grow by one per
    // pixel from a whole texel at the top-left corner.
    const double width = textureWidth_, height = textureHeight_;
    const ScreenVertex& first = *t[0].v[0];
    // The texel column under the rectangle's left side, worked back from a corner. With a width of
    // 64, u = 0.5 at a corner 10 pixels from the left side gives 32 - 10 = 22.
    const double column = static_cast<double>(first.u) * width - static_cast<double>(t[0].X[0] - left) / 16.0;
    const double row = static_cast<double>(first.v) * height - static_cast<double>(t[0].Y[0] - top) / 16.0;
    if (column != std::floor(column) || row != std::floor(row) || !(std::fabs(column) < kTexelRowLimit) ||
        !(std::fabs(row) < kTexelRowLimit))
        return false;
    for (const Snapped& triangle : t) {
        for (int i = 0; i < 3; ++i) {
            const ScreenVertex& c = *triangle.v[i];
            // Alpha is not compared. A copy is made only with blending and the alpha test off and
            // into a 5-6-5 target, which stores no alpha.
            if (c.r != first.r || c.g != first.g || c.b != first.b) return false;
            // The span loops require sides that are powers of two, so multiplying u or v by one is
            // exact in a double and testing for equality is sound.
            if (static_cast<double>(c.u) * width != column + static_cast<double>(triangle.X[i] - left) / 16.0 ||
                static_cast<double>(c.v) * height != row + static_cast<double>(triangle.Y[i] - top) / 16.0)
                return false;
        }
    }
    copy.target = state_.target;
    copy.texture = state_.texture;
    // From here on the sides are whole pixels, with right and bottom just past the last column and
    // row.
    copy.area.left = static_cast<int32_t>(std::max<int64_t>(left / 16, state_.clipLeft));
    copy.area.top = static_cast<int32_t>(std::max<int64_t>(top / 16, state_.clipTop));
    copy.area.right = static_cast<int32_t>(std::min<int64_t>(right / 16, state_.clipRight));
    copy.area.bottom = static_cast<int32_t>(std::min<int64_t>(bottom / 16, state_.clipBottom));
    // When the clip cuts the left side, the copy must start as many texels further in: a rectangle
    // from pixel 100 clipped at 108 starts 8 texels later. The row below follows the same rule.
    copy.column = static_cast<int32_t>(column) + copy.area.left - static_cast<int32_t>(left / 16);
    copy.row = static_cast<int32_t>(row) + copy.area.top - static_cast<int32_t>(top / 16);
    copy.r = Channel(first.r);
    copy.g = Channel(first.g);
    copy.b = Channel(first.b);
    // A factor of 255 leaves a texel as it is, so white corners need no tinting.
    copy.tinted = context_.colorCombine == Combine::TextureDiffuse && !(copy.r == 255 && copy.g == 255 && copy.b == 255);
    return copy.area.left < copy.area.right && copy.area.top < copy.area.bottom;
}

// Collects a triangle's snapped corners and the rows it may cover. Returns false for an unusable
// corner, no area, a culled side or nothing inside the clip rectangle; t may then be partly
// filled.
bool Rasteriser::SnapTriangle(const ScreenVertex* vertices, const SnappedVertex* snapped, const uint32_t* corners,
                              Snapped& t) const {
    int64_t* const X = t.X;
    int64_t* const Y = t.Y;
    for (int i = 0; i < 3; ++i) {
        const SnappedVertex& s = snapped[corners[i]];
        if (!s.usable) return false;
        t.v[i] = vertices + corners[i];
        X[i] = s.x;
        Y[i] = s.y;
    }
    // Twice the signed area, in square sixteenths of a pixel. Corners that snap onto one line give
    // 0, and refusing them also keeps DrawSnappedRows from dividing by zero.
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return false;
    // On screen (y down) a positive area runs clockwise.
    if (state_.cull == CullMode::Clockwise && area > 0) return false;
    if (state_.cull == CullMode::CounterClockwise && area < 0) return false;
    if (area < 0) {
        // Swapping two corners reverses the winding. DrawSnappedRows counts on a positive area,
        // both for the signs of its edges and for telling left bounds from right ones.
        std::swap(t.v[1], t.v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    // Pixel centres lie on whole coordinates, so the first row is rounded up and the last one
    // down: y from 20 to 75 sixteenths covers rows 2 to 4. A triangle that falls between two rows
    // ends up with first above last and is dropped.
    t.rowFirst = std::max<int64_t>(CeilDiv(std::min({Y[0], Y[1], Y[2]}), 16), state_.clipTop);
    t.rowLast = std::min<int64_t>(FloorDiv(std::max({Y[0], Y[1], Y[2]}), 16), state_.clipBottom - 1);
    return t.rowFirst <= t.rowLast &&
           std::max<int64_t>(CeilDiv(minX, 16), state_.clipLeft) <= std::min<int64_t>(FloorDiv(maxX, 16), state_.clipRight - 1);
}

// Draws the rows of one share of a triangle from SnapTriangle. The attribute planes and the filter
// choice come from the whole triangle and do not depend on the share, so it does not matter which
// share a row is drawn in. The row and column limits, the edges, the planes and the drawing
// routine are settled first; WalkRows then delivers the rows, and draw passes them on in batches.
void Rasteriser::DrawSnappedRows(const Snapped& t, const RowShare& share) {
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
        // With y down and clockwise corners, a top edge runs to the right and a left edge runs
        // upwards. Points exactly on those belong to the triangle; on other edges the bias of 1
        // shuts them out, as the edge values are integers. Two triangles that share an edge thus
        // draw its pixels once, not twice or never.
        const bool top = edgeDy[i] == 0 && edgeDx[i] > 0;
        const bool left = edgeDy[i] < 0;
        bias[i] = (top || left) ? 0 : 1;
    }

    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    // A horizontal edge bounds only the rows (see the edge terms below):
    // k >= 0 holds from row ceil(ey / 16) on when dx > 0 (a top edge, bias
    // 0), up to row floor((ey - 1) / 16) when dx < 0 (bias 1), and on no row
    // when dx = 0.
    int64_t rowFirst = t.rowFirst, rowLast = t.rowLast;
    for (int i = 0; i < 3; ++i) {
        if (edgeDy[i] != 0) continue;
        if (edgeDx[i] > 0) {
            rowFirst = std::max(rowFirst, CeilDiv(edgeY[i], 16));
        } else {
            // A bottom edge on y = 80 sixteenths gives floor(79 / 16) = 4, which leaves row 5 to a
            // triangle that has its top edge there.
            rowLast = std::min(rowLast, edgeDx[i] < 0 ? FloorDiv(edgeY[i] - 1, 16) : rowFirst - 1);
        }
    }
    const int64_t colFirst = std::max<int64_t>(CeilDiv(minX, 16), state_.clipLeft);
    const int64_t colLast = std::min<int64_t>(FloorDiv(maxX, 16), state_.clipRight - 1);
    const int64_t rowStart = share.groups > 1 ? FirstRowOfShare(rowFirst, share) : rowFirst;
    if (rowStart > rowLast) return;
    // After the last row of a stripe, the next stripe of the group.
    const int64_t stripeSkip = static_cast<int64_t>(share.groups - 1) << share.stripeShift;

    // Attribute planes over the snapped corner positions.
    const double x0 = X[0] / 16.0, y0 = Y[0] / 16.0;
    const double ex1 = (X[1] - X[0]) / 16.0, ey1 = (Y[1] - Y[0]) / 16.0;
    const double ex2 = (X[2] - X[0]) / 16.0, ey2 = (Y[2] - Y[0]) / 16.0;
    // This is the snapped area divided by 256, so it is not zero here.
    const double det = ex1 * ey2 - ex2 * ey1;
    // Attribute k of the corners, and its plane: at0 at the first corner,
    // dx and dy its steps per pixel.
    const bool perspective = textured_ && state_.perspective && v[0]->rhw > 0 && v[1]->rhw > 0 && v[2]->rhw > 0;
    float corner[3][SPAN_ATTRIBUTES];
    for (int i = 0; i < 3; ++i) {
        const ScreenVertex& c = *v[i];
        // u and v do not change evenly across the screen under perspective, but their products
        // with rhw do, and so does rhw itself. The planes carry those products, and each pixel
        // divides by its own w.
        const float w = perspective ? c.rhw : 1.0f;
        // The order must match the SPAN_ indices by which GeneralSpan reads the attributes.
        const float values[SPAN_ATTRIBUTES] = {c.z, c.u * w, c.v * w, perspective ? c.rhw : 0.0f, c.b, c.g, c.r, c.a};
        std::memcpy(corner[i], values, sizeof values);
    }
    SpanTriangle triangle;
    for (int k = 0; k < SPAN_ATTRIBUTES; ++k) {
        const double d1 = static_cast<double>(corner[1][k]) - corner[0][k], d2 = static_cast<double>(corner[2][k]) - corner[0][k];
        triangle.at0[k] = corner[0][k];
        // Solves for the steps that lead from the first corner to the other two: d1 = dx * ex1 +
        // dy * ey1, and likewise for d2. With corners 10 pixels to the right and 10 below, and an
        // attribute that grows by 20 to the right only, det is 100, dx is 2 and dy is 0.
        triangle.dx[k] = static_cast<float>((d1 * ey2 - d2 * ey1) / det);
        triangle.dy[k] = static_cast<float>((d2 * ex1 - d1 * ex2) / det);
    }
    // Minification when one pixel step covers more than one texel.
    bool useMin = false;
    if (textured_) {
        // The larger of the two screen directions, in texels per pixel. A texture 64 wide with u
        // growing by 1/32 per pixel steps 2 texels and takes the minifying filter; exactly 1 texel
        // still takes the magnifying one.
        const double su = std::max(std::fabs(triangle.dx[SPAN_U]), std::fabs(triangle.dy[SPAN_U])) * textureWidth_;
        const double sv = std::max(std::fabs(triangle.dx[SPAN_V]), std::fabs(triangle.dy[SPAN_V])) * textureHeight_;
        double scale = std::max(su, sv);
        if (perspective) {
            const double w = (v[0]->rhw + v[1]->rhw + v[2]->rhw) / 3.0;
            // Under perspective the planes hold u and v times rhw, so dividing by the mean rhw of
            // the corners brings the scale roughly back to texels. One filter is chosen for the
            // whole triangle.
            scale /= w;
        }
        useMin = scale > 1.0;
    }
    triangle.perspective = perspective;
    triangle.useMinFilter = useMin;
    triangle.x0 = x0;
    triangle.y0 = y0;
    const SpanLoop loop = useMin ? minLoop_ : magLoop_;
    // A tile laid one texel to a pixel is copied row by row.
    const bool texelRows = texelRows_ && loop != nullptr &&
                           (useMin ? state_.minFilter : state_.magFilter) == TextureFilter::Point &&
                           StepsOneTexelPerPixel(context_, triangle);
    if (loop != nullptr) {
        triangle.target = reinterpret_cast<uint16_t*>(state_.target->RowForDrawing(0));
        // Pitches are in bytes while the loop steps in 16-bit pixels; a loop exists only for 5-6-5
        // targets and 16-bit depth.
        triangle.targetPitch = state_.target->Pitch() / 2;
        if (depthOn_) {
            triangle.depth = reinterpret_cast<uint16_t*>(state_.depth->RowForDrawing(0));
            triangle.depthPitch = state_.depth->Pitch() / 2;
        }
    }
    SpanRowBounds rows[kRowBatch];
    triangle.rows = rows;
    auto draw = [&] {
        if (texelRows) {
            texelRowsDrawn_.fetch_add(DrawTexelRows(context_, triangle, loop), std::memory_order_relaxed);
        } else if (loop != nullptr) {
            loop(context_, triangle);
        } else {
            for (int32_t i = 0; i < triangle.rowCount; ++i) GeneralSpan(triangle, rows[i]);
        }
        // The array is used again for the next batch. Leaving the count standing would draw these
        // rows twice and write past the end.
        triangle.rowCount = 0;
    };

    // Edge i bounds row py: E(px) = dx (sy − ey) − dy (16 px − ex), inside
    // when E − bias ≥ 0. With k = dx (sy − ey) + dy ex − bias that is
    // px ≥ ceil(−k / (−16 dy)) = −floor(k / (16 |dy|)) when dy < 0 (a left
    // bound), px ≤ floor(k / (16 dy)) when dy > 0 (a right bound); k grows
    // by 16 dx per row. The edges with dy = 0 limited the rows above.
    const int64_t jumpRows = 1 + stripeSkip;
    EdgeTerm lefts[3], rights[3];
    size_t leftCount = 0, rightCount = 0;
    for (int i = 0; i < 3; ++i) {
        if (edgeDy[i] == 0) continue;
        // For a vertical edge at x = 2 pixels (32 sixteenths) and 80 sixteenths high, a left edge
        // has k = -80 * 32 = -2560 and divisor 1280, so the left bound is column 2. As a right
        // edge, k = 80 * 32 - 1 = 2559 and the bound is column 1, so column 2 goes to the
        // neighbour.
        const EdgeTerm term{edgeDx[i] * (rowStart * 16 - edgeY[i]) + edgeDy[i] * edgeX[i] - bias[i],
                            16 * (edgeDy[i] < 0 ? -edgeDy[i] : edgeDy[i]), 16 * edgeDx[i], 16 * edgeDx[i] * jumpRows};
        if (edgeDy[i] < 0) {
            lefts[leftCount++] = term;
        } else {
            rights[rightCount++] = term;
        }
    }
    const RowWalk walk{rowStart, rowLast, colFirst, colLast, jumpRows, (int64_t{1} << share.stripeShift) - 1};
    auto emit = [&](int64_t py, int64_t left, int64_t right) {
        rows[triangle.rowCount++] = {static_cast<int32_t>(py), static_cast<int32_t>(left), static_cast<int32_t>(right)};
        // Drawing as soon as the array is full keeps the next index inside it; what is left over
        // is drawn after the walk.
        if (triangle.rowCount == kRowBatch) draw();
    };
    // The edges of a triangle of area above 0 bound both sides.
    if (leftCount == 1 && rightCount == 1) {
        // A triangle with an area has at most one horizontal edge, so two or three edges remain
        // with at least one on each side, and these three cases cover them.
        WalkRows<1, 1>(walk, lefts, rights, emit);
    } else if (leftCount == 1 && rightCount == 2) {
        WalkRows<1, 2>(walk, lefts, rights, emit);
    } else if (leftCount == 2 && rightCount == 1) {
        WalkRows<2, 1>(walk, lefts, rights, emit);
    }
    if (triangle.rowCount > 0) draw();
}

void Rasteriser::DrawLine(const ScreenVertex& a, const ScreenVertex& b) {
    if (!Usable(a) || !Usable(b)) return;
    const float dx = b.x - a.x, dy = b.y - a.y;
    // One pixel per step along the longer direction. The end point is left out, so connected lines
    // do not draw their joint twice, and a line that rounds to length 0 draws nothing. From (0, 0)
    // to (4, 2) the pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
    const int32_t steps = static_cast<int32_t>(std::lround(std::max(std::fabs(dx), std::fabs(dy))));
    for (int32_t i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int32_t x = FloorToInt(a.x + dx * t + 0.5f), y = FloorToInt(a.y + dy * t + 0.5f);
        // Clipping skips single pixels instead of shortening the line, so t and the attributes of
        // the remaining pixels stay the same.
        if (x < state_.clipLeft || x >= state_.clipRight || y < state_.clipTop || y >= state_.clipBottom) continue;
        auto lerp = [t](float p, float q) { return p + (q - p) * t; };
        // Texture coordinates are interpolated without perspective, and the last argument selects
        // the magnifying filter.
        ShadePixel(x, y, lerp(a.z, b.z), lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a),
                   lerp(a.u, b.u), lerp(a.v, b.v), false);
    }
    state_.target->MarkChanged();
}

void Rasteriser::DrawPoint(const ScreenVertex& a) {
    if (!Usable(a)) return;
    // Rounds to the nearest pixel, halves upwards: 2.5 gives 3. A point outside the clip rectangle
    // returns before the target is marked as changed.
    const int32_t x = FloorToInt(a.x + 0.5f), y = FloorToInt(a.y + 0.5f);
    if (x < state_.clipLeft || x >= state_.clipRight || y < state_.clipTop || y >= state_.clipBottom) return;
    ShadePixel(x, y, a.z, a.r, a.g, a.b, a.a, a.u, a.v, false);
    state_.target->MarkChanged();
}

}  // namespace platform::gfx::detail
