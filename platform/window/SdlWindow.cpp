#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <string>

#include "platform/debug/DebugOutput.h"
#include "platform/input/ScanCodes.h"
#include "platform/input/TypedText.h"
#include "platform/window/Letterbox.h"

namespace platform {
namespace {

constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// The smallest window the player can make: a quarter of the picture.
constexpr int MINIMUM_WIDTH = Window::WIDTH / 2;
constexpr int MINIMUM_HEIGHT = Window::HEIGHT / 2;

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
            WriteLogLine(std::string("platform: video start failed: ") + SDL_GetError() + "\n");
            return false;
        }
        // The window can be resized; the picture keeps its shape in it
        // (the presenter letterboxes it, and the pointer is mapped back).
        const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                             (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        // Full screen, the window is made as large as the desktop from the
        // start: a desktop without a window manager never resizes it, and the
        // library would draw for the desktop's size into a smaller window.
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        int width = WIDTH;
        int height = HEIGHT;
        SDL_Rect desktop;
        if (settings.fullscreen && SDL_GetDisplayBounds(0, &desktop) == 0) {
            x = desktop.x;
            y = desktop.y;
            width = desktop.w;
            height = desktop.h;
        }
        window_ = SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
        if (window_ == nullptr) {
            WriteLogLine(std::string("platform: window creation failed: ") + SDL_GetError() + "\n");
            SDL_QuitSubSystem(SUBSYSTEMS);
            return false;
        }
        SDL_SetWindowMinimumSize(window_, MINIMUM_WIDTH, MINIMUM_HEIGHT);
        SDL_StartTextInput();
        SetOpen(true);
        return true;
    }

    bool IsHeadless() const override { return false; }

    void ShowCursor(bool show) override {
        if (window_ == nullptr) return;
        // Hidden over the window only: the game draws its own cursor where
        // the desktop's pointer stands, and the pointer leaves the window
        // freely.
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

    void* NativeHandle() const override { return window_; }

    uint32_t RefreshRate() const override {
        if (window_ == nullptr) return 0;
        const int display = SDL_GetWindowDisplayIndex(window_);
        SDL_DisplayMode mode;
        if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 0;
        return static_cast<uint32_t>(mode.refresh_rate);
    }

protected:
    void ReadHostEvents() override {
        SDL_Event event;
        while (window_ != nullptr && SDL_PollEvent(&event) != 0) Translate(event);
    }

    void CloseHost() override {
        if (window_ == nullptr) return;
        SDL_StopTextInput();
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
                PointerAt(event.motion.x, event.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = ButtonNumber(event.button.button);
                if (button < 0) break;
                // The press lands where the pointer stands, also when no
                // motion came before it.
                PointerAt(event.button.x, event.button.y);
                HandleEvent(InputEvent::Button(button, event.type == SDL_MOUSEBUTTONDOWN));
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
                if (event.window.event == SDL_WINDOWEVENT_ENTER) HandleEvent(InputEvent::Of(InputEvent::POINTER_ENTERED));
                if (event.window.event == SDL_WINDOWEVENT_LEAVE) HandleEvent(InputEvent::Of(InputEvent::POINTER_LEFT));
                break;
            case SDL_QUIT:  // a termination signal: shut down the same way as a close
                HandleEvent(InputEvent::Of(InputEvent::CLOSE_REQUEST));
                break;
            default:
                break;
        }
    }

    // The pointer at a pixel of the window: the picture pixel under it.
    void PointerAt(int x, int y) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        int pictureX = 0;
        int pictureY = 0;
        OutputToPicture(width, height, x, y, pictureX, pictureY);
        HandleEvent(InputEvent::Position(pictureX, pictureY));
    }

    SDL_Window* window_ = nullptr;
};

}  // namespace

std::unique_ptr<Window> CreateSdlWindow() { return std::make_unique<SdlWindow>(); }

}  // namespace platform
