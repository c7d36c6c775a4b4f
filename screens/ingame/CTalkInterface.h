#pragma once

#include <cstdint>

// The talk window of the play screen. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn. While it is activated it is the
// game-state record's talk window, through which other windows show and hide it.
class CTalkInterface {
public:
    CTalkInterface();
    ~CTalkInterface();
    CTalkInterface(const CTalkInterface&) = delete;
    CTalkInterface& operator=(const CTalkInterface&) = delete;

    void Activate();
    void Deactivate();
    void Update();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }

private:
    bool active_ = false;
    bool shown_ = false;
};

// Shows or hides the talk window held in the game-state record; nothing when none is held.
void ShowTalkWindow(bool shown);
