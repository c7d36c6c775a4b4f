/*
 * Converts a row of pixels between each pair of six colour layouts and compares it with the same
 * pixels converted one at a time through ARGB. The single-pixel path is the reference, so a faster
 * row loop may differ in method but not in any byte.
 */
#include "platform/gfx/detail/PixelConvert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::gfx::BytesPerPixel;
using platform::gfx::PixelLayout;
namespace detail = platform::gfx::detail;

constexpr PixelLayout kColourLayouts[] = {PixelLayout::Rgb565,   PixelLayout::Argb1555, PixelLayout::Argb4444,
                                          PixelLayout::Rgb888,   PixelLayout::Xrgb8888, PixelLayout::Argb8888};

TEST(PixelConvertTest, ARowConvertsEveryPixelAsThePixelConversionDoes) {
    constexpr int32_t kCount = 613;  // odd, so that vector loops have a tail
    uint32_t seed = 99;
    // Four bytes a pixel suit the widest layout; narrower ones read only the front part.
    std::vector<uint8_t> in(kCount * 4);
    for (uint8_t& byte : in) {
        // The fixed seed gives the same bytes in each run. The top byte is taken because the low
        // bits of such a generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    for (PixelLayout from : kColourLayouts) {
        for (PixelLayout to : kColourLayouts) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(from) << " to " << static_cast<int>(to));
            const uint32_t inBytes = BytesPerPixel(from), outBytes = BytesPerPixel(to);
            // One spare byte of 0xEE follows the row, at index 1226 for 2-byte pixels. Being part
            // of the comparison, it reveals a write past the end.
            std::vector<uint8_t> row(kCount * outBytes + 1, 0xEE), expected(kCount * outBytes + 1, 0xEE);
            detail::ConvertRow(in.data(), from, row.data(), to, kCount);
            for (int32_t i = 0; i < kCount; ++i) {
                const uint32_t value = detail::ReadRaw(in.data() + i * inBytes, inBytes);
                detail::WriteRaw(expected.data() + i * outBytes, outBytes,
                                 detail::ArgbToRaw(detail::RawToArgb(value, from), to));
            }
            EXPECT_EQ(row, expected);
        }
    }
}

}  // namespace
