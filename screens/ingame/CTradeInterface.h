#pragma once

#include <cstdint>

// The trade and treasure window. Until its screen is built it has no widgets: activating,
// showing and updating it only keep its state, nothing is drawn.
class CTradeInterface {
public:
    CTradeInterface();
    ~CTradeInterface();
    CTradeInterface(const CTradeInterface&) = delete;
    CTradeInterface& operator=(const CTradeInterface&) = delete;

    void Activate();
    void Deactivate();
    void Update();
    void Show(bool show) { shown_ = show; }
    bool IsActive() const { return active_; }
    bool IsShown() const { return shown_; }
    // The window is open in front of play.
    bool IsOpen() const { return active_; }

    // The container or treasure pile whose goods the window shows, -1 none.
    int32_t holderId = -1;
    // Whether the goods are shown as treasure to loot.
    uint8_t treasure = 0;

private:
    bool active_ = false;
    bool shown_ = false;
};
