/*
 * Leads the player through the spell levels that gain spells at a new class level, one popup per
 * level. Start opens the first popup; each accept from it adds to chosen and moves on to the next
 * level that qualifies. When none is left, the collected spells are posted as one result.
 */
#include "screens/frontend/CNewSpellsInterface.h"

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterScreenTables.h"
#include "screens/frontend/CSpellsPopInterface.h"
#include "screens/frontend/LevelUpWidgets.h"

namespace {

constexpr int32_t RESULT_ID = -1;

}  // namespace

CNewSpellsInterface::CNewSpellsInterface() = default;

CNewSpellsInterface::~CNewSpellsInterface() { Deactivate(); }

// Searches upward from first for a level whose count grows at this class level. A known count of
// -1 ends the search, and a level without growth is passed over. The first level that does grow
// decides the result: it is returned if the character lacks at least one spell of its range,
// otherwise the answer is -1 and higher levels are not tried.
int32_t CNewSpellsInterface::FindNextSpellLevel(const CPlayerCharacter& who, int32_t classLevel, int32_t first) {
    for (int32_t level = first; level < SPELL_LEVEL_COUNT; ++level) {
        if (GetArcaneSpellsKnown(classLevel, level) == -1) return -1;
        if (GetArcaneSpellsKnownGrowth(classLevel, level) <= 0) continue;
        const sSpellLevelRange* range = GetSpellLevelRange(level);
        if (range == nullptr) return -1;
        for (int32_t spell = range->first; spell < range->first + range->count; ++spell) {
            if (!who.HasUniqueId(spell)) return level;
        }
        return -1;
    }
    return -1;
}

// Returns true if a choice is already running, ignoring the new arguments. False means there is no
// character or nothing to pick, and no popup is opened. The character is borrowed and must outlive
// the run.
bool CNewSpellsInterface::Start(CPlayerCharacter* who, int32_t classLevel) {
    if (active != 0) return true;
    if (who == nullptr) return false;
    newClassLevel = classLevel;
    character = who;
    active = 1;
    currentLevel = -1;
    chosenCount = 0;
    // Slots that stay unused are posted as -1 in the result.
    chosen.fill(-1);
    const int32_t level = FindNextSpellLevel(*character, newClassLevel, 1);
    if (level == -1) {
        active = 0;
        return false;
    }
    currentLevel = level;
    popup = std::make_unique<CSpellsPopInterface>();
    popup->Activate(character, level, GetArcaneSpellsKnownGrowth(newClassLevel, level));
    return true;
}

void CNewSpellsInterface::Update() {
    if (active == 0) return;
    HandleMessages();
    if (active != 0 && popup) popup->Update();
}

void CNewSpellsInterface::HandleMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    sGameMessage message;
    while (active != 0 && queue->GetMessage(message, ADDRESS_LEVEL_UP, ADDRESS_ID) != GAMEMESSAGE_NONE) {
        if (message.code != GAMEMESSAGE_ACCEPT || message.senderId != CSpellsPopInterface::ADDRESS_ID) continue;
        if (popup) popup->Deactivate();
        // The accept carries up to six spells, with -1 for an empty place. Picks from successive
        // popups are appended until CHOSEN is reached.
        for (int32_t spell : {message.p1, message.p2, message.p3, message.p4, message.p5, message.p6}) {
            if (spell != -1 && chosenCount < CHOSEN) chosen[static_cast<size_t>(chosenCount++)] = spell;
        }
        // Moves past the level just served so it is not offered again: after level 2 the search
        // resumes at 3.
        ++currentLevel;
        const int32_t level =
            currentLevel < SPELL_LEVEL_COUNT ? FindNextSpellLevel(*character, newClassLevel, currentLevel) : -1;
        if (level == -1) {
            // Posting the result does not end the run; active stays set until Deactivate is
            // called.
            PostPopResult(ADDRESS_ID, RESULT_ID, {chosen[0], chosen[1], chosen[2], chosen[3], chosen[4], chosen[5]});
        } else {
            currentLevel = level;
            if (popup) popup->Activate(character, level, GetArcaneSpellsKnownGrowth(newClassLevel, level));
        }
    }
}

void CNewSpellsInterface::Deactivate() {
    if (active == 0) return;
    active = 0;
    popup.reset();
}
