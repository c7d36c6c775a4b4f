#pragma once

#include <cstdint>

// One row of the effect-type table: what a game effect of that type is
// called and how it is grouped. The rest of each row (durations, periods,
// exclusions, bonuses, visuals) comes with the game effects themselves.
struct sEffectType {
    // String-table number of the effect's name; -1 unnamed.
    int32_t name;
    // Behaviour group (EffectCategory).
    uint8_t category;
};

// Categories the game object asks about.
enum EffectCategory : uint8_t {
    EFFECT_CATEGORY_DYING = 0,
    // Categories 2 to 4 leave the holder helpless.
    EFFECT_CATEGORY_DISABLED_FIRST = 2,
    EFFECT_CATEGORY_DISABLED_LAST = 4,
    // The holder changed sides.
    EFFECT_CATEGORY_CHANGED_SIDES = 26,
    EFFECT_CATEGORY_NONE = 255,
};

constexpr int32_t EFFECT_TYPE_COUNT = 84;

// The row of an effect type, null outside 0-83.
const sEffectType* GetEffectType(int32_t type);
