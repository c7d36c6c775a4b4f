/*
 * Runs the life of a list window: Open takes over the input mode and makes the widgets, and Close
 * gives both back. In between, TakeMessage fetches what was posted to the window's own address,
 * PressedButton tells which button a message came from, and Answer records the outcome and posts a
 * close message.
 */
#include "screens/multiplayer/cNetSelectPopup.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"
#include "screens/multiplayer/CArbitrateInterface.h"

cNetSelectPopup::cNetSelectPopup(int32_t ownType, int32_t ownId) : ownType_(ownType), ownId_(ownId) {}

bool cNetSelectPopup::Open(int32_t titleText, int32_t acceptText, const std::vector<std::string>& rows) {
    // A second Open would save the interface mode as the one to restore and overwrite the ids of
    // the widgets on show.
    if (active_ != 0) return false;
    cInputManager& input = GetInputManager();
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_INTERFACE);
    active_ = 1;
    window_ = AddNetSelectWindow(titleText, acceptText, ownType_, ownId_);
    AddNetSelectList(window_, rows, ownType_, ownId_);
    return true;
}

bool cNetSelectPopup::Close() {
    if (active_ == 0) return false;
    active_ = 0;
    GetInputManager().SetInputMode(savedInputMode_);
    RemoveNetSelectWindow(window_);
    return true;
}

bool cNetSelectPopup::TakeMessage(sGameMessage& message) const {
    return TakeWindowMessage(message, ownType_, ownId_) != 0;
}

void cNetSelectPopup::Answer(int32_t answer) {
    // Stored before the message is posted, so the answer is in place when that is handled. The
    // window stays open until Close is called.
    answer_ = answer;
    PostScreenMessage(ownType_, ownId_, CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID,
                      GAMEMESSAGE_CLOSE);
}

cNetSelectPopup::eNetSelectButton cNetSelectPopup::PressedButton(const sGameMessage& message) const {
    if (message.code != GAMEMESSAGE_ACCEPT || message.senderType != ADDRESS_INTERFACE) return eNetSelectButton::NONE;
    // The test against -1 keeps a button that was not made from matching a sender id of -1.
    if (message.senderId == window_.acceptId && window_.acceptId != -1) return eNetSelectButton::ACCEPT;
    if (message.senderId == window_.cancelId && window_.cancelId != -1) return eNetSelectButton::CANCEL;
    return eNetSelectButton::NONE;
}

void cNetSelectPopup::EnableAcceptForChoice(size_t count) {
    // With no row selected SelectedRow gives -1 and Accept is disabled; an empty list has no row
    // to select, so it stays disabled there.
    SetButtonDisabled(window_.acceptId, SelectedRow(count) < 0);
}
