// The demo levels' ambience: every loop and sound starts and ends quietly,
// so that a loop has no click where it starts over.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/WaveFile.h"
#include "platform/fs/File.h"
#include "tests/support/TempDir.h"
#include "tools/forge/demo/DemoLevels.h"

namespace {

// The mean loudness of count samples from the first, against the loudest
// sample of the whole sound.
double MeanLoudness(const std::vector<int16_t>& samples, size_t first, size_t count) {
    double sum = 0.0;
    for (size_t n = first; n < first + count; ++n) sum += std::abs(static_cast<int>(samples[n]));
    return sum / static_cast<double>(count);
}

TEST(DemoAmbienceTest, EveryAmbienceSoundFadesInAndOut) {
    testsupport::TempDir dir;
    ASSERT_TRUE(forge::WriteDemoLevels(dir.Path()));
    for (const char* stem : {"ruins_ambd", "ruins_ambn", "dung_amb"}) {
        for (const std::string suffix : {"loop1", "1", "2"}) {
            const std::string name = std::string(stem) + suffix + ".wav";
            std::string bytes;
            ASSERT_TRUE(platform::ReadWholeFile(dir.File("data/sound/" + name), bytes)) << name;
            const std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            platform::audio::WaveInfo info;
            ASSERT_TRUE(platform::audio::ReadWaveInfo(image, info)) << name;
            ASSERT_EQ(info.format, 1u) << name;
            ASSERT_EQ(info.bits, 16u) << name;
            std::vector<int16_t> samples(info.dataBytes / 2);
            for (size_t n = 0; n < samples.size(); ++n) {
                const size_t at = info.dataOffset + 2 * n;
                samples[n] = static_cast<int16_t>(image[at] | (image[at + 1] << 8));
            }
            // The first and last five milliseconds against the loudest
            // sample: a sound cut off at full loudness reaches about two
            // thirds of it there.
            const size_t edge = info.rate / 200;
            ASSERT_GT(samples.size(), 4 * edge) << name;
            int peak = 0;
            for (const int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
            ASSERT_GT(peak, 0) << name;
            EXPECT_LT(MeanLoudness(samples, 0, edge), peak / 4.0) << name << " starts loud";
            EXPECT_LT(MeanLoudness(samples, samples.size() - edge, edge), peak / 4.0) << name << " ends loud";
        }
    }
}

}  // namespace
