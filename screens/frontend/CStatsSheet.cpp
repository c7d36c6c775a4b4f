/*
 * Lets the player buy ability scores from a pool of points. Activate copies the scores and points
 * from choices into rows_ and pointsLeft_, and all changes are made on these copies. Update drains
 * the queue, where presses go to Raise or Lower and the numbers are redrawn, then sets which step
 * buttons are enabled. The copies are written back to choices only when Next is accepted with no
 * points left, so closing the page by Deactivate alone drops the changes.
 */
#include "screens/frontend/CStatsSheet.h"

#include <cstdio>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "rules/CharacterScreenTables.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cInterfaceManager.h"

namespace {

// The row index of the ability whose lower limit is tested on the total instead of the bought
// score.
constexpr int32_t INTELLIGENCE = 3;
constexpr int32_t STEP_SOUND = 8;
constexpr int32_t RULES_TEXT = 409;
constexpr int32_t ROW_Y = 199;
constexpr int32_t ROW_STEP = 28;

int32_t RowY(size_t row) { return ROW_Y + ROW_STEP * static_cast<int32_t>(row); }

// A text of the ability's row of the rules' ability table; -1 outside it.
int32_t AbilityText(size_t ability, uint32_t sAbilityRecord::*text) {
    const sAbilityRecord* record = GetAbilityRecord(static_cast<int32_t>(ability));
    return record != nullptr ? static_cast<int32_t>(record->*text) : -1;
}

int32_t Text(const std::string& text, int32_t x, int32_t y, int32_t font, int32_t width, int32_t height,
             int32_t flags) {
    cInterfaceManager* interface = ScreenInterface();
    if (interface == nullptr) return -1;
    return ShowNewWidget(interface->AddString(text.c_str(), x, y, font, nullptr, width, height, flags));
}

// The format must take exactly one int; 32 bytes hold any 32-bit value with its sign.
std::string Number(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The messages are addressed to this page's queue address, and HandleMessages tells the buttons
// apart by sender id alone.
int32_t StepButton(const char* highlight, const char* normal, int32_t x, int32_t y) {
    sScreenButton button;
    button.highlight = highlight;
    button.normal = normal;
    button.disabled = normal;
    button.x = x;
    button.y = y;
    button.width = 24;
    button.height = 20;
    button.code = GAMEMESSAGE_BUTTON_PRESSED;
    button.ownerType = CBasicSheet::ADDRESS_TYPE;
    button.ownerId = CStatsSheet::PAGE;
    button.clickSound = STEP_SOUND;
    return AddScreenButton(button);
}

}  // namespace

// The price depends on the score being reached. Going from 14 to 18 costs 2 + 2 + 3 + 3 = 10.
// Raise therefore asks for the cost of score + 1 and Lower for that of the present score, so a
// step up followed by a step down returns exactly what was paid.
int32_t CStatsSheet::CostOf(int32_t score) { return score >= 17 ? 3 : score >= 15 ? 2 : 1; }

void CStatsSheet::Activate() {
    if (active) return;
    active = true;
    // Clears the widget ids and scores of an earlier visit before new ones are stored.
    for (sStatRow& row : rows_) row = sStatRow{};
    backgroundId_ = AddBackground("Ability.bmp", 372);
    for (size_t n = 0; n < rows_.size(); ++n) {
        sStatRow& row = rows_[n];
        row.nameLabel = Text(ScreenText(AbilityText(n, &sAbilityRecord::name)), 197, RowY(n), 0, 400, 400, 0);
        row.plusButton = StepButton("AbilityPlusOn.bmp", "AbilityPlus.bmp", 320, RowY(n) - 1);
        row.minusButton = StepButton("AbilityMinusOn.bmp", "AbilityMinus.bmp", 284, RowY(n) - 1);
    }
    for (size_t n = 0; n < rows_.size(); ++n) {
        sStatRow& row = rows_[n];
        row.adjustment = RacialAdjustment(choices.race, static_cast<int32_t>(n));
        // The bought score is kept apart from the racial adjustment, and costs and the upper limit
        // are worked out on the bought score alone.
        row.score = choices.abilities[n];
        if (row.adjustment != 0) {
            // A negative number brings its own minus sign, so only a positive one needs the plus
            // in the format. A row without an adjustment gets no text.
            row.adjustmentText = Text(Number(row.adjustment > 0 ? "+%d" : "%d", row.adjustment), 437, RowY(n), 0,
                                      400, 400, 0);
        }
    }
    pointsLeft_ = choices.abilityPoints;
    AddNextButton();
    sScreenButton rules;
    rules.highlight = "AbilityRulesOn.bmp";
    rules.normal = "AbilityRules.bmp";
    rules.disabled = "AbilityRules.bmp";
    rules.x = 204;
    rules.y = 370;
    rules.width = 130;
    rules.height = 26;
    rules.code = GAMEMESSAGE_BUTTON_PRESSED;
    rules.ownerType = addressType;
    rules.ownerId = pageNumber;
    rules.captionText = 889;
    rulesButton_ = AddScreenButton(rules);
    titleId_ = AddTitle(ScreenText(413));
    // Needs the rows' scores and adjustments and pointsLeft_ to be set already, as it draws all of
    // them.
    RefreshScores();
    ShowDescription(RULES_TEXT);
    labels_[0] = Text(ScreenText(519), 245, 151, 0, 400, 400, 0);
    labels_[1] = Text(ScreenText(886), 276, 170, 3, 200, 30, 1);
    labels_[2] = Text("+", 400, 170, 3, 400, 400, 0);
    labels_[3] = Text(ScreenText(887), 344, 164, 3, 200, 30, 1);
    labels_[4] = Text("=", 485, 170, 3, 400, 400, 0);
    labels_[5] = Text(ScreenText(888), 413, 170, 3, 200, 30, 1);
    labels_[6] = Text(ScreenText(520), 480, 164, 3, 200, 30, 1);
    SetButtonDisabled(nextButton, pointsLeft_ > 0);
}

void CStatsSheet::ShowDescription(int32_t text) {
    descriptionText_ = text;
    ReplaceDescription(description_, text);
}

// Replaces the number texts by removing the old widgets and adding new ones, so it must run after
// each change to a score or to the points.
void CStatsSheet::RefreshScores() {
    for (size_t n = 0; n < rows_.size(); ++n) {
        sStatRow& row = rows_[n];
        RemoveWidget(row.scoreText);
        RemoveWidget(row.totalText);
        RemoveWidget(row.modifierText);
        const int32_t total = row.score + row.adjustment;
        // Halving before subtracting rounds odd totals down: 9 gives 4 - 5 = -1 and 11 gives 5 - 5
        // = 0. Written as (total - 10) / 2, a total of 9 would come out as 0, because integer
        // division drops towards zero.
        const int32_t modifier = total / 2 - 5;
        row.scoreText = Text(Number("%d", row.score), 373, RowY(n), 0, 400, 400, 0);
        row.totalText = Text(Number("%d", total), 510, RowY(n), 0, 400, 400, 0);
        row.modifierText = Text(Number(modifier > 0 ? "+%d" : "%d", modifier), 576, RowY(n), 0, 400, 400, 0);
        // A modifier of 0 keeps the font's own colour.
        if (modifier > 0) ShowColouredText(row.modifierText, 0, 255, 0);
        if (modifier < 0) ShowColouredText(row.modifierText, 255, 0, 0);
    }
    RemoveWidget(pointsText_);
    pointsText_ = Text(Number("%d", pointsLeft_), 265, 170, 0, 400, 400, 0);
}

void CStatsSheet::Update() {
    if (!active) return;
    HandleMessages();
    // Tested again because the page may have been closed while its messages were handled.
    if (!active) return;
    for (size_t n = 0; n < rows_.size(); ++n) {
        const sStatRow& row = rows_[n];
        // The plus button also goes dead when points remain but the next step costs more: at score
        // 16 with 2 points left, 17 costs 3.
        SetButtonDisabled(row.plusButton,
                          row.score >= MAX_SCORE || pointsLeft_ <= 0 || CostOf(row.score + 1) > pointsLeft_);
        // For row 3 the total has to stay at 3 or more. With an adjustment of -2 its bought score
        // stops at 5, while another row could go down to 3.
        const bool atFloor = n == INTELLIGENCE ? row.score + row.adjustment <= MIN_SCORE : row.score <= MIN_SCORE;
        SetButtonDisabled(row.minusButton, atFloor);
    }
}

// The description changes even when the score cannot. The limits are checked here as well as in
// Update, since several presses may be handled before the buttons are next disabled; this is what
// keeps pointsLeft_ from being driven below zero.
void CStatsSheet::Raise(size_t n) {
    sStatRow& row = rows_[n];
    ShowDescription(AbilityText(n, &sAbilityRecord::description));
    const int32_t cost = CostOf(row.score + 1);
    if (row.score < MAX_SCORE && cost <= pointsLeft_) {
        ++row.score;
        pointsLeft_ -= cost;
    }
}

void CStatsSheet::Lower(size_t n) {
    sStatRow& row = rows_[n];
    ShowDescription(AbilityText(n, &sAbilityRecord::description));
    const bool atFloor = n == INTELLIGENCE ? row.score + row.adjustment <= MIN_SCORE : row.score <= MIN_SCORE;
    if (!atFloor) {
        // The refund is taken before the score drops, as it depends on the score being left: from
        // 15 it is 2, and after the decrement it would be 1.
        pointsLeft_ += CostOf(row.score);
        --row.score;
    }
}

void CStatsSheet::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active && queue->GetMessage(message, addressType, pageNumber) != GAMEMESSAGE_NONE) {
        // Ids are compared only for messages sent by the interface, since the same number from
        // another kind of sender would not mean one of these widgets.
        if (message.senderType != ADDRESS_INTERFACE) continue;
        if (message.code == GAMEMESSAGE_BUTTON_PRESSED) {
            if (message.senderId == rulesButton_) ShowDescription(RULES_TEXT);
            for (size_t n = 0; n < rows_.size(); ++n) {
                if (message.senderId == rows_[n].plusButton) Raise(n);
                if (message.senderId == rows_[n].minusButton) Lower(n);
            }
            SetButtonDisabled(nextButton, pointsLeft_ > 0);
            RefreshScores();
        } else if (message.code == GAMEMESSAGE_ACCEPT && message.senderId == nextButton && pointsLeft_ <= 0) {
            // Stores the scores without the racial adjustment, which Activate looks up again from
            // the race. The points are saved with them, so a return to the page shows the same
            // purchase with nothing left to spend.
            for (size_t n = 0; n < rows_.size(); ++n) choices.abilities[n] = rows_[n].score;
            choices.abilityPoints = pointsLeft_;
            PostAccept();
        }
    }
}

void CStatsSheet::Deactivate() {
    // Makes a repeated call harmless, such as the destructor's after the page was already closed.
    if (!active) return;
    active = false;
    for (sStatRow& row : rows_) {
        RemoveWidget(row.nameLabel);
        RemoveWidget(row.scoreText);
        RemoveWidget(row.modifierText);
        RemoveWidget(row.plusButton);
        RemoveWidget(row.minusButton);
        RemoveWidget(row.adjustmentText);
        RemoveWidget(row.totalText);
    }
    RemoveWidget(backgroundId_);
    RemoveWidget(description_);
    RemoveWidget(pointsText_);
    RemoveWidget(nextButton);
    RemoveWidget(rulesButton_);
    RemoveWidget(titleId_);
    for (int32_t& id : labels_) RemoveWidget(id);
}
