#pragma once

#include <array>
#include <cstdint>
#include <memory>

class CCreateGameInterface;
class CServerSelectInterface;
struct sGameMessage;

// The multiplayer menu at (26, 0), opened from the main menu: create a game
// (the create-game screen), join a game (the joining side of a session and
// the server select screen), Internet play (the hand-over to the outside
// matchmaking program) and back. While one of its screens is open its
// buttons are disabled; the screen's close notice enables them again. The
// main menu creates it once, activates it and updates it once a frame.
// Game thread only.
class CMultiplayerInterface {
public:
    static constexpr int32_t OWN_TYPE = 26;
    static constexpr int32_t OWN_ID = 0;
    enum Button { CREATE = 0, JOIN, INTERNET, BACK, BUTTON_COUNT };
    static constexpr int32_t CAPTION_INTERNET_INSTALLED = 874;
    static constexpr int32_t CAPTION_INTERNET_INSTALL = 1049;

    CMultiplayerInterface();
    ~CMultiplayerInterface();
    CMultiplayerInterface(const CMultiplayerInterface&) = delete;
    CMultiplayerInterface& operator=(const CMultiplayerInterface&) = delete;

    // Builds the menu; nothing while active.
    void Activate();
    // Once a frame while active: the open screen's update, then the menu's
    // messages.
    void Update();
    // Removes the menu and deletes its screens; nothing while inactive.
    void Deactivate();
    // The flag and the disabled state of the buttons; Internet play stays
    // disabled while it has nothing to open.
    void SetButtonsDisabled(bool disabled);

    bool IsActive() const { return active_ != 0; }
    bool AreButtonsDisabled() const { return buttonsDisabled_ != 0; }
    int32_t GetButtonId(int32_t button) const;
    CServerSelectInterface* GetServerSelect() const { return serverSelect_.get(); }
    CCreateGameInterface* GetCreateGame() const { return createGame_.get(); }

private:
    void MakeButton(int32_t index, const char* highlight, const char* normal, int32_t x, int32_t y, int32_t width,
                    int32_t height, int32_t caption);
    void HandleMessages();
    void HandleButton(const sGameMessage& message);
    void CloseScreens();
    void OpenCreateGame();
    void OpenServerSelect();
    void HandOver();

    std::array<int32_t, BUTTON_COUNT> buttonIds_{-1, -1, -1, -1};
    uint8_t active_ = 0;
    int32_t savedInputMode_ = 0;
    int32_t titleId_ = -1;
    int32_t artId_ = -1;
    uint8_t buttonsDisabled_ = 0;
    std::unique_ptr<CServerSelectInterface> serverSelect_;
    std::unique_ptr<CCreateGameInterface> createGame_;
};
