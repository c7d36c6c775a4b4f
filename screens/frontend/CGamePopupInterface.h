#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/frontend/cScreenCapture.h"

class CConfirmationInterface;
class COptionsInterface;
class CSaveGameInterface;
class cLoadGameInterface;
struct sGameMessage;

// The pop-up menu at (20, -1) that the game bar opens over play: load,
// save, settings, back to the main menu and resume. While it is up the game
// clock stands, the party stands still and the play view is frozen behind
// it; a child screen it opens dims it (its darkened picture becomes the
// background). The save button is enabled only outside combat, a
// conversation and loading, never on a network client (while a fight runs
// a line under it says why: text 1597); load only when
// saved games exist, never in a network game's client or server. Load and
// save open the load and save screens over the dimmed menu; the save the
// load screen chooses goes on to the game object, which the game bar's
// close makes way for. The main-menu button asks first (text 819) and
// returns only on its accept. The game bar creates, updates and deletes it.
// Game thread only.
class CGamePopupInterface {
public:
    static constexpr int32_t ADDRESS_ID = -1;
    enum Button { LOAD = 0, SAVE, GAME_OPTIONS, MAIN_MENU, RESUME, BUTTON_COUNT };
    // The delay of the return to the main menu from a network game.
    static constexpr uint32_t NETWORK_RETURN_DELAY_MS = 3000;

    CGamePopupInterface();
    // Deactivates, then deletes the child screens.
    ~CGamePopupInterface();
    CGamePopupInterface(const CGamePopupInterface&) = delete;
    CGamePopupInterface& operator=(const CGamePopupInterface&) = delete;

    void Activate();
    void Deactivate();
    void SetDimmed(bool dimmed);
    void Update();
    void HandleMessages();

    bool IsActive() const { return active_ != 0; }
    bool IsDimmed() const { return dimmed_ != 0; }
    int32_t GetButtonId(int32_t button) const;
    // The line under the save button that tells why it is disabled in a
    // fight; -1 while the menu is closed.
    int32_t GetSaveNoteId() const { return saveNoteId_; }
    COptionsInterface* GetSettings() const { return settings_.get(); }
    CSaveGameInterface* GetSaveScreen() const { return saveScreen_.get(); }
    cLoadGameInterface* GetLoadScreen() const { return loadScreen_.get(); }
    // The main-menu button's question; null while none is asked.
    CConfirmationInterface* GetLeaveQuestion() const { return leaveQuestion_.get(); }
    const cScreenCapture& GetCapture() const { return capture_; }

private:
    void ApplyAvailability();
    // Enables the save button where a save may be made now, and shows the
    // line under it while a fight is what refuses it.
    void ApplySaveAvailability();
    void HoldParty(bool hold);
    void HandleButton(const sGameMessage& message);
    void AskReturnToMainMenu();
    void ReturnToMainMenu();
    // Closes the menu through the game bar, as its resume button does.
    void ResumePlay();
    void OpenSaveScreen();
    void OpenLoadScreen();
    void CloseChildren();

    int32_t active_ = 0;
    int32_t dimmed_ = 0;
    int32_t childOpen_ = 0;
    int32_t titleId_ = -1;
    int32_t backgroundId_ = -1;
    int32_t darkenAreaId_ = -1;
    int32_t saveNoteId_ = -1;
    std::array<int32_t, BUTTON_COUNT> buttonIds_{-1, -1, -1, -1, -1};
    cScreenCapture capture_;
    cScreenCapture dimmedCapture_;
    std::unique_ptr<COptionsInterface> settings_;
    std::unique_ptr<CSaveGameInterface> saveScreen_;
    std::unique_ptr<cLoadGameInterface> loadScreen_;
    std::unique_ptr<CConfirmationInterface> leaveQuestion_;
};
