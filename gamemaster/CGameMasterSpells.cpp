// Spell resolution: a released spell's targets, each target's resolution
// against hit points, immunities, spell resistance, saving throws and the
// per-spell rules, the resolved message to every target reached, and the
// area test.
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameMasterRules.h"
#include "gamemaster/SpellAreaRules.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CGameEffect.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/cDiceSource.h"
#include "rules/cItem.h"
#include "rules/sEffectType.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

// Texts of the resolution.
constexpr int32_t TEXT_NOT_AFFECTED = 816;
constexpr int32_t TEXT_RESISTED = 260;
constexpr int32_t TEXT_SAVED = 261;
constexpr int32_t TEXT_PENETRATION = 320;
constexpr int32_t TEXT_RESISTANCE_ROLL = 885;
constexpr int32_t TEXT_SAVE_ROLL = 884;
constexpr int32_t TEXT_EVADED = 387;
constexpr int32_t TEXT_IMPROVED_EVASION = 388;

// Target kinds of a spell message.
constexpr int32_t TARGET_THING = 2;
constexpr int32_t TARGET_THING_AIMED = 4;
constexpr int32_t TARGET_SELF = 8;

// Fight sub-codes the resolution sends.
constexpr int32_t FIGHT_TURN_HOSTILE = 21;
constexpr int32_t FIGHT_ATTACK = 0;
constexpr uint32_t FOLLOW_UP_DELAY = 500;
// Action sub-code that ends the first effect of a type.
constexpr int32_t ACTION_END_EFFECT = 9;

// Creature-type bits of a monster record's type mask.
constexpr uint32_t TYPE_UNDEAD = 0x4000000;
constexpr uint32_t TYPE_LIGHT_VULNERABLE = 0x10000000;
constexpr uint32_t TYPE_CONSTRUCT = 0x40;
constexpr uint32_t TYPE_NO_SAVE_AGAINST_55 = 0x80000;
// Contains the undead and construct bits and three more.
constexpr uint32_t TYPES_UNMOVED_BY_MIND = 0x4640040;
// Quality bit that shrugs off spells of casters below level 6.
constexpr uint32_t QUALITY_LOW_LEVEL_IMMUNE = 0x800;
constexpr int32_t LOW_LEVEL_LIMIT = 6;
// Type-mask bits of an actor.
constexpr uint64_t ACTOR_HUMANOID = 0x2000;
// Lies above the low 32 bits, hence the 64-bit constant in the shift.
constexpr uint64_t ACTOR_BIT_33 = uint64_t{1} << 33;

// Game effects the resolution asks about.
constexpr int32_t EFFECT_CONCEALED = 59;
constexpr int32_t EFFECT_MINOR_GLOBE = 45;
constexpr int32_t EFFECT_GLOBE = 47;
constexpr int32_t EFFECT_PROTECTED = 32;
constexpr int32_t EFFECT_WARDED = 75;
constexpr int32_t EFFECT_AREA_TYPE = 48;
constexpr int32_t BONUS_KIND_PROTECTION = 32;

// Effects resolved on the caster, sent to thing p4's position.
constexpr int32_t SELF_EFFECTS[] = {76, 77, 98, 100, 102, 104, 106};
// Effect categories with rules of their own.
constexpr uint8_t CATEGORY_AREA_ITEM = 7;
constexpr uint8_t CATEGORY_HEALING = 9;
constexpr uint8_t CATEGORY_DOWNED_A = 10;
constexpr uint8_t CATEGORY_DOWNED_B = 39;
constexpr uint8_t CATEGORY_DEAD = 31;
constexpr uint8_t CATEGORY_SLAY = 22;
constexpr uint8_t CATEGORY_LEVEL_BONUS = 30;

constexpr int32_t FEAT_SPELL_PENETRATION = 512;
// Range class of a spell delivered by touch.
constexpr uint8_t TOUCH_RANGE = 0x02;
// Added to the roll against spell resistance.
constexpr int32_t PENETRATION_BONUS = 2;

bool Contains(std::initializer_list<int32_t> values, int32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool IsSelfEffect(int32_t effect) {
    return std::find(std::begin(SELF_EFFECTS), std::end(SELF_EFFECTS), effect) != std::end(SELF_EFFECTS);
}

const sMonsterRecord* MonsterRecordOf(const CBrelActor& actor) {
    if (actor.thingType != THING_TYPE_MONSTER) return nullptr;
    const auto* monster = dynamic_cast<const CMonster*>(&actor);
    return monster != nullptr ? monster->GetRecord() : nullptr;
}

// Things without a monster record have no type bits, so each creature-type test in this code fails
// for player characters.
uint32_t CreatureTypesOf(const CBrelActor& actor) {
    const sMonsterRecord* record = MonsterRecordOf(actor);
    return record != nullptr ? record->typeMaskLow : 0;
}

bool IsUndead(const CBrelActor& actor) { return (CreatureTypesOf(actor) & TYPE_UNDEAD) != 0; }

// A monster's hit dice, -1 for anything else.
int32_t MonsterHitDice(const CBrelActor& actor) {
    const sMonsterRecord* record = MonsterRecordOf(actor);
    return record != nullptr ? record->hitDice : -1;
}

void TextOver(int32_t thingId, int32_t text) { PostToThing(thingId, GAMEMESSAGE_SHOW_TEXT, {text, 0, 255, 0}); }

// A debug roll line on the message panel while the rolls are shown.
void ShowRollLine(const char* line) {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->showRolls == 0) return;
    if (cInterfaceManager* interface = GetInterfaceManager()) {
        interface->ShowMessage(line, 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
    }
}

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

int32_t Round(float value) { return TruncateToWord(value + (value < 0.0f ? -0.5f : 0.5f)); }

// The arcane, divine and powers caster level of a released spell.
int32_t CasterLevelOf(const CBrelActor& caster, int32_t kind, int32_t spell, int32_t given) {
    // Arcane and divine spells take the level given in the message, or the class's own when that
    // is 0. Of the other kinds, spells 15 and 16 ignore the given level and use that of class 7.
    // There a result of 0 falls back to the character level.
    if (kind == CASTER_KIND_ARCANE || kind == CASTER_KIND_DIVINE) {
        return given != 0 ? given : ClassCasterLevel(caster, kind);
    }
    const int32_t level = spell == 15 || spell == 16 ? caster.GetClassLevel(7) : given;
    return level != 0 ? level : caster.GetCharacterLevel();
}

// Puts the spell's descriptor mask into the target's slot while it lives.
class DescriptorSlot {
public:
    DescriptorSlot(CBrelActor& target, uint64_t mask) : target_(target) { target_.opponentTypeMask = mask; }
    // Sets all bits instead of restoring the former value, so two slots on the same target must
    // not overlap.
    ~DescriptorSlot() { target_.opponentTypeMask = ~uint64_t{0}; }
    // A copy would reset the target's mask when it ends, while the other slot still counts on it.
    DescriptorSlot(const DescriptorSlot&) = delete;
    DescriptorSlot& operator=(const DescriptorSlot&) = delete;

private:
    CBrelActor& target_;
};

}  // namespace

int32_t CGameMaster::RollSpellAmount(int32_t effectIndex, int32_t, int32_t, int32_t casterLevel) {
    const sSpellEffect* effect = GetSpellEffect(effectIndex);
    // The leading :: is needed: inside the class the plain name finds this method and hides the
    // free function. Kind and caster id do not enter the roll.
    return effect != nullptr ? ::RollSpellAmount(*effect, casterLevel) : 0;
}

// The sender is the caster, p1 and p2 name the spell, p3 the kind of target, p4 to p6 a thing id
// or a point, and p7 a caster level. Area effects go through one of the two area methods, others
// straight to one target, and each path ends in ApplySpellToTarget.
void CGameMaster::ResolveSpell(const sGameMessage& message) {
    if (world == nullptr) return;
    CBrelActor* caster = FindActor(*world, message.senderId);
    if (caster == nullptr) return;
    const int32_t kind = message.p1;
    const sSpellRecord* record = GetSpellRecord(kind, message.p2);
    const sSpellEffect* effect = record != nullptr ? GetSpellEffect(record->effectIndex) : nullptr;
    if (effect == nullptr) {
        DebugLog("WARNING: CGameMaster::HandleMessage : spell %d of caster kind %d has no spell effect, dropped.\n",
                 static_cast<int>(message.p2), static_cast<int>(kind));
        return;
    }
    const int32_t effectIndex = record->effectIndex;
    const int32_t casterId = static_cast<int32_t>(caster->id);
    const int32_t level = CasterLevelOf(*caster, kind, message.p2, message.p7);
    // Rolled once here, as is the duration, so the targets of an area spell start from the same
    // numbers. ApplySpellToTarget may still replace or divide the amount for its own target.
    const int32_t amount =
        effect->category != SPELL_CATEGORY_NO_AMOUNT ? RollSpellAmount(effectIndex, kind, casterId, level) : 0;
    const int32_t durationRoll = RollSpellDuration(effectIndex);

    Vector3 point(static_cast<float>(message.p4), static_cast<float>(message.p5), static_cast<float>(message.p6));
    if (message.p3 == TARGET_THING || message.p3 == TARGET_THING_AIMED) {
        cRenderedThing* thing = FindThing(*world, message.p4);
        // A target that is gone ends the spell here, before an action is charged.
        if (thing == nullptr) return;
        point = PositionOf(*thing);
        const auto* target = dynamic_cast<const CBrelActor*>(thing);
        const int32_t targetId = static_cast<int32_t>(thing->id);
        // A hostile spell turns its target into an enemy when the fight does not yet count it as
        // one. This needs two different thing types and does not happen if either side is of the
        // creature type.
        if (target != nullptr && record->hostile != 0 && IsCombatRunning() && !combat.AreEnemies(targetId, casterId) &&
            target->thingType != caster->thingType && target->thingType != THING_TYPE_CREATURE &&
            caster->thingType != THING_TYPE_CREATURE) {
            combat.MakeHostile(targetId, casterId);
            PostToThing(targetId, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_TURN_HOSTILE});
        }
    }

    bool reached = false;
    if (effect->areaIndex != -1) {
        // These two effects share a rolled total of hit dice among their targets. The last but one
        // argument is the hit dice limit, 9 for effect 53 and 5 for effect 69.
        if (effectIndex == 53 || effectIndex == 69) {
            ApplyHitDiceBudgetSpell(message, effectIndex, point, casterId, durationRoll, effectIndex == 53 ? 9 : 5,
                                    level);
        } else {
            ApplyAreaSpellToAll(amount, message, effectIndex, point, casterId, durationRoll, level);
        }
    } else {
        // For a self effect p4 is not the target. It names the thing whose position
        // ApplySpellToTarget puts into the message.
        const int32_t targetId = IsSelfEffect(effectIndex) || message.p3 == TARGET_SELF ? casterId : message.p4;
        reached = ApplySpellToTarget(message, targetId, casterId, amount, durationRoll, level);
    }
    // Effect 95 is resolved on the caster, and if it took hold the caster attacks thing p4 after
    // the delay. Only the single-target path sets reached, so an area effect does not lead here.
    if (effectIndex == 95 && reached) {
        Post(ADDRESS_THING, casterId, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_ATTACK, message.p4},
             FOLLOW_UP_DELAY);
    }
    // Charged even when no target was affected; the target resolution does not enter this test.
    if (IsCombatRunning() && record->castingTime > 0) combat.ChangeActionsUsed(true, false);
}

void CGameMaster::ApplyAreaSpellToAll(int32_t amount, const sGameMessage& message, int32_t effectIndex,
                                      const Vector3& point, int32_t casterId, int32_t durationRoll,
                                      int32_t casterLevel) {
    cActorList& things = world->GetActorList();
    // Creatures first (the runs of player characters, creatures and
    // monsters), then the items; each walk ends at a thing of another kind.
    std::vector<cRenderedThing*> reached;
    cRenderedThing* first = nullptr;
    // Starts at the first of the three types that is present, so a level without player characters
    // begins at the creatures. The walk below then crosses the runs, which works only while they
    // stand next to each other in this order.
    for (int32_t type : {THING_TYPE_PLAYER_CHARACTER, THING_TYPE_CREATURE, THING_TYPE_MONSTER}) {
        if ((first = things.GetFirstOfType(type)) != nullptr) break;
    }
    for (cRenderedThing* thing = first; thing != nullptr; thing = thing->next) {
        if (thing->thingType != THING_TYPE_PLAYER_CHARACTER && thing->thingType != THING_TYPE_CREATURE &&
            thing->thingType != THING_TYPE_MONSTER) {
            break;
        }
        reached.push_back(thing);
    }
    for (cRenderedThing* thing = things.GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
         thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
        reached.push_back(thing);
    }
    // Candidates are collected before the first is resolved, so resolving one cannot disturb the
    // walk through the list.
    for (cRenderedThing* thing : reached) {
        if (!things.IsInCurrentLevel(*thing)) continue;
        ApplyAreaSpellToThing(amount, thing, message, effectIndex, point, casterId, durationRoll, casterLevel);
    }
}

bool CGameMaster::ApplyAreaSpellToThing(int32_t amount, cRenderedThing* thing, const sGameMessage& message,
                                        int32_t effectIndex, const Vector3& point, int32_t casterId,
                                        int32_t durationRoll, int32_t casterLevel) {
    auto* actor = dynamic_cast<CBrelActor*>(thing);
    const CBrelActor* caster = world != nullptr ? FindActor(*world, casterId) : nullptr;
    const sSpellEffect* effect = GetSpellEffect(effectIndex);
    if (actor == nullptr || caster == nullptr || effect == nullptr) return false;
    const int32_t id = static_cast<int32_t>(actor->id);
    if (effectIndex == 97) {
        // An aimed target gets the spell outright, without the area or side tests below.
        if (pendingAimedTarget != -1 && id == pendingAimedTarget) {
            return ApplySpellToTarget(message, id, casterId, amount, durationRoll, casterLevel);
        }
        if (pendingAimedTarget == -1) {
            // Without an aimed target, effect 97 tries to end area effects the actor holds. This
            // happens before the area test, so it does not depend on where the actor stands.
            for (const std::unique_ptr<CGameEffect>& held : actor->gameEffects) {
                if (!held) continue;
                const sEffectType* type = GetEffectType(held->type);
                const bool areaEffect = (type != nullptr && type->areaSpellEffect != -1) || held->type == EFFECT_AREA_TYPE;
                // Measured from the point stored in the held effect, not from the actor.
                if (!areaEffect || (held->point - point).Length() >= 360.0f) continue;
                // Equal caster levels need a roll of 11. Level 7 against an effect of level 5
                // needs 9, since 9 + 7 = 16 = 11 + 5.
                if (RollDice(20, 1) + casterLevel >= 11 + held->casterLevel) {
                    // The end is requested by message instead of erasing the effect here, where
                    // the loop is still walking the list.
                    PostToThing(id, GAMEMESSAGE_ACTION, {ACTION_END_EFFECT, held->type});
                }
            }
        }
    }
    if (!IsInSpellArea(point, effectIndex, id, message.p1, casterId, casterLevel)) return false;
    const int32_t type = actor->thingType;
    const int32_t casterType = caster->thingType;
    const auto isCharacter = [](int32_t t) { return t == THING_TYPE_PLAYER_CHARACTER || t == THING_TYPE_CREATURE; };
    bool affected = false;
    // 0 reaches the caster's own side, 1 the other side, 2 everyone in the area, and other values
    // no one. During a fight the combat session decides the sides; otherwise the thing types do,
    // with player characters and creatures counted as one side.
    switch (effect->areaAffects) {
        case 0:
            // In a fight, actors that are not combatants are left out.
            affected = IsCombatRunning()
                           ? combat.IndexOf(id) != -1 && !combat.AreEnemies(casterId, id)
                           : type == casterType || (isCharacter(type) && isCharacter(casterType));
            break;
        case 1:
            // An item as caster has no side, so in a fight it reaches everyone in the area,
            // combatant or not.
            if (IsCombatRunning()) {
                affected = (combat.IndexOf(id) != -1 && combat.AreEnemies(casterId, id)) ||
                           casterType == THING_TYPE_INTERACTIVE_ITEM;
            } else if (type != casterType) {
                affected = (casterType == THING_TYPE_MONSTER && isCharacter(type)) ||
                           (isCharacter(casterType) && type == THING_TYPE_MONSTER);
            }
            break;
        case 2: affected = true; break;
        default: break;
    }
    return affected && ApplySpellToTarget(message, id, casterId, amount, durationRoll, casterLevel);
}

void CGameMaster::ApplyHitDiceBudgetSpell(const sGameMessage& message, int32_t effectIndex, const Vector3& point,
                                          int32_t casterId, int32_t durationRoll, int32_t hitDiceLimit,
                                          int32_t casterLevel) {
    const sSpellEffect* effect = GetSpellEffect(effectIndex);
    const sSpellArea* area = effect != nullptr ? GetSpellArea(effect->areaIndex) : nullptr;
    if (area == nullptr || world == nullptr) return;
    std::vector<sBudgetCandidate> candidates;
    // Candidates come from the combatants and not from the actor list, unlike in
    // ApplyAreaSpellToAll.
    for (uint32_t n = 0; n < combat.combatantCount && n < CCombatSession::MAX_COMBATANTS; ++n) {
        const CBrelActor* actor = FindActor(*world, combat.ids[n]);
        if (actor == nullptr) continue;
        const int32_t id = static_cast<int32_t>(actor->id);
        if (!IsInSpellArea(point, effectIndex, id, message.p1, casterId, casterLevel)) continue;
        const int32_t monsterDice = MonsterHitDice(*actor);
        // Monsters weigh in with the hit dice of their record, others with their character level;
        // -1 tells the two apart.
        candidates.push_back({id, monsterDice >= 0 ? monsterDice : actor->GetCharacterLevel(), IsUndead(*actor)});
    }
    int32_t diceCount = area->budgetDiceCount;
    if ((effect->diceFlags & SPELL_BUDGET_PER_LEVEL) != 0) {
        // A levelCap of -1 means no cap. Two dice per level at caster level 7 and a cap of 5 make
        // 10 dice.
        diceCount *= effect->levelCap == -1 ? casterLevel : std::min(casterLevel, effect->levelCap);
    }
    const int32_t budget = RollDice(area->budgetDieSides, diceCount);
    // The first callback reports a target as not affected. The second resolves the spell and hands
    // back whether it took hold, with 0 as the amount.
    SpendHitDiceBudget(
        candidates, budget, hitDiceLimit, [](int32_t id) { TextOver(id, TEXT_NOT_AFFECTED); },
        [&](int32_t id) { return ApplySpellToTarget(message, id, casterId, 0, durationRoll, casterLevel); });
}

// The spell must have an area and both things must exist, otherwise the answer is no. Simple
// refusals and line of sight come before the geometry, which IsInsideSpellShape decides from the
// values gathered at the end.
bool CGameMaster::IsInSpellArea(const Vector3& point, int32_t effectIndex, int32_t targetId, int32_t,
                                int32_t casterId, int32_t casterLevel) {
    if (world == nullptr) return false;
    const sSpellEffect* effect = GetSpellEffect(effectIndex);
    const sSpellArea* area = effect != nullptr ? GetSpellArea(effect->areaIndex) : nullptr;
    cRenderedThing* target = FindThing(*world, targetId);
    cRenderedThing* caster = FindThing(*world, casterId);
    if (area == nullptr || target == nullptr || caster == nullptr) return false;
    // Items are reached only by effects of category 7 and by effect 97.
    if (target->thingType == THING_TYPE_INTERACTIVE_ITEM && effect->category != CATEGORY_AREA_ITEM &&
        effectIndex != 97) {
        return false;
    }
    float factor = 1.0f;
    if ((effect->diceFlags & SPELL_AREA_PER_LEVEL) != 0) {
        // Area sizes that grow with the caster pass their level here, capped unless levelCap is
        // -1; others keep the factor 1.
        factor = static_cast<float>(effect->levelCap == -1 ? casterLevel : std::min(casterLevel, effect->levelCap));
    }
    if (target == caster && area->includesCaster != 1) return false;
    if (area->needsLineOfSight == 1) {
        // For these two shapes the caster must see the target. For the others the target must see
        // the spell's point, so one hidden from the caster can still be reached.
        if (area->shape == SPELL_AREA_HALF_SPHERE || area->shape == SPELL_AREA_PYRAMID) {
            if (world->LineOfSight(casterId, targetId, 0, 60.0f, 0) == 0) return false;
        } else if (world->LineOfSightToPoint(targetId, point.x, point.y, point.z, 50, 0, 60.0f) == 0) {
            return false;
        }
    }
    sSpellAreaTest test;
    test.shape = area->shape;
    test.size1 = area->size1;
    test.size2 = area->size2;
    test.size3 = area->size3;
    test.effectIndex = effectIndex;
    test.levelFactor = factor;
    test.point = point;
    test.caster = PositionOf(*caster);
    test.casterRadius = caster->modelRadius;
    test.target = PositionOf(*target);
    test.targetRadius = target->modelRadius;
    target->GetBoundsCopy(test.targetBox);
    return IsInsideSpellShape(test);
}

// True means the spell message was posted to the target. The steps build on each other: they may
// replace the effect, the amount and the duration, and each halving doubles a common divisor that
// is applied once at the end.
bool CGameMaster::ApplySpellToTarget(const sGameMessage& message, int32_t targetId, int32_t casterId, int32_t amount,
                                     int32_t durationRoll, int32_t casterLevel) {
    if (world == nullptr) return false;
    CBrelActor* caster = FindActor(*world, casterId);
    const int32_t kind = message.p1;
    const sSpellRecord* record = GetSpellRecord(kind, message.p2);
    // A missing record becomes effect -1, and the check below relies on GetSpellEffect giving null
    // for it, because the record is used unchecked afterwards.
    int32_t effectIndex = record != nullptr ? record->effectIndex : -1;
    const sSpellEffect* effect = GetSpellEffect(effectIndex);
    if (caster == nullptr || effect == nullptr) return false;
    // Effect 95 works on the caster, while p4 remains the thing to be attacked afterwards.
    CBrelActor* target = FindActor(*world, effectIndex == 95 ? casterId : targetId);
    if (target == nullptr) return false;
    const int32_t level = casterLevel;
    const int32_t tId = static_cast<int32_t>(target->id);
    const bool casterIsItem = caster->thingType == THING_TYPE_INTERACTIVE_ITEM;

    // 1. Save difficulty terms.
    int32_t spellLevel = record->level;
    int32_t casterModifier = 0;
    if (kind == CASTER_KIND_ARCANE && !casterIsItem) casterModifier = caster->GetAbilityModifier(5);
    if (kind == CASTER_KIND_DIVINE && !casterIsItem) casterModifier = caster->GetAbilityModifier(4);
    if (kind != CASTER_KIND_ARCANE && kind != CASTER_KIND_DIVINE && (effectIndex == 121 || effectIndex == 122)) {
        // These two powers take half the caster level as their spell level: 9 gives 4.
        spellLevel = level / 2;
        casterModifier = caster->GetAbilityModifier(4);
    }
    // 2. Only the living, save for the spells that reach the downed and the
    // dead.
    const int32_t hp = target->GetHitPoints();
    const uint8_t category = effect->category;
    // From -9 to 0 hit points only healing and the two downed categories go on, and at -10 or
    // lower only the category for the dead. At 1 or more this test lets everything pass.
    if (hp < 1 && !(hp >= -9 && (category == CATEGORY_HEALING || category == CATEGORY_DOWNED_A ||
                                 category == CATEGORY_DOWNED_B)) &&
        !(hp <= -10 && category == CATEGORY_DEAD)) {
        return false;
    }
    // 3. Undead turn some spells around.
    const bool undead = IsUndead(*target);
    // One chain of else branches, so an effect is exchanged at most once; with separate tests 25
    // would become 48 and then 25 again.
    if (undead && effectIndex == 73) {
        effectIndex = 35;
    } else if (undead && effectIndex == 25) {
        effectIndex = 48;
    } else if (undead && effectIndex == 48) {
        if (target->figureTypeId == 1) return false;
        effectIndex = 25;
        // The amount that came in was rolled for the effect just replaced, so a new one is rolled.
        amount = RollDice(4, 1);
    }
    if (effectIndex == 33) {
        // Rolled anew for each target, with half the caster level in dice up to 5: level 7 rolls
        // 3d8. Undead take one die per level up to 10, eight-sided if vulnerable to light and
        // six-sided if not. The construct test comes last and overrides both.
        amount = RollDice(8, std::min(level / 2, 5));
        if (undead) {
            amount = (CreatureTypesOf(*target) & TYPE_LIGHT_VULNERABLE) != 0 ? RollDice(8, std::min(level, 10))
                                                                              : RollDice(6, std::min(level, 10));
        }
        if ((CreatureTypesOf(*target) & TYPE_CONSTRUCT) != 0) amount = RollDice(6, std::min(level / 2, 5));
    }
    // From here used describes the effect after the exchange, while effect and category still
    // describe the spell as cast. Later steps read both, so they are not interchangeable.
    const sSpellEffect* used = GetSpellEffect(effectIndex);
    if (used == nullptr) return false;
    // 4. The descriptor mask the target's immunities and saves see.
    uint32_t low = used->descriptorLow;
    uint32_t high = used->descriptorHigh;
    if (caster->figureTypeId == 212) low |= 0x1B;
    // 0x2 in the high word is bit 33 of the joined mask, the same bit that was tested in the
    // caster.
    if ((caster->GetTypeMask() & ACTOR_BIT_33) != 0) high |= 0x2;
    const uint64_t mask = (uint64_t{high} << 32) | low;
    // 5. The point sent with the spell.
    Vector3 sentPoint(static_cast<float>(message.p4), static_cast<float>(message.p5), static_cast<float>(message.p6));
    bool pointIsThing = false;
    if (IsSelfEffect(effectIndex) && message.p3 != TARGET_SELF) {
        if (const cRenderedThing* thing = FindThing(*world, message.p4)) {
            sentPoint = PositionOf(*thing);
            pointIsThing = true;
        }
    }
    // A named object, so the mask stays in place up to the end of the method and is cleared at
    // each early return below.
    const DescriptorSlot slot(*target, mask);
    // 6. Hostility.
    const bool hostile = IsCombatRunning() ? combat.AreEnemies(tId, casterId) || record->hostile != 0
                                           : record->hostile != 0;
    // 7. Spell resistance.
    const int32_t resistance = target->GetSpellResistance();
    if (!IsSelfEffect(effectIndex) && hostile && resistance > 0 &&
        (kind == CASTER_KIND_ARCANE || kind == CASTER_KIND_DIVINE)) {
        int32_t bonus = 0;
        if (caster->HasFeat(FEAT_SPELL_PENETRATION)) {
            bonus = PENETRATION_BONUS;
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_PENETRATION, casterId});
        }
        const int32_t roll = RollDice(20, 1);
        char line[128];
        std::snprintf(line, sizeof line, "roll: %d, caster level: %d, penetration bonus: %d, vs target SR: %d",
                      static_cast<int>(roll), static_cast<int>(level), static_cast<int>(bonus),
                      static_cast<int>(resistance));
        ShowRollLine(line);
        PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_RESISTANCE_ROLL, casterId, roll, 0, level, bonus, resistance});
        // Reaching the resistance is enough. Against 19, caster level 9 with the feat needs 8,
        // since 8 + 2 + 9 = 19.
        if (roll + bonus + level < resistance) {
            TextOver(tId, TEXT_RESISTED);
            return false;
        }
    }
    // 8. Concealment.
    if (target->HasGameEffect(EFFECT_CONCEALED) && (record->targetFlags == 4 || record->targetFlags == 20) &&
        !(kind == CASTER_KIND_ARCANE && message.p2 == 10) && !(kind == CASTER_KIND_DIVINE && message.p2 == 24) &&
        RollDice(2, 1) == 1) {
        return false;
    }
    // 9. Immunities.
    int32_t divisor = 1;
    if (IsMonsterImmune(target)) {
        // Effect 52 still reaches an immune monster, at half the amount.
        if (effectIndex != 52) {
            TextOver(tId, TEXT_NOT_AFFECTED);
            return false;
        }
        divisor *= 2;
    }
    // 10. Further refusals.
    if (IsRefusedByTarget(*caster, *target, *record, effectIndex, level, mask, durationRoll)) {
        TextOver(tId, TEXT_NOT_AFFECTED);
        return false;
    }
    // 11. A touch spell in a fight must touch.
    if ((record->rangeBits & TOUCH_RANGE) != 0 && hostile && IsCombatRunning() && !casterIsItem) {
        bool hit = false;
        combat.ResolveTouchAttack(*caster, *target, false, &hit, true, effectIndex);
        if (!hit) return false;
    }
    // 12. The saving throw.
    bool offered = hostile;
    // An item has its own rule in place of the hostility above: a trap offers a save if its effect
    // has one, another item if the spell is marked hostile.
    if (casterIsItem) {
        const auto* item = dynamic_cast<const cItem*>(caster);
        offered = item != nullptr && item->trapIndex != -1 ? used->saveEffect != 0 : record->hostile == 1;
    }
    // These exclusions follow the item rule so that they override it too. Healing offers a save to
    // undead alone.
    if (category == CATEGORY_HEALING && !undead) offered = false;
    if (effectIndex == 55 && (CreatureTypesOf(*target) & TYPE_NO_SAVE_AGAINST_55) != 0) offered = false;
    if (target->thingType == THING_TYPE_INTERACTIVE_ITEM || used->saveEffect == 0) offered = false;
    bool saved = false;
    if (offered) {
        int32_t situational = 0;
        if (hostile && (effectIndex == 83 || effectIndex == 84)) situational = 5;
        if (hostile && effectIndex == 86) situational = 3;
        const int32_t roll = RollDice(20, 1);
        const int32_t save = target->GetSavingThrow(used->saveKind, used->descriptorLow, used->descriptorHigh);
        // Meeting the difficulty saves: against 17, a roll of 11 with a save of 6 is enough.
        saved = roll + save + situational >= 10 + spellLevel + casterModifier;
        char line[128];
        std::snprintf(line, sizeof line, "saving throw: %d, bonus: %d, spell level: %d, caster mod: %d",
                      static_cast<int>(roll), static_cast<int>(save + situational), static_cast<int>(spellLevel),
                      static_cast<int>(casterModifier));
        ShowRollLine(line);
        PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_SAVE_ROLL, tId, roll});
    }
    // 13. What the save changes; evasion for reflex saves.
    const bool reflex = used->saveKind == 1;
    // A saveEffect of 1 means that a save cancels the spell, 2 that it halves the amount.
    if (saved && used->saveEffect == 1) {
        TextOver(tId, TEXT_SAVED);
        return false;
    }
    if (saved && used->saveEffect == 2) {
        // Evasion turns the halving of a reflex save into no effect at all.
        if (reflex && (target->GetClassLevel(5) >= 2 || target->GetClassLevel(7) >= 1)) {
            PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_EVADED, tId});
            TextOver(tId, TEXT_SAVED);
            return false;
        }
        divisor *= 2;
    }
    // With improved evasion even a failed reflex save halves the amount.
    if (!saved && used->saveEffect == 2 && reflex && (target->GetClassLevel(5) >= 10 || target->GetClassLevel(7) >= 9)) {
        divisor *= 2;
        PostToGame(GAMEMESSAGE_SHOW_TEXT, {TEXT_IMPROVED_EVASION, tId});
    }
    // 14. Spells whose outcome the target's strength decides.
    if (effectIndex == 105) {
        const int32_t dice = MonsterHitDice(*target);
        const int32_t strength = dice >= 0 ? dice : target->GetCharacterLevel();
        // Above 6 the target counts as saved and up to 3 as not saved, whatever was rolled; from 4
        // to 6 the roll stands.
        if (strength > 6) saved = true;
        if (strength <= 3) saved = false;
    }
    if (target->HasGameEffect(EFFECT_PROTECTED) && used->gameEffectType != -1) {
        if (const sEffectType* type = GetEffectType(used->gameEffectType)) {
            if (std::find(std::begin(type->bonusKind), std::end(type->bonusKind), BONUS_KIND_PROTECTION) !=
                std::end(type->bonusKind)) {
                // Set after the save's halving was decided, so the divisor stays as it is. What
                // changes are the steps below that look at saved and the flag sent with the
                // message.
                saved = true;
            }
        }
    }
    // 15. Follow-ups and halvings.
    if (effectIndex == 73 && !saved) {
        // Effect 74 comes on top of 73, with an amount of 1. Undead do not get it, since their 73
        // was exchanged for 35.
        PostToThing(tId, GAMEMESSAGE_SPELL, {74, level, 1, casterId, durationRoll});
    }
    if (target->HasGameEffect(EFFECT_CONCEALED) && (record->targetFlags & 8) != 0 && category == CATEGORY_AREA_ITEM) {
        divisor *= 2;
    }
    if (effectIndex == 109 && pendingTargetCount > 1) divisor *= 2;
    if (target->HasGameEffect(EFFECT_WARDED) && (low & 0x40000000) != 0) {
        // A warded target takes half, and nothing if an earlier step has already halved the
        // amount.
        if (divisor > 1) {
            TextOver(tId, TEXT_SAVED);
            return false;
        }
        divisor *= 2;
    }
    // 16. The amount.
    if (used->category != SPELL_CATEGORY_NO_AMOUNT) {
        if (effectIndex == 45 && (used->diceFlags & SPELL_DICE_PER_LEVEL) != 0) {
            // A drain takes at most what brings the target from its maximum down to -10.
            amount = std::min(amount, target->GetMaxHitPoints(true) + 10);
        }
        // Enough to bring the target to -10 hit points when undivided: 23 gives 33.
        if (used->category == CATEGORY_SLAY && !saved) amount = target->GetHitPoints() + 10;
        if (effectIndex == 79) {
            // Leaves 1 point of the ability: a score of 14 gives 13. A target with levels in class
            // 3 that did not save is also sent effect 80, with the amount before division.
            amount = target->GetAbilityScore(3) - 1;
            if (!saved && target->GetClassLevel(3) > 0) {
                PostToThing(tId, GAMEMESSAGE_SPELL, {80, level, amount, casterId, durationRoll});
            }
        }
        if ((used->diceFlags & SPELL_BONUS_PER_LEVEL) != 0 && used->category == CATEGORY_LEVEL_BONUS) {
            amount = ScaleSpellLevel(level, used->levelCap, used->levelDivisor) + 12;
        }
        // Halvings multiply: two make a divisor of 4, and 30 becomes 7. Messages sent before this
        // line carry undivided amounts.
        amount /= divisor;
    }
    // 18. Healing a player character never passes its maximum.
    if (used->category == CATEGORY_HEALING && target->thingType == THING_TYPE_PLAYER_CHARACTER) {
        // For a player character the amount becomes the resulting hit points: 20 + 15 with a
        // maximum of 30 gives 30.
        amount = std::min(target->GetHitPoints() + amount, target->GetMaxHitPoints(false));
    }
    // If p4 named a thing, the message carries its position in place of the id.
    const int32_t px = pointIsThing ? Round(sentPoint.x) : message.p4;
    const int32_t py = pointIsThing ? Round(sentPoint.y) : message.p5;
    const int32_t pz = pointIsThing ? Round(sentPoint.z) : message.p6;
    const std::initializer_list<int32_t> words = {effectIndex, level, amount, casterId, durationRoll,
                                                  px,          py,    pz,     saved ? 1 : 0};
    // 17. A drain gives the caster its share too.
    if (effectIndex == 45) PostToThing(casterId, GAMEMESSAGE_SPELL, words);
    PostToThing(tId, GAMEMESSAGE_SPELL, words);
    return true;
}

// True means the target is not affected. The effect index is the one after the exchange for
// undead, while the record is that of the spell as cast.
bool CGameMaster::IsRefusedByTarget(const CBrelActor& caster, const CBrelActor& target, const sSpellRecord& record,
                                    int32_t effectIndex, int32_t level, uint64_t mask, int32_t& durationRoll) {
    const sMonsterRecord* monster = MonsterRecordOf(target);
    const bool undead = IsUndead(target);
    const uint32_t types = CreatureTypesOf(target);
    const int32_t characterLevel = target.GetCharacterLevel();
    const int32_t hp = target.GetHitPoints();
    const uint64_t targetTypes = target.GetTypeMask();
    const bool humanoid = (targetTypes & ACTOR_HUMANOID) != 0;
    const uint32_t high = static_cast<uint32_t>(mask >> 32);
    const uint32_t low = static_cast<uint32_t>(mask);
    if (monster != nullptr && (monster->qualityMask & QUALITY_LOW_LEVEL_IMMUNE) != 0 && level < LOW_LEVEL_LIMIT) {
        return true;
    }
    // The minor globe stops spell levels up to 3, the other up to 4. Who casts plays no part, so
    // friendly spells are stopped as well.
    if ((target.HasGameEffect(EFFECT_MINOR_GLOBE) && record.level < 4) ||
        (target.HasGameEffect(EFFECT_GLOBE) && record.level < 5)) {
        return true;
    }
    const sSpellEffect* effect = GetSpellEffect(effectIndex);
    const sEffectType* started = effect != nullptr ? GetEffectType(effect->gameEffectType) : nullptr;
    if (undead && started != nullptr) {
        const uint8_t c = started->category;
        // Undead refuse effects of these categories, apart from 35 and 87.
        if ((c == 3 && effectIndex != 35) || c == 4 || (c == 26 && effectIndex != 87)) return true;
    }
    if (effectIndex == 20 &&
        (characterLevel > 5 || (caster.figureTypeId == 1 && characterLevel > caster.GetCharacterLevel() + 1))) {
        return true;
    }
    // The three lists differ in direction: these effects work on undead alone, the next only on
    // humanoids up to size 4 that are not undead, and the last on anything but undead.
    if (Contains({30, 55, 87}, effectIndex) && !undead) return true;
    if (Contains({38, 84, 86}, effectIndex) && (target.GetSizeCategory() > 4 || !humanoid || undead)) return true;
    if (Contains({39, 103, 105, 23, 40, 14}, effectIndex) && undead) return true;
    if (effectIndex == 34) {
        if (target.GetSizeCategory() > 4 || !humanoid || (monster != nullptr && monster->hitDice > 4) ||
            characterLevel > 4) {
            return true;
        }
        const int32_t place = combat.IndexOf(static_cast<int32_t>(target.id));
        const int32_t casterPlace = combat.IndexOf(static_cast<int32_t>(caster.id));
        // A target standing before the caster in the combat order, or one with flag 0x1 set, gets
        // one more unit of duration. A caster outside the fight has no place to compare, which
        // leaves just the flag.
        if (IsCombatRunning() && place != -1 &&
            ((casterPlace != -1 && place < casterPlace) || (combat.flags[static_cast<size_t>(place)] & 0x1) != 0)) {
            ++durationRoll;
        }
    }
    if ((effectIndex == 121 || effectIndex == 122) && (types & TYPES_UNMOVED_BY_MIND) != 0) return true;
    // Effect 122 needs a target of lower level than the caster: level 8 reaches 7 but not 8.
    if (effectIndex == 122 && characterLevel >= level) return true;
    const int32_t race = target.GetRace();
    if (((race == 2 || race == 5) && (high & 0x20) != 0) || (race == 2 && effectIndex == 116)) return true;
    if (target.GetClassLevel(6) >= 2 && (high & 0x10) != 0) return true;
    if (target.GetClassLevel(7) >= 11 && (low & 0x80000000u) != 0) return true;
    // Effects 57 and 58 are for targets at 0 or below; at -10 or lower the next test lets nothing
    // else through.
    if (hp > 0 && (effectIndex == 57 || effectIndex == 58)) return true;
    if (hp <= -10 && effectIndex != 57 && effectIndex != 58) return true;
    return false;
}

bool CGameMaster::CanAddSpellTarget(int32_t spellNumber, int32_t casterKind, int32_t casterId, int32_t candidateId) {
    // The pending values belong to another caster, spell or kind, so their limits do not apply to
    // this candidate.
    if (pendingCaster != casterId || pendingSpell != spellNumber || pendingKind != casterKind) return true;
    const sSpellSpread* spread = SpreadOf(casterKind, spellNumber);
    if (spread != nullptr) {
        // A repeat is refused unless the spread allows it, and so is a candidate too far from the
        // targets already chosen. A spell without a spread skips both tests.
        if (spread->allowRepeat == 0 && IsPendingTarget(candidateId)) return false;
        if (!IsNearPendingTargets(spellNumber, *spread, candidateId)) return false;
    }
    const bool budget = spellNumber == 57 && casterKind == CASTER_KIND_ARCANE;
    // Arcane spell 57 is limited by the hit dice chosen so far, others by the number of targets.
    // Past the limit the caster is also sent a stop action, which the refusals above do not do.
    if ((budget ? pendingHitDice : pendingTargetCount) > pendingTargetLimit) {
        PostToThing(casterId, GAMEMESSAGE_ACTION, {ACTION_STOP});
        return false;
    }
    return true;
}
