#pragma once

#include <array>
#include <cstdint>
#include <memory>

class CCreditsInterface;
class CHotKeyInterface;
class CMoviesInterface;
class COptionsInterface;
struct sGameMessage;

// The game-options menu at (30, -1), opened from the main menu: view
// movies, settings, credits, hot keys and back. It stays under the screens
// it opens with its buttons disabled, except under the credits, which cover
// the whole screen and for which it steps aside. Game thread only.
class CGameOptionsInterface {
public:
    static constexpr int32_t ADDRESS_ID = -1;
    enum Button { VIEW_MOVIES = 0, SETTINGS, CREDITS, HOT_KEYS, BACK, BUTTON_COUNT };

    CGameOptionsInterface();
    // Deactivates, then deletes the child screens.
    ~CGameOptionsInterface();
    CGameOptionsInterface(const CGameOptionsInterface&) = delete;
    CGameOptionsInterface& operator=(const CGameOptionsInterface&) = delete;

    void Activate();
    // Removes the widgets; the queue is not emptied.
    void Deactivate();
    // Disables (1) or enables (0) the five buttons.
    void SetDimmed(bool dimmed);
    // The messages, then the open child screens.
    void Update();
    void HandleMessages();

    bool IsActive() const { return active_ != 0; }
    bool IsDimmed() const { return dimmed_ != 0; }
    int32_t GetButtonId(int32_t button) const;
    CMoviesInterface* GetMovies() const { return movies_.get(); }
    COptionsInterface* GetSettings() const { return settings_.get(); }
    CCreditsInterface* GetCredits() const { return credits_.get(); }
    CHotKeyInterface* GetHotKeys() const { return hotKeys_.get(); }

private:
    void HandleButton(const sGameMessage& message);
    void HandleChildClosed();

    int32_t active_ = 0;
    int32_t dimmed_ = 0;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    std::array<int32_t, BUTTON_COUNT> buttonIds_{-1, -1, -1, -1, -1};
    std::unique_ptr<CMoviesInterface> movies_;
    std::unique_ptr<COptionsInterface> settings_;
    std::unique_ptr<CCreditsInterface> credits_;
    std::unique_ptr<CHotKeyInterface> hotKeys_;
};
