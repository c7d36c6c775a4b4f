// The rules actor's AI turn: healing and helping spells, healing item
// powers, and interactions with doors.
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/ItemTables.h"
#include "rules/SpellTables.h"
#include "rules/cItem.h"
#include "rules/detail/RulesContext.h"
#include "rules/detail/TurnPlanning.h"
#include "rules/sEffectType.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;
using namespace turn_planning;

namespace {

constexpr int32_t CHOOSE_HEALING = 2;
constexpr int32_t CHOOSE_HELPING = 1;
// An actor with lower Intelligence considers no one but itself for healing and helping spells.
constexpr int32_t HELPING_INTELLIGENCE = 9;
constexpr uint8_t SPELL_KIND_HEAL = 9;
// A foe with a melee weapon in reach makes spells and item powers riskier.
constexpr int32_t THREAT_PENALTY = 50;
constexpr int32_t INTERACT_USE = 1;

// The first bonus type of an effect type's row, -1 without a row.
int32_t FirstBonusType(int32_t effectType) {
    const sEffectType* row = GetEffectType(effectType);
    return row != nullptr ? row->bonusType[0] : -1;
}

}  // namespace

// True if the actor already has this effect type, or one whose row starts with the same bonus
// type. It keeps spells and item powers from being spent on a benefit already present.
bool CBrelActor::HasEffectLike(int32_t effectType) const {
    if (effectType < 0) return false;
    const int32_t bonusType = FirstBonusType(effectType);
    for (const std::unique_ptr<CGameEffect>& effect : gameEffects) {
        if (!effect) continue;
        if (effect->type == effectType) return true;
        // Types without a row both yield -1, which must not count as a match between them.
        if (bonusType != -1 && FirstBonusType(effect->type) == bonusType) return true;
    }
    return false;
}

// Finds the highest-scoring hurt creature that is no enemy, stands within one movement rate in
// feet and lacks the effect. The actor itself can be the result. Returns null when nobody
// qualifies.
CBrelActor* CBrelActor::FindSupportTarget(int32_t effectIndex) {
    const sSpellEffect* effect = GetSpellEffect(effectIndex);
    const int32_t effectType = effect != nullptr ? effect->gameEffectType : -1;
    cActorList* things = GetThings();
    Vector3 own;
    GetPosition(own);
    const float reach = static_cast<float>(GetMovementRate()) * FEET;
    CBrelActor* winner = nullptr;
    float best = 0.0f;
    for (cRenderedThing* thing = things != nullptr ? things->GetFirst() : nullptr; thing != nullptr;
         thing = thing->next) {
        if (!IsCreatureType(thing->thingType)) continue;
        auto* ally = dynamic_cast<CBrelActor*>(thing);
        if (ally == nullptr || ally->IsDown()) continue;
        if (ctx::AreEnemies(static_cast<int32_t>(id), static_cast<int32_t>(thing->id))) continue;
        if (ally != this && GetAbilityScore(ABILITY_INTELLIGENCE) < HELPING_INTELLIGENCE) continue;
        if (Distance3D(own, PositionOf(*thing)) >= reach) continue;
        // An unknown effect has type -1, for which HasEffectLike returns false, so health alone
        // decides then.
        if (!ally->IsHealthAtOrBelow(aiPreferences[PREFERENCE_HURT]) || ally->HasEffectLike(effectType)) continue;
        const float score = ScoreTarget(aiPreferences[PREFERENCE_WEIGHT], *ally);
        if (score > best) {
            best = score;
            winner = ally;
        }
    }
    return winner;
}

// Rates each carried item by the most its healing power can restore and returns the best value, or
// 0 with both outputs at -1 when there is none.
int32_t CBrelActor::ChooseHealingItem(int32_t& itemId, int32_t& power) const {
    int32_t best = 0;
    itemId = -1;
    power = -1;
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (record == nullptr) continue;
        for (int32_t slot = 0; slot < static_cast<int32_t>(item_table_layout::ITEM_PROPERTY_SLOTS); ++slot) {
            const sItemProperty* property = GetItemProperty(record->propertyIds[slot]);
            if (property == nullptr) continue;
            const sSpellRecord* spell = GetSpellRecord(CasterKindOfSelector(property->spellList), property->spellIndex);
            const sSpellEffect* effect = spell != nullptr ? GetSpellEffect(spell->effectIndex) : nullptr;
            if (effect == nullptr || effect->category != SPELL_KIND_HEAL || HasEffectLike(effect->gameEffectType)) {
                continue;
            }
            const int32_t level = effect->diceFlags != 0 ? property->casterLevel : 1;
            // Uses the highest dice result. One die of 8 with a bonus of 1 at caster level 5
            // scores 8 + 5 = 13 when diceFlags is set, and 8 + 1 = 9 when it is not.
            const int32_t score = effect->diceCount * effect->dieSides + level * effect->bonus;
            if (score > best) {
                best = score;
                itemId = entry->item != nullptr ? static_cast<int32_t>(entry->item->id) : -1;
                power = slot;
            }
            // The first usable healing power represents the item; its later slots are not
            // compared.
            break;
        }
    }
    return best;
}

// Weighs a spell against an item power, lowers both for melee foes in reach, and then plans the
// spell, posts the item use or moves on to the next step.
void CBrelActor::PlanSupportStep() {
    if (IsDown()) {
        ++aiStep;
        return;
    }
    int32_t kind = 0;
    int32_t spellNumber = -1;
    int32_t spellScore = 0;
    int32_t range = 0;
    float missileSpeed = 0.0f;
    int32_t effectIndex = -1;
    const int32_t mode = aiStep == STEP_HEALING ? CHOOSE_HEALING : CHOOSE_HELPING;
    CBrelActor* winner = nullptr;
    if (ChooseAction(mode, kind, spellNumber, spellScore, range, missileSpeed, effectIndex)) {
        winner = FindSupportTarget(effectIndex);
    }
    // Without a recipient the spell must not outbid the item.
    if (winner == nullptr) spellScore = 0;
    int32_t itemId = -1;
    int32_t power = -1;
    int32_t itemScore = IsHealthAtOrBelow(aiPreferences[PREFERENCE_HURT]) ? ChooseHealingItem(itemId, power) : 0;

    cActorList* things = GetThings();
    for (cRenderedThing* thing = things != nullptr ? things->GetFirst() : nullptr; thing != nullptr;
         thing = thing->next) {
        if (!IsCreatureType(thing->thingType)) continue;
        const auto* foe = dynamic_cast<const CBrelActor*>(thing);
        if (foe == nullptr || !ctx::IsEnemyInReach(static_cast<int32_t>(id), static_cast<int32_t>(thing->id))) continue;
        if (!foe->WieldsMeleeWeapon()) continue;
        // Each such foe costs both choices 50, so a score of 60 survives one foe as 10 but falls
        // to -40 with two.
        spellScore -= THREAT_PENALTY;
        itemScore -= THREAT_PENALTY;
    }
    if (spellScore <= 0 && itemScore <= 0) {
        ++aiStep;
        return;
    }
    // winner can't be null in this branch: without one the spell score is at most 0, and the test
    // above has made sure that one of the scores is positive. On a tie the item is used.
    if (spellScore > itemScore) {
        targetPosition = PositionOf(*winner);
        if (actionsDone == 0 && missileSpeed > 0.0f) {
            Vector3 own;
            GetPosition(own);
            // The time the missile needs to arrive: 540 units at a speed of 270 give 2. It is set
            // for the first action of the turn alone.
            waitTimer = Distance3D(own, targetPosition) / missileSpeed;
        }
        pendingActionArg = spellNumber;
        plannedActionRange = range;
        // The spell kind is stored as an offset from the first spell action.
        pendingAction = ACTION_FIRST_SPELL + kind;
        targetId = static_cast<int32_t>(winner->id);
        aiStep = STEP_APPROACH;
        turnStartTime = static_cast<int32_t>(GetSystemTime());
        return;
    }
    // An item power is used as the first action of the turn or not at all.
    if (actionsDone != 0) {
        ++aiStep;
        return;
    }
    ctx::Message use;
    use.code = GAMEMESSAGE_ACTION;
    use.p1 = ACTION_ITEM_POWER;
    use.p2 = itemId;
    use.p3 = ACTION_TARGET_THING;
    // The power is aimed at the actor itself; its item score counted only because the actor is
    // hurt.
    use.p4 = static_cast<int32_t>(id);
    use.p7 = power;
    ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, use);
    aiStep = STEP_CAST;
    // The posted message already carries the whole action, so none is left pending, unlike the
    // spell branch, which still has to approach.
    pendingAction = -1;
    aiTimer = 1.0f;
    turnStartTime = static_cast<int32_t>(GetSystemTime());
}

// Handles arrival at the target of an interaction. A closed door gets a request to open it, an
// obstruction otherwise sends the actor back to scanning, and anything else advances the step.
void CBrelActor::PlanInteractStep() {
    cActorList* things = GetThings();
    cRenderedThing* thing =
        things != nullptr && targetId != -1 ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
    // A missing thing gives a null item here, so with no target the method falls through to the
    // last line.
    const auto* item = dynamic_cast<const cItem*>(thing);
    if (pendingAction == ACTION_INTERACT && thing != nullptr) {
        const bool closedDoor = item != nullptr && item->trapMarker == 0 && !item->StandsOpen();
        if (closedDoor) {
            ctx::Message open;
            open.code = GAMEMESSAGE_ACTION;
            open.p1 = ACTION_INTERACT;
            open.p2 = INTERACT_USE;
            open.p3 = targetId;
            ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, open);
            ++aiStep;
            return;
        }
    }
    if (item != nullptr && item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION && item->trapMarker == 0) {
        // The door is dropped as target before the new scan, so its id doesn't linger as if it
        // were a foe.
        targetId = -1;
        aiStep = STEP_SCAN;
        return;
    }
    ++aiStep;
}
