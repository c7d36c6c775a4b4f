/*
 * Runs the main menu as the parent of the screens that open from it. Activate builds the widgets,
 * captures them as the background and starts movies and sound; Update then moves the logo on,
 * reads the messages and updates the child screens. A button press dims the menu through
 * SetDimmed, which takes its widgets away, and then opens a child; the child's close message leads
 * through HandleChildClosed back to SetDimmed(false), which builds the menu again. Sounds and
 * their slots live as long as the object, while widgets and movies last only from Activate to
 * Deactivate.
 */
#include "screens/frontend/CMainMenuInterface.h"

#include "audio/SoundTypes.h"
#include "audio/cSoundPackage.h"
#include "audio/cSoundSystem.h"
#include "core/CommandLineLoad.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/rand/Random.h"
#include "screens/frontend/CGameOptionsInterface.h"
#include "screens/frontend/CLevelSelectInterface.h"
#include "screens/frontend/CSinglePlayerInterface.h"
#include "screens/frontend/ProgramVersion.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CMultiplayerInterface.h"
#include "ui/cInterfaceManager.h"
#include "ui/cMovie.h"

namespace {

constexpr const char* OWNER = "CMainMenuInterface";
constexpr uint32_t BACKGROUND_KEY = 0x8404;
constexpr uint32_t DARKEN_COLOUR = 0x60000000u;
constexpr int32_t VERSION_RED = 129;
constexpr int32_t VERSION_GREEN = 196;
constexpr int32_t VERSION_BLUE = 235;
constexpr int32_t SOUND_VOLUME = 100;
constexpr int32_t SOUND_PAN = 64;
constexpr int32_t FADE_OUT = 0;
constexpr int32_t FADE_IN = 1;
// The entries stand in the order of the Button enum. HandleButton looks up buttonIds_ by enum
// value, so a new button needs its entry at the matching place.
constexpr sMenuButton BUTTONS[] = {
    {CMainMenuInterface::SINGLE_PLAYER, "MainSingleIn.bmp", "MainSingle.bmp", 6, 187, 186, 64, 389, 0, -6},
    {CMainMenuInterface::MULTIPLAYER, "MainMultiIn.bmp", "MainMulti.bmp", 0, 311, 178, 69, 391, 0, -6},
    {CMainMenuInterface::TUTORIAL, "MainTutorialIn.bmp", "MainTutorial.bmp", 608, 186, 192, 65, 392, 0, 6},
    {CMainMenuInterface::GAME_OPTIONS, "MainGameIn.bmp", "MainGame.bmp", 621, 311, 178, 69, 393, 0, 6},
    {CMainMenuInterface::QUIT, "MainQuitIn.bmp", "MainQuit.bmp", 308, 489, 182, 73, 394, 0, 6},
};

// The quit button's question: "Do you really want to quit?".
constexpr int32_t QUIT_QUESTION_TEXT = 819;
// A network game begins from the multiplayer menu.
constexpr int32_t START_KIND_MULTIPLAYER = 5;

constexpr const char* MUSIC_FILE = "interface.wav";
constexpr const char* TITLE_SOUND_FILE = "interfaceZarn.wav";

constexpr platform::gfx::Rect RIPPLE_RECT{271, 175, 531, 425};
constexpr platform::gfx::Rect LOGO_RECT{225, 32, 575, 152};

sGameState* State() { return GetGameState(); }

// Without a game state the kind is dropped.
void SetStartKind(int32_t kind) {
    if (sGameState* state = State()) state->gameStartKind = kind;
}

}  // namespace

// Only sets the modes and stops the clock; nothing is shown until Activate or SetDimmed is called.
CMainMenuInterface::CMainMenuInterface() {
    cInputManager& input = GetInputManager();
    savedRoutingMode_ = input.GetInputMode();
    input.SetInputMode(INPUTMODE_INTERFACE);
    if (sGameState* state = State()) state->gameMode = GAME_MODE_FRONT_END;
    GetFrontEndHost().Pause();
}

CMainMenuInterface::~CMainMenuInterface() {
    cSystemServices* services = GetSystemServices();
    cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
    // Done before Deactivate, which would otherwise fade a sound in this package; the pointer
    // takes whatever DestroyPackage hands back.
    if (sound != nullptr && soundPackage_ != nullptr) soundPackage_ = sound->DestroyPackage(soundPackage_);
    Deactivate();
    GetInputManager().SetInputMode(savedRoutingMode_);
    RemoveWidget(darkenAreaId_);
    capture_.Release();
    if (sGameState* state = State()) state->gameMode = GAME_MODE_PLAY;
    levelSelect_.reset();
    singlePlayer_.reset();
    gameOptions_.reset();
    multiplayer_.reset();
    lobby_.reset();
    quitQuestion_.reset();
    notice_.reset();
}

// Gives -1 for a number outside the enum, such as 5.
int32_t CMainMenuInterface::GetButtonId(int32_t button) const {
    return button >= 0 && button < BUTTON_COUNT ? buttonIds_[static_cast<size_t>(button)] : -1;
}

void CMainMenuInterface::Activate() {
    if (active_ != 0) return;
    active_ = 1;
    dimmed_ = 0;
    backgroundId_ = AddScreenArt(OWNER, "Main.bmp", 0, 0, 800, 600, BACKGROUND_KEY);
    copyrightId_ = AddColouredText(PROGRAM_LEGAL_COPYRIGHT, 0, 585, 3, 400, 400, 0, VERSION_RED, VERSION_GREEN,
                                   VERSION_BLUE);
    specialBuildId_ = AddColouredText(PROGRAM_SPECIAL_BUILD, 700, 585, 3, 400, 400, 0, VERSION_RED, VERSION_GREEN,
                                      VERSION_BLUE);
    AddMenuButtons(ADDRESS_MAIN_MENU, ADDRESS_ID, BUTTONS, buttonIds_);

    // The picture with its buttons becomes the background; the background
    // widget is no longer needed.
    capture_.Take(OWNER, true);
    // The capture has to be taken before this, while the picture widget is still there to be
    // drawn.
    RemoveWidget(backgroundId_);

    // The title sound comes before the music because PlayMusic also fades the title sound and
    // needs its slot.
    StartMovies();
    StartTitleSound();
    PlayMusic();
    DebugLog("CMainMenuInterface: the main menu opens.\n");
}

// The logo is started and paused at once, since UpdateLogo acts only on a movie that is playing
// and paused. With the start time set to now, its first run begins as soon as the clock has moved
// on.
void CMainMenuInterface::StartMovies() {
    ripple_ = std::make_unique<cMovie>();
    ripple_->Open("ripple.bik", false, &RIPPLE_RECT, false, true, false);
    ripple_->Play();
    logo_ = std::make_unique<cMovie>();
    logo_->Open("logo.bik", false, &LOGO_RECT, false, true, true);
    logo_->Play();
    logo_->Pause(true);
    logoWaiting_ = 1;
    logoStartTime_ = GetSystemTime();
}

void CMainMenuInterface::CloseMovies() {
    if (ripple_) ripple_->Close();
    ripple_.reset();
    if (logo_) logo_->Close();
    logo_.reset();
}

// Makes the package at first use. Without a sound system it returns null, which callers must test,
// and the next call tries again.
cSoundPackage* CMainMenuInterface::Package() {
    if (soundPackage_ == nullptr) {
        cSystemServices* services = GetSystemServices();
        cSoundSystem* sound = services != nullptr ? services->GetSoundSystem() : nullptr;
        if (sound != nullptr) soundPackage_ = sound->CreatePackage();
    }
    return soundPackage_;
}

void CMainMenuInterface::StartTitleSound() {
    cSoundPackage* package = Package();
    if (package == nullptr) return;
    // A negative slot means the sound was never added. Later activations find the slot and only
    // fade the sound out, so that PlayMusic can bring it in again.
    if (titleSoundSlot_ < 0) {
        titleSoundSlot_ = package->AddSound(TITLE_SOUND_FILE, SOUND_KIND_2D, SOUND_CHANNEL_EFFECTS, 1, 0, SOUND_VOLUME,
                                            SOUND_PAN, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        package->Fade(titleSoundSlot_, FADE_OUT);
        package->Update();
        package->Play(titleSoundSlot_);
    } else {
        package->Fade(titleSoundSlot_, FADE_OUT);
    }
}

// Called at each Activate and when a child asks for the music again. The sound is added once, but
// played and faded in on each call.
void CMainMenuInterface::PlayMusic() {
    cSoundPackage* package = Package();
    if (package == nullptr) return;
    if (musicSlot_ < 0) {
        musicSlot_ = package->AddSound(MUSIC_FILE, SOUND_KIND_2D, SOUND_CHANNEL_MUSIC, 1, 0, SOUND_VOLUME, SOUND_PAN,
                                       0.0f, 0.0f, 0.0f, 0.0f, 0);
        // The fade in below starts from silence.
        package->Fade(musicSlot_, FADE_OUT);
    }
    package->Play(musicSlot_);
    package->Fade(titleSoundSlot_, FADE_OUT);
    package->Fade(titleSoundSlot_, FADE_IN);
    package->Fade(musicSlot_, FADE_IN);
}

// Keeps the slot, so that PlayMusic can start the same sound again.
void CMainMenuInterface::StopMusic() {
    if (soundPackage_ == nullptr || musicSlot_ < 0) return;
    soundPackage_->Fade(musicSlot_, FADE_OUT);
}

void CMainMenuInterface::Deactivate() {
    if (active_ == 0) return;
    // Cleared first, so that the call is harmless when repeated.
    active_ = 0;
    // Presses still waiting refer to buttons that are about to go. As this also runs while
    // HandleMessages is reading, two presses in one frame do not open two screens.
    DrainMessages(ADDRESS_MAIN_MENU, ADDRESS_ID);
    RemoveWidget(backgroundId_);
    RemoveWidget(copyrightId_);
    RemoveWidget(specialBuildId_);
    for (int32_t& id : buttonIds_) RemoveWidget(id);
    CloseMovies();
    // Only the title sound fades; the menu music is left as it is under the child screens.
    if (soundPackage_ != nullptr) soundPackage_->Fade(titleSoundSlot_, FADE_OUT);
}

// May be called on a menu that was never activated: Deactivate then does nothing and the darkened
// area is still made.
void CMainMenuInterface::SetDimmed(bool dimmed) {
    dimmed_ = dimmed ? 1 : 0;
    if (dimmed) {
        Deactivate();
        // A second dimming, as when one child opens after another, uses the area that is already
        // there.
        if (darkenAreaId_ < 0) {
            if (cInterfaceManager* interface = ScreenInterface()) {
                darkenAreaId_ = interface->AddDarkenArea(0, 0, 800, 600, DARKEN_COLOUR);
                interface->SetObjectDestSurface(darkenAreaId_, interface->GetDestSurface());
                interface->ActivateObject(darkenAreaId_, interface->GetDrawSystem());
            }
        }
        if (cInterfaceManager* interface = ScreenInterface()) interface->ShowObject(darkenAreaId_, true);
    } else {
        // The area goes first because Activate takes a new picture of the screen, which should
        // show the menu undarkened.
        RemoveWidget(darkenAreaId_);
        Activate();
    }
}

void CMainMenuInterface::Update() {
    if (ripple_ && ripple_->IsPlaying()) ripple_->Update();
    UpdateLogo();
    // Runs before the children's updates. A close message that a child posts during its update is
    // read on a later pass, so the child is not deleted inside its own method.
    HandleMessages();
    if (levelSelect_) levelSelect_->Update();
    if (singlePlayer_) singlePlayer_->Update();
    if (gameOptions_) gameOptions_->Update();
    if (multiplayer_) multiplayer_->Update();
    if (lobby_) lobby_->Update();
    if (quitQuestion_) quitQuestion_->Update();
    if (notice_) notice_->PollExit();
}

// Switches the logo between running and waiting. It needs updating each frame even while paused,
// and the rest matters only once it is paused.
void CMainMenuInterface::UpdateLogo() {
    if (!logo_ || !logo_->IsPlaying()) return;
    // The held picture is drawn while the logo waits, so that it stays on
    // the menu between its runs.
    logo_->Update();
    if (!logo_->IsPaused()) return;
    const uint32_t now = GetSystemTime();
    // A paused logo is in one of two states. With the flag set it waits for its start time; with
    // the flag clear it has just come to the end of a run, and a new wait is drawn.
    if (logoWaiting_ != 0) {
        if (logoStartTime_ < now) {
            logo_->Play();
            logo_->Pause(false);
            logoWaiting_ = 0;
        }
    } else {
        logoWaiting_ = 1;
        // With the clock at 10000 and a draw that leaves 2500, the next run starts after 16500.
        // The remainder is at most 5999, so the wait stays just under ten seconds.
        logoStartTime_ = now + LOGO_PAUSE_MS + static_cast<uint32_t>(platform::Random() % LOGO_PAUSE_SPREAD_MS);
    }
}

void CMainMenuInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // Reads until the queue has nothing more for this address; codes without a case are dropped.
    while (queue->GetMessage(message, ADDRESS_MAIN_MENU, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        switch (message.code) {
            case GAMEMESSAGE_BUTTON_PRESSED:
                HandleButton(message);
                break;
            case GAMEMESSAGE_SINGLE_PLAYER_CHOICE:
                if (cInterfaceManager* interface = ScreenInterface()) {
                    // Only shows or hides the area. It is not removed, so its id stays good for
                    // the next choice.
                    interface->ShowObject(darkenAreaId_, message.p1 != 0);
                }
                if (message.p1 != 0) capture_.ShowAsBackground();
                break;
            // Reached when the quit question is accepted, as AskQuit names this code for the
            // answer.
            case GAMEMESSAGE_CLOSE_ALL:
                Quit();
                break;
            case GAMEMESSAGE_CLOSE:
                HandleChildClosed(message);
                break;
            case GAMEMESSAGE_START_NETGAME:
                OpenLobby(message);
                break;
            case GAMEMESSAGE_MENU_SUSPEND:
                StopMusic();
                break;
            case GAMEMESSAGE_MENU_RESUME:
                PlayMusic();
                break;
            default:
                break;
        }
    }
}

void CMainMenuInterface::HandleButton(const sGameMessage& message) {
    // The sender is the id of the pressed widget. Buttons get their ids at each Activate, so they
    // are compared with buttonIds_ and not with fixed numbers.
    const int32_t sender = message.senderId;
    if (sender == buttonIds_[TUTORIAL]) OpenTutorial();
    if (sender == buttonIds_[SINGLE_PLAYER]) {
        // The menu is dimmed before the child is activated, so its own widgets are gone by the
        // time the child adds its own. The other buttons keep the same order.
        SetDimmed(true);
        if (!singlePlayer_) singlePlayer_ = std::make_unique<CSinglePlayerInterface>();
        singlePlayer_->Activate();
    }
    if (sender == buttonIds_[MULTIPLAYER]) OpenMultiplayer();
    if (sender == buttonIds_[GAME_OPTIONS]) {
        SetDimmed(true);
        if (!gameOptions_) gameOptions_ = std::make_unique<CGameOptionsInterface>();
        gameOptions_->Activate();
    }
    if (sender == buttonIds_[QUIT]) AskQuit();
}

// Can be called from outside at any time, also while another notice exists; the same object then
// shows the new text.
void CMainMenuInterface::ShowNotice(const char* text) {
    SetDimmed(true);
    if (!notice_) notice_ = std::make_unique<CMessageInterface>();
    // The notice tells; it has no session to end.
    notice_->stopsSession = 0;
    notice_->Show(text);
}

void CMainMenuInterface::AskQuit() {
    // One stray click must not end the program: the question's accept
    // answers with the close-all that quits.
    SetDimmed(true);
    CConfirmationInterface::Ask(quitQuestion_, ADDRESS_MAIN_MENU, ADDRESS_ID, GAMEMESSAGE_CLOSE_ALL,
                                ScreenText(QUIT_QUESTION_TEXT).c_str());
    SetStartKind(0);
}

void CMainMenuInterface::OpenTutorial() {
    const sGameState* state = State();
    if (state != nullptr && state->developerScreens != 0) {
        SetDimmed(true);
        // A new dialog activates itself in its constructor, while one kept from an earlier visit
        // has to be activated here. Calling Activate on a new one as well would be a second
        // activation.
        if (!levelSelect_) {
            levelSelect_ = std::make_unique<CLevelSelectInterface>();
        } else {
            levelSelect_->SetOwner(ADDRESS_MAIN_MENU, ADDRESS_ID);
            levelSelect_->Activate();
        }
        levelSelect_->SetOwner(ADDRESS_MAIN_MENU, ADDRESS_ID);
    } else {
        // Without the developer screens the menu opens no child: the level load is posted to the
        // game first, then the close.
        PostScreenMessage(ADDRESS_MAIN_MENU, ADDRESS_ID, ADDRESS_GAME, 0, GAMEMESSAGE_LEVEL_LOAD, TUTORIAL_LEVEL);
        PostScreenMessage(ADDRESS_MAIN_MENU, ADDRESS_ID, ADDRESS_GAME, 0, GAMEMESSAGE_CLOSE);
    }
    SetStartKind(1);
}

void CMainMenuInterface::OpenMultiplayer() {
    SetDimmed(true);
    // The game the lobby starts is a network game's, not a new party's
    // (whose start writes over the automatic save).
    SetStartKind(START_KIND_MULTIPLAYER);
    // Kept after closing and used again, unlike the single-player and options screens, which are
    // deleted when a child closes.
    if (!multiplayer_) multiplayer_ = std::make_unique<CMultiplayerInterface>();
    multiplayer_->Activate();
    // The command line hosts a saved game: the menu's create button is
    // pressed for the player.
    if (GetCommandLineLoad().requested) {
        // Has to follow Activate, which gives the create button its id. The interface is named as
        // the sender, so that the message looks like a real press.
        PostScreenMessage(ADDRESS_INTERFACE, multiplayer_->GetButtonId(CMultiplayerInterface::CREATE),
                          CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    }
}

void CMainMenuInterface::OpenLobby(const sGameMessage& message) {
    // A session was hosted or joined.
    constexpr int32_t LOBBY = 3;
    cSystemServices* services = GetSystemServices();
    // Other values of p1, or a missing network session, leave the menu as it was.
    if (message.p1 != LOBBY || services == nullptr || services->GetNetworkSession() == nullptr) return;
    SetDimmed(true);
    if (!lobby_) lobby_ = std::make_unique<CArbitrateInterface>();
    lobby_->Activate();
}

// Only asks the host to quit; the menu is not torn down here.
void CMainMenuInterface::Quit() {
    DebugLog("CMainMenuInterface::HandleMessages : quit chosen.\n");
    GetFrontEndHost().RequestQuit();
}

// Closes whatever child is open without asking which one sent the message. The first three are
// only deactivated and kept for reuse; the rest are deleted and made again when next opened.
void CMainMenuInterface::HandleChildClosed(const sGameMessage& message) {
    if (levelSelect_) levelSelect_->Deactivate();
    if (multiplayer_) multiplayer_->Deactivate();
    if (lobby_) lobby_->Deactivate();
    singlePlayer_.reset();
    gameOptions_.reset();
    quitQuestion_.reset();
    notice_.reset();
    const bool multiplayerScreen = message.senderType == ADDRESS_MULTIPLAYER_SCREEN;
    // Among senders of the multiplayer type only ids 0 and 4 bring the menu back. A close from id
    // 3, for example, returns here and leaves the menu dimmed, while a sender of another type
    // passes whatever its id.
    if (multiplayerScreen && message.senderId != 0 && message.senderId != 4) return;
    SetDimmed(false);
}
