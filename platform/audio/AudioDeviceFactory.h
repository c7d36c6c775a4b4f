#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

// The device the [platform] setting "audio" asks for: "off" the silent one;
// otherwise the real one when an output device opens, else the silent one
// after one debug line.
std::unique_ptr<AudioDevice> CreateAudioDevice();

}  // namespace platform::audio
