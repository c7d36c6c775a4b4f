#pragma once

#include <cstdint>

#include "screens/frontend/CTabSheet.h"

// The character sheet's tab at (15, 3): the character's skills with their values, its feats and its class features with the uses left today, each with its description as the tooltip.
class CSkillsSheet : public CTabSheet {
public:
    CSkillsSheet();
    ~CSkillsSheet() override;

    void Activate() override { ActivateText(); }
    void BuildText() override;
};
