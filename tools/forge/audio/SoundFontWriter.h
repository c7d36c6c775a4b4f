#pragma once

#include <cstdint>
#include <vector>

namespace forge {

// A SoundFont 2 bank with one preset (bank 0, program 0) whose one
// instrument plays a looped sine wave over every key, tuned so that key 69
// sounds at 440 Hz.
std::vector<uint8_t> BuildSineSoundFont();

}  // namespace forge
