#pragma once

#include <cstdint>

// The main menu. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CMainMenuInterface {
public:
    CMainMenuInterface();
    ~CMainMenuInterface();
    CMainMenuInterface(const CMainMenuInterface&) = delete;
    CMainMenuInterface& operator=(const CMainMenuInterface&) = delete;

    void Activate();
    void Deactivate();
    void Update();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }
    // 1 lays the darkened area under a sub-screen; 0 removes it and
    // re-activates the menu.
    void SetDimmed(bool dimmed);
    bool IsDimmed() const { return dimmed_; }
    // The menu music; no sound is played yet.
    void PlayMusic() {}
    void StopMusic() {}
    // The menu's click sound; no sound is played yet.
    void PlayClick() {}
    void StopClick() {}

private:
    bool active_ = false;
    bool shown_ = false;
    bool dimmed_ = false;
};
