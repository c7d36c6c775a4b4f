#pragma once

#include <cstdint>

#include "rules/cItem.h"

// A fixture that casts a spell or shows a visual effect when used, on a
// charge timer, or by itself.
class CEffectGeneratorItem : public cItem {
public:
    CEffectGeneratorItem();

    // 0 arcane, 1 divine, 2 powers, 3 a visual effect only; the spell (or
    // effect) and its caster level.
    uint8_t spellList = 0;
    uint16_t spellIndex = 0;
    uint8_t casterLevel = 0;
    uint16_t chargeTime = 0;
    uint8_t automatic = 0;
    // Firings left; negative: unlimited.
    int8_t charges = -1;
    // The item state (offset + 14) in which it fires.
    uint8_t activeStateOffset = 0;
};
