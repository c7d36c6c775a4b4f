// The rules actor's AI turn: one step of the turn machine per frame.
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/SpellTables.h"
#include "rules/detail/RulesContext.h"
#include "rules/detail/TurnPlanning.h"
#include "rules/sSpellCast.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;
using namespace turn_planning;

namespace {

constexpr int32_t SHARING_INTELLIGENCE = 9;
constexpr float GROUND_CLEARANCE = 2.0f;
constexpr float TIMER_LIMIT = 1000.0f;
constexpr float WALK_PATIENCE = 3000.0f;
constexpr float LONGEST_WAIT = 5000.0f;
constexpr float SPELL_WAIT_PER_UNIT = 2.5f;
constexpr float SPELL_WAIT_BASE = 500.0f;
constexpr float FADE_RATE = 0.5f;
constexpr uint8_t SEVERAL_TARGETS = 0x10;
// Figure kinds that widen their approach range as they walk.
constexpr int32_t FIGURE_WIDENS_BY_TWO_A = 0;
constexpr int32_t FIGURE_WIDENS_BY_TWO_B = 2;
constexpr int32_t FIGURE_WIDENS_BY_ONE = 10;
// The figure kind whose monsters of texture variant 0 end their turn after
// a walk.
constexpr int32_t FIGURE_STOPS_AFTER_WALK = 13;
constexpr uint32_t FIRST_STANCE_FIGURE = 14;

// A timer that runs up to a second and then stops at 0; true while it runs.
bool RunTimer(float& timer, float elapsed) {
    // A timer at 0 stands still, so callers start it with 1.0f. In frames of 16 ms it passes 1000
    // in the 63rd call, at 1009, and is set to 0; that call still returns true and the next one
    // false.
    if (timer <= 0.0f) return false;
    timer += elapsed;
    if (timer > TIMER_LIMIT) timer = 0.0f;
    return true;
}

}  // namespace

// Runs on the machine with authority only. A step moves on by raising aiStep or setting it, and
// waits by leaving it alone, so the next call enters the same step again. Unknown step numbers are
// counted past.
void CBrelActor::PlanTurn(float elapsed) {
    if (authority == 0) return;
    switch (aiStep) {
        case STEP_IDLE: break;
        case STEP_CASTS: PlanCastsStep(); break;
        case STEP_RETREAT: PlanRetreatStep(); break;
        case STEP_HEALING:
        case STEP_HELPING: PlanSupportStep(); break;
        case STEP_RANGE:
            ComputeActionRange();
            ++aiStep;
            break;
        case STEP_SCAN: ScanTargets(SCAN_ANY_SIDE, 0); break;
        case STEP_SHARE: PlanShareStep(); break;
        case STEP_ATTACK_CHOICE: {
            // The target is looked up again because it may have left the list since the scan.
            cActorList* things = GetThings();
            if (things != nullptr && targetId != -1 && things->FindById(static_cast<ThingId>(targetId)) != nullptr) {
                ChooseAttack();
            }
            aiTimer = 1.0f;
            break;
        }
        case STEP_APPROACH: PlanApproachStep(); break;
        case STEP_WALKING: PlanWalkingStep(elapsed); break;
        case STEP_CAST: PlanCastStep(elapsed); break;
        case STEP_WEAPON:
            if (pendingAction == ACTION_WEAPON) {
                MoveAndAttack(elapsed);
            } else {
                ++aiStep;
            }
            break;
        case STEP_INTERACT: PlanInteractStep(); break;
        case STEP_WAIT:
            // A spell over 2000 units asks for 2000 * 2.5 + 500 = 5500 ms and is cut to 5000 here.
            if (waitTimer > LONGEST_WAIT) waitTimer = LONGEST_WAIT;
            if (waitTimer > 0.0f) {
                waitTimer -= elapsed;
            } else {
                ++aiStep;
            }
            break;
        case STEP_FINISH: PlanFinishStep(elapsed); break;
        case STEP_APPROACH_CHOICE: Approach(); break;
        default: ++aiStep; break;
    }
}

// Without casts the turn moves on at once. A cast not yet launched ends the action, a released one
// lets the turn go on, and one in between leaves the step as it is.
void CBrelActor::PlanCastsStep() {
    bool anyCast = false;
    for (const std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (!cast) continue;
        anyCast = true;
        if (cast->state < sSpellCast::STATE_LAUNCHED) {
            EndAction();
        } else if (cast->state == sSpellCast::STATE_RELEASED) {
            ++aiStep;
        }
    }
    if (!anyCast) ++aiStep;
}

void CBrelActor::PlanRetreatStep() {
    // An actor above its flee threshold, or one lying down, skips the retreat.
    if (!IsHealthAtOrBelow(aiPreferences[PREFERENCE_FLEE]) || IsDown()) {
        ++aiStep;
        return;
    }
    if (Flee(-1)) {
        // The fade starts from the present opacity, so a half-faded actor does not flash up. The
        // step is not advanced while it flees.
        fadeOpacity = alpha;
        fadeRate = FADE_RATE;
        fadeTarget = 0.0f;
        fadeActive = 1;
        removeWhenFaded = 1;
        return;
    }
    ++aiStep;
}

void CBrelActor::PlanShareStep() {
    cActorList* things = GetThings();
    for (cRenderedThing* thing = things != nullptr ? things->GetFirst() : nullptr; thing != nullptr;
         thing = thing->next) {
        if (thing->thingType != THING_TYPE_MONSTER || thing == this) continue;
        auto* ally = dynamic_cast<CBrelActor*>(thing);
        if (ally == nullptr || ctx::AreEnemies(static_cast<int32_t>(id), static_cast<int32_t>(thing->id))) continue;
        // The wish to share is this actor's, the intelligence the ally's. A score of 40 reaches an
        // ally of intelligence 9 as 40, one of 8 as 0; the ally's cached score is overwritten
        // either way.
        const bool shares =
            aiPreferences[PREFERENCE_SHARE] != 0 && ally->GetAbilityScore(ABILITY_INTELLIGENCE) >= SHARING_INTELLIGENCE;
        for (int i = 0; i < scoreCacheCount; ++i) {
            ally->SetCachedScore(scoreCache[i].thingId, shares ? scoreCache[i].score : 0.0f);
        }
    }
    ++aiStep;
}

void CBrelActor::PlanApproachStep() {
    Vector3 own;
    GetPosition(own);
    const float reach = static_cast<float>(plannedActionRange) * FEET;
    // With the target in reach and in sight no walk is needed, and the turn jumps to the cast
    // step.
    if (Distance3D(own, targetPosition) <= reach && world != nullptr &&
        world->LineOfSight(static_cast<int32_t>(id), targetId, 0, EYE_HEIGHT, 0) != 0) {
        aiStep = STEP_CAST;
        return;
    }
    if (figureTypeId == FIGURE_WIDENS_BY_TWO_A || figureTypeId == FIGURE_WIDENS_BY_TWO_B) {
        // The wider range stays in force for later distance tests: 5 becomes 7 here, and
        // PlanCastStep then measures against 7.
        plannedActionRange += 2;
    } else if (figureTypeId == FIGURE_WIDENS_BY_ONE) {
        plannedActionRange += 1;
    }
    Vector3 destination = targetPosition;
    if (hasPlannedPosition != 0) {
        destination = plannedPosition;
        if (world != nullptr) {
            // A planned position gets its height from the ground below it, plus a small clearance;
            // the target's own position is used as it is.
            destination.z = world->GetLevel().GetGroundHeight(destination.x, destination.y, destination.z) +
                            GROUND_CLEARANCE;
        }
    }
    const sGameState* state = GetGameState();
    ctx::Message move;
    move.code = GAMEMESSAGE_MOVE_TO;
    // The message carries whole units, and the cast cuts the fraction off: 10.9 becomes 10.
    move.p1 = static_cast<int32_t>(destination.x);
    move.p2 = static_cast<int32_t>(destination.y);
    move.p3 = static_cast<int32_t>(destination.z);
    move.p4 = state != nullptr ? state->runMode : 0;
    move.p5 = targetId;
    move.network = true;
    ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, move);
    aiStep = STEP_WALKING;
}

void CBrelActor::PlanWalkingStep(float elapsed) {
    if (IsInState(STATE_WALK) || IsInState(STATE_RUN) || IsInState(STATE_HIT)) return;
    // Standing still with neither a path nor a plan on its way means the walk is over. The timer
    // is set above 0 so that PlanCastStep first lets it run out.
    if (!path && awaitingPlan == 0) {
        aiStep = STEP_CAST;
        aiTimer = elapsed + 1.0f;
    } else {
        aiTimer += elapsed;
        // A path or plan is still open although the actor stands still, so it gets three seconds
        // before the turn goes on without it.
        if (aiTimer <= WALK_PATIENCE) return;
        const auto* monster = dynamic_cast<const CMonster*>(this);
        const sMonsterRecord* record = monster != nullptr ? monster->GetRecord() : nullptr;
        const bool standsReady = thingType == THING_TYPE_PLAYER_CHARACTER ||
                                 (record != nullptr && record->figureType >= FIRST_STANCE_FIGURE);
        // In combat a figure without a stance keeps its state; outside combat the actor goes idle.
        if (ctx::IsCombatRunning() && standsReady) {
            SetState(STATE_READY, true);
        } else if (!ctx::IsCombatRunning()) {
            SetState(STATE_IDLE, true);
        }
        ++aiStep;
    }
    if (figureTypeId != FIGURE_STOPS_AFTER_WALK || aiStep != STEP_CAST) return;
    const auto* monster = dynamic_cast<const CMonster*>(this);
    const sMonsterRecord* record = monster != nullptr ? monster->GetRecord() : nullptr;
    if (record != nullptr && record->textureVariant == 0) EndAction();
}

void CBrelActor::PlanCastStep(float elapsed) {
    if (RunTimer(aiTimer, elapsed)) return;
    // Actions that are no spells pass through to the steps after this one.
    if (pendingAction < ACTION_FIRST_SPELL || pendingAction > ACTION_LAST_SPELL) {
        ++aiStep;
        return;
    }
    turnStartTime = static_cast<int32_t>(GetSystemTime());
    if (IsInState(STATE_CAST_READY) || IsInState(STATE_CAST_ONE_HANDED) || IsInState(STATE_CAST_TWO_HANDED)) return;
    if (blockReason != BLOCK_NONE) {
        ++aiStep;
        return;
    }
    Vector3 own;
    GetPosition(own);
    const float distance = Distance3D(own, targetPosition);
    // An actor too far away, or one that has already acted, does not cast.
    if (distance > static_cast<float>(plannedActionRange) * FEET || actionsDone != 0) {
        ++aiStep;
        return;
    }
    ctx::Message cast;
    cast.code = GAMEMESSAGE_ACTION;
    cast.p1 = pendingAction;
    cast.p2 = pendingActionArg;
    cast.p3 = ACTION_TARGET_THING;
    cast.p4 = targetId;
    ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, cast);
    const sSpellRecord* spell = GetSpellRecord(CasterKindOfAction(pendingAction), pendingActionArg);
    // A spell with several targets leaves actionsDone at 0, so this step can cast again at the
    // next target; any other cast raises it and blocks a second one.
    if (spell != nullptr && (spell->targetFlags & SEVERAL_TARGETS) != 0) {
        multiTargetCast = 1;
        ++multiTargetCount;
    }
    if (multiTargetCast == 0) ++actionsDone;
    aiTimer = 1.0f;
    // The wait grows with the distance to the target: 400 units give 400 * 2.5 + 500 = 1500 ms.
    waitTimer = distance * SPELL_WAIT_PER_UNIT + SPELL_WAIT_BASE;
}

void CBrelActor::PlanFinishStep(float elapsed) {
    if (RunTimer(aiTimer, elapsed)) return;
    // A spell with several targets goes on with the next target while the
    // game master's selection has room for one.
    const CGameMaster* master = ctx::GetGameMaster();
    // The scan is reset before going back, so the next target is searched for afresh. Once the
    // selection is full or the targets are done, the turn ends below.
    if (multiTargetCast != 0 && multiTargetDone == 0 && pendingAction != -1 && master != nullptr &&
        master->pendingTargetCount < master->pendingTargetLimit) {
        ResetScan();
        aiStep = STEP_SCAN;
        return;
    }
    // The action ends only after a walk, run or attack has played out; until then this step is
    // entered again.
    if (IsInState(STATE_WALK) || IsInState(STATE_ATTACK) || IsInState(STATE_RUN)) return;
    EndAction();
}
