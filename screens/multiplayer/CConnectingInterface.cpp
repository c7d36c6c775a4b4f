/*
 * Offers a player whose connection dropped two ways on, and follows the reconnect worker once
 * Accept is pressed. StartReconnect notes the time and starts the worker; from then on Update
 * polls the shared connect status, lets Refresh redraw the countdown, and either posts a CLOSE to
 * the game bar or puts up a failure box. A failure clears waiting_ but leaves started_ set, so a
 * success that comes after it is still reported.
 */
#include "screens/multiplayer/CConnectingInterface.h"

#include <cstdio>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "net/session/eNetState.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/SessionWork.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr const char* OWNER = "CConnectingInterface";
constexpr uint32_t BOX_KEY = 0x8410;

}  // namespace

CConnectingInterface::CConnectingInterface() {
    cInputManager& input = GetInputManager();
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_INTERFACE);
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_FRONT_END;
}

CConnectingInterface::~CConnectingInterface() { Deactivate(); }

void CConnectingInterface::Activate() {
    if (active_ != 0) return;
    active_ = 1;
    buttonsDisabled_ = 0;
    waiting_ = 0;
    start_ = 0;
    lastRefresh_ = 0;
    // The play view as last shown stays behind the box; without a still
    // the box shows over whatever the screen draws.
    background_.Take(OWNER, false);
    artId_ = AddScreenArt(OWNER, "Confirmation.bmp", 161, 203, 480, 204, BOX_KEY);
    SetText(ScreenText(TEXT_PROMPT).c_str());
    sScreenButton accept;
    accept.highlight = "ConfirmationAcceptOn.bmp";
    accept.normal = "ConfirmationAccept.bmp";
    accept.disabled = "ConfirmationAccept.bmp";
    accept.x = 262;
    accept.y = 314;
    accept.width = 123;
    accept.height = 68;
    accept.code = GAMEMESSAGE_BUTTON_PRESSED;
    accept.ownerType = OWN_TYPE;
    accept.ownerId = OWN_ID;
    accept.normalKey = 0x400;
    accept.highlightKey = 0x200;
    accept.disabledKey = 0x10;
    accept.captionText = 336;
    acceptId_ = AddScreenButton(accept);
    // Starting from a copy keeps the height of 68, the message code and the owner the same;
    // HandleMessages tells the two buttons apart by id.
    sScreenButton cancel = accept;
    cancel.highlight = "ConfirmationCancelOn.bmp";
    cancel.normal = "ConfirmationCancel.bmp";
    cancel.disabled = "ConfirmationCancel.bmp";
    cancel.x = 404;
    cancel.y = 312;
    cancel.width = 127;
    cancel.normalKey = 0x8000;
    cancel.highlightKey = 0x4000;
    cancel.captionText = 337;
    cancelId_ = AddScreenButton(cancel);
}

void CConnectingInterface::SetText(const char* text) {
    RemoveWidget(textId_);
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return;
    textId_ = ShowNewWidget(interface->AddString(text, 200, 257, 0, nullptr, 400, 50, 1));
}

void CConnectingInterface::SetButtonsDisabled(bool disabled) {
    buttonsDisabled_ = disabled ? 1 : 0;
    SetButtonDisabled(acceptId_, disabled);
    SetButtonDisabled(cancelId_, disabled);
}

void CConnectingInterface::Update() {
    if (active_ == 0) return;
    HandleMessages();
    const int32_t status = ConnectStatus().load();
    // started_ keeps a done status from before Accept from closing the box, and closePosted_
    // limits the message to one even if the status stays done for many frames.
    if (started_ != 0 && status == CONNECT_DONE && closePosted_ == 0) {
        // Back in the session: the game bar closes this box (and a failure
        // box that a late success finds up).
        closePosted_ = 1;
        PostScreenMessage(OWN_TYPE, OWN_ID, ADDRESS_GAME_BAR, 0, GAMEMESSAGE_CLOSE);
    }
    if (waiting_ != 0) {
        const uint32_t now = GetSystemTime();
        // Measured between the last refresh and the start, which are equal right after Accept.
        // With a start at 10000, a refresh at 40000 gives 30000 and the wait goes on; one at 40201
        // gives 30201, and the next frame shows the failure.
        if (lastRefresh_ - start_ > LIMIT_MS) {
            ShowFailure(JOIN_TEXT_NO_ANSWER);
        } else {
            if (now > lastRefresh_ + REFRESH_MS) Refresh(now);
            // A status above CONNECT_DONE is itself the number of the text to show.
            if (status > CONNECT_DONE) ShowFailure(status);
        }
    }
    if (messageBox_) messageBox_->PollExit();
}

void CConnectingInterface::Refresh(uint32_t now) {
    lastRefresh_ = now;
    int32_t state = 0;
    if (TryReadSessionState(state) && state == NETSTATE_HOST_BUSY) {
        // The host is busy: the count starts again.
        start_ = now;
        SetText(ScreenText(TEXT_HOST_BUSY).c_str());
        return;
    }
    // The signed 64-bit sum lets the result drop below zero without wrapping. With a start at
    // 10000 and now at 25500, 14500 ms remain and 14 is shown; at 40201 the -201 ms divide to 0.
    const int64_t left = (static_cast<int64_t>(start_) + LIMIT_MS - static_cast<int64_t>(now)) / 1000;
    const int32_t progress = ConnectStatus().load() == CONNECT_RECONNECTING ? TEXT_RECONNECTING : TEXT_REJOINING;
    char line[256];
    std::snprintf(line, sizeof line, "%s... %d %s", ScreenText(progress).c_str(), static_cast<int>(left),
                  ScreenText(TEXT_SECONDS).c_str());
    SetText(line);
}

void CConnectingInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, OWN_TYPE, OWN_ID) != GAMEMESSAGE_NONE) {
        // Messages are still taken while the buttons are disabled, but dropped, so a second Accept
        // waiting in the queue cannot start a second worker.
        if (message.code != GAMEMESSAGE_BUTTON_PRESSED || buttonsDisabled_ != 0) continue;
        if (message.senderId == acceptId_) {
            StartReconnect();
        } else if (message.senderId == cancelId_) {
            PostScreenMessage(OWN_TYPE, OWN_ID, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL);
        }
    }
}

void CConnectingInterface::StartReconnect() {
    SetButtonsDisabled(true);
    start_ = GetSystemTime();
    lastRefresh_ = start_;
    waiting_ = 1;
    started_ = 1;
    // Comes last because ShowFailure clears waiting_, which would be set again if the lines above
    // ran after it.
    if (!StartReconnectWorker()) ShowFailure(JOIN_TEXT_CONNECT_FAILED);
}

// Leaves the failure box's exit as the way out: the buttons are disabled, the countdown stops, and
// the box replies to the game with CLOSE_ALL. An existing box is reused.
void CConnectingInterface::ShowFailure(int32_t text) {
    SetButtonsDisabled(true);
    if (!messageBox_) messageBox_ = std::make_unique<CMessageInterface>();
    messageBox_->Show(ScreenText(text).c_str());
    messageBox_->ownerType = ADDRESS_GAME;
    messageBox_->ownerId = 0;
    messageBox_->replyCode = GAMEMESSAGE_CLOSE_ALL;
    waiting_ = 0;
}

// Also puts back the input mode the constructor saved, which Deactivate and the destructor leave
// alone.
void CConnectingInterface::Close() {
    GetInputManager().SetInputMode(savedInputMode_);
    Deactivate();
}

void CConnectingInterface::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    background_.Release();
    RemoveWidget(artId_);
    RemoveWidget(textId_);
    RemoveWidget(acceptId_);
    RemoveWidget(cancelId_);
    messageBox_.reset();
}
