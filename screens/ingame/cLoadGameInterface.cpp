/*
 * Runs the load screen: it lists the saves of a folder, lets the player pick one and reports the
 * choice to the opener by message. Activate() builds the widgets and the list, and Update() then
 * drains the message queue, sets the buttons to suit the selection and looks at Escape. The list's
 * rows are used as indexes into the entries, so the two are rebuilt together. Deleting goes
 * through a confirmation box, during which the screen is modal, and the box's answer comes back
 * through the same queue.
 */
#include "screens/ingame/cLoadGameInterface.h"

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/SaveListBox.h"
#include "screens/ingame/WindowPattern.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr int32_t STRING_ACCEPT = 331;
constexpr int32_t STRING_DELETE = 333;
constexpr int32_t STRING_CANCEL = 334;
constexpr int32_t STRING_DELETE_QUESTION = 832;
constexpr int32_t STRING_TITLE = 833;
constexpr int32_t STRING_CANNOT_LOAD = 1127;
constexpr int TEXT_SIZE = 256;
constexpr int32_t BUTTON_SOUND = 0;
constexpr int32_t LIST_SOUND = 8;

const sSaveListPlace LIST_PLACE = {255,
                                   244,
                                   "./Data/Interface/LoadScrollUp.bmp",
                                   "./Data/Interface/LoadScrollUp_on.bmp",
                                   566,
                                   223,
                                   "./Data/Interface/LoadScrollDown.bmp",
                                   "./Data/Interface/LoadScrollDown_on.bmp",
                                   566,
                                   338,
                                   LIST_SOUND};

// Returns an owned string, so a caller that hands on c_str() must keep the string alive for the
// length of that call.
std::string Text(int32_t number) {
    char text[TEXT_SIZE] = {};
    GetString(number, text, TEXT_SIZE);
    return text;
}

// Labels differ just in text, height and visibility; the title stands at y 186 and the load error
// 20 pixels below it.
int32_t AddLabel(int32_t number, int32_t y, bool shown) {
    cInterfaceManager* interface = WindowInterface();
    if (interface == nullptr) return -1;
    const std::string text = Text(number);
    return PlaceWidget(interface->AddString(text.c_str(), 200, y, 0, nullptr, 400, 50, 1), shown);
}

// Whether the file can be opened for reading.
bool CanRead(const std::string& path) {
    cFileHandle file;
    // Open() answers 0 for success. The handle is closed at once, as only the file's readability
    // is of interest.
    if (file.Open(path.c_str(), "rb") != 0) return false;
    file.Close();
    return true;
}

}  // namespace

cLoadGameInterface::cLoadGameInterface() = default;

// Deactivate() returns at once on a closed screen, so deleting one that was closed before does
// nothing more.
cLoadGameInterface::~cLoadGameInterface() { Deactivate(); }

void cLoadGameInterface::Activate(bool multiplayer) {
    // A second call while open would save INPUTMODE_INTERFACE as the mode to go back to and lose
    // the ids of the widgets already made.
    if (active != 0) return;
    folder = SaveFolder(multiplayer);
    cInputManager& input = GetInputManager();
    savedInputMode = input.GetInputMode();
    input.SetInputMode(INPUTMODE_INTERFACE);
    active = 1;
    accepted = 0;
    modal = 0;
    // An Escape pressed before the screen opened would otherwise close it on its first Update().
    cInputManager::DiscardEscapePress();
    if (cInterfaceManager* interface = WindowInterface()) {
        pictureId = PlaceWidget(interface->AddArt("./Data/Interface/LoadPop.bmp", 151, 143, 335, 497, 0x8410));
    }
    titleId = AddLabel(STRING_TITLE, 186, true);
    // Made hidden; AcceptChosen() shows it when a save is refused, and the next choice in the list
    // hides it.
    errorTextId = AddLabel(STRING_CANNOT_LOAD, 206, false);
    acceptId = AddWindowButton({"./Data/Interface/LoadAccept_on.bmp", "./Data/Interface/LoadAccept.bmp",
                                "./Data/Interface/LoadAccept.bmp", 193, 377, 123, 68, GAMEMESSAGE_BUTTON_PRESSED,
                                ownId, ownType, BUTTON_SOUND, STRING_ACCEPT, 0, 0x0400, 0x0200, 0x0010});
    // No row is chosen yet, so Accept and Delete start disabled; Update() enables them once the
    // list has a selection.
    SetWindowButtonDisabled(acceptId, true);
    deleteId = AddWindowButton({"./Data/Interface/LoadDelete_on.bmp", "./Data/Interface/LoadDelete.bmp",
                                "./Data/Interface/LoadDelete.bmp", 335, 374, 127, 68, GAMEMESSAGE_BUTTON_PRESSED,
                                ownId, ownType, BUTTON_SOUND, STRING_DELETE, 0, 0x0400, 0x0200, 0x0010});
    SetWindowButtonDisabled(deleteId, true);
    // Cancel carries the opener's address, not this screen's, so its click goes past
    // HandleMessage(). The parent fields are read here, which means they must be set before
    // Activate().
    cancelId = AddWindowButton({"./Data/Interface/LoadCancel_on.bmp", "./Data/Interface/LoadCancel.bmp",
                                "./Data/Interface/LoadCancel.bmp", 483, 377, 123, 68, GAMEMESSAGE_CLOSE, parentId,
                                parentType, BUTTON_SOUND, STRING_CANCEL, 0, 0x8000, 0x4000, 0x0010});
    BuildSaveList();
}

void cLoadGameInterface::Deactivate() {
    if (active == 0) return;
    // Gives back the mode that Activate() saved. The accepted flag is left alone, so the opener
    // can still read it after the close.
    GetInputManager().SetInputMode(savedInputMode);
    active = 0;
    modal = 0;
    RemoveWindowWidget(listId);
    RemoveWindowWidget(acceptId);
    RemoveWindowWidget(pictureId);
    RemoveWindowWidget(cancelId);
    RemoveWindowWidget(deleteId);
    RemoveWindowWidget(titleId);
    RemoveWindowWidget(errorTextId);
    entries.clear();
    if (confirmation) {
        confirmation->Deactivate();
        confirmation.reset();
    }
}

// Called by itself while a list is up, this may leave the list's rows pointing at other entries;
// BuildSaveList() renews both.
void cLoadGameInterface::ProcessSaveFiles() { entries = ListSaves(folder); }

void cLoadGameInterface::BuildSaveList() {
    // The old list goes first, because its id is about to be overwritten and the widget could then
    // no longer be removed.
    RemoveWindowWidget(listId);
    ProcessSaveFiles();
    listId = AddSaveListBox(entries, LIST_PLACE, ownType, ownId);
}

void cLoadGameInterface::SetModal(bool on) {
    modal = on ? 1 : 0;
    SetWindowButtonDisabled(acceptId, on);
    SetWindowButtonDisabled(deleteId, on);
    SetWindowButtonDisabled(cancelId, on);
    // The list is hidden rather than removed, so it still exists to be asked for the chosen row
    // when the question is answered.
    SetWidgetVisible(listId, !on);
}

int32_t cLoadGameInterface::SelectedRow() const { return SelectedSaveRow(listId, entries.size()); }

void cLoadGameInterface::Update() {
    if (active == 0) return;
    // Messages come first, so a choice or a deletion made since the last frame already counts when
    // the buttons are set below.
    HandleMessages();
    if (active == 0) return;
    // While a question is up the buttons must stay disabled, so the selection is not allowed to
    // enable them.
    if (modal == 0) {
        const bool none = SelectedRow() < 0;
        SetWindowButtonDisabled(acceptId, none);
        SetWindowButtonDisabled(deleteId, none);
    }
    if (confirmation) confirmation->Update();
    // Escape closes the screen, as the cancel button does.
    if (modal == 0) PressOnEscape(cancelId);
}

void cLoadGameInterface::HandleMessages() {
    if (active == 0) return;
    sGameMessage message;
    while (TakeWindowMessage(message, ownType, ownId) != GAMEMESSAGE_NONE) {
        // On false the remaining messages stay in the queue until the next Update().
        if (!HandleMessage(message)) return;
    }
}

// Button presses are recognised by the widget id in senderId, the confirmation's answer by the
// address of the box.
bool cLoadGameInterface::HandleMessage(const sGameMessage& message) {
    switch (message.code) {
        case GAMEMESSAGE_MENU_CHOICE:
            SetWindowButtonDisabled(acceptId, false);
            SetWindowButtonDisabled(deleteId, false);
            ShowWidget(errorTextId, false);
            break;
        case GAMEMESSAGE_BUTTON_PRESSED:
            if (message.senderType != ADDRESS_INTERFACE) break;
            // The test for -1 keeps a message with sender -1 from matching a button that could not
            // be made.
            if (message.senderId == acceptId && acceptId != -1) return AcceptChosen();
            if (message.senderId == deleteId && deleteId != -1) AskToDelete();
            break;
        case GAMEMESSAGE_ACCEPT:
            if (confirmation && message.senderType == confirmation->ownType &&
                message.senderId == confirmation->ownId) {
                // The deletion comes before the question is closed, so SetModal(false) then acts
                // on the freshly built list.
                DeleteChosen();
                CloseQuestion();
            }
            break;
        case GAMEMESSAGE_CLOSE:
            // A close message sent to this address leaves the save untouched and just ends the
            // question.
            CloseQuestion();
            break;
        default:
            break;
    }
    return true;
}

bool cLoadGameInterface::AcceptChosen() {
    accepted = 1;
    const int32_t row = SelectedRow();
    // Without a selection nothing is reported, and the messages behind this one are still handled.
    if (row < 0) return true;
    const sSaveListEntry& entry = entries[static_cast<size_t>(row)];
    uint32_t number = 0;
    // A file that is not a save of this game's naming is refused: it would
    // load another save.
    const bool named = ParseSaveFileName(entry.fileName, number);
    if (!named) {
        DebugLog("cLoadGameInterface::HandleMessages : (ERROR) : \"%s\" is not the name of a saved game.\n",
                 entry.fileName.c_str());
    }
    // The companion state file is what gets probed. A bad name ends the test early, so its path is
    // not opened.
    if (!named || !CanRead(StatePathOf(SavePath(folder, entry.fileName)))) {
        ShowWidget(errorTextId, true);
        return false;
    }
    // The answer stays on this machine: the opener is one of its screens.
    PostWindowMessage(ownType, ownId, parentType, parentId, GAMEMESSAGE_LOAD_GAME, false,
                      static_cast<int32_t>(number));
    return true;
}

void cLoadGameInterface::AskToDelete() {
    SetModal(true);
    // The box is told to answer this screen with GAMEMESSAGE_ACCEPT, the code HandleMessage()
    // takes as leave to delete.
    CConfirmationInterface::Ask(confirmation, ownType, ownId, GAMEMESSAGE_ACCEPT, Text(STRING_DELETE_QUESTION).c_str());
}

void cLoadGameInterface::DeleteChosen() {
    const int32_t row = SelectedRow();
    if (row < 0) return;
    // The path must be built before BuildSaveList(), which replaces the entries it is taken from.
    RemoveSaveAndCompanion(SavePath(folder, entries[static_cast<size_t>(row)].fileName));
    BuildSaveList();
}

void cLoadGameInterface::CloseQuestion() {
    SetModal(false);
    // The box is closed but kept until Deactivate(), so its address can still be compared with
    // late messages.
    if (confirmation) confirmation->Deactivate();
}
