#pragma once

#include "platform/window/Window.h"

namespace platform {

// A window that exists only for the program: no host window, no host
// events. Events arrive only through InjectEvent. Used by tests and CI.
class HeadlessWindow final : public Window {
public:
    bool Open(const WindowSettings& settings) override;
    bool IsHeadless() const override { return true; }
    void ShowCursor(bool show) override { cursorShown_ = show; }
    void* NativeHandle() const override { return nullptr; }

    bool IsCursorShown() const { return cursorShown_; }

protected:
    void ReadHostEvents() override {}
    void CloseHost() override {}

private:
    bool cursorShown_ = true;
};

}  // namespace platform
