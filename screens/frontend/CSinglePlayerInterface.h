#pragma once

#include <array>
#include <cstdint>

struct sGameMessage;

// The single-player menu at (29, -1), opened from the main menu: a new
// party (the roster) or a saved game (the load screen), and back. This build
// has neither the roster nor the load screen, so those two buttons are shown
// disabled and only back acts. Game thread only.
class CSinglePlayerInterface {
public:
    static constexpr int32_t ADDRESS_ID = -1;
    enum Button { NEW = 0, LOAD, BACK, BUTTON_COUNT };

    CSinglePlayerInterface();
    ~CSinglePlayerInterface();
    CSinglePlayerInterface(const CSinglePlayerInterface&) = delete;
    CSinglePlayerInterface& operator=(const CSinglePlayerInterface&) = delete;

    void Activate();
    // Drains its queue address and removes the widgets.
    void Deactivate();
    void Update();
    void HandleMessages();

    bool IsActive() const { return active_ != 0; }
    int32_t GetButtonId(int32_t button) const;

private:
    void HandleButton(const sGameMessage& message);

    int32_t active_ = 0;
    int32_t dimmed_ = 0;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    std::array<int32_t, BUTTON_COUNT> buttonIds_{-1, -1, -1};
};
