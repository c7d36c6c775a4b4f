// A named creature joins the party: the player character made from it.
#include <algorithm>
#include <string>

#include "core/DebugLog.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/MonsterTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// Figure types of a creature that becomes a character of race 2, and those
// whose character takes creation choice 1.
constexpr uint32_t FIGURE_RACE_TWO = 29;
// Type 29 is also FIGURE_RACE_TWO, so such a creature gets both race 2 and creation choice 1.
constexpr uint32_t FIGURE_CHOICE_ONE[] = {29, 31, 34};
constexpr int32_t RACE_TWO = 2;
constexpr int32_t INTELLIGENCE = 3;
constexpr int32_t ARCANE_CLASS = 3;
// Characters' names are cut to this length.
constexpr size_t NAME_LENGTH = 128;
// The figure is advanced by this much so that it stands in its pose.
constexpr float SETTLE_MS = 1000.0f;

// A class id of a monster record that names a class of the tables.
bool IsClass(int8_t classId) { return classId >= 0 && classId < CLASS_COUNT; }

}  // namespace

// Builds a character from the creature and its database record, puts it in the world in the
// creature's place and removes the creature. The world's actor list owns the returned character.
// On nullptr the creature is still there; after success the caller must not use its pointer to it
// any more.
CPlayerCharacter* CGameMaster::ConvertToPlayerCharacter(CMonster* creature) {
    const sMonsterRecord* record = creature != nullptr ? creature->GetRecord() : nullptr;
    if (record == nullptr || world == nullptr) {
        DebugLog("CGameMaster::ConvertToPlayerCharacter : (ERROR) : no creature of the database or no world.\n");
        return nullptr;
    }
    auto character = std::make_unique<CPlayerCharacter>();
    character->alignment = record->alignment;
    // A creature without a class (or with an id the tables lack) gives a
    // character without one.
    for (int32_t k = 0; k < sMonsterRecord::CLASS_SLOTS; ++k) {
        // The first bad id ends the list, so slots 3, -1, 5 give a character of class 3 alone.
        if (!IsClass(record->classId[k])) break;
        const auto classId = static_cast<uint8_t>(record->classId[k]);
        character->classOrder[character->classCount++] = classId;
        character->classLevel[classId] = static_cast<uint8_t>(record->classLevel[k]);
    }
    character->experience = record->experienceValue;
    character->SetHitPoints(creature->GetHitPoints());
    character->SetMaxHitPoints(creature->GetMaxHitPoints(true));
    character->race = record->figureType == FIGURE_RACE_TWO ? RACE_TWO : 0;
    std::copy(std::begin(record->abilityScore), std::end(record->abilityScore), character->abilityScore.begin());
    // Skill points are dealt level by level, as if the character had advanced normally. Race,
    // ability scores and class levels must be set by now, since the sums read them.
    for (int32_t n = 0; n < character->classCount; ++n) {
        const uint8_t classId = character->classOrder[static_cast<size_t>(n)];
        const sClassRecord* row = GetClassRecord(classId);
        for (int32_t level = 1; row != nullptr && level <= character->classLevel[classId]; ++level) {
            // The first level of the first class counts four times. With an Intelligence modifier
            // of 1, a class giving 2 and race 0, it yields (1 + 2) * 4 + 4 = 16 points and each
            // later level 3 + 1 = 4. The floor of 1 is applied before the bonus for race 0.
            const int32_t share = n == 0 && level == 1 ? 4 : 1;
            int32_t points = std::max((character->GetAbilityModifier(INTELLIGENCE) + row->skillPoints) * share, 1);
            if (character->GetRace() == 0) points += share;
            character->DistributeSkillPoints(classId, points);
        }
    }
    character->creationChoice =
        std::find(std::begin(FIGURE_CHOICE_ONE), std::end(FIGURE_CHOICE_ONE), record->figureType) !=
                std::end(FIGURE_CHOICE_ONE)
            ? 1
            : 0;
    character->SetFlags(record->featMask);
    if (character->HasClass(ARCANE_CLASS)) {
        for (int16_t spell : record->arcaneSpells) {
            // Unused slots hold -1 and are skipped one by one, so a gap does not hide the spells
            // after it.
            if (spell != -1) character->AddUniqueId(spell);
        }
    }
    const std::string name = std::string(GetMonsterName(record->nameLine)).substr(0, NAME_LENGTH);
    Vector3 place;
    creature->GetPosition(place);
    // If the figure cannot be made, the character is dropped with its unique_ptr before the world
    // has been changed.
    if (!character->Spawn(name.c_str(), THING_TYPE_PLAYER_CHARACTER, static_cast<int32_t>(record->figureType), world,
                          place)) {
        DebugLog("CGameMaster::ConvertToPlayerCharacter : (ERROR) : could not make the figure of %s.\n",
                 name.c_str());
        return nullptr;
    }
    character->SetUniqueId(name.c_str());
    character->textureVariant = record->textureVariant;
    const float heading = creature->GetFacingDegrees();
    character->facing = heading;
    if (character->figure) {
        character->figure->SetTextureVariant(0, static_cast<int32_t>(record->textureVariant));
        if (character->figure->GetFigure() != nullptr) character->figure->GetFigure()->SetHeading(heading);
        character->figure->AdvanceTime(SETTLE_MS);
        character->figure->Update();
    }
    character->fromNonPlayer = 1;
    // The move into the actor list empties the unique_ptr, so the plain pointer is taken first for
    // the work that follows.
    CPlayerCharacter* made = character.get();
    cActorList& things = world->GetActorList();
    if (!things.Add(std::move(character))) return nullptr;
    // The items are made anew from their index, not moved, because the creature still owns its own
    // until it is removed.
    for (const sInventory* entry = creature->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr) continue;
        auto item = std::make_unique<CEquipment>();
        item->SetItem(entry->item->itemIndex, world);
        CEquipment* copy = item.get();
        if (!things.Add(std::move(item))) continue;
        // An item has to be in the actor list before it can be carried. If the inventory refuses
        // it, it is taken out again, or it would stay in the world without an owner.
        if (!made->AddToInventory(copy)) {
            things.Remove(copy->id, true);
            continue;
        }
        // Worn items go to the same slots they had on the creature; the others stay in the pack.
        if (entry->equipped) made->SwapEquipment(static_cast<int32_t>(copy->id), entry->slotMask, false, false);
    }
    // The creature goes last, since its position, heading and inventory are read above.
    things.Remove(creature->id, true);
    made->UpdateHealthBand();
    return made;
}
