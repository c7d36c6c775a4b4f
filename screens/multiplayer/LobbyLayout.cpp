/*
 * Makes a lobby button by taking the common picture button, addressed to the lobby's own queue,
 * and filling in its kind and caption before AddScreenButton turns the finished description into a
 * widget.
 */
#include "screens/multiplayer/LobbyLayout.h"

#include "core/GameMessageCode.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CArbitrateInterface.h"

int32_t AddLobbyButton(const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width, int32_t height,
                       int32_t kind, int32_t captionText, const char* caption) {
    sScreenButton button = PictureButton(highlight, normal, x, y, width, height, GAMEMESSAGE_BUTTON_PRESSED,
                                         CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID);
    button.kind = kind;
    button.captionText = captionText;
    button.caption = caption;
    button.captionFont = 1;
    return AddScreenButton(button);
}
