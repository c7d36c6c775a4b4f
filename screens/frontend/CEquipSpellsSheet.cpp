/*
 * Fills a page with ten spell lines and lets the player hold exactly two of them. Activate builds
 * the widgets from OfferedSpells and restores earlier picks through SetupButton. HandleMessages
 * then toggles lines on presses and keeps selectedCount_ in step with the selected flags. The
 * picks stay in lines_ until an accept with two chosen copies them to choices.spells, so leaving
 * the page without accepting changes nothing there.
 */
#include "screens/frontend/CEquipSpellsSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "rules/SpellTables.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceTextButton.h"

namespace {

constexpr int32_t FIRST_SPELL = 5;
constexpr int32_t LAST_SPELL = 15;
constexpr int32_t LEFT_OUT_SPELL = 9;
constexpr int32_t LINE_SOUND = 8;
constexpr int32_t LINE_X = 264;
constexpr int32_t LINE_Y = 158;
constexpr int32_t LINE_STEP = 18;
constexpr int32_t OPENING_TEXT = 530;

// Gives -1 for a spell without a record, so the caller stores -1 as the description text.
int32_t DescriptionOf(int32_t spell) {
    const sSpellRecord* record = GetSpellRecord(CASTER_KIND_ARCANE, spell);
    return record != nullptr ? static_cast<int32_t>(record->descriptionTextId) : -1;
}

}  // namespace

// The range 5 to 15 holds eleven numbers; without 9 that is ten, which exactly fills LINES.
// Changing the range or the left-out spell means changing LINES too, or unfilled places stay 0 and
// are sorted in as spells.
std::array<int32_t, CEquipSpellsSheet::LINES> CEquipSpellsSheet::OfferedSpells() {
    std::array<int32_t, LINES> spells{};
    size_t count = 0;
    for (int32_t spell = FIRST_SPELL; spell <= LAST_SPELL && count < spells.size(); ++spell) {
        if (spell != LEFT_OUT_SPELL) spells[count++] = spell;
    }
    std::stable_sort(spells.begin(), spells.end(), [](int32_t a, int32_t b) {
        return std::strcmp(ArcaneSpellName(a).c_str(), ArcaneSpellName(b).c_str()) < 0;
    });
    return spells;
}

void CEquipSpellsSheet::Activate() {
    if (active) return;
    active = true;
    // The lines and the count are reset together, because SetupButton counts the restored picks up
    // from zero.
    for (sSpellLine& line : lines_) line = sSpellLine{};
    selectedCount_ = 0;
    backgroundId_ = AddBackground("SPELL.bmp", 358);
    // Next has to exist before the lines are set up: SetupButton enables it when it restores the
    // second pick.
    AddNextButton();
    const std::array<int32_t, LINES> offered = OfferedSpells();
    for (int32_t line = 0; line < LINES; ++line) SetupButton(line, offered[static_cast<size_t>(line)]);
    char title[512];
    std::snprintf(title, sizeof title, "%s 2 %s %s", ScreenText(531).c_str(), ScreenText(49).c_str(),
                  ScreenText(532).c_str());
    titleId_ = AddTitle(title);
    descriptionText_ = OPENING_TEXT;
    ReplaceDescription(description_, OPENING_TEXT);
}

// Lines stand 18 apart, so index 3 lies at y = 158 + 18 * 3 = 212. A line whose button could not
// be made keeps its spell but is never selected.
void CEquipSpellsSheet::SetupButton(int32_t index, int32_t spell) {
    sSpellLine& line = lines_[static_cast<size_t>(index)];
    line.spell = spell;
    line.selected = false;
    line.button = AddSpellLineButton(ArcaneSpellName(spell), LINE_X, LINE_Y + LINE_STEP * index, pageNumber,
                                     addressType, LINE_SOUND);
    if (line.button == -1) return;
    if (spell == choices.spells[0] || spell == choices.spells[1]) {
        line.selected = true;
        ++selectedCount_;
        ShowLine(line);
        if (selectedCount_ == TO_CHOOSE) SetButtonDisabled(nextButton, false);
    }
}

void CEquipSpellsSheet::ShowLine(const sSpellLine& line) const {
    cInterfaceManager* interface = ScreenInterface();
    auto* button = interface != nullptr ? dynamic_cast<cInterfaceTextButton*>(interface->GetObject(line.button))
                                        : nullptr;
    if (button == nullptr) return;
    if (line.selected) {
        button->ShowHighlighted();
    } else {
        button->ShowNormal();
    }
}

void CEquipSpellsSheet::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    // Testing active before each fetch stops the loop once the page has been closed.
    while (active && queue->GetMessage(message, addressType, pageNumber) != GAMEMESSAGE_NONE) {
        if (message.senderType != ADDRESS_INTERFACE) continue;
        if (message.code == GAMEMESSAGE_DESCRIPTION_PRESSED) {
            for (sSpellLine& line : lines_) {
                // The test for a negative id keeps a line without a button from matching a sender
                // of -1.
                if (line.button < 0 || line.button != message.senderId) continue;
                descriptionText_ = DescriptionOf(line.spell);
                ReplaceDescription(description_, descriptionText_);
                if (line.selected) {
                    line.selected = false;
                    --selectedCount_;
                } else if (selectedCount_ < TO_CHOOSE) {
                    line.selected = true;
                    ++selectedCount_;
                }
            }
            // A press with two spells already chosen changes the description only; one of the two
            // must be released first.
            for (const sSpellLine& line : lines_) ShowLine(line);
            SetButtonDisabled(nextButton, selectedCount_ != TO_CHOOSE);
        } else if (message.code == GAMEMESSAGE_ACCEPT && message.senderId == nextButton &&
                   selectedCount_ == TO_CHOOSE) {
            // Picks are written in the order of the sorted list, not in the order they were
            // pressed.
            size_t written = 0;
            for (const sSpellLine& line : lines_) {
                if (line.selected && written < choices.spells.size()) choices.spells[written++] = line.spell;
            }
            PostAccept();
        }
    }
}

void CEquipSpellsSheet::Deactivate() {
    if (!active) return;
    active = false;
    for (sSpellLine& line : lines_) RemoveWidget(line.button);
    RemoveWidget(backgroundId_);
    RemoveWidget(description_);
    RemoveWidget(nextButton);
    RemoveWidget(titleId_);
}
