// The span loops in plain C++, one pixel at a time, for processors without
// a vector build of their own.
#include "platform/gfx/detail/SpanKernel.h"

#include <cstdint>
#include <cstring>

namespace platform::gfx::detail {

namespace {

// One lane: a float and a 32-bit integer, with the results the vector
// instruction sets give (integers wrap, conversions out of range give
// INT32_MIN).
struct PortableLanes {
    static constexpr int32_t kCount = 1;
    using F = float;
    using I = int32_t;

    static F SplatF(float f) { return f; }
    static I SplatI(int32_t i) { return i; }
    static I LaneIndex() { return 0; }

    static F Add(F a, F b) { return a + b; }
    static F Sub(F a, F b) { return a - b; }
    static F Mul(F a, F b) { return a * b; }
    static F Div(F a, F b) { return a / b; }
    // A NaN on either side fails the comparison and b comes back, so the order of the arguments
    // matters.
    static F Max(F a, F b) { return a > b ? a : b; }
    static F Min(F a, F b) { return a < b ? a : b; }
    // A mask is all ones or all zeros, which lets And, Or and Select work on it bit by bit.
    static I Greater(F a, F b) { return a > b ? -1 : 0; }
    static I Less(F a, F b) { return a < b ? -1 : 0; }
    static I Truncate(F f) {
        // The range is tested before the cast because casting a float that does not fit is
        // undefined in C++. NaN fails the test as well and gives INT32_MIN.
        return f >= -2147483648.0f && f < 2147483648.0f ? static_cast<int32_t>(f) : INT32_MIN;
    }
    static F Keep(I mask, F f) { return mask != 0 ? f : 0.0f; }

    static F ToFloat(I i) { return static_cast<float>(i); }
    // The sum is taken unsigned, where wrapping is defined; signed overflow is not.
    static I Add(I a, I b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    static I Sub(I a, I b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
    static I And(I a, I b) { return a & b; }
    static I Or(I a, I b) { return a | b; }
    static I AndNot(I a, I b) { return ~a & b; }
    static I ShiftLeft(I a, int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(a) << n); }
    // Zeros enter from the top even for a negative value: -1 shifted right by 28 gives 15.
    static I ShiftRight(I a, int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(a) >> n); }
    static I Greater(I a, I b) { return a > b ? -1 : 0; }
    static I Equal(I a, I b) { return a == b ? -1 : 0; }
    static I Select(I mask, I a, I b) { return (a & mask) | (b & ~mask); }
    static bool Any(I mask) { return mask != 0; }
    // Multiplies the two 16-bit halves separately and keeps the low 16 bits of each product, with
    // no carry from one half into the other: 0x00020003 times 0x00040005 gives 0x0008000F.
    static I MultiplyHalves(I a, I b) {
        const auto x = static_cast<uint32_t>(a), y = static_cast<uint32_t>(b);
        const uint32_t low = ((x & 0xFFFFu) * (y & 0xFFFFu)) & 0xFFFFu;
        const uint32_t high = ((x >> 16) * (y >> 16)) & 0xFFFFu;
        return static_cast<int32_t>(low | (high << 16));
    }
    static I MultiplyWide(I a, I b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
    static I MinSmall(I a, I b) { return a < b ? a : b; }

    // One lane has a single piece, so the second argument has nothing to fill and is ignored, as
    // in the loads and stores below.
    static I Pieces(int32_t a, int32_t) { return a; }
    static I LoadPieces(const uint16_t* a, const uint16_t*) { return *a; }
    static void StorePieces(uint16_t* a, uint16_t*, I words) { *a = static_cast<uint16_t>(words); }
    // The texel after the offset is read too, so it must be readable even when the offset names
    // the last one of a row.
    static void TexelPairs(const uint32_t* texels, I offset, I& left, I& right) {
        left = static_cast<int32_t>(texels[offset]);
        right = static_cast<int32_t>(texels[offset + 1]);
    }

    // Steps the attributes along a row. Start evaluates the planes at the first pixel, Piece keeps
    // the current values and moves on by one pixel, and Finish hands out what Piece kept. Finish
    // before any Piece gives zeros.
    class Walker {
    public:
        Walker(const float* at0, const float* dx, const float* dy) : at0_(at0), dx_(dx), dy_(dy) {}
        void Start(float fx, float fy) {
            for (int k = 0; k < SPAN_ATTRIBUTES; ++k) at_[k] = at0_[k] + dx_[k] * fx + dy_[k] * fy;
        }
        template <int>
        void Piece() {
            for (int k = 0; k < SPAN_ATTRIBUTES; ++k) {
                // Kept before the step, so the first Piece after Start yields the values at the
                // starting pixel itself.
                pixel_[k] = at_[k];
                at_[k] += dx_[k];
            }
        }
        void Finish(F out[SPAN_ATTRIBUTES]) {
            for (int k = 0; k < SPAN_ATTRIBUTES; ++k) out[k] = pixel_[k];
        }

    private:
        const float* at0_;
        const float* dx_;
        const float* dy_;
        float at_[SPAN_ATTRIBUTES] = {};
        float pixel_[SPAN_ATTRIBUTES] = {};
    };
};

}  // namespace

SpanLoop PortableSpanLoop(SpanFilter filter, SpanBlend blend) { return SpanKernel<PortableLanes>::Find(filter, blend); }

}  // namespace platform::gfx::detail
