/*
 * Turns press and release events over a rectangle into a click message; postOnPress_ picks which
 * half of the click posts it, and pressed_ ties a release to its earlier press.
 */
#include "ui/CInterfaceHotSpot.h"

CInterfaceHotSpot::CInterfaceHotSpot() = default;

CInterfaceHotSpot::~CInterfaceHotSpot() = default;

bool CInterfaceHotSpot::Update(float) {
    if (!IsVisible()) return false;
    UpdateTooltip();
    ResetClicks();
    const bool over = IsMouseOver();
    if (over && mouseState_ == MOUSE_LEFT_PRESS) {
        mouseState_ = MOUSE_NONE;
        pressed_ = 1;
        if (postOnPress_ != 0) {
            PlaySound();
            PostClick();
        }
    }
    if (mouseState_ == MOUSE_LEFT_RELEASE) {
        mouseState_ = MOUSE_NONE;
        // With postOnPress_ set the press has already posted, so the release only clears pressed_.
        if (pressed_ != 0 && postOnPress_ == 0) PostClick();
        pressed_ = 0;
    }
    if (over && mouseState_ == MOUSE_RIGHT_PRESS) pressed_ = 1;
    if (mouseState_ == MOUSE_RIGHT_RELEASE) {
        mouseState_ = MOUSE_NONE;
        pressed_ = 0;
    }
    return true;
}
