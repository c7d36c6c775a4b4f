#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

// The device the [platform] setting "audio" asks for: "off" the silent one;
// the silent one too for a headless main window; otherwise the real one when
// an output device opens, else the silent one. Each silent choice says so in
// one line of the debug log, with why; what the sound libraries print while
// the device is tried goes to the log, not the console.
std::unique_ptr<AudioDevice> CreateAudioDevice();

}  // namespace platform::audio
