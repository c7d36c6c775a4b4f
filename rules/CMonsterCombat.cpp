// The monster's deeds in its combat turn: its weapon attacks one after the
// other and its walk toward the party or back to its post.
#include <algorithm>

#include "core/DebugLog.h"
#include "core/GameMessageCode.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CParty.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "rules/detail/RulesContext.h"
#include "rules/detail/MonsterAttacks.h"
#include "rules/detail/TurnPlanning.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CPath.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;
using namespace monster_attacks;
using namespace turn_planning;

namespace {

// Milliseconds the turn waits beyond a missile's flight, and the whole
// wait when the missile has no speed.
constexpr float MISSILE_SETTLE_MS = 1000.0f;
constexpr float LONGEST_MISSILE_WAIT_MS = 5000.0f;
// Fight commands and actions the attacks ask for.
constexpr int32_t FIGHT_PLAIN_ATTACK = 0;
constexpr int32_t FIGHT_WEAPON_ATTACK = 1;
constexpr int32_t FIGHT_RANGED_ATTACK = 2;
constexpr int32_t INTERACT_STRIKE = 7;
// The figure that turns to a foe on its rear side for its third attack.
constexpr uint32_t FIGURE_REAR_STRIKER = 1;
constexpr int32_t REAR_STRIKE_ATTACK = 2;
constexpr int32_t SCAN_REAR = 3;
// The approach walks until the party is this close (feet).
constexpr int32_t APPROACH_RANGE = 18;
// Starts the search for the nearest member above real distances, so the first fit enemy always
// replaces it.
constexpr float NO_MEMBER_DISTANCE = 4.0e9f;

}  // namespace

// The span covers the leading entries of the attack table, cut to the record's usable count: with
// four table entries and a count of 2, indices 0 and 1 remain. Without a record it is empty, so
// IsAttackIndex and IsAttackReady refuse every index.
std::span<const sNaturalAttack> CMonster::GetUsableAttacks() const {
    const sMonsterRecord* record = GetRecord();
    if (record == nullptr) return {};
    const std::span<const sNaturalAttack> attacks = GetNaturalAttacks(recordIndex);
    return attacks.first(std::min<size_t>(attacks.size(), static_cast<size_t>(record->GetUsableAttackCount())));
}

bool CMonster::IsAttackIndex(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < GetUsableAttacks().size();
}

// The index test comes first and short-circuits, which keeps both lookups in range. HandleMessage
// sets the counter to 0 when the attack is used and adds one per new round, so a recharge of 2
// makes the attack ready again after two new-round messages.
bool CMonster::IsAttackReady(int32_t index) const {
    return IsAttackIndex(index) &&
           attackRounds[static_cast<size_t>(index)] >= GetUsableAttacks()[static_cast<size_t>(index)].recharge;
}

// Returns the first match in inventory order, not the best one. The pointer still belongs to the
// inventory chain and must not be freed or kept once that entry is gone. Null means that no entry
// matched.
sInventory* CMonster::FindCarriedWeapon(std::initializer_list<int32_t> kinds, bool equippedOnly) const {
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (record == nullptr || (equippedOnly && entry->equipped == 0)) continue;
        if (std::find(kinds.begin(), kinds.end(), record->kind) != kinds.end()) return entry;
    }
    return nullptr;
}

// Does nothing while an attack is in progress. Afterwards startedStates tells whether this turn's
// opening attack has begun, and so which of the two starters runs.
void CMonster::MoveAndAttack(float elapsed) {
    if (IsInState(STATE_ATTACK)) return;
    if (startedStates[STATE_ATTACK] != 0) {
        StartFollowingAttack(elapsed);
    } else {
        StartFirstAttack();
    }
}

// Picks the first ready natural attack of the wanted kind and turns to weapon attacks only if
// there is none. Giving up advances aiStep, so the turn plan moves on instead of asking again.
void CMonster::StartFirstAttack() {
    Vector3 own;
    GetPosition(own);
    const float d = Distance3D(own, targetPosition);
    const std::span<const sNaturalAttack> attacks = GetUsableAttacks();
    const bool melee = pendingActionArg == 0;
    if (!melee && pendingActionArg != 1) {
        ++aiStep;
        return;
    }
    const uint8_t naturalKind = melee ? ATTACK_MELEE : ATTACK_RANGED;
    int32_t index = -1;
    int32_t reach = 0;
    float speed = NATURAL_MISSILE_SPEED;
    for (size_t i = 0; i < attacks.size() && index == -1; ++i) {
        if (IsAttackReady(static_cast<int32_t>(i)) && attacks[i].kind == naturalKind) {
            index = static_cast<int32_t>(i);
            // Melee reach is raised to at least LEAST_REACH; a ranged attack keeps the reach in
            // its record.
            reach = melee ? std::max<int32_t>(attacks[i].reach, LEAST_REACH) : attacks[i].reach;
        }
    }
    for (size_t i = 0; i < attacks.size() && index == -1; ++i) {
        if (!IsAttackReady(static_cast<int32_t>(i)) || attacks[i].kind != ATTACK_WITH_WEAPON) continue;
        // Weapons that are carried but not equipped count too, because the chosen one is drawn
        // below. StartFollowingAttack accepts equipped ones only.
        sInventory* weapon = melee ? FindCarriedWeapon({ITEM_KIND_MELEE}, false)
                                   : FindCarriedWeapon({ITEM_KIND_LAUNCHER, ITEM_KIND_THROWN}, false);
        const sItemRecord* item = GetEntryRecord(weapon);
        if (item == nullptr) continue;
        index = static_cast<int32_t>(i);
        reach = melee ? std::max<int32_t>(item->reach, LEAST_REACH) : item->reach * LAUNCHER_REACH_FACTOR;
        speed = item->missileSpeed;
        if (weapon->equipped == 0) DrawWeapon(*weapon);
    }
    // Reach is in feet and d in world units, hence the factor. This opening attack also requires
    // that no action has been spent yet.
    if (index == -1 || static_cast<float>(reach) * FEET < d || actionsDone != 0) {
        ++aiStep;
        return;
    }
    currentAttack = static_cast<int8_t>(index);
    if (!melee) {
        // This only asks for the attack: BeginAttack runs when a fight command arrives in
        // HandleMessage, which reads sub-code, target and attack index from p1, p2 and p3.
        PostToGameMaster(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_RANGED_ATTACK, targetId, currentAttack});
        ++actionsDone;
        // Flight time is distance over speed: 300 units at 0.1 units per millisecond take 3000 ms,
        // so the wait is 4000 ms. The test on speed also prevents a division by zero.
        waitTimer = speed > 0.0f ? d / speed + MISSILE_SETTLE_MS : LONGEST_MISSILE_WAIT_MS;
        return;
    }
    cActorList* things = GetThings();
    const cRenderedThing* target =
        things != nullptr && targetId != -1 ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
    if (target != nullptr && target->thingType == THING_TYPE_INTERACTIVE_ITEM) {
        PostToGameMaster(GAMEMESSAGE_ACTION, {ACTION_INTERACT, INTERACT_STRIKE, targetId});
        // Striking an object uses up the whole turn: with the count at its limit,
        // StartFollowingAttack leaves at its first test.
        actionsDone = static_cast<uint8_t>(GetNaturalAttackCount());
        return;
    }
    PostToGameMaster(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_PLAIN_ATTACK, targetId, currentAttack});
    ++actionsDone;
}

// Runs for each attack after the first, until actionsDone reaches the natural attack count. Unlike
// the first attack it measures no distance to the target.
void CMonster::StartFollowingAttack(float elapsed) {
    if (actionsDone >= GetNaturalAttackCount()) {
        waitTimer -= elapsed;
        ++aiStep;
        return;
    }
    const std::span<const sNaturalAttack> attacks = GetUsableAttacks();
    const bool melee = pendingActionArg == 0;
    const bool armed = melee ? FindCarriedWeapon({ITEM_KIND_MELEE}, true) != nullptr
                             : FindCarriedWeapon({ITEM_KIND_LAUNCHER, ITEM_KIND_THROWN}, true) != nullptr;
    int32_t index = -1;
    for (size_t i = 0; i < attacks.size() && index == -1; ++i) {
        if (!IsAttackReady(static_cast<int32_t>(i))) continue;
        // The attack kind is compared directly with the action argument, so this relies on
        // ATTACK_MELEE and ATTACK_RANGED matching the arguments 0 and 1 that StartFirstAttack
        // translates.
        const bool natural = attacks[i].kind == pendingActionArg;
        if (natural || (attacks[i].kind == ATTACK_WITH_WEAPON && armed)) index = static_cast<int32_t>(i);
    }
    if (index == -1) return;
    currentAttack = static_cast<int8_t>(index);
    const sMonsterRecord* record = GetRecord();
    if (record != nullptr && record->figureType == FIGURE_REAR_STRIKER && index == REAR_STRIKE_ATTACK) {
        TurnToRearFoe();
        // TurnToRearFoe clears targetId when it finds nobody, and then no command may be posted.
        if (targetId == -1) return;
    }
    PostToGameMaster(GAMEMESSAGE_FIGHT_COMMAND, {FIGHT_WEAPON_ATTACK, targetId, currentAttack});
    ++actionsDone;
}

void CMonster::TurnToRearFoe() {
    // The scan of foes runs to its end at once; the step, the action and
    // its range stay those of the attack under way.
    const uint8_t step = aiStep;
    ResetScan();
    // Repeats until ScanTargets reports that it is done or scanFirstPass drops to 0, rather than
    // spreading the scan over several frames.
    while (scanFirstPass != 0 && !ScanTargets(SCAN_REAR, 0)) {
    }
    aiStep = step;
    if (scanBest == nullptr) targetId = -1;
}

// Chooses one walk by behaviour mode: home for a guard, the next point for a patrol, otherwise
// toward the nearest enemy in the party. Once a walk has started, the next call after it ends goes
// back to scanning for targets.
void CMonster::Approach() {
    if (IsDown() || IsDisabled() || IsInState(STATE_WALK)) return;
    if (startedStates[STATE_WALK] != 0) {
        ResetScan();
        aiStep = STEP_SCAN;
        return;
    }
    if (behaviourMode == MODE_GUARD) {
        PostMoveTo(homePosition);
        aiStep = STEP_FINISH;
        return;
    }
    if (behaviourMode == MODE_PATROL) {
        if (patrolPointCount == 0) {
            aiStep = STEP_FINISH;
            return;
        }
        PostMoveTo(patrolPoints[patrolIndex % PATROL_SLOTS]);
        // The index wraps at the number of points in use: with three points the order is 0, 1, 2,
        // 0.
        if (++patrolIndex >= patrolPointCount) patrolIndex = 0;
        return;
    }
    // The flag is set at the end of this method and cleared by the new-round message, which limits
    // the monster to one approach per round.
    if (approaching != 0) {
        aiStep = STEP_FINISH;
        return;
    }
    targetId = -1;
    cActorList* things = GetThings();
    CGameMaster* master = ctx::GetGameMaster();
    Vector3 own;
    GetPosition(own);
    float best = NO_MEMBER_DISTANCE;
    const CParty* party = master != nullptr ? &master->GetParty() : nullptr;
    for (int32_t slot = 0; party != nullptr && things != nullptr && slot < party->GetMemberCount(); ++slot) {
        const int32_t memberId = party->GetMember(slot);
        const auto* member = dynamic_cast<const CBrelActor*>(things->FindById(static_cast<ThingId>(memberId)));
        // Members that are missing, dead or disabled cannot become the goal. Among the rest the
        // smallest distance wins, and a tie keeps the earlier slot.
        if (member == nullptr || member->GetHitPoints() <= 0 || member->IsDisabled()) continue;
        if (!ctx::AreEnemies(static_cast<int32_t>(id), memberId)) continue;
        const Vector3 at = PositionOf(*member);
        const float distance = Distance3D(own, at);
        if (distance >= best) continue;
        best = distance;
        targetId = memberId;
        targetPosition = at;
    }
    if (targetId == -1) {
        DebugLog("AI has no target.\n");
        aiStep = STEP_FINISH;
        return;
    }
    CPath way(static_cast<int32_t>(id));
    // The planned path serves only as a test that the member can be reached; it is dropped when
    // the method returns.
    if (!PlanPathTo(targetPosition, targetId, way)) {
        aiStep = STEP_FINISH;
        return;
    }
    DebugLog("AI approaches party.\n");
    pendingAction = -1;
    plannedActionRange = APPROACH_RANGE;
    aiStep = STEP_APPROACH;
    approaching = 1;
}
