#include "platform/audio/WaveFile.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/WaveLayout.h"
#include "tools/forge/audio/WavWriter.h"

namespace {

namespace wave = platform::audio::wave;
using platform::audio::WaveInfo;

TEST(WaveFileTest, WrittenWavesReadBackWithTheirFormat) {
    struct Case {
        std::vector<uint8_t> image;
        uint32_t format;
        uint32_t channels;
        uint32_t rate;
        uint32_t dataOffset;
    };
    const std::vector<int16_t> tone = forge::SineTone(11025, 1000, 300.0f, 1);
    const std::vector<Case> cases{
        {forge::BuildPcmWav(1, 11025, tone), wave::FORMAT_PCM, 1, 11025, 44},
        {forge::BuildPcmWav(2, 44100, forge::SineTone(44100, 10, 300.0f, 2)), wave::FORMAT_PCM, 2, 44100, 44},
        {forge::BuildImaAdpcmWav(11025, tone), wave::FORMAT_IMA_ADPCM, 1, 11025, 60},
    };
    for (const Case& c : cases) {
        WaveInfo info;
        ASSERT_TRUE(platform::audio::ReadWaveInfo(c.image, info));
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.rate, c.rate);
        EXPECT_EQ(info.dataOffset, c.dataOffset);
        EXPECT_EQ(info.dataOffset + info.dataBytes, c.image.size());
    }
}

TEST(WaveFileTest, TheDeviceReportsAdpcmAsFormatTwoAndDecodesItToPcm) {
    platform::audio::NullAudioDevice device;
    const std::vector<int16_t> tone = forge::SineTone(11025, 1010, 300.0f, 1);
    const std::vector<uint8_t> adpcm = forge::BuildImaAdpcmWav(11025, tone);
    WaveInfo info;
    ASSERT_TRUE(device.GetWaveInfo(adpcm, info));
    EXPECT_EQ(info.format, 2u);
    std::vector<uint8_t> pcm;
    ASSERT_TRUE(device.DecompressAdpcm(adpcm, pcm));
    ASSERT_TRUE(device.GetWaveInfo(pcm, info));
    EXPECT_EQ(info.format, 1u);
    EXPECT_EQ(info.dataBytes, tone.size() * 2);
    // The decoded wave follows the tone within the coder's error, once its
    // step size has adapted over the first few samples.
    int worst = 0;
    for (size_t i = 32; i < tone.size(); ++i) {
        const auto decoded = static_cast<int16_t>(pcm[44 + 2 * i] | (pcm[45 + 2 * i] << 8));
        worst = std::max(worst, std::abs(decoded - tone[i]));
    }
    EXPECT_LT(worst, 1500);
    EXPECT_FALSE(device.DecompressAdpcm(forge::BuildPcmWav(1, 11025, tone), pcm));
}

TEST(WaveFileTest, HostileWavesAreRefusedAndLeaveTheInfoAlone) {
    const std::vector<uint8_t> good = forge::BuildPcmWav(1, 11025, forge::SineTone(11025, 100, 300.0f, 1));
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> image = good;
        for (size_t i = 0; i < bytes.size(); ++i) image[at + i] = bytes[i];
        return image;
    };
    std::vector<std::vector<uint8_t>> hostile{
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 11),
        std::vector<uint8_t>(good.begin(), good.begin() + 30),  // format chunk cut
        std::vector<uint8_t>(good.begin(), good.begin() + 36),  // no data chunk
        patched(0, {'R', 'I', 'F', 'X'}),
        patched(8, {'A', 'V', 'I', ' '}),
        patched(16, {0xFF, 0xFF, 0xFF, 0x7F}),  // format chunk larger than the file
        patched(16, {8, 0, 0, 0}),              // format chunk too small
        patched(22, {0, 0}),                    // no channels
        patched(22, {9, 0}),                    // nine channels
        patched(24, {0, 0, 0, 0}),              // rate 0
        patched(24, {0xFF, 0xFF, 0xFF, 0xFF}),  // rate beyond any device
        patched(32, {0, 0}),                    // block size 0
    };
    // A last chunk of odd size that fills the image exactly: its pad byte
    // would lie past the end.
    std::vector<uint8_t> oddLast(good.begin(), good.begin() + 36);
    oddLast.insert(oddLast.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c'});
    hostile.push_back(oddLast);
    for (size_t i = 0; i < hostile.size(); ++i) {
        WaveInfo info;
        info.rate = 1234;
        EXPECT_FALSE(platform::audio::ReadWaveInfo(hostile[i], info)) << "case " << i;
        EXPECT_EQ(info.rate, 1234u) << "case " << i;
    }
    // A data chunk claiming more than the file holds is cut to the file.
    WaveInfo info;
    ASSERT_TRUE(platform::audio::ReadWaveInfo(patched(40, {0xFF, 0xFF, 0xFF, 0x0F}), info));
    EXPECT_EQ(info.dataBytes, good.size() - 44);
}

}  // namespace
