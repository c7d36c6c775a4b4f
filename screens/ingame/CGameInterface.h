#pragma once

#include <cstdint>

// The button bar of the play screen. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CGameInterface {
public:
    CGameInterface();
    ~CGameInterface();
    CGameInterface(const CGameInterface&) = delete;
    CGameInterface& operator=(const CGameInterface&) = delete;

    void Activate();
    void Deactivate();
    void Update();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }
    // Whether the in-game pop-up menu the bar opens is open; the bar opens
    // none until its screen is built.
    bool IsPopupMenuOpen() const { return false; }

private:
    bool active_ = false;
    bool shown_ = false;
};
