#pragma once

#include <cstdint>
#include <memory>

#include "screens/frontend/CGamePopupInterface.h"
#include "screens/ingame/ScreenQuad.h"

class CConnectInterface;
class CConnectingInterface;
class CMessageInterface;
struct sGameMessage;

// The button bar in the lower left corner of the play screen, on address
// (12, 0): the main-menu, quest-log and map buttons, restore and minimise,
// and the day clock drawn over it. It owns the notice it opens when a
// network client's session is lost (the reconnect box, or a notice when the
// host kicked the player), and on the host the connection screen that Ctrl+K
// asks for, over the hidden play windows.
class CGameInterface {
public:
    static constexpr int32_t OWN_TYPE = 12;
    static constexpr int32_t RESTORED_Y = 516;
    static constexpr int32_t MINIMISED_Y = 585;

    CGameInterface();
    ~CGameInterface();
    CGameInterface(const CGameInterface&) = delete;
    CGameInterface& operator=(const CGameInterface&) = delete;

    void Activate();
    void Deactivate();
    void Show(bool show);
    void SetButtonsDisabled(bool disabled);
    bool Contains(int32_t px, int32_t py) const;
    void HandleMessages();
    void DrawClock();
    // The window open over play leaves the bar uncovered (the character
    // sheet), so the clock is drawn under it as over play.
    void SetUncoveredByWindow(bool uncovered) { uncoveredByWindow = uncovered ? 1 : 0; }
    // Once a frame.
    void Update();
    // The hover's input mode for the pointer where it is now, as the frame's
    // update leaves it; the input manager asks before it routes a press.
    void SettleHover();
    bool IsActive() const { return active != 0; }
    bool IsShown() const { return shown != 0; }
    // Whether the in-game pop-up menu the bar opens is open.
    bool IsPopupMenuOpen() const { return popupMenu && popupMenu->IsActive(); }
    CGamePopupInterface* GetPopupMenu() const { return popupMenu.get(); }
    CMessageInterface* GetMessageBox() const { return messageBox.get(); }
    CConnectingInterface* GetConnectingBox() const { return connectingBox.get(); }
    CConnectInterface* GetConnectionScreen() const { return connectionScreen.get(); }
    // Closes the pop-up menu with the screens it opened, the notice and the
    // reconnect box: what the bar's close does.
    void CloseSubWindows();

    // The quad of the day clock at a time of day (hours 0 to 24) for a bar
    // whose corner is at (barX, barY): the picture enters the window from
    // the left in the morning and leaves it to the right in the afternoon.
    static sScreenQuad ClockQuad(float time, int32_t barX, int32_t barY);

    int32_t ownId = 0;
    int32_t ownType = OWN_TYPE;
    uint8_t active = 0;
    uint8_t buttonsDisabled = 0;
    int32_t savedInputMode = 0;
    uint8_t hover = 0;
    uint8_t shown = 1;
    uint8_t networkGameSeen = 0;
    int32_t x = 0;
    int32_t y = RESTORED_Y;
    int32_t width = 222;
    int32_t height = 84;
    int32_t pictureId = -1;
    int32_t mainButtonId = -1;
    std::unique_ptr<CMessageInterface> messageBox;
    // The reconnect box of a joiner whose connection dropped.
    std::unique_ptr<CConnectingInterface> connectingBox;
    std::unique_ptr<CGamePopupInterface> popupMenu;
    // The host's connection screen while it is open.
    std::unique_ptr<CConnectInterface> connectionScreen;
    int32_t questLogButtonId = -1;
    int32_t mapButtonId = -1;
    int32_t clockTexture = -1;
    int32_t restoreId = -1;
    int32_t minimiseId = -1;
    uint8_t uncoveredByWindow = 0;

private:
    void Rebuild(int32_t top);
    void PressButton(const sGameMessage& message);
    void OpenAutomap();
    void OpenConnectionScreen();
    void CloseConnectionScreen();
    void UpdateHover();
    // One of the bar's windows is open: the game menu, a message box, the
    // connecting box or the connection screen.
    bool HasSubWindow() const;
    void WatchSession();
};

// Every player character stops and stands in its rest pose.
void StopPlayerCharacters();
