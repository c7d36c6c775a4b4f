/*
 * Puts up a modal notice made of a picture, a text and one button, and turns a press of that
 * button into a message for an owner. Opening switches the input mode and places the widgets; the
 * button posts to the notice's own address, and the per-frame poll takes that message and sends
 * the answer on. Neither poll closes the notice, so it stays up until Deactivate runs.
 */
#include "screens/ingame/CMessageInterface.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "platform/gfx/Surface.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr int32_t STRING_EXIT = 765;

}  // namespace

CMessageInterface::CMessageInterface() = default;

CMessageInterface::~CMessageInterface() { Deactivate(); }

void CMessageInterface::Show(const char* text) { Open(text, true); }

void CMessageInterface::Activate(const char* text) { Open(text, false); }

// While a notice is open a second call does nothing: the first text, owner and saved input mode
// stay.
void CMessageInterface::Open(const char* text, bool resetOwner) {
    if (active != 0) return;
    // Read before the switch below, or closing would put back the interface mode instead of the
    // caller's.
    savedInputMode = GetInputManager().GetInputMode();
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    active = 1;
    if (cInterfaceManager* interface = WindowInterface()) {
        pictureId = PlaceWidget(interface->AddArt(".\\Data\\Interface\\message.bmp", 161, 203, 204, 480, 0x8410));
        textId = PlaceWidget(interface->AddString(text != nullptr ? text : "", 200, 257, 0, nullptr, 400, 50, 1));
    }
    if (resetOwner) {
        ownerId = -1;
        ownerType = ADDRESS_MAIN_MENU;
        replyCode = GAMEMESSAGE_CLOSE;
    }
    AddButton(0, ".\\Data\\Interface\\MessageExitOn.bmp", ".\\Data\\Interface\\MessageExit.bmp", 312, 312, 178, 68,
              STRING_EXIT, 0);
}

void CMessageInterface::AddButton(int32_t slot, const char* highlight, const char* normal, int32_t x, int32_t y,
                                  int32_t width, int32_t height, int32_t caption, int32_t font) {
    // buttonIds has a single element, so slots other than 0 are ignored. A repeated call for slot
    // 0 replaces the button.
    if (slot != 0) return;
    RemoveWindowWidget(buttonIds[0]);
    sWindowButton button{highlight, normal, normal, x, y, width, height, GAMEMESSAGE_BUTTON_PRESSED, ownId, ownType, 0,
                         caption};
    button.captionFont = font;
    buttonIds[0] = AddWindowButton(button);
}

void CMessageInterface::KeepInputMode() {
    if (GetInputManager().GetInputMode() != INPUTMODE_INTERFACE) GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
}

void CMessageInterface::PollExit() {
    if (active == 0) return;
    KeepInputMode();
    sGameMessage message;
    // Empties the queue; messages other than a press of the exit button are dropped.
    while (TakeWindowMessage(message, ownType, ownId) != 0) {
        if (message.code != GAMEMESSAGE_BUTTON_PRESSED || message.senderId != buttonIds[0]) continue;
        cSystemServices* services = GetSystemServices();
        // A client whose game master is ready gets false here and is no server, so its session
        // goes on and just the reply is sent.
        const sGameState* state = GetGameState();
        const bool beforeLevel = services != nullptr && services->GetNetworkSession() != nullptr && state != nullptr &&
                                 state->gameMaster != nullptr && state->gameMaster->ready == 0;
        if (stopsSession != 0 && services != nullptr && (beforeLevel || services->IsServer())) services->StopNetwork();
        PostWindowMessage(ownType, ownId, ownerType, ownerId, replyCode, false);
    }
}

void CMessageInterface::Update() {
    if (active == 0) return;
    KeepInputMode();
    sGameMessage message;
    // Unlike PollExit, this doesn't compare the sender and leaves the session alone.
    while (TakeWindowMessage(message, ownType, ownId) != 0) {
        if (message.code != GAMEMESSAGE_BUTTON_PRESSED) continue;
        PostWindowMessage(ownType, ownId, ownerType, ownerId, GAMEMESSAGE_ACCEPT, false);
        GetInputManager().BeginTextEntry();
    }
}

// The guard lets the destructor follow an earlier close, or no opening at all, without setting the
// input mode from a stale value.
void CMessageInterface::Deactivate() {
    if (active == 0) return;
    GetInputManager().SetInputMode(savedInputMode);
    active = 0;
    if (temporarySurface != nullptr) {
        temporarySurface->Release();
        temporarySurface = nullptr;
        if (cInterfaceManager* interface = WindowInterface()) interface->SetOffscreenSurface(nullptr);
    }
    RemoveWindowWidget(textId);
    RemoveWindowWidget(pictureId);
    RemoveWindowWidget(buttonIds[0]);
}
