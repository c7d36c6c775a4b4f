/*
 * Shows a yes-or-no box for another window and turns the answer into messages to that owner. Ask
 * sets the owner's address, reply code and question before Activate builds the widgets, since the
 * cancel button takes the owner's address at that moment. Accept takes a detour through the box's
 * own address, where Update swaps it for the reply code, while cancel goes straight to the owner.
 */
#include "screens/ingame/CConfirmationInterface.h"

#include <cstring>

#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr int32_t STRING_ACCEPT = 336;
constexpr int32_t STRING_CANCEL = 337;

}  // namespace

CConfirmationInterface::CConfirmationInterface() = default;

CConfirmationInterface::~CConfirmationInterface() { Deactivate(); }

void CConfirmationInterface::SetQuestion(const char* text) {
    // Clearing the whole buffer and copying at most 255 characters keeps a final zero, which
    // strncpy does not write when it cuts a text. A null text leaves the question empty.
    std::memset(question, 0, sizeof question);
    if (text != nullptr) std::strncpy(question, text, QUESTION_SIZE - 1);
}

CConfirmationInterface& CConfirmationInterface::Ask(std::unique_ptr<CConfirmationInterface>& box, int32_t ownerType,
                                                    int32_t ownerId, int32_t replyCode, const char* question) {
    if (!box) box = std::make_unique<CConfirmationInterface>();
    box->ownerType = ownerType;
    box->ownerId = ownerId;
    box->replyCode = replyCode;
    box->SetQuestion(question);
    // Does nothing if the box is already active, so deactivate it before asking something new: the
    // widgets are built only on activation.
    box->Activate();
    return *box;
}

void CConfirmationInterface::Activate() {
    if (active != 0) return;
    active = 1;
    // Drops an earlier Escape press, which Update would otherwise take as a no to the new
    // question.
    cInputManager::DiscardEscapePress();
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return;
    pictureId = PlaceWidget(interface->AddArt("./Data/Interface/Confirmation.bmp", 161, 203, 204, 480, 0x8410));
    textId = PlaceWidget(interface->AddString(question, 200, 257, 0, nullptr, 400, 50, 1));
    // Addressed to the box itself, so an accept has no effect until Update runs.
    acceptId = AddWindowButton({"./Data/Interface/ConfirmationAcceptOn.bmp", "./Data/Interface/ConfirmationAccept.bmp",
                                "./Data/Interface/ConfirmationAccept.bmp", 262, 314, 123, 68, GAMEMESSAGE_ACCEPT,
                                ownId, ownType, 0, STRING_ACCEPT, 0, 0x0400, 0x0200, 0x0010});
    cancelId = AddWindowButton({"./Data/Interface/ConfirmationCancelOn.bmp", "./Data/Interface/ConfirmationCancel.bmp",
                                "./Data/Interface/ConfirmationCancel.bmp", 404, 312, 127, 68, GAMEMESSAGE_CLOSE,
                                ownerId, ownerType, 0, STRING_CANCEL, 0, 0x8000, 0x4000, 0x0010});
}

void CConfirmationInterface::Deactivate() {
    if (active == 0) return;
    // Cleared first, so a repeated call, such as the destructor's, removes nothing twice.
    active = 0;
    RemoveWindowWidget(pictureId);
    RemoveWindowWidget(textId);
    RemoveWindowWidget(acceptId);
    RemoveWindowWidget(cancelId);
}

void CConfirmationInterface::Update() {
    if (active == 0) return;
    sGameMessage message;
    // Empties the queue: each accept sends one reply, and messages with other codes are dropped.
    while (TakeWindowMessage(message, ownType, ownId) != 0) {
        // The answer stays on this machine: the owner is one of its windows.
        if (message.code == GAMEMESSAGE_ACCEPT) PostWindowMessage(ownType, ownId, ownerType, ownerId, replyCode, false);
    }
    // Escape answers no, as the cancel button does.
    PressOnEscape(cancelId);
}
