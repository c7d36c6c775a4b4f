// The player character's frame: whether it is seen, its walk and run, the
// computer's spell under way, the action waiting for its arrival, the end of
// the special attacks' effects and the level-up screen; its highlight, and
// the poses it takes under a screen that covers the play view.
#include <memory>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/cWindowService.h"
#include "core/sGameState.h"
#include "effects/CVisualEffect.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmFigureSkin.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/cItem.h"
#include "rules/detail/RulesContext.h"
#include "rules/sSpellCast.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "things/cThingRelations.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;

namespace {

constexpr int16_t TYPE_DYING = 0;
constexpr int16_t TYPE_KNOCKED_DOWN = 40;
// Hit points of -9 still count as dying; -10 and lower count as dead.
constexpr int32_t DEAD_BELOW = -9;
// The visual effect that marks a fallen character.
constexpr int32_t FALLEN_MARK_VISUAL = 301;
constexpr float FADE_PER_SECOND = 1.0f;

// Arrival actions: the interaction, and the click on the target.
constexpr int32_t ARRIVAL_INTERACT = 7;
constexpr int32_t ARRIVAL_CLICK = 10;
constexpr float NEAR_ENOUGH = 108.0f;
constexpr float FEET = 12.0f;
constexpr int32_t TEXT_OUT_OF_RANGE = 279;
// How long an action on arrival waits for its walk to begin.
constexpr float WALK_START_PATIENCE_MS = 1500.0f;
constexpr float ARRIVAL_RADIUS = 24.0f;

// Item kinds whose properties the highlight of the characters shows.
constexpr uint16_t HIGHLIGHT_KIND_FIRST = 4;
constexpr uint16_t HIGHLIGHT_KIND_SECOND = 8;

// Poses under a screen.
constexpr float HIDDEN_TURN_RATE = 10000.0f;
constexpr float TURN_RATE = 360.0f;
constexpr float DEAD_OPACITY = 0.4f;
constexpr float DYING_OPACITY = 0.7f;
constexpr float POSE_ADVANCE_MS = 1000.0f;

// With equippedOnly set, items that are carried but not worn keep the visible flag they had.
void ShowItems(sInventory* inventory, bool equippedOnly, uint8_t shown) {
    for (sInventory* entry = inventory; entry != nullptr; entry = entry->next.get()) {
        if (entry->item != nullptr && (!equippedOnly || entry->equipped != 0)) entry->item->visible = shown;
    }
}

}  // namespace

// True at 0 hit points or fewer while the TYPE_DYING effect is absent: -12 without the effect
// gives true, -12 with it gives false. Code that must also catch the latter tests DEAD_BELOW as
// well.
bool CPlayerCharacter::IsFallen() const { return GetHitPoints() < 1 && !HasGameEffect(TYPE_DYING); }

// Presence, gait and the cast or arrival come before the base update, so that states set here are
// in place when CBrelActor::Update runs. Planning and the level-up offer come after it and see its
// results.
void CPlayerCharacter::Update(float dt) {
    const sGameState* state = GetGameState();
    const int32_t combat = state != nullptr ? state->combatState : COMBAT_STATE_NONE;
    const int32_t mode = state != nullptr ? state->gameMode : GAME_MODE_FRONT_END;
    UpdatePresence();
    if (combat == COMBAT_STATE_NONE && GetHitPoints() > 0 && state != nullptr) {
        if (state->runMode != 0 && IsInState(STATE_WALK)) {
            SetState(STATE_RUN, true);
        } else if (state->runMode == 0 && IsInState(STATE_RUN)) {
            SetState(STATE_WALK, true);
        }
    }
    bool castingTurn = false;
    if (playerControlled == 0) {
        if (ctx::GetActiveActor() == static_cast<int32_t>(id) && aiStep == 0) castingTurn = UpdateComputerCast();
    } else {
        UpdateArrival(dt);
    }
    if (!IsInState(STATE_ATTACK)) StopSpecialAttackEffects();
    CBrelActor::Update(dt);
    if (playerControlled == 0) {
        // aiStep is read afresh after the base update, so a change made there counts in this same
        // frame.
        if (aiStep != 0) PlanTurn(dt);
    } else if (canLevelUp != 0 && combat == COMBAT_STATE_NONE && mode == GAME_MODE_PLAY && state != nullptr &&
               GetWindowService().OfferLevelUp(*this)) {
        // The flag falls only when OfferLevelUp() returned true; after a false answer the next
        // frames try again.
        canLevelUp = 0;
    }
    // Set last, after the base update and PlanTurn(), so that neither can overwrite it in this
    // frame: the spell under way takes up the turn.
    if (castingTurn) actionsDone = 1;
}

// Treats three cases apart: a character outside the party is shown or hidden by combat and owner,
// a fallen member fades in when the game is not networked, and in a network game it fades out, is
// hidden and moves along with the party.
void CPlayerCharacter::UpdatePresence() {
    CGameMaster* master = ctx::GetGameMaster();
    // The level has started: this machine's game master started it, or, on
    // a joining machine, whose game master stays idle, the host's did and
    // the play screen is up; the party shows alike on every machine.
    const bool started = master != nullptr && (master->ready != 0 || (IsNetworkClient() && master->levelEntered != 0));
    if (!started || !master->parties[0]) return;
    const auto self = static_cast<int32_t>(id);
    if (!master->GetParty().IsMember(self)) {
        if (ctx::IsCombatRunning()) {
            visible = 0;
            ShowItems(inventory.get(), false, 0);
        } else {
            const cThingRelations* game = GetThingRelations();
            const int32_t localSlot = game != nullptr ? game->GetLocalPlayerSlot() : 0;
            if (ownerSlot == -1 || ownerSlot == localSlot) {
                visible = 1;
                ShowItems(inventory.get(), true, 1);
            }
        }
        return;
    }
    // Wider than IsFallen(): hit points of -12 with the TYPE_DYING effect count here, though
    // IsFallen() is false for them.
    const bool fallen = GetHitPoints() < DEAD_BELOW || IsFallen();
    if (!IsNetworkGame()) {
        // A positive fade rate runs towards 0, a negative one towards 1. A fallen member that is
        // hidden or fading out is turned round to fade in from 0; with the rate negative the test
        // then fails, so the fade does not restart each frame.
        if (IsFallen() && (visible == 0 || (fadeActive != 0 && fadeRate > 0.0f))) {
            visible = 1;
            fadeOpacity = 0.0f;
            fadeRate = -FADE_PER_SECOND;
            fadeTarget = 1.0f;
            fadeActive = 1;
        }
        return;
    }
    if (!fallen) return;
    // Starts the fade out from full opacity, or replaces a fade in, whose rate of -1 is below 1.
    // The fade out has a rate of exactly 1, so it runs on undisturbed once alpha has dropped.
    if (alpha >= 1.0f || (fadeActive != 0 && fadeRate < 1.0f)) {
        fadeOpacity = 1.0f;
        fadeRate = FADE_PER_SECOND;
        fadeTarget = 0.0f;
        fadeActive = 1;
    }
    // The steps below wait for the fade to reach 0. They then run each frame while alpha stays
    // there, so the hidden body keeps following the selected thing.
    if (alpha > 0.0f) return;
    visible = 0;
    cActorList* things = GetThings();
    const cRenderedThing* selected = things != nullptr ? things->GetSelected() : nullptr;
    if (selected != nullptr && world != nullptr) {
        Vector3 at;
        Vector3 place;
        selected->GetPosition(at);
        cGroup& group = world->GetGroup();
        if (group.ComputeMemberDestination(at, group.GetGroupFacing(), self, place)) SetPosition(place);
    }
    for (std::unique_ptr<CVisualEffect>& effect : visualEffects) {
        if (effect && effect->effectId == FALLEN_MARK_VISUAL) effect->finished = 1;
    }
}

// The first cast that is neither over nor launched decides alone. True means that it goes on and
// takes this turn. A target thing that is lost, disabled, dead or out of range ends the cast; a
// target of another kind leaves it running but does not claim the turn.
bool CPlayerCharacter::UpdateComputerCast() {
    for (std::unique_ptr<sSpellCast>& cast : spellCasts) {
        if (!cast || cast->IsOver() || cast->state >= sSpellCast::STATE_LAUNCHED) continue;
        if (cast->targetKind != sSpellCast::TARGET_THING) return false;
        cActorList* things = GetThings();
        auto* target = things != nullptr
                           ? dynamic_cast<CBrelActor*>(things->FindById(static_cast<ThingId>(cast->targetId)))
                           : nullptr;
        if (target == nullptr || target->IsDisabled() || target->GetHitPoints() <= 0) {
            DebugLog("AI cancels spell due to loss of valid target.\n");
            cast->End();
            return false;
        }
        Vector3 from;
        Vector3 to;
        GetPosition(from);
        target->GetPosition(to);
        // The planned range is in feet: 30 becomes 360 units, and a target at exactly 360 is still
        // in range.
        if (Distance3D(from, to) > static_cast<float>(plannedActionRange) * FEET) {
            DebugLog("AI cancels spell due to target moving out of range.\n");
            cast->End();
            return false;
        }
        DebugLog("AI starts turn in spell-casting mode.\n");
        return true;
    }
    return false;
}

// Watches the walk to the target and fires the stored action once the character is near enough.
// The watch is over when the target vanishes, the action is carried out or posted, or the walk
// stops short.
void CPlayerCharacter::UpdateArrival(float dt) {
    if (waitTimer > 0.0f) waitTimer -= dt;
    // Forgetting the watched kind makes the same action on the same target count as new when it is
    // given again.
    if (targetId == -1 || arrivalActionKind == -1) {
        watchedArrivalKind = -1;
        return;
    }
    if (arrivalActionKind != watchedArrivalKind || targetId != watchedArrivalTarget) {
        watchedArrivalKind = arrivalActionKind;
        watchedArrivalTarget = targetId;
        arrivalWalkSeen = 0;
        arrivalWaitMs = 0.0f;
    }
    // A path, an awaited plan or a moving state proves that the walk began. Until one is seen, the
    // time adds up towards WALK_START_PATIENCE_MS.
    if (path || awaitingPlan != 0 || IsInState(STATE_WALK) || IsInState(STATE_RUN)) {
        arrivalWalkSeen = 1;
    } else if (arrivalWalkSeen == 0) {
        arrivalWaitMs += dt;
    }
    cActorList* things = GetThings();
    cRenderedThing* target = things != nullptr ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
    if (target == nullptr) {
        targetId = -1;
        ClearArrival();
        return;
    }
    // Running is not held back here, so a running character acts as soon as it is within range,
    // while a walking one acts after its walk state has ended.
    if (IsInState(STATE_WALK) || IsInState(STATE_HIT)) return;
    Vector3 position;
    Vector3 there;
    GetPosition(position);
    target->GetPosition(there);
    bool arrived = false;
    if (arrivalActionKind == ARRIVAL_INTERACT) {
        auto* item = dynamic_cast<cItem*>(target);
        arrived = item != nullptr ? item->IsWithinReach(position) : Distance3D(position, there) < NEAR_ENOUGH;
    } else {
        arrived = Distance3D(position, there) < NEAR_ENOUGH;
    }
    const sGameState* state = GetGameState();
    if (arrived && arrivalActionKind == ARRIVAL_INTERACT) {
        ActOnArrival();
        return;
    }
    if (arrived && state != nullptr && state->moveAndAct != 0) {
        if (arrivalActionKind == ARRIVAL_CLICK) {
            ctx::Message click;
            click.code = GAMEMESSAGE_LBUTTON_UP;
            click.p1 = static_cast<int32_t>(id);
            click.network = true;
            // Only the machine that controls the character posts, so that the machines do not each
            // send a click; the arrival is cleared on all of them.
            if (IsLocallyControlled()) ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_THING, targetId, click);
            ClearArrival();
            targetId = -1;
            return;
        }
        // The kind and argument are copied to the pending action before ClearArrival() runs; the
        // character then sends itself the target as a pick.
        pendingAction = arrivalActionKind;
        pendingActionArg = arrivalActionArg;
        ctx::Message pick;
        pick.code = GAMEMESSAGE_TARGET;
        pick.p1 = targetId;
        pick.network = true;
        if (IsLocallyControlled()) {
            ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_THING, static_cast<int32_t>(id), pick);
        }
        ClearArrival();
        return;
    }
    // The walk has ended once it was under way; one that never began gives
    // up after a while.
    const bool walkEnded = arrivalWalkSeen != 0 || arrivalWaitMs > WALK_START_PATIENCE_MS;
    // While a path or plan is open nothing is given up. A walk that was seen and is over fails at
    // once; one that never began fails when its waiting time passes 1500, so at exactly 1500 it
    // still waits.
    if (!path && awaitingPlan == 0 && walkEnded) {
        DebugLog("WARNING: move-and-act aborted because actor stopped out of range for action\n");
        ShowFloating(TEXT_OUT_OF_RANGE);
        ClearArrival();
    }
}

// Stops an effect only when both its pointer and its active flag are set, then clears the pointer
// so that the next frame does not stop it again. Update() calls this on each frame outside the
// attack state.
void CPlayerCharacter::StopSpecialAttackEffects() {
    if (tradeEffect != nullptr && tradeEffectActive != 0) {
        tradeEffect->StopEmitters();
        tradeEffect = nullptr;
    }
    if (unarmedStrikeEffect != nullptr && unarmedStrikeActive != 0) {
        unarmedStrikeEffect->StopEmitters();
        unarmedStrikeEffect = nullptr;
    }
    if (specialAttackEffect != nullptr && specialAttackActive != 0) {
        specialAttackEffect->StopEmitters();
        specialAttackEffect = nullptr;
    }
    unarmedStrikeActive = 0;
    specialAttackActive = 0;
}

void CPlayerCharacter::ResetArrivalRadius() {
    const cThingRelations* game = GetThingRelations();
    const bool ownCharacter = game == nullptr || game->GetPlayerSlotActor(game->GetLocalPlayerSlot()) ==
                                                     static_cast<int32_t>(id);
    if (!IsNetworkGame() || ownCharacter) arrivalRadius = ARRIVAL_RADIUS;
}

void CPlayerCharacter::SetHighlight(int32_t type, bool on) {
    if (type < 0 || type >= HIGHLIGHT_TYPES) return;
    highlightFlags[static_cast<size_t>(type)] = on ? 1 : 0;
    if (type != 0) return;
    if (!on) {
        RestoreTint();
        return;
    }
    // One worn item of the two kinds with a first property is enough for the tint; without one the
    // tint stays as it was.
    for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* record = GetEntryRecord(entry);
        if (entry->equipped == 0 || record == nullptr) continue;
        if (record->kind != HIGHLIGHT_KIND_FIRST && record->kind != HIGHLIGHT_KIND_SECOND) continue;
        if (record->propertyIds[0] == NO_ITEM_PROPERTY) continue;
        tint.Set(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
}

void CPlayerCharacter::HideForScreen() {
    const sGameState* state = GetGameState();
    if (figure) {
        figure->SetVisible(false);
        // The high rate lets a turn under the screen finish almost at once; RestoreAfterScreen()
        // sets the normal 360 again.
        if (figure->GetFigure() != nullptr) figure->GetFigure()->SetTurnRate(HIDDEN_TURN_RATE);
    }
    StopMoving();
    SetState(STATE_WALK, false);
    cAnimatingThing::Update(0.0f);
    if (!IsFallen()) return;
    visible = 1;
    transparent = 1;
    // Without the TYPE_DYING effect, -4 hit points give 0.7 and -12 give 0.4.
    alpha = GetHitPoints() < DEAD_BELOW ? DEAD_OPACITY : DYING_OPACITY;
    const bool calm = state == nullptr || state->combatState == COMBAT_STATE_NONE;
    SetState(calm ? STATE_IDLE : STATE_READY, true);
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr) continue;
        entry->item->visible = 1;
        entry->item->transparent = 1;
        entry->item->alpha = 1.0f;
    }
}

void CPlayerCharacter::RestoreAfterScreen() {
    const sGameState* state = GetGameState();
    const int32_t combat = state != nullptr ? state->combatState : COMBAT_STATE_NONE;
    if (GetHitPoints() < 1) {
        // Above -10 is the same bound as not below DEAD_BELOW: -9 lies, -10 takes the death pose,
        // and so does -5 with the TYPE_DYING effect.
        const bool dying = GetHitPoints() > DEAD_BELOW - 1 && !HasGameEffect(TYPE_DYING);
        SetState(dying ? STATE_LYING : STATE_DEATH, true);
        cAnimatingThing::Update(0.0f);
        if (figure) {
            // Moves the animation on by a second, so that the character is found lying instead of
            // falling when the figure is shown.
            figure->AdvanceTime(POSE_ADVANCE_MS);
            figure->Update();
        }
        alpha = 1.0f;
        if (IsNetworkGame() && (GetHitPoints() < DEAD_BELOW || IsFallen())) {
            visible = 0;
            transparent = 0;
            ShowItems(inventory.get(), false, 0);
        }
    } else if (combat == COMBAT_STATE_NONE || combat == COMBAT_STATE_CONVERSATION) {
        SetState(STATE_IDLE, true);
    } else {
        SetState(HasGameEffect(TYPE_KNOCKED_DOWN) ? STATE_LYING : STATE_READY, true);
    }
    if (figure) {
        figure->Update();
        if (figure->GetFigure() != nullptr) figure->GetFigure()->SetTurnRate(TURN_RATE);
    }
    cAnimatingThing::Update(0.0f);
    // Shown last, when pose and turn rate are already set, so that no half-made pose is seen.
    if (figure) figure->SetVisible(true);
}
