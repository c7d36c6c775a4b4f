/*
 * Turns injected and host events into device state and queued window messages, and picks the
 * backend that supplies them. PumpEvents passes injected events to HandleEvent and then lets the
 * backend read its own; HandleEvent updates the key state and input devices at once but only
 * queues messages, so the procedure runs when the loop dispatches. A close travels from the queued
 * CLOSE through the default handling to Destroy, which sends DESTROY directly, and that in turn
 * queues QUIT.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <cctype>

#include "platform/config/Config.h"
#include "platform/debug/DebugOutput.h"
#include "platform/input/InputDevices.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/SdlWindow.h"

namespace platform {
namespace {

// CreateMainWindow leaves this alone; it stays null until SetMainWindow is called.
Window* mainWindow = nullptr;

// The character a key types by itself, for the keys whose characters the
// host's text input does not report; 0 for every other key.
uint8_t ControlCharacter(int scanCode) {
    switch (scanCode) {
        case SCAN_BACK: return 8;
        case SCAN_TAB: return 9;
        case SCAN_RETURN: case SCAN_NUMPADENTER: return 13;
        case SCAN_ESCAPE: return 27;
        default: return 0;
    }
}

}  // namespace

bool Window::PeekMessage(WindowMessage& message) {
    PumpEvents();
    if (messages_.empty()) return false;
    message = messages_.front();
    return true;
}

bool Window::GetMessage(WindowMessage& message) {
    PumpEvents();
    if (!RemoveMessage(message)) {
        // Clears what the caller passed in, so an old message is not mistaken for a new one.
        message = WindowMessage{};
        return false;
    }
    // QUIT has left the queue by now, so a later call does not report it again.
    return message.type != WindowMessageType::QUIT;
}

bool Window::RemoveMessage(WindowMessage& message) {
    if (messages_.empty()) return false;
    message = messages_.front();
    messages_.pop_front();
    return true;
}

int Window::SendMessage(const WindowMessage& message) {
    return procedure_ ? procedure_(message) : DefaultProcedure(message);
}

void Window::PostQuitMessage(int exitCode) {
    // A negative code travels as its 32-bit pattern: -1 becomes 4294967295.
    PostMessage({WindowMessageType::QUIT, static_cast<uint32_t>(exitCode)});
}

void Window::Destroy() {
    if (!open_) return;
    CloseHost();
    // Cleared before DESTROY is sent, so a procedure that calls Destroy again returns at the first
    // check.
    open_ = false;
    leftAltDown_ = rightAltDown_ = false;
    SendMessage({WindowMessageType::DESTROY, 0});
}

void Window::PumpEvents() {
    std::vector<InputEvent> injected;
    // Taking the whole list first means an event injected while these are handled waits for the
    // next pump and does not disturb the loop.
    injected.swap(injected_);
    for (const InputEvent& event : injected) HandleEvent(event);
    if (open_) ReadHostEvents();
}

int Window::DefaultProcedure(const WindowMessage& message) {
    switch (message.type) {
        case WindowMessageType::CLOSE: Destroy(); break;
        // Runs only when DESTROY reaches the default handling; a procedure that handles it alone
        // must post QUIT itself to end the loop.
        case WindowMessageType::DESTROY: PostQuitMessage(0); break;
        default: break;
    }
    return 0;
}

void Window::HandleEvent(const InputEvent& event) {
    InputDevices& devices = GetInputDevices();
    switch (event.type) {
        case InputEvent::KEY_DOWN: {
            // Auto-repeat leaves the key state and devices untouched but still posts messages
            // below, so a held Backspace keeps deleting.
            if (!event.repeat) {
                GetKeyState().HandleKey(event.scanCode, true);
                devices.RecordKey(event.scanCode, true);
            }
            // Set before the test below, so that pressing the left Alt itself already counts as a
            // system key.
            if (event.scanCode == SCAN_LALT) leftAltDown_ = true;
            if (event.scanCode == SCAN_RALT) rightAltDown_ = true;
            // Keys pressed with the left Alt (the right one is AltGr on many
            // layouts and types characters) are system keys and type nothing.
            if (leftAltDown_ || event.scanCode == SCAN_F10) {
                PostMessage({WindowMessageType::SYSKEYDOWN, static_cast<uint32_t>(event.scanCode)});
            } else if (const uint8_t character = ControlCharacter(event.scanCode)) {
                // A result of 0 means the key types nothing here; printable characters arrive as
                // TEXT events instead.
                PostMessage({WindowMessageType::CHAR, character});
            }
            break;
        }
        case InputEvent::KEY_UP:
            GetKeyState().HandleKey(event.scanCode, false);
            devices.RecordKey(event.scanCode, false);
            // Tested before the flag is cleared, so the left Alt's own release still posts
            // SYSKEYUP. A key released after Alt posts none, unless it is F10.
            if (leftAltDown_ || event.scanCode == SCAN_F10) {
                PostMessage({WindowMessageType::SYSKEYUP, static_cast<uint32_t>(event.scanCode)});
            }
            if (event.scanCode == SCAN_LALT) leftAltDown_ = false;
            if (event.scanCode == SCAN_RALT) rightAltDown_ = false;
            break;
        case InputEvent::TEXT:
            if (!leftAltDown_ && event.character != 0) PostMessage({WindowMessageType::CHAR, event.character});
            break;
        case InputEvent::MOUSE_MOTION: devices.RecordMouseMotion(event.dx, event.dy); break;
        case InputEvent::MOUSE_BUTTON_DOWN: devices.RecordMouseButton(event.button, true); break;
        case InputEvent::MOUSE_BUTTON_UP: devices.RecordMouseButton(event.button, false); break;
        case InputEvent::MOUSE_WHEEL: devices.RecordMouseWheel(event.wheel); break;
        // Here dx and dy carry a position, not a movement.
        case InputEvent::MOUSE_POSITION: devices.RecordMousePosition(event.dx, event.dy); break;
        case InputEvent::CLOSE_REQUEST: PostMessage({WindowMessageType::CLOSE, 0}); break;
        case InputEvent::FOCUS_GAINED: devices.SetForeground(true); break;
        case InputEvent::FOCUS_LOST:
            devices.SetForeground(false);
            // Releases that happen while another window has the focus may not arrive here, so keys
            // and Alt would otherwise seem held after the return.
            GetKeyState().ReleaseAll();
            leftAltDown_ = rightAltDown_ = false;
            break;
        case InputEvent::POINTER_ENTERED: devices.SetPointerInWindow(true); break;
        case InputEvent::POINTER_LEFT: devices.SetPointerInWindow(false); break;
    }
}

std::unique_ptr<Window> CreateMainWindow(std::string_view title) {
    std::string video = GetConfig().GetPlatformSetting("video", "");
    // Lower-cased so that "Headless" matches too; the unsigned char parameter matters because
    // tolower is undefined for negative values.
    std::transform(video.begin(), video.end(), video.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    WindowSettings settings;
    settings.title = std::string(title);
    settings.fullscreen = video == "fullscreen";

    std::unique_ptr<Window> window;
    if (video == "headless") {
        window = std::make_unique<HeadlessWindow>();
    } else {
        // An unknown value such as "windowed" is logged and then treated like no setting: a window
        // first, headless if that fails.
        if (!video.empty() && video != "window" && video != "fullscreen") {
            WriteLogLine("platform: unknown video setting \"" + video + "\", opening a window\n");
        }
        window = CreateSdlWindow();
        if (!window->Open(settings)) {
            // A machine without a display still runs when nobody asked for one.
            if (video == "window" || video == "fullscreen") return nullptr;
            WriteLogLine("platform: no display, running headless\n");
            window = std::make_unique<HeadlessWindow>();
        } else {
            return window;
        }
    }
    // Both headless paths meet here; an SDL window was already opened and returned above.
    if (!window->Open(settings)) return nullptr;
    return window;
}

Window* GetMainWindow() { return mainWindow; }

void SetMainWindow(Window* window) { mainWindow = window; }

}  // namespace platform
