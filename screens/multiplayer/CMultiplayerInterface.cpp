/*
 * Runs a four-button menu that opens one sub-screen at a time and takes back control when that
 * screen reports its close. Activate builds the widgets and switches the input mode; Update then
 * runs the sub-screens first and the menu's own message queue after them. Opening a screen
 * disables the buttons, and a GAMEMESSAGE_CLOSE sent to the menu deactivates both screens and
 * enables the buttons again. The sub-screens are created on first use and kept for the next
 * opening until Deactivate deletes them.
 */
#include "screens/multiplayer/CMultiplayerInterface.h"

#include "core/CommandLineLoad.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/multiplayer/CCreateGameInterface.h"
#include "screens/multiplayer/CServerSelectInterface.h"
#include "screens/multiplayer/InternetPlay.h"

namespace {

constexpr const char* OWNER = "CMultiplayerInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;

}  // namespace

// Defined here and not in the header: the unique_ptr members need the complete types of both
// sub-screens to delete them, and the header only declares those classes.
CMultiplayerInterface::CMultiplayerInterface() = default;

CMultiplayerInterface::~CMultiplayerInterface() { Deactivate(); }

int32_t CMultiplayerInterface::GetButtonId(int32_t button) const {
    return WidgetIdAt(buttonIds_, button);
}

void CMultiplayerInterface::MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t y,
                                       int32_t width, int32_t height, int32_t caption) {
    MenuAddButton(OWN_TYPE, OWN_ID, buttonIds_[static_cast<size_t>(index)], highlight, normal, x, y, width, height,
                  caption);
}

void CMultiplayerInterface::Activate() {
    if (active_ != 0) return;
    buttonsDisabled_ = 0;
    cInputManager& input = GetInputManager();
    // Read before the mode is changed, since Deactivate puts this value back; the other way round
    // the menu's own mode would be saved.
    savedInputMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_INTERFACE);
    active_ = 1;
    artId_ = AddScreenArt(OWNER, "Multiplayer.bmp", 167, 179, 467, 243, BACKGROUND_KEY);
    titleId_ = AddScreenTitle(489, 223, 0);
    const sInternetPlay& internet = GetInternetPlay();
    MakeButton(CREATE, "MultiplayerCreateOn.bmp", "MultiplayerCreate.bmp", 225, 256, 172, 63, 490);
    MakeButton(JOIN, "MultiplayerJoinOn.bmp", "MultiplayerJoin.bmp", 225, 321, 172, 63, 491);
    MakeButton(INTERNET, "MultiplayerInternetOn.bmp", "MultiplayerInternet.bmp", 407, 256, 172, 63,
               internet.installed ? CAPTION_INTERNET_INSTALLED : CAPTION_INTERNET_INSTALL);
    MakeButton(BACK, "MultiplayerBackOn.bmp", "MultiplayerBack.bmp", 407, 321, 172, 63, 492);
    // Has to come after the four MakeButton calls, because it works on the stored ids. It also
    // disables the Internet button when there is nothing to open.
    SetButtonsDisabled(false);
}

void CMultiplayerInterface::SetButtonsDisabled(bool disabled) {
    buttonsDisabled_ = disabled ? 1 : 0;
    // The order matters: with disabled false this loop enables all four buttons, and the check
    // below then takes Internet play back out. Run the other way round, the loop would undo that
    // check.
    for (const int32_t id : buttonIds_) SetButtonDisabled(id, disabled);
    // Nothing to open: Internet play stays disabled.
    if (!GetInternetPlay().IsAvailable()) SetButtonDisabled(buttonIds_[INTERNET], true);
}

void CMultiplayerInterface::Update() {
    if (active_ == 0) return;
    if (serverSelect_) serverSelect_->Update();
    if (createGame_) createGame_->Update();
    HandleMessages();
}

void CMultiplayerInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // The active flag is tested before each message, so handling stops at once if a message leads
    // to the menu being deactivated; the rest stays in the queue.
    while (active_ != 0 && queue->GetMessage(message, OWN_TYPE, OWN_ID) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_CLOSE) {
            CloseScreens();
            SetButtonsDisabled(false);
        } else if (message.code == GAMEMESSAGE_BUTTON_PRESSED) {
            HandleButton(message);
        }
    }
}

void CMultiplayerInterface::HandleButton(const sGameMessage& message) {
    // A press of a disabled button, or one queued before the buttons were
    // disabled, does nothing.
    if (buttonsDisabled_ != 0) return;
    const int32_t sender = message.senderId;
    if (sender == buttonIds_[CREATE]) {
        OpenCreateGame();
    } else if (sender == buttonIds_[JOIN]) {
        OpenServerSelect();
    } else if (sender == buttonIds_[INTERNET]) {
        HandOver();
    } else if (sender == buttonIds_[BACK]) {
        PostScreenMessage(OWN_TYPE, OWN_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID, GAMEMESSAGE_CLOSE);
    }
}

// Deactivates the screens but keeps the objects, so the next opening reuses them. It need not know
// which one was open, since a screen does nothing when deactivated while inactive.
void CMultiplayerInterface::CloseScreens() {
    if (serverSelect_) serverSelect_->Deactivate();
    if (createGame_) createGame_->Deactivate();
}

void CMultiplayerInterface::OpenCreateGame() {
    SetButtonsDisabled(true);
    if (!createGame_) createGame_ = std::make_unique<CCreateGameInterface>();
    createGame_->Activate();
    // The command line hosts a saved game: the screen's Load is pressed for
    // the player.
    if (GetCommandLineLoad().requested) {
        // Posted only after Activate, when the Load button has its id. The message carries the
        // interface address and that id as its sender, so the screen handles it like a real press.
        PostScreenMessage(ADDRESS_INTERFACE, createGame_->GetButtonId(CCreateGameInterface::LOAD),
                          CCreateGameInterface::OWN_TYPE, CCreateGameInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    }
}

void CMultiplayerInterface::OpenServerSelect() {
    // Without the joining side (a session exists already) the screen opens
    // all the same and starts no search.
    if (cSystemServices* services = GetSystemServices()) services->StartClient();
    SetButtonsDisabled(true);
    if (!serverSelect_) serverSelect_ = std::make_unique<CServerSelectInterface>();
    serverSelect_->Activate();
}

void CMultiplayerInterface::HandOver() {
    const sInternetPlay& internet = GetInternetPlay();
    if (!internet.IsAvailable()) return;
    // When the hand-over fails the menu simply stays open and usable; the game is asked to quit
    // only after it succeeded.
    if (!HandOverToInternetPlay(internet)) return;
    DebugLog("CMultiplayerInterface::HandOver : Internet play opened; the game ends.\n");
    GetFrontEndHost().RequestQuit();
}

void CMultiplayerInterface::Deactivate() {
    // This guard also protects the input mode: a second call, or the destructor of a menu that was
    // never opened, must not set a stale saved mode.
    if (active_ == 0) return;
    GetInputManager().SetInputMode(savedInputMode_);
    active_ = 0;
    RemoveWidget(artId_);
    RemoveWidget(titleId_);
    for (int32_t& id : buttonIds_) RemoveWidget(id);
    serverSelect_.reset();
    createGame_.reset();
}
