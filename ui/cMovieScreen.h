#pragma once

namespace platform::gfx {
class Surface;
struct Rect;
}  // namespace platform::gfx

// What the movie player needs of the display: the rectangle of the 3D
// viewport, the back buffer that frames are copied onto, and presenting
// a frame. The display installs itself when it is created.
class cMovieScreen {
public:
    virtual ~cMovieScreen() = default;
    virtual void GetViewportRect(platform::gfx::Rect& rect) const = 0;
    // The back buffer (not owned); null when the display has none.
    virtual platform::gfx::Surface* GetBackBuffer() = 0;
    virtual void PresentFrame() = 0;
};

// The screen movies play on (not owned); null when no display exists, in
// which case movies still run their states but draw nothing.
cMovieScreen* GetMovieScreen();
void SetMovieScreen(cMovieScreen* screen);
