#include "world/FastSqrt.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr uint32_t HALF_SIZE = 32768;
constexpr uint32_t ONE_BITS = 0x3F800000u;
constexpr uint32_t TWO_BITS = 0x40000000u;
constexpr uint32_t MANTISSA_MASK = 0x007FFFFFu;
constexpr uint32_t EXPONENT_MASK = 0x7F800000u;

// Mantissa fields of the roots: the first half for arguments whose exponent
// field is even (2 x (1 + i / 32768)), the second for odd ones
// (1 + i / 32768). The lowest exponent bit and the upper 15 mantissa bits of
// an argument index the two halves as one table.
std::array<uint32_t, 2 * HALF_SIZE> table{};

uint32_t RootMantissa(uint32_t argumentBits) {
    const double root = std::sqrt(static_cast<double>(std::bit_cast<float>(argumentBits)));
    return std::bit_cast<uint32_t>(static_cast<float>(root)) & MANTISSA_MASK;
}

}  // namespace

void BuildFastSqrtTables() {
    for (uint32_t i = 0; i < HALF_SIZE; ++i) {
        table[i] = RootMantissa(TWO_BITS | (i << 8));
        table[HALF_SIZE + i] = RootMantissa(ONE_BITS | (i << 8));
    }
}

float FastSqrt(float x) {
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    if (bits == 0) return 0.0f;
    // Halving the exponent on the raw bits: an argument below 1.0 wraps the
    // subtraction, and the unsigned halving still gives the right exponent.
    const uint32_t exponent = (((bits - ONE_BITS) >> 1) + ONE_BITS) & EXPONENT_MASK;
    return std::bit_cast<float>(table[(bits >> 8) & 0xFFFFu] | exponent);
}
