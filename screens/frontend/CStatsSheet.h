#pragma once

#include <array>
#include <cstdint>

#include "screens/frontend/CBasicSheet.h"

// One ability's row of the ability page.
struct sStatRow {
    int32_t scoreText = -1;
    int32_t nameLabel = -1;
    // The bought score, 3 to 18.
    int32_t score = sCreationChoices::START_SCORE;
    int32_t plusButton = -1;
    int32_t minusButton = -1;
    int32_t adjustment = 0;
    int32_t adjustmentText = -1;
    int32_t totalText = -1;
    int32_t modifierText = -1;
};

// Creation page 3 at (17, 3): the six ability scores bought with points,
// each shown as bought score + racial adjustment = total, and the modifier.
// Next is enabled when every point is spent.
class CStatsSheet final : public CBasicSheet {
public:
    static constexpr int32_t PAGE = 3;
    static constexpr int32_t MIN_SCORE = 3;
    static constexpr int32_t MAX_SCORE = 18;

    CStatsSheet() : CBasicSheet(PAGE) {}
    ~CStatsSheet() override { Deactivate(); }

    void Update() override;
    void HandleMessages() override;
    void Activate() override;
    void Deactivate() override;
    void RefreshScores();

    // Points a step up to the score costs, and what a step down from it
    // gives back.
    static int32_t CostOf(int32_t score);

    const std::array<sStatRow, sCreationChoices::ABILITIES>& GetRows() const { return rows_; }
    int32_t GetPointsLeft() const { return pointsLeft_; }
    int32_t GetRulesButton() const { return rulesButton_; }
    int32_t GetDescription() const { return description_; }
    int32_t GetDescriptionText() const { return descriptionText_; }

private:
    void Raise(size_t row);
    void Lower(size_t row);
    void ShowDescription(int32_t text);

    std::array<sStatRow, sCreationChoices::ABILITIES> rows_{};
    int32_t pointsText_ = -1;
    int32_t pointsLeft_ = 0;
    int32_t description_ = -1;
    int32_t descriptionText_ = -1;
    std::array<int32_t, 7> labels_{-1, -1, -1, -1, -1, -1, -1};
    int32_t rulesButton_ = -1;
    int32_t backgroundId_ = -1;
    int32_t titleId_ = -1;
};
