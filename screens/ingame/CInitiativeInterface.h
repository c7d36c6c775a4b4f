#pragma once

#include <array>
#include <cstdint>

// The strip along the top left of the play screen that shows a fight's turn
// order: one picture per combatant in initiative order between a left and a
// right end piece, the combatant whose turn it is in its highlighted form.
// Party members show in their slot's colour, every other combatant as a
// monster. The game object drives it by calls when the combat session
// announces the order and the turns; it handles no messages.
class CInitiativeInterface {
public:
    static constexpr int SLOTS = 13;
    static constexpr int32_t LEFT = 3;
    static constexpr int32_t TOP = 10;
    static constexpr int32_t SLOT_WIDTH = 24;
    static constexpr int32_t SLOT_HEIGHT = 48;

    CInitiativeInterface();
    ~CInitiativeInterface();
    CInitiativeInterface(const CInitiativeInterface&) = delete;
    CInitiativeInterface& operator=(const CInitiativeInterface&) = delete;

    // Gives the slot (0-12) the pictures of the colour, replacing pictures it
    // had; false (one log line) for a slot outside the strip.
    bool Activate(int32_t slot, uint32_t colour);
    // Completes the strip once the slot count reaches the expected count:
    // the end pieces appear and slot 0 is highlighted. Nothing before, nor
    // once complete.
    void ActivateTabs();
    // Moves the highlight to the index (below the slot count) or to the next
    // slot (after the last: the first); nothing until the strip is complete
    // or for an index outside it.
    void SetTurn(int32_t index);
    void NextTurn();
    // Takes every picture away and empties the strip, a strip that never
    // completed included.
    void Deactivate();
    bool IsActive() const { return active != 0; }

    // The pictures of a colour: a party slot's colour, else the monster's.
    static const char* NormalPicture(uint32_t colour);
    static const char* HighlightPicture(uint32_t colour);

    int32_t slotCount = 0;
    int32_t expectedCount = 0;
    std::array<int32_t, SLOTS> combatantIds{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t current = 0;
    uint8_t active = 0;
    int32_t left = LEFT;
    int32_t top = TOP;
    int32_t leftEndId = -1;
    int32_t rightEndId = -1;
    std::array<int32_t, SLOTS> highlightIds{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, SLOTS> normalIds{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, SLOTS> slotX{};
    std::array<int32_t, SLOTS> slotY{};

private:
    // Shows the slot highlighted or normal.
    void Highlight(int32_t slot, bool highlighted);
};
