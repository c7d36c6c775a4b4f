#pragma once

#include <array>
#include <cstdint>

#include "screens/frontend/cScreenCapture.h"

// The hot-key list: the game's keyboard commands in two columns (the key
// and what it does) with a close button, which posts GAMEMESSAGE_CLOSE to
// the reply address, where the owner deactivates it. Opened from the
// game-options menu, or in play by the game object (reply address (6, 0)):
// then it freezes the view and the party and holds the game in its
// front-end mode while it is up. It has no messages; its owner updates it
// every frame so that Escape closes it as the close button does. Game
// thread only.
class CHotKeyInterface {
public:
    static constexpr int32_t ROW_COUNT = 18;
    // Texts of the rows: the key (left) and the command (right); the first
    // row is the column heading.
    static const std::array<std::array<int32_t, 2>, ROW_COUNT> ROW_TEXTS;

    CHotKeyInterface();
    ~CHotKeyInterface();
    CHotKeyInterface(const CHotKeyInterface&) = delete;
    CHotKeyInterface& operator=(const CHotKeyInterface&) = delete;

    // Where the close button posts; (30, 3) until the opener writes it.
    void SetReplyAddress(int32_t type, int32_t id) {
        replyType_ = type;
        replyId_ = id;
    }
    int32_t GetReplyType() const { return replyType_; }
    int32_t GetReplyId() const { return replyId_; }

    void Activate();
    void Deactivate();
    void Update();
    bool IsActive() const { return active_ != 0; }
    int32_t GetCloseButtonId() const { return closeId_; }
    int32_t GetBackgroundId() const { return backgroundId_; }
    // The text widget of a row and column (0 key, 1 command); -1 outside.
    int32_t GetRowTextId(int32_t row, int32_t column) const;
    const cScreenCapture& GetCapture() const { return capture_; }

private:
    bool OpenedInPlay() const;
    // While the list is open over play the party stands still: its walks
    // carry it nowhere until the list closes.
    void FreezeParty();
    void ThawParty();

    int32_t replyId_ = 3;
    int32_t replyType_ = 30;
    int32_t active_ = 0;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
    int32_t closeId_ = -1;
    std::array<std::array<int32_t, 2>, ROW_COUNT> rowIds_{};
    cScreenCapture capture_;
};
