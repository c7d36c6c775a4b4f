/*
 * Lets the player type a name, with the input manager holding the text and the edit box showing
 * it. Activate switches the input manager to text mode, and Deactivate must restore the saved
 * mode. Update copies the text between the two and sets the Next button. Next and Enter both end
 * in an accept message, so HandleMessages is the one place that stores the name.
 */
#include "screens/frontend/CNameSheet.h"

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr uint32_t EDIT_BOX_COLOUR = 0x4208;

// Null when there is no interface manager or the id is not that of an edit box; callers then go on
// without the box.
cInterfaceEditBox* EditBox(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? dynamic_cast<cInterfaceEditBox*>(interface->GetObject(id)) : nullptr;
}

}  // namespace

void CNameSheet::Activate() {
    if (active) return;
    active = true;
    cInputManager& input = GetInputManager();
    // Remembered so that Deactivate can give back whatever mode was in use before.
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_TEXT);
    input.BeginTextEntry();
    // Starts from the name already chosen, so coming back to the page does not lose it.
    input.SetText(choices.name);
    backgroundId_ = AddBackground("NamePC.bmp", 372);
    if (cInterfaceManager* interface = ScreenInterface()) {
        editBox_ = ShowNewWidget(
            interface->AddEditBox(3, 270, 30, 0, 0, 270, 30, 2, 265, 290, 0, 0, 800, 600, EDIT_BOX_COLOUR));
        if (cInterfaceEditBox* box = EditBox(editBox_)) {
            box->SetFocus(true);
            box->SetMaxLength(static_cast<int32_t>(sCreationChoices::NAME_LENGTH));
        }
    }
    AddNextButton();
    titleId_ = AddTitle(ScreenText(415));
}

void CNameSheet::Update() {
    if (!active) return;
    HandleMessages();
    // The messages may have closed the sheet, and its widgets must not be touched after that.
    if (!active) return;
    cInputManager& input = GetInputManager();
    if (cInterfaceEditBox* box = EditBox(editBox_)) {
        // The input manager's text goes to the box. If the box refuses it, the box's own text is
        // copied back, so that both agree again.
        if (!box->SetText(input.GetText()) && box->GetText() != nullptr) input.SetText(box->GetText());
    }
    // Enforces the limit on the input text itself, which also covers the case where the edit box
    // is missing.
    if (input.GetTextLength() > static_cast<int32_t>(sCreationChoices::NAME_LENGTH)) {
        input.TruncateText(static_cast<int32_t>(sCreationChoices::NAME_LENGTH));
    }
    const bool empty = input.GetTextLength() == 0;
    SetButtonDisabled(nextButton, empty);
    // Text entry that has gone off with a name present is treated as Enter. The sheet posts the
    // accept to itself, and HandleMessages receives it on the next Update.
    if (!input.IsTextEntryOn() && !empty) PostScreenMessage(addressType, pageNumber, addressType, pageNumber,
                                                            GAMEMESSAGE_ACCEPT);
}

void CNameSheet::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active && queue->GetMessage(message, addressType, pageNumber) != GAMEMESSAGE_NONE) {
        if (message.code != GAMEMESSAGE_ACCEPT) continue;
        const bool fromNext = message.senderType == ADDRESS_INTERFACE && message.senderId == nextButton;
        // The message Update posts carries the sheet's own address as sender, which tells it apart
        // from the Next button.
        const bool fromEnter = message.senderType == addressType && message.senderId == pageNumber;
        const std::string typed = GetInputManager().GetText();
        if ((!fromNext && !fromEnter) || typed.empty()) continue;
        // Cuts a longer text to its first NAME_LENGTH characters; a shorter one is stored whole.
        choices.name = typed.substr(0, sCreationChoices::NAME_LENGTH);
        PostAccept();
        // One accept is enough: a second one posted by Enter in the same
        // frame is dropped.
        DrainMessages(addressType, pageNumber);
    }
}

void CNameSheet::Deactivate() {
    if (!active) return;
    active = false;
    PostScreenMessage(ADDRESS_INTERFACE, PAGE, ADDRESS_INPUT_MANAGER, 0, GAMEMESSAGE_TEXT_ENTERED);
    // The mode is restored after the text-entered message has been posted to the input manager.
    GetInputManager().SetInputMode(savedInputMode_);
    RemoveWidget(backgroundId_);
    RemoveWidget(editBox_);
    RemoveWidget(nextButton);
    RemoveWidget(titleId_);
    // Removes accepts still waiting at this address, so the next opening does not act on an old
    // one.
    DrainMessages(addressType, pageNumber);
}
