#pragma once

#include <cstdint>

namespace platform::gfx {
class DrawSystem;
class Surface;
}  // namespace platform::gfx

// The interface manager: owns every widget of the screens and draws them
// over the frame. Until the interface toolkit is built it holds no widgets:
// calls that would add one return -1 and show nothing, drawing draws nothing.
class cInterfaceManager {
public:
    cInterfaceManager();
    virtual ~cInterfaceManager();
    cInterfaceManager(const cInterfaceManager&) = delete;
    cInterfaceManager& operator=(const cInterfaceManager&) = delete;

    // Loads the interface fonts; false while no font can be loaded.
    bool LoadFonts();
    // The surface the widgets draw onto (not owned).
    void SetDestSurface(platform::gfx::Surface* surface) { destSurface_ = surface; }
    platform::gfx::Surface* GetDestSurface() const { return destSurface_; }
    // Readies the manager for drawing through the display; true.
    bool Activate(platform::gfx::DrawSystem* drawSystem);
    bool IsActive() const { return active_; }

    void Update(float dt);
    void Draw();
    void DrawCursor();

    // A text line on screen; -1: nothing is shown.
    virtual int32_t ShowMessage(const char* text, int32_t x, int32_t y, float milliseconds, float r, float g, float b,
                        bool flag1, bool flag2);
    // A picture widget; -1: none is made.
    int32_t AddArt(const char* file, int32_t x, int32_t y, int32_t height, int32_t width, uint32_t colourKey);
    // A text widget; -1: none is made.
    int32_t AddString(const char* text, int32_t x, int32_t y, int32_t font, int32_t tooltip, int32_t width,
                      int32_t height, int32_t flags);
    // Widget operations on an id; an id of no widget is ignored.
    void SetObjectDestSurface(int32_t id, platform::gfx::Surface* surface);
    void ActivateObject(int32_t id);
    void ShowObject(int32_t id, bool show);
    void RemoveObject(int32_t id);
    void DrawObject(int32_t id);

private:
    platform::gfx::Surface* destSurface_ = nullptr;
    bool active_ = false;
};
