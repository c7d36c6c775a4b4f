// The referee of spells that characters, creatures and interactive items
// set going: the powers of carried items and scrolls, arcane and divine
// casts, and monster abilities.
#include <algorithm>

#include "core/DebugLog.h"
#include "core/GameMessageCode.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameMasterRules.h"
#include "gamemaster/detail/ActionSupport.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/cDiceSource.h"
#include "rules/cItem.h"
#include "things/ThingTypes.h"
#include "world/CWorld.h"

namespace {

// Ids that LogLine takes together with the actor concerned and, for TEXT_SCROLL_ROLL, the number
// rolled. TEXT_CONCENTRATION_LOST goes another way: LosesConcentration posts it to the actor as a
// GAMEMESSAGE_SHOW_TEXT.
enum Text : int32_t {
    TEXT_CLASS_CANNOT_USE = 276,
    TEXT_NO_CHARGES = 302,
    TEXT_HOSTILE_OUTSIDE_COMBAT = 278,
    TEXT_NO_SPELLS_LEFT = 277,
    TEXT_SPELL_FAILED = 996,
    TEXT_CONCENTRATION_LOST = 280,
    TEXT_CONCENTRATION_LOST_TO_DAMAGE = 822,
    TEXT_SPELL_IDENTIFIED = 330,
    TEXT_SCROLL_ROLL = 999,
    TEXT_SCROLL_READ = 1000,
    TEXT_SCROLL_FAILED = 818,
    TEXT_SCROLL_MISHAP = 959,
    TEXT_SCROLL_HARMLESS = 964,
};

constexpr int32_t EFFECT_FAILING_SPELLS = 59;
constexpr int32_t EFFECT_DISTRACTED = 68;
constexpr int32_t SKILL_CONCENTRATION = 5;
constexpr int32_t SKILL_SPELLCRAFT = 6;
constexpr int32_t ABILITY_WISDOM = 4;
constexpr int32_t CLASS_COUNT = 8;
// The arcane and divine spells that effect 59 never takes.
constexpr int32_t SURE_ARCANE_SPELL = 10;
constexpr int32_t SURE_DIVINE_SPELL = 24;
// Arcane spell 50 chains from its first target.
constexpr int32_t CHAIN_SPELL = 50;
// The one monster power whose use draws attacks of opportunity.
constexpr int32_t PROVOKING_POWER = 8;
constexpr int32_t ICON_PROVOKING_ITEM = 86;
constexpr int32_t INVENTORY_KEEP = 0;
constexpr int32_t SCROLL_MISHAP_SOURCE = 307;
constexpr int32_t CONCENTRATION_DIFFICULTY = 15;
constexpr int32_t DAMAGE_CONCENTRATION_BASE = 10;
constexpr int32_t IDENTIFY_DIFFICULTY_BASE = 15;
// Either bit, 0x2 or 0x4, lets a spell take a thing as its target. RANGE_APPLIES covers 0x4 and
// 0x8, so a spell with 0x2 alone takes a thing without the range tests below.
constexpr uint8_t TARGETS_A_THING = 0x6;
constexpr uint8_t TARGETS_A_POINT = 0x8;
constexpr uint8_t RANGE_APPLIES = 0xC;
constexpr uint8_t TARGETS_MANY = 0x10;
// Caster kinds of an item property's spell list 0, 1 and 2.
constexpr int32_t PROPERTY_CASTER_KINDS[] = {CASTER_KIND_ARCANE, CASTER_KIND_DIVINE, CASTER_KIND_POWER};

// Bit c for each class c the actor has.
uint32_t ClassBits(const CBrelActor& actor) {
    uint32_t bits = 0;
    for (int32_t c = 0; c < CLASS_COUNT; ++c) {
        // An actor of classes 0 and 3 gets 1 | 8 = 9. An actor without a class gets 0, which
        // matches no item's class mask.
        if (actor.HasClass(c)) bits |= 1u << c;
    }
    return bits;
}

// A level outside the table counts as 0 casts instead of reading past the array. Any kind but
// arcane reads the divine counters, so callers must pass one of those two kinds.
int32_t SpellsCastToday(const CBrelActor& actor, int32_t casterKind, int32_t level) {
    if (level < 0 || level >= CBrelActor::SPELL_LEVELS) return 0;
    const auto& cast = casterKind == CASTER_KIND_ARCANE ? actor.arcaneSpellsCast : actor.divineSpellsCast;
    return cast[static_cast<size_t>(level)];
}

// The highest spell level of which the actor has spells per day, -1 none.
int32_t HighestSpellLevel(const CBrelActor& actor, int32_t casterKind) {
    // Searching from the top makes the first hit the answer. The -1 for an actor without spells is
    // below level 0, so CastSpell refuses even level 0 spells to it.
    for (int32_t level = CBrelActor::SPELL_LEVELS - 1; level >= 0; --level) {
        if (actor.GetSpellsPerDay(casterKind, level) > 0) return level;
    }
    return -1;
}

// A record whose effect is missing from the table counts as having no area; -1 is the index for
// none.
bool HasArea(const sSpellRecord& record) {
    const sSpellEffect* effect = GetSpellEffect(record.effectIndex);
    return effect != nullptr && effect->areaIndex != -1;
}

// CastSpell asks this to tell whether a cast may be one more pick of a selection already open.
bool HasSpread(const sSpellRecord& record) {
    const sSpellEffect* effect = GetSpellEffect(record.effectIndex);
    return effect != nullptr && effect->spreadIndex != -1;
}

// Where the action aims: a thing's position (the aimed target recorded) or,
// for spells that take one, the point of the words. False when the target
// thing is gone; hasPoint stays false for an action aimed at neither.
bool FindAim(CWorld& world, const sSpellRecord& record, int32_t targetKind, int32_t p4, int32_t p5, int32_t p6,
             Vector3& point, bool& hasPoint, int32_t& aimedTarget) {
    hasPoint = false;
    if (targetKind == TARGET_THING) {
        const cRenderedThing* target = FindThing(world, p4);
        // This return comes before point and aimedTarget are written, so a vanished target leaves
        // the last recorded aim as it was.
        if (target == nullptr) return false;
        point = PositionOf(*target);
        aimedTarget = p4;
        hasPoint = true;
    } else if ((record.targetFlags & TARGETS_A_POINT) != 0) {
        // The three words are whole world coordinates here, whereas for a thing p4 is its id.
        // Callers pass pendingAimedTarget as aimedTarget, so the -1 replaces the thing recorded by
        // an earlier aim.
        point = Vector3(static_cast<float>(p4), static_cast<float>(p5), static_cast<float>(p6));
        aimedTarget = -1;
        hasPoint = true;
    }
    return true;
}

}  // namespace

// Checks that the actor may use the item, finds the spell in its properties, records the target
// and approves the action. False means refused. True also covers a scroll that was read badly: the
// use is dealt with, but nothing is approved. The provoking flag is written just before approval,
// so on other paths the caller's value stands.
bool CGameMaster::UseItemPower(CBrelActor& actor, int32_t itemId, int32_t targetKind, int32_t p4, int32_t p5,
                               int32_t p6, bool& provoking) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const sInventory* entry = actor.FindItem(itemId);
    if (entry == nullptr || entry->item == nullptr) return false;
    const CEquipment& item = *entry->item;
    if (actor.GetHitPoints() <= 0) {
        PostToThing(actorId, GAMEMESSAGE_INVENTORY, {INVENTORY_KEEP, itemId, item.itemIndex, 1});
        return false;
    }
    const sItemRecord* itemRecord = item.GetRecord();
    if (itemRecord == nullptr) return false;
    if ((itemRecord->classMask & ClassBits(actor)) == 0) {
        LogLine(TEXT_CLASS_CANNOT_USE, actorId);
        return false;
    }
    // A spell with several targets comes through here once for each pick. While this actor's
    // selection is open, by target count or by hit dice, an item at 0 charges may still be used,
    // or the later picks would be refused.
    const bool selecting = actorId == pendingCaster &&
                           (pendingTargetCount <= pendingTargetLimit ||
                            (pendingHitDice != 0 && pendingHitDice <= pendingTargetLimit));
    if (item.charges == 0 && !selecting) {
        LogLine(TEXT_NO_CHARGES, actorId);
        return false;
    }
    int32_t slot = -1;
    const sItemProperty* property = nullptr;
    // The first property with a spell wins, and its slot goes into the approval so that the
    // receiver can tell which one was used. The spellList test comes before that value indexes
    // PROPERTY_CASTER_KINDS.
    for (size_t n = 0; n < item_table_layout::ITEM_PROPERTY_SLOTS && property == nullptr; ++n) {
        const sItemProperty* candidate = GetItemProperty(itemRecord->propertyIds[n]);
        if (candidate != nullptr && candidate->spellList <= ITEM_SPELL_POWER) {
            property = candidate;
            slot = static_cast<int32_t>(n);
        }
    }
    if (property == nullptr) return false;
    const int32_t casterKind = PROPERTY_CASTER_KINDS[property->spellList];
    const int32_t spell = property->spellIndex;
    const sSpellRecord* record = GetSpellRecord(casterKind, spell);
    if (record == nullptr) {
        DebugLog("WARNING: item %d casts spell %d, which its table does not have; dropped.\n",
                 static_cast<int>(itemRecord->itemId), static_cast<int>(spell));
        return false;
    }
    // With flags 0x8 a point passes and a thing is refused; with 0x2 or 0x4 it is the other way
    // round. Target kinds other than these two are not tested.
    if ((targetKind == TARGET_THING && (record->targetFlags & TARGETS_A_THING) == 0) ||
        (targetKind == TARGET_POINT && (record->targetFlags & TARGETS_A_POINT) == 0)) {
        DebugLog("WARNING: invalid target type for item use!\n");
        return false;
    }
    // Items of kind ITEM_KIND_CHARGED_9 are exempt, so their hostile spells also work while no
    // fight runs.
    if (record->hostile != 0 && !IsCombatRunning() && itemRecord->kind != ITEM_KIND_CHARGED_9) {
        LogLine(TEXT_HOSTILE_OUTSIDE_COMBAT, actorId);
        return false;
    }
    // The level comes from the item's property, not from the actor, so range and scroll mishap
    // damage are the same whoever holds the item.
    const int32_t casterLevel = property->casterLevel;
    Vector3 point;
    bool hasPoint = false;
    if (!FindAim(*world, *record, targetKind, p4, p5, p6, point, hasPoint, pendingAimedTarget)) return false;
    // An action aimed at neither thing nor point has no distance to measure. The range in feet is
    // multiplied by FEET to compare with world distances, and a target exactly at the limit is
    // still accepted.
    if (hasPoint && (record->targetFlags & RANGE_APPLIES) != 0 &&
        Distance(PositionOf(actor), point) > GetSpellRangeFeet(casterKind, spell, casterLevel) * FEET) {
        LogLine(TEXT_OUT_OF_RANGE, actorId);
        return false;
    }
    // The target is recorded before the scroll is rolled for, so a refused target costs no roll
    // and no mishap.
    if (!AddSpellTarget(spell, casterKind, actorId, p4, itemId)) return false;
    // An actor with spells per day of this kind and level reads the scroll without a roll, because
    // the && stops before ReadScroll. For others a failed reading ends the use here, with any
    // damage already posted.
    if (itemRecord->kind == ITEM_KIND_SCROLL && actor.GetSpellsPerDay(casterKind, record->level) == 0 &&
        !ReadScroll(actor, record->level, casterLevel)) {
        return true;
    }
    provoking = itemRecord->kind == ITEM_KIND_CHARGED_9 || itemRecord->kind == ITEM_KIND_SCROLL ||
                itemRecord->iconIndex == ICON_PROVOKING_ITEM;
    // For a thing the caller's p5 is replaced: by the first picked target when the chain spell is
    // past its first pick, else by -1. With picks 12 and then 15, the second approval carries p4 =
    // 15 and p5 = 12.
    if (targetKind == TARGET_THING) {
        p5 = casterKind == CASTER_KIND_ARCANE && spell == CHAIN_SPELL && pendingTargetCount > 1 ? pendingTargets[0]
                                                                                                : -1;
    }
    // The last two words mark the first and the last pick. With a limit of 3, counts 1, 2 and 3
    // send 1 0, 0 0 and 0 1; with a limit of 1 the single pick sends 1 1.
    ApproveAction(actorId, {ACTION_ITEM_POWER, itemId, targetKind, p4, p5, p6, slot, pendingTargetCount == 1 ? 1 : 0,
                            pendingTargetCount == pendingTargetLimit ? 1 : 0});
    return true;
}

// Rolls for a reader without spells of the scroll's level, and returns whether the scroll may take
// effect. A failure gets a second roll, which decides between harm and no harm; the result is
// false either way.
bool CGameMaster::ReadScroll(CBrelActor& actor, int32_t spellLevel, int32_t casterLevel) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const int32_t roll = RollDice(20, 1);
    LogLine(TEXT_SCROLL_ROLL, actorId, roll);
    // A level 3 scroll needs 6 or more on the die, which is 15 chances in 20. A level 0 scroll
    // cannot fail, and level 9 needs 18.
    if (roll >= 2 * spellLevel) {
        LogLine(TEXT_SCROLL_READ, actorId);
        return true;
    }
    LogLine(TEXT_SCROLL_FAILED, actorId);
    const int32_t second = RollDice(20, 1);
    LogLine(TEXT_SCROLL_ROLL, actorId, second);
    // With a Wisdom modifier of 2, rolls of 1 and 2 bring the mishap, since 3 + 2 reaches 5. The
    // separate test for 1 matters from a modifier of 4 up, where the sum alone would let a 1 pass.
    if (second == 1 || second + actor.GetAbilityModifier(ABILITY_WISDOM) < 5) {
        LogLine(TEXT_SCROLL_MISHAP, actorId);
        // The mishap deals one six-sided die for each caster level of the item, so a level 5
        // scroll does 5 to 30.
        PostToThing(actorId, GAMEMESSAGE_FIGHT_COMMAND,
                    {FIGHT_TAKE_DAMAGE, 0, RollDice(6, casterLevel), -1, 1, SCROLL_MISHAP_SOURCE});
    } else {
        LogLine(TEXT_SCROLL_HARMLESS, actorId);
    }
    return false;
}

// Rules on an arcane or divine cast. The refusals come first and return false. From the armour
// roll on, a spoilt spell is still approved, with a word that marks it as failed, and the method
// returns true. Interactive items cast through here too and skip several checks that are meant for
// characters.
bool CGameMaster::CastSpell(CBrelActor& actor, int32_t kind, int32_t spell, int32_t targetKind, int32_t p4,
                            int32_t p5, int32_t p6) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const bool isItem = actor.thingType == THING_TYPE_INTERACTIVE_ITEM;
    const bool arcane = kind == ACTION_ARCANE_SPELL;
    const int32_t casterKind = arcane ? CASTER_KIND_ARCANE : CASTER_KIND_DIVINE;
    const sSpellRecord* record = GetSpellRecord(casterKind, spell);
    if (record == nullptr) {
        DebugLog("WARNING: action message names spell %d of caster kind %d, which does not exist; dropped.\n",
                 static_cast<int>(spell), static_cast<int>(casterKind));
        return false;
    }
    const int32_t level = record->level;
    const int32_t casterLevel = ClassCasterLevel(actor, casterKind);
    if (actor.HasGameEffect(EFFECT_FAILING_SPELLS) && pendingSpell != (arcane ? SURE_ARCANE_SPELL : SURE_DIVINE_SPELL) &&
        RollDice(5, 1) == 1) {
        LogLine(TEXT_SPELL_FAILED, actorId);
        return false;
    }
    // Further picks of a spell already begun must not be refused for want of spells. If an actor
    // has 2 a day and has cast 2, a new cast stops here, but the third of four targets goes
    // through.
    const bool continuing = pendingCaster == actorId && pendingSpell == spell && pendingKind == casterKind &&
                            pendingTargetCount < pendingTargetLimit;
    if (SpellsCastToday(actor, casterKind, level) >= actor.GetSpellsPerDay(casterKind, level) && !continuing) {
        LogLine(TEXT_NO_SPELLS_LEFT, actorId);
        return false;
    }
    if (record->hostile != 0 && !IsCombatRunning() && !isItem) {
        LogLine(TEXT_HOSTILE_OUTSIDE_COMBAT, actorId);
        return false;
    }
    // Divine casters need not know the spell, and items have no list of known spells to look in,
    // so the test is for arcane casts by others.
    if (arcane && !isItem && !actor.HasUniqueId(spell)) {
        DebugLog("WARNING: PC tried to cast spell it didn't know.\n");
        return false;
    }
    // Of the four combinations, a divine cast by an item alone skips this test.
    if ((arcane || !isItem) && HighestSpellLevel(actor, casterKind) < level) {
        DebugLog("WARNING: PC tried to cast too high level a spell.\n");
        return false;
    }
    Vector3 point;
    bool hasPoint = false;
    if (!FindAim(*world, *record, targetKind, p4, p5, p6, point, hasPoint, pendingAimedTarget)) return false;
    // For divine casts p5 means nothing with a thing target. The arcane value is set further down,
    // after AddSpellTarget, because it reads the list of picked targets.
    if (targetKind == TARGET_THING && !arcane) p5 = -1;
    if (hasPoint && (record->targetFlags & RANGE_APPLIES) != 0 && !isItem) {
        const Vector3 here = PositionOf(actor);
        // A thing is measured by its id; a point may also lie beyond the range if the spell's area
        // there still reaches something.
        const bool inRange = targetKind == TARGET_THING
                                 ? IsPointInSpellRange(here, p4, casterKind, spell, casterLevel)
                                 : IsCastPointInRange(actor, casterKind, spell, point, casterLevel);
        if (!inRange) {
            LogLine(TEXT_OUT_OF_RANGE, actorId);
            return false;
        }
    }
    // While further targets of a spread spell are picked, the distraction and armour rolls are
    // skipped, so that a spell with four targets is not tested four times.
    const bool selecting = HasSpread(*record) && pendingCaster != -1;
    if (LosesConcentration(actor, *record, selecting)) return false;

    bool failed = false;
    // Armour failure does not return. It skips the target, the action cost and the identification,
    // and ends in the failed approval below.
    if (arcane && !selecting && IsLostToArmour(EquippedSpellFailure(actor))) {
        LogLine(TEXT_ARMOUR_FAILURE, actorId);
        failed = true;
    }
    if (!failed) {
        if (!AddSpellTarget(spell, casterKind, actorId, p4, -1)) return false;
        if (arcane && targetKind == TARGET_THING) {
            p5 = spell == CHAIN_SPELL && pendingTargetCount > 1 ? pendingTargets[0] : -1;
        }
        // The action is charged before foes get their attacks, so a spell broken by them has still
        // used it up.
        if (record->castingTime > 0 && IsCombatRunning()) combat.ChangeActionsUsed(true, false);
        if (IsCombatRunning()) IdentifySpell(actor, *record);
    }
    // The cast tail: enemies in reach strike first and may break the spell.
    const bool provoked = !failed && IsCombatRunning() && actorId == GetCurrentCombatant();
    // ProvokeCastingAttacks is reached just for an unspoilt cast by the combatant whose turn it
    // is. When it returns true the spell is broken, and the cast takes the same branch as armour
    // failure.
    if (!failed && !(provoked && combat.ProvokeCastingAttacks(kind, level))) {
        ApproveAction(actorId, {kind, spell, targetKind, p4, p5, p6, 0, (record->targetFlags & TARGETS_MANY) != 0 ? 1 : 0,
                                pendingTargetCount});
    } else {
        // The 1 after p6 marks the failure, where a good cast sends 0. Clearing the caster and
        // setting the count to the limit closes the selection, so the next cast is not taken for a
        // further pick of this one.
        ApproveAction(actorId, {kind, spell, targetKind, p4, p5, p6, 1, 0, 0});
        pendingCaster = -1;
        pendingTargetCount = pendingTargetLimit;
    }
    return true;
}

// Rolls whether the caster keeps the spell together. When it returns true, the stop, the message,
// the action cost and the end of the selection are already done, so CastSpell has only to return.
bool CGameMaster::LosesConcentration(CBrelActor& actor, const sSpellRecord& record, bool selecting) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    int32_t text = 0;
    // A distracted caster who passes this check falls through to the damage check and may roll
    // twice. Ongoing damage is tested even while further targets are picked. With 7 ongoing damage
    // and a level 3 spell the difficulty is 10 + 3 + 3 = 16, as the halving drops the remainder.
    if (actor.HasGameEffect(EFFECT_DISTRACTED) && !selecting &&
        SkillCheck(actor, SKILL_CONCENTRATION) < CONCENTRATION_DIFFICULTY) {
        text = TEXT_CONCENTRATION_LOST;
    } else if (actor.ongoingDamage > 0 && SkillCheck(actor, SKILL_CONCENTRATION) <
                                              DAMAGE_CONCENTRATION_BASE + actor.ongoingDamage / 2 + record.level) {
        text = TEXT_CONCENTRATION_LOST_TO_DAMAGE;
    }
    if (text == 0) return false;
    PostToThing(actorId, GAMEMESSAGE_ACTION, {ACTION_STOP});
    if (text == TEXT_CONCENTRATION_LOST) {
        PostToThing(actorId, GAMEMESSAGE_SHOW_TEXT, {text, 0, 150, 255});
    } else {
        LogLine(text, actorId);
    }
    if (IsCombatRunning()) combat.ChangeActionsUsed(true, false);
    pendingCaster = -1;
    return true;
}

// Accepts a point within range, or one beyond it from which the spell's area reaches a creature
// or, for hostile spells, a breakable item. Spells without an area have just the first chance.
bool CGameMaster::IsCastPointInRange(CBrelActor& actor, int32_t casterKind, int32_t spell, const Vector3& point,
                                     int32_t casterLevel) {
    if (IsDistanceInSpellRange(PositionOf(actor), point, casterKind, spell, casterLevel)) return true;
    const sSpellRecord* record = GetSpellRecord(casterKind, spell);
    if (record == nullptr || !HasArea(*record)) return false;
    const int32_t actorId = static_cast<int32_t>(actor.id);
    bool reached = false;
    auto reaches = [&](const cRenderedThing& thing) {
        // Each call overwrites reached, so a hit lasts only if the walk ends there. Returning
        // false on a hit is the sign for ForEachCreature to stop.
        reached = IsInSpellArea(point, record->effectIndex, static_cast<int32_t>(thing.id), 0, actorId, casterLevel);
        return !reached;
    };
    ForEachCreature(*world, reaches);
    if (reached || record->hostile == 0) return reached;
    // The walk ends at the first thing of another type, so it relies on interactive items standing
    // together in the list.
    for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
         thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM && !reached; thing = thing->next) {
        const auto* item = dynamic_cast<const cItem*>(thing);
        if (item != nullptr && item->breakable != 0) reaches(*thing);
    }
    return reached;
}

// Lets the caster's foes try to recognise the spell. The first in list order to succeed is logged,
// followed by the spell's name, and the rest do not roll. A level 3 spell needs 18. An actor
// outside the fight has no foe list, and empty, fallen or disabled foes are passed over.
void CGameMaster::IdentifySpell(const CBrelActor& actor, const sSpellRecord& record) {
    const int32_t index = combat.IndexOf(static_cast<int32_t>(actor.id));
    if (index < 0) return;
    for (int32_t foeId : combat.enemies[static_cast<size_t>(index)]) {
        CBrelActor* foe = foeId != -1 ? FindActor(*world, foeId) : nullptr;
        if (foe == nullptr || foe->GetHitPoints() <= 0 || foe->IsDisabled()) continue;
        if (SkillCheck(*foe, SKILL_SPELLCRAFT) < record.level + IDENTIFY_DIFFICULTY_BASE) continue;
        LogLine(TEXT_SPELL_IDENTIFIED, foeId);
        LogLine(static_cast<int32_t>(record.nameTextId), 0);
        return;
    }
}

// Does for monster powers what CastSpell does for spells, with no daily count, concentration or
// armour. The actor must be a monster whose record lists the power, or an interactive item, which
// is spared the list, combat and range checks. As in UseItemPower, provoking is written on success
// alone.
bool CGameMaster::UseMonsterAbility(CBrelActor& actor, int32_t power, int32_t targetKind, int32_t p4, int32_t p5,
                                    int32_t p6, bool& provoking) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    const bool isItem = actor.thingType == THING_TYPE_INTERACTIVE_ITEM;
    const auto* monster = dynamic_cast<const CMonster*>(&actor);
    if (monster == nullptr && !isItem) {
        DebugLog("WARNING: non-monster attempted to use monster ability!\n");
        return false;
    }
    const sSpellRecord* record = GetSpellRecord(CASTER_KIND_POWER, power);
    if (record == nullptr) {
        DebugLog("WARNING: action message names power %d, which does not exist; dropped.\n", static_cast<int>(power));
        return false;
    }
    if (record->hostile != 0 && !IsCombatRunning() && !isItem) {
        DebugLog("WARNING: monster attempted to use combat ability outside combat!\n");
        return false;
    }
    // A null monster has been turned away above unless the actor is an item, so the pointer may be
    // followed inside this branch.
    if (!isItem) {
        const sMonsterRecord* monsterRecord = monster->GetRecord();
        const bool hasPower = monsterRecord != nullptr && std::find(std::begin(monsterRecord->powers),
                                                                    std::end(monsterRecord->powers),
                                                                    power) != std::end(monsterRecord->powers);
        if (!hasPower) {
            DebugLog("WARNING: Monster tried to use ability it doesn't have.\n");
            return false;
        }
    }
    const int32_t casterLevel = actor.GetCharacterLevel();
    Vector3 point;
    bool hasPoint = false;
    if (!FindAim(*world, *record, targetKind, p4, p5, p6, point, hasPoint, pendingAimedTarget)) return false;
    // Chaining belongs to arcane spells, so a power aimed at a thing carries no first target.
    if (targetKind == TARGET_THING) p5 = -1;
    if (hasPoint && (record->targetFlags & RANGE_APPLIES) != 0 && !isItem &&
        !IsDistanceInSpellRange(PositionOf(actor), point, CASTER_KIND_POWER, power, casterLevel)) {
        LogLine(TEXT_OUT_OF_RANGE, actorId);
        return false;
    }
    if (!AddSpellTarget(power, CASTER_KIND_POWER, actorId, p4, -1)) return false;
    ApproveAction(actorId, {ACTION_MONSTER_ABILITY, power, targetKind, p4, p5, p6});
    provoking = power == PROVOKING_POWER;
    if (record->castingTime > 0 && IsCombatRunning()) combat.ChangeActionsUsed(true, false);
    return true;
}
