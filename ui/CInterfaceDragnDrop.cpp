/*
 * Turns the mouse event held in mouseState_ into drag, drop and click messages for the icon's
 * owner, one pass per Update. pressed_ carries the state between passes: a left press over the
 * icon sets it, and a later left release reads and clears it. CaptureMouse sets the same flag from
 * outside, so a drop can follow a press that Update did not see.
 */
#include "ui/CInterfaceDragnDrop.h"

#include "core/GameMessageCode.h"
#include "ui/detail/InterfaceContext.h"

CInterfaceDragnDrop::CInterfaceDragnDrop() = default;

CInterfaceDragnDrop::CInterfaceDragnDrop(const char* bitmap) : cInterfaceArt(bitmap) {}

CInterfaceDragnDrop::~CInterfaceDragnDrop() = default;

void CInterfaceDragnDrop::CaptureMouse() {
    pressed_ = 1;
    leftPressed_ = 1;
}

bool CInterfaceDragnDrop::Update(float elapsed) {
    if (!IsVisible()) return false;
    cInterfaceObject::Update(elapsed);
    ResetClicks();
    const bool over = IsMouseOver();
    if (over && mouseState_ == MOUSE_LEFT_PRESS) {
        ui::detail::PostWidgetMessage(id_, ownerType_, ownerId_, GAMEMESSAGE_OBJECT_DRAG);
        mouseState_ = MOUSE_NONE;
        pressed_ = 1;
        if (staysDrawn_ == 0) SetEnabled(false);
    }
    if (mouseState_ == MOUSE_LEFT_RELEASE) {
        mouseState_ = MOUSE_NONE;
        // Without pressed_ the release belongs to a press made elsewhere; it is used up and posts
        // nothing.
        if (pressed_ != 0) {
            ui::detail::PostWidgetMessage(id_, ownerType_, ownerId_, GAMEMESSAGE_OBJECT_DROP);
            if (staysDrawn_ == 0) SetEnabled(true);
        }
        pressed_ = 0;
    }
    if (over && mouseState_ == MOUSE_RIGHT_PRESS) pressed_ = 1;
    if (mouseState_ == MOUSE_RIGHT_RELEASE) {
        mouseState_ = MOUSE_NONE;
        // An icon without a message code of its own (the inventory's) has
        // no click to report.
        if (over && pressed_ != 0 && GetMessageCode() != 0) PostClick();
        pressed_ = 0;
    }
    return true;
}
