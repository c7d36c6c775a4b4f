/*
 * Suspends play behind a menu and hands control to a save, load, settings or question screen.
 * Activate pauses the host, switches input and game mode, captures the last frame and holds the
 * party; Deactivate reverses this. Opening a child sets childOpen_ and dims the menu, and the
 * child's close message deletes it and restores the menu. Resuming, loading and leaving are only
 * requested here, by messages to the game, the game bar and the conversation.
 */
#include "screens/frontend/CGamePopupInterface.h"

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "platform/fs/FileSystem.h"
#include "screens/frontend/ActorBusy.h"
#include "screens/frontend/COptionsInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "screens/ingame/CTalkInterface.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cRenderedThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

constexpr const char* OWNER = "CGamePopupInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8410;
constexpr uint32_t DARKEN_COLOUR = 0x60000000u;
// The main-menu button's question: "Do you really want to quit?".
constexpr int32_t LEAVE_QUESTION_TEXT = 819;
// The line under the save button while a fight runs: "The game cannot be
// saved while a fight goes on.", in font 0 across the button's width and
// some more, light grey as the disabled caption.
constexpr int32_t SAVE_IN_FIGHT_TEXT = 1597;
constexpr int32_t SAVE_NOTE_X = 469;
constexpr int32_t SAVE_NOTE_Y = 262;
constexpr int32_t SAVE_NOTE_WIDTH = 221;
constexpr int32_t SAVE_NOTE_HEIGHT = 40;
constexpr int32_t SAVE_NOTE_GREY = 200;
// The packet that tells the other machines a character is held (1) or free
// (0).
// In the order the buttons are made; captions in font 1.
constexpr sMenuButton BUTTONS[] = {
    {CGamePopupInterface::LOAD, "MainPopLoadOn.bmp", "MainPopLoad.bmp", 146, 187, 151, 70, 303, 1, -6},
    {CGamePopupInterface::GAME_OPTIONS, "MainPopGameOn.bmp", "MainPopGame.bmp", 140, 347, 207, 68, 306, 1, -6},
    {CGamePopupInterface::SAVE, "MainPopSaveOn.bmp", "MainPopSave.bmp", 504, 170, 151, 84, 304, 1, 6},
    {CGamePopupInterface::MAIN_MENU, "MainPopMainOn.bmp", "MainPopMain.bmp", 453, 341, 198, 74, 305, 1, 6},
    {CGamePopupInterface::RESUME, "MainPopResumeOn.bmp", "MainPopResume.bmp", 308, 489, 182, 73, 307, 1, 6},
};

cSystemServices* Services() { return GetSystemServices(); }
// Without system services this test and the next are both false, so the machine counts as neither
// server nor client.
bool IsServerMachine() { return Services() != nullptr && Services()->IsServer(); }
bool IsClientMachine() { return Services() != nullptr && Services()->IsClient(); }

bool IsNetworkGame() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->networkGame != 0;
}

// Network games and single games keep their saves in separate folders, so saves of one kind do not
// enable loading in the other. The folder is read on each call; the callers ask when the menu
// opens or its dimming changes, not in each update.
bool SavesExist() {
    return !platform::ListFiles(IsNetworkGame() ? "./mpsaves" : "./savegames", "*.sav").empty();
}

// Fills in this menu as the sender. Without a delay argument the message is posted with a delay of
// 0.
void Post(int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1 = 0, uint32_t delay = 0) {
    PostScreenMessage(ADDRESS_POPUP_MENU, CGamePopupInterface::ADDRESS_ID, recipientType, recipientId, code, p1, 0, 0,
                      0, 0, 0, delay);
}

}  // namespace

CGamePopupInterface::CGamePopupInterface() = default;

CGamePopupInterface::~CGamePopupInterface() {
    Deactivate();
    CloseChildren();
}

// Deletes the children rather than hiding them, so the next opening makes a new one. Update
// handles messages before it updates the children, so a close message does not delete a child in
// the middle of its own Update.
void CGamePopupInterface::CloseChildren() {
    saveScreen_.reset();
    loadScreen_.reset();
    settings_.reset();
    leaveQuestion_.reset();
}

int32_t CGamePopupInterface::GetButtonId(int32_t button) const {
    return button >= 0 && button < BUTTON_COUNT ? buttonIds_[static_cast<size_t>(button)] : -1;
}

void CGamePopupInterface::Activate() {
    if (active_ != 0) return;
    cInterfaceManager* interface = ScreenInterface();
    sGameState* state = GetGameState();
    if (interface != nullptr && state != nullptr && state->world != nullptr) {
        // A menu still open over a thing in the world has its owner's info bubble hidden; a
        // negative id means there is none.
        const int32_t menuOwner = interface->FindOpenMenu();
        if (menuOwner >= 0) {
            cRenderedThing* thing = state->world->GetActorList().FindById(static_cast<ThingId>(menuOwner));
            if (thing != nullptr) thing->HideInfoBubble();
        }
    }
    active_ = 1;
    dimmed_ = 0;
    childOpen_ = 0;
    // An Escape still pending would be taken by the next Update as a wish to resume, closing the
    // menu at once.
    cInputManager::DiscardEscapePress();
    GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
    GetFrontEndHost().Pause();
    // Only the server of a network game announces the pause; ResumePlay sends the counterpart.
    if (IsNetworkGame() && IsServerMachine()) Post(ADDRESS_GAME, 0, GAMEMESSAGE_PAUSE_NOTICE);
    // The frame of play last drawn stays behind the menu.
    capture_.Take(OWNER, false);
    if (state != nullptr) state->gameMode = GAME_MODE_FRONT_END;
    GetFrontEndHost().RestartFrameClock();
    HoldParty(true);

    backgroundId_ = AddScreenArt(OWNER, "MainPop.bmp", 102, 41, 585, 558, BACKGROUND_KEY);
    titleId_ = AddScreenTitle(870, 96, 2);
    AddMenuButtons(ADDRESS_POPUP_MENU, ADDRESS_ID, BUTTONS, buttonIds_);
    saveNoteId_ = AddColouredText(ScreenText(SAVE_IN_FIGHT_TEXT).c_str(), SAVE_NOTE_X, SAVE_NOTE_Y, 0,
                                  SAVE_NOTE_WIDTH, SAVE_NOTE_HEIGHT, 1, SAVE_NOTE_GREY, SAVE_NOTE_GREY, SAVE_NOTE_GREY);
    // A negative id tells SetDimmed that the darkened area has yet to be made.
    darkenAreaId_ = -1;
    ApplyAvailability();
    // Comes last because it sets the save button and the note from the current combat state,
    // whatever was set before.
    ApplySaveAvailability();
}

// Holding stops each player character in the actor list, but releasing does not set them moving
// again. The busy state is sent in both cases; without a world nothing happens.
void CGamePopupInterface::HoldParty(bool hold) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return;
    if (hold) {
        for (cRenderedThing* thing = state->world->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
            auto* character = dynamic_cast<cAnimatingThing*>(thing);
            if (thing->thingType == THING_TYPE_PLAYER_CHARACTER && character != nullptr) character->StopMoving();
        }
    }
    SendLocalCharactersBusy(hold);
}

// This only disables buttons and never enables them, so callers start from enabled ones. In a
// network game the server may not load, and a client may neither load nor save.
void CGamePopupInterface::ApplyAvailability() {
    if (!SavesExist()) SetButtonDisabled(buttonIds_[LOAD], true);
    if (childOpen_ == 0 && IsNetworkGame()) {
        if (IsServerMachine()) SetButtonDisabled(buttonIds_[LOAD], true);
        if (IsClientMachine()) {
            SetButtonDisabled(buttonIds_[LOAD], true);
            SetButtonDisabled(buttonIds_[SAVE], true);
        }
    }
}

// Update repeats this while the menu is undimmed, so the button follows the combat state. A
// conversation also blocks saving, but the note appears only for a fight: with
// COMBAT_STATE_CONVERSATION both canSave and fight are false.
void CGamePopupInterface::ApplySaveAvailability() {
    const sGameState* state = GetGameState();
    const bool canSave = state != nullptr && state->combatState == COMBAT_STATE_NONE && !IsClientMachine();
    SetButtonDisabled(buttonIds_[SAVE], !canSave);
    const bool fight = state != nullptr && state->combatState == COMBAT_STATE_COMBAT && !IsClientMachine();
    if (cInterfaceManager* interface = ScreenInterface()) interface->ShowObject(saveNoteId_, fight && dimmed_ == 0);
}

void CGamePopupInterface::Deactivate() {
    if (active_ == 0) return;
    active_ = 0;
    // Messages left in the queue are dropped, so an old button press is not answered after the
    // menu has closed.
    DrainMessages(ADDRESS_POPUP_MENU, ADDRESS_ID);
    GetInputManager().SetInputMode(INPUTMODE_PLAY);
    if (sGameState* state = GetGameState()) state->gameMode = GAME_MODE_PLAY;
    GetFrontEndHost().Resume();
    if (cInterfaceManager* interface = ScreenInterface()) interface->SetOffscreenSurface(nullptr);
    ShowTalkWindow(true);
    HoldParty(false);
    RemoveWidget(backgroundId_);
    RemoveWidget(titleId_);
    RemoveWidget(saveNoteId_);
    RemoveWidget(darkenAreaId_);
    capture_.Release();
    dimmedCapture_.Release();
    for (int32_t& id : buttonIds_) RemoveWidget(id);
}

// Dimming darkens the menu, captures the result as a picture and then hides the real widgets.
// Undimming removes the area and the picture and shows the widgets again. Callers set childOpen_
// first, because ApplyAvailability reads it.
void CGamePopupInterface::SetDimmed(bool dimmed) {
    dimmed_ = dimmed ? 1 : 0;
    cInterfaceManager* interface = ScreenInterface();
    if (dimmed) {
        // Dimming again while the area exists reuses it instead of laying a second one on top.
        if (darkenAreaId_ < 0 && interface != nullptr) {
            darkenAreaId_ = interface->AddDarkenArea(0, 0, 800, 600, DARKEN_COLOUR);
            interface->SetObjectDestSurface(darkenAreaId_, interface->GetDestSurface());
            interface->ActivateObject(darkenAreaId_, interface->GetDrawSystem());
        }
        if (interface != nullptr) interface->ShowObject(darkenAreaId_, true);
        // The menu under its darkened area, with the bars and whatever else
        // it stood over, becomes the background: only the child drawn after
        // it stands over it.
        capture_.ShowAsBackground();
        // Must come before the buttons, background and title are hidden below, or they would be
        // missing from the picture.
        dimmedCapture_.TakeWhole(OWNER);
    } else {
        RemoveWidget(darkenAreaId_);
        dimmedCapture_.Release();
        capture_.ShowAsBackground();
        // An Escape pressed while a child was open was the child's.
        cInputManager::DiscardEscapePress();
    }
    for (int32_t id : buttonIds_) {
        SetButtonDisabled(id, dimmed);
        SetButtonVisible(id, !dimmed);
    }
    // Has to follow the loop, which on undimming enables all the buttons, load included even when
    // there are no saves. The save button gets its proper state from ApplySaveAvailability, which
    // Update calls after the messages.
    ApplyAvailability();
    if (interface != nullptr) {
        interface->ShowObject(backgroundId_, !dimmed);
        interface->ShowObject(titleId_, !dimmed);
        // The note is only hidden here. Whether it returns depends on the combat state, so
        // ApplySaveAvailability shows it again.
        if (dimmed) interface->ShowObject(saveNoteId_, false);
    }
}

// Children are updated even when the menu is inactive. Past the return, the menu is open and
// undimmed, so Escape belongs to it.
void CGamePopupInterface::Update() {
    HandleMessages();
    if (saveScreen_) saveScreen_->Update();
    if (loadScreen_) loadScreen_->Update();
    if (settings_) settings_->Update();
    if (leaveQuestion_) leaveQuestion_->Update();
    if (active_ == 0 || dimmed_ != 0) return;
    ApplySaveAvailability();
    // Escape resumes play, as the resume button does.
    if (cInputManager::TakeEscapePress()) ResumePlay();
}

void CGamePopupInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_POPUP_MENU, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        const sGameState* state = GetGameState();
        // Worked out anew for each message, as a loaded game must also be announced to a running
        // conversation.
        const bool conversation = state != nullptr && state->combatState == COMBAT_STATE_CONVERSATION;
        switch (message.code) {
            case GAMEMESSAGE_BUTTON_PRESSED:
                HandleButton(message);
                break;
            case GAMEMESSAGE_LOAD_GAME:
                Post(ADDRESS_GAME_BAR, 0, GAMEMESSAGE_CLOSE);
                Post(ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME, message.p1);
                if (conversation) Post(ADDRESS_CONVERSATION, 0, GAMEMESSAGE_LOAD_GAME, message.p1);
                break;
            // Arrives when the player accepts the question put by AskReturnToMainMenu.
            case GAMEMESSAGE_CLOSE_ALL:
                ReturnToMainMenu();
                break;
            case GAMEMESSAGE_CLOSE:
                CloseChildren();
                // Reset before SetDimmed, so that ApplyAvailability applies the network rules
                // again: on a server the load button is enabled by the loop and then disabled.
                childOpen_ = 0;
                SetDimmed(false);
                break;
            default:
                break;
        }
    }
}

void CGamePopupInterface::HandleButton(const sGameMessage& message) {
    const int32_t sender = message.senderId;
    const sGameState* state = GetGameState();
    // The combat state is tested again here, since the button's own state is only as recent as the
    // last refresh.
    if (sender == buttonIds_[SAVE] && state != nullptr && state->combatState == COMBAT_STATE_NONE) OpenSaveScreen();
    if (sender == buttonIds_[LOAD]) OpenLoadScreen();
    if (sender == buttonIds_[MAIN_MENU]) AskReturnToMainMenu();
    if (sender == buttonIds_[GAME_OPTIONS]) {
        childOpen_ = 1;
        SetDimmed(true);
        if (!settings_) settings_ = std::make_unique<COptionsInterface>();
        settings_->SetOwner(ADDRESS_POPUP_MENU, ADDRESS_ID);
        settings_->Activate();
    }
    if (sender == buttonIds_[RESUME]) ResumePlay();
}

// Does not close the menu itself; it asks the game bar to do so with a close-all.
void CGamePopupInterface::ResumePlay() {
    Post(ADDRESS_GAME_BAR, 0, GAMEMESSAGE_CLOSE_ALL);
    if (IsNetworkGame() && IsServerMachine()) Post(ADDRESS_GAME, 0, GAMEMESSAGE_NETGAME_RUNNING);
}

void CGamePopupInterface::OpenSaveScreen() {
    childOpen_ = 1;
    SetDimmed(true);
    if (!saveScreen_) saveScreen_ = std::make_unique<CSaveGameInterface>();
    // The parent address is set before Activate, so the screen knows whom to answer from the
    // start.
    saveScreen_->parentType = ADDRESS_POPUP_MENU;
    saveScreen_->parentId = ADDRESS_ID;
    saveScreen_->Activate(IsNetworkGame());
}

void CGamePopupInterface::OpenLoadScreen() {
    childOpen_ = 1;
    SetDimmed(true);
    if (!loadScreen_) loadScreen_ = std::make_unique<cLoadGameInterface>();
    loadScreen_->parentType = ADDRESS_POPUP_MENU;
    loadScreen_->parentId = ADDRESS_ID;
    // The flag tells the screen whether this is a network game, the same test that picks the
    // folder in SavesExist.
    loadScreen_->Activate(IsNetworkGame());
}

void CGamePopupInterface::AskReturnToMainMenu() {
    // Play that was not saved would be lost to one stray click: the
    // question's accept answers with the close-all that returns.
    childOpen_ = 1;
    SetDimmed(true);
    CConfirmationInterface::Ask(leaveQuestion_, ADDRESS_POPUP_MENU, ADDRESS_ID, GAMEMESSAGE_CLOSE_ALL,
                                ScreenText(LEAVE_QUESTION_TEXT).c_str());
}

// The question is deactivated but not deleted, and the menu stays dimmed. The message to the game
// waits NETWORK_RETURN_DELAY_MS in a network game and goes without delay otherwise.
void CGamePopupInterface::ReturnToMainMenu() {
    if (leaveQuestion_) leaveQuestion_->Deactivate();
    const sGameState* state = GetGameState();
    // The game object ends the session or leaves it when it takes the
    // close-all.
    Post(ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE_ALL, 0, IsNetworkGame() ? NETWORK_RETURN_DELAY_MS : 0);
    // A running conversation is told separately, and without the network delay.
    if (state != nullptr && state->combatState == COMBAT_STATE_CONVERSATION) {
        Post(ADDRESS_CONVERSATION, 0, GAMEMESSAGE_CLOSE_ALL);
    }
}
