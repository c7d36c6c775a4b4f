#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/frontend/cScreenCapture.h"

class CArbitrateInterface;
class CConfirmationInterface;
class CMessageInterface;
class CGameOptionsInterface;
class CLevelSelectInterface;
class CMultiplayerInterface;
class CSinglePlayerInterface;
class cMovie;
class cSoundPackage;
struct sGameMessage;

// The main menu at (19, -1): the first screen of the game and the one it
// returns to. A full-screen picture with five buttons (single player,
// multiplayer, tutorial, game options, quit), the copyright and build lines,
// two small looping movies (the ripple and the logo, which pauses 4 to 10
// seconds between its runs), the menu music and the title sound. It owns the
// screens that open from it and gives way to them by darkening itself: its
// widgets go and a darkened area covers its captured picture. Quit asks
// first (text 819); only its accept ends the program. The game
// object creates it (dimmed while the opening movies play), updates it once
// a frame and deletes it when play begins. Game thread only.
class CMainMenuInterface {
public:
    static constexpr int32_t ADDRESS_ID = -1;
    enum Button { SINGLE_PLAYER = 0, MULTIPLAYER, TUTORIAL, GAME_OPTIONS, QUIT, BUTTON_COUNT };
    // The level table's record of the tutorial.
    static constexpr int32_t TUTORIAL_LEVEL = 31;
    // The pause of the logo between its runs: 4000 ms plus a draw modulo
    // 6000.
    static constexpr uint32_t LOGO_PAUSE_MS = 4000;
    static constexpr int32_t LOGO_PAUSE_SPREAD_MS = 6000;

    // Saves the input routing mode and sets the menus' mode, puts the game
    // in its front-end mode and stops the game clock.
    CMainMenuInterface();
    // Destroys the sound package, deactivates, restores the routing mode,
    // removes the darkened area and the captured background, puts the game
    // back in play mode and deletes the child screens.
    ~CMainMenuInterface();
    CMainMenuInterface(const CMainMenuInterface&) = delete;
    CMainMenuInterface& operator=(const CMainMenuInterface&) = delete;

    // Builds the widgets, captures the menu as the background, starts the
    // movies, the title sound and the music. Nothing when active.
    void Activate();
    // Drains its queue address, removes its widgets, closes the movies and
    // fades the title sound out; keeps the capture as the background and
    // leaves the darkened area alone. Nothing when inactive.
    void Deactivate();
    // Once a frame: the movies, the messages, then the child screens.
    void Update();
    void HandleMessages();
    // 1: deactivates and shows the darkened area; 0: removes it and
    // activates again.
    void SetDimmed(bool dimmed);
    // Starts the menu music (fading in from silence) and fades the title
    // sound in with it.
    void PlayMusic();
    // Fades the menu music out.
    void StopMusic();

    bool IsActive() const { return active_ != 0; }
    bool IsDimmed() const { return dimmed_ != 0; }
    int32_t GetButtonId(int32_t button) const;
    int32_t GetDarkenAreaId() const { return darkenAreaId_; }
    int32_t GetCopyrightId() const { return copyrightId_; }
    int32_t GetSpecialBuildId() const { return specialBuildId_; }
    const cScreenCapture& GetCapture() const { return capture_; }
    cSoundPackage* GetSoundPackage() const { return soundPackage_; }
    int32_t GetMusicSlot() const { return musicSlot_; }
    int32_t GetTitleSoundSlot() const { return titleSoundSlot_; }
    const cMovie* GetRippleMovie() const { return ripple_.get(); }
    const cMovie* GetLogoMovie() const { return logo_.get(); }
    // The system time after which the paused logo plays again, and whether
    // it waits for it.
    uint32_t GetLogoStartTime() const { return logoStartTime_; }
    bool IsLogoWaiting() const { return logoWaiting_ != 0; }
    CGameOptionsInterface* GetGameOptions() const { return gameOptions_.get(); }
    CSinglePlayerInterface* GetSinglePlayer() const { return singlePlayer_.get(); }
    CLevelSelectInterface* GetLevelSelect() const { return levelSelect_.get(); }
    CMultiplayerInterface* GetMultiplayer() const { return multiplayer_.get(); }
    CArbitrateInterface* GetLobby() const { return lobby_.get(); }
    // The question that the quit button asks before the program ends; null
    // while none is asked.
    CConfirmationInterface* GetQuitQuestion() const { return quitQuestion_.get(); }
    // Dims the menu under a notice with an exit button (why a load or a
    // level change failed); its exit brings the menu back.
    void ShowNotice(const char* text);
    CMessageInterface* GetNotice() const { return notice_.get(); }

private:
    void StartMovies();
    void CloseMovies();
    void UpdateLogo();
    void StartTitleSound();
    cSoundPackage* Package();
    void HandleButton(const sGameMessage& message);
    void HandleChildClosed(const sGameMessage& message);
    void OpenTutorial();
    void OpenMultiplayer();
    void OpenLobby(const sGameMessage& message);
    void AskQuit();
    void Quit();

    int32_t active_ = 0;
    int32_t dimmed_ = 0;
    int32_t savedRoutingMode_ = 0;
    cScreenCapture capture_;
    int32_t backgroundId_ = -1;
    int32_t darkenAreaId_ = -1;
    std::array<int32_t, BUTTON_COUNT> buttonIds_{-1, -1, -1, -1, -1};
    std::unique_ptr<CLevelSelectInterface> levelSelect_;
    std::unique_ptr<CGameOptionsInterface> gameOptions_;
    std::unique_ptr<CSinglePlayerInterface> singlePlayer_;
    std::unique_ptr<CMultiplayerInterface> multiplayer_;
    std::unique_ptr<CArbitrateInterface> lobby_;
    std::unique_ptr<CConfirmationInterface> quitQuestion_;
    std::unique_ptr<CMessageInterface> notice_;
    cSoundPackage* soundPackage_ = nullptr;
    int32_t musicSlot_ = -1;
    int32_t titleSoundSlot_ = -1;
    int32_t specialBuildId_ = -1;
    int32_t copyrightId_ = -1;
    std::unique_ptr<cMovie> ripple_;
    std::unique_ptr<cMovie> logo_;
    uint32_t logoStartTime_ = 0;
    int32_t logoWaiting_ = 0;
};
