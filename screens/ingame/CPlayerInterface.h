#pragma once

#include <cstdint>

// The party panel of the play screen. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CPlayerInterface {
public:
    CPlayerInterface();
    ~CPlayerInterface();
    CPlayerInterface(const CPlayerInterface&) = delete;
    CPlayerInterface& operator=(const CPlayerInterface&) = delete;

    void Activate();
    void Deactivate();
    void Update();
    // Takes the panel's messages at (11, 0) from the queue: a drop ends a
    // portrait drag. The panel has no widgets yet that other messages could
    // concern, so those are dropped.
    void HandleMessages();
    // Rebuilds the tooltips of the member portraits after a member's hit
    // points changed; the panel has no portraits yet, so there is nothing
    // to rebuild.
    void BuildMemberInfoBoxes() {}
    // Locks the group slider (this machine controls no member); the panel
    // has no slider yet, so only the state is kept.
    void SetSliderLocked(bool locked) { sliderLocked = locked ? 1 : 0; }
    // Shows the group state of the member; no portraits yet, so only the id
    // is kept.
    void SetGroupMode(int32_t memberId) { groupModeMember = memberId; }
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }

    // A portrait drag of the panel is under way.
    uint8_t dragging = 0;
    uint8_t sliderLocked = 0;
    int32_t groupModeMember = -1;

private:
    bool active_ = false;
    bool shown_ = false;
};
