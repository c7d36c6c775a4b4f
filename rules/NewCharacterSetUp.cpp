/*
 * Gives a new character its feats, class-feature bits, skill ranks and starting items, with the
 * first entry of its class order choosing the table rows. Feats come first because the hit-point
 * step tests for one that may just have been granted. Items go through the item table, the world's
 * registry and the inventory, in that order, before any is equipped. The steps add to what the
 * character already has, so a second run would raise hit points and hand out items again.
 */
#include "rules/NewCharacterSetUp.h"

#include <algorithm>
#include <memory>
#include <new>

#include "core/DebugLog.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CharacterTables.h"
#include "rules/ItemTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t RACES = 6;
constexpr int32_t CLASSES = 8;
constexpr int32_t NONE = -1;

// Feats whose use needs a Strength of 13.
constexpr uint32_t STRENGTH_FEATS = 0x800 | 0x1000;
constexpr int32_t STRENGTH_FOR_FEATS = 13;
// The feat that adds 3 hit points.
constexpr uint32_t TOUGHNESS_FEAT = 0x8000;
constexpr int32_t TOUGHNESS_HIT_POINTS = 3;

constexpr int32_t STRENGTH = 0;
constexpr int32_t INTELLIGENCE = 3;
constexpr int32_t MINIMUM_SKILL_POINTS = 4;
constexpr int32_t FIRST_LEVEL_SKILL_FACTOR = 4;
constexpr int32_t HUMAN = 0;
constexpr int32_t HUMAN_SKILL_POINTS = 4;
constexpr int32_t FIGHTER = 0;

constexpr uint32_t CLASS_FEATURE_BITS[CLASSES] = {0, 0x410, 0x40000, 0, 0x8, 0x20, 0x3, 0x1C0};

using Row = std::array<int32_t, 5>;
// Races 1 and 4 have rows of their own; the remaining races share the first.
struct ClassRows {
    Row others;
    Row race1;
    Row race4;
};
// Indexed by class id. The first id of a row is equipped whatever its kind, so its position
// matters; NONE fills up shorter rows.
constexpr ClassRows STARTING_EQUIPMENT[CLASSES] = {
    {{27, 17, 1, 6, 774}, {16, 17, 1, 6, 774}, {90, 17, 1, 30, 774}},
    {{510, 17, 11, 19, 774}, {510, 17, 11, 19, 774}, {16, 17, 11, 19, 774}},
    {{27, 90, 2, 549, 774}, {27, 90, 2, 549, 774}, {90, 11, 17, 549, 774}},
    {{303, 15, 774, NONE, NONE}, {303, 15, 774, NONE, NONE}, {677, 15, 774, NONE, NONE}},
    {{907, 15, 550, 6, 774}, {907, 15, 550, 6, 774}, {677, 15, 550, 30, 774}},
    {{90, 17, 19, 774, NONE}, {90, 17, 19, 774, NONE}, {90, 17, 19, 774, NONE}},
    {{27, 17, 550, 30, 774}, {27, 17, 550, 30, 774}, {90, 17, 550, 30, 774}},
    {{14, 15, 774, NONE, NONE}, {14, 15, 774, NONE, NONE}, {43, 15, 774, NONE, NONE}},
};

// Kinds of item that are put on at once besides the first of the row.
constexpr uint16_t WORN_KIND_A = 4;
constexpr uint16_t WORN_KIND_B = 5;

// Walks the class's preference list in order and takes the first feats the character lacks. Race 0
// with class 0 has three to take, race 0 with another class two. When the list ends early, the
// remainder is not granted.
void GrantFeats(CPlayerCharacter& character, int32_t classId) {
    int32_t feats = 1;
    if (character.GetRace() == HUMAN) ++feats;
    if (classId == FIGHTER) ++feats;
    const sClassRecord* record = GetClassRecord(classId);
    const int32_t entries = record != nullptr ? record->featCount : 0;
    const bool strong = character.GetAbilityScore(STRENGTH, true) >= STRENGTH_FOR_FEATS;
    for (int32_t n = 0; n < entries && feats > 0; ++n) {
        const uint32_t bit = GetClassFeat(classId, n);
        // An empty entry or a feat already held is passed over without using up one of the grants.
        if (bit == 0 || character.HasFeat(bit)) continue;
        // With Strength 12 these two feats are skipped and the grant goes to the next suitable
        // entry.
        if ((bit & STRENGTH_FEATS) != 0 && !strong) continue;
        character.SetFlags(bit);
        --feats;
    }
}

void GiveStartingItems(CPlayerCharacter& character, int32_t classId) {
    CWorld* world = character.world;
    if (world == nullptr) return;
    const Row row = GetStartingEquipment(classId, character.GetRace());
    for (size_t n = 0; n < row.size(); ++n) {
        // Must come before the cast below, which would turn -1 into 65535 and look that up as an
        // item id.
        if (row[n] == NONE) continue;
        const int32_t index = FindItemIndexById(static_cast<uint16_t>(row[n]));
        // An unknown id gives index -1, for which the record is null, so the one test below
        // catches it.
        const sItemRecord* record = GetItemRecord(index);
        if (record == nullptr) {
            DebugLog("SetUpNewCharacter : (WARNING) : starting item %d is not in the item table; skipped.\n",
                     static_cast<int>(row[n]));
            continue;
        }
        auto item = std::unique_ptr<CEquipment>(new (std::nothrow) CEquipment);
        // The nothrow form returns null instead of throwing; a failed allocation ends the handing
        // out, and items given earlier stay.
        if (!item) return;
        item->SetItem(index, world);
        // The registry takes the item before the inventory does: a registry
        // that refuses it deletes it, and no inventory entry may point at
        // it then. The item's own id finds it for the equip step as well.
        CEquipment* made = item.get();
        cActorList& registry = world->GetActorList();
        if (!registry.Add(std::move(item))) continue;
        const auto madeId = static_cast<int32_t>(made->id);
        if (!character.AddToInventory(made)) {
            DebugLog("SetUpNewCharacter : (WARNING) : no room for starting item %d.\n", static_cast<int>(row[n]));
            // An item the inventory refused would otherwise stay registered in the world with
            // nobody carrying it.
            registry.Remove(made->id, true);
            continue;
        }
        // Kinds 4 and 5 equal ITEM_KIND_ARMOR and ITEM_KIND_SHIELD, so armour and shield are worn
        // from any position in the row. Other items after the first are only carried.
        if (n == 0 || record->kind == WORN_KIND_A || record->kind == WORN_KIND_B) {
            character.SwapEquipment(madeId, record->slotMask, false, false);
        }
    }
}

}  // namespace

std::array<int32_t, 5> GetStartingEquipment(int32_t classId, int32_t race) {
    // Race is checked although only 1 and 4 select special rows; otherwise race 7 would get the
    // shared row. For class 0 the first item is 16 for race 1, 90 for race 4 and 27 for the
    // others.
    if (classId < 0 || classId >= CLASSES || race < 0 || race >= RACES) return {NONE, NONE, NONE, NONE, NONE};
    const ClassRows& rows = STARTING_EQUIPMENT[classId];
    return race == 1 ? rows.race1 : race == 4 ? rows.race4 : rows.others;
}

uint32_t GetStartingClassFeatureBits(int32_t classId) {
    return classId >= 0 && classId < CLASSES ? CLASS_FEATURE_BITS[classId] : 0;
}

void SetUpNewCharacter(CPlayerCharacter* character) {
    if (character == nullptr) return;
    const int32_t classId = character->classOrder[0];
    GrantFeats(*character, classId);
    if (character->HasFeat(TOUGHNESS_FEAT)) {
        character->SetHitPoints(character->hitPoints + character->tempHitPoints + TOUGHNESS_HIT_POINTS);
        character->SetMaxHitPoints(character->GetMaxHitPoints(true) + TOUGHNESS_HIT_POINTS);
    }
    // OR keeps ability bits that are already set.
    character->classAbilityBits |= GetStartingClassFeatureBits(classId);
    const sClassRecord* record = GetClassRecord(classId);
    const int32_t perLevel = record != nullptr ? record->skillPoints : 0;
    // Two points per level and a modifier of 3 give (2 + 3) * 4 = 20. With a modifier of -2 the
    // product is 0 and the minimum lifts it to 4. Race 0's extra 4 are added after the minimum,
    // making 24 and 8.
    int32_t points = std::max((perLevel + character->GetAbilityModifier(INTELLIGENCE)) * FIRST_LEVEL_SKILL_FACTOR,
                              MINIMUM_SKILL_POINTS);
    if (character->GetRace() == HUMAN) points += HUMAN_SKILL_POINTS;
    character->DistributeSkillPoints(classId, points);
    GiveStartingItems(*character, classId);
    // Runs after the items are given so that it reaches them too; it covers the whole inventory
    // list, including anything carried before, and an entry may hold no item.
    for (sInventory* entry = character->inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item != nullptr) entry->item->lightingMode = LIGHTING_FLAT;
    }
}
