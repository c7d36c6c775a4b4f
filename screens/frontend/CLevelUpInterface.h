#pragma once

#include <cstdint>

class CPlayerCharacter;

// The level-up window. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CLevelUpInterface {
public:
    CLevelUpInterface();
    ~CLevelUpInterface();
    CLevelUpInterface(const CLevelUpInterface&) = delete;
    CLevelUpInterface& operator=(const CLevelUpInterface&) = delete;

    void Activate();
    // Opens the screen for a character's new level. The level-up steps are
    // not built yet, so it cannot open: false, and nothing changes.
    bool Activate(CPlayerCharacter* character);
    // The character the open screen serves, null when it serves none.
    const CPlayerCharacter* GetCharacter() const { return active_ ? character_ : nullptr; }
    void Deactivate();
    void Update();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }
    // The window is open in front of play.
    bool IsOpen() const { return active_; }

private:
    bool active_ = false;
    bool shown_ = false;
    CPlayerCharacter* character_ = nullptr;
};
