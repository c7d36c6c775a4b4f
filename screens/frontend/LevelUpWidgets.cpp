/*
 * Builds the widgets the level-up pop-ups share and runs their message loop. The Add functions
 * describe a button or text, pass it to the common screen helpers and return the widget's id.
 * Choice and OK buttons report to the pop-up's own id under ADDRESS_LEVEL_UP, the address
 * HandlePopChoices drains. There a choice unlocks OK, and OK sends the chosen value on through
 * PostPopResult.
 */
#include "screens/frontend/LevelUpWidgets.h"

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr const char* OWNER = "CLevelUpInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;

}  // namespace

int32_t AddPopBackground(const char* file, int32_t x, int32_t y, int32_t width, int32_t height) {
    return AddScreenArt(OWNER, file, x, y, width, height, BACKGROUND_KEY);
}

int32_t AddPopChoice(int32_t ownerId, const char* stem, const char* disabledSuffix, int32_t x, int32_t y,
                     int32_t labelText) {
    // The button description holds bare character pointers, so these strings are named locals that
    // live until AddScreenButton returns.
    const std::string highlight = std::string(stem) + "On.bmp";
    const std::string normal = std::string(stem) + ".bmp";
    // The suffix must bring its own file extension, as none is appended here, unlike for the other
    // two pictures.
    const std::string disabled = disabledSuffix != nullptr ? std::string(stem) + disabledSuffix : normal;
    sScreenButton button;
    button.highlight = highlight.c_str();
    button.normal = normal.c_str();
    button.disabled = disabled.c_str();
    button.x = x;
    button.y = y;
    button.width = 172;
    button.height = 26;
    button.code = GAMEMESSAGE_DESCRIPTION_PRESSED;
    button.ownerType = ADDRESS_LEVEL_UP;
    button.ownerId = ownerId;
    button.kind = 2;
    button.captionText = labelText;
    button.captionFont = 1;
    button.captionX = 4;
    button.captionY = 4;
    button.clickSound = -1;
    return AddScreenButton(button);
}

int32_t AddPopOk(int32_t ownerId, const char* stem) {
    const std::string highlight = std::string(stem) + "On.bmp";
    const std::string normal = std::string(stem) + ".bmp";
    sScreenButton button;
    button.highlight = highlight.c_str();
    button.normal = normal.c_str();
    button.disabled = normal.c_str();
    button.x = 325;
    button.y = 509;
    button.width = 166;
    button.height = 67;
    button.code = GAMEMESSAGE_ACCEPT;
    button.ownerType = ADDRESS_LEVEL_UP;
    button.ownerId = ownerId;
    button.captionText = 345;
    button.clickSound = -1;
    const int32_t id = AddScreenButton(button);
    // Locked until HandlePopChoices sees the first choice, so the pop-up cannot be accepted with
    // nothing picked.
    SetButtonDisabled(id, true);
    return id;
}

int32_t AddPopTitle(const char* text, int32_t y, int32_t font, int32_t height) {
    cInterfaceManager* interface = ScreenInterface();
    // Without an interface manager the result is -1, the id used for no widget.
    if (interface == nullptr) return -1;
    return ShowNewWidget(interface->AddString(text, 200, y, font, nullptr, 400, height, 1));
}

int32_t AddPopNumber(int32_t value, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
    const std::string text = std::to_string(value);
    return AddColouredText(text.c_str(), x, y, 0, 400, 400, 0, red, green, blue);
}

int32_t AddPopText(int32_t textNumber, int32_t x, int32_t y, int32_t red, int32_t green, int32_t blue) {
    return AddColouredText(ScreenText(textNumber).c_str(), x, y, 0, 400, 400, 0, red, green, blue);
}

// Taking the array by reference fixes its length at six, so a shorter or longer array variable
// does not compile.
void PostPopResult(int32_t fromId, int32_t toId, const int32_t (&values)[6]) {
    PostScreenMessage(ADDRESS_LEVEL_UP, fromId, ADDRESS_LEVEL_UP, toId, GAMEMESSAGE_ACCEPT, values[0], values[1],
                      values[2], values[3], values[4], values[5]);
}

// Active is a reference because a callback may close the pop-up during the loop. It is tested
// before GetMessage, so once the pop-up is closed no further message is taken from the queue.
void HandlePopChoices(int32_t ownerId, int32_t okButton, const uint8_t& active,
                      const std::function<void(int32_t button)>& choose, const std::function<int32_t()>& chosen) {
    // The level-up screen takes a pop-up's choice at its own address.
    constexpr int32_t LEVEL_UP_SCREEN = -1;
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active != 0 && queue->GetMessage(message, ADDRESS_LEVEL_UP, ownerId) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_DESCRIPTION_PRESSED) {
            // Enabled before choose runs, which lets choose disable the button again if the pick
            // is not acceptable.
            SetButtonDisabled(okButton, false);
            choose(message.senderId);
        } else if (message.code == GAMEMESSAGE_ACCEPT && message.senderId == okButton && chosen() != -1) {
            // Here chosen is called a second time after the test above, so it must return the same
            // value again and have no side effects.
            PostPopResult(ownerId, LEVEL_UP_SCREEN, {chosen(), 0, 0, 0, 0, 0});
        }
    }
}
