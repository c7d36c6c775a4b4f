/*
 * Encodes small pictures with the forge encoder and decodes them through DecodeJPEGToBuffer and
 * DecodeJPEGToImage, which return 1 on success. JPEG loses detail, so samples are compared within
 * a tolerance. Refusals must return 0 and log a particular line, and guard bytes behind the output
 * reveal a write past its end.
 */
#include "engine/textures/JpegDecode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/LogCapture.h"
#include "tools/forge/textures/JpegEncoder.h"

namespace {

// Three interleaved samples per pixel, row after row. The casts wrap from x = 64 or y = 32 on, and
// such jumps would raise the coding error; the 16 x 8 pictures used here reach only 60 and 56.
std::vector<uint8_t> Gradient(uint32_t width, uint32_t height) {
    std::vector<uint8_t> samples;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            samples.insert(samples.end(), {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 8), 128});
        }
    }
    return samples;
}

TEST(JpegDecodeTest, DecodesIntoABufferOfExactlyTheImagesSize) {
    const std::vector<uint8_t> samples = Gradient(16, 8);
    const std::vector<uint8_t> stream = forge::EncodeJpeg(16, 8, samples);
    ASSERT_FALSE(stream.empty());
    std::vector<uint8_t> out(16 * 8 * 3, 0);
    ASSERT_EQ(DecodeJPEGToBuffer(out.data(), out.size(), stream.data(), stream.size()), 1);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], samples[i], 6) << i;
}

TEST(JpegDecodeTest, EveryRowLandsInItsPlace) {
    // Heights below, at and beyond the rows the decoder makes at once, and
    // not a multiple of its row groups. Grey rows 7 levels apart: the coding
    // error of a grey picture stays well below that.
    struct Case {
        uint32_t width, height;
        bool progressive;
    };
    const Case cases[] = {{16, 1, false}, {16, 13, false}, {24, 36, false}, {8, 33, true}, {128, 17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.progressive ? " progressive" : ""));
        std::vector<uint8_t> samples;
        for (uint32_t y = 0; y < c.height; ++y) {
            for (uint32_t x = 0; x < c.width; ++x) {
                // The largest value is 35 * 7 + 23 / 16 = 246, in the 24 x 36 case, so nothing
                // wraps. A taller case must stay within 255.
                const auto grey = static_cast<uint8_t>(y * 7 + x / 16);
                samples.insert(samples.end(), {grey, grey, grey});
            }
        }
        const std::vector<uint8_t> stream = forge::EncodeJpeg(c.width, c.height, samples, 3, 100, c.progressive);
        ASSERT_FALSE(stream.empty());
        // DecodeJPEGToImage is told the width and height but no byte count, so the extra byte is
        // what shows an overrun.
        std::vector<uint8_t> out(samples.size() + 1, 0xA5);
        ASSERT_EQ(DecodeJPEGToImage(out.data(), c.width, c.height, stream.data(), stream.size()), 1);
        size_t wrong = 0;
        // A row in its neighbour's place is off by about 7, well over the 3 allowed for coding
        // error. Counting the misses gives one failure per picture instead of one per sample.
        for (size_t i = 0; i < samples.size(); ++i) wrong += std::abs(out[i] - samples[i]) > 3 ? 1 : 0;
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(out.back(), 0xA5);
    }
}

TEST(JpegDecodeTest, RefusesStreamsThatDoNotFillTheBufferExactly) {
    const std::vector<uint8_t> stream = forge::EncodeJpeg(16, 8, Gradient(16, 8));
    const std::vector<uint8_t> grey = forge::EncodeJpeg(16, 8, std::vector<uint8_t>(128, 50), 1);
    const std::vector<uint8_t> garbage(200, 0x42);
    // A stream cut inside its coded data (past the header).
    const std::vector<uint8_t> cut(stream.begin(), stream.end() - 40);
    struct Case {
        const char* what;
        // Points at the vectors above, which must outlive the table.
        const std::vector<uint8_t>* source;
        size_t bufferSize;
        const char* line;
    };
    // The exact size is 16 * 8 * 3 = 384 bytes. The first case is one byte short, and the second
    // has room for one more row of 16 * 3 = 48. The grey picture has the right width and height
    // but only 128 samples, so its component count alone makes it differ.
    const Case cases[] = {
        {"buffer too small", &stream, 16 * 8 * 3 - 1, "differs from the expected size"},
        {"buffer too large", &stream, 16 * 8 * 3 + 48, "differs from the expected size"},
        {"one component", &grey, 16 * 8 * 3, "differs from the expected size"},
        {"not a stream", &garbage, 16 * 8 * 3, "IMAGE: JPG file header is invalid!"},
        {"cut stream", &cut, 16 * 8 * 3, "IMAGE: decompress from JPG resulted in errors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One guard byte past the stated size shows nothing is written past it.
        std::vector<uint8_t> out(c.bufferSize + 1, 0xA5);
        // Made anew for each case and before the decode, so that it is in place when the line is
        // logged.
        testsupport::LogCapture log;
        // The decoder is given c.bufferSize, not out.size(), which would count the guard byte as
        // part of the buffer.
        EXPECT_EQ(DecodeJPEGToBuffer(out.data(), c.bufferSize, c.source->data(), c.source->size()), 0);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(out.back(), 0xA5);
    }
}

}  // namespace
