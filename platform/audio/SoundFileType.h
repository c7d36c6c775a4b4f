#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

// The kind of sound file an image holds, from its signature alone.
FileType DetectFileType(std::span<const uint8_t> image);

// Finds the first RIFF DLS collection inside the image (at any offset) and
// copies it whole; false when none lies wholly inside the image.
bool FindInstrumentSet(std::span<const uint8_t> image, std::vector<uint8_t>& set);

}  // namespace platform::audio
