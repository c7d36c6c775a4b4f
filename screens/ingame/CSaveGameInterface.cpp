/*
 * Runs the save dialog through messages and a poll on each Update. Keys collect in the input
 * manager, MirrorTypedText copies them into the edit box, and the box's text is the name that
 * saving and deleting work on. Button clicks, list choices and answers to questions arrive at the
 * screen's own address, where HandleMessage picks the next step, while Enter is noticed by polling
 * and goes straight to StartSaving. The list box and entries are rebuilt together, so a chosen row
 * can index entries. Between updates, modal marks a question or failure on display, and
 * attemptRunning blocks a second attempt.
 */
#include "screens/ingame/CSaveGameInterface.h"

#include <cstring>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/ingame/SaveListBox.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr int32_t STRING_ACCEPT = 332;
constexpr int32_t STRING_DELETE = 333;
constexpr int32_t STRING_CANCEL = 334;
constexpr int32_t STRING_OVERWRITE_QUESTION = 820;
constexpr int32_t STRING_DELETE_QUESTION = 832;
constexpr int32_t STRING_TITLE = 834;
constexpr int32_t STRING_SAVE_FAILED = 1542;
constexpr int TEXT_SIZE = 256;
constexpr int32_t BUTTON_SOUND = 0;

const sSaveListPlace LIST_PLACE = {255,
                                   179,
                                   "./Data/Interface/SaveGameScrollUp.bmp",
                                   "./Data/Interface/SaveGameScrollUpOn.bmp",
                                   566,
                                   158,
                                   "./Data/Interface/SaveGameScrollDown.bmp",
                                   "./Data/Interface/SaveGameScrollDownOn.bmp",
                                   566,
                                   273,
                                   -1};

// The buffer starts zeroed, so the result is an empty string if the lookup writes nothing. Callers
// pass c_str() of the temporary straight into a call, which is valid only until that full
// expression ends.
std::string Text(int32_t number) {
    char text[TEXT_SIZE] = {};
    GetString(number, text, TEXT_SIZE);
    return text;
}

// Null covers a missing interface, an id still at -1 and an object that is not an edit box, so
// callers need only one test.
cInterfaceEditBox* EditBoxOf(int32_t id) {
    cInterfaceManager* interface = WindowInterface();
    return interface != nullptr && id >= 0 ? dynamic_cast<cInterfaceEditBox*>(interface->GetObject(id)) : nullptr;
}

// Closing a question only deactivates its box and leaves the pointer set, so the pointer alone
// does not tell whether a question is up.
bool IsOpen(const std::unique_ptr<CConfirmationInterface>& box) { return box && box->IsActive(); }

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the box
// classes, and unique_ptr needs their full definitions to destroy them.
CSaveGameInterface::CSaveGameInterface() = default;

CSaveGameInterface::~CSaveGameInterface() { Deactivate(); }

void CSaveGameInterface::Activate(bool multiplayer) {
    // A second pass would record text mode as the mode to return to and place every widget again.
    if (active != 0) return;
    folder = SaveFolder(multiplayer);
    cInputManager& input = GetInputManager();
    // Must be read before the mode changes below; Deactivate hands this value back.
    savedInputMode = input.GetInputMode();
    input.SetInputMode(INPUTMODE_TEXT);
    // The input manager's next poll switches text entry on again, after
    // whatever the click that opened the screen left behind.
    PostWindowMessage(ADDRESS_INTERFACE, 0, ADDRESS_INPUT_MANAGER, 0, GAMEMESSAGE_TEXT_ENTERED, false);
    input.BeginTextEntry();
    active = 1;
    modal = 0;
    attemptRunning = 0;
    // An Escape pressed before the screen opened could otherwise reach PressOnEscape in the first
    // Update and close it at once.
    cInputManager::DiscardEscapePress();
    cInterfaceManager* interface = WindowInterface();
    if (interface != nullptr) {
        pictureId = PlaceWidget(interface->AddArt("./Data/Interface/SaveGame.bmp", 154, 78, 398, 489, 0x8410));
        // Nobody listens to the box's clicks: it has no owner and no code,
        // and posts nothing.
        editBoxId = PlaceWidget(interface->AddEditBox(3, 290, 18, 0, 0, 290, 18, 0, 258, 325, 0, 0, 800, 600, 0x4208));
        if (cInterfaceEditBox* box = EditBoxOf(editBoxId)) box->SetFocus(true);
        const std::string title = Text(STRING_TITLE);
        titleId = PlaceWidget(interface->AddString(title.c_str(), 200, 122, 0, nullptr, 400, 50, 1));
    }
    // Accept and Delete post to the screen's own address, and HandleMessage tells them apart by
    // the sender's widget id.
    acceptId = AddWindowButton({"./Data/Interface/SaveGameAcceptOn.bmp", "./Data/Interface/SaveGameAccept.bmp",
                                "./Data/Interface/SaveGameAccept.bmp", 193, 377, 123, 68, GAMEMESSAGE_BUTTON_PRESSED,
                                ownId, ownType, BUTTON_SOUND, STRING_ACCEPT, 0, 0x0400, 0x0200, 0x0010});
    deleteId = AddWindowButton({"./Data/Interface/SaveGameDeleteOn.bmp", "./Data/Interface/SaveGameDelete.bmp",
                                "./Data/Interface/SaveGameDelete.bmp", 335, 374, 127, 68, GAMEMESSAGE_BUTTON_PRESSED,
                                ownId, ownType, BUTTON_SOUND, STRING_DELETE, 0, 0x0400, 0x0200, 0x0010});
    // Cancel differs from the other two: its click goes directly to the parent as a close message,
    // so this screen does not handle it itself.
    cancelId = AddWindowButton({"./Data/Interface/SaveGameCancelOn.bmp", "./Data/Interface/SaveGameCancel.bmp",
                                "./Data/Interface/SaveGameCancel.bmp", 483, 377, 123, 68, GAMEMESSAGE_CLOSE, parentId,
                                parentType, BUTTON_SOUND, STRING_CANCEL, 0, 0x8000, 0x4000, 0x0010});
    BuildSaveList();
}

void CSaveGameInterface::Deactivate() {
    // The destructor calls this too, possibly after an earlier close or without any Activate.
    // Without the test, an unopened screen would set the input mode to the initial savedInputMode
    // of 0.
    if (active == 0) return;
    active = 0;
    modal = 0;
    RemoveWindowWidget(editBoxId);
    RemoveWindowWidget(acceptId);
    RemoveWindowWidget(pictureId);
    RemoveWindowWidget(cancelId);
    RemoveWindowWidget(deleteId);
    RemoveWindowWidget(listId);
    RemoveWindowWidget(titleId);
    entries.clear();
    deletePath.clear();
    for (std::unique_ptr<CConfirmationInterface>* box : {&overwriteBox, &deleteBox}) {
        if (*box) (*box)->Deactivate();
        box->reset();
    }
    // The message box puts back the mode it found; the screen's own comes
    // last.
    if (messageBox) messageBox->Deactivate();
    messageBox.reset();
    GetInputManager().SetInputMode(savedInputMode);
}

void CSaveGameInterface::ProcessSaveFiles() { entries = ListSaves(folder); }

// Reads the folder again and builds the list box from the same entries, which keeps row numbers
// and indices in step. Call it after any change to the saves, and before SetModal(false), which
// shows the list by its new id.
void CSaveGameInterface::BuildSaveList() {
    RemoveWindowWidget(listId);
    ProcessSaveFiles();
    listId = AddSaveListBox(entries, LIST_PLACE, ownType, ownId);
}

// Reads the edit box, not the input manager, so it reflects the last MirrorTypedText. The pointer
// belongs to the box: use it before the box's text changes.
const char* CSaveGameInterface::GetTypedName() const {
    const cInterfaceEditBox* box = EditBoxOf(editBoxId);
    const char* text = box != nullptr ? box->GetText() : nullptr;
    return text != nullptr && text[0] != '\0' ? text : nullptr;
}

// The match is exact, including case: with "Camp" in the list, "camp" counts as a new name. It
// searches the entries from the last folder read, not the disk.
bool CSaveGameInterface::FindSaveByName(const char* name) const {
    if (name == nullptr) return false;
    for (const sSaveListEntry& entry : entries) {
        if (entry.saveName == name) return true;
    }
    return false;
}

void CSaveGameInterface::SetModal(bool on) {
    modal = on ? 1 : 0;
    GetInputManager().SetInputMode(on ? INPUTMODE_INTERFACE : INPUTMODE_TEXT);
    SetWindowButtonDisabled(acceptId, on);
    SetWindowButtonDisabled(deleteId, on);
    SetWindowButtonDisabled(cancelId, on);
    SetWidgetVisible(listId, !on);
}

// The order matters: messages first, so that answers take effect before the buttons are refreshed,
// and the mirror before HandleEnter, so that Enter acts on the text typed up to this update.
void CSaveGameInterface::Update() {
    if (active == 0) return;
    HandleMessages();
    if (active == 0) return;
    if (overwriteBox) overwriteBox->Update();
    if (deleteBox) deleteBox->Update();
    if (messageBox) messageBox->Update();
    // While a question or failure is up, SetModal has disabled the buttons; refreshing them here
    // would enable them again as soon as a name is present.
    if (modal == 0) {
        const bool empty = GetInputManager().GetTextLength() == 0;
        SetWindowButtonDisabled(acceptId, empty);
        SetWindowButtonDisabled(deleteId, empty);
    }
    MirrorTypedText();
    HandleEnter();
    // Escape closes the screen, as the cancel button does; while a question
    // or a failure is up the button is disabled and the question answers.
    if (modal == 0) PressOnEscape(cancelId);
}

// SetText returning false means the text was not taken whole. The box's own text then goes back
// into the input manager, so the two agree again and further typing continues from what is
// visible.
void CSaveGameInterface::MirrorTypedText() {
    cInterfaceEditBox* box = EditBoxOf(editBoxId);
    if (box == nullptr) return;
    cInputManager& input = GetInputManager();
    if (box->SetText(input.GetText())) return;
    // The name never grows past what the box shows.
    const char* shown = box->GetText();
    input.SetText(shown != nullptr ? shown : "");
}

void CSaveGameInterface::HandleEnter() {
    cInputManager& input = GetInputManager();
    // Enter switched text entry off. While an attempt runs (or its failure
    // is shown) Enter starts no other one.
    if (input.IsTextEntryOn() || attemptRunning != 0) return;
    // Enter on an empty name saves nothing, but entry has to be restarted, or each later update
    // would see it off and take that for another Enter.
    if (GetTypedName() == nullptr) {
        input.BeginTextEntry();
        return;
    }
    StartSaving();
    // The question leaves attemptRunning at 0, so entry left off would count as Enter again on the
    // next update. The box still holds the name and refills the input text after the restart.
    if (IsOpen(overwriteBox)) {
        input.BeginTextEntry();
        const char* name = GetTypedName();
        input.SetText(name != nullptr ? name : "");
    }
}

// active is tested before each message is taken, so if a handler closes the screen, the remaining
// messages are not processed by it.
void CSaveGameInterface::HandleMessages() {
    if (active == 0) return;
    sGameMessage message;
    while (active != 0 && TakeWindowMessage(message, ownType, ownId) != GAMEMESSAGE_NONE) HandleMessage(message);
}

void CSaveGameInterface::HandleMessage(const sGameMessage& message) {
    // Sampled once before the switch; it decides whether save steps and closes are ignored and
    // whom an accept belongs to.
    const bool failureShown = messageBox && messageBox->IsActive();
    switch (message.code) {
        case GAMEMESSAGE_MENU_CHOICE:
            TakeChosenName(message.p1);
            break;
        case GAMEMESSAGE_BUTTON_PRESSED:
            // An id of -1 marks a button that was not placed, so a sender of -1 would otherwise
            // match an unset acceptId or deleteId.
            if (message.senderType != ADDRESS_INTERFACE || message.senderId == -1) break;
            if (message.senderId == acceptId) StartSaving();
            if (message.senderId == deleteId) AskToDelete();
            break;
        // Comes from StartSaving for a new name, or from the overwrite question once confirmed.
        case GAMEMESSAGE_SAVE_STEP:
            if (!failureShown) Save();
            break;
        case GAMEMESSAGE_ACCEPT:
            // The failure box and the delete question both answer with this code, so the sender's
            // address decides. Passing these tests also guarantees that the box each handler
            // dereferences exists.
            if (failureShown && message.senderType == messageBox->ownType && message.senderId == messageBox->ownId) {
                DismissFailure();
            } else if (IsOpen(deleteBox) && message.senderType == deleteBox->ownType &&
                       message.senderId == deleteBox->ownId) {
                DeleteChosen();
            }
            break;
        case GAMEMESSAGE_CLOSE:
            if (!failureShown) CloseQuestions();
            break;
        default:
            break;
    }
}

// With 3 entries, rows 0 to 2 are accepted, while -1 and 3 are ignored. Only the input text is set
// here; the edit box follows at the next mirror.
void CSaveGameInterface::TakeChosenName(int32_t row) {
    if (row < 0 || static_cast<size_t>(row) >= entries.size()) return;
    cInputManager& input = GetInputManager();
    input.BeginTextEntry();
    input.SetText(entries[static_cast<size_t>(row)].saveName);
}

void CSaveGameInterface::StartSaving() {
    const char* name = GetTypedName();
    // One attempt at a time: a question already asked, or a save under way,
    // is not started again.
    if (name == nullptr || attemptRunning != 0 || IsOpen(overwriteBox)) return;
    // A new name is saved by posting a step to this screen rather than by a direct call, so Save
    // is entered through HandleMessage on both routes. attemptRunning is set at once to block
    // Enter and Accept until then.
    if (!FindSaveByName(name)) {
        attemptRunning = 1;
        PostWindowMessage(ownType, ownId, ownType, ownId, GAMEMESSAGE_SAVE_STEP, false);
    } else {
        SetModal(true);
        CConfirmationInterface::Ask(overwriteBox, ownType, ownId, GAMEMESSAGE_SAVE_STEP,
                                    Text(STRING_OVERWRITE_QUESTION).c_str());
    }
    // Reached on both routes, so the packet goes out even when the overwrite question is later
    // refused. The early return above keeps a blocked attempt from sending another.
    cSystemServices* services = GetSystemServices();
    cNetworkSession* session = services != nullptr ? services->GetNetworkSession() : nullptr;
    if (session != nullptr) session->Send(SAVE_PACKET, 0, -1, nullptr, 0);
}

// On success attemptRunning stays 1, so no second save starts while the close message is on its
// way to the parent. On failure it stays 1 until DismissFailure clears it.
void CSaveGameInterface::Save() {
    const char* name = GetTypedName();
    if (name == nullptr) {
        attemptRunning = 0;
        return;
    }
    attemptRunning = 1;
    // A confirmed overwrite has had its answer.
    if (overwriteBox) overwriteBox->Deactivate();
    if (GetFrontEndHost().SaveGame(name)) {
        PostWindowMessage(ownType, ownId, parentType, parentId, GAMEMESSAGE_CLOSE, false);
        GetInputManager().BeginTextEntry();
        return;
    }
    // The game object removed what this attempt had written; the saves
    // before it stay as they were.
    SetModal(true);
    if (!messageBox) messageBox = std::make_unique<CMessageInterface>();
    messageBox->ownerType = ownType;
    messageBox->ownerId = ownId;
    messageBox->Activate(Text(STRING_SAVE_FAILED).c_str());
}

void CSaveGameInterface::DismissFailure() {
    GetInputManager().BeginTextEntry();
    BuildSaveList();
    SetModal(false);
    messageBox->Deactivate();
    attemptRunning = 0;
    PostWindowMessage(ownType, ownId, parentType, parentId, GAMEMESSAGE_CLOSE, false);
}

// Clearing the path first means a name that matches no entry cannot leave an earlier choice
// behind. The path is built from the entry's file name, not from the typed save name.
void CSaveGameInterface::AskToDelete() {
    deletePath.clear();
    const char* name = GetTypedName();
    if (name == nullptr) return;
    for (const sSaveListEntry& entry : entries) {
        if (entry.saveName != name) continue;
        deletePath = SavePath(folder, entry.fileName);
        SetModal(true);
        CConfirmationInterface::Ask(deleteBox, ownType, ownId, GAMEMESSAGE_ACCEPT, Text(STRING_DELETE_QUESTION).c_str());
        return;
    }
}

// The path is cleared after use so that it cannot be removed twice. The rebuilt list no longer
// offers a removed save, and its name then counts as new.
void CSaveGameInterface::DeleteChosen() {
    if (!deletePath.empty()) RemoveSaveAndCompanion(deletePath);
    deletePath.clear();
    GetInputManager().BeginTextEntry();
    BuildSaveList();
    SetModal(false);
    deleteBox->Deactivate();
}

void CSaveGameInterface::CloseQuestions() {
    SetModal(false);
    if (overwriteBox) overwriteBox->Deactivate();
    if (deleteBox) deleteBox->Deactivate();
}
