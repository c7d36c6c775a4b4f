#include "platform/audio/AudioDeviceFactory.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/config/Config.h"
#include "platform/debug/DebugOutput.h"

namespace platform::audio {

std::unique_ptr<AudioDevice> CreateAudioDevice() {
    if (GetConfig().GetPlatformSetting("audio", "on") == "off") return std::make_unique<NullAudioDevice>();
    if (OpenAlAudioDevice::CanOpenOutput()) return std::make_unique<OpenAlAudioDevice>();
    WriteDebugOutput("Audio : (WARNING) : no sound output device opens; the game runs silent\n");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace platform::audio
