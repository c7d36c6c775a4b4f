/*
 * Generates 16-bit sine samples and wraps samples as wave files. SineTone interleaves the
 * channels, and FadedTone takes a mono tone from it and ramps both ends. BuildPcmWav hands its
 * samples to the platform's writer, while BuildImaAdpcmWav packs mono samples into 4-bit codes
 * through AdpcmState, whose prediction has to follow what a decoder computes.
 */
#include "tools/forge/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "core/ByteWriter.h"
#include "platform/audio/WaveFile.h"
#include "platform/audio/WaveLayout.h"

namespace forge {

namespace wave = platform::audio::wave;

namespace {

constexpr uint32_t ADPCM_BLOCK_BYTES = 256;
constexpr uint32_t ADPCM_HEADER_BYTES = 4;
// Each of the 252 bytes after the header holds two codes, and the header itself holds one sample:
// 252 * 2 + 1 = 505.
constexpr uint32_t ADPCM_SAMPLES_PER_BLOCK = (ADPCM_BLOCK_BYTES - ADPCM_HEADER_BYTES) * 2 + 1;

// The IMA ADPCM step sizes and the index change of each code.
constexpr std::array<int32_t, 89> STEPS{
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr std::array<int32_t, 8> INDEX_CHANGE{-1, -1, -1, -1, 2, 4, 6, 8};

// One encoder state: the predicted sample and the step index.
struct AdpcmState {
    int32_t predicted = 0;
    int32_t index = 0;

    // Codes the distance to the prediction as a sign bit (8) and parts of the step: whole (4),
    // half (2) and quarter (1). At predicted 0 and index 0 the step is 7; sample 10 takes the
    // whole step, leaving 3, then the half, also 3, leaving 0. The code is 6, predicted becomes 10
    // and index 6.
    uint8_t Encode(int16_t sample) {
        const int32_t step = STEPS[static_cast<size_t>(index)];
        int32_t difference = sample - predicted;
        uint8_t code = 0;
        if (difference < 0) {
            code = 8;
            difference = -difference;
        }
        // An eighth of the step counts whatever the code, as in the decoder; without it the two
        // predictions would drift apart.
        int32_t change = step >> 3;
        if (difference >= step) {
            code |= 4;
            difference -= step;
            change += step;
        }
        if (difference >= step >> 1) {
            code |= 2;
            difference -= step >> 1;
            change += step >> 1;
        }
        if (difference >= step >> 2) {
            code |= 1;
            change += step >> 2;
        }
        predicted = std::clamp((code & 8) != 0 ? predicted - change : predicted + change, -32768, 32767);
        index = std::clamp(index + INDEX_CHANGE[code & 7], 0, static_cast<int32_t>(STEPS.size()) - 1);
        return code;
    }
};

}  // namespace

std::vector<int16_t> SineTone(uint32_t rate, uint32_t frames, float frequency, uint32_t channels,
                              const std::vector<float>& gains) {
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(frames) * channels);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const double value = std::sin(2.0 * std::numbers::pi * frequency * frame / rate);
        for (uint32_t channel = 0; channel < channels; ++channel) {
            // gains must hold at least one value, as channels past its end take the first. Gains
            // beyond 1 would exceed the 16-bit range.
            const float gain = channel < gains.size() ? gains[channel] : gains.front();
            samples.push_back(static_cast<int16_t>(std::lround(value * gain * 32767.0)));
        }
    }
    return samples;
}

std::vector<int16_t> FadedTone(uint32_t milliseconds, float frequency, float gain) {
    // Multiplying before dividing keeps tones shorter than a second from coming out empty.
    const uint32_t frames = FADED_TONE_RATE * milliseconds / 1000;
    std::vector<int16_t> samples = SineTone(FADED_TONE_RATE, frames, frequency, 1, {gain});
    // Each ramp takes at most a quarter of the tone, so the two can't overlap, and at most 1/50
    // second. Below 4 frames it is 0, and the loop with its division is skipped.
    const uint32_t ramp = std::min<uint32_t>(frames / 4, FADED_TONE_RATE / 50);
    for (uint32_t i = 0; i < ramp && i < frames; ++i) {
        const float scale = static_cast<float>(i) / static_cast<float>(ramp);
        samples[i] = static_cast<int16_t>(samples[i] * scale);
        samples[frames - 1 - i] = static_cast<int16_t>(samples[frames - 1 - i] * scale);
    }
    return samples;
}

std::vector<uint8_t> BuildPcmWav(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
    return platform::audio::BuildPcmWave(channels, rate, samples);
}

std::vector<uint8_t> BuildImaAdpcmWav(uint32_t rate, const std::vector<int16_t>& samples) {
    ByteWriter data;
    AdpcmState state;
    for (size_t at = 0; at < samples.size(); at += ADPCM_SAMPLES_PER_BLOCK) {
        // The block header carries its first sample whole.
        state.predicted = samples[at];
        data.I16(samples[at]);
        // The step index carries over from the block before. Storing it here lets a decoder start
        // at any block.
        data.U8(static_cast<uint8_t>(state.index));
        data.U8(0);
        uint8_t pending = 0;
        for (uint32_t i = 1; i < ADPCM_SAMPLES_PER_BLOCK; ++i) {
            const size_t index = at + i;
            // Zeros fill up the last block, so 506 samples give two whole blocks; the fact chunk
            // tells how many samples are real.
            const uint8_t code = state.Encode(index < samples.size() ? samples[index] : 0);
            if (i % 2 == 1) {
                pending = code;
            } else {
                // The earlier code goes in the low half: 3 then 10 gives 0xA3. A block's 504 codes
                // pair up, so none is left pending.
                data.U8(static_cast<uint8_t>(pending | (code << 4)));
            }
        }
    }
    const auto dataBytes = static_cast<uint32_t>(data.Size());
    ByteWriter out;
    out.U32(wave::RIFF_TAG);
    out.U32(0);
    out.U32(wave::WAVE_TAG);
    out.U32(wave::FORMAT_TAG);
    out.U32(wave::ADPCM_FORMAT_SIZE);
    out.U16(wave::FORMAT_IMA_ADPCM);
    out.U16(1);
    out.U32(rate);
    out.U32(rate * ADPCM_BLOCK_BYTES / ADPCM_SAMPLES_PER_BLOCK);
    out.U16(ADPCM_BLOCK_BYTES);
    out.U16(4);
    out.U16(2);
    out.U16(ADPCM_SAMPLES_PER_BLOCK);
    out.U32(wave::FACT_TAG);
    out.U32(4);
    out.U32(static_cast<uint32_t>(samples.size()));
    out.U32(wave::DATA_TAG);
    out.U32(dataBytes);
    out.Bytes(data.Data().data(), dataBytes);
    // The RIFF size is known only now and fills the zero written after the tag.
    out.PatchU32(4, static_cast<uint32_t>(out.Size()) - wave::CHUNK_HEADER_SIZE);
    return out.Take();
}

}  // namespace forge
