/*
 * Opens, shows and closes pop-up menus that carry lines of text for a thing in the game. Opening
 * builds the menu through the interface manager and hands its widget id to ShowPopupMenu; the
 * caller keeps that id and later passes it to CloseInfoBubble. The value -1 stands for no bubble
 * throughout.
 */
#include "rules/InfoBubble.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceMenu.h"

namespace {

constexpr int32_t BUBBLE_STYLE = 6;
constexpr int32_t BUBBLE_FONT = 3;
constexpr int32_t BUBBLE_WIDTH = 100;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;

}  // namespace

int32_t OpenInfoBubble(const std::vector<std::string>& lines, const char* topPicture, const char* bottomPicture,
                       int32_t x, int32_t y, int32_t ownerId) {
    cInterfaceManager* manager = GetInterfaceManager();
    if (manager == nullptr) return -1;
    std::vector<const char*> texts;
    // These pointers borrow the text of lines, which must stay unchanged until AddMenu has
    // returned.
    for (const std::string& line : lines) texts.push_back(line.c_str());
    const int32_t widget = manager->AddMenu(BUBBLE_STYLE, topPicture, bottomPicture, texts.data(),
                                            static_cast<int32_t>(texts.size()), x, y, BUBBLE_FONT, x, y, BUBBLE_WIDTH,
                                            0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GAMEMESSAGE_MENU_CHOICE, ADDRESS_THING,
                                            ownerId, 0, nullptr, 0);
    if (widget == -1) return -1;
    // The cast gives null for a widget of another type, and the step is then skipped.
    if (auto* menu = dynamic_cast<cInterfaceMenu*>(manager->GetObject(widget))) menu->ClearDisabledItems();
    ShowPopupMenu(widget);
    return widget;
}

void ShowPopupMenu(int32_t widget) {
    cInterfaceManager* manager = GetInterfaceManager();
    if (manager == nullptr || widget == -1) return;
    manager->SetObjectDestSurface(widget, manager->GetDestSurface());
    manager->ActivateObject(widget, manager->GetDrawSystem());
    manager->ShowObject(widget, true);
}

// The id is reset even when there is no manager, so a second call with the same variable does
// nothing.
void CloseInfoBubble(int32_t& bubbleId) {
    if (bubbleId != -1) {
        if (cInterfaceManager* manager = GetInterfaceManager()) {
            manager->ShowObject(bubbleId, false);
            manager->RemoveObject(bubbleId);
        }
    }
    bubbleId = -1;
}
