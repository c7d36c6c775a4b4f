#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

class cInterfaceManager;

// The scroll buttons that composite widgets (scrolling text, message panel,
// scrolling list) make through the manager.
namespace ui::detail {

// The pictures and place of one scroll button.
struct ScrollButtonPlace {
    // Empty when the button has no such picture (it is then drawn as a
    // filled rectangle).
    std::optional<std::string> normal;
    std::optional<std::string> highlight;
    int32_t x = 0;
    int32_t y = 0;

    // Null pictures stay none.
    void Set(const char* normalBitmap, const char* highlightBitmap, int32_t atX, int32_t atY);
};

// The look of a composite's scroll buttons: size, disabled picture, fills
// and interface sound (-1 none).
struct ScrollButtonLook {
    int32_t width = 0;
    int32_t height = 0;
    const char* disabled = nullptr;
    uint32_t fills[3] = {0x10, 8, 0x10};
    int32_t sound = -1;
};

// Adds a click button that posts GAMEMESSAGE_LIST_PRESSED to (ownerType,
// ownerId), gives it the manager's surface, activates and shows it; its id.
int32_t AddScrollButton(cInterfaceManager& manager, const ScrollButtonPlace& place, const ScrollButtonLook& look,
                        int32_t ownerId, int32_t ownerType);

// Hides and removes the widgets; unknown ids (-1 among them) are ignored.
void RemoveWidgets(cInterfaceManager& manager, std::initializer_list<int32_t> ids);

}  // namespace ui::detail
