/*
 * Gives the in-game windows their common handling of widgets and messages. Widgets are referred to
 * by id, and -1 passes through the helpers as "no widget", so a window can build and tear down its
 * parts without testing each step. Messages are pulled from the queue by the window's address,
 * with those of other machines filtered out, and answers are posted back the same way. The
 * managers are looked up on each call, and a missing one turns the call into a no-op.
 */
#include "screens/ingame/WindowPattern.h"

#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/cMessageForwarder.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t CLIP_RIGHT = 800;
constexpr int32_t CLIP_BOTTOM = 600;
constexpr int32_t CAPTION_SHIFT = 6;
constexpr int CAPTION_SIZE = 256;

}  // namespace

cInterfaceManager* WindowInterface() { return GetInterfaceManager(); }

// Returning the id lets a factory call be nested directly in this one: a factory that answers -1
// yields -1 here as well.
int32_t PlaceWidget(int32_t id, bool shown) {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr || id == -1) return id;
    interface->SetObjectDestSurface(id, interface->GetDestSurface());
    interface->ActivateObject(id, interface->GetDrawSystem());
    interface->ShowObject(id, shown);
    return id;
}

void RemoveWindowWidget(int32_t& id) {
    if (id == -1) return;
    if (cInterfaceManager* interface = WindowInterface()) {
        interface->ShowObject(id, false);
        interface->RemoveObject(id);
    }
    // The caller's variable is cleared even when there is no manager, so removing the same widget
    // twice is harmless.
    id = -1;
}

void ShowWidget(int32_t id, bool shown) {
    cInterfaceManager* interface = WindowInterface();
    if (interface != nullptr && id != -1) interface->ShowObject(id, shown);
}

// Unlike ShowWidget(), this sets the flag on the widget object itself, so it has to look the
// object up and does nothing when the id names none.
void SetWidgetVisible(int32_t id, bool visible) {
    cInterfaceManager* interface = WindowInterface();
    cInterfaceObject* widget = interface != nullptr && id != -1 ? interface->GetObject(id) : nullptr;
    if (widget != nullptr) widget->SetVisible(visible);
}

bool PressOnEscape(int32_t buttonId) {
    cInterfaceManager* interface = WindowInterface();
    auto* button = interface != nullptr && buttonId != -1
                       ? dynamic_cast<cInterfaceButton*>(interface->GetObject(buttonId))
                       : nullptr;
    // The button is tested before the Escape press is taken. In the other order a hidden or
    // disabled button would use up the press, and the window that should answer it would see none.
    if (button == nullptr || !button->IsVisible() || button->IsDisabled()) return false;
    if (!cInputManager::TakeEscapePress()) return false;
    return button->Press();
}

void SetWindowButtonDisabled(int32_t id, bool disabled) {
    cInterfaceManager* interface = WindowInterface();
    auto* button = interface != nullptr && id != -1 ? dynamic_cast<cInterfaceButton*>(interface->GetObject(id))
                                                    : nullptr;
    if (button != nullptr) button->SetDisabled(disabled);
}

int32_t AddWindowButton(const sWindowButton& b) {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return -1;
    // Position and target are both b.x, b.y.
    const int32_t id = interface->AddButton(b.highlight, b.normal, b.disabled, b.x, b.y, b.width, b.height, b.x, b.y,
                                            0, 0, CLIP_RIGHT, CLIP_BOTTOM, b.code, b.ownerId, b.ownerType, b.kind,
                                            b.normalFill, b.highlightFill, b.disabledFill);
    if (id == -1) return -1;
    // String number 0 is a valid caption, and sound number 0 a valid sound; negative numbers mean
    // none.
    if (b.caption >= 0) {
        char text[CAPTION_SIZE] = {};
        GetString(b.caption, text, CAPTION_SIZE);
        interface->SetButtonText(id, text, b.captionFont, CAPTION_SHIFT, CAPTION_SHIFT);
    }
    if (b.sound >= 0) interface->SetObjectSound(id, b.sound);
    // Placing comes last, so the button has its caption and sound by the time it is shown.
    return PlaceWidget(id);
}

bool CameFromAnotherMachine(const sGameMessage& message) {
    if (message.owner == -1) return false;
    const cMessageManager* queue = GetMessageManager();
    const cMessageForwarder* session = queue != nullptr ? queue->GetForwarder() : nullptr;
    if (session == nullptr) return false;
    // The host's messages carry a fixed owner word, a client's its player id. On a client with
    // player id 2, owner 2 is local and owner 3 came from elsewhere.
    const int32_t own = session->IsServer() ? cNetworkSession::HOST_MESSAGE_OWNER : session->GetLocalPlayerId();
    return message.owner != own;
}

int32_t TakeWindowMessage(sGameMessage& message, int32_t type, int32_t id) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return 0;
    // Foreign messages are skipped within the same call. If a foreign one waits before a local one
    // of code 40, the first is logged and dropped and 40 is returned; 0 means that nothing usable
    // is left.
    while (queue->GetMessage(message, type, id) != 0) {
        if (!CameFromAnotherMachine(message)) return message.code;
        DebugLog("window (%d, %d) : (WARNING) : dropped code %d that player %d sent to this machine's window.\n",
                 static_cast<int>(type), static_cast<int>(id), static_cast<int>(message.code),
                 static_cast<int>(message.owner));
    }
    return 0;
}

void DropWindowMessages(int32_t type, int32_t id) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // The empty body is intended: GetMessage() takes the message off the queue, which is all that
    // is wanted.
    while (queue->GetMessage(message, type, id) != 0) {
    }
}

void PostWindowMessage(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId,
                       int32_t code, bool network, int32_t p1, int32_t p2, int32_t p3) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(senderType, senderId, recipientType, recipientId, code, p1, p2, p3, 0, 0, 0, 0, network, 0,
                           0, 0, 0, -1);
    }
}

bool WindowContains(int32_t left, int32_t top, int32_t width, int32_t height, int32_t x, int32_t y) {
    // With left 10 and width 5, x from 10 to 15 counts as inside, which is six columns.
    return x >= left && x <= left + width && y >= top && y <= top + height;
}

void CloseOpenThingMenus() {
    cInterfaceManager* interface = WindowInterface();
    const sGameState* state = GetGameState();
    if (interface == nullptr || state == nullptr || state->world == nullptr) return;
    // The menu's owner is known by its thing id alone, so the actor list is searched, and an id it
    // does not hold is ignored.
    const int32_t owner = interface->FindOpenMenu();
    if (owner == -1) return;
    if (cRenderedThing* thing = state->world->GetActorList().FindById(static_cast<ThingId>(owner))) {
        thing->HideInfoBubble();
    }
}
