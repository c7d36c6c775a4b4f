/*
 * Shows a question built around two names and turns a button press into a stored answer and a
 * close message. SetNames has to run before Activate, because the question string is put together
 * once, while the box opens. From then on Update empties the box's message queue and matches each
 * sender against the ids of the two buttons. A press does not take the box down: it stays active
 * until Deactivate is called.
 */
#include "screens/multiplayer/CLobbyConfirmInterface.h"

#include <cstring>
#include <string>

#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr const char* OWNER = "CLobbyConfirmInterface";
constexpr int32_t TEXT_BEFORE_PLAYER = 468;
constexpr int32_t TEXT_BEFORE_CHARACTER = 469;
constexpr int32_t TEXT_AFTER_CHARACTER = 470;
constexpr int32_t TEXT_ACCEPT = 336;
constexpr int32_t TEXT_CANCEL = 337;
constexpr int32_t BUTTON_SOUND = 0;

// Clears the whole field and then copies at most 31 characters, so the last byte stays zero and
// the text is terminated even when cut: a name of 40 characters keeps its first 31. A null text
// leaves an empty name.
void CopyName(char (&field)[CLobbyConfirmInterface::NAME_SIZE], const char* text) {
    std::memset(field, 0, sizeof field);
    if (text != nullptr) std::strncpy(field, text, sizeof field - 1);
}

sScreenButton AnswerButton(const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                           int32_t caption, uint32_t normalKey, uint32_t highlightKey) {
    sScreenButton button = PictureButton(highlight, normal, x, y, width, 68, GAMEMESSAGE_BUTTON_PRESSED,
                                         CLobbyConfirmInterface::OWN_TYPE, CLobbyConfirmInterface::OWN_ID);
    button.normalKey = normalKey;
    button.highlightKey = highlightKey;
    button.captionText = caption;
    button.clickSound = BUTTON_SOUND;
    return button;
}

}  // namespace

CLobbyConfirmInterface::CLobbyConfirmInterface() = default;

CLobbyConfirmInterface::~CLobbyConfirmInterface() { Deactivate(); }

void CLobbyConfirmInterface::SetNames(const char* player, const char* character) {
    CopyName(playerName, player);
    CopyName(characterName, character);
}

void CLobbyConfirmInterface::Activate() {
    if (active != 0) return;
    active = 1;
    backgroundId = AddScreenArt(OWNER, "Confirmation.bmp", 161, 203, 480, 204, 0x8410);
    const std::string question = ScreenText(TEXT_BEFORE_PLAYER) + " " + playerName + " " +
                                 ScreenText(TEXT_BEFORE_CHARACTER) + " " + characterName + " " +
                                 ScreenText(TEXT_AFTER_CHARACTER);
    // Without an interface manager the box still opens, just without its question text.
    if (cInterfaceManager* interface = ScreenInterface()) {
        textId = ShowNewWidget(interface->AddString(question.c_str(), 200, 257, 0, nullptr, 400, 50, 1));
    }
    acceptId = AddScreenButton(AnswerButton("ConfirmationAcceptOn.bmp", "ConfirmationAccept.bmp", 262, 314, 123,
                                            TEXT_ACCEPT, 0x0400, 0x0200));
    cancelId = AddScreenButton(AnswerButton("ConfirmationCancelOn.bmp", "ConfirmationCancel.bmp", 404, 312, 127,
                                            TEXT_CANCEL, 0x8000, 0x4000));
}

void CLobbyConfirmInterface::Answer(uint8_t value) {
    // Stored before the message goes out, so that whoever handles the close finds the new value.
    answer = value;
    PostScreenMessage(OWN_TYPE, OWN_ID, CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID,
                      GAMEMESSAGE_CLOSE);
}

void CLobbyConfirmInterface::Update() {
    if (active == 0) return;
    sGameMessage message;
    while (TakeWindowMessage(message, OWN_TYPE, OWN_ID) != 0) {
        // Both button ids start at -1, so a sender of -1 could otherwise pass for a press of a
        // button that was never made.
        if (message.code != GAMEMESSAGE_BUTTON_PRESSED || message.senderId == -1) continue;
        if (message.senderId == acceptId) {
            Answer(1);
        } else if (message.senderId == cancelId) {
            Answer(0);
        }
    }
}

// Leaves the answer alone, so GetAnswer still works once the box is gone.
void CLobbyConfirmInterface::Deactivate() {
    if (active == 0) return;
    active = 0;
    RemoveWidget(backgroundId);
    RemoveWidget(textId);
    RemoveWidget(acceptId);
    RemoveWidget(cancelId);
}
