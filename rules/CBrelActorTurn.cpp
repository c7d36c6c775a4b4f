// The rules actor's turn: facing, ending its action and the end of its turn.
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/SystemTime.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/CBrelActor.h"
#include "rules/detail/RulesContext.h"
#include "rules/sSpellCast.h"
#include "things/cActorList.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;

namespace {

// An AI actor keeps its turn when it asks to end it sooner than this.
constexpr uint32_t LEAST_TURN_MS = 1000;
constexpr uint8_t AI_STEP_FINISH = 15;

}  // namespace

void CBrelActor::FaceTowards(const Vector3& point) {
    Vector3 position;
    GetPosition(position);
    const float heading = HeadingDegrees(position, point);
    facing = heading;
    if (figure && figure->GetFigure() != nullptr) figure->GetFigure()->SetHeading(heading);
}

void CBrelActor::TellInteractionEnded() const {
    if (interactionTarget == -1 || authority == 0) return;
    ctx::Message ended;
    ended.code = GAMEMESSAGE_ITEM_REQUEST;
    ended.p1 = interactionKind;
    ended.network = true;
    ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_THING, interactionTarget, ended);
}

void CBrelActor::ClearActionFields() {
    TellInteractionEnded();
    interactionKind = -1;
    interactionTarget = -1;
    pendingAction = -1;
    pendingActionArg = -1;
    // An action that ends has no class left.
    actionClass = -1;
}

bool CBrelActor::IsActivityRunning() const {
    // A cast that takes no round keeps the turn until it is over; while one
    // that takes rounds runs, the caster's casting pose does not.
    bool castTakesRounds = false;
    for (const std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (!cast || cast->IsOver()) continue;
        if (cast->castingTime == 0) return true;
        castTakesRounds = true;
    }
    for (int32_t state = STATE_WALK; state <= STATE_CUT; ++state) {
        if (state == STATE_SPECIAL || (state == STATE_CAST_READY && castTakesRounds)) continue;
        if (IsInState(state)) return true;
    }
    cActorList* things = GetThings();
    const cRenderedThing* target =
        things != nullptr && targetId != -1 ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
    const auto* fallingTarget = dynamic_cast<const cAnimatingThing*>(target);
    return fallingTarget != nullptr && fallingTarget->thingType != THING_TYPE_TREASURE &&
           fallingTarget->IsInState(STATE_DEATH);
}

void CBrelActor::EndAction() {
    if (playerControlled == 0 && GetSystemTime() - static_cast<uint32_t>(turnStartTime) < LEAST_TURN_MS) {
        aiStep = AI_STEP_FINISH;
        return;
    }
    endTurnPending = 1;
    aiStep = 0;
    if (waitTimer > 0.0f || IsActivityRunning() || !ctx::IsCombatRunning()) return;
    ClearActionFields();
    endTurnPending = 0;
    targetDistance = 0.0f;
    targetId = -1;
    pulseOn = 0;
    pulseScale = 1.0f;
    ringShown = 0;
    turnActive = 0;
    ongoingDamage = 0;
    // The host tells its own game master; a joiner tells the host's of the
    // characters played there.
    if (authority != 0 || IsLocallyControlled()) {
        ctx::Message status;
        status.code = GAMEMESSAGE_ACTOR_STATUS;
        status.network = IsNetworkClient();
        ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME_MASTER, 0, status);
    }
    DiscardSpentItem();
    HideInfoBubble();
}
