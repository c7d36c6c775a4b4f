/*
 * Makes and removes the buttons of composite widgets through the interface manager. A
 * ScrollButtonPlace holds what differs between buttons, a ScrollButtonLook what they share;
 * AddScrollButton joins the two into one manager object, whose id RemoveWidgets takes later.
 */
#include "ui/detail/ScrollButtons.h"

#include "core/GameMessageCode.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/detail/UiSurfaces.h"

namespace ui::detail {

void ScrollButtonPlace::Set(const char* normalBitmap, const char* highlightBitmap, int32_t atX, int32_t atY) {
    // The name is copied, so the caller's string need not outlive the call. Null is tested first
    // because a std::string must not be built from it.
    normal = normalBitmap != nullptr ? std::optional<std::string>(normalBitmap) : std::nullopt;
    highlight = highlightBitmap != nullptr ? std::optional<std::string>(highlightBitmap) : std::nullopt;
    x = atX;
    y = atY;
}

int32_t AddScrollButton(cInterfaceManager& manager, const ScrollButtonPlace& place, const ScrollButtonLook& look,
                        int32_t ownerId, int32_t ownerType) {
    const char* highlight = place.highlight ? place.highlight->c_str() : nullptr;
    const char* normal = place.normal ? place.normal->c_str() : nullptr;
    const int32_t id = manager.AddButton(highlight, normal, look.disabled, place.x,
                                         place.y, look.width, look.height, place.x, place.y, 0, 0, SCREEN_WIDTH,
                                         SCREEN_HEIGHT, GAMEMESSAGE_LIST_PRESSED, ownerId, ownerType, BUTTON_CLICK,
                                         look.fills[0], look.fills[1], look.fills[2]);
    manager.SetObjectDestSurface(id, manager.GetDestSurface());
    manager.ActivateObject(id, manager.GetDrawSystem());
    manager.ShowObject(id, true);
    // Slot number 0 counts as a sound; a negative one leaves the button's sound slot as the
    // manager made it.
    if (look.sound >= 0) {
        if (cInterfaceObject* button = manager.GetObject(id)) button->SetSoundSlot(LoadInterfaceSound(look.sound));
    }
    return id;
}

void RemoveWidgets(cInterfaceManager& manager, std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
        // Hidden first, while the id still names an object.
        manager.ShowObject(id, false);
        manager.RemoveObject(id);
    }
}

}  // namespace ui::detail
