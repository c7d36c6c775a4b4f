/*
 * Keeps the rules state of an actor: hit points, running game effects, carried items, spells cast
 * and the figure's weapon stance and health ring. Much of it is answered by walking two stores,
 * the slots of gameEffects and the linked list of inventory entries, and asking each item's table
 * record what it is. Entries point at items without owning them; the items belong to the registry,
 * or to loadedItems_ between LoadFile and a Take call. SaveFile and LoadFile mirror each other
 * field by field, so a change in one needs the same change in the other. Attacks are only
 * requested here, by a message to the game master.
 */
#include "rules/CBrelActor.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/NamedCharacterRecord.h"
#include "core/cFileHandle.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "effects/CVisualEffect.h"
#include "gamemaster/sCombatTurnMirror.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CInventoryPaging.h"
#include "rules/CParty.h"
#include "rules/InventoryEntryFile.h"
#include "rules/ItemTables.h"
#include "rules/RulesFormulas.h"
#include "rules/RulesSaveLayout.h"
#include "rules/cBonusTally.h"
#include "rules/sSpellCast.h"
#include "rules/sEffectType.h"
#include "things/ThingTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// Hit points below this mark a named character dead.
constexpr int32_t DEAD_BELOW = -9;
// A player character at these hit points or below is dead, above them and
// below 1 it lies dying.
constexpr int32_t DEAD_AT = -10;
constexpr uint8_t DEFAULT_AI_PREFERENCE = 5;

// Effects that stop an actor moving or casting.
constexpr int32_t EFFECT_HELD = 66;
constexpr int32_t EFFECT_ENTANGLED = 70;
// Rage blocks casting but not walking: CanUseSpells tests it together with silence, while CanMove
// looks only at the disabling categories, entangled and held.
constexpr int32_t EFFECT_RAGE = 1;
constexpr int32_t EFFECT_SILENCED = 49;

// The ability whose score must be 2 or more to cast, and the casting
// abilities of the two spell tables.
constexpr int32_t ABILITY_INTELLIGENCE = 3;
constexpr int32_t ABILITY_WISDOM = 4;
// Charisma gives the bonus spells of the arcane table and wisdom those of the divine and holy
// warrior tables, as GetSpellsPerDay pairs them.
constexpr int32_t ABILITY_CHARISMA = 5;

// Casting classes and the caster kinds that ask for their spells.
constexpr int32_t CLASS_HOLY_WARRIOR = 2;
constexpr int32_t CLASS_ARCANE = 3;
constexpr int32_t CLASS_DIVINE = 4;
constexpr int32_t CLASS_DIVINE_WARRIOR = 6;
// Class ids run from 0 to 7. GetBonus also uses each id as a bit number in a 16-bit mask, so ids
// must stay below 16.
constexpr int32_t CLASS_COUNT = 8;
// Spell levels the holy warriors' table has.
constexpr int32_t HOLY_WARRIOR_SPELL_LEVELS = 5;

// The class trained to fight unarmed, and its reach in feet.
constexpr int32_t CLASS_UNARMED_FIGHTER = 7;
constexpr int32_t UNARMED_REACH = 9;
// Reach in feet every weapon has at least, and the factors of launchers and
// thrown weapons.
constexpr int32_t LEAST_REACH = 9;
constexpr int32_t LAUNCHER_REACH_FACTOR = 10;
constexpr int32_t THROWN_REACH_FACTOR = 5;
// Ranges are kept in feet and positions in world units, so a reach of 9 feet is compared as 108
// units.
constexpr float UNITS_PER_FOOT = 12.0f;
// Height of a foot below an actor's position, on the second axis.
constexpr float FOOT_DROP = 50.0f;

// Accepts null so that callers can pass the result of GetEntryRecord straight in. Shields and
// armour are not weapons here, even when equipped.
bool IsWeapon(const sItemRecord* record) {
    return record != nullptr && (record->kind == ITEM_KIND_MELEE || record->kind == ITEM_KIND_LAUNCHER ||
                                 record->kind == ITEM_KIND_THROWN);
}

// Names the kinds that vanish at 0 charges. An item of another kind may stand at 0 charges and
// stays in the inventory, because DiscardSpentItem passes over it.
bool IsUsedUpByCharges(uint16_t kind) {
    return kind == ITEM_KIND_CHARGED || kind == ITEM_KIND_CHARGED_9 || kind == ITEM_KIND_SCROLL ||
           kind == ITEM_KIND_CHARGED_11;
}

// Takes an item out of the registry and deletes it when the registry holds
// it. The item is looked for by its address, so that one the registry does
// not hold (kept out of the world elsewhere, or already freed) is never
// touched.
void DeleteFromRegistry(cActorList* things, const CEquipment* item) {
    if (things == nullptr) return;
    for (cRenderedThing* thing = things->GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing != item) continue;
        // Remove frees the thing, so the function has to return at once; another turn of the loop
        // would read next from freed memory. A null item matches nothing, since the loop visits
        // only existing things.
        things->Remove(thing->id, true);
        return;
    }
}

// Weapon stances of the figure by what the actor wields.
constexpr int32_t STANCE_SMALL_BLADE = 2;
constexpr int32_t STANCE_ONE_HANDED = 4;
constexpr int32_t STANCE_LARGE_RANGED = 6;
constexpr int32_t STANCE_TWO_HANDED = 8;
constexpr int32_t STANCE_HEAVY = 9;
constexpr int32_t STANCE_POLE = 10;
constexpr int32_t STANCE_RANGED = 11;
// Models and damage-type bits that choose stances: the dagger's model, the
// two-handed war hammer's, a pole arm's bit and a heavy weapon's.
constexpr int32_t MODEL_SMALL_BLADE = 5;
constexpr int32_t MODEL_NOT_HEAVY = 18;
constexpr uint8_t WEAPON_FLAG_POLE = 0x01;
constexpr uint8_t WEAPON_FLAG_HEAVY = 0x04;
// Size of a ranged weapon that takes the large ranged stance.
constexpr uint8_t LARGE_RANGED_SIZE = 3;

// How far the actor's eye is above its position, for sight tests.
constexpr float EYE_HEIGHT = 60.0f;
// Sub-codes of the fight command the actor asks with.
constexpr int32_t FIGHT_MELEE_ATTACK = 0;
constexpr int32_t FIGHT_RANGED_ATTACK = 2;
// A ranged attack waits while a missile still flies longer than this.
constexpr float MISSILE_WAIT_MS = 2500.0f;
// Health rings: the fullest, and none.
constexpr int32_t RING_FULL = 2;
constexpr int32_t RING_NONE = 3;

// Entry of the spells-per-day table at a level: the value, or 0 when the
// level has no spells there.
int32_t TableSpells(SpellsPerDayTable table, int32_t classLevel, int32_t spellLevel) {
    // A negative entry is turned into 0 so that GetSpellsPerDay can add the entries of several
    // classes without one lowering the sum of the others.
    const int32_t entry = SpellsPerDayEntry(table, classLevel, spellLevel);
    return entry >= 0 ? entry : 0;
}

}  // namespace

// The pages are made here and dropped as the last step of the destructor, because the inventory
// and save methods use inventoryPages without testing it for null.
CBrelActor::CBrelActor() : inventoryPages(std::make_unique<CInventoryPaging>()) {
    aiPreferences.fill(DEFAULT_AI_PREFERENCE);
}

// Tears down in a fixed order: effects, casts, visual effects, then items and pages. The derived
// part of the object is already gone by now, so a virtual call made back into the actor reaches
// this class's version.
CBrelActor::~CBrelActor() {
    // Effects end quietly: nothing is shown or sent for an actor that goes,
    // and an actor that goes takes no more damage or effects.
    leaving_ = true;
    // The count stays raised while the loop walks gameEffects. The effects are freed in a second
    // loop, so while one of them ends, this destructor has not yet emptied the slot of another.
    ++effectWalks_;
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (effect) effect->End(true);
    }
    --effectWalks_;
    for (std::unique_ptr<CGameEffect>& effect : gameEffects) effect.reset();
    for (std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (cast) cast->End();
        cast.reset();
    }
    readyEffect = nullptr;
    for (std::unique_ptr<CVisualEffect>& effect : visualEffects) {
        if (effect) effect->Terminate();
        effect.reset();
    }
    // The items the world holds leave it with their holder.
    cActorList* things = GetThings();
    // Takes the head off the list one entry at a time. Letting the whole chain go at once would
    // nest one destructor call inside another for each entry.
    while (inventory) {
        std::unique_ptr<sInventory> entry = std::move(inventory);
        inventory = std::move(entry->next);
        DeleteFromRegistry(things, entry->item);
    }
    // Items that were loaded and not handed over by a Take call are still owned here. They go
    // after the entries that point at them.
    loadedItems_.clear();
    inventoryPages.reset();
}

void CBrelActor::ComputeActionRange() { actionRange = 0; }

// Leaves the output parameters untouched, so their values mean nothing when the result is false.
bool CBrelActor::ChooseAction(int32_t, int32_t&, int32_t&, int32_t&, int32_t&, float&, int32_t&) { return false; }

void CBrelActor::Approach() { aiStep = 15; }

void CBrelActor::ChooseAttack() { ++aiStep; }

void CBrelActor::MoveAndAttack(float) { ++aiStep; }

int32_t CBrelActor::GetNaturalAttackCount() const { return 0; }

int32_t CBrelActor::GetAttackBonus(int32_t, bool, bool) const { return 0; }

int32_t CBrelActor::GetArmorClass(bool, bool, bool, bool, bool, bool, bool, bool) const { return 0; }

int32_t CBrelActor::GetMovementRate() const { return 0; }

int32_t CBrelActor::GetEncumbrance() const { return 0; }

int32_t CBrelActor::GetInitiative() const { return 0; }

int32_t CBrelActor::GetSkillValue(int32_t) const { return 0; }

int32_t CBrelActor::GetSavingThrow(int32_t, uint32_t, uint32_t) const { return 0; }

// As long as this answer of 0 stands, CanUseSpells refuses, since it asks for a score of at least
// 2.
int32_t CBrelActor::GetAbilityScore(int32_t) const { return 0; }

int32_t CBrelActor::GetAbilityModifier(int32_t) const { return 0; }

bool CBrelActor::HasFeat(uint32_t) const { return false; }

int32_t CBrelActor::GetFaction() const { return -1; }

bool CBrelActor::AddToInventory(CEquipment*) { return false; }

bool CBrelActor::EquipItem(int32_t, int32_t) { return false; }

int32_t CBrelActor::GetRace() const { return -1; }

// As long as this answer stands, the class mask in GetBonus is 0 and no item gives a bonus, and an
// actor without a weapon has no reach.
bool CBrelActor::HasClass(int32_t) const { return false; }

int32_t CBrelActor::GetClassLevel(int32_t) const { return 0; }

int32_t CBrelActor::GetCharacterLevel() const { return 0; }

int32_t CBrelActor::GetSizeCategory() const { return 0; }

int32_t CBrelActor::LocateEquipment(int32_t) const { return 0; }

// Clamps downwards only. With 25 hit points, a new maximum of 20 leaves 20, while a new maximum of
// 40 leaves 25.
void CBrelActor::SetMaxHitPoints(int32_t value) {
    maxHitPoints = value;
    if (hitPoints > maxHitPoints) hitPoints = maxHitPoints;
}

// Stores the value without holding it to the maximum, then copies the life or death of the actor
// to the named characters that carry its tag. At -9 the flag is 0 and at -10 it is 1; it is
// written both ways, so raising the hit points again clears it.
void CBrelActor::SetHitPoints(int32_t value) {
    hitPoints = value;
    NamedCharacterRecord* characters = GetNamedCharacters();
    if (characters == nullptr) return;
    for (int index = 0; index < NAMED_CHARACTER_COUNT; ++index) {
        NamedCharacterRecord& character = characters[index];
        if (std::strncmp(character.name, uniqueTag, NamedCharacterRecord::TAG_LENGTH) != 0) continue;
        character.deadFlag = hitPoints < DEAD_BELOW ? 1 : 0;
    }
}

int32_t CBrelActor::GetSpellResistance() const { return 0; }

bool CBrelActor::HasUniqueId(int32_t) const { return false; }

uint64_t CBrelActor::GetTypeMask() const { return 0; }

// The leading colons pick the free function. Without them the method would call itself without
// end.
int32_t CBrelActor::GetCombatAttacksThisTurn() const { return ::GetCombatAttacksThisTurn(); }

int32_t CBrelActor::GetMaxHitPoints(bool withTemp) const {
    return withTemp ? maxHitPoints + tempHitPoints : maxHitPoints;
}

bool CBrelActor::IsDown() const { return GetHitPoints() < 1; }

// Compares against the maximum with temporary points included. For a maximum of 40 and 5 tenths
// the limit is 20, so 20 hit points pass and 21 do not. The product is kept as a double, so the
// limit is not rounded down for maximums that 10 does not divide.
bool CBrelActor::IsHealthAtOrBelow(int32_t tenths) const {
    return static_cast<double>(GetMaxHitPoints(true)) * tenths * 0.1 >= GetHitPoints();
}

// Clearing the whole field first leaves no tail of a longer old tag, which matters because
// SaveFile writes the tag at a fixed length. Null just clears it, and longer text is cut at
// UNIQUE_TAG_LENGTH. The text must not point into uniqueTag itself, as it would be wiped before
// the copy.
void CBrelActor::SetUniqueId(const char* text) {
    std::memset(uniqueTag, 0, sizeof uniqueTag);
    if (text != nullptr) std::memcpy(uniqueTag, text, strnlen(text, UNIQUE_TAG_LENGTH));
}

bool CBrelActor::HasGameEffect(int32_t type) const {
    // Only the low byte of the wanted type counts, so the value lies between 0 and 255. An effect
    // of type -1, which SaveFile treats as empty, is therefore never found.
    const int16_t wanted = static_cast<int16_t>(type & 0xFF);
    for (const std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (effect && effect->type == wanted) return true;
    }
    return false;
}

// The category comes from the effect type table, not from the effect. A type without a row there
// belongs to no category and is skipped.
bool CBrelActor::HasEffectOfCategory(int32_t category) const {
    for (const std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (!effect) continue;
        const sEffectType* row = GetEffectType(effect->type);
        if (row != nullptr && row->category == category) return true;
    }
    return false;
}

bool CBrelActor::IsDisabled() const {
    // The disabling categories form one unbroken range and both ends count. A new one has to fall
    // inside it to stop movement and to count in IsPartyDefeated.
    for (int32_t category = EFFECT_CATEGORY_DISABLED_FIRST; category <= EFFECT_CATEGORY_DISABLED_LAST; ++category) {
        if (HasEffectOfCategory(category)) return true;
    }
    return false;
}

bool CBrelActor::HasSideChangeEffect() const { return HasEffectOfCategory(EFFECT_CATEGORY_CHANGED_SIDES); }

bool CBrelActor::CanMove() const {
    return !IsDisabled() && !HasGameEffect(EFFECT_ENTANGLED) && !HasGameEffect(EFFECT_HELD);
}

// Gathers the bonuses of one kind type by type, and leaves it to the tally to decide how those of
// the same type combine. For each type the effects are entered before the items. The inventory is
// walked once beforehand, since a launcher may stand behind its ammunition in the list.
int8_t CBrelActor::GetBonus(int32_t kind) const {
    // Ammunition counts only while a launcher that shoots it is equipped.
    bool launcherEquipped = false;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
        // A sling is a launcher too but is left out by its icon, so ammunition gives no bonus
        // while only a sling is equipped.
        if (entry->equipped && record != nullptr && record->kind == ITEM_KIND_LAUNCHER &&
            record->iconIndex != SLING_ICON) {
            launcherEquipped = true;
        }
    }
    uint16_t classBits = 0;
    for (int32_t classId = 0; classId < CLASS_COUNT; ++classId) {
        // One bit for each class held: classes 3 and 4 give 0x18. An item counts when its class
        // mask shares at least one bit with this, so one fitting class is enough for an actor with
        // several.
        if (HasClass(classId)) classBits |= static_cast<uint16_t>(1u << classId);
    }
    cBonusTally tally;
    for (int32_t type = 0; type < BONUS_TYPE_COUNT; ++type) {
        for (const std::unique_ptr<CGameEffect>& effect : gameEffects) {
            if (effect) tally.AddEffect(type, effect->GetBonus(kind, type));
        }
        for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
            if (record == nullptr || (record->classMask & classBits) == 0) continue;
            // An item that fits some slot must be equipped to count. One whose record names no
            // slot works by merely being carried.
            if (!entry->equipped && record->slotMask != 0) continue;
            if ((entry->slotMask & ITEM_SLOT_AMMUNITION) != 0 && !launcherEquipped) continue;
            // Armour is marked apart for armour class only; for other kinds of bonus it is tallied
            // like the rest of the items.
            const bool armourOnTop = kind == BONUS_ARMOR_CLASS && record->kind == ITEM_KIND_ARMOR;
            tally.AddItem(type, entry->item->GetBonus(kind, type), armourOnTop);
        }
    }
    return tally.Total();
}

// Adds the class tables' entry and the bonus for a high ability. The three divine kinds share one
// pool: asking for class 2, 4 or 6 gives the same sum over whichever of those classes the actor
// has.
int32_t CBrelActor::GetSpellsPerDay(int32_t casterKind, int32_t spellLevel) const {
    if (thingType == THING_TYPE_INTERACTIVE_ITEM) return 1;
    int32_t base = 0;
    int32_t bonus = 0;
    if (casterKind == CLASS_ARCANE) {
        bonus = BonusSpellsForAbility(GetAbilityScore(ABILITY_CHARISMA), spellLevel);
        base = TableSpells(SPELLS_PER_DAY_ARCANE, GetClassLevel(CLASS_ARCANE), spellLevel);
    } else if (casterKind == CLASS_HOLY_WARRIOR || casterKind == CLASS_DIVINE || casterKind == CLASS_DIVINE_WARRIOR) {
        bonus = BonusSpellsForAbility(GetAbilityScore(ABILITY_WISDOM), spellLevel);
        if (HasClass(CLASS_DIVINE)) base = TableSpells(SPELLS_PER_DAY_DIVINE, GetClassLevel(CLASS_DIVINE), spellLevel);
        // The holy warriors' table ends at spell level 4. From level 5 on, only the divine class
        // can add to the base, and the table is not read beyond its range.
        if (spellLevel < HOLY_WARRIOR_SPELL_LEVELS) {
            if (HasClass(CLASS_HOLY_WARRIOR)) {
                base += TableSpells(SPELLS_PER_DAY_HOLY_WARRIOR, GetClassLevel(CLASS_HOLY_WARRIOR), spellLevel);
            }
            if (HasClass(CLASS_DIVINE_WARRIOR)) {
                base += TableSpells(SPELLS_PER_DAY_HOLY_WARRIOR, GetClassLevel(CLASS_DIVINE_WARRIOR), spellLevel);
            }
        }
    }
    // A bonus of -1 marks an ability score that allows no spells of this level, and must not be
    // added as a number. A base of 0 also ends it, so a bonus alone opens no level: base 0 with
    // bonus 1 gives 0, base 3 with bonus 1 gives 4.
    if (bonus == -1 || base == 0) return 0;
    return base + bonus;
}

void CBrelActor::ResetSpellsCast() {
    arcaneSpellsCast.fill(0);
    divineSpellsCast.fill(0);
}

bool CBrelActor::CanUseSpells() const {
    if (HasGameEffect(EFFECT_SILENCED) || HasGameEffect(EFFECT_ENTANGLED) || HasGameEffect(EFFECT_HELD) ||
        HasGameEffect(EFFECT_RAGE)) {
        return false;
    }
    return GetAbilityScore(ABILITY_INTELLIGENCE) >= 2;
}

sInventory* CBrelActor::FindItem(int32_t itemId) const {
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item != nullptr && static_cast<int32_t>(entry->item->id) == itemId) return entry;
    }
    return nullptr;
}

// Returns the first entry that shares any bit with the mask, in list order. The equipped flag is
// not looked at, so a caller that needs a worn item has to test it.
sInventory* CBrelActor::FindItemBySlot(uint16_t mask) const {
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if ((entry->slotMask & mask) != 0) return entry;
    }
    return nullptr;
}

void CBrelActor::SetItemFlag(int32_t itemId, uint8_t value) {
    if (sInventory* entry = FindItem(itemId)) entry->flag = value;
}

// Adds at the tail, so list order is the order of arrival, which decides the searches that stop at
// the first match. It sets no page, carried mark or owner, as AddToInventoryPages does. The
// returned entry belongs to the list and is not to be deleted by the caller.
sInventory* CBrelActor::AppendInventoryEntry(CEquipment* item) {
    if (item == nullptr) return nullptr;
    std::unique_ptr<sInventory>* link = &inventory;
    while (*link) link = &(*link)->next;
    *link = std::make_unique<sInventory>();
    (*link)->item = item;
    return link->get();
}

// Unlinks the entry and frees it, but leaves the item alive for the caller to place or delete.
// Pointers to the entry are dead afterwards. Equipment is not undone here, so a worn item has to
// be taken off first, as DiscardSpentItem does.
bool CBrelActor::RemoveInventoryItem(int32_t itemId) {
    for (std::unique_ptr<sInventory>* link = &inventory; *link; link = &(*link)->next) {
        if ((*link)->item == nullptr || static_cast<int32_t>((*link)->item->id) != itemId) continue;
        // The pages were given the entry itself when it was added, so they must let go of the item
        // before the entry is freed.
        inventoryPages->RemoveItem(itemId);
        // Walking by link, not by entry, makes the head no special case: link is either inventory
        // itself or the next field of the entry before.
        std::unique_ptr<sInventory> entry = std::move(*link);
        *link = std::move(entry->next);
        entry->item->carried = 0;
        return true;
    }
    return false;
}

const sItemRecord* GetEntryRecord(const sInventory* entry) {
    return entry != nullptr && entry->item != nullptr ? entry->item->GetRecord() : nullptr;
}

bool CBrelActor::IsWearingHeavyArmor() const {
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        // The slot mask must equal the body slot exactly; sharing a bit with it is not enough.
        if (entry->equipped != 0 && entry->slotMask == ITEM_SLOT_BODY && record != nullptr &&
            record->kind == ITEM_KIND_ARMOR && record->size == HEAVY_ARMOR_SIZE) {
            return true;
        }
    }
    return false;
}

// Writes the base actor, the pages, one fixed record, then the items and the effects. The counts
// in the record tell LoadFile how many of each follow, so they are taken first and nothing may
// change either store until the end.
bool CBrelActor::SaveFile(cFileHandle* file) {
    namespace layout = rules_save_layout::brel;
    if (file == nullptr) return false;
    // Only what still runs is written.
    UpdateCasts(0.0f, false);
    if (!cActor::SaveFile(file) || !inventoryPages->SaveFile(file)) return false;
    uint32_t itemCount = 0;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) ++itemCount;
    uint8_t effectCount = 0;
    for (const std::unique_ptr<CGameEffect>& effect : gameEffects) {
        // This test and the one in the writing loop below must stay the same, or the count would
        // not match the effects that follow.
        if (effect && effect->type != -1) ++effectCount;
    }
    ByteWriter record;
    // The maximum is stored with the temporary points included, and those are stored again on
    // their own. LoadFile subtracts them: 35 with 5 temporary ones comes back as a maximum of 30.
    record.I32(GetMaxHitPoints(true));
    record.I32(GetHitPoints());
    record.I32(subdualDamage);
    record.I32(tempHitPoints);
    record.Bytes(arcaneSpellsCast.data(), layout::SPELL_LEVELS);
    record.Bytes(divineSpellsCast.data(), layout::SPELL_LEVELS);
    record.U32(itemCount);
    record.U8(effectCount);
    record.Bytes(abilityDrain.data(), layout::ABILITIES);
    record.Bytes(abilityDamage.data(), layout::ABILITIES);
    record.Bytes(uniqueTag, layout::TAG_LENGTH);
    record.U8(constitutionHitPointLoss);
    record.U8(strengthHitPointStore);
    // One closing byte that LoadFile reads with the record but takes nothing from.
    record.U8(0);
    if (file->Write(record.Data().data(), record.Size(), 1) < 1) {
        DebugLog("CBrelActor::SaveFile : Unable to write out BrelSaveData to file.");
        return false;
    }
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (!SaveCarriedItem(file, *entry, "CBrelActor::SaveFile : Unable to write out sInventory to file.")) {
            return false;
        }
    }
    for (const std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (!effect || effect->type == -1) continue;
        if (!effect->SaveFile(file)) {
            DebugLog("CBrelActor::SaveFile : Unable to write out game effect to file.");
            return false;
        }
    }
    return true;
}

// Reads in the order SaveFile writes. On false the actor may be partly filled, since the base, the
// pages and the items read so far are already in place, so the caller should not go on using it as
// loaded.
bool CBrelActor::LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) {
    namespace layout = rules_save_layout::brel;
    if (file == nullptr || !cActor::LoadFile(file, owner)) return false;
    // A save from before this version holds nothing after the base actor, so stopping here is a
    // success and the fields of this class keep their values.
    if (saveVersion < layout::FIRST_VERSION) return true;
    if (!inventoryPages->LoadFile(file)) return false;
    const bool longForm = saveVersion >= layout::FIRST_LONG_VERSION;
    const size_t size = longForm ? layout::SIZE : layout::SHORT_SIZE;
    uint8_t bytes[layout::SIZE] = {};
    if (ReadGameFile(bytes, size, 1, file) < 1) {
        DebugLog("CBrelActor::LoadFile: Can't read BrelSaveData record.\n");
        return false;
    }
    // The record is unpacked into locals first, and none of it reaches the actor until the effect
    // count and the hit points have passed their checks.
    ByteReader record(bytes, size);
    const int32_t savedMaximum = record.I32();
    const int32_t savedHitPoints = record.I32();
    const int32_t savedSubdual = record.I32();
    const int32_t savedTemp = record.I32();
    std::array<uint8_t, SPELL_LEVELS> savedArcane{};
    std::array<uint8_t, SPELL_LEVELS> savedDivine{};
    record.Bytes(savedArcane.data(), layout::SPELL_LEVELS);
    record.Bytes(savedDivine.data(), layout::SPELL_LEVELS);
    // The short form holds the item count in one byte, the long form in four. Reading the wrong
    // width would shift every field behind it.
    const uint32_t itemCount = longForm ? record.U32() : record.U8();
    const uint8_t effectCount = record.U8();
    std::array<int8_t, ABILITIES> savedDrain{};
    std::array<int8_t, ABILITIES> savedDamage{};
    record.Bytes(savedDrain.data(), layout::ABILITIES);
    record.Bytes(savedDamage.data(), layout::ABILITIES);
    char tag[UNIQUE_TAG_LENGTH + 1] = {};
    record.Bytes(tag, layout::TAG_LENGTH);
    const uint8_t savedConstitutionLoss = record.U8();
    const uint8_t savedStrengthStore = record.U8();
    // The count is later used to index gameEffects, so a larger one would write past its slots.
    if (effectCount > EFFECT_SLOTS) {
        DebugLog("CBrelActor::LoadFile: (ERROR) : %u game effects are more than an actor holds.\n",
                 static_cast<unsigned>(effectCount));
        return false;
    }
    // The subtraction is done in 64 bits because it can leave the 32-bit range: -2147483648 less 1
    // temporary point would overflow an int32_t.
    const int64_t maximum = int64_t{savedMaximum} - savedTemp;
    const int64_t hitPoints = int64_t{savedHitPoints} - savedTemp;
    if (maximum < INT32_MIN || maximum > INT32_MAX || hitPoints < INT32_MIN || hitPoints > INT32_MAX) {
        DebugLog("CBrelActor::LoadFile: (ERROR) : hit points %d of %d with %d temporary ones lie beyond the "
                 "integers.\n",
                 static_cast<int>(savedHitPoints), static_cast<int>(savedMaximum), static_cast<int>(savedTemp));
        return false;
    }
    // The maximum goes first because setting it may lower the current hit points; the saved ones
    // are then written over the result.
    SetMaxHitPoints(static_cast<int32_t>(maximum));
    SetHitPoints(static_cast<int32_t>(hitPoints));
    tempHitPoints = savedTemp;
    subdualDamage = savedSubdual;
    if (thingType == THING_TYPE_PLAYER_CHARACTER && savedHitPoints <= 0) {
        // The stored value, temporary points included, decides: 0 down to -9 leaves a player
        // character lying, -10 or less dead, and from 1 up the state is not touched here.
        SetState(savedHitPoints > DEAD_AT ? STATE_LYING : STATE_DEATH, true);
    }
    SetUniqueId(tag);
    arcaneSpellsCast = savedArcane;
    divineSpellsCast = savedDivine;

    for (uint32_t n = 0; n < itemCount; ++n) {
        sInventory* entry = LoadCarriedItem(file, owner, saveVersion, inventory, loadedItems_,
                                            "CMonster::LoadFile: Can't read SInventory record.\n");
        if (entry == nullptr) return false;
        entry->item->carried = 1;
        // A carried item is drawn only in its holder's hands, which wearing
        // it again shows.
        entry->item->visible = 0;
        // Equipped items lie on no page, so only the others are put back on theirs.
        if (!entry->equipped && !inventoryPages->AddItemToPage(entry, entry->page)) {
            DebugLog("CBrelActor::LoadFile: (WARNING) : item %u lies on page %u, which the actor lacks; moved to the "
                     "first page with room.\n",
                     static_cast<unsigned>(entry->item->id), static_cast<unsigned>(entry->page));
            inventoryPages->AddItem(entry);
        }
    }
    for (uint8_t n = 0; n < effectCount; ++n) {
        auto effect = std::make_unique<CGameEffect>();
        if (!effect->LoadFile(file, saveVersion)) {
            DebugLog("CPlayerCharacter::LoadFile: Can't read gameeffect record.\n");
            return false;
        }
        // Effects are packed into the first slots, so gaps from before the save are gone. Each one
        // is in its slot before Restore runs and can already be found through the actor.
        gameEffects[n] = std::move(effect);
        gameEffects[n]->Restore(this);
    }
    // Set after the effects are restored, so whatever Restore does to these four fields is
    // replaced by the saved values and is not counted twice.
    abilityDrain = savedDrain;
    abilityDamage = savedDamage;
    constitutionHitPointLoss = savedConstitutionLoss;
    strengthHitPointStore = savedStrengthStore;
    return true;
}

// Hands the ownership over and leaves loadedItems_ empty. The inventory entries keep plain
// pointers to the same items, so the new owner has to keep them alive while they are carried.
std::vector<std::unique_ptr<CEquipment>> CBrelActor::TakeLoadedItems() { return std::exchange(loadedItems_, {}); }

// Takes only the items whose record names a model. The others stay in loadedItems_ for a later
// TakeLoadedItems, and the slots emptied by the moves are erased so that no null is left among
// them.
std::vector<std::unique_ptr<CEquipment>> CBrelActor::TakeLoadedItemsWithModels() {
    std::vector<std::unique_ptr<CEquipment>> taken;
    for (std::unique_ptr<CEquipment>& item : loadedItems_) {
        const sItemRecord* record = item->GetRecord();
        if (record != nullptr && record->modelIndex != -1) taken.push_back(std::move(item));
    }
    std::erase(loadedItems_, nullptr);
    return taken;
}

bool CBrelActor::AddToInventoryPages(CEquipment* item) {
    if (item == nullptr) return false;
    auto entry = std::make_unique<sInventory>();
    entry->item = item;
    // A page is sought before anything else changes. When none has room, the new entry is dropped,
    // the item is left as it was and the caller still has it to deal with.
    if (!inventoryPages->AddItem(entry.get())) return false;
    std::unique_ptr<sInventory>* link = &inventory;
    while (*link) link = &(*link)->next;
    *link = std::move(entry);
    item->visible = 0;
    item->carried = 1;
    item->SetOwnerId(static_cast<int32_t>(id));
    return true;
}

// One member who is neither disabled nor below 1 hit point keeps the party going. Members that the
// registry does not hold, or that are no CBrelActor, count as fallen, so a party without members
// is defeated, as is one without a world.
bool IsPartyDefeated(const CParty& party) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return true;
    const cActorList& registry = state->world->GetActorList();
    for (int32_t slot = 0; slot < party.GetMemberCount(); ++slot) {
        const auto* member =
            dynamic_cast<const CBrelActor*>(registry.FindById(static_cast<uint32_t>(party.GetMember(slot))));
        if (member != nullptr && !member->IsDisabled() && member->GetHitPoints() > 0) return false;
    }
    return true;
}

// Falls back on the registry pointer when the actor is in no world, so the result can still be
// null and callers have to test it.
cActorList* CBrelActor::GetThings() const { return world != nullptr ? &world->GetActorList() : registry; }

// Removes at most one spent item for each call. The entry is freed on the way, so the walk cannot
// go on from it; with two spent items a second call is needed.
void CBrelActor::DiscardSpentItem() {
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (record == nullptr || entry->item->charges != 0 || !IsUsedUpByCharges(record->kind)) continue;
        CEquipment* item = entry->item;
        // The id and the item pointer are copied out first, because RemoveInventoryItem frees the
        // entry. The item is deleted last, as taking it off and unlinking it still use it.
        const int32_t itemId = static_cast<int32_t>(item->id);
        if (entry->equipped) EquipItem(itemId, 0);
        RemoveInventoryItem(itemId);
        DeleteFromRegistry(GetThings(), item);
        return;
    }
}

// The first equipped weapon in list order decides, and GetWeaponRange picks by the same test, so
// both speak of the same item. A result of 0 means no weapon is wielded.
int32_t CBrelActor::GetWieldedWeaponKind() const {
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (entry->equipped && IsWeapon(record)) return record->kind;
    }
    return 0;
}

int32_t CBrelActor::GetWeaponRange() const {
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (!entry->equipped || !IsWeapon(record)) continue;
        // The least reach is applied before the factor: a reach below it
        // gives the least reach for every kind.
        if (record->reach < LEAST_REACH) return LEAST_REACH;
        // A launcher with reach 9 shoots 90 feet and a thrown weapon with the same reach flies 45,
        // but a launcher with reach 8 has already been answered with 9 above.
        if (record->kind == ITEM_KIND_LAUNCHER) return record->reach * LAUNCHER_REACH_FACTOR;
        if (record->kind == ITEM_KIND_THROWN) return record->reach * THROWN_REACH_FACTOR;
        return record->reach;
    }
    return HasClass(CLASS_UNARMED_FIGHTER) ? UNARMED_REACH : 0;
}

// Measures the straight distance on all three axes, and the limit itself is out of range: with 108
// units of reach, a target at exactly 108 is too far. Without a weapon only the unarmed fighter
// class reaches anything.
bool CBrelActor::IsInWeaponRange(float x, float y, float z) const {
    float reach = 0.0f;
    if (GetWieldedWeaponKind() != 0) {
        reach = static_cast<float>(GetWeaponRange()) * UNITS_PER_FOOT;
    } else if (HasClass(CLASS_UNARMED_FIGHTER)) {
        reach = static_cast<float>(UNARMED_REACH) * UNITS_PER_FOOT;
    } else {
        return false;
    }
    Vector3 position;
    GetPosition(position);
    return (Vector3(x, y, z) - position).Length() < reach;
}

void CBrelActor::GetFootPosition(Vector3& out) const {
    GetPosition(out);
    out.y -= FOOT_DROP;
}

// Tells whether the target can be attacked from here and, with authority, also asks the game
// master for the attack. True does not mean that a request went out: without authority, without a
// queue or while a missile is still in flight, nothing is posted. Each call that passes may post
// again.
bool CBrelActor::CanAttack(int32_t targetId) {
    cActorList* things = GetThings();
    const cRenderedThing* target = things != nullptr ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
    if (target == nullptr || IsInState(STATE_IDLE)) return false;
    Vector3 position;
    target->GetPosition(position);
    if (!IsInWeaponRange(position.x, position.y, position.z)) return false;
    if (world == nullptr || world->LineOfSight(static_cast<int32_t>(id), targetId, 0, EYE_HEIGHT, 0) == 0) {
        return false;
    }
    cMessageManager* queue = GetMessageManager();
    if (authority && queue != nullptr) {
        const int32_t kind = GetWieldedWeaponKind();
        // Kind 0 means bare hands, which passed the range test only by class, and is asked for as
        // a melee attack.
        if (kind == 0 || kind == ITEM_KIND_MELEE) {
            queue->PostMessage(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_FIGHT_COMMAND,
                               FIGHT_MELEE_ATTACK, targetId, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, 0);
        } else if (waitTimer - MISSILE_WAIT_MS <= 0.0f) {
            queue->PostMessage(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_FIGHT_COMMAND,
                               FIGHT_RANGED_ATTACK, targetId, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, 0);
        }
    }
    return true;
}

// Splits health into thirds. Of 30 hit points, 24 give 2.4 and ring 2, 15 give 1.5 and ring 1, 6
// give 0.6 and ring 0. At 0 or less a player character takes ring 0 and others none, and ringShown
// is cleared for both.
void CBrelActor::UpdateHealthBand() {
    const int32_t maximum = GetMaxHitPoints(true);
    // A maximum of 0 or less has no share: up counts as full.
    double ratio = maximum > 0 ? static_cast<double>(GetHitPoints()) / maximum * 3.0 : (GetHitPoints() > 0 ? 3.0 : 0.0);
    if (ratio < 0.0) ratio = 0.0;
    if (ratio > 0.0) {
        ringStyle = ratio >= RING_FULL ? RING_FULL : static_cast<int32_t>(ratio);
        return;
    }
    ringStyle = thingType == THING_TYPE_PLAYER_CHARACTER ? 0 : RING_NONE;
    ringShown = 0;
}

// Chooses the stance by comparing the weapon's size with the actor's, so the same blade may take
// one hand or two depending on who holds it. Should several weapons be equipped, the last in the
// list decides. The shield is only noted in the loop, because a weapon further on would overwrite
// its step.
void CBrelActor::UpdateWeaponStance() {
    bool hasWeapon = false;
    bool hasShield = false;
    const int32_t size = GetSizeCategory();
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (!entry->equipped || record == nullptr) continue;
        if (record->kind == ITEM_KIND_MELEE) {
            hasWeapon = true;
            // This local hides the member of the same name inside the branch; the shield step at
            // the end changes the member.
            int32_t stance = STANCE_ONE_HANDED;
            if (record->size < size) {
                stance = record->modelIndex == MODEL_SMALL_BLADE ? STANCE_SMALL_BLADE : STANCE_ONE_HANDED;
            } else if (record->size > size) {
                // The heavy stance needs an actor size of at least 4. A smaller actor with the
                // same oversized weapon falls through to the pole or two-handed stance, as does
                // the excepted model.
                if ((record->damageTypes & WEAPON_FLAG_HEAVY) != 0 && size > 3 &&
                    record->modelIndex != MODEL_NOT_HEAVY) {
                    stance = STANCE_HEAVY;
                } else {
                    stance = (record->damageTypes & WEAPON_FLAG_POLE) != 0 ? STANCE_POLE : STANCE_TWO_HANDED;
                }
            }
            SetWeaponStance(stance);
        } else if (record->kind == ITEM_KIND_LAUNCHER || record->kind == ITEM_KIND_THROWN) {
            hasWeapon = true;
            SetWeaponStance(record->size == LARGE_RANGED_SIZE ? STANCE_LARGE_RANGED : STANCE_RANGED);
        } else if (record->kind == ITEM_KIND_SHIELD) {
            hasShield = true;
        }
    }
    if (!hasWeapon) SetWeaponStance(STANCE_NONE);
    // The stance with a shield is the next one; the last stance has none,
    // and stays as it is.
    if (hasShield && stance + 1 < WEAPON_STANCE_COUNT) ++stance;
}
