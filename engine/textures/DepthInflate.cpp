#include "engine/textures/DepthInflate.h"

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t ADLER_MODULUS = 65521;
// The most bytes whose sums stay below 2^32 before the modulus is taken
// (as the library's own loop), a multiple of sixteen.
constexpr size_t ADLER_BLOCK = 5552;
static_assert(ADLER_BLOCK % 16 == 0);

#if defined(__SSE2__)
// Over a block of n bytes (a multiple of sixteen): the sum of its bytes,
// and the sum of each byte times the count of bytes from it to the block's
// end, gathered sixteen bytes at a time as sixteen times the sum of the
// bytes before them and their own weights 16 .. 1.
void SumBlock(const uint8_t* data, size_t n, uint64_t& sum, uint64_t& weighted) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstWeights = _mm_set_epi16(9, 10, 11, 12, 13, 14, 15, 16);
    const __m128i lastWeights = _mm_set_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    __m128i sums = zero;     // two 64-bit lanes
    __m128i before = zero;   // two 64-bit lanes: the sums before each chunk, added up
    __m128i weights = zero;  // four 32-bit lanes
    for (size_t i = 0; i < n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        before = _mm_add_epi64(before, sums);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
        weights = _mm_add_epi32(weights, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), firstWeights));
        weights = _mm_add_epi32(weights, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), lastWeights));
    }
    auto lanes64 = [](__m128i v) {
        return static_cast<uint64_t>(_mm_cvtsi128_si64(v)) + static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v)));
    };
    weights = _mm_add_epi32(weights, _mm_shuffle_epi32(weights, 0x4E));
    weights = _mm_add_epi32(weights, _mm_shuffle_epi32(weights, 0xB1));
    sum = lanes64(sums);
    weighted = 16 * lanes64(before) + static_cast<uint32_t>(_mm_cvtsi128_si32(weights));
}
#else
void SumBlock(const uint8_t* data, size_t n, uint64_t& sum, uint64_t& weighted) {
    sum = 0;
    weighted = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += data[i];
        weighted += sum;
    }
}
#endif

}  // namespace

uint32_t DepthAdler32(const uint8_t* data, size_t size) {
    uint64_t a = 1;
    uint64_t b = 0;
    while (size >= 16) {
        const size_t n = std::min(size, ADLER_BLOCK) & ~size_t{15};
        uint64_t sum = 0;
        uint64_t weighted = 0;
        SumBlock(data, n, sum, weighted);
        b = (b + n * a + weighted) % ADLER_MODULUS;
        a = (a + sum) % ADLER_MODULUS;
        data += n;
        size -= n;
    }
    for (size_t i = 0; i < size; ++i) {
        a += data[i];
        b += a;
    }
    return static_cast<uint32_t>((b % ADLER_MODULUS) << 16 | (a % ADLER_MODULUS));
}

bool InflateDepthWords(const uint8_t* stream, size_t streamSize, uint8_t* out, size_t size) {
    z_stream z{};
    z.next_in = const_cast<Bytef*>(stream);
    z.avail_in = static_cast<uInt>(streamSize);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(size);
    if (streamSize != z.avail_in || size != z.avail_out) return false;
    if (inflateInit(&z) != Z_OK) return false;
    // The library reads the header and the checksum but leaves the sum to
    // this file.
    int result = inflateValidate(&z, 0);
    if (result == Z_OK) result = inflate(&z, Z_FINISH);
    const size_t produced = z.total_out;
    const size_t consumed = z.total_in;
    inflateEnd(&z);
    if (result != Z_STREAM_END || produced != size || consumed < 6) return false;
    // The checksum is the last four bytes the library read.
    const uint8_t* trailer = stream + consumed - 4;
    const uint32_t stored = static_cast<uint32_t>(trailer[0]) << 24 | static_cast<uint32_t>(trailer[1]) << 16 |
                            static_cast<uint32_t>(trailer[2]) << 8 | trailer[3];
    return stored == DepthAdler32(out, size);
}
