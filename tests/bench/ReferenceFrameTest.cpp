#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/CpuFrame.h"
#include "bench/MesaFrame.h"

// Mesa keeps a few allocations for the life of the process; they are its
// own, not leaks of this code.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }

namespace {

struct Difference {
    int red, green, blue;  // in steps of each 5-6-5 channel
    int Largest() const { return std::max({red, green, blue}); }
};

Difference Compare(uint16_t a, uint16_t b) {
    return {std::abs((a >> 11) - (b >> 11)), std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) / 2,
            std::abs((a & 31) - (b & 31))};
}

// The CPU device and Mesa draw the reference frame's picture alike. The
// tolerance: at least 99% of the pixels within one step of each 5-6-5
// channel (filtering and blending round differently), and at most 0.2% more
// than two steps apart (pixels on triangle edges, where the two edge rules
// and half-texel offsets differ). Measured: 94% equal, 99.7% within one
// step, 0.1% beyond two.
TEST(ReferenceFrameTest, TheCpuDeviceAndMesaDrawTheSamePicture) {
    if (!bench::MesaAvailable()) GTEST_SKIP() << "Mesa's off-screen renderer (OSMesa) is not installed";
    bench::MesaFrame mesa;
    if (!mesa.Ok()) GTEST_SKIP() << "no off-screen Mesa context could be made";
    bench::CpuFrame cpu;
    for (const bool backdrop : {false, true}) {
        SCOPED_TRACE(backdrop ? "with the backdrop" : "triangles on black");
        if (backdrop) {
            cpu.Backdrop();
            mesa.Backdrop();
        } else {
            cpu.Clear();
            mesa.Clear();
        }
        cpu.Triangles();
        mesa.Triangles();
        const std::vector<uint16_t> ours = cpu.Pixels();
        const std::vector<uint16_t> theirs = mesa.Pixels();
        ASSERT_EQ(ours.size(), theirs.size());
        size_t apart = 0, far = 0, drawn = 0, histogram[8] = {};
        for (size_t i = 0; i < ours.size(); ++i) {
            const int largest = Compare(ours[i], theirs[i]).Largest();
            ++histogram[std::min(largest, 7)];
            apart += largest > 1;
            far += largest > 2;
            drawn += ours[i] != 0;
        }
        testing::Message counts;
        for (int k = 0; k < 8; ++k) counts << histogram[k] << " ";
        EXPECT_LE(apart * 100, ours.size()) << "pixels by largest difference 0..7+: " << counts;
        EXPECT_LE(far * 500, ours.size()) << "pixels by largest difference 0..7+: " << counts;
        EXPECT_GT(drawn, ours.size() / 10);
    }
}

}  // namespace
