#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <string>

#include "platform/debug/DebugOutput.h"
#include "platform/input/ScanCodes.h"
#include "platform/input/TypedText.h"

namespace platform {
namespace {

constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

int ButtonNumber(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

class SdlWindow final : public Window {
public:
    // Closes the host window without calling the procedure, whose owner may
    // already be gone.
    ~SdlWindow() override { CloseHost(); }

    bool Open(const WindowSettings& settings) override {
        if (IsOpen()) return true;
        // Closing the window must reach the game as a close request, not as
        // an extra quit event.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
            WriteDebugOutput(std::string("platform: video start failed: ") + SDL_GetError() + "\n");
            return false;
        }
        const Uint32 flags = SDL_WINDOW_SHOWN | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH,
                                   HEIGHT, flags);
        if (window_ == nullptr) {
            WriteDebugOutput(std::string("platform: window creation failed: ") + SDL_GetError() + "\n");
            SDL_QuitSubSystem(SUBSYSTEMS);
            return false;
        }
        SDL_StartTextInput();
        SetOpen(true);
        return true;
    }

    bool IsHeadless() const override { return false; }

    void ShowCursor(bool show) override {
        if (window_ == nullptr) return;
        // While the game draws its own cursor the mouse reports relative
        // motion only and stays with the window, as an exclusive device.
        SDL_SetRelativeMouseMode(show ? SDL_FALSE : SDL_TRUE);
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

    void* NativeHandle() const override { return window_; }

protected:
    void ReadHostEvents() override {
        SDL_Event event;
        while (window_ != nullptr && SDL_PollEvent(&event) != 0) Translate(event);
    }

    void CloseHost() override {
        if (window_ == nullptr) return;
        SDL_StopTextInput();
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SUBSYSTEMS);
    }

private:
    void Translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const int scanCode = ScanCodeFromSdl(event.key.keysym.scancode);
                if (scanCode != SCAN_NONE) {
                    HandleEvent(InputEvent::Key(scanCode, event.type == SDL_KEYDOWN, event.key.repeat != 0));
                }
                break;
            }
            case SDL_TEXTINPUT:
                for (char byte : TypedTextToBytes(event.text.text)) {
                    HandleEvent(InputEvent::Text(static_cast<uint8_t>(byte)));
                }
                break;
            case SDL_MOUSEMOTION:
                HandleEvent(InputEvent::Motion(event.motion.xrel, event.motion.yrel));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = ButtonNumber(event.button.button);
                if (button >= 0) HandleEvent(InputEvent::Button(button, event.type == SDL_MOUSEBUTTONDOWN));
                break;
            }
            case SDL_MOUSEWHEEL: {
                const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                HandleEvent(InputEvent::Wheel(notches));
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) HandleEvent(InputEvent::Of(InputEvent::CLOSE_REQUEST));
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) HandleEvent(InputEvent::Of(InputEvent::FOCUS_GAINED));
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) HandleEvent(InputEvent::Of(InputEvent::FOCUS_LOST));
                break;
            case SDL_QUIT:  // a termination signal: shut down the same way as a close
                HandleEvent(InputEvent::Of(InputEvent::CLOSE_REQUEST));
                break;
            default:
                break;
        }
    }

    SDL_Window* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Window> CreateSdlWindow() { return std::make_unique<SdlWindow>(); }

}  // namespace platform
