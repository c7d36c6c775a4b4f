#pragma once

#include <cstdint>

// The character sheet. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CCharacterSheetInterface {
public:
    CCharacterSheetInterface();
    ~CCharacterSheetInterface();
    CCharacterSheetInterface(const CCharacterSheetInterface&) = delete;
    CCharacterSheetInterface& operator=(const CCharacterSheetInterface&) = delete;

    void Activate();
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
};
