/*
 * Lets a player name a session and host it, either as a new game or from a network save. The three
 * entry fields share one input buffer, which holds the text of focusedField_, so code that refills
 * that field or returns to it also refreshes the buffer. New and a choice in the load screen both
 * lead to StartHosting, which starts the server, hands the session its names and leaves the rest
 * to the main menu by message. busy_ is set while the load screen or the failure box is up and
 * stops editing and button presses.
 */
#include "screens/multiplayer/CCreateGameInterface.h"

#include <vector>

#include "core/CommandLineLoad.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "net/session/cNetworkObject.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "platform/fs/FileSystem.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CMultiplayerInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "screens/multiplayer/SessionWork.h"

namespace {

constexpr const char* OWNER = "CCreateGameInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t START_LOBBY = 3;

// Lists the folder on each call, so the answer follows saves that were deleted meanwhile.
bool HasNetworkSaves() { return !platform::ListFiles(CCreateGameInterface::SAVE_FOLDER, "*.sav").empty(); }

}  // namespace

CCreateGameInterface::CCreateGameInterface() = default;

CCreateGameInterface::~CCreateGameInterface() { Deactivate(); }

int32_t CCreateGameInterface::GetButtonId(int32_t button) const { return WidgetIdAt(buttonIds_, button); }

int32_t CCreateGameInterface::GetFieldId(int32_t field) const { return WidgetIdAt(fieldIds_, field); }

void CCreateGameInterface::MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t y,
                                      int32_t width, int32_t caption) {
    MenuAddButton(OWN_TYPE, OWN_ID, buttonIds_[static_cast<size_t>(index)], highlight, normal, x, y, width, 68,
                  caption);
}

void CCreateGameInterface::Activate() {
    if (active_ != 0) return;
    cInputManager& input = GetInputManager();
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_TEXT);
    input.BeginTextEntry();
    active_ = 1;
    busy_ = 0;
    artId_ = AddScreenArt(OWNER, "create.bmp", 151, 143, 497, 335, BACKGROUND_KEY);
    titleId_ = AddScreenTitle(476, 182, 0);
    const int32_t labelY[FIELD_COUNT] = {219, 266, 313};
    for (int32_t field = 0; field < FIELD_COUNT; ++field) {
        const auto i = static_cast<size_t>(field);
        // Text numbers run with the field index, 477 to 479, and each field sits 23 below its
        // label, at 242, 289 and 336. The password field alone is created with the last flag set.
        labelIds_[i] = AddEntryLabel(477 + field, 262, labelY[field]);
        fieldIds_[i] = AddEntryField(262, labelY[field] + 23, OWN_TYPE, OWN_ID, field == PASSWORD);
    }
    focusedField_ = fieldIds_[SESSION_NAME];
    SetFieldFocus(focusedField_, true);

    const std::vector<std::string> lines = ReadEntryFile(ENTRY_FILE, FIELD_COUNT);
    for (size_t line = 0; line < lines.size(); ++line) SetFieldText(fieldIds_[line], lines[line]);
    // The buffer has to match the focused field, or the next edit would work on other text than
    // the field shows.
    if (!lines.empty()) input.SetText(lines.front());

    MakeButton(NEW, "CreateNewOn.bmp", "CreateNew.bmp", 194, 375, 123, 480);
    MakeButton(LOAD, "CreateLoadOn.bmp", "CreateLoad.bmp", 336, 375, 127, 481);
    SetButtonDisabled(buttonIds_[LOAD], !HasNetworkSaves());
    MakeButton(CANCEL, "CreateCancelOn.bmp", "CreateCancel.bmp", 482, 375, 123, 482);
}

void CCreateGameInterface::Update() {
    if (active_ == 0) return;
    HandleMessages();
    if (active_ == 0) return;
    if (loadScreen_) loadScreen_->Update();
    if (messageBox_) messageBox_->PollExit();
    if (busy_ != 0) return;
    const std::vector<int32_t> cycle(fieldIds_.begin(), fieldIds_.end());
    focusedField_ = EditFocusedField(focusedField_, cycle);
    // Hosting needs both names; an empty password does not hold New back.
    const bool ready = !FieldText(fieldIds_[SESSION_NAME]).empty() && !FieldText(fieldIds_[PLAYER_NAME]).empty();
    SetButtonDisabled(buttonIds_[NEW], !ready);
    cInputManager& input = GetInputManager();
    if (input.IsTextEntryOn()) return;
    // Enter: New when it is enabled; editing goes on either way.
    if (ready) PostScreenMessage(OWN_TYPE, buttonIds_[NEW], OWN_TYPE, OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    // Text entry is started anew and given the field's text back, so typing goes on where it
    // stopped when New is not enabled.
    input.BeginTextEntry();
    input.SetText(FieldText(focusedField_));
}

void CCreateGameInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active_ != 0 && queue->GetMessage(message, OWN_TYPE, OWN_ID) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_BUTTON_PRESSED) {
            HandleButton(message);
        } else if (message.code == GAMEMESSAGE_LOAD_GAME && loadScreen_ && loadScreen_->IsActive()) {
            HostSavedGame(static_cast<uint32_t>(message.p1));
        } else if (message.code == GAMEMESSAGE_CLOSE && loadScreen_ && loadScreen_->IsActive()) {
            // The load screen's Cancel, also after an Accept that found the
            // save incomplete: this screen is back, and nothing was started.
            CloseLoadScreen();
        } else if (message.code == GAMEMESSAGE_EDIT_CLICKED && busy_ == 0) {
            focusedField_ = FocusClickedField(focusedField_, message.senderId);
        }
    }
}

void CCreateGameInterface::HandleButton(const sGameMessage& message) {
    if (busy_ != 0) return;
    const int32_t sender = message.senderId;
    if (sender == buttonIds_[NEW] && !IsButtonDisabled(sender)) {
        HostNewGame();
    } else if (sender == buttonIds_[LOAD]) {
        // Passed on without a test for a disabled button, because OpenLoadScreen takes over
        // command line values before it makes that test itself.
        OpenLoadScreen();
    } else if (sender == buttonIds_[CANCEL]) {
        PostScreenMessage(OWN_TYPE, OWN_ID, CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID,
                          GAMEMESSAGE_CLOSE);
    }
}

// The names are written before the server is tried, so they are kept even if hosting fails.
// StartHosting shows its own failure, so its result is not needed here.
void CCreateGameInterface::HostNewGame() {
    // The password is never written.
    WriteEntryFile(ENTRY_FILE, {FieldText(fieldIds_[SESSION_NAME]), FieldText(fieldIds_[PLAYER_NAME]), ""});
    StartHosting();
}

// True when the session exists and the main menu has been told to start; on false the failure box
// is already up. The server must start first, because the names go to the session that is current
// after it.
bool CCreateGameInterface::StartHosting() {
    const std::string sessionName = FieldText(fieldIds_[SESSION_NAME]);
    const std::string playerName = FieldText(fieldIds_[PLAYER_NAME]);
    const std::string password = FieldText(fieldIds_[PASSWORD]);
    cSystemServices* services = GetSystemServices();
    if (services == nullptr || !services->StartServer(password.c_str())) {
        ShowFailure();
        return false;
    }
    cNetworkObject* session = CurrentSession();
    if (session == nullptr) {
        ShowFailure();
        return false;
    }
    session->SetPlayerName(playerName);
    // Read back from the session, so the field shows the name in the form the session keeps.
    SetFieldText(fieldIds_[PLAYER_NAME], session->GetPlayerName());
    session->SetSessionName(sessionName);
    // HostSavedGame posts its message to the lobby after these two, so the start is requested
    // before the load.
    PostScreenMessage(OWN_TYPE, OWN_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID, GAMEMESSAGE_CLOSE);
    PostScreenMessage(OWN_TYPE, OWN_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID, GAMEMESSAGE_START_NETGAME,
                      START_LOBBY);
    return true;
}

void CCreateGameInterface::OpenLoadScreen() {
    const sCommandLineLoad& commandLine = GetCommandLineLoad();
    if (commandLine.requested) {
        // The command line hosts a saved game: its values fill the fields.
        for (int32_t field = 0; field < FIELD_COUNT; ++field) {
            SetFieldText(fieldIds_[static_cast<size_t>(field)], commandLine.texts[static_cast<size_t>(field)]);
        }
        WriteEntryFile(ENTRY_FILE, {commandLine.texts[SESSION_NAME], commandLine.texts[PLAYER_NAME], ""});
        GetInputManager().SetText(FieldText(focusedField_));
        // Cleared last, because commandLine is a reference to the stored values. From then on a
        // press of Load keeps what the player typed.
        ClearCommandLineLoad();
    }
    // Without a network save there is nothing to choose.
    if (IsButtonDisabled(buttonIds_[LOAD])) return;
    SetBusy(true);
    if (!loadScreen_) loadScreen_ = std::make_unique<cLoadGameInterface>();
    // The parent address brings the load screen's LOAD_GAME or CLOSE back to this window, where
    // HandleMessages waits for them.
    loadScreen_->parentType = OWN_TYPE;
    loadScreen_->parentId = OWN_ID;
    loadScreen_->Activate(true);
}

void CCreateGameInterface::CloseLoadScreen() {
    if (loadScreen_) loadScreen_->Deactivate();
    SetBusy(false);
}

// Closing the load screen first clears busy_ and shows the fields again; if hosting then fails,
// ShowFailure sets busy_ once more for its box. The save number goes to the lobby only after a
// successful start.
void CCreateGameInterface::HostSavedGame(uint32_t number) {
    CloseLoadScreen();
    if (!StartHosting()) return;
    // The lobby loads the chosen save into the session.
    PostScreenMessage(OWN_TYPE, OWN_ID, CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID,
                      GAMEMESSAGE_LOAD_GAME, static_cast<int32_t>(number));
}

// busy_ stays set after this, as the exit of the box leads to closing the whole screen and not
// back to editing.
void CCreateGameInterface::ShowFailure() {
    SetBusy(true);
    if (!messageBox_) messageBox_ = std::make_unique<CMessageInterface>();
    messageBox_->Show(ScreenText(TEXT_HOST_FAILED).c_str());
    // Its exit closes this screen through the multiplayer menu, whose
    // buttons then work again.
    messageBox_->ownerType = CMultiplayerInterface::OWN_TYPE;
    messageBox_->ownerId = CMultiplayerInterface::OWN_ID;
    messageBox_->replyCode = GAMEMESSAGE_CLOSE;
}

// Switching it off enables all three buttons and then corrects Load. New may be enabled for a
// moment with an empty name, but Update makes its own test later in the same call that closed the
// load screen.
void CCreateGameInterface::SetBusy(bool busy) {
    busy_ = busy ? 1 : 0;
    for (const int32_t id : buttonIds_) SetButtonDisabled(id, busy);
    for (const int32_t id : fieldIds_) SetFieldVisible(id, !busy);
    if (busy) return;
    // The load screen may have deleted the last network save.
    SetButtonDisabled(buttonIds_[LOAD], !HasNetworkSaves());
    GetInputManager().SetText(FieldText(focusedField_));
}

void CCreateGameInterface::Deactivate() {
    if (active_ == 0) return;
    // The load screen and the failure box go first: the mode they kept is
    // the screen's own.
    loadScreen_.reset();
    messageBox_.reset();
    GetInputManager().SetInputMode(savedInputMode_);
    active_ = 0;
    RemoveWidget(artId_);
    RemoveWidget(titleId_);
    for (int32_t& id : labelIds_) RemoveWidget(id);
    for (int32_t& id : fieldIds_) RemoveWidget(id);
    for (int32_t& id : buttonIds_) RemoveWidget(id);
    // The id belonged to a field that has just been removed.
    focusedField_ = -1;
}
