/*
 * Supplies the separate steps of resolving one attack: sight conditions, armour class, miss
 * chances, fumbles, critical hits and final damage. The steps share no stored state; they pass
 * along a running attack bonus and a flag for whether the target keeps its Dexterity. Sight
 * conditions can clear that flag, which the armour class step takes as input, and the miss chance
 * step can lower the bonus, so both must run before their results are used. Miss rolls share one
 * code: 1 lets the attack through and 2 is a miss.
 */
#include "gamemaster/detail/AttackSituation.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "gamemaster/AttackRules.h"
#include "gamemaster/GameMasterRules.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "gamemaster/sAttackProfile.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/cDiceSource.h"
#include "rules/sEffectType.h"
#include "things/ThingTypes.h"
#include "ui/cInterfaceManager.h"

namespace {

constexpr uint32_t BASE_HIT_DELAY = 400;
constexpr uint32_t HEAVY_STANCE_HIT_DELAY = 600;
constexpr uint32_t SLOW_FIGURE_HIT_DELAY = 800;
constexpr uint8_t HEAVY_STANCE = 8;
constexpr int32_t SLOW_FIGURE = 3;
// Figures: the one whose damage halves from piercing and slashing in its
// texture variants 3 and 4.
constexpr int32_t HALVING_FIGURE = 13;
constexpr uint32_t FEAT_BLIND_FIGHT = 0x4000;
constexpr int32_t TEXT_BLIND_FIGHT = 309;
constexpr int32_t TEXT_MISS_CHANCE = 936;
constexpr int32_t TEXT_ROLL = 879;
constexpr int32_t TEXT_FUMBLE = 996;
constexpr int32_t TEXT_THRESHOLD = 944;
constexpr int32_t TYPE_BODILESS = 18;
constexpr int32_t QUALITY_NO_RETALIATION = 13;
// The item-table record that strikes the bodiless.
constexpr int32_t GHOST_TOUCH_RECORD = 23;
// The combatant flag of a defending combatant.
constexpr uint16_t FLAG_DEFENSIVE = 0x4;
constexpr int32_t DAMAGE_SUB_CODE = 17;
constexpr int32_t TEXT_WIDE_CRITICAL = 321;
constexpr int32_t TEXT_CRITICAL = 322;
constexpr int32_t BONUS_CRITICAL = 43;

// Accepts both creatures and monsters. Callers that must exclude creatures, such as the quality
// and threshold lookups, test the type themselves first.
const sMonsterRecord* MonsterRecordOf(const CBrelActor& actor) {
    if (actor.thingType != THING_TYPE_MONSTER && actor.thingType != THING_TYPE_CREATURE) return nullptr;
    const CMonster* monster = dynamic_cast<const CMonster*>(&actor);
    return monster != nullptr ? monster->GetRecord() : nullptr;
}

int32_t CategoryOf(const CGameEffect& effect) {
    const sEffectType* row = GetEffectType(effect.type);
    // An effect type without a table row counts as category -1.
    return row != nullptr ? row->category : -1;
}

void ShowPanelLine(const char* text) {
    if (cInterfaceManager* interface = GetInterfaceManager()) {
        interface->ShowMessage(text, 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
    }
}

}  // namespace

bool HoldsEffectFromSpell(const CBrelActor& actor, int32_t type, int32_t spellEffect) {
    for (const std::unique_ptr<CGameEffect>& effect : actor.gameEffects) {
        if (effect && effect->type == type && effect->sourceSpellEffect == spellEffect) return true;
    }
    return false;
}

// Lets a caller ask for a category while leaving out one member of it, as the true sight test does
// with blurring.
bool HoldsCategoryOtherThan(const CBrelActor& actor, int32_t category, int32_t type) {
    for (const std::unique_ptr<CGameEffect>& effect : actor.gameEffects) {
        if (effect && CategoryOf(*effect) == category && effect->type != type) return true;
    }
    return false;
}

bool SeesThroughInvisibility(const CBrelActor& target, const CBrelActor& attacker) {
    if (target.HasGameEffect(EFFECT_SEE_INVISIBLE)) return true;
    // True sight helps only if the attacker holds an invisibility-category effect besides
    // blurring; an attacker who is merely blurred does not count.
    return target.HasGameEffect(EFFECT_TRUE_SIGHT) &&
           HoldsCategoryOtherThan(attacker, EFFECT_CATEGORY_INVISIBLE, EFFECT_BLURRED);
}

bool HasMonsterQuality(const CBrelActor& actor, int32_t bit) {
    if (actor.thingType != THING_TYPE_MONSTER) return false;
    const sMonsterRecord* record = MonsterRecordOf(actor);
    // The argument is a bit index, not a mask: 13 tests 0x2000.
    return record != nullptr && (record->qualityMask & (uint32_t{1} << bit)) != 0;
}

// The type mask has 64 bits, so the shifted one must be 64 bits wide too; a plain int could not
// reach the upper half.
bool HasCreatureType(const CBrelActor& actor, int32_t bit) { return (actor.GetTypeMask() & (uint64_t{1} << bit)) != 0; }

int32_t GetMonsterTextureVariant(const CBrelActor& actor) {
    const sMonsterRecord* record = MonsterRecordOf(actor);
    // Without a record the answer is -1, which keeps it apart from a real variant 0.
    return record != nullptr ? static_cast<int32_t>(record->textureVariant) : -1;
}

int32_t GetMonsterDamageThreshold(const CBrelActor& actor) {
    if (actor.thingType != THING_TYPE_MONSTER) return 0;
    const sMonsterRecord* record = MonsterRecordOf(actor);
    return record != nullptr ? record->damageThreshold : 0;
}

int32_t GetMonsterHitDice(const CBrelActor& actor) {
    const sMonsterRecord* record = MonsterRecordOf(actor);
    return record != nullptr ? record->hitDice : 0;
}

int32_t IdOf(const CBrelActor& actor) { return static_cast<int32_t>(actor.id); }

float DistanceBetween(const CBrelActor& a, const CBrelActor& b) {
    Vector3 from;
    Vector3 to;
    a.GetPosition(from);
    b.GetPosition(to);
    return (to - from).Length();
}

uint32_t GetHitDelay(const CBrelActor& attacker) {
    // The figure is tested before the stance, so this figure in the heavy stance still takes 800
    // and not 600.
    if (attacker.GetModelNumber() == SLOW_FIGURE) return SLOW_FIGURE_HIT_DELAY;
    if (attacker.stance == HEAVY_STANCE) return HEAVY_STANCE_HIT_DELAY;
    return BASE_HIT_DELAY;
}

bool HasEquippedRecord(const CBrelActor& actor, int32_t itemIndex) {
    for (const sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->equipped && entry->item != nullptr && entry->item->itemIndex == itemIndex) return true;
    }
    return false;
}

bool HasEquippedSlot(const CBrelActor& actor, uint16_t mask) {
    for (const sInventory* entry = actor.inventory.get(); entry != nullptr; entry = entry->next.get()) {
        // One shared bit is enough, so a mask of several slots asks whether at least one of them
        // is filled.
        if (entry->equipped && (entry->slotMask & mask) != 0) return true;
    }
    return false;
}

void ShowCombatLogLine(const char* text) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->combatLog != 0) ShowPanelLine(text);
}

void ShowCombatMoveLine(const char* text) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->verboseLog != 0) ShowPanelLine(text);
}

void ShowCombatText(int32_t text, int32_t about, std::initializer_list<int32_t> more) {
    int32_t words[6] = {text, about, 0, 0, 0, 0};
    int n = 2;
    for (int32_t word : more) {
        // Only four extra words fit after the text and the thing. Further ones are dropped, and
        // unused places stay 0.
        if (n == 6) break;
        words[n++] = word;
    }
    PostToGame(GAMEMESSAGE_SHOW_TEXT, {words[0], words[1], words[2], words[3], words[4], words[5]});
}

// Adjusts the caller's values and never resets them, so they must be initialised beforehand. The
// two conditions add up: a blinded target facing an attacker it cannot see gives +4.
void ApplySightConditions(const CBrelActor& attacker, const CBrelActor& target, bool blindFightCounts, int32_t& bonus,
                          bool& keepsDex) {
    if (target.HasEffectOfCategory(EFFECT_CATEGORY_BLINDED)) {
        // The feat cancels only the blindness part; an unseen attacker still gets its bonus below.
        if (blindFightCounts && target.HasFeat(FEAT_BLIND_FIGHT)) {
            ShowCombatText(TEXT_BLIND_FIGHT, IdOf(target));
        } else {
            bonus += 2;
            keepsDex = false;
        }
    }
    if (attacker.HasEffectOfCategory(EFFECT_CATEGORY_INVISIBLE) && !SeesThroughInvisibility(target, attacker)) {
        bonus += 2;
        keepsDex = false;
    }
}

int32_t GetAttackedArmourClass(const CBrelActor& attacker, const CBrelActor& target, bool keepsDex,
                               uint16_t targetFlags, bool touch, bool base) {
    const bool ignoresArmour = touch || HasCreatureType(attacker, TYPE_BODILESS);
    int32_t armourClass = target.GetArmorClass(true, true, keepsDex, false, false, ignoresArmour, false, base);
    // A defending target that loses its Dexterity also loses 4 here. If it is disabled as well,
    // the two deductions make 9.
    if (!keepsDex && (targetFlags & FLAG_DEFENSIVE) != 0) armourClass -= 4;
    if (target.IsDisabled()) armourClass -= 5;
    return armourClass;
}

// Blindness of the attacker is settled first and on its own, so concealment then neither adds a
// second roll nor changes the bonus.
int32_t RollMissChance(const CBrelActor& attacker, const CBrelActor& target, bool concealed, bool reroll,
                       int32_t& bonus) {
    if (attacker.HasEffectOfCategory(EFFECT_CATEGORY_BLINDED)) {
        int32_t missChance = RollDice(2, 1);
        // Only a miss is rolled again, and the second result stands, which lowers the chance of a
        // miss from one half to one quarter.
        if (reroll && missChance == 2 && attacker.HasFeat(FEAT_BLIND_FIGHT)) {
            missChance = RollDice(2, 1);
            ShowCombatText(TEXT_BLIND_FIGHT, IdOf(attacker));
        }
        return missChance;
    }
    if (!concealed) return 1;
    if (target.HasGameEffect(EFFECT_CLUMSY) || target.HasGameEffect(EFFECT_BLURRED) ||
        target.HasEffectOfCategory(EFFECT_CATEGORY_CONCEALED)) {
        return RollDice(2, 1);
    }
    // Concealment with none of these effects behind it costs accuracy instead of a miss roll: a
    // bonus of 7 becomes 3.
    bonus -= 4;
    return 1;
}

int32_t RollBodilessMiss(const CBrelActor& attacker, const CBrelActor& target, bool touches) {
    // The even chance of a miss applies only when a bodied attacker strikes a bodiless target
    // without a touch that reaches it. Otherwise no die is rolled.
    if (touches || HasCreatureType(attacker, TYPE_BODILESS) || !HasCreatureType(target, TYPE_BODILESS)) return 1;
    return RollDice(2, 1);
}

bool HoldsGhostTouch(const CBrelActor& actor) { return HasEquippedRecord(actor, GHOST_TOUCH_RECORD); }

void ReportRoll(int32_t attackerId, int32_t missChance, int32_t roll, int32_t bonus, int32_t armourClass, bool quiet) {
    // A miss by concealment is reported even when quiet is set; quiet silences only the ordinary
    // roll line.
    if (missChance == 2) {
        ShowCombatText(TEXT_MISS_CHANCE, attackerId);
    } else if (!quiet) {
        ShowCombatText(TEXT_ROLL, attackerId, {roll, 0, bonus, armourClass});
    }
}

int32_t ApplyFumble(const CBrelActor& attacker, int32_t roll) {
    // The d5 is rolled only for a clumsy attacker, and one time in five the attack roll is
    // replaced by 1.
    if (!attacker.HasGameEffect(EFFECT_CLUMSY) || RollDice(5, 1) != 1) return roll;
    ShowCombatText(TEXT_FUMBLE, IdOf(attacker));
    return 1;
}

void LogRoll(int32_t roll, int32_t bonus, int32_t armourClass, int32_t missChance) {
    char line[96];
    std::snprintf(line, sizeof line, "roll: %d, bonus: %d, target AC: %d, concealed: %d", roll, bonus, armourClass,
                  missChance);
    ShowCombatLogLine(line);
}

void LogDamage(int32_t damage, const CBrelActor& target) {
    char line[64];
    // The damage is subtracted here, so this must run before the target's hit points are lowered,
    // or it would count twice. The figure shown can be negative.
    std::snprintf(line, sizeof line, "damage: %d, remaining HP: %d", damage, target.GetHitPoints() - damage);
    ShowCombatLogLine(line);
}

void PostRetaliation(const CBrelActor& attacker, const CBrelActor& target) {
    for (const std::unique_ptr<CGameEffect>& effect : target.gameEffects) {
        if (!effect || effect->type != EFFECT_RETALIATION) continue;
        if (!HasMonsterQuality(attacker, QUALITY_NO_RETALIATION)) {
            // The damage is a d6 plus the effect's caster level: a roll of 4 at level 5 deals 9.
            PostToThing(IdOf(attacker), GAMEMESSAGE_FIGHT_COMMAND,
                        {DAMAGE_SUB_CODE, 0, RollDice(6, 1) + effect->casterLevel, -1}, 400);
        }
        // Only the first retaliation effect counts, so several of them do not stack. An attacker
        // with the exempting quality ends the search here too.
        return;
    }
}

// The order matters: halving comes first, then immunity, then the threshold, which can end the
// calculation, and last the minimum for a helpless target.
int32_t FinishDamage(const CBrelActor& attacker, const CBrelActor& target, int32_t damage, uint8_t damageType,
                     bool thresholdPassed, bool helpless) {
    const int32_t variant = GetMonsterTextureVariant(target);
    if (target.GetModelNumber() == HALVING_FIGURE && (variant == 3 || variant == 4) &&
        (damageType == 1 || damageType == 2)) {
        // Whole-number division rounds down, so 7 becomes 3.
        damage /= 2;
    }
    if (IsMonsterImmune(&target)) damage = 0;
    if (GetMonsterDamageThreshold(target) != 0 && !thresholdPassed) {
        ShowCombatText(TEXT_THRESHOLD, IdOf(attacker));
        // Returning here also skips the helpless minimum below, so a blow that fails the threshold
        // does nothing even to a helpless target.
        return 0;
    }
    // Raises weak blows to half of the current hit points and leaves stronger ones alone: against
    // 40 hit points, 8 becomes 20 and 25 stays 25.
    if (helpless) damage = std::max(damage, target.GetHitPoints() / 2);
    return damage;
}

int32_t RollDamageRepetitions(const CBrelActor& attacker, const sAttackProfile& profile, int32_t roll, int32_t bonus,
                              int32_t armourClass, bool guarded) {
    int32_t multiplier = 1;
    // The confirming d20 is rolled only for an unguarded target and a roll in the threat range.
    // With bonus 5 against armour class 20 it must show 15 or more.
    if (roll >= profile.threatLow && !guarded && RollDice(20, 1) + bonus >= armourClass) {
        multiplier = profile.critMultiplier;
        const int32_t attackerId = IdOf(attacker);
        if (attacker.HasFeat(FEAT_WIDENED_THREAT)) ShowCombatText(TEXT_WIDE_CRITICAL, attackerId);
        ShowCombatText(TEXT_CRITICAL, attackerId);
    }
    // Also reached without a critical hit, with a multiplier of 1, so the attacker's critical
    // bonus is passed on in both cases.
    return GetCriticalRepetitions(multiplier, attacker.GetBonus(BONUS_CRITICAL));
}

int32_t GetClassLevelOf(const CBrelActor& actor, int32_t classId) {
    // Asks for the level only when the class is held, so a missing class gives 0.
    return actor.HasClass(classId) ? actor.GetClassLevel(classId) : 0;
}
