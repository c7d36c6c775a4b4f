#pragma once

#include <cstdint>

namespace platform::gfx {
class Surface;
}  // namespace platform::gfx

// A copy of the whole screen that a front-end screen keeps as the interface
// manager's background, so that it shows over a still picture: the menu as
// drawn, or the frozen play view. One screen holds one capture at a time;
// taking a new one releases the old one first. Game thread only.
class cScreenCapture {
public:
    cScreenCapture() = default;
    // Releases the copy (see Release).
    ~cScreenCapture();
    cScreenCapture(const cScreenCapture&) = delete;
    cScreenCapture& operator=(const cScreenCapture&) = delete;

    // Makes a surface of the back buffer's size, has the interface manager
    // draw every visible widget into the back buffer (drawInterface) and
    // copies the back buffer into the surface, which becomes the manager's
    // background. Without drawInterface the back buffer is copied as it is
    // (a frame of play drawn just before). Failures are logged in the name
    // of owner and leave no capture; false then.
    bool Take(const char* owner, bool drawInterface);
    // As Take with the interface drawn, for a picture that stands for every
    // widget of the moment (the screen under a darkened area): while it is
    // the background the manager draws only the widgets made after it.
    bool TakeWhole(const char* owner);
    // The manager draws no background any more; the surface is released.
    void Release();
    // Makes this capture the manager's background again (nothing without
    // one).
    void ShowAsBackground() const;
    bool IsTaken() const { return surface_ != nullptr; }
    platform::gfx::Surface* GetSurface() const { return surface_; }

    // Captures alive in the whole program.
    static int32_t GetLiveCount();

private:
    platform::gfx::Surface* surface_ = nullptr;
    // The first widget id drawn over the picture (0: every widget).
    int32_t firstLiveId_ = 0;
};
