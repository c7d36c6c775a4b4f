// The monster's choices in its combat turn: the reach of its actions, the
// best spell or power for a purpose, and melee, ranged or spell attack.
#include <algorithm>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/RulesFormulas.h"
#include "rules/SpellTables.h"
#include "rules/detail/RulesContext.h"
#include "rules/detail/MonsterAttacks.h"
#include "rules/detail/TurnPlanning.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;
using namespace monster_attacks;
using namespace turn_planning;

namespace {

constexpr int32_t MODE_ATTACK = 0;
// Effects that let the monster move its whole rate beside its action, or
// not at all.
constexpr int32_t EFFECT_FULL_MOVE = 60;
constexpr int32_t EFFECT_NO_MOVE = 61;
// The reach the choice starts from (feet).
constexpr int32_t UNLIMITED_REACH = 5000;
// Scores the choice gives and takes.
constexpr float OUT_OF_REACH_SCORE = 3.0f;
// The three floors are ordered 1 for melee, 2 for ranged and 3 for spells, so when penalties push
// all of them down, ChooseAttack still prefers a spell, then a ranged attack, then melee. Changing
// one floor changes that preference.
constexpr float RANGED_FLOOR = 2.0f;
constexpr float SPELL_FLOOR = 3.0f;
constexpr float FAR_PENALTY = 50.0f;
constexpr float THREAT_PENALTY = 50.0f;
constexpr float LEAST_MELEE = 1.0f;
constexpr int32_t ALLY_IN_AREA = 150;
// Added on top of ALLY_IN_AREA, so a spell that catches its own caster loses 150 + 200 = 350
// points.
constexpr int32_t SELF_IN_AREA = 200;
constexpr int32_t FOE_IN_AREA = 50;
constexpr int32_t TOUCH_THREAT = 50;
constexpr int32_t TOUCH_THREAT_HURT = 100;
// Health tenths at or below which the monster ignores allies in its area.
constexpr int32_t DESPERATE_TENTHS = 1;
// Power rows and their fixed ranges.
constexpr int32_t POWER_ROW_FIXED_RANGE = 2;
constexpr int32_t FIXED_POWER_RANGE = 30;
// The one power that a melee threat disturbs like a spell.
constexpr int32_t POWER_DISTURBED = 8;
// Range classes of a spell row.
constexpr uint8_t RANGE_TOUCH = 0x02;
constexpr uint8_t RANGE_SHORT = 0x04;
constexpr uint8_t RANGE_CLOSE = 0x08;
constexpr uint8_t RANGE_MEDIUM = 0x10;
constexpr uint8_t RANGE_LONG = 0x20;
// A power whose row has this target bit strikes with the monster's melee.
constexpr uint8_t TARGET_MELEE_POWER = 0x01;
// A power's value when its effect has no amount or stuns, and the factor of
// a damaging one.
constexpr uint8_t CATEGORY_DAMAGE = 0;
constexpr uint8_t CATEGORY_STUN = 2;
constexpr float FIXED_POWER_VALUE = 30.0f;
constexpr float DAMAGE_POWER_FACTOR = 1.5f;
// Spells a monster only casts at spell casters and fighters, and one only
// at creatures of level 5 or below.
constexpr int32_t DIVINE_CASTERS_ONLY = 22;
constexpr int32_t ARCANE_CASTERS_ONLY = 48;
constexpr int32_t ARCANE_LOW_LEVEL_ONLY = 15;
constexpr int32_t LOW_LEVEL_LIMIT = 5;
constexpr int32_t CASTER_CLASSES[] = {3, 4, 2, 6};
constexpr int32_t CLASS_UNARMED = 7;
constexpr int32_t CLASS_ARCANE = 3;
constexpr int32_t CLASS_DIVINE = 4;
constexpr int32_t SPELL_SLOTS = 20;
constexpr int32_t TEXT_NO_ATTACK = 760;
constexpr int32_t FIGHT_DEFENSIVE = 4;
constexpr int32_t ACTION_EQUIP = 2;

// The feet a spell or power reaches at a level: 10, then each range bit in
// order overrides (the highest set bit wins).
int32_t RangeOfBits(uint8_t bits, int32_t level) {
    // Example: bits 0x0A at level 6 give 9 for touch, then 25 + 5 * 6 = 55 for close, and 55 is
    // returned. With none of the known bits set the range stays 10.
    int32_t range = 10;
    if ((bits & RANGE_TOUCH) != 0) range = 9;
    if ((bits & RANGE_SHORT) != 0) range = 10;
    if ((bits & RANGE_CLOSE) != 0) range = 25 + 5 * level;
    if ((bits & RANGE_MEDIUM) != 0) range = 100 + 10 * level;
    if ((bits & RANGE_LONG) != 0) range = 400 + 40 * level;
    return range;
}

bool HoldsEquipped(const CBrelActor& actor, int32_t itemKind) {
    for (const sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (entry->equipped != 0 && record != nullptr && record->kind == itemKind) return true;
    }
    return false;
}

bool HasEffectOf(const CBrelActor& actor, const sSpellEffect& effect) {
    // An effect type of -1 names no lasting game effect, so such a row never counts as already
    // present on the actor and can be chosen again and again.
    return effect.gameEffectType != -1 && actor.HasGameEffect(effect.gameEffectType);
}

}  // namespace

int32_t CMonster::GetMovementAllowance() const {
    // The full-move effect is tested first, so it wins when both effects are present. Otherwise
    // the half is a whole-number division: a rate of 30 gives 15 feet, a rate of 25 gives 12.
    if (HasGameEffect(EFFECT_FULL_MOVE)) return GetMovementRate();
    if (HasGameEffect(EFFECT_NO_MOVE)) return 0;
    return GetMovementRate() / 2;
}

bool CMonster::IsMeleeThreat(const CBrelActor& actor) {
    return actor.WieldsMeleeWeapon() || (actor.HasClass(CLASS_UNARMED) && !HoldsEquipped(actor, ITEM_KIND_LAUNCHER));
}

// Takes the longest reach among the recharged natural attacks, the carried weapons and the
// best-scoring power or spell, then adds the movement allowance. All values are in feet; a best
// reach of 10 with an allowance of 15 gives 25.
void CMonster::ComputeActionRange() {
    actionRange = 0;
    const std::span<const sNaturalAttack> attacks = GetUsableAttacks();
    for (size_t i = 0; i < attacks.size(); ++i) {
        if (!IsAttackReady(static_cast<int32_t>(i))) continue;
        const sNaturalAttack& attack = attacks[i];
        if (attack.kind == ATTACK_MELEE || attack.kind == ATTACK_RANGED) {
            if (attack.reach > actionRange) actionRange = std::max<int32_t>(attack.reach, LEAST_REACH);
        } else if (attack.kind == ATTACK_WITH_WEAPON) {
            // Carried weapons count whether or not they are equipped, but only when the monster
            // has a ready attack of the weapon kind.
            for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
                const sItemRecord* item = GetEntryRecord(entry);
                if (item == nullptr || item->kind < ITEM_KIND_MELEE || item->kind > ITEM_KIND_THROWN) continue;
                if (item->reach > actionRange) actionRange = std::max<int32_t>(item->reach, LEAST_REACH);
            }
        }
    }
    int32_t kind = 0;
    int32_t spell = 0;
    int32_t score = 0;
    int32_t range = 0;
    float speed = 0.0f;
    int32_t effect = -1;
    // Only the range of the highest-scoring row is considered, not the longest range among all
    // rows. Outside the attack choice step ChooseAction scores without a target, so distance does
    // not influence which row that is.
    if (ChooseAction(MODE_ATTACK, kind, spell, score, range, speed, effect) && range > actionRange) {
        actionRange = range;
    }
    actionRange += GetMovementAllowance();
}

// Converts the range from feet to world units before comparing. The limits are inclusive, so a
// target exactly at the reach still counts.
bool CMonster::IsInReachOfPlan(int32_t rangeFeet) const {
    const float reach = static_cast<float>(rangeFeet) * FEET;
    if (hasPlannedPosition != 0) {
        // With a planned position two things must hold: the target is in reach from that position,
        // and the movement allowance covers targetDistance. Without one, targetDistance is
        // compared with the reach itself.
        return Distance3D(plannedPosition, targetPosition) <= reach &&
               static_cast<float>(GetMovementAllowance()) * FEET >= targetDistance;
    }
    return reach >= targetDistance;
}

// Returns the change in score caused by the other creatures in an area centred on the target. In
// attack mode, two fresh enemies and one living ally give 50 + 50 - 150 = -50. Without a game
// master or thing list the change is 0.
int32_t CMonster::ScoreArea(int32_t mode, const sSpellEffect& effect, int32_t effectIndex, int32_t casterKind,
                            int32_t level, const CBrelActor& target, bool spell) const {
    CGameMaster* master = ctx::GetGameMaster();
    cActorList* things = GetThings();
    if (master == nullptr || things == nullptr) return 0;
    const Vector3 at = PositionOf(target);
    const auto ownId = static_cast<int32_t>(id);
    const bool desperate = IsHealthAtOrBelow(DESPERATE_TENTHS);
    int32_t change = 0;
    for (cRenderedThing* thing = things->GetFirst(); thing != nullptr; thing = thing->next) {
        // The target is left out because the row's base score already stands for it; counting it
        // here would value it twice.
        if (!IsCreatureType(thing->thingType) || thing == &target) continue;
        const auto* other = dynamic_cast<const CBrelActor*>(thing);
        const auto otherId = static_cast<int32_t>(thing->id);
        if (other == nullptr || !master->IsInSpellArea(at, effectIndex, otherId, casterKind, ownId, level)) continue;
        const bool enemy = ctx::AreEnemies(ownId, otherId);
        const bool alive = other->GetHitPoints() > 0;
        // This condition limits gains only. An ally that is disabled or already has the effect
        // brings no gain in the help and heal modes, yet still costs points in attack mode as long
        // as it is alive.
        const bool affectable = alive && !other->IsDisabled() && !HasEffectOf(*other, effect);
        if (mode != MODE_ATTACK) {
            if (!enemy && affectable) change += FOE_IN_AREA;
            continue;
        }
        if (enemy) {
            if (affectable) change += FOE_IN_AREA;
            continue;
        }
        // A desperate monster drops the penalties for allies and for itself but keeps the gains
        // for enemies, so area attacks become more attractive when it is nearly dead.
        if (!alive || desperate) continue;
        if (other == this) {
            // A power that covers the monster itself costs nothing here; only spells are charged
            // for it.
            if (spell) change -= ALLY_IN_AREA + SELF_IN_AREA;
        } else {
            change -= ALLY_IN_AREA;
        }
    }
    return change;
}

// Builds the score in a fixed order: weight, level factor, target restrictions, area, then reach.
// The order matters because a later step can raise or replace what an earlier one set to 0.
int32_t CMonster::ScoreSpellRow(const sSpellRecord& row, int32_t number, int32_t kind, int32_t mode,
                                const CBrelActor* target, int32_t& range) const {
    const sSpellEffect* effect = GetSpellEffect(row.effectIndex);
    range = 0;
    // A plan weight of 0 excludes the row from this mode altogether, before area gains could lift
    // it. The caller then gets score 0 and range 0.
    if (effect == nullptr || mode < 0 || mode > 2 || row.planWeights[mode] == 0) return 0;
    const bool power = kind == KIND_POWER;
    const bool divine = kind == KIND_DIVINE;
    const int32_t level = power ? GetCharacterLevel() : GetClassLevel(divine ? CLASS_DIVINE : CLASS_ARCANE);
    int32_t s = row.planWeights[mode];
    if (target != nullptr && HasEffectOf(*target, *effect)) s = 0;
    // A weight of 3 at level 5 becomes 3 * 2 * 5 = 30. A caster level of 0 makes the base score 0.
    s *= 2 * level;
    const bool creature = target != nullptr && IsCreatureType(target->thingType);
    if (!power && creature) {
        if (((divine && number == DIVINE_CASTERS_ONLY) || (!divine && number == ARCANE_CASTERS_ONLY)) &&
            std::none_of(std::begin(CASTER_CLASSES), std::end(CASTER_CLASSES),
                         [&](int32_t classId) { return target->HasClass(classId); })) {
            s = 0;
        }
        if (!divine && number == ARCANE_LOW_LEVEL_ONLY && target->GetCharacterLevel() > LOW_LEVEL_LIMIT) s = 0;
        // The comparison is for equality, so a row that has further range bits set is not treated
        // as a touch spell. The penalty is 50, or 150 in all once the monster's health is at or
        // below its hurt preference, and it can make the score negative.
        if (mode == MODE_ATTACK && row.rangeBits == RANGE_TOUCH && IsMeleeThreat(*target)) {
            s -= TOUCH_THREAT;
            if (IsHealthAtOrBelow(aiPreferences[PREFERENCE_HURT])) s -= TOUCH_THREAT_HURT;
        }
    }
    // The area is added after the zeroing above, so a row that is useless on the target can still
    // win through its neighbours: a target that already has the effect with two fresh enemies
    // beside it scores 0 + 100.
    if (effect->areaIndex != -1 && target != nullptr) {
        const int32_t casterKind = power ? CASTER_KIND_POWER : divine ? CASTER_KIND_DIVINE : CASTER_KIND_ARCANE;
        s += ScoreArea(mode, *effect, row.effectIndex, casterKind, level, *target, !power);
    }
    int32_t rangeLevel = level;
    // Halving rounds down: at level 7 the range is computed with 3, so a close spell reaches 25 +
    // 15 = 40 feet instead of 60. The score itself keeps the full level.
    if (!power && (row.rangeBits & RANGE_CLOSE) != 0 && (effect->diceFlags & SPELL_HALF_LEVEL_RANGE) != 0) {
        rangeLevel /= 2;
    }
    range = power && number == POWER_ROW_FIXED_RANGE ? FIXED_POWER_RANGE : RangeOfBits(row.rangeBits, rangeLevel);
    // Being out of reach replaces the whole score with 3 instead of subtracting from it. The row
    // stays available, but a row in reach that scores 4 or more beats it.
    if (target != nullptr && !IsInReachOfPlan(range)) s = static_cast<int32_t>(OUT_OF_REACH_SCORE);
    return s;
}

// Offers the recharged powers first, then the spells still available today, and keeps the best row
// in the output parameters. Apart from score, these are written only when a row wins, so callers
// must initialise them.
bool CMonster::ChooseAction(int32_t mode, int32_t& kind, int32_t& spellNumber, int32_t& score, int32_t& range,
                            float& missileSpeed, int32_t& effectIndex) {
    score = 0;
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr) return false;
    const CBrelActor* target = nullptr;
    // Before the attack choice step, or when the target is not a rules actor, target stays null
    // and the terms for restrictions, area and reach drop out of the score.
    if (aiStep == STEP_ATTACK_CHOICE && targetId != -1) {
        cActorList* things = GetThings();
        target = things != nullptr ? dynamic_cast<const CBrelActor*>(things->FindById(static_cast<ThingId>(targetId)))
                                   : nullptr;
    }
    // A row replaces the best one only with a strictly greater score.
    const auto offer = [&](const sSpellRecord* row, int32_t number, int32_t rowKind) {
        if (row == nullptr) return;
        int32_t reach = 0;
        const int32_t value = ScoreSpellRow(*row, number, rowKind, mode, target, reach);
        // The score starts at 0, so rows worth 0 or less are never taken. On a tie the earlier
        // offer stays, which favours powers over spells and, within one slot, divine over arcane.
        if (value <= score) return;
        kind = rowKind;
        spellNumber = number;
        score = value;
        effectIndex = row->effectIndex;
        range = reach;
        missileSpeed = 0.0f;
    };
    for (int32_t slot = 0; slot < sMonsterRecord::POWER_SLOTS; ++slot) {
        const int32_t row = record->powers[slot];
        // A slot holding -1 is empty. A power is ready again once the rounds since its last use
        // equal its recharge value.
        if (row == -1 || powerRounds[static_cast<size_t>(slot)] < record->powerRecharge[slot]) continue;
        offer(GetSpellRecord(CASTER_KIND_POWER, row), row, KIND_POWER);
    }
    if (!CanUseSpells()) return false;
    for (int32_t i = 0; i < SPELL_SLOTS; ++i) {
        for (const bool divine : {true, false}) {
            const int32_t number = divine ? record->divineSpells[i] : record->arcaneSpells[i];
            const sSpellRecord* spell =
                number != -1 ? GetSpellRecord(divine ? CASTER_KIND_DIVINE : CASTER_KIND_ARCANE, number) : nullptr;
            // The level check must come before the cast counters are read, because the level is
            // their index.
            if (spell == nullptr || spell->level >= SPELL_LEVELS) continue;
            const int32_t perDay = SpellsPerDayEntry(divine ? SPELLS_PER_DAY_DIVINE : SPELLS_PER_DAY_ARCANE,
                                                     GetClassLevel(divine ? CLASS_DIVINE : CLASS_ARCANE), spell->level);
            const uint8_t cast = divine ? divineSpellsCast[spell->level] : arcaneSpellsCast[spell->level];
            if (cast >= perDay) continue;
            offer(spell, number, divine ? KIND_DIVINE : KIND_ARCANE);
        }
    }
    return score > 0;
}

// Adds up the maximum damage of the ready melee attacks; 2 dice of 6 with a bonus of 3 count 15.
// At the same time it narrows reach to the shortest one used, so the caller must pass in a large
// starting value.
float CMonster::ScoreMelee(float d, int32_t& reach) const {
    const sMonsterRecord* record = GetRecord();
    const std::span<const sNaturalAttack> attacks = GetUsableAttacks();
    const float halfMove = static_cast<float>(GetMovementRate() / 2) * FEET;
    float m = 0.0f;
    for (size_t i = 0; i < attacks.size(); ++i) {
        if (!IsAttackReady(static_cast<int32_t>(i))) continue;
        const sNaturalAttack& attack = attacks[i];
        if (attack.kind == ATTACK_MELEE) {
            m += static_cast<float>(attack.damageDiceCount * attack.damageDieSides + attack.damageBonus);
            if (attack.reach < reach) reach = std::max<int32_t>(attack.reach, LEAST_REACH);
            // This loop runs inside the attack loop, so the value of a melee power is added once
            // for each ready melee attack counted.
            for (int8_t row : record->powers) {
                const sSpellRecord* power = row != -1 ? GetSpellRecord(CASTER_KIND_POWER, row) : nullptr;
                const sSpellEffect* effect = power != nullptr ? GetSpellEffect(power->effectIndex) : nullptr;
                if (effect == nullptr || (power->targetFlags & TARGET_MELEE_POWER) == 0) continue;
                // A damaging power counts one and a half times its maximum: 3 dice of 6 plus 2
                // give 20, which becomes 30, the same as the fixed value for stunning powers.
                float value = static_cast<float>(effect->dieSides * effect->diceCount + effect->bonus);
                if (effect->category == SPELL_CATEGORY_NO_AMOUNT || effect->category == CATEGORY_STUN) {
                    value = FIXED_POWER_VALUE;
                } else if (effect->category == CATEGORY_DAMAGE) {
                    value *= DAMAGE_POWER_FACTOR;
                }
                m += value;
            }
        } else if (attack.kind == ATTACK_WITH_WEAPON) {
            for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
                const sItemRecord* item = GetEntryRecord(entry);
                if (item == nullptr || item->kind != ITEM_KIND_MELEE) continue;
                m += static_cast<float>(item->damageDiceCount * item->damageDieSides + item->enhancement);
                if (item->reach < reach) reach = std::max<int32_t>(item->reach, LEAST_REACH);
            }
        }
        // The distance penalty is applied after each ready attack, not once at the end. For a far
        // target without a planned position, a sum of 15 drops to -35 and is raised to 1; if the
        // loop goes on, the next attack adds to that 1.
        if (halfMove < d) {
            if (hasPlannedPosition != 0) {
                if (static_cast<float>(reach) * FEET < Distance3D(plannedPosition, targetPosition)) m = LEAST_MELEE;
            } else {
                m -= FAR_PENALTY;
                if (m < LEAST_MELEE) m = LEAST_MELEE;
            }
        }
        // The first attack that leaves the target beyond the shortest reach ends the sum, so the
        // order of the attacks in the record affects the score.
        if (static_cast<float>(reach) * FEET < d) break;
    }
    return m;
}

// The ranged counterpart of ScoreMelee: it also sums maximum damage and narrows reach, but applies
// no distance penalty, which ChooseAttack does later. hasRanged is only ever set to true here, so
// the caller must clear it first.
float CMonster::ScoreRanged(float d, int32_t& reach, bool& hasRanged) const {
    const std::span<const sNaturalAttack> attacks = GetUsableAttacks();
    // When a position is planned, the shot is measured from there and not from where the monster
    // stands now.
    const float measured = hasPlannedPosition != 0 ? Distance3D(plannedPosition, targetPosition) : d;
    float r = 0.0f;
    for (size_t i = 0; i < attacks.size(); ++i) {
        if (!IsAttackReady(static_cast<int32_t>(i))) continue;
        const sNaturalAttack& attack = attacks[i];
        if (attack.kind == ATTACK_RANGED) {
            hasRanged = true;
            r += static_cast<float>(attack.damageDiceCount * attack.damageDieSides + attack.damageBonus);
            reach = std::min<int32_t>(reach, attack.reach);
        } else if (attack.kind == ATTACK_WITH_WEAPON) {
            for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
                const sItemRecord* item = GetEntryRecord(entry);
                if (item == nullptr || (item->kind != ITEM_KIND_LAUNCHER && item->kind != ITEM_KIND_THROWN)) continue;
                hasRanged = true;
                r += static_cast<float>(item->damageDiceCount * item->damageDieSides + item->enhancement);
                reach = std::min<int32_t>(reach, item->reach * LAUNCHER_REACH_FACTOR);
            }
        }
        if (static_cast<float>(reach) * FEET < measured) break;
    }
    return r;
}

// Scores melee, ranged and spell attacks, applies penalties for threats and distance, lifts
// available choices to their floors and stores the winner as the pending action. targetPosition
// must be set beforehand, as must targetDistance when a position is planned.
void CMonster::ChooseAttack() {
    Vector3 own;
    GetPosition(own);
    const float d = Distance3D(own, targetPosition);
    int32_t meleeReach = UNLIMITED_REACH;
    int32_t rangedReach = UNLIMITED_REACH;
    bool hasRanged = false;
    float m = ScoreMelee(d, meleeReach);
    float r = ScoreRanged(d, rangedReach, hasRanged);

    int32_t spellKind = 0;
    int32_t spellNumber = 0;
    int32_t spellScore = 0;
    int32_t spellRange = 0;
    float speed = 0.0f;
    int32_t effectIndex = -1;
    ChooseAction(MODE_ATTACK, spellKind, spellNumber, spellScore, spellRange, speed, effectIndex);
    float s = static_cast<float>(spellScore);
    // Remembered before the penalties, so that a row that was found can be lifted back to its
    // floor even after s has been cut to 0 or below.
    const bool hasSpell = spellScore != 0;
    const sSpellRecord* spell = hasSpell ? GetSpellRecord(CasterKindOfAction(ACTION_FIRST_SPELL + spellKind), spellNumber)
                                         : nullptr;
    const bool touchSpell = spell != nullptr && spell->rangeBits == RANGE_TOUCH;
    const bool undisturbedPower = spellKind == KIND_POWER && spellNumber != POWER_DISTURBED;

    cActorList* things = GetThings();
    const auto ownId = static_cast<int32_t>(id);
    for (cRenderedThing* thing = things != nullptr ? things->GetFirst() : nullptr; thing != nullptr;
         thing = thing->next) {
        if (!IsCreatureType(thing->thingType)) continue;
        const auto* other = dynamic_cast<const CBrelActor*>(thing);
        if (other == nullptr || !ctx::IsEnemyInReach(ownId, static_cast<int32_t>(thing->id)) || !IsMeleeThreat(*other)) {
            continue;
        }
        // Each enemy in reach that threatens in melee costs the ranged score 50, the target
        // included. A ranged score of 18 with one such enemy becomes -32 and later rises to the
        // floor of 2.
        r -= THREAT_PENALTY;
        const bool isTarget = static_cast<int32_t>(thing->id) == targetId;
        // A touch spell is not disturbed by the enemy it is aimed at, only by other threats. With
        // a score of 120 and two other threats beside the monster, 20 remains.
        if (!undisturbedPower && !(touchSpell && isTarget)) s -= THREAT_PENALTY;
    }

    const float move = static_cast<float>(GetMovementAllowance());
    // With an allowance of 15 feet and a reach of 5, the penalty starts when the target is more
    // than 20 feet away.
    if ((move + static_cast<float>(meleeReach)) * FEET < d) {
        m -= FAR_PENALTY;
        if (m <= 0.0f) m = LEAST_MELEE;
    }
    if (hasPlannedPosition != 0) {
        // If the planned position cannot be reached with the movement allowance, a spell loses its
        // score entirely, while a ranged attack loses 50 and may still keep a high score.
        if (move * FEET < targetDistance) {
            r -= FAR_PENALTY;
            s = 0.0f;
        }
    } else {
        if (static_cast<float>(rangedReach) * FEET < d) r -= FAR_PENALTY;
        if (static_cast<float>(spellRange) * FEET < d) s = 0.0f;
    }
    if (hasRanged && r <= 0.0f) r = RANGED_FLOOR;
    if (hasSpell && s <= 0.0f) s = SPELL_FLOOR;
    const cRenderedThing* target =
        things != nullptr && targetId != -1 ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
    // This has to follow the floors, which would otherwise lift the ranged and spell scores again.
    // Against an interactive item only melee keeps its score.
    if (target != nullptr && target->thingType == THING_TYPE_INTERACTIVE_ITEM) {
        r = 0.0f;
        s = 0.0f;
    }

    // Giving up is only possible before the first action of the turn. The return skips the step
    // increment at the end, so STEP_WAIT stays in force.
    if (m <= 0.0f && r <= 0.0f && s <= 0.0f && actionsDone == 0) {
        ctx::FloatString(*this, TEXT_NO_ATTACK, 0, 150, 255);
        PostToGameMaster(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_DEFENSIVE});
        aiStep = STEP_WAIT;
        return;
    }
    // Melee must beat both others strictly, and ranged must beat the spell strictly. Scores of 15,
    // 15 and 3 therefore choose ranged, and three equal scores choose the spell.
    if (m > r && m > s) {
        ChooseMelee(meleeReach);
    } else if (r > s) {
        pendingAction = ACTION_WEAPON;
        pendingActionArg = 1;
        plannedActionRange = rangedReach;
    } else {
        // The action code carries the table kind as an offset from ACTION_FIRST_SPELL, so the
        // KIND_ values must stay consecutive and in step with CasterKindOfAction.
        pendingAction = ACTION_FIRST_SPELL + spellKind;
        pendingActionArg = spellNumber;
        plannedActionRange = spellRange;
    }
    ++aiStep;
}

// The argument 0 marks a melee attack, where ChooseAttack uses 1 for a ranged one. A monster that
// carries no melee weapon keeps the same plan and draws nothing.
void CMonster::ChooseMelee(int32_t reach) {
    pendingAction = ACTION_WEAPON;
    pendingActionArg = 0;
    plannedActionRange = reach;
    sInventory* weapon = FindCarriedWeapon({ITEM_KIND_MELEE}, false);
    if (weapon != nullptr && weapon->equipped == 0) DrawWeapon(*weapon);
}

void CMonster::DrawWeapon(sInventory& entry) {
    const sItemRecord* record = GetEntryRecord(&entry);
    if (record == nullptr || entry.item == nullptr) return;
    const auto itemId = static_cast<int32_t>(entry.item->id);
    if (IsNetworkGame()) {
        // Only the machine with authority over the monster sends the request; the others return
        // without changing anything, which avoids duplicate requests.
        if (authority == 0) return;
        ctx::Message equip;
        equip.code = GAMEMESSAGE_ACTION;
        equip.p1 = ACTION_EQUIP;
        equip.p2 = itemId;
        equip.p3 = record->slotMask;
        equip.network = true;
        ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_THING, static_cast<int32_t>(id), equip);
        return;
    }
    // The result is not examined, so if the item is refused the melee plan set by ChooseMelee
    // still stands.
    EquipItem(itemId, record->slotMask);
}
