#pragma once

#include <array>
#include <cstdint>
#include <memory>

class CConfirmationInterface;
class CMessageInterface;
class cInterfaceScrollingDM;
struct sGameMessage;

// The lobby at (26, 3), where the players of a network session meet before
// the level: the six slots of the party with their lock and view buttons,
// the chat panel with its entry line, leave, and on the host the
// connections and start buttons. The same screen runs on the host and on a
// joining machine; the system's server flag decides which. The main menu
// creates it once, activates it when a session was hosted or joined,
// updates it once a frame and deactivates it when it closes. While active
// it is the game state's chat panel and it is recorded as open. A lost
// session is told in a message box whose exit closes the lobby through the
// main menu. Game thread only.
class CArbitrateInterface {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 3;
    static constexpr int32_t SLOT_COUNT = 6;
    // The indexes of the buttons that MakeButton makes.
    static constexpr int32_t LOCK_BUTTON = 0;
    static constexpr int32_t VIEW_BUTTON = 6;
    static constexpr int32_t LEAVE_BUTTON = 12;
    static constexpr int32_t CONNECTIONS_BUTTON = 13;
    static constexpr int32_t START_BUTTON = 14;
    static constexpr int32_t BUTTON_COUNT = 15;
    // The longest chat text a player may type.
    static constexpr int32_t MAX_CHAT_LENGTH = 150;

    CArbitrateInterface();
    ~CArbitrateInterface();
    CArbitrateInterface(const CArbitrateInterface&) = delete;
    CArbitrateInterface& operator=(const CArbitrateInterface&) = delete;

    // Builds the lobby; nothing while active.
    void Activate();
    // Once a frame while active: the messages, the open sub-screens, then
    // (undimmed) the chat entry and the watch over the session.
    void Update();
    // Removes the lobby and its sub-screens; after an accepted leave the
    // game object is told to close everything. Nothing while inactive.
    void Deactivate();
    // Dims the lobby under a sub-screen (its buttons disabled, the chat
    // frozen) or brings it back.
    void SetDimmed(bool dimmed);

    bool IsActive() const { return active_ != 0; }
    bool IsDimmed() const { return dimmed_ != 0; }
    int32_t GetButtonId(int32_t index) const;
    int32_t GetEntryLineId() const { return entryLineId_; }
    int32_t GetStatusLineId() const { return statusLineId_; }
    int32_t GetOverlayId() const { return overlayId_; }
    cInterfaceScrollingDM* GetChatPanel() const;
    const CMessageInterface* GetMessageBox() const { return messageBox_.get(); }
    const CConfirmationInterface* GetLeaveBox() const { return leaveBox_.get(); }

private:
    void MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                    int32_t height, int32_t caption, int32_t tooltip, int32_t kind);
    void MakeChat();
    void HandleMessages();
    void HandleButton(const sGameMessage& message);
    void SubScreenDone();
    void SendChatLine();
    void FollowChatEntry();
    void WatchSession();
    void OpenLeaveBox();

    std::array<int32_t, BUTTON_COUNT> buttonIds_{};
    int32_t buttonCount_ = 0;
    int32_t savedInputMode_ = 0;
    std::unique_ptr<CMessageInterface> messageBox_;
    std::unique_ptr<CConfirmationInterface> leaveBox_;
    uint8_t leaveAccepted_ = 0;
    uint8_t active_ = 0;
    uint8_t dimmed_ = 0;
    int32_t backgroundId_ = -1;
    int32_t darkenAreaId_ = -1;
    int32_t titleId_ = -1;
    int32_t overlayId_ = -1;
    int32_t statusLineId_ = -1;
    int32_t chatPanelId_ = -1;
    int32_t chatCaptionId_ = -1;
    int32_t entryLineId_ = -1;
};
