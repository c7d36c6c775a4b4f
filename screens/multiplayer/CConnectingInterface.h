#pragma once

#include <cstdint>
#include <memory>

#include "screens/frontend/cScreenCapture.h"

class CMessageInterface;
struct sGameMessage;

// The box at (26, 12) that a joined player sees when the connection to the
// host dropped during play: reconnect (Accept) or leave (Cancel). Accept
// starts the reconnect thread and counts down 30 seconds in the box's text;
// the box's frame reads the thread's status word, tells the game bar when
// the player is back in the session and shows a failure box otherwise,
// whose exit closes every window of the game. The play view behind it
// stays still. The game bar creates it, activates it, updates it once a
// frame and deletes it. Game thread only.
class CConnectingInterface {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 12;
    static constexpr uint32_t LIMIT_MS = 30000;
    static constexpr uint32_t REFRESH_MS = 200;
    static constexpr int32_t TEXT_PROMPT = 497;
    static constexpr int32_t TEXT_HOST_BUSY = 893;
    static constexpr int32_t TEXT_RECONNECTING = 894;
    static constexpr int32_t TEXT_REJOINING = 895;
    static constexpr int32_t TEXT_SECONDS = 896;

    // Saves the input mode and sets the interface's; the game goes modal.
    CConnectingInterface();
    ~CConnectingInterface();
    CConnectingInterface(const CConnectingInterface&) = delete;
    CConnectingInterface& operator=(const CConnectingInterface&) = delete;

    // Builds the box over a still of the screen; nothing while active.
    void Activate();
    // Once a frame while active.
    void Update();
    // Restores the saved input mode and deactivates.
    void Close();
    // Removes the box; the reconnect thread is not waited for (the system
    // joins it before it stops the session).
    void Deactivate();

    bool IsActive() const { return active_ != 0; }
    bool IsWaiting() const { return waiting_ != 0; }
    bool AreButtonsDisabled() const { return buttonsDisabled_ != 0; }
    int32_t GetAcceptId() const { return acceptId_; }
    int32_t GetCancelId() const { return cancelId_; }
    int32_t GetTextId() const { return textId_; }
    uint32_t GetStartTime() const { return start_; }
    const CMessageInterface* GetMessageBox() const { return messageBox_.get(); }

private:
    void HandleMessages();
    void StartReconnect();
    void Refresh(uint32_t now);
    void ShowFailure(int32_t text);
    void SetButtonsDisabled(bool disabled);
    void SetText(const char* text);

    uint8_t buttonsDisabled_ = 0;
    uint8_t waiting_ = 0;
    uint8_t started_ = 0;
    uint8_t closePosted_ = 0;
    std::unique_ptr<CMessageInterface> messageBox_;
    uint8_t active_ = 0;
    int32_t savedInputMode_ = 0;
    cScreenCapture background_;
    int32_t artId_ = -1;
    int32_t textId_ = -1;
    int32_t acceptId_ = -1;
    int32_t cancelId_ = -1;
    uint32_t lastRefresh_ = 0;
    uint32_t start_ = 0;
};
