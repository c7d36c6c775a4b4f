#pragma once

#include <array>
#include <cstdint>
#include <memory>

class cInterfaceArt;
class cInterfaceManager;

// Cursor pictures by slot.
enum CursorType : int32_t {
    CURSOR_DEFAULT = 0,
    CURSOR_COMBAT = 1,
    CURSOR_NO_ACTION = 2,
    CURSOR_DIALOG = 3,
    CURSOR_TARGET = 4,
    CURSOR_TARGET_INVALID = 5,
    CURSOR_WALK = 6,
    CURSOR_RUN = 7,
    CURSOR_HAND = 8,
    CURSOR_GRAB = 9,
    // Slot 10 stays empty.
    CURSOR_TRADE = 11,
    CURSOR_JOIN = 12,
    CURSOR_MOVE = 13,
    CURSOR_ACTION = 14,
    CURSOR_COMBAT_NEUTRAL = 15,
    CURSOR_TARGET_NEUTRAL = 16,
};

// The game's own mouse cursor: 16 pictures in 17 slots, the current one
// shown at the mouse every frame; a short red label under the cursor (a
// negative number and a word); and, in a multiplayer game with a combat turn
// time limit, a bar under the cursor showing how much of the selected
// character's turn time is left. The pictures are not widgets of the
// manager: the cursor set updates and draws them itself.
class CCursorInterface {
public:
    static constexpr int SLOT_COUNT = 17;
    static constexpr int32_t CURSOR_SIZE = 40;

    explicit CCursorInterface(cInterfaceManager* manager);
    ~CCursorInterface();
    CCursorInterface(const CCursorInterface&) = delete;
    CCursorInterface& operator=(const CCursorInterface&) = delete;

    // Loads every slot's picture; logs when an art cannot be made.
    void Activate();
    // 0 success, 1 when the art cannot be made (a missing picture only
    // draws nothing).
    int32_t LoadCursor(int32_t slot, const char* file);
    // Ignored outside 0-16 and for an empty slot.
    void SetCursorType(int32_t slot);
    int32_t GetCursorType() const { return currentSlot_; }
    void Update(float elapsed);
    void Draw();
    // Deletes the pictures and removes the label.
    void Deactivate();

    // 0 no label; a negative number shows "<number> <string 948>".
    void SetLabelNumber(int32_t number) { labelNumber_ = number; }
    int32_t GetLabelNumber() const { return labelNumber_; }
    int32_t GetLabelId() const { return labelId_; }
    cInterfaceArt* GetArt(int32_t slot) const;
    int32_t GetCursorX() const { return cursorX_; }
    int32_t GetCursorY() const { return cursorY_; }

private:
    void DrawTurnTimeBar();
    void RemoveLabel();

    cInterfaceManager* manager_;
    int32_t cursorX_ = 0;
    int32_t cursorY_ = 0;
    int32_t currentSlot_ = CURSOR_DEFAULT;
    std::array<std::unique_ptr<cInterfaceArt>, SLOT_COUNT> arts_;
    int32_t labelNumber_ = 0;
    int32_t labelId_ = -1;
    // The label number seen at the last update.
    int32_t seenLabelNumber_ = 0;
};

// How much of the selected character's turn is used, for the bar under the
// cursor in a network game: false when no bar shows (no selected character,
// a character that is hit, no turn time limit); otherwise used is the share
// of the turn used (0 to 1). The application installs the game master's;
// while none is installed no bar is drawn, and the debug log says so once.
using TurnTimeSource = bool (*)(float& used);
void SetTurnTimeSource(TurnTimeSource source);
TurnTimeSource GetTurnTimeSource();
