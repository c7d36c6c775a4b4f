// The multi-target spell selection: a caster picks the targets of a spell
// with a spread one by one until the rolled limit is reached.
#include <algorithm>

#include "core/GameMessageCode.h"
#include "core/sGameMessage.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/GameMasterRules.h"
#include "gamemaster/SpellAreaRules.h"
#include "gamemaster/detail/ActionSupport.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "things/ThingTypes.h"
#include "world/CWorld.h"

namespace {

constexpr int32_t TEXT_ALREADY_CHOSEN = 752;
constexpr int32_t TEXT_TOO_FAR_APART = 755;
constexpr int32_t TEXT_NO_SIGHT = 298;
constexpr int32_t TEXT_WRONG_CREATURE = 754;
constexpr int32_t TEXT_TOO_STRONG = 753;
constexpr int32_t TEXT_TOO_MANY = 281;
constexpr int32_t TEXT_NO_ACTION_LEFT = 259;
// Action kinds of GAMEMESSAGE_ACTION.
constexpr int32_t ACTION_USE_ITEM = 3;
constexpr int32_t ACTION_CAST_ARCANE = 4;
constexpr int32_t ACTION_CAST_DIVINE = 5;
// A divine spell whose cast spends no action.
constexpr int32_t FREE_DIVINE_SPELL = 24;
// A property naming no spell.
constexpr uint16_t NO_ITEM_SPELL = 0xFFFF;
// Arcane spell 50 chains from its first target; arcane spell 57 counts hit
// dice instead of targets and takes only creatures of type bit 26.
constexpr int32_t CHAIN_SPELL = 50;
constexpr float CHAIN_REACH = 360.0f;
constexpr int32_t HIT_DICE_SPELL = 57;
constexpr uint64_t HIT_DICE_SPELL_TYPE = 0x4000000;

// A monster counts by the hit dice of its record. A monster without a record, like every other
// actor, counts by its character level.
int32_t HitDiceOf(const CBrelActor& actor) {
    if (actor.thingType == THING_TYPE_MONSTER) {
        const auto* monster = dynamic_cast<const CMonster*>(&actor);
        if (const sMonsterRecord* record = monster != nullptr ? monster->GetRecord() : nullptr) return record->hitDice;
    }
    return actor.GetCharacterLevel();
}

void ShowText(int32_t text, int32_t over) { PostToGame(GAMEMESSAGE_SHOW_TEXT, {text, over}); }

}  // namespace

// Follows spell record, effect and spread in turn, and a missing link yields null. AddSpellTarget
// takes null as a spell without a spread, which needs exactly one target.
const sSpellSpread* CGameMaster::SpreadOf(int32_t casterKind, int32_t spellNumber) {
    const sSpellRecord* record = GetSpellRecord(casterKind, spellNumber);
    const sSpellEffect* effect = record != nullptr ? GetSpellEffect(record->effectIndex) : nullptr;
    return effect != nullptr ? GetSpellSpread(effect->spreadIndex) : nullptr;
}

// Searches the whole array, not just the first pendingTargetCount entries. This works because a
// new selection fills every slot with -1, so old ids cannot match.
bool CGameMaster::IsPendingTarget(int32_t id) const {
    return std::find(pendingTargets.begin(), pendingTargets.end(), id) != pendingTargets.end();
}

// A candidate must lie within the spread's distance of every target chosen so far, not just the
// latest: near the first but too far from the second is refused. A candidate missing from the
// world is refused too.
bool CGameMaster::IsNearPendingTargets(int32_t spellNumber, const sSpellSpread& spread, int32_t candidateId) {
    cRenderedThing* candidate = world != nullptr ? FindThing(*world, candidateId) : nullptr;
    if (candidate == nullptr) return false;
    const Vector3 at = PositionOf(*candidate);
    // The chain spell measures from the first target alone with its own fixed reach, so later
    // targets may lie further than that from each other. If the first target has left the world,
    // nothing remains to measure from and the candidate passes.
    if (spellNumber == CHAIN_SPELL) {
        cRenderedThing* first = FindThing(*world, pendingTargets[0]);
        return first == nullptr || (PositionOf(*first) - at).Length() <= CHAIN_REACH;
    }
    // Free slots (-1) and chosen targets no longer in the world set no limit.
    for (int32_t id : pendingTargets) {
        cRenderedThing* chosen = id != -1 ? FindThing(*world, id) : nullptr;
        if (chosen != nullptr && (PositionOf(*chosen) - at).Length() > spread.maxDistance * UNITS_PER_FOOT) {
            return false;
        }
    }
    return true;
}

// Gives the level that goes into the target limit roll. An itemId other than -1 makes the item
// decide and the caster's own level is ignored; a missing item or record gives 0.
int32_t CGameMaster::GetSelectionLevel(int32_t casterKind, int32_t casterId, int32_t itemId) {
    if (itemId != -1) {
        const auto* item = world != nullptr ? dynamic_cast<const CEquipment*>(FindThing(*world, itemId)) : nullptr;
        const sItemRecord* record = item != nullptr ? item->GetRecord() : nullptr;
        int32_t level = 0;
        for (size_t slot = 0; record != nullptr && slot < item_table_layout::ITEM_PROPERTY_SLOTS; ++slot) {
            const sItemProperty* property = GetItemProperty(record->propertyIds[slot]);
            // There is no break, so the last matching slot wins: matching properties with levels 5
            // and then 3 give 3.
            if (property != nullptr && property->spellList <= 2) level = property->casterLevel;
        }
        return level;
    }
    const CBrelActor* caster = world != nullptr ? FindActor(*world, casterId) : nullptr;
    if (caster == nullptr) return 0;
    if (casterKind == CASTER_KIND_ARCANE || casterKind == CASTER_KIND_DIVINE) {
        return ClassCasterLevel(*caster, casterKind);
    }
    return caster->GetCharacterLevel();
}

void CGameMaster::FinishTargetSelection(int32_t casterId) {
    PostToThing(casterId, GAMEMESSAGE_ACTION, {ACTION_STOP, 1});
    CancelTargetSelection();
}

// Takes one target per call and keeps the selection in the pending fields between calls. True
// means the target was not refused, not that the selection is complete. Refusing a further target
// as repeated, too far away, out of sight, of the wrong type or too strong leaves the earlier
// choices in place, so the player can pick another.
bool CGameMaster::AddSpellTarget(int32_t spellNumber, int32_t casterKind, int32_t casterId, int32_t targetId,
                                 int32_t itemId) {
    const sSpellSpread* spread = SpreadOf(casterKind, spellNumber);
    const bool byHitDice = spellNumber == HIT_DICE_SPELL && casterKind == CASTER_KIND_ARCANE;
    const CBrelActor* target = world != nullptr ? FindActor(*world, targetId) : nullptr;
    // Caster, spell and kind must all match the open selection. A change in any of them drops the
    // old targets and starts afresh.
    const bool continuing = casterId == pendingCaster && spellNumber == pendingSpell && casterKind == pendingKind;
    if (continuing) {
        if (spread != nullptr && spread->allowRepeat == 0 && IsPendingTarget(targetId)) {
            ShowText(TEXT_ALREADY_CHOSEN, 0);
            return false;
        }
        if (spread != nullptr && !IsNearPendingTargets(spellNumber, *spread, targetId)) {
            ShowText(TEXT_TOO_FAR_APART, 0);
            return false;
        }
        // Sight is checked from the first target, where the chain starts, not from the caster.
        if (spellNumber == CHAIN_SPELL && world->LineOfSight(pendingTargets[0], targetId, 0, 60.0f, 0) == 0) {
            ShowText(TEXT_NO_SIGHT, casterId);
            return false;
        }
    } else {
        pendingCaster = casterId;
        pendingKind = casterKind;
        pendingSpell = spellNumber;
        pendingTargetCount = 0;
        pendingHitDice = 0;
        // IsPendingTarget and IsNearPendingTargets read every slot, so ids left from an earlier
        // selection would block or restrict the new one.
        pendingTargets.fill(-1);
        if (spread == nullptr) {
            pendingTargets[0] = targetId;
            pendingTargetCount = 1;
            pendingTargetLimit = 1;
            // The single target is complete at once. Clearing the caster keeps the next cast from
            // being taken as a continuation.
            pendingCaster = -1;
            return true;
        }
        // Rolled only when a selection starts, so the limit stays fixed while targets are added.
        // For the hit dice spell the same number is a budget of hit dice.
        pendingTargetLimit = RollSpreadTargetLimit(*spread, GetSelectionLevel(casterKind, casterId, itemId),
                                                   casterKind, spellNumber, MAX_PENDING_TARGETS);
    }
    if (byHitDice) {
        if (target == nullptr || (target->GetTypeMask() & HIT_DICE_SPELL_TYPE) == 0) {
            if (continuing) {
                ShowText(TEXT_WRONG_CREATURE, 0);
                return false;
            }
        } else {
            const int32_t dice = HitDiceOf(*target);
            // With a limit of 10 and 7 dice chosen, a creature of 4 would make 11 and is refused,
            // while one of 3 still fits and, reaching exactly 10, finishes the selection.
            if (pendingHitDice + dice > pendingTargetLimit) {
                ShowText(TEXT_TOO_STRONG, 0);
                return false;
            }
            // The count may go on past the array's size, but the write must not.
            if (pendingTargetCount < MAX_PENDING_TARGETS) pendingTargets[static_cast<size_t>(pendingTargetCount)] = targetId;
            ++pendingTargetCount;
            pendingHitDice += dice;
            if (continuing ? pendingHitDice == pendingTargetLimit : pendingTargetCount == pendingTargetLimit) {
                FinishTargetSelection(casterId);
            }
        }
    } else {
        if (pendingTargetCount < MAX_PENDING_TARGETS) pendingTargets[static_cast<size_t>(pendingTargetCount)] = targetId;
        ++pendingTargetCount;
        if (pendingTargetCount == pendingTargetLimit) FinishTargetSelection(casterId);
    }
    // Catches a limit that was already too small for the first target: with a limit of 0 the count
    // becomes 1, never equals the limit above, and the cast is stopped here.
    if ((byHitDice ? pendingHitDice : pendingTargetCount) > pendingTargetLimit) {
        PostToThing(casterId, GAMEMESSAGE_ACTION, {ACTION_STOP, 1});
        ShowText(TEXT_TOO_MANY, casterId);
        CancelTargetSelection();
        return false;
    }
    return true;
}

// Lets PreDispatchAction recognise an item use that belongs to the open selection. The first slot
// naming a spell decides alone; later slots are not looked at, even if they would match.
bool CGameMaster::ItemCastsPendingSpell(const CBrelActor& actor, int32_t itemId) const {
    const sInventory* entry = actor.FindItem(itemId);
    const sItemRecord* record = entry != nullptr && entry->item != nullptr ? entry->item->GetRecord() : nullptr;
    if (record == nullptr) return false;
    for (size_t slot = 0; slot < item_table_layout::ITEM_PROPERTY_SLOTS; ++slot) {
        const sItemProperty* property = GetItemProperty(record->propertyIds[slot]);
        if (property == nullptr || property->spellIndex == NO_ITEM_SPELL) continue;
        constexpr int32_t KINDS[] = {CASTER_KIND_ARCANE, CASTER_KIND_DIVINE, CASTER_KIND_POWER};
        // The range check keeps the index inside KINDS; other lists get -1.
        const int32_t kind = property->spellList <= 2 ? KINDS[property->spellList] : -1;
        return property->spellIndex == pendingSpell && kind == pendingKind;
    }
    return false;
}

// Checks turn and spent actions before HandleAction runs, then books the action afterwards.
// Outside combat the action is handled but nothing is booked.
void CGameMaster::PreDispatchAction(const sGameMessage& message) {
    const int32_t kind = message.p1;
    if (kind == ACTION_STOP && message.p2 == pendingCaster) {
        CancelTargetSelection();
        return;
    }
    CBrelActor* actor = world != nullptr ? FindActor(*world, message.senderId) : nullptr;
    if (actor == nullptr) return;
    const int32_t actorId = static_cast<int32_t>(actor->id);
    bool consume = true;
    if (IsCombatRunning()) {
        if (actorId != GetCurrentCombatant()) {
            // Out of turn only an interactive item (a trap) may act.
            if (actor->thingType != THING_TYPE_INTERACTIVE_ITEM) return;
        } else {
            const bool selecting = pendingTargetCount <= pendingTargetLimit;
            // A further target for the same arcane or divine cast belongs to the action already
            // booked. It therefore skips the spent check, which would otherwise refuse it, and
            // books nothing more.
            const bool continuing = actorId == pendingCaster && message.p2 == pendingSpell && selecting &&
                                    ((kind == ACTION_CAST_ARCANE && pendingKind == CASTER_KIND_ARCANE) ||
                                     (kind == ACTION_CAST_DIVINE && pendingKind == CASTER_KIND_DIVINE));
            if (continuing) {
                consume = false;
            } else if (combat.IsActionSpent() &&
                       !(kind == ACTION_USE_ITEM && selecting && ItemCastsPendingSpell(*actor, message.p2))) {
                RefuseSpentActor(*actor, message);
                return;
            }
        }
    }
    const bool approved =
        HandleAction(actorId, kind, message.p2, message.p3, message.p4, message.p5, message.p6);
    // Read after HandleAction so that changes it makes to the selection count. With 1 target of 3
    // recorded, more is true and the combat is told that the action still goes on.
    const bool more = (kind == ACTION_USE_ITEM || kind == ACTION_CAST_ARCANE || kind == ACTION_CAST_DIVINE) &&
                      pendingTargetCount < pendingTargetLimit;
    // A refused action costs nothing.
    if (!IsCombatRunning() || !approved) return;
    if (kind == ACTION_CAST_DIVINE && pendingKind == CASTER_KIND_DIVINE && message.p2 == FREE_DIVINE_SPELL) return;
    if (consume) combat.ChangeActionsUsed(true, more);
}

// Shows the text and stops the actor. For an item use it also looks up the item, since one kind
// needs an inventory message as well.
void CGameMaster::RefuseSpentActor(const CBrelActor& actor, const sGameMessage& message) {
    const int32_t actorId = static_cast<int32_t>(actor.id);
    ShowText(TEXT_NO_ACTION_LEFT, actorId);
    PostToThing(actorId, GAMEMESSAGE_ACTION, {ACTION_STOP});
    if (message.p1 != ACTION_USE_ITEM) return;
    const sInventory* entry = actor.FindItem(message.p2);
    const sItemRecord* record = entry != nullptr && entry->item != nullptr ? entry->item->GetRecord() : nullptr;
    if (record != nullptr && record->kind == ITEM_KIND_CHARGED_9) {
        PostToThing(actorId, GAMEMESSAGE_INVENTORY, {0, message.p2, entry->item->itemIndex, 1});
    }
}
