#pragma once

#include <cstdint>

#include "screens/frontend/CTabSheet.h"

// The character sheet's tab at (15, 5): the character's combat numbers in two columns: attack bonuses, saving throws, armour class and initiative with their breakdowns, encumbrance limits, arcane spell failure, speed, unarmed damage and spell resistance.
class CFullStatsSheet : public CTabSheet {
public:
    CFullStatsSheet();
    ~CFullStatsSheet() override;

    void Activate() override { ActivateText(); }
    void BuildText() override;
};

// The armour check penalty of the character: the sum of its equipped items'
// penalties, or its load's penalty when that is lower.
int32_t SheetCheckPenalty(const CPlayerCharacter& character);
