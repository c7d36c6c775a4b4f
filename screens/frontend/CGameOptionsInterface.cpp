/*
 * Runs a menu whose buttons open child screens, and takes control back when a child reports that
 * it has closed. Update reads the message queue first, then updates the children, so a child
 * opened by a press is updated in the same pass. Children are made on first use and kept until the
 * destructor, so closing one only deactivates it. While dimmed_ is set, Escape is left to the
 * child.
 */
#include "screens/frontend/CGameOptionsInterface.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "screens/frontend/CCreditsInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/frontend/CMoviesInterface.h"
#include "screens/frontend/COptionsInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/WindowPattern.h"

namespace {

constexpr const char* OWNER = "CGameOptionsInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;

constexpr sMenuButton BUTTONS[] = {
    {CGameOptionsInterface::VIEW_MOVIES, "GameOptionsViewOn.bmp", "GameOptionsView.bmp", 239, 247, 159, 52, 396},
    {CGameOptionsInterface::SETTINGS, "GameOptionsSettingsOn.bmp", "GameOptionsSettings.bmp", 239, 301, 159, 52, 397},
    {CGameOptionsInterface::CREDITS, "GameOptionsCreditsOn.bmp", "GameOptionsCredits.bmp", 407, 301, 159, 52, 398},
    {CGameOptionsInterface::HOT_KEYS, "GameOptionsHotKeyOn.bmp", "GameOptionsHotKey.bmp", 407, 247, 159, 52, 838},
    {CGameOptionsInterface::BACK, "GameOptionsBackOn.bmp", "GameOptionsBack.bmp", 322, 369, 159, 52, 399},
};

}  // namespace

// Defined here, where the child classes are complete types, as their unique_ptr members require.
CGameOptionsInterface::CGameOptionsInterface() = default;

CGameOptionsInterface::~CGameOptionsInterface() {
    Deactivate();
    movies_.reset();
    settings_.reset();
    credits_.reset();
    hotKeys_.reset();
}

// An index outside the enum's buttons gives -1 instead of reading past the array.
int32_t CGameOptionsInterface::GetButtonId(int32_t button) const {
    return button >= 0 && button < BUTTON_COUNT ? buttonIds_[static_cast<size_t>(button)] : -1;
}

void CGameOptionsInterface::Activate() {
    // Repeated calls do nothing; HandleChildClosed relies on this.
    if (active_ != 0) return;
    active_ = 1;
    dimmed_ = 0;
    // Drops an Escape pressed before the menu opened, which Update could otherwise take as a press
    // of the back button.
    cInputManager::DiscardEscapePress();
    backgroundId_ = AddScreenArt(OWNER, "GameOptions.bmp", 170, 166, 464, 295, BACKGROUND_KEY);
    titleId_ = AddScreenTitle(395, 209, 0);
    AddMenuButtons(ADDRESS_GAME_OPTIONS, ADDRESS_ID, BUTTONS, buttonIds_);
}

// Leaves the child screens alone, so the credits can run while the menu's own widgets are gone.
void CGameOptionsInterface::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    RemoveWidget(backgroundId_);
    RemoveWidget(titleId_);
    for (int32_t& id : buttonIds_) RemoveWidget(id);
}

void CGameOptionsInterface::SetDimmed(bool dimmed) {
    dimmed_ = dimmed ? 1 : 0;
    for (int32_t id : buttonIds_) SetButtonDisabled(id, dimmed);
}

void CGameOptionsInterface::Update() {
    HandleMessages();
    if (movies_) movies_->Update();
    if (settings_) settings_->Update();
    if (credits_) credits_->Update();
    if (hotKeys_) hotKeys_->Update();
    // Escape goes back to the main menu, as the back button does; while a
    // child is open the buttons are disabled and the child answers.
    if (active_ != 0 && dimmed_ == 0) PressOnEscape(buttonIds_[BACK]);
}

void CGameOptionsInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_GAME_OPTIONS, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_BUTTON_PRESSED) HandleButton(message);
        if (message.code == GAMEMESSAGE_CLOSE) HandleChildClosed();
    }
}

// The owner or reply address is set before Activate for the settings and the hot keys, on every
// opening.
void CGameOptionsInterface::HandleButton(const sGameMessage& message) {
    const int32_t sender = message.senderId;
    if (sender == buttonIds_[VIEW_MOVIES]) {
        SetDimmed(true);
        if (!movies_) movies_ = std::make_unique<CMoviesInterface>();
        movies_->Activate();
    }
    if (sender == buttonIds_[CREDITS]) {
        // The credits cover the whole screen: the menu steps aside.
        Deactivate();
        if (!credits_) credits_ = std::make_unique<CCreditsInterface>();
        credits_->Activate();
    }
    if (sender == buttonIds_[SETTINGS]) {
        SetDimmed(true);
        if (!settings_) settings_ = std::make_unique<COptionsInterface>();
        settings_->SetOwner(ADDRESS_GAME_OPTIONS, ADDRESS_ID);
        settings_->Activate();
    }
    if (sender == buttonIds_[HOT_KEYS]) {
        SetDimmed(true);
        if (!hotKeys_) hotKeys_ = std::make_unique<CHotKeyInterface>();
        hotKeys_->SetReplyAddress(ADDRESS_GAME_OPTIONS, ADDRESS_ID);
        hotKeys_->Activate();
    }
    // Back does not close this menu directly; it posts a close to the main menu.
    if (sender == buttonIds_[BACK]) {
        PostScreenMessage(ADDRESS_GAME_OPTIONS, ADDRESS_ID, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                          GAMEMESSAGE_CLOSE);
    }
}

// The close message is not checked for its sender, so whichever children exist are deactivated.
void CGameOptionsInterface::HandleChildClosed() {
    if (movies_) movies_->Deactivate();
    if (settings_) settings_->Deactivate();
    if (hotKeys_) hotKeys_->Deactivate();
    // Once the credits have been opened, this runs at the close of any child. If the menu is still
    // up, Activate returns at once; after the credits it builds the menu again.
    if (credits_) {
        credits_->Deactivate();
        Activate();
    }
    // Needed when Activate returned early or was not called: the buttons are still disabled from
    // the opening of the child.
    SetDimmed(false);
}
