#pragma once

#include <cstdint>

#include "ui/cInterfaceArt.h"

// An icon that tells its owner when a drag starts on it (a left press over
// it: GAMEMESSAGE_OBJECT_DRAG) and when it is let go (the left release
// after that press, wherever the mouse is: GAMEMESSAGE_OBJECT_DROP). A right
// click on it posts its own message code. The icon does not move; its owner
// handles the drag and the drop.
class CInterfaceDragnDrop : public cInterfaceArt {
public:
    CInterfaceDragnDrop();
    explicit CInterfaceDragnDrop(const char* bitmap);
    ~CInterfaceDragnDrop() override;

    bool Update(float elapsed) override;
    int32_t SetMouseState(int32_t event) override { return ClickableSetMouseState(event); }

    // Takes the mouse as if the left button had been pressed over the icon:
    // the next left release, wherever it happens, drops it. For an icon its
    // owner puts under the mouse while the button is already down.
    void CaptureMouse();

    // When clear (the default) the icon is not drawn while it is dragged.
    void SetStaysDrawn(bool stays) { staysDrawn_ = stays ? 1 : 0; }

private:
    uint8_t staysDrawn_ = 0;
};
