/*
 * Shades a rectangle of the screen by blending one colour over it. Activate fixes the rectangle
 * from the position and size held at that moment, and Draw blends the part inside the clip
 * rectangle. The default colour 0x80000000 is black at alpha 128 of 255, about half opaque.
 */
#include "ui/CInterfaceDarkenArea.h"

#include "platform/gfx/Surface.h"
#include "ui/detail/InterfaceContext.h"
#include "ui/detail/TranslucentDrawing.h"
#include "ui/detail/UiSurfaces.h"

namespace gfx = platform::gfx;

CInterfaceDarkenArea::CInterfaceDarkenArea() = default;

CInterfaceDarkenArea::~CInterfaceDarkenArea() = default;

bool CInterfaceDarkenArea::Activate(gfx::DrawSystem*) {
    destRect_ = gfx::Rect{x_, y_, x_ + width_, y_ + height_};
    sourceRect_ = gfx::Rect{0, 0, width_, height_};
    return true;
}

bool CInterfaceDarkenArea::Update(float) { return true; }

bool CInterfaceDarkenArea::Draw() {
    if (!IsVisible()) return true;
    ui::detail::DrawTranslucentRect(ui::detail::IntersectRects(destRect_, clipRect_), colour_);
    // The quad is finished before the widgets after it blit.
    gfx::Surface* backBuffer = ui::detail::DisplayBackBuffer();
    gfx::LockedRect locked;
    // The lock is wanted only for its effect on pending drawing, so no pixels are touched; Unlock
    // runs only after a successful lock.
    if (ui::detail::LockWhole(backBuffer, locked)) backBuffer->Unlock();
    return true;
}
