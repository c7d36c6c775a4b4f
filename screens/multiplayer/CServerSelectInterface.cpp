/*
 * Runs the join screen on the game thread while two worker threads search for hosts and connect.
 * Activate resets the shared words, builds the widgets and starts the search. Update then compares
 * the words with what it last saw, rebuilds the list, handles messages, follows the join and feeds
 * typed text to the focused field. Connect hands a copy of the address to the join thread, whose
 * status comes back through joinStatus as progress, success or the text number of a failure.
 * Deactivate waits for both threads before it takes the widgets away.
 */
#include "screens/multiplayer/CServerSelectInterface.h"

#include <cstdio>
#include <cstring>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "net/session/cNetworkObject.h"
#include "net/session/eNetState.h"
#include "platform/gfx/GfxTypes.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/CMultiplayerInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "screens/multiplayer/SessionWork.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingBox.h"

namespace {

constexpr const char* OWNER = "CServerSelectInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr int32_t LIST_FONT = 1;
constexpr int32_t BUTTON_FONT = 1;
constexpr int32_t START_LOBBY = 3;
constexpr int32_t TEXT_PING = 522;
constexpr int32_t TEXT_CONNECTING = 770;
constexpr int32_t TEXT_SEARCHING = 773;
constexpr int32_t TEXT_NONE_FOUND = 774;

cInterfaceScrollingBox* ListOf(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? dynamic_cast<cInterfaceScrollingBox*>(interface->GetObject(id)) : nullptr;
}

// Relies on the order of the status values: the steps of a join run from JOIN_CONNECTING to
// JOIN_DONE, and larger values are failures, which FollowJoin shows as text numbers.
bool IsJoinProgress(int32_t status) {
    return status >= sServerSelectShared::JOIN_CONNECTING && status <= sServerSelectShared::JOIN_DONE;
}

}  // namespace

CServerSelectInterface::CServerSelectInterface() = default;

CServerSelectInterface::~CServerSelectInterface() { Deactivate(); }

int32_t CServerSelectInterface::GetButtonId(int32_t button) const { return WidgetIdAt(buttonIds_, button); }

int32_t CServerSelectInterface::GetFieldId(int32_t field) const { return WidgetIdAt(fieldIds_, field); }

void CServerSelectInterface::MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x,
                                        int32_t width, int32_t caption) {
    sScreenButton button;
    button.highlight = highlight;
    button.normal = normal;
    button.disabled = normal;
    button.x = x;
    button.y = 437;
    button.width = width;
    button.height = 68;
    button.code = GAMEMESSAGE_BUTTON_PRESSED;
    button.ownerType = OWN_TYPE;
    button.ownerId = OWN_ID;
    button.captionText = caption;
    button.captionFont = BUTTON_FONT;
    buttonIds_[static_cast<size_t>(index)] = AddScreenButton(button);
}

void CServerSelectInterface::Activate() {
    if (active_ != 0) return;
    busy_ = 0;
    joining_ = 0;
    joined_ = 0;
    cInputManager& input = GetInputManager();
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_TEXT);
    input.BeginTextEntry();
    active_ = 1;
    sServerSelectShared& shared = ServerSelectShared();
    // Both words are reset before the search starts and the list is built, or the first list would
    // show the last visit's result. A count of -1 means that no search has reported yet.
    shared.joinStatus.store(sServerSelectShared::JOIN_IDLE);
    shared.serverCount.store(-1);

    artId_ = AddScreenArt(OWNER, "serverselect.bmp", 138, 40, 531, 521, BACKGROUND_KEY);
    titleId_ = AddScreenTitle(502, 90, 0);
    labelIds_[PLAYER_NAME] = AddEntryLabel(503, 254, 126);
    fieldIds_[PLAYER_NAME] = AddEntryField(254, 152, OWN_TYPE, OWN_ID, false);
    labelIds_[PASSWORD] = AddEntryLabel(504, 254, 176);
    fieldIds_[PASSWORD] = AddEntryField(254, 202, OWN_TYPE, OWN_ID, true);
    labelIds_[ADDRESS] = AddEntryLabel(505, 254, 247);
    fieldIds_[ADDRESS] = AddEntryField(430, 247, OWN_TYPE, OWN_ID, false);
    focusedField_ = fieldIds_[PLAYER_NAME];
    SetFieldFocus(focusedField_, true);

    // The lines follow the Field order, name then password, and the limit of two keeps the index
    // off the address field.
    const std::vector<std::string> lines = ReadEntryFile(ENTRY_FILE, 2);
    for (size_t line = 0; line < lines.size(); ++line) SetFieldText(fieldIds_[line], lines[line]);
    // EditFocusedField copies the input manager's text into the focused field, so the name must be
    // put there too or the first Update would overwrite it.
    if (!lines.empty()) input.SetText(lines.front());

    cSystemServices* services = GetSystemServices();
    if (services != nullptr && services->IsClient()) {
        // Raised before the start, so no frame takes a running search for an idle one. A failed
        // start lowers it again, since Connect and Cancel both wait for it.
        shared.searchBusy.store(true);
        if (!searchThread_.Start(SearchServers)) shared.searchBusy.store(false);
    }
    BuildServerList();
    MakeButton(CONNECT, "SelectConnectOn.bmp", "SelectConnect.bmp", 277, 123, 506);
    MakeButton(CANCEL, "SelectCancelOn.bmp", "SelectCancel.bmp", 411, 127, 507);
    SetButtonDisabled(buttonIds_[CONNECT], true);
    darkenAreaId_ = -1;
}

// Makes the list anew from the shared words. A join under way goes before the search result, so
// the server rows give way to one progress row. Only server rows get an entry in rowAddresses_; a
// progress or notice row therefore never counts as selected.
void CServerSelectInterface::BuildServerList() {
    RemoveWidget(listId_);
    rows_.clear();
    rowAddresses_.clear();
    const sServerSelectShared& shared = ServerSelectShared();
    const int32_t status = shared.joinStatus.load();
    const int32_t count = shared.serverCount.load();
    bool selectable = false;
    if (IsJoinProgress(status)) {
        rows_.push_back(ScreenText(TEXT_CONNECTING + status));
    } else if (count == -1) {
        rows_.push_back(ScreenText(TEXT_SEARCHING));
    } else if (count == 0) {
        rows_.push_back(ScreenText(TEXT_NONE_FOUND));
    } else if (count > 0) {
        selectable = true;
        const std::string ping = ScreenText(TEXT_PING);
        for (int32_t i = 0; i < count && i < sServerSelectShared::MAX_SERVERS; ++i) {
            const auto& stored = shared.serverAddress[static_cast<size_t>(i)];
            const std::string address(stored.data(), strnlen(stored.data(), stored.size()));
            char tail[96];
            std::snprintf(tail, sizeof tail, " (%s %d)", ping.c_str(),
                          static_cast<int>(shared.serverPing[static_cast<size_t>(i)].load()));
            rows_.push_back(address + tail);
            rowAddresses_.push_back(address);
        }
    }
    lastSelection_ = -1;
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return;
    auto list = std::make_unique<cInterfaceScrollingBox>();
    list->SetFont(interface->GetFont(LIST_FONT));
    std::vector<const char*> texts;
    // The pointers lead into rows_, so they are taken only once it is complete; adding a row
    // afterwards could move the strings.
    for (const std::string& row : rows_) texts.push_back(row.c_str());
    list->SetLines(texts.data(), static_cast<int32_t>(texts.size()));
    list->SetMouseSelection(selectable);
    list->SetX(266);
    list->SetY(310);
    list->SetWidth(277);
    list->SetHeight(97);
    list->SetFillColour(MakeColor16(0, 255, 0));
    list->SetTextFillColour(MakeColor16(0, 255, 0));
    list->SetTextColour(MakeColor16(129, 196, 235));
    list->SetSelectedTextColour(MakeColor16(255, 255, 255));
    list->SetUpButton(InterfacePicture("SelectScrollA.bmp").c_str(), InterfacePicture("SelectScrollAup.bmp").c_str(),
                      566, 286);
    list->SetDownButton(InterfacePicture("LoadScrollDown.bmp").c_str(),
                        InterfacePicture("LoadScrollDown_on.bmp").c_str(), 566, 401);
    list->SetButtonSize(21, 16);
    list->SetLeftMargin(10);
    list->SetClipRect(platform::gfx::Rect{0, 0, 800, 600});
    list->SetMessageCode(GAMEMESSAGE_LIST_PRESSED);
    list->SetOwner(OWN_ID, OWN_TYPE);
    listId_ = interface->AddObject(std::move(list));
    ShowNewWidget(listId_);
}

int32_t CServerSelectInterface::SelectedRow() const {
    const cInterfaceScrollingBox* list = ListOf(listId_);
    const int32_t row = list != nullptr ? list->GetSelectedLine() : -1;
    return row >= 0 && static_cast<size_t>(row) < rowAddresses_.size() ? row : -1;
}

// Keeps the choice by address and not by row number, since a new result may list the hosts
// differently. The address is copied first because BuildServerList clears rowAddresses_. If the
// host is gone, no row is selected again.
void CServerSelectInterface::RebuildKeepingSelection() {
    const int32_t selected = SelectedRow();
    const std::string address = selected >= 0 ? rowAddresses_[static_cast<size_t>(selected)] : std::string();
    BuildServerList();
    if (selected < 0) return;
    for (size_t row = 0; row < rowAddresses_.size(); ++row) {
        if (rowAddresses_[row] != address) continue;
        if (cInterfaceScrollingBox* list = ListOf(listId_)) list->SetSelection(static_cast<int32_t>(row));
        // Recorded as already seen, so FollowSelection does not take it for a new click and move
        // the focus to the address field.
        lastSelection_ = static_cast<int32_t>(row);
        return;
    }
}

void CServerSelectInterface::Update() {
    if (active_ == 0) return;
    sServerSelectShared& shared = ServerSelectShared();
    const int32_t count = shared.serverCount.load();
    if (count != lastSeenCount_) {
        lastSeenCount_ = count;
        // A count of 0 or more means that the search has reported, so its thread can be joined.
        if (count >= 0) searchThread_.Join();
        RebuildKeepingSelection();
    }
    if (messageBox_) messageBox_->PollExit();
    HandleMessages();
    if (active_ == 0) return;
    FollowJoin();
    // Busy stops the editing below but not the steps above: the failure box must still be polled
    // and the join still followed.
    if (busy_ != 0) return;
    // Comes before the editing step, which then copies an address chosen in the list into its
    // field in the same frame.
    FollowSelection();
    const std::vector<int32_t> cycle(fieldIds_.begin(), fieldIds_.end());
    focusedField_ = EditFocusedField(focusedField_, cycle);
    // A join never overlaps the search: Connect waits for the search's end.
    const bool ready = joining_ == 0 && !shared.searchBusy.load() && !FieldText(fieldIds_[PLAYER_NAME]).empty() &&
                       IsDottedAddress(FieldText(fieldIds_[ADDRESS]));
    SetButtonDisabled(buttonIds_[CONNECT], !ready);
    cInputManager& input = GetInputManager();
    // Text entry that has gone off counts as a press of Connect. The press is posted, so
    // HandleButton tests the button again when it reads the message on a later frame. Entry then
    // starts anew with the focused field's text.
    if (input.IsTextEntryOn()) return;
    if (ready) PostScreenMessage(OWN_TYPE, buttonIds_[CONNECT], OWN_TYPE, OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    input.BeginTextEntry();
    input.SetText(FieldText(focusedField_));
}

void CServerSelectInterface::FollowJoin() {
    sServerSelectShared& shared = ServerSelectShared();
    const int32_t status = shared.joinStatus.load();
    if (status > sServerSelectShared::JOIN_DONE) {
        joinThread_.Join();
        ShowError(status);
        // Back to idle, or the next frame would raise the box again. joining_ stays set, which
        // keeps Connect disabled.
        shared.joinStatus.store(sServerSelectShared::JOIN_IDLE);
        return;
    }
    if (!IsJoinProgress(status)) return;
    BuildServerList();
    // joined_ lets the two messages below go out once, even if later frames still find the status
    // at JOIN_DONE.
    if (status != sServerSelectShared::JOIN_DONE || joined_ != 0) return;
    // The join thread is at its end; the main menu closes the menus and
    // opens the lobby.
    joined_ = 1;
    joinThread_.Join();
    PostScreenMessage(OWN_TYPE, OWN_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID, GAMEMESSAGE_CLOSE);
    PostScreenMessage(OWN_TYPE, OWN_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID, GAMEMESSAGE_START_NETGAME,
                      START_LOBBY);
}

void CServerSelectInterface::FollowSelection() {
    const int32_t selected = SelectedRow();
    cInputManager& input = GetInputManager();
    if (selected != lastSelection_) {
        lastSelection_ = selected;
        if (selected < 0) return;
        SetFieldFocus(focusedField_, false);
        focusedField_ = fieldIds_[ADDRESS];
        SetFieldFocus(focusedField_, true);
        input.SetText(rowAddresses_[static_cast<size_t>(selected)]);
        return;
    }
    if (selected >= 0 && rowAddresses_[static_cast<size_t>(selected)] != input.GetText()) {
        if (cInterfaceScrollingBox* list = ListOf(listId_)) list->SetSelection(-1);
        lastSelection_ = -1;
    }
}

void CServerSelectInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active_ != 0 && queue->GetMessage(message, OWN_TYPE, OWN_ID) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_BUTTON_PRESSED) {
            HandleButton(message);
        } else if (message.code == GAMEMESSAGE_EDIT_CLICKED && busy_ == 0) {
            focusedField_ = FocusClickedField(focusedField_, message.senderId);
        }
    }
}

void CServerSelectInterface::HandleButton(const sGameMessage& message) {
    if (message.senderId == buttonIds_[CONNECT]) {
        // Tested again here, as a press may still be in the queue when the screen has become busy
        // or the entries have changed.
        if (busy_ == 0 && !IsButtonDisabled(buttonIds_[CONNECT])) Connect();
    } else if (message.senderId == buttonIds_[CANCEL]) {
        if (busy_ == 0) Cancel();
    }
}

void CServerSelectInterface::Connect() {
    SetBusy(true);
    joining_ = 1;
    if (CurrentSession() == nullptr) {
        ShowError(JOIN_TEXT_NO_NETWORK);
        return;
    }
    SetLockedSessionState(NETSTATE_IDLE);
    std::string name = FieldText(fieldIds_[PLAYER_NAME]);
    const std::string password = FieldText(fieldIds_[PASSWORD]);
    WithSession([&name, &password](cNetworkObject& session) {
        session.SetPlayerName(name);
        // Read back so that the field and the file hold the name as the session has it.
        name = session.GetPlayerName();
        session.SetSessionPassword(password);
    });
    SetFieldText(fieldIds_[PLAYER_NAME], name);
    // The password is never written.
    WriteEntryFile(ENTRY_FILE, {name, ""});
    const std::string address = FieldText(fieldIds_[ADDRESS]);
    const uint32_t limit = joinLimitMs_;
    // Set before the thread starts, so the thread's first report cannot be overwritten. The lambda
    // holds copies of the address and the limit, so a later edit or SetJoinLimit does not reach a
    // running join.
    ServerSelectShared().joinStatus.store(sServerSelectShared::JOIN_CONNECTING);
    joinThread_.Start([address, limit]() { JoinServer(address, limit); });
}

// Ignored while the search runs; its thread is joined before the network is stopped. The screen is
// not closed here: a message to the multiplayer menu asks for that.
void CServerSelectInterface::Cancel() {
    if (ServerSelectShared().searchBusy.load()) return;
    searchThread_.Join();
    if (cSystemServices* services = GetSystemServices()) services->StopNetwork();
    PostScreenMessage(OWN_TYPE, OWN_ID, CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID,
                      GAMEMESSAGE_CLOSE);
}

void CServerSelectInterface::SetBusy(bool busy) {
    busy_ = busy ? 1 : 0;
    DarkenScreen(darkenAreaId_, busy);
    for (const int32_t id : buttonIds_) SetButtonDisabled(id, busy);
}

// The box is made once and reused. Its reply goes to the multiplayer menu with the code that
// Cancel posts, so a failure and a cancel leave the screen by the same way.
void CServerSelectInterface::ShowError(int32_t text) {
    SetBusy(true);
    if (!messageBox_) messageBox_ = std::make_unique<CMessageInterface>();
    messageBox_->Show(ScreenText(text).c_str());
    messageBox_->ownerType = CMultiplayerInterface::OWN_TYPE;
    messageBox_->ownerId = CMultiplayerInterface::OWN_ID;
    messageBox_->replyCode = GAMEMESSAGE_CLOSE;
}

// The order matters: both threads end before searchBusy is cleared, so neither can change the
// shared words afterwards, and before the network is stopped at the end.
void CServerSelectInterface::Deactivate() {
    if (active_ == 0) return;
    searchThread_.Join();
    joinThread_.Join();
    ServerSelectShared().searchBusy.store(false);
    // The failure box goes first: the mode it kept is the screen's own.
    messageBox_.reset();
    GetInputManager().SetInputMode(savedInputMode_);
    active_ = 0;
    RemoveWidget(artId_);
    RemoveWidget(darkenAreaId_);
    RemoveWidget(titleId_);
    for (int32_t& id : labelIds_) RemoveWidget(id);
    for (int32_t& id : fieldIds_) RemoveWidget(id);
    RemoveWidget(listId_);
    for (int32_t& id : buttonIds_) RemoveWidget(id);
    focusedField_ = -1;
    // A joining side that did not join is of no further use: the next visit
    // starts a fresh one.
    cSystemServices* services = GetSystemServices();
    if (joined_ == 0 && services != nullptr && services->IsClient()) services->StopNetwork();
}
