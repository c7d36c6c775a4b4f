#pragma once

#include <cstdint>
#include <vector>

namespace forge {

// Interleaved 16-bit samples of a sine tone: `frames` frames of `channels`
// channels at `rate` samples per second, each channel scaled by its gain
// (the first for every channel when fewer are given).
std::vector<int16_t> SineTone(uint32_t rate, uint32_t frames, float frequency, uint32_t channels,
                              const std::vector<float>& gains = {0.5f});

// A soft mono tone at 22050 samples per second, faded in and out at its
// ends so that it starts and stops without a click.
std::vector<int16_t> FadedTone(uint32_t milliseconds, float frequency, float gain);
constexpr uint32_t FADED_TONE_RATE = 22050;

// A 16-bit PCM wave file of the interleaved samples.
std::vector<uint8_t> BuildPcmWav(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples);

// A mono IMA ADPCM wave file (blocks of 256 bytes, 505 samples each, with a
// fact chunk) encoding the samples.
std::vector<uint8_t> BuildImaAdpcmWav(uint32_t rate, const std::vector<int16_t>& samples);

}  // namespace forge
