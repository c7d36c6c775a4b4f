#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

// Reads the format and data chunks of a RIFF WAVE image. False, with one
// debug line, when the image is not a wave file, lacks either chunk, or its
// format is out of range (channels 1-2, rate 1000-192000, block size above
// 0). A data chunk that claims more bytes than follow is cut to the bytes
// there.
bool ReadWaveInfo(std::span<const uint8_t> image, WaveInfo& info);

// A 16-bit PCM wave image of the interleaved samples.
std::vector<uint8_t> BuildPcmWave(uint32_t channels, uint32_t rate, std::span<const int16_t> samples);

}  // namespace platform::audio
