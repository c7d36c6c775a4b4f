/*
 * Chooses between the OpenAL device and the silent one by three tests in a fixed order: the
 * setting, a headless main window, then a trial of the output. Each path returns a device, so the
 * caller gets one even where no sound can play.
 */
#include "platform/audio/AudioDeviceFactory.h"

#include <string>

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/config/Config.h"
#include "platform/debug/DebugOutput.h"
#include "platform/window/Window.h"

namespace platform::audio {

std::unique_ptr<AudioDevice> CreateAudioDevice() {
    if (GetConfig().GetPlatformSetting("audio", "on") == "off") {
        WriteLogLine("Audio : sound is off: the setting audio = off asks for none; the game runs silent\n");
        return std::make_unique<NullAudioDevice>();
    }
    const Window* window = GetMainWindow();
    // Without a main window the run does not count as headless and goes on to the trial.
    if (window != nullptr && window->IsHeadless()) {
        WriteLogLine("Audio : sound is off: a headless run plays to no one; the game runs silent\n");
        return std::make_unique<NullAudioDevice>();
    }
    std::string why;
    if (OpenAlAudioDevice::CanOpenOutput(why)) return std::make_unique<OpenAlAudioDevice>();
    WriteLogLine("Audio : sound is off: no sound output device opens" + (why.empty() ? "" : " (" + why + ")") +
                 "; the game runs silent\n");
    return std::make_unique<NullAudioDevice>();
}

}  // namespace platform::audio
