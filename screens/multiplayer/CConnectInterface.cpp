/*
 * Runs the host's view of its players as a set of widgets whose ids are kept in the object, with
 * -1 standing for no widget. Activate builds them, and Update then compares the session's players
 * with the shown lines, takes the window's messages and copies the typed text into the chat entry,
 * in that order. Presses, chat sends and the answer to the kick question arrive as messages, so
 * they take effect in HandleMessages. Kick and Accept dim the screen, and the answer to the
 * question lifts the dimming.
 */
#include "screens/multiplayer/CConnectInterface.h"

#include <cstdio>
#include <cstring>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "net/session/cServerObject.h"
#include "net/session/sNetPlayer.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/WindowPattern.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "screens/multiplayer/SessionWork.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"
#include "ui/cInterfaceScrollingDM.h"

namespace {

constexpr const char* OWNER = "CConnectInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8404;
constexpr int32_t TEXT_TITLE = 471;
constexpr int32_t TEXT_OWN_ADDRESS = 472;
constexpr int32_t TEXT_LISTEN = 473;
constexpr int32_t TEXT_ACCEPT = 474;
constexpr int32_t TEXT_CHAT = 475;
constexpr int32_t TEXT_KICK = 1032;
constexpr int32_t SOUND_BUTTON = 1;
constexpr int32_t SOUND_LISTEN = 5;
constexpr int32_t LINE_X = 360;
constexpr int32_t LINE_TOPS[CConnectInterface::PLAYER_LINES] = {195, 243, 290, 338, 385};
constexpr int32_t KICK_X = 252;
constexpr int32_t KICK_TOPS[CConnectInterface::PLAYER_LINES] = {185, 233, 280, 328, 375};
constexpr sChatScrollPictures CHAT_PICTURES = {"connect_scrollA.bmp", "connect_scrollA_up.bmp",
                                               "connect_scrollB.bmp", "connect_scrollB_D.bmp"};

// Null when there is no session or when the current one is not a cServerObject, since dynamic_cast
// passes a null pointer through; callers test the result before they use it.
cServerObject* HostSession() { return dynamic_cast<cServerObject*>(CurrentSession()); }

int32_t AddLine(const std::string& text, int32_t x, int32_t y) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? ShowNewWidget(interface->AddString(text.c_str(), x, y, 0, nullptr, 400, 400, 0))
                                : -1;
}

}  // namespace

CConnectInterface::CConnectInterface()
    : ownerType_(CArbitrateInterface::OWN_TYPE), ownerId_(CArbitrateInterface::OWN_ID) {
    // The array's own initialiser leaves zeros, so -1 is written here. The line positions are set
    // once and last through each Activate and Deactivate.
    buttonIds_.fill(-1);
    for (int32_t line = 0; line < PLAYER_LINES; ++line) {
        lines_[static_cast<size_t>(line)].x = LINE_X;
        lines_[static_cast<size_t>(line)].y = LINE_TOPS[line];
    }
}

CConnectInterface::~CConnectInterface() { Deactivate(); }

void CConnectInterface::SetOwner(int32_t type, int32_t id) {
    ownerType_ = type;
    ownerId_ = id;
}

int32_t CConnectInterface::GetButtonId(int32_t slot) const {
    return slot >= 0 && slot < BUTTON_COUNT ? buttonIds_[static_cast<size_t>(slot)] : -1;
}

int32_t CConnectInterface::GetPlayerLineId(int32_t line) const {
    return line >= 0 && line < PLAYER_LINES ? lines_[static_cast<size_t>(line)].id : -1;
}

const std::string& CConnectInterface::GetPlayerLineText(int32_t line) const {
    static const std::string none;
    return line >= 0 && line < PLAYER_LINES ? lines_[static_cast<size_t>(line)].text : none;
}

cInterfaceScrollingDM* CConnectInterface::GetChatPanel() const { return ChatPanelOf(chat_.panelId); }

// Fills one slot and raises buttonCount_, which SetDimmed uses as the upper end of its loop. That
// works because Activate makes the slots in rising order: kick 0 to 4, listen 5, Accept 6. A press
// comes back to this window with the widget's id as sender, which PressButton looks up in
// buttonIds_.
void CConnectInterface::MakeButton(int32_t slot, const char* highlight, const char* normal, const char* disabled,
                                   int32_t x, int32_t y, int32_t width, int32_t height, int32_t caption,
                                   int32_t tooltip, int32_t kind, int32_t sound) {
    sScreenButton button =
        PictureButton(highlight, normal, x, y, width, height, GAMEMESSAGE_BUTTON_PRESSED, OWN_TYPE, OWN_ID);
    button.disabled = disabled;
    button.kind = kind;
    button.captionText = caption;
    button.captionFont = 1;
    button.clickSound = sound;
    const int32_t id = AddScreenButton(button);
    buttonIds_[static_cast<size_t>(slot)] = id;
    if (tooltip >= 0) {
        if (cInterfaceManager* interface = ScreenInterface()) {
            if (cInterfaceObject* widget = interface->GetObject(id)) widget->SetTooltip(ScreenText(tooltip).c_str());
        }
    }
    ++buttonCount_;
}

void CConnectInterface::Activate() {
    if (active_ != 0) return;
    active_ = 1;
    dimmed_ = 0;
    cInputManager& input = GetInputManager();
    // Read before the text mode is set, or Deactivate would restore the text mode itself.
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_TEXT);
    // The entry line starts empty: text typed before the screen opened is
    // neither shown nor sent by the first Update's accept.
    input.SetText("");
    buttonCount_ = 0;
    // A count of -1 differs from the 0 of an absent session, so the RefreshPlayerLines call below
    // builds all five lines even when there are no players.
    shownPlayerCount_ = -1;
    darkenAreaId_ = -1;
    backgroundId_ = AddScreenArt(OWNER, "connect.bmp", 0, 0, 800, 600, BACKGROUND_KEY);
    const cNetworkObject* session = CurrentSession();
    if (cInterfaceManager* interface = ScreenInterface()) {
        titleId_ = ShowNewWidget(interface->AddString(ScreenText(TEXT_TITLE).c_str(), 200, 77, 2, nullptr, 400, 50, 1));
        char own[128];
        std::snprintf(own, sizeof own, "%s (%s %s)", session != nullptr ? session->GetPlayerName().c_str() : "",
                      ScreenText(TEXT_OWN_ADDRESS).c_str(), session != nullptr ? session->GetLocalIpText().c_str() : "");
        ownLineId_ = AddLine(own, LINE_X, 146);
    }
    for (int32_t line = 0; line < PLAYER_LINES; ++line) {
        const std::string stem = "connect_kick" + std::to_string(line + 1);
        MakeButton(KICK_BUTTON + line, (stem + "_on.bmp").c_str(), (stem + ".bmp").c_str(),
                   (stem + "_deact.bmp").c_str(), KICK_X, KICK_TOPS[line], 40, 37, -1, TEXT_KICK, 0, SOUND_BUTTON);
    }
    listenCaptionId_ = AddColouredText(ScreenText(TEXT_LISTEN).c_str(), 346, 434, 1, 200, 200, 0, 255, 255, 255);
    MakeButton(LISTEN_BUTTON, "connect_listen_on.bmp", "connect_listen.bmp", "connect_listen.bmp", 304, 427, 28, 24,
               -1, -1, 1, SOUND_LISTEN);
    const cServerObject* host = HostSession();
    listenLatched_ = host != nullptr && host->IsListening() ? 1 : 0;
    if (listenLatched_ != 0) ShowButtonHighlighted(buttonIds_[LISTEN_BUTTON], true);
    MakeButton(ACCEPT_BUTTON, "connect_accept_on.bmp", "connect_accept.bmp", "connect_accept.bmp", 649, 498, 127, 68,
               TEXT_ACCEPT, -1, 0, SOUND_BUTTON);
    RefreshPlayerLines();
    chat_ = AddChatBlock(CHAT_PICTURES, TEXT_CHAT, OWN_TYPE, OWN_ID);
}

// Needs a built screen, because the own panel is looked up through the chat block that Activate
// makes. The game state then points at a panel this screen owns, a link that Deactivate has to
// cut.
void CConnectInterface::SetChatPanel(cInterfaceScrollingDM* panel) {
    cInterfaceScrollingDM* own = GetChatPanel();
    if (panel == nullptr || own == nullptr) return;
    own->CopyLinesFrom(*panel);
    if (sGameState* state = GetGameState()) state->messagePanel = own;
}

// Builds the wanted texts first and touches widgets only when the count or one of the texts
// differs from what is shown, so an unchanged frame costs no rebuild. A change redraws all five
// lines. Players beyond the fifth get no line, though the count includes them.
void CConnectInterface::RefreshPlayerLines() {
    const cNetworkObject* session = CurrentSession();
    const int32_t count = session != nullptr ? session->GetPlayerCount() : 0;
    std::array<std::string, PLAYER_LINES> texts;
    for (int32_t line = 0; line < PLAYER_LINES && line < count; ++line) {
        if (const sNetPlayer* player = session->GetPlayer(line)) {
            char text[96];
            std::snprintf(text, sizeof text, "%s (IP Address: %s)", player->name, player->ip);
            texts[static_cast<size_t>(line)] = text;
        }
    }
    // A player who leaves as another joins leaves the count as it was.
    bool same = count == shownPlayerCount_;
    for (int32_t line = 0; same && line < PLAYER_LINES; ++line) {
        same = texts[static_cast<size_t>(line)] == lines_[static_cast<size_t>(line)].text;
    }
    if (same) return;
    shownPlayerCount_ = count;
    for (int32_t line = 0; line < PLAYER_LINES; ++line) {
        sPlayerLine& shown = lines_[static_cast<size_t>(line)];
        RemoveWidget(shown.id);
        shown.text = texts[static_cast<size_t>(line)];
        shown.id = AddLine(shown.text, shown.x, shown.y);
        SetButtonDisabled(buttonIds_[static_cast<size_t>(KICK_BUTTON + line)], shown.text.empty());
    }
}

void CConnectInterface::Update() {
    if (active_ == 0) return;
    RefreshPlayerLines();
    HandleMessages();
    if (active_ == 0) return;
    if (confirmation_) confirmation_->Update();
    FollowChatEntry();
}

void CConnectInterface::HandleMessages() {
    sGameMessage message;
    while (TakeWindowMessage(message, OWN_TYPE, OWN_ID) != 0) {
        switch (message.code) {
            case GAMEMESSAGE_ACCEPT:
                if (message.senderType == OWN_TYPE && message.senderId == OWN_ID) SendChatEntry(chat_);
                break;
            case GAMEMESSAGE_BUTTON_PRESSED:
                if (message.senderType == ADDRESS_INTERFACE) PressButton(message.senderId);
                break;
            // CLOSE is taken here as an answer to the kick question, not as a request to close
            // this screen.
            case GAMEMESSAGE_CLOSE:
                CloseQuestion(message);
                break;
            default:
                break;
        }
    }
}

void CConnectInterface::PressButton(int32_t senderId) {
    // A button that was never made holds -1, so a sender of -1 would otherwise match the first
    // such slot.
    if (senderId == -1) return;
    for (int32_t line = 0; line < PLAYER_LINES; ++line) {
        if (senderId == buttonIds_[static_cast<size_t>(KICK_BUTTON + line)]) {
            AskToKick(line);
            return;
        }
    }
    if (senderId == buttonIds_[LISTEN_BUTTON]) {
        listenLatched_ = listenLatched_ != 0 ? 0 : 1;
        if (cServerObject* host = HostSession()) host->SetListening(listenLatched_ != 0);
    } else if (senderId == buttonIds_[ACCEPT_BUTTON]) {
        // Dimming disables the buttons while the owner's reaction is awaited; the screen does not
        // close itself.
        SetDimmed(true);
        PostScreenMessage(OWN_TYPE, OWN_ID, ownerType_, ownerId_, GAMEMESSAGE_CLOSE);
    }
}

void CConnectInterface::AskToKick(int32_t line) {
    const cNetworkObject* session = CurrentSession();
    const sNetPlayer* player = session != nullptr ? session->GetPlayer(line) : nullptr;
    if (player == nullptr) return;
    // The address is kept instead of the line number, since players can move up while the question
    // is open. The buffer holds 15 characters and the terminator, enough for a dotted IPv4
    // address.
    std::snprintf(kickTarget_, sizeof kickTarget_, "%s", player->ip);
    SetDimmed(true);
    CConfirmationInterface::Ask(confirmation_, OWN_TYPE, OWN_ID, GAMEMESSAGE_CLOSE, ScreenText(TEXT_KICK).c_str());
}

// Tells the two answers apart by sender: the box itself means yes, its Cancel widget means no, and
// a CLOSE from elsewhere leaves the question open. Either answer takes the box down and lifts the
// dimming before a player is looked for.
void CConnectInterface::CloseQuestion(const sGameMessage& message) {
    if (!confirmation_ || !confirmation_->IsActive()) return;
    const bool accepted = message.senderType == confirmation_->ownType && message.senderId == confirmation_->ownId;
    const bool cancelled = message.senderType == ADDRESS_INTERFACE && message.senderId == confirmation_->cancelId;
    if (!accepted && !cancelled) return;
    confirmation_->Deactivate();
    SetDimmed(false);
    if (!accepted) return;
    cServerObject* host = HostSession();
    if (host == nullptr) return;
    // Finds the player afresh by address. If the question was about index 3 and the player at
    // index 1 has left since, the target may now be at index 2 and is still found; if the target
    // has left, no address matches and nothing happens. The first match ends the search.
    for (int32_t index = 0; index < host->GetPlayerCount(); ++index) {
        const sNetPlayer* player = host->GetPlayer(index);
        if (player == nullptr || std::strncmp(player->ip, kickTarget_, sizeof kickTarget_) != 0) continue;
        // Copied because the pointer comes from the host's list, which the two calls below may
        // change.
        const sNetPlayer kicked = *player;
        host->AddToKickList(kicked.ip);
        host->KickPlayer(kicked);
        return;
    }
}

void CConnectInterface::SetDimmed(bool dimmed) {
    dimmed_ = dimmed ? 1 : 0;
    DarkenScreen(darkenAreaId_, dimmed);
    for (int32_t slot = 0; slot < buttonCount_ && slot < BUTTON_COUNT; ++slot) {
        SetButtonDisabled(buttonIds_[static_cast<size_t>(slot)], dimmed);
    }
    if (!dimmed) {
        // Lifting the dimming has just enabled all the buttons, including kick buttons beside
        // empty lines. The -1 forces a full refresh, which disables those again.
        shownPlayerCount_ = -1;
        RefreshPlayerLines();
    }
}

void CConnectInterface::FollowChatEntry() {
    cInputManager& input = GetInputManager();
    const std::string typed = input.GetText();
    const std::string text = PrintableChatText(typed);
    if (text != typed) input.SetText(text);
    SetFieldText(chat_.entryId, text);
    // With text entry off, a send is requested by message. HandleMessages has already run in this
    // Update, so the chat line goes out in the next one.
    if (!input.IsTextEntryOn()) PostScreenMessage(OWN_TYPE, OWN_ID, OWN_TYPE, OWN_ID, GAMEMESSAGE_ACCEPT);
}

void CConnectInterface::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    GetInputManager().SetInputMode(savedInputMode_);
    sGameState* state = GetGameState();
    // The state's panel is cleared only if it is this screen's, so a panel set by another window
    // stays. This comes before RemoveChatBlock because the own panel is looked up through the chat
    // block.
    if (state != nullptr && state->messagePanel != nullptr && state->messagePanel == GetChatPanel()) {
        state->messagePanel = nullptr;
    }
    for (int32_t* id : {&backgroundId_, &titleId_, &listenCaptionId_, &ownLineId_, &darkenAreaId_}) RemoveWidget(*id);
    RemoveChatBlock(chat_);
    for (sPlayerLine& line : lines_) RemoveWidget(line.id);
    for (int32_t& id : buttonIds_) RemoveWidget(id);
    confirmation_.reset();
}
