/*
 * Shows the single-player menu and turns button messages into opening the roster, opening the load
 * screen or returning to the main menu. Update drives it all: it empties the menu's message queue,
 * then updates whichever child screens exist. The children's requests arrive in that same queue,
 * and those to start or load a game are passed on to the game's address. The menu takes its
 * widgets down before a child opens and builds them anew when it comes back.
 */
#include "screens/frontend/CSinglePlayerInterface.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "platform/fs/FileSystem.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"
#include "screens/ingame/cLoadGameInterface.h"

namespace {

constexpr const char* OWNER = "CSinglePlayerInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
// The front-end start kinds while the roster and the load screen are up.
constexpr int32_t START_KIND_NEW_GAME = 2;
constexpr int32_t START_KIND_LOAD = 4;
// The level a new game begins on.
constexpr int32_t FIRST_LEVEL = 32;

// With no game state this answers false, so the single-player save folder is used.
bool IsNetworkGame() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->networkGame != 0;
}

void SetStartKind(int32_t kind) {
    if (sGameState* state = GetGameState()) state->gameStartKind = kind;
}

}  // namespace

CSinglePlayerInterface::CSinglePlayerInterface() = default;

CSinglePlayerInterface::~CSinglePlayerInterface() {
    Deactivate();
    loadScreen_.reset();
    roster_.reset();
}

// Gives -1 for a number outside the buttons, such as BUTTON_COUNT itself.
int32_t CSinglePlayerInterface::GetButtonId(int32_t button) const {
    return button >= 0 && button < BUTTON_COUNT ? buttonIds_[static_cast<size_t>(button)] : -1;
}

// A second call while active returns at once; otherwise the widget ids would be overwritten and
// the first set could no longer be removed.
void CSinglePlayerInterface::Activate() {
    if (active_ != 0) return;
    active_ = 1;
    dimmed_ = 0;
    // Drops an Escape press made before the menu appeared, which Update would otherwise take as a
    // press of the back button.
    cInputManager::DiscardEscapePress();
    backgroundId_ = AddScreenArt(OWNER, "SinglePlayer.bmp", 242, 162, 318, 295, BACKGROUND_KEY);
    titleId_ = AddScreenTitle(400, 200, 0);
    constexpr int32_t TYPE = ADDRESS_SINGLE_PLAYER_MENU;
    MenuAddButton(TYPE, ADDRESS_ID, buttonIds_[NEW], "SinglePlayerNewon.bmp", "SinglePlayerNew.bmp", 324, 240, 159, 57,
                  401);
    MenuAddButton(TYPE, ADDRESS_ID, buttonIds_[LOAD], "SinglePlayerLoadon.bmp", "SinglePlayerLoad.bmp", 324, 304, 159,
                  52, 402);
    MenuAddButton(TYPE, ADDRESS_ID, buttonIds_[BACK], "SinglePlayerBackon.bmp", "SinglePlayerBack.bmp", 324, 362, 159,
                  57, 403);
    // The folder is looked at only here, so a change in the saves shows on the button after the
    // next Activate.
    if (platform::ListFiles(IsNetworkGame() ? "./mpsaves" : "./savegames", "*.sav").empty()) {
        SetButtonDisabled(buttonIds_[LOAD], true);
    }
}

void CSinglePlayerInterface::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    // Presses still waiting are thrown away, so none is handled after its button is gone.
    // HandleButton calls this from within the message loop, so messages queued behind a New or
    // Load press are dropped too.
    DrainMessages(ADDRESS_SINGLE_PLAYER_MENU, ADDRESS_ID);
    RemoveWidget(backgroundId_);
    RemoveWidget(titleId_);
    for (int32_t& id : buttonIds_) RemoveWidget(id);
}

void CSinglePlayerInterface::Update() {
    // Messages go first, so a child opened by one is updated in this same call, and a load screen
    // closed by one is not updated again.
    HandleMessages();
    // Escape goes back to the main menu, as the back button does.
    if (active_ != 0) PressOnEscape(buttonIds_[BACK]);
    if (loadScreen_) loadScreen_->Update();
    if (roster_) roster_->Update();
}

void CSinglePlayerInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_SINGLE_PLAYER_MENU, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_BUTTON_PRESSED) HandleButton(message);
        if (message.code == GAMEMESSAGE_LEVEL_LOAD && roster_) {
            // Passing true keeps the party's things in the registry; false would delete them
            // before the level starts. The roster object itself is kept for the next New.
            roster_->Deactivate(true);
            Activate();
            PostScreenMessage(ADDRESS_SINGLE_PLAYER_MENU, ADDRESS_ID, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD,
                              FIRST_LEVEL);
        }
        if (message.code == GAMEMESSAGE_LOAD_GAME) {
            PostScreenMessage(ADDRESS_SINGLE_PLAYER_MENU, ADDRESS_ID, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME,
                              message.p1);
        }
        if (message.code == GAMEMESSAGE_CLOSE) {
            // The load screen was cancelled: the menu comes back.
            loadScreen_.reset();
            // Activating lists the saves again, so the load button is disabled if none are left.
            Activate();
            SetStartKind(0);
        }
    }
}

void CSinglePlayerInterface::HandleButton(const sGameMessage& message) {
    // The second test keeps a senderId of -1 from matching when there is no New button.
    if (message.senderId == buttonIds_[NEW] && buttonIds_[NEW] >= 0) {
        Deactivate();
        PostScreenMessage(ADDRESS_SINGLE_PLAYER_MENU, ADDRESS_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                          GAMEMESSAGE_SINGLE_PLAYER_CHOICE, 0);
        // Made on the first press and reused afterwards.
        if (!roster_) roster_ = std::make_unique<CRoster>();
        roster_->Activate();
        SetStartKind(START_KIND_NEW_GAME);
        // Deactivate has removed the buttons, so their ids must not be compared any further.
        return;
    }
    if (message.senderId == buttonIds_[BACK]) {
        // The menu stays up here; closing is left to the main menu, which is only told by message.
        PostScreenMessage(ADDRESS_SINGLE_PLAYER_MENU, ADDRESS_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                          GAMEMESSAGE_CLOSE);
        SetStartKind(0);
    }
    if (message.senderId == buttonIds_[LOAD]) OpenLoadScreen();
}

void CSinglePlayerInterface::OpenLoadScreen() {
    Deactivate();
    if (!loadScreen_) loadScreen_ = std::make_unique<cLoadGameInterface>();
    // The parent address is set before Activate and leads the screen's answers back to
    // HandleMessages.
    loadScreen_->parentType = ADDRESS_SINGLE_PLAYER_MENU;
    loadScreen_->parentId = ADDRESS_ID;
    loadScreen_->Activate(false);
    SetStartKind(START_KIND_LOAD);
}
