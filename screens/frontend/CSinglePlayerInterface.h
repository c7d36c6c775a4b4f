#pragma once

#include <array>
#include <cstdint>
#include <memory>

class CRoster;
class cLoadGameInterface;
struct sGameMessage;

// The single-player menu at (29, -1), opened from the main menu: a new
// party (the roster) or a saved game (the load screen), and back. The menu
// steps aside while the load screen is up and comes back when it is
// cancelled; the save it chooses goes on to the game object. The load
// button is disabled while the folder holds no save. The roster's Start
// closes the roster keeping its party and posts the first level's load to
// the game object. Game thread only.
class CSinglePlayerInterface {
public:
    static constexpr int32_t ADDRESS_ID = -1;
    enum Button { NEW = 0, LOAD, BACK, BUTTON_COUNT };

    CSinglePlayerInterface();
    // Deactivates, then deletes the load screen and the roster.
    ~CSinglePlayerInterface();
    CSinglePlayerInterface(const CSinglePlayerInterface&) = delete;
    CSinglePlayerInterface& operator=(const CSinglePlayerInterface&) = delete;

    void Activate();
    // Drains its queue address and removes the widgets.
    void Deactivate();
    // Its messages, then the load screen's frame.
    void Update();
    void HandleMessages();

    bool IsActive() const { return active_ != 0; }
    int32_t GetButtonId(int32_t button) const;
    cLoadGameInterface* GetLoadScreen() const { return loadScreen_.get(); }
    CRoster* GetRoster() const { return roster_.get(); }

private:
    void HandleButton(const sGameMessage& message);
    void OpenLoadScreen();

    int32_t active_ = 0;
    int32_t dimmed_ = 0;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    std::array<int32_t, BUTTON_COUNT> buttonIds_{-1, -1, -1};
    std::unique_ptr<cLoadGameInterface> loadScreen_;
    std::unique_ptr<CRoster> roster_;
};
