/*
 * Answers the rules' questions about a monster and carries it from set-up through equipment
 * changes to saving and loading. The fixed values come from the table record that recordIndex
 * selects, and the getters add the bonuses and effects now on the monster; without a record they
 * answer 0 or false. InitFromDatabase sets that index and resets the state, and InitBehaviour then
 * picks a home, a quarry or patrol points. LoadFile runs through the same set-up and afterwards
 * puts back the saved values it has overwritten. Equipment changes must keep the inventory chain
 * and inventoryPages in step.
 */
#include "rules/CMonster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "engine/figure/CFigureInstance.h"
#include "gamemaster/CGameMaster.h"
#include "rules/cDiceSource.h"
#include "rules/CEncounter.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CharacterTables.h"
#include "rules/InfoBubble.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/RulesFormulas.h"
#include "rules/RulesSaveLayout.h"
#include "rules/cBonusTally.h"
#include "rules/detail/MonsterAttacks.h"
#include "rules/sEffectType.h"
#include "things/cActorList.h"
#include "world/CWorld.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace layout = rules_save_layout::monster;

namespace {

// Effects and abilities the monster rules read.
constexpr int32_t EFFECT_DEAD = 4;
constexpr int32_t EFFECT_ARMOUR_LOOSENED = 5;
constexpr int32_t DEXTERITY = 1;
constexpr int32_t CONSTITUTION = 2;
constexpr int32_t WISDOM = 4;

// Powers that give the monster a permanent effect, and the effects.
constexpr int8_t POWER_FIRST_INNATE = 0;
constexpr int8_t POWER_SECOND_INNATE = 1;
constexpr int32_t EFFECT_FIRST_INNATE = 43;
constexpr int32_t EFFECT_SECOND_INNATE = 15;

// Figure types with rules of their own.
constexpr uint32_t FIGURE_WIELDER = 23;
constexpr uint32_t FIGURE_EXTRA_ATTACK_CLIP = 7;
constexpr uint32_t FIGURE_TRANSLUCENT[] = {21, 14, 37, 38, 39, 25};
constexpr uint32_t FIGURE_NO_SILHOUETTE[] = {9, 1};

// Death poses of the figure.
constexpr int32_t ANIMATION_DEATH = 2;
constexpr int32_t ANIMATION_DEATH_FIRST_VARIANT = 47;
constexpr int32_t ANIMATION_DEATH_LAST_VARIANT = 49;
constexpr float DEATH_BLEND_MS = 1000.0f;
constexpr float SETTLE_MS = 10000.0f;

// Translucent figures fade in to this opacity.
constexpr float TRANSLUCENT_OPACITY = 0.6f;
constexpr float TRANSLUCENT_FADE_RATE = -0.3f;

// Recharge counters start here, so that every attack and power recharging
// within 9 rounds is ready at once.
constexpr uint8_t READY_ROUNDS = 9;

// Equip-slot bits of the hands.
constexpr int32_t SLOT_HANDS = 0x60;
// Type-mask bit of a monster shown as a black silhouette when highlighted.
constexpr uint32_t TYPE_SILHOUETTE = 1u << 15;
// Alignment bits of the high word of the type mask.
constexpr uint32_t ALIGNMENT_BITS = 0xE;

// Feats that add 2 to a saving throw, by kind.
constexpr uint32_t SAVE_FEAT[3] = {0x10, 0x40, 0x20};
// Indexed by the same kind as SAVE_FEAT: 0 uses constitution, 1 dexterity and 2 wisdom.
constexpr int32_t SAVE_ABILITY[3] = {CONSTITUTION, DEXTERITY, WISDOM};
// Quality bits and the bit of the opponent's 64-bit type mask each pairs
// with for a saving-throw bonus.
constexpr struct {
    // The bit number in the record's qualityMask and also the index into its qualitySaveBonus.
    int32_t quality;
    // Numbers from 32 up lie in the high word: 37 is bit 5 of maskHigh.
    int32_t maskBit;
} QUALITY_PAIRS[] = {{0, 37}, {1, 38}, {2, 40},  {4, 30},  {5, 32},  {6, 41},
                     {7, 42}, {9, 31}, {10, 43}, {13, 10}, {14, 39}, {15, 15}};

// The tag of the one creature whose story items the game keeps elsewhere.
constexpr const char* KEPT_PACK_TAG = "nottle";

// Patrol set-up: the farthest path node taken, in world units.
constexpr float PATROL_REACH = 600.0f;

// Texts and pictures of the information bubble.
constexpr int32_t TEXT_ARMOUR_CLASS = 28;
constexpr int32_t TEXT_HIT_DICE = 29;
constexpr const char* BUBBLE_TOP = "./Data/Interface/Bubred1.bmp";
constexpr const char* BUBBLE_BOTTOM = "./Data/Interface/Bubred2.bmp";
constexpr int32_t BUBBLE_X = 400;
constexpr int32_t BUBBLE_Y = 300;
constexpr size_t BUBBLE_TEXT_SIZE = 80;

// A rule value computed as a signed byte, negative values raised to 0.
int32_t AtLeastZero(int32_t value) { return std::max<int32_t>(static_cast<int8_t>(value), 0); }

template <size_t N>
bool IsOneOf(uint32_t value, const uint32_t (&set)[N]) {
    return std::find(std::begin(set), std::end(set), value) != std::end(set);
}

std::string Text(int32_t number) {
    // Zeroed first, so a text for which GetString writes nothing comes out empty.
    char buffer[BUBBLE_TEXT_SIZE] = {};
    GetString(number, buffer, sizeof buffer);
    return buffer;
}

}  // namespace

CMonster::CMonster() {
    aiPreferences.fill(0);
    playerControlled = 0;
    attackRounds.fill(READY_ROUNDS);
    powerRounds.fill(READY_ROUNDS);
}

CMonster::~CMonster() {
    // Comes before the early returns below, so that the bubble is closed in network games and
    // without a game state too.
    HideInfoBubble();
    const sGameState* state = GetGameState();
    if (state == nullptr || state->gameMaster == nullptr || state->networkGame != 0) return;
    if (std::strncmp(uniqueTag, KEPT_PACK_TAG, UNIQUE_TAG_LENGTH) == 0) return;
    // Walks the whole inventory, equipped or not, and reports the items marked as critical to the
    // game master, so that the story can still account for them once the monster is gone.
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (record != nullptr && record->criticalPath != 0) state->gameMaster->AddCriticalPathItem(record->itemId);
    }
}

const sMonsterRecord* CMonster::GetRecord() const { return GetMonsterRecord(recordIndex); }

// Resets far more than the index: hit points, subdual damage, ring colour, recharge counters and
// the pending behaviour flag. A caller with values worth keeping, as LoadFile has, must set them
// again afterwards.
void CMonster::InitFromDatabase(uint16_t index, int8_t mode, int32_t encounter,
                                const std::array<uint8_t, AI_PREFERENCES>& preferences, int32_t startHitPoints,
                                int8_t side) {
    encounterId = encounter;
    behaviourMode = mode;
    recordIndex = index;
    faction = side;
    frameCounter = 0;
    behaviourInitPending = 0;
    aiPreferences = preferences;
    // The starting hit points become the maximum as well.
    SetMaxHitPoints(startHitPoints);
    SetHitPoints(startHitPoints);
    subdualDamage = 0;
    tempHitPoints = 0;
    // A monster may be placed dead. The state flags are set directly, even without a figure, so
    // that it counts as dead and is neither idle nor ready.
    if (startHitPoints < 1) {
        if (figure) {
            figure->StartAnimation(threeDeaths ? ANIMATION_DEATH_FIRST_VARIANT : ANIMATION_DEATH, false, false, 0.0f,
                                   DEATH_BLEND_MS, 1.0f);
        }
        states[STATE_DEATH] = 1;
        startedStates[STATE_DEATH] = 1;
        states[STATE_IDLE] = 0;
        states[STATE_READY] = 0;
    }
    cAnimatingThing::Update(0.0f);
    // Runs ten seconds of animation at once, well past the one second blend of the death pose. The
    // qualified call runs the base class's update and no override of it.
    cAnimatingThing::Update(SETTLE_MS);
    HideInfoBubble();
    ringColour =
        thingType == THING_TYPE_MONSTER ? ColorValue{1.0f, 1.0f, 0.0f, 0.0f} : ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    attackRounds.fill(READY_ROUNDS);
    powerRounds.fill(READY_ROUNDS);
    const sMonsterRecord* record = GetRecord();
    // An index outside the table ends the set-up here: the plain fields are set, but no models,
    // innate effects or fade follow.
    if (record == nullptr) return;
    for (int32_t state = 0; state < sMonsterRecord::ANIMATION_STATES; ++state) {
        const int8_t variant = record->animationVariant[state];
        if (variant == sMonsterRecord::DEFAULT_ANIMATION) continue;
        int32_t count = 1;
        if (state == STATE_ATTACK) {
            // The attack state needs a clip for each usable attack, and one figure type has one
            // more: 3 usable attacks give 4 clips there and 3 elsewhere.
            count = record->GetUsableAttackCount() + (record->figureType == FIGURE_EXTRA_ATTACK_CLIP ? 1 : 0);
        }
        SpawnMonsterModel(state, variant, count);
    }
    // A loaded monster brings its innate effects with it: they are not
    // added a second time.
    const auto self = static_cast<int32_t>(id);
    for (int8_t power : record->powers) {
        // -1 stands for a power without a permanent effect.
        int32_t innate = -1;
        if (power == POWER_FIRST_INNATE) innate = EFFECT_FIRST_INNATE;
        if (power == POWER_SECOND_INNATE) innate = EFFECT_SECOND_INNATE;
        if (innate != -1 && !HasGameEffect(innate)) AddGameEffect(-1, innate, 0, self, -1, 0, record->hitDice, 0, 0, 0);
    }
    if (IsOneOf(record->figureType, FIGURE_TRANSLUCENT)) {
        // The figure starts fully transparent and the fade then leads to the target opacity.
        fadeOpacity = 0.0f;
        fadeRate = TRANSLUCENT_FADE_RATE;
        fadeTarget = TRANSLUCENT_OPACITY;
        fadeActive = 1;
    }
    if (IsOneOf(record->figureType, FIGURE_NO_SILHOUETTE)) silhouette = 0;
}

// Hunting monsters remember where they stand and pick the nearest living party member; patrolling
// ones gather path nodes around them; in other modes the monster just remembers its place. Hunting
// needs the world's actor list and the party, patrolling the path nodes; without them the method
// returns early.
void CMonster::InitBehaviour(int32_t patrolCount) {
    Vector3 here;
    GetPosition(here);
    if (behaviourMode != MODE_HUNT && behaviourMode != MODE_PATROL) {
        homePosition = here;
        return;
    }
    if (behaviourMode == MODE_HUNT) {
        homePosition = here;
        const sGameState* state = GetGameState();
        if (world == nullptr || state == nullptr || state->gameMaster == nullptr) return;
        const CParty& party = state->gameMaster->GetParty();
        bool found = false;
        float nearest = 0.0f;
        // The walk stops at the first thing of another type, so it relies on the list keeping
        // player characters next to each other.
        for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            const auto* character = dynamic_cast<const CBrelActor*>(thing);
            if (character == nullptr || character->GetHitPoints() <= 0) continue;
            if (!party.IsMember(static_cast<int32_t>(thing->id))) continue;
            Vector3 there;
            thing->GetPosition(there);
            const float distance = (there - here).Length();
            // At equal distance the character found first stays the quarry. If none qualifies,
            // quarryId and targetId keep their old values.
            if (found && distance >= nearest) continue;
            found = true;
            nearest = distance;
            quarryId = static_cast<int32_t>(thing->id);
            targetId = quarryId;
        }
        return;
    }
    const int32_t wanted = std::min(patrolCount, PATROL_SLOTS);
    const CPathNodeList* nodes = world != nullptr ? world->GetPathNodeList(0) : nullptr;
    // LoadFile passes 0, so for a patrolling monster the method ends here and leaves the patrol
    // list alone.
    if (wanted <= 0 || nodes == nullptr) return;
    // The list holds 8 points: a set-up that would pass that starts it anew.
    if (patrolPointCount + wanted > PATROL_SLOTS) {
        patrolPointCount = 0;
        patrolIndex = 0;
    }
    std::array<float, PATROL_SLOTS> distances{};
    int32_t filled = 0;
    for (int32_t n = 0; n < nodes->GetCount(); ++n) {
        Vector3 point;
        nodes->GetNode(n)->GetPosition(point);
        const float distance = (point - here).Length();
        if (distance >= PATROL_REACH) continue;
        // The first nodes within reach fill the wanted slots, whatever their distance.
        if (filled < wanted) {
            patrolPoints[static_cast<size_t>(filled)] = point;
            distances[static_cast<size_t>(filled)] = distance;
            ++filled;
            ++patrolPointCount;
            continue;
        }
        // With the slots full, a nearer node replaces the farthest one kept, so the nearest nodes
        // remain. With 2 wanted and distances 500, 300 and 200 in turn, the 200 takes the place of
        // the 500.
        int32_t farthest = 0;
        for (int32_t slot = 1; slot < wanted; ++slot) {
            if (distances[static_cast<size_t>(slot)] > distances[static_cast<size_t>(farthest)]) farthest = slot;
        }
        if (distance < distances[static_cast<size_t>(farthest)]) {
            patrolPoints[static_cast<size_t>(farthest)] = point;
            distances[static_cast<size_t>(farthest)] = distance;
        }
    }
}

int32_t CMonster::GetNaturalAttackCount() const {
    const sMonsterRecord* record = GetRecord();
    return record != nullptr ? record->GetUsableAttackCount() : 0;
}

int32_t CMonster::GetAttackBonus(int32_t index, bool melee, bool withBonus) const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr) return 0;
    int32_t bonus = melee ? record->meleeAttackBonus : record->rangedAttackBonus;
    if (withBonus) bonus += GetBonus(BONUS_ATTACK);
    // The index counts from 0 and each further attack loses 5: a bonus of 7 gives 7, 2 and -3.
    return bonus - 5 * index;
}

// Starts from the record's value, or from a fixed one when base is set, and adds what the flags
// allow. The two unnamed flags have no influence. For example, a record value of 15 with armour 4,
// shield 2 and a dexterity modifier of 1 gives 22 before other bonuses.
int32_t CMonster::GetArmorClass(bool armour, bool shield, bool dexterity, bool, bool, bool touch, bool withoutBonuses,
                                bool base) const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr) return 0;
    const sItemRecord* armourRow = nullptr;
    const sItemRecord* shieldRow = nullptr;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* item = GetEntryRecord(entry);
        if (!entry->equipped || item == nullptr) continue;
        // Just the first equipped armour and the first equipped shield count; further ones in the
        // chain are passed over.
        if (item->kind == ITEM_KIND_ARMOR && armourRow == nullptr) armourRow = item;
        if (item->kind == ITEM_KIND_SHIELD && shieldRow == nullptr) shieldRow = item;
    }
    int32_t added = 0;
    if (armourRow != nullptr && armour && !touch) added += armourRow->armorBonus;
    // With base set, the start is 10 when armour is worn and 13 when none is.
    int32_t armourClass = base ? (armourRow != nullptr ? 10 : 13) : record->armorClass;
    if (shieldRow != nullptr && shield && !touch) added += shieldRow->armorBonus;
    armourClass += added;
    if (dexterity) armourClass += GetAbilityModifier(DEXTERITY);
    if (!withoutBonuses) armourClass += GetBonus(BONUS_ARMOR_CLASS);
    // Takes back at most 4 and never more than armour and shield have added: an added 6 loses 4,
    // an added 3 loses 3. A touch query adds nothing and so loses nothing.
    if (armour && HasGameEffect(EFFECT_ARMOUR_LOOSENED)) armourClass -= std::min(added, 4);
    return armourClass;
}

int32_t CMonster::GetMovementRate() const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr) return 0;
    // Whole-number division, first to four fifths and then to half: a speed of 30 gives 24, and 12
    // when blinded.
    int32_t rate = record->speed * 4 / 5;
    if (HasEffectOfCategory(EFFECT_CATEGORY_BLINDED)) rate /= 2;
    return rate;
}

int32_t CMonster::GetInitiative() const {
    const sMonsterRecord* record = GetRecord();
    return record != nullptr ? record->initiative : 0;
}

int32_t CMonster::GetSkillValue(int32_t skill) const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr || skill < 0 || skill >= SKILL_COUNT) return 0;
    // The record holds values of skills 0-5 only; the others start at 0.
    int32_t value = skill < static_cast<int32_t>(monster_table_layout::SKILLS) ? record->skillValue[skill] >> 1 : 0;
    value += GetBonus(BONUS_SKILLS);
    const sSkillRecord* row = GetSkillRecord(skill);
    // Blindness costs 4 on skills that rest on dexterity, and the result may fall below 0.
    if (row != nullptr && row->keyAbility == DEXTERITY && HasEffectOfCategory(EFFECT_CATEGORY_BLINDED)) value -= 4;
    return value;
}

// Adds the base, the ability modifier, the bonuses, the feat and the qualities that match the
// opponent. Base 4, modifier 2, the feat and one matching quality worth 2 give 10. The masks are
// the two halves of the opponent's type mask; with both 0 no quality counts.
int32_t CMonster::GetSavingThrow(int32_t kind, uint32_t maskLow, uint32_t maskHigh) const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr || kind < 0 || kind > 2) return 0;
    int32_t save = record->saveBase[kind] + GetAbilityModifier(SAVE_ABILITY[kind]);
    // Relies on the three saving-throw bonuses being numbered in the order of kind.
    save += GetBonus(BONUS_FORTITUDE + kind);
    if (HasFeat(SAVE_FEAT[kind])) save += 2;
    const uint64_t mask = (uint64_t{maskHigh} << 32) | maskLow;
    for (const auto& pair : QUALITY_PAIRS) {
        // A quality counts when the monster has it and the opponent carries the paired bit.
        // Several matches add up.
        if ((record->qualityMask & (1u << pair.quality)) == 0) continue;
        if ((mask & (uint64_t{1} << pair.maskBit)) == 0) continue;
        save += record->qualitySaveBonus[pair.quality];
    }
    return static_cast<int8_t>(save);
}

int32_t CMonster::GetAbilityScore(int32_t ability) const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr || ability < 0 || ability >= ABILITY_COUNT) return 0;
    const int32_t setting = GetBonus(BONUS_SET_STRENGTH + ability);
    // A positive set value replaces the score outright, so damage, drain and other bonuses no
    // longer matter.
    if (setting > 0) return setting;
    const auto a = static_cast<size_t>(ability);
    // Ability numbers serve directly as bonus numbers. A score of 16 with 3 damage, 2 drain and a
    // bonus of 4 gives 15; a score of 6 with 8 damage gives 0.
    return AtLeastZero(record->abilityScore[a] - abilityDamage[a] - abilityDrain[a] + GetBonus(ability));
}

int32_t CMonster::GetAbilityModifier(int32_t ability) const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr || ability < 0 || ability >= ABILITY_COUNT) return 0;
    // Uses the record's score and not GetAbilityScore, so ability damage, drain and bonuses do not
    // reach the armour class or saving throws through this modifier.
    return AbilityModifier(record->abilityScore[ability]);
}

bool CMonster::HasFeat(uint32_t bits) const {
    const sMonsterRecord* record = GetRecord();
    return record != nullptr && (record->featMask & bits) != 0;
}

bool CMonster::HasClass(int32_t classId) const {
    const sMonsterRecord* record = GetRecord();
    return record != nullptr && classId >= 0 && (record->classId[0] == classId || record->classId[1] == classId);
}

// Level bonuses and losses are spread over the classes in record order. With 3 levels in the first
// class, 5 in the second and a loss of 4, the first falls to 0 and passes the remaining loss of 1
// on, so the second counts 4. With a gain of 2 the first counts 5 and the second stays at 5.
int32_t CMonster::GetClassLevel(int32_t classId) const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr || classId < 0) return 0;
    int32_t level = 0;
    for (int32_t k = 0; k < sMonsterRecord::CLASS_SLOTS; ++k) {
        if (record->classId[k] == classId) level = record->classLevel[k];
    }
    int32_t bonus = GetBonus(BONUS_LEVEL);
    // Negative levels are taken from the classes listed before this one.
    for (int32_t k = 0; k < sMonsterRecord::CLASS_SLOTS && bonus < 0; ++k) {
        if (record->classId[k] == classId || record->classId[k] == -1) break;
        // An earlier class can absorb more than the whole loss and turn the rest positive. The
        // test after the loop clears that surplus for later classes: a loss of 1 against 3 levels
        // leaves 2, which must not become a gain.
        bonus += record->classLevel[k];
    }
    // Positive levels count for the first class only.
    if (bonus > 0 && record->classId[0] != classId) bonus = 0;
    return AtLeastZero(level + bonus);
}

int32_t CMonster::GetCharacterLevel() const {
    const sMonsterRecord* record = GetRecord();
    // A level loss greater than the hit dice gives 0, not a negative level.
    return record != nullptr ? AtLeastZero(record->hitDice + GetBonus(BONUS_LEVEL)) : 0;
}

int32_t CMonster::GetSizeCategory() const {
    const sMonsterRecord* record = GetRecord();
    return record != nullptr ? record->sizeCategory : 0;
}

int32_t CMonster::GetSpellResistance() const {
    const sMonsterRecord* record = GetRecord();
    return record != nullptr ? AtLeastZero(record->spellResistance + GetBonus(BONUS_SPELL_RESISTANCE)) : 0;
}

// Replaces the three alignment bits by exactly one that follows from the record's alignment: 0 to
// 2 set bit 33 of the result, 3 to 5 bit 34, and 6 or more bit 35.
uint64_t CMonster::GetTypeMask() const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr) return 0;
    uint32_t alignmentBit = 4;
    if (record->alignment <= 2) alignmentBit = 2;
    if (record->alignment >= 6) alignmentBit = 8;
    const uint32_t high = (record->typeMaskHigh & ~ALIGNMENT_BITS) | alignmentBit;
    return (uint64_t{high} << 32) | record->typeMaskLow;
}

bool CMonster::EquipItem(int32_t itemId, int32_t slotMask) { return EquipInventoryItem(itemId, slotMask); }

bool CMonster::CanUseWeapons() const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr) return false;
    if (thingType == THING_TYPE_CREATURE || record->figureType == FIGURE_WIELDER) return true;
    const std::span<const sNaturalAttack> attacks = GetNaturalAttacks(recordIndex);
    // The usable count is capped at the size of the attack list, so the search cannot run past its
    // end.
    const size_t usable = std::min<size_t>(attacks.size(), static_cast<size_t>(record->GetUsableAttackCount()));
    return std::any_of(attacks.begin(), attacks.begin() + static_cast<long>(usable),
                       [](const sNaturalAttack& attack) { return attack.kind == monster_attacks::ATTACK_WITH_WEAPON; });
}

bool CMonster::IsTwoHanded(const sItemRecord& item) const {
    // An item larger than its wielder takes both hands: size 4 does for a monster of size 3, but
    // not for one of size 4. A launcher above size 3 does so for any wielder.
    return GetSizeCategory() < item.size || (item.kind == ITEM_KIND_LAUNCHER && item.size > 3);
}

namespace {

// Changes the entry and its item but no page; linking it to a page is up to the caller.
void MarkUnequipped(sInventory& entry) {
    entry.equipped = 0;
    entry.slotMask = 0;
    if (entry.item != nullptr) entry.item->visible = 0;
}

}  // namespace

// Equips the first entry with the id and clears what stands in its way; a slot mask of 0 takes the
// item off instead. A false result does not mean that nothing changed: an item that fits none of
// the wanted slots is marked unequipped first.
bool CMonster::EquipInventoryItem(int32_t itemId, int32_t slotMask) {
    if (!CanUseWeapons()) return false;
    const bool wantsHand = (slotMask & SLOT_HANDS) != 0;
    sInventory* conflict = nullptr;
    sInventory* entry = nullptr;
    for (sInventory* walk = inventory.get(); walk != nullptr; walk = walk->next.get()) {
        if (walk->item != nullptr && static_cast<int32_t>(walk->item->id) == itemId) {
            if (entry == nullptr) entry = walk;
            continue;
        }
        const sItemRecord* record = GetEntryRecord(walk);
        if (conflict != nullptr || !walk->equipped) continue;
        const bool sharesSlot = (walk->slotMask & slotMask) != 0;
        // An item held in one hand's slot may still need both. It blocks the other hand even
        // though the slot bits do not overlap.
        const bool bigInHand =
            wantsHand && (walk->slotMask & SLOT_HANDS) != 0 && record != nullptr && IsTwoHanded(*record);
        if (sharesSlot || bigInHand) conflict = walk;
    }
    if (entry == nullptr) return false;
    const sItemRecord* record = GetEntryRecord(entry);
    if (slotMask == 0) {
        MarkUnequipped(*entry);
        return true;
    }
    if (record == nullptr || (record->slotMask & slotMask) == 0) {
        MarkUnequipped(*entry);
        return false;
    }
    // A two-handed item needs both hands empty, and the first pass notes a single conflict, so the
    // chain is walked again for everything held in a hand.
    if (IsTwoHanded(*record) && (record->slotMask & SLOT_HANDS) != 0) {
        for (sInventory* hand = inventory.get(); hand != nullptr; hand = hand->next.get()) {
            if (hand == entry || !hand->equipped || (hand->slotMask & SLOT_HANDS) == 0) continue;
            // The held item gets its page before the mark is removed, so it is not left unequipped
            // and without a page.
            if (!inventoryPages->AddItem(hand)) return false;
            MarkUnequipped(*hand);
            // Dealt with here, so the general step further down must not handle it again.
            if (hand == conflict) conflict = nullptr;
        }
    }
    entry->equipped = 1;
    entry->slotMask = static_cast<uint16_t>(slotMask);
    // The new item leaves its page before the conflicting one is put back, so the cells it frees
    // can take that item. The result is ignored, as the item may be on no page.
    inventoryPages->RemoveItem(itemId);
    // An item shows on the figure when it goes into a hand; one put into other slots keeps its
    // visibility.
    if (wantsHand && entry->item != nullptr) entry->item->visible = 1;
    if (conflict != nullptr && inventoryPages->AddItem(conflict)) MarkUnequipped(*conflict);
    // The hand bits lie in this low byte; a mask such as 0x100 leaves the stance timer alone.
    if ((slotMask & 0xFF) != 0) {
        // The monster draws its weapon one to five seconds after the change.
        stancePending = 1;
        stanceTime = GetSystemTime() + static_cast<uint32_t>(NextRulesRandom() % 5 + 1) * 1000u;
    }
    UpdateWeaponStance();
    return true;
}

std::vector<std::string> CMonster::GetInfoBubbleLines() const {
    std::vector<std::string> lines;
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr) return lines;
    char line[BUBBLE_TEXT_SIZE];
    // Cut to 79 characters, the length the other lines are limited to by their buffer.
    lines.emplace_back(std::string(GetMonsterName(record->nameLine)).substr(0, BUBBLE_TEXT_SIZE - 1));
    std::snprintf(line, sizeof line, "%s %i", Text(TEXT_ARMOUR_CLASS).c_str(),
                  static_cast<int>(GetArmorClass(true, true, true, false, false, false, false, false)));
    lines.emplace_back(line);
    if (thingType == THING_TYPE_CREATURE) {
        for (int32_t k = 0; k < sMonsterRecord::CLASS_SLOTS; ++k) {
            // The first class gets a line in any case; an unused later slot ends the list.
            if (k > 0 && record->classId[k] == -1) break;
            const sClassRecord* row = GetClassRecord(record->classId[k]);
            std::snprintf(line, sizeof line, "%s %i",
                          row != nullptr ? Text(static_cast<int32_t>(row->name)).c_str() : "",
                          static_cast<int>(record->classLevel[k]));
            lines.emplace_back(line);
        }
        return lines;
    }
    const std::string hitDice = Text(TEXT_HIT_DICE);
    if (record->hitPointBonus != 0) {
        // The sign is always printed with the bonus: 3 dice of 8 sides give 3D8+2 for a bonus of 2
        // and 3D8-1 for -1. A bonus of 0 takes the other branch, which avoids a trailing +0.
        std::snprintf(line, sizeof line, "%s%i%s%i%+i", hitDice.c_str(), static_cast<int>(record->hitDice), "D",
                      static_cast<int>(record->hitDieSides), static_cast<int>(record->hitPointBonus));
    } else {
        std::snprintf(line, sizeof line, "%s%i%s%i", hitDice.c_str(), static_cast<int>(record->hitDice), "D",
                      static_cast<int>(record->hitDieSides));
    }
    lines.emplace_back(line);
    return lines;
}

void CMonster::ShowInfoBubble() {
    // Any id but -1 means that a bubble is open, so repeated calls do not open a second one.
    if (bubbleId != -1) return;
    bubbleLines = GetInfoBubbleLines();
    bubbleId = OpenInfoBubble(bubbleLines, BUBBLE_TOP, BUBBLE_BOTTOM, BUBBLE_X, BUBBLE_Y, static_cast<int32_t>(id));
    // If opening fails, the lines are dropped and the count below becomes 0.
    if (bubbleId == -1) bubbleLines.clear();
    bubbleLineCount = static_cast<int32_t>(bubbleLines.size());
}

// Also runs from the destructor and from InitFromDatabase, where no bubble need be open.
void CMonster::HideInfoBubble() {
    CloseInfoBubble(bubbleId);
    bubbleLines.clear();
    bubbleLineCount = 0;
}

void CMonster::SetHighlight(int32_t type, bool on) {
    const sMonsterRecord* record = GetRecord();
    // Other highlight types, and monsters without the silhouette bit in their type mask, keep
    // their look.
    if (type != 0 || record == nullptr || (record->typeMaskLow & TYPE_SILHOUETTE) == 0) return;
    if (!on) {
        RestoreTint();
        return;
    }
    tint = {1.0f, 0.0f, 0.0f, 0.0f};
    SetLightingMode(LIGHTING_FLAT);
}

bool CMonster::SaveFile(cFileHandle* file) {
    if (file == nullptr) return false;
    // A monster that is dead for good is left out of the save: nothing is written, yet the result
    // is true, since this is no failure.
    if (GetHitPoints() < 1 && HasGameEffect(EFFECT_DEAD)) return true;
    ByteWriter type;
    // The type goes in front of the base record. LoadFile does not read it, so it has to be
    // consumed before LoadFile is called.
    type.U32(static_cast<uint32_t>(thingType));
    if (file->Write(type.Data().data(), type.Size(), 1) < 1) {
        DebugLog("CMonster::SaveFile : Unable to write out rendType to file.");
        return false;
    }
    if (!CBrelActor::SaveFile(file)) return false;
    // Just the death pose is remembered, recognised by the animation now playing (2, or 47 to 49);
    // -1 means that there is no state to restore.
    int32_t restoreState = -1;
    if (figure) {
        const int32_t animation = figure->GetAnimationId();
        if (animation == ANIMATION_DEATH ||
            (animation >= ANIMATION_DEATH_FIRST_VARIANT && animation <= ANIMATION_DEATH_LAST_VARIANT)) {
            restoreState = STATE_DEATH;
        }
    }
    // The fields must keep the order and widths that LoadFile reads. The zero bytes are filler
    // that LoadFile passes over with Seek.
    ByteWriter record;
    record.U16(recordIndex);
    record.I8(behaviourMode);
    record.I8(faction);
    record.I32(encounterId);
    record.Bytes(aiPreferences.data(), layout::AI_PREFERENCE_COUNT);
    record.U8(patrolPointCount);
    record.U8(0);
    // Every slot is written, used or not, so that the record keeps a fixed size.
    for (const Vector3& point : patrolPoints) {
        record.F32(point.x);
        record.F32(point.y);
        record.F32(point.z);
    }
    record.U8(patrolIndex);
    record.U8(visible);
    record.Zeros(2);
    record.I32(restoreState);
    if (file->Write(record.Data().data(), record.Size(), 1) < 1) {
        DebugLog("CMonster::SaveFile : Unable to write out monsterSaveData to file.");
        return false;
    }
    return true;
}

bool CMonster::LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) {
    // The base part comes first in the file, and the set-up below needs its hit points, effects
    // and position.
    if (!CBrelActor::LoadFile(file, owner, saveVersion)) return false;
    uint8_t bytes[layout::SIZE];
    if (ReadGameFile(bytes, layout::SIZE, 1, file) < 1) {
        DebugLog("CMonster::LoadFile: Can't read monsterSaveData record.\n");
        return false;
    }
    ByteReader reader(bytes, layout::SIZE);
    const uint16_t savedIndex = reader.U16();
    const int8_t savedMode = reader.I8();
    const int8_t savedFaction = reader.I8();
    const int32_t savedEncounter = reader.I32();
    std::array<uint8_t, AI_PREFERENCES> savedPreferences{};
    reader.Bytes(savedPreferences.data(), layout::AI_PREFERENCE_COUNT);
    const uint8_t savedPatrolCount = reader.U8();
    reader.Seek(layout::PATROL_POINTS);
    std::array<Vector3, PATROL_SLOTS> savedPoints{};
    for (Vector3& point : savedPoints) {
        point.x = reader.F32();
        point.y = reader.F32();
        point.z = reader.F32();
    }
    const uint8_t savedPatrolIndex = reader.U8();
    const uint8_t savedVisible = reader.U8();
    reader.Seek(layout::RESTORE_STATE);
    const int32_t restoreState = reader.I32();
    // The rules index the database, the patrol list and the state table with
    // these.
    if (GetMonsterRecord(savedIndex) == nullptr || savedPatrolCount > PATROL_SLOTS ||
        (restoreState != -1 && (restoreState < 0 || restoreState >= STATE_COUNT))) {
        DebugLog(
            "CMonster::LoadFile: (ERROR) : monsterSaveData out of range (record %u, %u patrol points, state "
            "%d).\n",
            static_cast<unsigned>(savedIndex), static_cast<unsigned>(savedPatrolCount), static_cast<int>(restoreState));
        return false;
    }
    Vector3 position;
    GetPosition(position);
    // InitFromDatabase makes the current hit points the maximum, so the real one is kept aside. A
    // monster with 12 of 30 would otherwise come back with a maximum of 12.
    const int32_t maximum = GetMaxHitPoints(true);
    // The ring keeps the colour it was saved with.
    const ColorValue savedRing = ringColour;
    // Temporary hit points are folded into the current ones, because the set-up resets them to 0:
    // 12 and 5 come back as 17 and 0.
    InitFromDatabase(savedIndex, savedMode, savedEncounter, savedPreferences, hitPoints + tempHitPoints, savedFaction);
    ringColour = savedRing;
    SetMaxHitPoints(maximum);
    // The set-up has run the animation forward, so the loaded position is put back after it.
    SetPosition(position);
    // The record keeps no awareness: the encounter entry gives it again.
    if (owner != nullptr) awarenessRadius = CEncounter::LoadedMonsterAwareness(*this, *owner);
    const sGameState* state = GetGameState();
    // Has to follow InitFromDatabase, which clears the pending flag. While the game master is not
    // ready, the flag records that the behaviour is still to be set up.
    if (state != nullptr && state->gameMaster != nullptr && state->gameMaster->ready != 0) {
        InitBehaviour(0);
    } else {
        behaviourInitPending = 1;
    }
    // Restored after InitBehaviour, so the saved patrol has the last word.
    patrolPointCount = savedPatrolCount;
    patrolIndex = savedPatrolIndex;
    patrolPoints = savedPoints;
    visible = savedVisible;
    // A hidden monster must not leave its items showing, so they are hidden with it.
    if (visible == 0) {
        for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
            if (entry->item != nullptr) entry->item->visible = 0;
        }
    }
    if (restoreState != -1) {
        SetState(restoreState, true);
        // Plays the restored state ten seconds ahead, so that a dead monster is loaded lying in
        // its pose and does not fall again.
        cAnimatingThing::Update(SETTLE_MS);
        skipAhead = 1;
    }
    return true;
}
