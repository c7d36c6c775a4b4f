// Input scripts: the reader, and the play of what it read through a
// headless window into the key state and the buffered devices.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/InputDevices.h"
#include "platform/input/InputScript.h"
#include "platform/keys/KeyState.h"
#include "platform/window/HeadlessWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::InputScript script;
    std::string error;
    if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error)) return 0;
    platform::InputDevices devices;
    platform::KeyState keys;
    platform::SetInputDevices(&devices);
    platform::SetKeyState(&keys);
    devices.Keyboard().SetBufferSize(64);
    devices.Mouse().SetBufferSize(64);
    devices.Keyboard().Acquire();
    devices.Mouse().Acquire();
    platform::HeadlessWindow window;
    window.Open({"fuzz", false});
    // A bounded number of frames: the events of later frames stay unplayed.
    for (uint32_t frame = 0; frame < 64 && !script.IsFinished(); ++frame) {
        script.Play(frame, window);
        window.PumpEvents();
        platform::WindowMessage message;
        while (window.RemoveMessage(message)) {
        }
    }
    platform::SetKeyState(nullptr);
    platform::SetInputDevices(nullptr);
    return 0;
}
