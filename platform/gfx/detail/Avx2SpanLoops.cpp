// The span loops on AVX2, eight pixels at a time. This file alone is built
// for AVX2; the loops are used only when the processor has it.
#include "platform/gfx/detail/SpanLoops.h"

#if defined(__AVX2__)

#include "platform/gfx/detail/SpanKernel.h"

#include <immintrin.h>

namespace platform::gfx::detail {

namespace {

struct Avx2Lanes {
    static constexpr int32_t kCount = 8;
    using F = __m256;
    using I = __m256i;

    static F SplatF(float f) { return _mm256_set1_ps(f); }
    static I SplatI(int32_t i) { return _mm256_set1_epi32(i); }
    static I LaneIndex() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }

    static F Add(F a, F b) { return _mm256_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm256_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    // When either operand is NaN, Max and Min return b, so the operand order matters: with the
    // bound as b, a NaN in a becomes the bound.
    static F Max(F a, F b) { return _mm256_max_ps(a, b); }
    static F Min(F a, F b) { return _mm256_min_ps(a, b); }
    // Ordered comparisons: a lane with a NaN on either side gives a zero mask, in Less as well.
    static I Greater(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_GT_OQ)); }
    static I Less(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }
    // Rounds toward zero, so -0.5 gives 0; NaN and values outside the int32 range give 0x80000000.
    static I Truncate(F f) { return _mm256_cvttps_epi32(f); }
    static F Keep(I mask, F f) { return _mm256_and_ps(_mm256_castsi256_ps(mask), f); }

    static F ToFloat(I i) { return _mm256_cvtepi32_ps(i); }
    static I Add(I a, I b) { return _mm256_add_epi32(a, b); }
    static I Sub(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm256_and_si256(a, b); }
    static I Or(I a, I b) { return _mm256_or_si256(a, b); }
    // The first operand is the one inverted: the result is ~a & b.
    static I AndNot(I a, I b) { return _mm256_andnot_si256(a, b); }
    static I ShiftLeft(I a, int32_t n) { return _mm256_slli_epi32(a, n); }
    // A logical shift: zeros come in from the top, so a negative lane does not keep its sign.
    static I ShiftRight(I a, int32_t n) { return _mm256_srli_epi32(a, n); }
    static I Greater(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    static I Equal(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
    // Takes a where the mask is set, else b. The blend looks at the top bit of each byte, so a
    // mask lane with only its sign bit set would mix bytes of both.
    static I Select(I mask, I a, I b) { return _mm256_blendv_epi8(b, a, mask); }
    static bool Any(I mask) { return _mm256_testz_si256(mask, mask) == 0; }
    // Two separate 16-bit products per lane, each keeping its low 16 bits with no carry between
    // them: 0x00FF00FF times 0x00800080 gives 0x7F807F80, as 255 * 128 = 0x7F80.
    static I MultiplyHalves(I a, I b) { return _mm256_mullo_epi16(a, b); }
    static I MultiplyWide(I a, I b) { return _mm256_mullo_epi32(a, b); }
    static I MinSmall(I a, I b) { return _mm256_min_epi32(a, b); }

    static I Pieces(int32_t a, int32_t b) { return _mm256_setr_epi32(a, a, a, a, b, b, b, b); }
    // Reads exactly four 16-bit words at each address, which need no alignment, and widens them
    // with zeros: a fills lanes 0 to 3 and b lanes 4 to 7, the split Pieces uses.
    static I LoadPieces(const uint16_t* a, const uint16_t* b) {
        const __m128d first = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
        return _mm256_cvtepu16_epi32(_mm_castpd_si128(_mm_loadh_pd(first, reinterpret_cast<const double*>(b))));
    }
    // The pack saturates instead of cutting off: a lane above 65535 is stored as 65535 and a
    // negative one as 0, so words must already lie in 0 to 65535.
    static void StorePieces(uint16_t* a, uint16_t* b, I words) {
        const __m128i packed = _mm_packus_epi32(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(a), packed);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(b), _mm_unpackhi_epi64(packed, packed));
    }
    // Eight 64-bit loads: pixels 0, 1, 4, 5 make one vector and 2, 3, 6, 7
    // the other, so that the even and odd words of each 128-bit half come
    // out in pixel order.
    static void TexelPairs(const uint32_t* texels, I offset, I& left, I& right) {
        // The aligned store below faults on an address that is not a multiple of 32.
        alignas(32) int32_t at[kCount];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), offset);
        // Loads the texel and its right-hand neighbour for pixels k and k + 1. Offsets count
        // 32-bit words, and the word after each one must be readable too.
        auto two = [texels, &at](int k) {
            const __m128d first = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + at[k])));
            return _mm_castpd_si128(_mm_loadh_pd(first, reinterpret_cast<const double*>(texels + at[k + 1])));
        };
        const __m256 a = _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(0)), two(4), 1));
        const __m256 b = _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(two(2)), two(6), 1));
        // Within each half, 0x88 picks words 0 and 2 of a, then of b (the left texels), and 0xDD
        // words 1 and 3 (the right ones). The low half of left thus holds pixels 0, 1 from a and
        // 2, 3 from b.
        left = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88));
        right = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD));
    }

    // The eight attributes step together, one addition per pixel; a block's
    // eight pixels are then turned into a lane per attribute.
    class Walker {
    public:
        // Each array must hold eight floats, at any alignment: the value at the origin, the step
        // per pixel in x and the step per row in y.
        Walker(const float* at0, const float* dx, const float* dy)
            : at0_(_mm256_loadu_ps(at0)), dx_(_mm256_loadu_ps(dx)), dy_(_mm256_loadu_ps(dy)) {}
        // Computes the position afresh from the origin, so rounding errors of the repeated
        // additions build up only since the last Start.
        void Start(float fx, float fy) {
            at_ = _mm256_add_ps(_mm256_add_ps(at0_, _mm256_mul_ps(dx_, _mm256_set1_ps(fx))),
                                _mm256_mul_ps(dy_, _mm256_set1_ps(fy)));
        }
        // Fills rows 4k to 4k + 3 and leaves at_ four pixels further on. Piece 0 must therefore
        // run before piece 1; after both, at_ stands at the next block, which needs no new Start.
        template <int k>
        void Piece() {
            for (int i = 4 * k; i < 4 * k + 4; ++i) {
                row_[i] = at_;
                at_ = _mm256_add_ps(at_, dx_);
            }
        }
        // Transposes the block: row_[i] holds all attributes of pixel i, out[j] attribute j of all
        // pixels. Unpack and shuffle stay within 128-bit halves, so s0 holds attribute 0 of pixels
        // 0 to 3 low and attribute 4 high; the permutes then join the low halves (0x20) or the
        // high ones (0x31) with those of pixels 4 to 7.
        void Finish(F out[SPAN_ATTRIBUTES]) {
            const F* row = row_;
            const F t0 = _mm256_unpacklo_ps(row[0], row[1]), t1 = _mm256_unpackhi_ps(row[0], row[1]);
            const F t2 = _mm256_unpacklo_ps(row[2], row[3]), t3 = _mm256_unpackhi_ps(row[2], row[3]);
            const F t4 = _mm256_unpacklo_ps(row[4], row[5]), t5 = _mm256_unpackhi_ps(row[4], row[5]);
            const F t6 = _mm256_unpacklo_ps(row[6], row[7]), t7 = _mm256_unpackhi_ps(row[6], row[7]);
            const F s0 = _mm256_shuffle_ps(t0, t2, 0x44), s1 = _mm256_shuffle_ps(t0, t2, 0xEE);
            const F s2 = _mm256_shuffle_ps(t1, t3, 0x44), s3 = _mm256_shuffle_ps(t1, t3, 0xEE);
            const F s4 = _mm256_shuffle_ps(t4, t6, 0x44), s5 = _mm256_shuffle_ps(t4, t6, 0xEE);
            const F s6 = _mm256_shuffle_ps(t5, t7, 0x44), s7 = _mm256_shuffle_ps(t5, t7, 0xEE);
            out[0] = _mm256_permute2f128_ps(s0, s4, 0x20);
            out[1] = _mm256_permute2f128_ps(s1, s5, 0x20);
            out[2] = _mm256_permute2f128_ps(s2, s6, 0x20);
            out[3] = _mm256_permute2f128_ps(s3, s7, 0x20);
            out[4] = _mm256_permute2f128_ps(s0, s4, 0x31);
            out[5] = _mm256_permute2f128_ps(s1, s5, 0x31);
            out[6] = _mm256_permute2f128_ps(s2, s6, 0x31);
            out[7] = _mm256_permute2f128_ps(s3, s7, 0x31);
        }

    private:
        __m256 at0_, dx_, dy_, at_ = _mm256_setzero_ps();
        __m256 row_[kCount] = {};
    };
};

}  // namespace

SpanLoop Avx2SpanLoop(SpanFilter filter, SpanBlend blend) { return SpanKernel<Avx2Lanes>::Find(filter, blend); }

}  // namespace platform::gfx::detail

#else

namespace platform::gfx::detail {

// Keeps the function defined in a build without AVX2; callers must check for null before they call
// the loop.
SpanLoop Avx2SpanLoop(SpanFilter, SpanBlend) { return nullptr; }

}  // namespace platform::gfx::detail

#endif
