/*
 * Checks cCheckSum::Compute against fixed CRC-32 values and then against zlib over repeatable
 * pseudo-random bytes.
 */
#include "installer/cCheckSum.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct KnownCheckSum {
    std::string text;
    uint32_t crc;
};

TEST(cCheckSumTest, KnownValues) {
    // No bytes at all must give 0, the value an empty catalogue body relies on.
    const std::vector<KnownCheckSum> cases = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const KnownCheckSum& known : cases) {
        EXPECT_EQ(cCheckSum::Compute(known.text.data(), known.text.size()), known.crc) << known.text;
    }
}

TEST(cCheckSumTest, AgreesWithZlibOnRandomBytesOfSeveralLengths) {
    std::vector<uint8_t> bytes(1031);
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) {
        // The low bits of such a generator repeat quickly, so each byte is taken from bit 16
        // upwards. The fixed seed gives the same bytes on every run.
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    for (size_t length : {size_t{1}, size_t{255}, size_t{256}, bytes.size()}) {
        const uLong expected = crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(length));
        EXPECT_EQ(cCheckSum::Compute(bytes.data(), length), static_cast<uint32_t>(expected)) << length;
    }
}

}  // namespace
