#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <memory>

namespace platform::gfx {

class Surface;

// Shows finished frames. The window presenter copies the image into the
// window; the headless presenter only counts frames.
class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows the image (any colour layout); the image is only read during
    // the call. Failures are reported, the frame still counts.
    virtual Result Present(const Surface& image) = 0;
    // Switches between full screen and a window (no effect when headless).
    virtual void SetFullScreen(bool fullScreen) = 0;
    // Frames presented so far.
    virtual uint32_t FrameCount() const = 0;

    // The presenter for a window: the window module's native handle
    // (Window::NativeHandle), or null for a headless presenter.
    static std::unique_ptr<Presenter> ForWindow(void* nativeWindow);
};

}  // namespace platform::gfx
