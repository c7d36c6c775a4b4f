// The span loops on SSE2, four pixels at a time: every x86-64 processor
// runs them.
#include "platform/gfx/detail/SpanLoops.h"

#if defined(__SSE2__)

#include "platform/gfx/detail/SpanKernel.h"

#include <emmintrin.h>

#include <cstring>

namespace platform::gfx::detail {

namespace {

// The lane type SpanKernel is instantiated with. Comparisons give masks whose lanes are all ones
// or all zeros, and Keep and Select work bit by bit, so they need masks of that form.
struct Sse2Lanes {
    static constexpr int32_t kCount = 4;
    using F = __m128;
    using I = __m128i;

    static F SplatF(float f) { return _mm_set1_ps(f); }
    static I SplatI(int32_t i) { return _mm_set1_epi32(i); }
    static I LaneIndex() { return _mm_setr_epi32(0, 1, 2, 3); }

    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    // With a NaN in either operand, SSE returns the second one for Max and Min, so the order of
    // the arguments matters: Max(NaN, 0) is 0, Max(0, NaN) is NaN.
    static F Max(F a, F b) { return _mm_max_ps(a, b); }
    static F Min(F a, F b) { return _mm_min_ps(a, b); }
    static I Greater(F a, F b) { return _mm_castps_si128(_mm_cmpgt_ps(a, b)); }
    static I Less(F a, F b) { return _mm_castps_si128(_mm_cmplt_ps(a, b)); }
    // Rounds toward zero; NaN and values outside int32 become 0x80000000.
    static I Truncate(F f) { return _mm_cvttps_epi32(f); }
    static F Keep(I mask, F f) { return _mm_and_ps(_mm_castsi128_ps(mask), f); }

    static F ToFloat(I i) { return _mm_cvtepi32_ps(i); }
    static I Add(I a, I b) { return _mm_add_epi32(a, b); }
    static I Sub(I a, I b) { return _mm_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm_and_si128(a, b); }
    static I Or(I a, I b) { return _mm_or_si128(a, b); }
    // Inverts the first operand, not the second: ~a & b.
    static I AndNot(I a, I b) { return _mm_andnot_si128(a, b); }
    static I ShiftLeft(I a, int32_t n) { return _mm_slli_epi32(a, n); }
    // A logical shift: zeros enter at the top, so negative lanes do not keep their sign.
    static I ShiftRight(I a, int32_t n) { return _mm_srli_epi32(a, n); }
    static I Greater(I a, I b) { return _mm_cmpgt_epi32(a, b); }
    static I Equal(I a, I b) { return _mm_cmpeq_epi32(a, b); }
    static I Select(I mask, I a, I b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
    static bool Any(I mask) { return _mm_movemask_epi8(mask) != 0; }
    // MultiplyWide takes lanes below 65536: the 16-bit halves of their
    // product are the low and high 16-bit products.
    static I MultiplyHalves(I a, I b) { return _mm_mullo_epi16(a, b); }
    static I MultiplyWide(I a, I b) {
        // For 300 × 300 = 90000 the low product is 24464 and the high one 1; 1 × 65536 + 24464
        // gives 90000 again. The upper halves of the inputs must be zero, or their own low product
        // would be mixed into the result.
        return _mm_or_si128(_mm_mullo_epi16(a, b), _mm_slli_epi32(_mm_mulhi_epu16(a, b), 16));
    }
    // Compares signed 16-bit halves, which equals a 32-bit minimum for lanes in 0..32767.
    static I MinSmall(I a, I b) { return _mm_min_epi16(a, b); }

    // A piece is two neighbouring pixels: a fills lanes 0 and 1, b lanes 2 and 3.
    static I Pieces(int32_t a, int32_t b) { return _mm_setr_epi32(a, a, b, b); }
    static I LoadPieces(const uint16_t* a, const uint16_t* b) {
        uint32_t first, second;
        // Two words are read from each pointer, through memcpy because a uint16_t pointer need not
        // be aligned for a 32-bit load. The lanes come out as a[0], a[1], b[0], b[1], extended
        // with zeros.
        std::memcpy(&first, a, 4);
        std::memcpy(&second, b, 4);
        const __m128i words = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(first)), _mm_cvtsi32_si128(static_cast<int>(second)));
        return _mm_unpacklo_epi16(words, _mm_setzero_si128());
    }
    // Words 0..65535 moved to -32768..32767 pack without saturating.
    static void StorePieces(uint16_t* a, uint16_t* b, I words) {
        // For example 65535 becomes 32767, which the signed pack keeps, and flipping the top bit
        // turns 0x7FFF back into 0xFFFF. Packing 65535 directly would clamp it to 32767.
        const __m128i packed = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(words, _mm_set1_epi32(32768)), _mm_setzero_si128()),
                                             _mm_set1_epi16(-32768));
        const auto first = static_cast<uint32_t>(_mm_cvtsi128_si32(packed));
        const auto second = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4)));
        std::memcpy(a, &first, 4);
        std::memcpy(b, &second, 4);
    }
    // Four 64-bit loads; the even words are the left texels, the odd words
    // the right ones.
    static void TexelPairs(const uint32_t* texels, I offset, I& left, I& right) {
        // SSE2 has no gather instruction, so the offsets go through memory to serve as scalar
        // indices.
        alignas(16) int32_t at[kCount];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), offset);
        auto two = [texels, &at](int k) {
            // Reads the word after the offset as well, so a row's last texel needs its wrapped
            // neighbour stored right behind it.
            const __m128d first = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + at[k])));
            return _mm_castpd_ps(_mm_loadh_pd(first, reinterpret_cast<const double*>(texels + at[k + 1])));
        };
        const __m128 a = two(0), b = two(2);
        // 0x88 takes elements 0 and 2 of both inputs, 0xDD elements 1 and 3. The float shuffle
        // just moves bits, so texels pass through unchanged.
        left = _mm_castps_si128(_mm_shuffle_ps(a, b, 0x88));
        right = _mm_castps_si128(_mm_shuffle_ps(a, b, 0xDD));
    }

    // The attributes step as two groups of four (z u v w, b g r a), one
    // addition per pixel; a block's four pixels are then turned into a lane
    // per attribute.
    class Walker {
    public:
        Walker(const float* at0, const float* dx, const float* dy)
            : base_{_mm_loadu_ps(at0), _mm_loadu_ps(at0 + 4)},
              dx_{_mm_loadu_ps(dx), _mm_loadu_ps(dx + 4)},
              dy_{_mm_loadu_ps(dy), _mm_loadu_ps(dy + 4)} {}
        // Adds the dx term before the dy term, as DrawTexelRows does. Float addition depends on
        // grouping, so another order could change the last bit and with it a pixel.
        void Start(float fx, float fy) {
            for (int h = 0; h < 2; ++h)
                at_[h] = _mm_add_ps(_mm_add_ps(base_[h], _mm_mul_ps(dx_[h], _mm_set1_ps(fx))), _mm_mul_ps(dy_[h], _mm_set1_ps(fy)));
        }
        // Records pixels 2k and 2k + 1 before stepping past them. The position runs on from call
        // to call, so Piece<0> has to come before Piece<1> within a block.
        template <int k>
        void Piece() {
            for (int i = 2 * k; i < 2 * k + 2; ++i) {
                row_[0][i] = at_[0];
                row_[1][i] = at_[1];
                at_[0] = _mm_add_ps(at_[0], dx_[0]);
                at_[1] = _mm_add_ps(at_[1], dx_[1]);
            }
        }
        // After the transposes out[k] holds attribute k of the four pixels, in SpanAttribute
        // order. The position is left alone, so the next block continues at the following pixel.
        void Finish(F out[SPAN_ATTRIBUTES]) {
            for (int i = 0; i < kCount; ++i) {
                out[i] = row_[0][i];
                out[i + 4] = row_[1][i];
            }
            _MM_TRANSPOSE4_PS(out[0], out[1], out[2], out[3]);
            _MM_TRANSPOSE4_PS(out[4], out[5], out[6], out[7]);
        }

    private:
        __m128 base_[2], dx_[2], dy_[2];
        __m128 at_[2] = {_mm_setzero_ps(), _mm_setzero_ps()};
        __m128 row_[2][kCount] = {};
    };
};

}  // namespace

SpanLoop Sse2SpanLoop(SpanFilter filter, SpanBlend blend) { return SpanKernel<Sse2Lanes>::Find(filter, blend); }

}  // namespace platform::gfx::detail

#else

namespace platform::gfx::detail {

// The null makes SpanInstructionsRun answer false for Sse2, so FastestSpanInstructions passes over
// it.
SpanLoop Sse2SpanLoop(SpanFilter, SpanBlend) { return nullptr; }

}  // namespace platform::gfx::detail

#endif
