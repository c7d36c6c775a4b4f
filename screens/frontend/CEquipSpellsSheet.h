#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screens/frontend/CBasicSheet.h"
#include "screens/frontend/ScreenWidgets.h"

// A line of the spell list: its text button, its spell and whether it is
// chosen.
struct sSpellLine {
    int32_t button = -1;
    int32_t spell = -1;
    bool selected = false;
};

// Creation page 4 at (17, 4), for class 3 only: the two first-level arcane
// spells the character knows, picked from a list sorted by name. Next is
// enabled while exactly two are chosen.
class CEquipSpellsSheet final : public CBasicSheet {
public:
    static constexpr int32_t PAGE = 4;
    static constexpr int32_t LINES = 10;
    static constexpr int32_t TO_CHOOSE = 2;

    CEquipSpellsSheet() : CBasicSheet(PAGE) {}
    ~CEquipSpellsSheet() override { Deactivate(); }

    void HandleMessages() override;
    void Activate() override;
    void Deactivate() override;
    void SetupButton(int32_t line, int32_t spell);

    // The first-level spells offered (5 to 15 without 9), sorted by their
    // name texts byte by byte.
    static std::array<int32_t, LINES> OfferedSpells();

    const std::array<sSpellLine, LINES>& GetLines() const { return lines_; }
    int32_t GetSelectedCount() const { return selectedCount_; }
    int32_t GetDescriptionText() const { return descriptionText_; }

private:
    void ShowLine(const sSpellLine& line) const;

    int32_t description_ = -1;
    int32_t descriptionText_ = -1;
    int32_t selectedCount_ = 0;
    std::array<sSpellLine, LINES> lines_{};
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
};
