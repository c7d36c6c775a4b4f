#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

// A message of the main window, as the game's window procedure sees them.
enum class WindowMessageType : uint8_t {
    NONE,
    CHAR,        // a typed character; param is its byte (8 Backspace, 9 Tab, 13 Enter, 27 Escape)
    CLOSE,       // the user or the system asks to close the window
    DESTROY,     // the window is being destroyed (sent, never queued)
    QUIT,        // the end of the message loop; param is the exit code
    SYSKEYDOWN,  // a key pressed with Alt held, Alt itself or F10; param is the scan code
    SYSKEYUP,    // the release that belongs to it
};

struct WindowMessage {
    WindowMessageType type = WindowMessageType::NONE;
    uint32_t param = 0;
};

// What the window procedure of the game gets; its result is returned by
// SendMessage and DispatchMessage.
using WindowProcedure = std::function<int(const WindowMessage&)>;

struct WindowSettings {
    std::string title;
    bool fullscreen = false;
};

// The one window of the game, 800 x 600. Events of the host system are
// pumped whenever the caller peeks or takes a message: keys and mouse go to
// the key state (KeyState) and the buffered input devices (InputDevices), and
// become window messages where the game expects them (typed characters,
// system keys, close). Messages wait in the window's queue until the game's
// loop takes them and dispatches them to its procedure.
//
// Two backends share this class: the SDL window of a desktop and a headless
// one without any window for tests and CI. Tests drive either with
// InjectEvent.
class Window {
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;

    virtual ~Window() = default;

    // Creates the host window; false when it cannot be made.
    virtual bool Open(const WindowSettings& settings) = 0;
    virtual bool IsHeadless() const = 0;
    // Shows or hides the system's mouse cursor over the window (the game
    // draws its own).
    virtual void ShowCursor(bool show) = 0;
    // The backend's own window object for other platform modules (the SDL
    // window, or null when headless).
    virtual void* NativeHandle() const = 0;
    // Pictures a second the window's display shows; 0 when it cannot be
    // known, and headless.
    virtual uint32_t RefreshRate() const { return 0; }

    bool IsOpen() const { return open_; }

    // The game's window procedure; without one the default handling runs
    // (DefaultProcedure).
    void SetProcedure(WindowProcedure procedure) { procedure_ = std::move(procedure); }

    // Pumps the host's events and reports the next waiting message without
    // taking it; false when none waits.
    bool PeekMessage(WindowMessage& message);
    // Pumps and takes the next message. False when it is QUIT (message holds
    // it) or when nothing waits (message is NONE); callers peek first.
    bool GetMessage(WindowMessage& message);
    // Takes the next waiting message without pumping; false when none.
    bool RemoveMessage(WindowMessage& message);
    // Hands a taken message to the procedure and returns its result.
    int DispatchMessage(const WindowMessage& message) { return SendMessage(message); }
    // Calls the procedure at once.
    int SendMessage(const WindowMessage& message);
    void PostMessage(const WindowMessage& message) { messages_.push_back(message); }
    void PostQuitMessage(int exitCode);

    // Closes the host window and sends DESTROY to the procedure; nothing
    // when already destroyed.
    void Destroy();

    // Reads the host's pending events into the key state, the input devices
    // and the message queue, after the injected events.
    void PumpEvents();
    // Queues an event as if the host had reported it; handled at the next pump.
    void InjectEvent(const InputEvent& event) { injected_.push_back(event); }

    // What a procedure does with messages it does not handle: CLOSE destroys
    // the window, DESTROY posts QUIT with code 0; the result is 0.
    int DefaultProcedure(const WindowMessage& message);

protected:
    // Backend hooks: read the host's events (calling HandleEvent for each)
    // and close the host window.
    virtual void ReadHostEvents() = 0;
    virtual void CloseHost() = 0;

    void HandleEvent(const InputEvent& event);
    void SetOpen(bool open) { open_ = open; }

private:
    bool AltHeld() const { return leftAltDown_ || rightAltDown_; }

    std::deque<WindowMessage> messages_;
    std::vector<InputEvent> injected_;
    WindowProcedure procedure_;
    bool open_ = false;
    bool leftAltDown_ = false;
    bool rightAltDown_ = false;
};

// Creates and opens the main window as the [platform] setting "video" asks:
// "window", "fullscreen" or "headless". Without the setting a desktop gets a
// window and a machine without a display runs headless. Null when the window
// that was asked for cannot be opened.
std::unique_ptr<Window> CreateMainWindow(std::string_view title);

// The window that message boxes and other modules attach to (not owned);
// null when none.
Window* GetMainWindow();
void SetMainWindow(Window* window);

}  // namespace platform
