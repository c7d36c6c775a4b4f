/*
 * Serves trap rows from a constant table fixed at compile time. A row's position is its index, so
 * inserting or reordering rows changes which trap an item's stored number selects.
 */
#include "rules/sTrapRecord.h"

#include <array>
#include <cstddef>

namespace {

// Columns: texts, difficulty, targeting, spell list, spell, caster level,
// offset x, y, z, fires on break.
constexpr std::array<sTrapRecord, TRAP_COUNT> TRAPS = {{
    {811, 812, 10, TRAP_TARGET_ACTOR, 0, 21, 4, 0.0f, 0.0f, 0.0f, 0},
    {785, 786, 10, TRAP_TARGET_ACTOR, 2, 12, 1, 0.0f, 0.0f, 0.0f, 0},
    {787, 788, 15, TRAP_TARGET_ACTOR, 2, 13, 8, 0.0f, 0.0f, 0.0f, 0},
    {789, 790, 10, TRAP_TARGET_POINT, 0, 45, 12, 0.0f, 0.0f, 0.0f, 1},
    {791, 792, 15, TRAP_TARGET_ACTOR, 0, 8, 1, 0.0f, 0.0f, 0.0f, 1},
    {793, 794, 15, TRAP_TARGET_POINT, 0, 46, 10, 0.0f, -600.0f, 0.0f, 1},
    {795, 796, 10, TRAP_TARGET_ACTOR, 0, 6, 2, 0.0f, 60.0f, 0.0f, 0},
    {797, 798, 15, TRAP_TARGET_POINT, 0, 30, 10, 0.0f, 0.0f, 60.0f, 1},
    {799, 800, 10, TRAP_TARGET_POINT, 1, 52, 15, 0.0f, 0.0f, 0.0f, 1},
    {801, 802, 15, TRAP_TARGET_ACTOR, 0, 14, 1, 0.0f, 0.0f, 0.0f, 0},
    {803, 804, 15, TRAP_TARGET_ACTOR, 0, 35, 10, 0.0f, 0.0f, 0.0f, 1},
    {805, 806, 10, TRAP_TARGET_POINT, 0, 26, 5, 0.0f, 0.0f, 0.0f, 1},
    {807, 808, 15, TRAP_TARGET_ACTOR, 2, 6, 10, 0.0f, 0.0f, 0.0f, 0},
    {809, 810, 10, TRAP_TARGET_ACTOR, 1, 22, 10, 120.0f, 120.0f, 0.0f, 0},
}};

}  // namespace

// The pointer leads into static storage: it stays valid for the whole run and must not be freed.
// Index 5 gives arcane spell 46 at caster level 10, aimed 600 units down the y offset.
const sTrapRecord* GetTrapRecord(int32_t index) {
    // Also turns away NO_TRAP (-1), before the cast below could make it a huge unsigned index.
    if (index < 0 || index >= TRAP_COUNT) return nullptr;
    return &TRAPS[static_cast<size_t>(index)];
}
