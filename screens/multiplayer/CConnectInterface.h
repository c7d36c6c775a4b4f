#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "screens/multiplayer/ChatBlock.h"

class CConfirmationInterface;
class cInterfaceScrollingDM;
struct sGameMessage;

// The host's screen over the players of its session, at (26, 6): the host's
// own line, a line per connected player with a kick button beside it, the
// listen switch that decides whether new players are admitted, Accept, and
// the session's chat with its entry line. The lobby opens it, and the game
// bar during play. Its owner constructs it once, activates it, hands it its
// chat panel (SetChatPanel), updates it once a frame and, when the screen
// answers with GAMEMESSAGE_CLOSE, takes the chat lines back (GetChatPanel)
// before it deactivates or deletes the screen. A kick asks first and then
// acts on the player that has the remembered address. Host only; game
// thread only.
class CConnectInterface {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 6;
    static constexpr int32_t PLAYER_LINES = 5;
    // The slots of the buttons: the kick buttons of the five lines, then
    // the listen switch and Accept.
    static constexpr int32_t KICK_BUTTON = 0;
    static constexpr int32_t LISTEN_BUTTON = 5;
    static constexpr int32_t ACCEPT_BUTTON = 6;
    static constexpr int32_t BUTTON_COUNT = 7;

    CConnectInterface();
    ~CConnectInterface();
    CConnectInterface(const CConnectInterface&) = delete;
    CConnectInterface& operator=(const CConnectInterface&) = delete;

    // The window that opened the screen, which Accept answers (the lobby
    // unless set).
    void SetOwner(int32_t type, int32_t id);
    // Builds the screen; nothing while active.
    void Activate();
    // Once a frame while active: the player lines when the player count
    // changed, the messages, the open question, the chat entry.
    void Update();
    // Removes the screen and puts the input mode back; nothing while
    // inactive.
    void Deactivate();
    // The screen's panel takes over the lines of the given one and becomes
    // the session's chat panel; null changes nothing.
    void SetChatPanel(cInterfaceScrollingDM* panel);
    // The screen's chat panel, null while the screen is not built.
    cInterfaceScrollingDM* GetChatPanel() const;
    // The input mode Deactivate puts back.
    void SetSavedInputMode(int32_t mode) { savedInputMode_ = mode; }

    bool IsActive() const { return active_ != 0; }
    bool IsDimmed() const { return dimmed_ != 0; }
    int32_t GetButtonId(int32_t slot) const;
    int32_t GetPlayerLineId(int32_t line) const;
    const std::string& GetPlayerLineText(int32_t line) const;
    int32_t GetOwnLineId() const { return ownLineId_; }
    int32_t GetEntryLineId() const { return chat_.entryId; }
    int32_t GetDarkenAreaId() const { return darkenAreaId_; }
    const CConfirmationInterface* GetConfirmationBox() const { return confirmation_.get(); }
    const char* GetKickTarget() const { return kickTarget_; }

private:
    struct sPlayerLine {
        std::string text;
        int32_t id = -1;
        int32_t x = 0;
        int32_t y = 0;
    };

    void MakeButton(int32_t slot, const char* highlight, const char* normal, const char* disabled, int32_t x,
                    int32_t y, int32_t width, int32_t height, int32_t caption, int32_t tooltip, int32_t kind,
                    int32_t sound);
    void HandleMessages();
    void PressButton(int32_t senderId);
    void AskToKick(int32_t line);
    void CloseQuestion(const sGameMessage& message);
    void SetDimmed(bool dimmed);
    void RefreshPlayerLines();
    void FollowChatEntry();

    int32_t savedInputMode_ = 0;
    uint8_t active_ = 0;
    std::array<sPlayerLine, PLAYER_LINES> lines_;
    uint8_t listenLatched_ = 0;
    std::array<int32_t, BUTTON_COUNT> buttonIds_{};
    char kickTarget_[16] = {};
    uint8_t dimmed_ = 0;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    int32_t ownLineId_ = -1;
    int32_t darkenAreaId_ = -1;
    int32_t listenCaptionId_ = -1;
    int32_t buttonCount_ = 0;
    int32_t shownPlayerCount_ = -1;
    sChatBlock chat_;
    std::unique_ptr<CConfirmationInterface> confirmation_;
    int32_t ownerType_;
    int32_t ownerId_;
};
