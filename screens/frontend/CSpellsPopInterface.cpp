/*
 * Runs a pop-up in which the player marks a set number of spells. Activate gathers and sorts the
 * candidates, fills the lines and works out how many must be chosen. Update then drains the queue,
 * keeping selectedCount equal to the number of lines marked selected, and posts the chosen spells
 * when OK is accepted. Posting does not close the list: the widgets stay until Deactivate is
 * called, which the destructor also does.
 */
#include "screens/frontend/CSpellsPopInterface.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "rules/SpellTables.h"
#include "screens/frontend/LevelUpWidgets.h"
#include "screens/frontend/ScreenWidgets.h"
#include "ui/cFont.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceTextButton.h"

namespace {

constexpr int32_t STEP_ID = 3;
// Spells the level-up never offers.
constexpr int32_t NEVER_OFFERED[] = {9, 22, 23};
constexpr int32_t LINE_X = 264;
constexpr int32_t LINE_Y = 158;
constexpr int32_t LINE_STEP = 18;

// Gives null both when there is no interface and when the id belongs to another kind of object, so
// ShowLine can be called with a stale id and does nothing.
cInterfaceTextButton* LineButton(int32_t id) {
    cInterfaceManager* interface = ScreenInterface();
    return interface != nullptr ? dynamic_cast<cInterfaceTextButton*>(interface->GetObject(id)) : nullptr;
}

void ShowLine(int32_t id, bool highlighted) {
    if (cInterfaceTextButton* button = LineButton(id)) {
        if (highlighted) {
            button->ShowHighlighted();
        } else {
            button->ShowNormal();
        }
    }
}

}  // namespace

CSpellsPopInterface::~CSpellsPopInterface() { Deactivate(); }

// A second call while the list is open is ignored, so a new character or level takes effect only
// after Deactivate.
void CSpellsPopInterface::Activate(CPlayerCharacter* who, int32_t level, int32_t required) {
    if (active != 0) return;
    active = 1;
    // Lines and results go back to -1 first, because a shorter list than the last one would
    // otherwise keep old button ids and spells in its unused places.
    for (sSpellLine& line : lines) line = sSpellLine{};
    results.fill(-1);
    character = who;
    spellLevel = level;
    selectedCount = 0;
    lineCount = 0;
    background = AddPopBackground("SpellsPop.bmp", 158, 48, 486, 552);
    std::vector<int32_t> candidates;
    // With no range for the level or no character there are no candidates. The list then opens
    // empty and requiredCount becomes 0.
    if (const sSpellLevelRange* range = GetSpellLevelRange(level); range != nullptr && character != nullptr) {
        for (int32_t spell = range->first; spell < range->first + range->count; ++spell) {
            bool never = false;
            for (int32_t excluded : NEVER_OFFERED) never |= spell == excluded;
            if (!never && !character->HasUniqueId(spell)) candidates.push_back(spell);
        }
    }
    // By name, byte by byte, the smallest of the rest first.
    for (size_t i = 0; i + 1 < candidates.size(); ++i) {
        size_t smallest = i;
        for (size_t k = i + 1; k < candidates.size(); ++k) {
            if (ArcaneSpellName(candidates[k]) < ArcaneSpellName(candidates[smallest])) smallest = k;
        }
        std::swap(candidates[i], candidates[smallest]);
    }
    // The cut to LINES comes after the sort, so with 15 candidates the 12 first by name are
    // offered and the last 3 are not shown.
    for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(LINES); ++i) {
        SetupButton(static_cast<int32_t>(i), candidates[i]);
    }
    lineCount = static_cast<int32_t>(std::min(candidates.size(), static_cast<size_t>(LINES)));
    // A character that knows nearly every spell of the level can be left
    // with fewer candidates than the growth: it then takes them all.
    requiredCount = std::min(required, lineCount);
    okButton = AddPopOk(ADDRESS_ID, "SpellsPopClose");
    // OK starts disabled unless nothing is required, in which case it can be accepted at once.
    SetButtonDisabled(okButton, selectedCount < requiredCount);
    char text[1024];
    if (required > 1) {
        std::snprintf(text, sizeof text, "%s %d %s %s", ScreenText(531).c_str(), required,
                      ScreenText(48 + level).c_str(), ScreenText(532).c_str());
    } else {
        std::snprintf(text, sizeof text, "%s %d %s %s", ScreenText(531).c_str(), 1, ScreenText(48 + level).c_str(),
                      ScreenText(829).c_str());
    }
    title = AddPopTitle(text, 115, 1, 400);
    name = AddPopTitle(character != nullptr ? character->name.c_str() : "", 80, 2, 400);
}

// Records the spell beside the id of its button, since a press arrives with only the button's id
// and Update has to find the spell from it. The index must be below LINES; each line sits 18 below
// the one before, so index 2 is drawn at 158 + 36 = 194.
void CSpellsPopInterface::SetupButton(int32_t index, int32_t spell) {
    sSpellLine& line = lines[static_cast<size_t>(index)];
    line.spell = spell;
    line.selected = false;
    line.button = AddSpellLineButton(ArcaneSpellName(spell), LINE_X, LINE_Y + LINE_STEP * index, ADDRESS_ID,
                                     ADDRESS_LEVEL_UP, -1);
}

void CSpellsPopInterface::Update() {
    if (active == 0) return;
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active != 0 && queue->GetMessage(message, ADDRESS_LEVEL_UP, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        if (message.code == GAMEMESSAGE_DESCRIPTION_PRESSED) {
            // The loop runs over all filled lines, not just the pressed one, so that each of the
            // others is redrawn to match its own selected flag.
            for (int32_t i = 0; i < lineCount; ++i) {
                sSpellLine& line = lines[static_cast<size_t>(i)];
                if (line.button == -1) continue;
                if (line.button == message.senderId) {
                    const sSpellRecord* record = GetSpellRecord(CASTER_KIND_ARCANE, line.spell);
                    ReplaceDescription(description,
                                          record != nullptr ? static_cast<int32_t>(record->descriptionTextId) : -1);
                    // A press toggles the line. When the count is already full, a press on an
                    // unselected line changes only the description, and the player must release
                    // another line first. This keeps selectedCount from going above requiredCount.
                    if (line.selected) {
                        line.selected = false;
                        --selectedCount;
                        ShowLine(line.button, false);
                    } else if (selectedCount < requiredCount) {
                        line.selected = true;
                        ++selectedCount;
                        ShowLine(line.button, true);
                    } else {
                        ShowLine(line.button, false);
                    }
                } else {
                    ShowLine(line.button, line.selected);
                }
            }
            SetButtonDisabled(okButton, selectedCount < requiredCount);
        } else if (message.code == GAMEMESSAGE_ACCEPT && message.senderId == okButton &&
                   selectedCount >= requiredCount) {
            int32_t place = 0;
            for (const sSpellLine& line : lines) {
                if (line.selected && place < LINES) results[static_cast<size_t>(place++)] = line.spell;
            }
            PostPopResult(ADDRESS_ID, STEP_ID, {results[0], results[1], results[2], results[3], results[4], results[5]});
        }
    }
}

void CSpellsPopInterface::Deactivate() {
    if (active == 0) return;
    active = 0;
    // This covers unfilled lines too, so RemoveWidget has to accept an id of -1.
    for (sSpellLine& line : lines) RemoveWidget(line.button);
    for (int32_t* id : {&background, &description, &okButton, &title, &name}) RemoveWidget(*id);
}
