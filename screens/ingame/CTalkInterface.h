#pragma once

#include <cstdint>

// The talk window of the play screen. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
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
