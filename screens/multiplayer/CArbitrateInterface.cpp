/*
 * Runs the multiplayer lobby, where host and clients see the character slots, chat and start or
 * leave the game. Activate() builds the widgets by role, fills the slots and registers the lobby
 * link; Update() then handles messages, refreshes the slots and runs the open sub-screens. Opening
 * a sub-screen dims the lobby, and its closing message leads to SubScreenDone(), which collects
 * the answer for the current slot and undims. The shared game state points at the chat panel, and
 * Deactivate() must clear that pointer before the panel goes.
 */
#include "screens/multiplayer/CArbitrateInterface.h"

#include <cstdio>
#include <random>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "net/session/cNetworkObject.h"
#include "net/session/eNetState.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CLoadingInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/CConnectInterface.h"
#include "screens/multiplayer/CLobbyConfirmInterface.h"
#include "screens/multiplayer/CNetSelectItem2Interface.h"
#include "screens/multiplayer/CNetSelectItemInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "screens/multiplayer/LobbyLayout.h"
#include "screens/multiplayer/LobbyWorld.h"
#include "screens/multiplayer/SessionWork.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingDM.h"

namespace {

constexpr const char* OWNER = "CArbitrateInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8404;
constexpr int32_t TEXT_SESSION_LOST = 766;
constexpr int32_t TEXT_KICKED = 515;
// Share of the loading bar reached once the party is made; it starts at 0 and the first full
// Update() takes it to 1.
constexpr float PARTY_PROGRESS = 0.3f;

// Typed text as a chat line may carry it: printable characters only, at
// most the longest line.
std::string ChatText(const char* typed) {
    std::string text;
    // The limit counts characters kept, not characters typed: a tab between "a" and "b" is dropped
    // and uses up none of the length.
    for (const char* c = typed; *c != '\0' && text.size() < static_cast<size_t>(CArbitrateInterface::MAX_CHAT_LENGTH);
         ++c) {
        // Bytes from 0x80 up fail this test whether char is signed or not, as they are then either
        // negative or above 0x7E.
        if (*c >= 0x20 && *c <= 0x7E) text.push_back(*c);
    }
    return text;
}

// The loading screen's picture, either of two; chosen apart from the
// session's shared generator, whose draws every machine must keep in step.
const char* LoadingPicture() {
    // Seeded once, on the first call; later openings go on drawing from the same sequence.
    static std::minstd_rand generator(GetSystemTime());
    return (generator() & 1u) != 0 ? ".\\Data\\Interface\\Loading.bmp" : ".\\Data\\Interface\\LoadingB.bmp";
}

}  // namespace

// -1 marks a button not made, so no widget id can match these entries before Activate() has run.
CArbitrateInterface::CArbitrateInterface() {
    buttonIds_.fill(-1);
    nameButtonIds_.fill(-1);
    characterButtonIds_.fill(-1);
}

CArbitrateInterface::~CArbitrateInterface() { Deactivate(); }

int32_t CArbitrateInterface::GetButtonId(int32_t index) const { return WidgetIdAt(buttonIds_, index); }

int32_t CArbitrateInterface::GetNameButtonId(int32_t slot) const { return WidgetIdAt(nameButtonIds_, slot); }

int32_t CArbitrateInterface::GetCharacterButtonId(int32_t slot) const {
    return WidgetIdAt(characterButtonIds_, slot);
}

// The panel is found by its id on each call instead of being kept, so no pointer outlives the
// widget.
cInterfaceScrollingDM* CArbitrateInterface::GetChatPanel() const {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? ChatPanelOf(chat_.panelId) : nullptr;
}

void CArbitrateInterface::MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int32_t caption, int32_t tooltip, int32_t kind) {
    const int32_t id = AddLobbyButton(highlight, normal, x, y, width, height, kind, caption, nullptr);
    // The index is used unchecked and must lie within the button table; callers pass the button
    // constants, with the slot added for the slot buttons.
    buttonIds_[static_cast<size_t>(index)] = id;
    if (cInterfaceManager* interface = ScreenInterface()) {
        // The object is looked up again, and a button that could not be made gets no tooltip.
        if (cInterfaceObject* widget = interface->GetObject(id)) widget->SetTooltip(ScreenText(tooltip).c_str());
    }
    ++buttonCount_;
}

void CArbitrateInterface::Activate() {
    // A second opening would overwrite the saved input mode and the ids of the widgets already
    // made.
    if (active_ != 0) return;
    const bool host = IsLobbyHost();
    // The loading screen goes up before the slow work below and stays until the first Update()
    // that gets past the messages.
    if (!loadingScreen_) loadingScreen_ = std::make_unique<CLoadingInterface>();
    loadingScreen_->SetPictureName(LoadingPicture());
    loadingScreen_->Activate();
    loadingScreen_->AdvanceProgress(0.0f);
    // The request flags and the chosen save start anew, so nothing left from an earlier visit to
    // the lobby acts in this one.
    refreshRequested_ = 0;
    slotLinesRequested_ = 0;
    loadPending_ = 0;
    chosenSave_ = -1;
    leaveAccepted_ = 0;
    active_ = 1;
    dimmed_ = 0;
    cInputManager& input = GetInputManager();
    // Read before the mode is changed, since Deactivate() puts this value back.
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_TEXT);
    input.BeginTextEntry();
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_FRONT_END;
    GetFrontEndHost().Pause();
    // A character in slot 0 means that a party already exists. It is then kept, and the progress
    // step is skipped.
    if (LobbyCharacterAt(0) == nullptr) {
        MakePartyAndRoster();
        loadingScreen_->AdvanceProgress(PARTY_PROGRESS);
    }

    backgroundId_ = AddScreenArt(OWNER, "arbitrate.bmp", 0, 0, 800, 600, BACKGROUND_KEY);
    if (!host) overlayId_ = AddScreenArt(OWNER, "arbitrate_b.bmp", 644, 443, 135, 146, BACKGROUND_KEY);
    if (cInterfaceManager* interface = ScreenInterface()) {
        titleId_ = ShowNewWidget(interface->AddString(ScreenText(483).c_str(), 215, 74, 2, nullptr, 400, 50, 1));
    }
    buttonCount_ = 0;
    nameButtonIds_.fill(-1);
    characterButtonIds_.fill(-1);
    // Both roles get a leave button under the same index, so HandleButton() needs no distinction;
    // just pictures and place differ.
    if (host) {
        MakeButton(LEAVE_BUTTON, "arbitrate_logout_on.bmp", "arbitrate_logout.bmp", 648, 445, 123, 68, 484, 1016, 0);
    } else {
        MakeButton(LEAVE_BUTTON, "arbitrate_acceptB_on.bmp", "arbitrate_acceptB.bmp", 649, 498, 127, 68, 484, 1016, 0);
    }
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const sLobbySlotPlace& place = LOBBY_SLOT_PLACES[slot];
        // Picture names count from 1: slot 0 uses arbitrate_lock1.bmp and arbitrate_lock1_on.bmp.
        const std::string lock = "arbitrate_lock" + std::to_string(slot + 1);
        MakeButton(LOCK_BUTTON + slot, (lock + "_on.bmp").c_str(), (lock + ".bmp").c_str(), place.lockX, place.lockY,
                   39, 37, -1, 1012, 1);
    }
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        const sLobbySlotPlace& place = LOBBY_SLOT_PLACES[slot];
        const std::string view = "arbitrate_reject" + std::to_string(slot + 1);
        MakeButton(VIEW_BUTTON + slot, (view + "_on.bmp").c_str(), (view + ".bmp").c_str(), place.viewX, place.viewY,
                   39, 37, -1, 1013, 0);
    }
    // Has to come before the host's block below, because it resets every slot and would wipe the
    // characters and locks set there.
    FillSlots();
    cNetworkObject* session = CurrentSession();
    // Connections and start are made for the host alone; a client gets a line with the session's
    // name in their place.
    if (host) {
        MakeButton(CONNECTIONS_BUTTON, "arbitrate_connect_on.bmp", "arbitrate_connect.bmp", 330, 417, 210, 40, 485,
                   1017, 0);
        MakeButton(START_BUTTON, "arbitrate_accept_on.bmp", "arbitrate_accept.bmp", 649, 518, 127, 68, 486, 1018, 0);
        statusLineId_ = -1;
    } else if (cInterfaceManager* interface = ScreenInterface()) {
        const std::string status =
            ScreenText(477) + " " + (session != nullptr ? session->GetSessionName() : std::string());
        statusLineId_ = ShowNewWidget(interface->AddString(status.c_str(), 200, 417, 1, nullptr, 400, 50, 1));
    }
    darkenAreaId_ = -1;
    if (host) {
        for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
            const CPlayerCharacter* character = LobbyCharacterAt(slot);
            // Stops at the first slot without a character. With characters in slots 0 and 1 and
            // none in 2, the first two are locked and the rest stay as FillSlots() left them.
            if (character == nullptr) break;
            sSlot& entry = slots_[static_cast<size_t>(slot)];
            entry.characterId = character->id;
            entry.characterName = SlotText(character->name);
            entry.locked = 1;
        }
    }
    // The slots are drawn by the first Update(), not here.
    refreshRequested_ = 1;
    MakeChat();
    // A long session or player name is cut to fit: snprintf writes at most 255 characters and the
    // closing zero.
    char line[256];
    if (host) {
        std::snprintf(line, sizeof line, "%s \"%s\" %s %s.", ScreenText(762).c_str(),
                      session != nullptr ? session->GetSessionName().c_str() : "", ScreenText(763).c_str(),
                      session != nullptr ? session->GetLocalIpText().c_str() : "");
    } else {
        std::snprintf(line, sizeof line, "%s %s", session != nullptr ? session->GetPlayerName().c_str() : "",
                      ScreenText(764).c_str());
    }
    // Needs the panel that MakeChat() has just built.
    if (cInterfaceScrollingDM* panel = GetChatPanel()) panel->AddMessage(line, 0);
    if (sGameState* state = GetGameState()) state->lobbyOpen = 1;
    // Registered last, when widgets, slots and chat are in place, so whatever comes through the
    // link meets a finished screen.
    SetLobbyLink(this);
}

// Every slot begins under this machine's player name and address, but counts as its own just on
// the host.
void CArbitrateInterface::FillSlots() {
    const cNetworkObject* session = CurrentSession();
    const std::string name = session != nullptr ? SlotText(session->GetPlayerName()) : std::string();
    const std::string address = session != nullptr ? SlotText(session->GetLocalIpText()) : std::string();
    for (sSlot& slot : slots_) {
        // Assigning a fresh slot first clears character, lock and all other fields from an earlier
        // visit.
        slot = sSlot{};
        slot.playerName = name;
        slot.ownerAddress = address;
        slot.mine = IsLobbyHost() ? 1 : 0;
    }
}

void CArbitrateInterface::MakeChat() {
    const sChatScrollPictures pictures{"arbitrate_scrollB.bmp", "arbitrate_scrollB_up.bmp", "arbitrate_scrollC.bmp",
                                       "arbitrate_scrollC_D.bmp"};
    chat_ = AddChatBlock(pictures, 487, OWN_TYPE, OWN_ID);
    // The game state borrows this pointer; the panel still belongs to the interface manager under
    // the id in chat_.
    if (sGameState* state = GetGameState()) state->messagePanel = GetChatPanel();
}

// Switches the whole lobby off behind a sub-screen and on again after it.
void CArbitrateInterface::SetDimmed(bool dimmed) {
    dimmed_ = dimmed ? 1 : 0;
    DarkenScreen(darkenAreaId_, dimmed);
    for (int32_t index = 0; index < BUTTON_COUNT; ++index) {
        SetButtonDisabled(buttonIds_[static_cast<size_t>(index)], dimmed);
    }
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        SetButtonDisabled(nameButtonIds_[static_cast<size_t>(slot)], dimmed);
        SetButtonDisabled(characterButtonIds_[static_cast<size_t>(slot)], dimmed);
    }
    if (cInterfaceScrollingDM* panel = GetChatPanel()) {
        panel->SetFrozen(dimmed);
        if (!dimmed) {
            // A sub-screen may have pointed the game's messages at its own panel, so they are led
            // back to this one.
            if (sGameState* state = GetGameState()) state->messagePanel = panel;
        }
    }
    // The loops above enable all buttons alike, whatever state their slots are in. Coming from
    // SubScreenDone(), the refresh still runs in the same Update(), since messages are handled
    // before it.
    if (!dimmed) refreshRequested_ = 1;
}

void CArbitrateInterface::Update() {
    // Runs before the test of active_, so it is called even while the lobby is closed; it may also
    // change that state, hence the test after it.
    RunLoadStep();
    if (active_ == 0) return;
    if (!IsLobbyHost() && slotLinesRequested_ == 0) {
        // The flag limits a client to one refresh request per opening; Activate() clears it.
        slotLinesRequested_ = 1;
        if (cNetworkObject* session = CurrentSession()) session->Send(NETPACKET_LOBBY_REFRESH, 0, -1, nullptr, 0);
    }
    HandleMessages();
    // A message may have closed the lobby, and the steps below would then work on widgets already
    // removed.
    if (active_ == 0) return;
    if (loadingScreen_) {
        loadingScreen_->AdvanceProgress(1.0f);
        loadingScreen_.reset();
        // The game state's pointer is cleared along with the screen it referred to, so nobody
        // follows it afterwards.
        if (sGameState* state = GetGameState()) state->loadingScreen = nullptr;
    }
    if (IsLobbyHost()) FollowPlayerCount();
    if (refreshRequested_ != 0) {
        RefreshSlots();
        refreshRequested_ = 0;
    }
    // The sub-screens are updated ahead of the dimmed test: opening one dims the lobby, so behind
    // the test they would stand still.
    if (messageBox_) messageBox_->PollExit();
    if (characterList_) characterList_->Update();
    if (playerList_) playerList_->Update();
    if (connectScreen_) connectScreen_->Update();
    if (leaveBox_) leaveBox_->Update();
    if (reviewBox_) reviewBox_->Update();
    if (characterSheet_) characterSheet_->Update();
    if (dimmed_ != 0) return;
    FollowChatEntry();
    WatchSession();
}

void CArbitrateInterface::FollowChatEntry() {
    cInputManager& input = GetInputManager();
    const std::string text = ChatText(input.GetText());
    // Written back just when something was filtered out, so the input manager's text and the field
    // shown agree.
    if (text != input.GetText()) input.SetText(text);
    SetFieldText(chat_.entryId, text);
    // Text entry that has been switched off marks the line as finished. The lobby then posts to
    // itself, and the next HandleMessages() sends the line.
    if (input.IsTextEntryOn()) return;
    PostScreenMessage(OWN_TYPE, OWN_ID, OWN_TYPE, OWN_ID, GAMEMESSAGE_ACCEPT);
}

void CArbitrateInterface::WatchSession() {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->networkActive != 0) return;
    // Dimming also keeps this from repeating: Update() returns before WatchSession() while the
    // lobby is dimmed, so the box is shown once.
    SetDimmed(true);
    if (!messageBox_) messageBox_ = std::make_unique<CMessageInterface>();
    const cNetworkObject* session = CurrentSession();
    // The host cannot be kicked, so it gets the text for a lost session in any case.
    const bool kicked = !IsLobbyHost() && session != nullptr && session->GetSessionState() == NETSTATE_KICKED;
    messageBox_->Show(ScreenText(kicked ? TEXT_KICKED : TEXT_SESSION_LOST).c_str());
}

void CArbitrateInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // active_ is tested before each message is taken. Once a handler closes the lobby, the
    // remaining messages stay in the queue.
    while (active_ != 0 && queue->GetMessage(message, OWN_TYPE, OWN_ID) != GAMEMESSAGE_NONE) {
        switch (message.code) {
            case GAMEMESSAGE_ACCEPT:
                // Accepts the lobby's own message from FollowChatEntry() and ignores the same code
                // from other senders.
                if (message.senderType == OWN_TYPE && message.senderId == OWN_ID) SendChatEntry(chat_);
                break;
            case GAMEMESSAGE_BUTTON_PRESSED:
                HandleButton(message);
                break;
            case GAMEMESSAGE_CLOSE_ALL:
                // The leave box was accepted: the main menu closes the lobby.
                leaveAccepted_ = 1;
                // The lobby does not close itself here. It asks the main menu to, and
                // leaveAccepted_ tells Deactivate() what to post on the way out.
                PostScreenMessage(OWN_TYPE, OWN_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                                  GAMEMESSAGE_CLOSE);
                break;
            case GAMEMESSAGE_CLOSE:
                SubScreenDone();
                break;
            case GAMEMESSAGE_LOBBY_UPDATE:
                // The two cases divide by role: a client follows the host's start, while loading a
                // saved game is the host's choice.
                if (!IsLobbyHost()) FollowHostStart(message);
                break;
            case GAMEMESSAGE_LOAD_GAME:
                if (IsLobbyHost()) LoadChosenGame(message);
                break;
            default:
                break;
        }
    }
}

void CArbitrateInterface::HandleButton(const sGameMessage& message) {
    // A press still in the queue when a sub-screen opened is dropped, as it could open a second
    // one over the first.
    if (dimmed_ != 0) return;
    const int32_t id = message.senderId;
    // Unmade buttons hold -1, so a message with sender -1 could otherwise match one of them.
    if (id < 0) return;
    if (id == buttonIds_[LEAVE_BUTTON]) {
        OpenLeaveBox();
        return;
    }
    if (id == buttonIds_[START_BUTTON] && IsLobbyHost()) {
        StartSession();
        return;
    }
    if (id == buttonIds_[CONNECTIONS_BUTTON] && IsLobbyHost()) {
        OpenConnectScreen();
        return;
    }
    for (int32_t slot = 0; slot < SLOT_COUNT; ++slot) {
        if (id == buttonIds_[static_cast<size_t>(LOCK_BUTTON + slot)] && IsLobbyHost()) {
            ToggleLock(slot);
            return;
        }
        if (id == buttonIds_[static_cast<size_t>(VIEW_BUTTON + slot)]) {
            // A locked slot swallows the press: the button is recognised, but no sheet opens. The
            // name and character buttons below do the same.
            if (slots_[static_cast<size_t>(slot)].locked == 0) OpenCharacterSheet(slot);
            return;
        }
        if (id == nameButtonIds_[static_cast<size_t>(slot)]) {
            // Handing a slot to a player is up to the host, while the character list below opens
            // for a client too.
            if (IsLobbyHost() && slots_[static_cast<size_t>(slot)].locked == 0) OpenPlayerList(slot);
            return;
        }
        if (id == characterButtonIds_[static_cast<size_t>(slot)]) {
            if (slots_[static_cast<size_t>(slot)].locked == 0) OpenCharacterList(slot);
            return;
        }
    }
}

void CArbitrateInterface::OpenCharacterList(int32_t slot) {
    // The slot is remembered because the closing message does not say which one the list was
    // opened for; SubScreenDone() reads it back.
    currentSlot_ = slot;
    SetDimmed(true);
    if (!characterList_) characterList_ = std::make_unique<CNetSelectItemInterface>();
    characterList_->Activate();
}

void CArbitrateInterface::OpenPlayerList(int32_t slot) {
    currentSlot_ = slot;
    SetDimmed(true);
    if (!playerList_) playerList_ = std::make_unique<CNetSelectItem2Interface>();
    playerList_->Activate();
}

void CArbitrateInterface::OpenConnectScreen() {
    SetDimmed(true);
    if (!connectScreen_) connectScreen_ = std::make_unique<CConnectInterface>();
    connectScreen_->Activate();
    const sGameState* state = GetGameState();
    connectScreen_->SetChatPanel(state != nullptr ? state->messagePanel : nullptr);
}

// The caller must have checked that the connect screen exists, as it is used here without a test.
void CArbitrateInterface::CloseConnectScreen() {
    // The lines that came while the screen was open stay; the screen's own
    // panel goes with it.
    cInterfaceScrollingDM* panel = GetChatPanel();
    const cInterfaceScrollingDM* screenPanel = connectScreen_->GetChatPanel();
    if (panel != nullptr && screenPanel != nullptr) panel->CopyLinesFrom(*screenPanel);
    // Messages are led back to the lobby's panel before the other one is taken down, so the
    // pointer does not refer to a removed widget.
    if (sGameState* state = GetGameState()) state->messagePanel = panel;
    connectScreen_->Deactivate();
}

void CArbitrateInterface::OpenLeaveBox() {
    SetDimmed(true);
    // Acceptance comes back as GAMEMESSAGE_CLOSE_ALL, which HandleMessages() passes on to the main
    // menu as a close request.
    CConfirmationInterface::Ask(leaveBox_, OWN_TYPE, OWN_ID, GAMEMESSAGE_CLOSE_ALL, ScreenText(488).c_str());
}

// The closing message does not name its sub-screen here, so each is asked whether it is active.
// Deactivating keeps the object, which is why its answer can be read afterwards.
void CArbitrateInterface::SubScreenDone() {
    if (characterList_ && characterList_->IsActive()) {
        characterList_->Deactivate();
        const int32_t chosen = characterList_->GetAnswer();
        // -1 means the list was left without a choice, and the slot keeps its character.
        if (chosen != -1) ChooseCharacter(currentSlot_, static_cast<uint32_t>(chosen));
    }
    if (playerList_ && playerList_->IsActive()) {
        playerList_->Deactivate();
        GiveSlot(currentSlot_, playerList_->GetAnswer());
    }
    if (messageBox_) messageBox_->Deactivate();
    if (connectScreen_ && connectScreen_->IsActive()) CloseConnectScreen();
    if (leaveBox_) leaveBox_->Deactivate();
    if (reviewBox_ && reviewBox_->IsActive()) {
        reviewBox_->Deactivate();
        AnswerReview(currentSlot_, reviewBox_->GetAnswer() != 0);
    }
    SetDimmed(false);
    if (characterSheet_ && characterSheet_->IsActive()) CloseCharacterSheet();
}

void CArbitrateInterface::AddChatLine(const std::string& line) { ShowNetLine(line.c_str()); }

void CArbitrateInterface::Deactivate() {
    if (active_ == 0) return;
    // Cleared at the start, so a further call, such as the destructor's, returns at once.
    active_ = 0;
    GetInputManager().SetInputMode(savedInputMode_);
    sGameState* state = GetGameState();
    // Must precede RemoveChatBlock(), since the panel is looked up by its id. A pointer set to
    // some other panel is left alone.
    if (state != nullptr && state->messagePanel == GetChatPanel()) state->messagePanel = nullptr;
    for (int32_t* id : {&backgroundId_, &overlayId_, &titleId_, &statusLineId_, &startWaitId_}) RemoveWidget(*id);
    RemoveChatBlock(chat_);
    for (int32_t& id : buttonIds_) RemoveWidget(id);
    for (int32_t& id : nameButtonIds_) RemoveWidget(id);
    for (int32_t& id : characterButtonIds_) RemoveWidget(id);
    RemoveWidget(darkenAreaId_);
    messageBox_.reset();
    characterList_.reset();
    playerList_.reset();
    connectScreen_.reset();
    // Tested before the leave box is destroyed. The game's closing message goes out just when the
    // player confirmed leaving, not when the lobby closes for another reason.
    if (leaveBox_ && leaveAccepted_ != 0) {
        PostScreenMessage(ADDRESS_GAME, 0, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL);
    }
    leaveBox_.reset();
    reviewBox_.reset();
    characterSheet_.reset();
    loadingScreen_.reset();
    if (state != nullptr) {
        state->lobbyOpen = 0;
        state->loadingScreen = nullptr;
    }
    // Another lobby may have registered itself in the meantime, and its link must not be cut.
    if (GetLobbyLink() == this) SetLobbyLink(nullptr);
}
