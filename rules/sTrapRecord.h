#pragma once

#include <cstdint>

// One row of the built-in trap table. A trapped interactive item names its
// row; breaking or using the item may fire the row's spell with the item as
// the caster, and disarming it is a check against the row's difficulty.
struct sTrapRecord {
    // String-table numbers of the text shown when the trap is disarmed and
    // of the text shown when the attempt fails.
    int32_t disarmedText;
    int32_t failedText;
    // Difficulty of disarming (10 or 15).
    uint8_t difficulty;
    // TRAP_TARGET_ACTOR: the spell is cast at the actor that set the trap
    // off; TRAP_TARGET_POINT: at the item's point plus the offset.
    uint8_t targeting;
    // 0 arcane, 1 divine, 2 powers.
    uint8_t spellList;
    uint8_t spell;
    uint8_t casterLevel;
    // Target point offset from the item, turned by the item's heading.
    float offsetX;
    float offsetY;
    float offsetZ;
    // 1: the trap fires when the item is broken.
    int32_t firesOnBreak;
};

constexpr uint8_t TRAP_TARGET_ACTOR = 4;
constexpr uint8_t TRAP_TARGET_POINT = 8;
constexpr int32_t TRAP_COUNT = 14;
// The trap index of an item without a trap.
constexpr int32_t NO_TRAP = -1;

// The row of the index, null outside 0 .. TRAP_COUNT - 1.
const sTrapRecord* GetTrapRecord(int32_t index);
