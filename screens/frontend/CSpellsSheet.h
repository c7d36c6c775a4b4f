#pragma once

#include <cstdint>

#include "screens/frontend/CTabSheet.h"

// The character sheet's tab at (15, 2): level by level the arcane spells the character knows and the divine spells its classes cast, each level headed by the spells left today, each spell with its description.
class CSpellsSheet : public CTabSheet {
public:
    CSpellsSheet();
    ~CSpellsSheet() override;

    void Activate() override { ActivateText(); }
    void BuildText() override;

    // Exchanges two entries of the list.
    static void SwapEntries(std::vector<sTabEntry>& list, size_t i, size_t j);
};
