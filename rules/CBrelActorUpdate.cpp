// The rules actor's frame, its interactions and pushes, and the start of its
// attacks with their missiles.
#include <cmath>
#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/sGameState.h"
#include "effects/CVisualEffect.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NatData.h"
#include "engine/figure/NmFigure.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/figure/NmPart.h"
#include "gamemaster/CCombatSession.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CMonster.h"
#include "rules/CPlayerCharacter.h"
#include "rules/ItemTables.h"
#include "rules/detail/RulesContext.h"
#include "things/CMissile.h"
#include "things/cActorList.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace ctx = rules_context;

namespace {

// The effect that makes its holder blink.
constexpr int32_t EFFECT_BLINK = 59;
// The text that has the game take a faded actor out, and the one of a push
// that finds no way behind the thing.
constexpr int32_t TEXT_FADED_OUT = 296;
constexpr int32_t TEXT_NO_PUSH_PATH = 825;
constexpr int32_t INTERACTION_PUSH = 8;
constexpr int32_t INTERACTION_USE = 7;
// Used both as the arrival radius of the walk that BeginInteraction starts and as the distance
// test in UpdatePush. The two have to agree, or a walk could end outside the distance that lets
// the push go on.
constexpr float PUSH_ARRIVAL = 12.0f;
// The walk of a push stops this near its goal when it has no path left.
constexpr float PUSH_STOP_RADIUS = 25.0f;
constexpr int32_t FIGURE_KIND_ONE = 1;
// A push turns the pusher first when it faces more than 10 degrees away.
constexpr float PUSH_TURN_SQUARED = 100.0f;

// Hand-held items: their slots, the figure parts that carry them and the
// item that reaches out toward the actor's target.
constexpr uint16_t SLOT_SECOND_HAND = 0x20;
// These are bits of an inventory entry's slotMask. PlaceHandItems tests them as bits, while
// PlaceWeaponEffect asks for a mask equal to this one alone.
constexpr uint16_t SLOT_HAND = 0x40;
constexpr uint16_t SLOT_AMMUNITION = 0x08;
constexpr uint16_t REACHING_ITEM = 23;
constexpr float REACH_SHORT_OF_TARGET = 60.0f;

// Attack kinds that show the attack at once, and the ranged kinds.
constexpr int32_t ATTACK_RANGED = 1;
constexpr int32_t ATTACK_THROWN = 2;
constexpr int32_t ATTACK_SPECIAL = 7;
// The ammunition kind that always flies.
constexpr int32_t AMMUNITION_FLIES = 2;
// Both the default height of a shot and the greatest height above the actor's own position at
// which one may start.
constexpr float LAUNCH_HEIGHT = 50.0f;
constexpr float MISSILE_DELAY_MS = 500.0f;
constexpr float MISSILE_ARRIVAL = 10.0f;
constexpr float MISSILE_WAIT_MS = 5000.0f;

Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

// Ammunition of these kinds leaves the inventory when its charges reach zero; BeginAttack leaves
// other kinds in place with none left.
bool IsUsedUpByCharges(uint16_t kind) {
    return kind == ITEM_KIND_CHARGED || kind == ITEM_KIND_CHARGED_9 || kind == ITEM_KIND_SCROLL ||
           kind == ITEM_KIND_CHARGED_11;
}

// The figure part's matrix as the object's placement: the figure keeps the
// translation in its last column, the object in its last row.
// An angle brought into -180..180 degrees.
float Wrapped(float degrees) {
    while (degrees > 180.0f) degrees -= 360.0f;
    while (degrees < -180.0f) degrees += 360.0f;
    return degrees;
}

}  // namespace

// Runs one frame, with dt in milliseconds. The push logic and the weapon effect go before the base
// class update, hand items after it so that they follow the figure as updated. A pending end of
// turn is tried last, once the frame's casts and wait time are accounted for.
void CBrelActor::Update(float dt) {
    const sGameState* state = GetGameState();
    const int32_t combat = state != nullptr ? state->combatState : COMBAT_STATE_NONE;
    const int32_t mode = state != nullptr ? state->gameMode : GAME_MODE_FRONT_END;
    // The effect lasts only as long as the attack state. Its emitters are stopped before the
    // pointer is dropped, since nothing here could reach them afterwards.
    if (readyEffectShown != 0 && !IsInState(STATE_ATTACK) && readyEffect != nullptr) {
        readyEffect->StopEmitters();
        readyEffect = nullptr;
        readyEffectShown = 0;
    }
    if (combat == COMBAT_STATE_CONVERSATION) HideInfoBubble();
    if (combat == COMBAT_STATE_COMBAT && turnActive != 0) {
        // A network game counts turn time in every game mode; a local game counts it in play mode
        // only, so the clock stands still elsewhere.
        if (IsNetworkGame() || mode == GAME_MODE_PLAY) turnTimeElapsed += dt;
        const float limit = GetCombatTurnTimeLimit();
        // The test keeps a limit of zero from being a divisor. With 15000 ms gone of a limit of
        // 60000 the fraction is 0.25.
        turnTimeFraction = limit > 0.0f ? turnTimeElapsed / limit : 0.0f;
    }
    UpdateFade(dt);
    // Without combat there is no turn to end, so a leftover request is dropped here before the
    // check at the end of the frame can act on it.
    if (combat == COMBAT_STATE_NONE && mode == GAME_MODE_PLAY) {
        endTurnPending = 0;
        TickEffects(dt, true);
    }
    const auto* monster = dynamic_cast<const CMonster*>(this);
    // A conversation halts player characters in any case, but creatures and monsters only while
    // they are after someone. Clearing targetId leaves a monster's quarryId alone, so such a
    // monster is stopped again each frame of the conversation.
    const bool hunting = targetId != -1 || (monster != nullptr && monster->quarryId != -1);
    if (combat == COMBAT_STATE_CONVERSATION &&
        (thingType == THING_TYPE_PLAYER_CHARACTER ||
         ((thingType == THING_TYPE_CREATURE || thingType == THING_TYPE_MONSTER) && hunting))) {
        targetId = -1;
        StopMoving();
    }
    UpdatePush();
    PlaceWeaponEffect();
    // Flipping the flag on each update makes the blinking; in the front end the actor is simply
    // kept visible.
    if (HasGameEffect(EFFECT_BLINK)) visible = mode == GAME_MODE_FRONT_END ? 1 : !visible;
    // Interactive items skip cActor's own update and, after their casts, leave before hand items,
    // wait time and turn end are handled.
    if (thingType == THING_TYPE_INTERACTIVE_ITEM) {
        cAnimatingThing::Update(dt);
    } else {
        cActor::Update(dt);
    }
    UpdateCasts(dt, false);
    if (thingType == THING_TYPE_INTERACTIVE_ITEM) return;
    PlaceHandItems();
    // The timer runs only at AI step 0. EndAction sets that step when it marks the turn as ending,
    // so the wait it is held up by can run out.
    if (waitTimer > 0.0f && aiStep == 0) waitTimer -= dt;
    // EndAction returns early while a wait or an activity is running and leaves the flag set, so
    // this call repeats each frame until the turn has really ended.
    if (endTurnPending != 0) EndAction();
}

// A positive rate fades out and a negative one fades in, in opacity per second: a rate of 0.5 over
// a frame of 20 ms takes off 0.01.
void CBrelActor::UpdateFade(float dt) {
    if (fadeActive == 0) return;
    fadeOpacity -= dt * 0.001f * fadeRate;
    // The sign of the rate tells on which side the target is passed. The comparison is strict, so
    // an opacity that lands exactly on the target ends the fade one frame later.
    if (fadeRate > 0.0f && fadeOpacity < fadeTarget) {
        fadeOpacity = fadeTarget;
        fadeActive = 0;
        // The actor doesn't delete itself, as its own Update is still running; it asks the game by
        // message and marks itself as faded out.
        if (removeWhenFaded != 0) {
            ctx::Message removal;
            removal.code = GAMEMESSAGE_SHOW_TEXT;
            removal.p1 = TEXT_FADED_OUT;
            removal.p2 = static_cast<int32_t>(id);
            removal.network = true;
            ctx::Post(ADDRESS_THING, static_cast<int32_t>(id), ADDRESS_GAME, 0, removal);
            fadedOut = 1;
            EndOwnEffects();
            ringShown = 0;
        }
    } else if (fadeRate < 0.0f && fadeOpacity > fadeTarget) {
        fadeOpacity = fadeTarget;
        fadeActive = 0;
        // A finished fade-in draws the actor opaque again when the shadow
        // detail option says so.
        const sGameState* state = GetGameState();
        if (state != nullptr && state->shadowDetail != 0) SetTransparent(false);
    }
    // A fading-out actor is drawn with the see-through things.
    if (fadeRate > 0.0f) SetTransparent(true);
    // Carried items take the same opacity, worn or not, so that they fade together with their
    // holder.
    alpha = fadeOpacity;
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item != nullptr) entry->item->alpha = fadeOpacity;
    }
}

// Sets the flag on the carried items as well, so that holder and items are drawn in the same way.
void CBrelActor::SetTransparent(bool on) {
    transparent = on ? 1 : 0;
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item != nullptr) entry->item->transparent = transparent;
    }
}

// Applies only to a player character with a trade effect, during the attack state. It uses the
// first equipped item whose mask is the hand slot alone.
void CBrelActor::PlaceWeaponEffect() {
    auto* character = dynamic_cast<CPlayerCharacter*>(this);
    if (character == nullptr || character->tradeEffect == nullptr || !IsInState(STATE_ATTACK)) return;
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr || entry->equipped == 0 || entry->slotMask != SLOT_HAND) continue;
        CBoundingBox bounds;
        // Without a box there is nothing to measure, and the effect keeps the place it had.
        if (!entry->item->GetBoundingBox(bounds)) return;
        Vector3 maximum;
        Vector3 minimum;
        bounds.GetExtents(maximum, minimum);
        // The effect runs along the weapon from one end of its box to the other.
        character->tradeEffect->SetPosition(minimum);
        character->tradeEffect->Transform(Vector3(maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z));
        return;
    }
}

// Copies the matrix of the carrying figure part to each equipped hand item. This has to be redone
// every frame because the parts move with the animation.
void CBrelActor::PlaceHandItems() {
    const NmFigure* shape = figure ? figure->GetFigure() : nullptr;
    if (shape == nullptr) return;
    for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item == nullptr || entry->equipped == 0 || (entry->slotMask & (SLOT_HAND | SLOT_SECOND_HAND)) == 0) {
            continue;
        }
        const sItemRecord* record = entry->item->GetRecord();
        // The bow part is what remains for a second-hand item that is no shield. The hand slot is
        // tested first, so an item whose mask has both bits goes to the weapon part.
        const char* partName = "bow";
        if ((entry->slotMask & SLOT_HAND) != 0) {
            partName = "weapon";
        } else if (record != nullptr && record->kind == ITEM_KIND_SHIELD) {
            partName = "shield";
        }
        const NmPart* part = shape->FindPart(BoneNameHash(partName));
        // A figure that lacks the part leaves the item where it was.
        if (part == nullptr) continue;
        // This has to come before the reaching step below, which reads the item's position as
        // placed here and moves it on from there.
        entry->item->SetTransform(part->GetMatrix().Transposed());
        if (record == nullptr || record->itemId != REACHING_ITEM) continue;
        cActorList* things = GetThings();
        const cRenderedThing* target =
            things != nullptr && targetId != -1 ? things->FindById(static_cast<ThingId>(targetId)) : nullptr;
        if (target == nullptr) continue;
        const Vector3 from = PositionOf(*entry->item);
        const Vector3 to = PositionOf(*target);
        const float distance = Distance3D(from, to);
        // At a distance of 200 the item moves 140 toward the target and stops 60 short of it.
        // Nearer than 60 the reach is 0 and the item stays in the hand.
        const float reach = std::max(distance - REACH_SHORT_OF_TARGET, 0.0f);
        // With both at the same point there is no direction, and the step below would divide by
        // zero.
        if (distance <= 0.0f) continue;
        entry->item->SetPosition(Vector3(from.x + (to.x - from.x) / distance * reach,
                                         from.y + (to.y - from.y) / distance * reach,
                                         from.z + (to.z - from.z) / distance * reach));
    }
}

// A push only starts here: it keeps its kind and target, and UpdatePush carries it on over the
// next frames. Other kinds are finished within this call and leave the fields cleared.
void CBrelActor::BeginInteraction(int32_t kind, int32_t thingId, const Vector3& point) {
    const int32_t ownId = static_cast<int32_t>(id);
    // This has to run before the fields are overwritten, because the message is built from the old
    // target and kind. Starting again on the same target sends nothing.
    if (interactionTarget != thingId) TellInteractionEnded();
    interactionTarget = thingId;
    interactionKind = kind;
    SetState(STATE_WALK, false);
    path.reset();
    cActorList* things = GetThings();
    const cRenderedThing* thing = things != nullptr && thingId != -1 ? things->FindById(static_cast<ThingId>(thingId))
                                                                      : nullptr;
    if (kind == INTERACTION_PUSH) {
        targetId = thingId;
        pushDestination = point;
        bool found = false;
        if (thing != nullptr) {
            const Vector3 own = PositionOf(*this);
            const Vector3 at = PositionOf(*thing);
            const float distance = Distance3D(at, own);
            // The actor backs off along the line from the thing to itself. If it stands 100 away
            // at the same height, with radii of 20 and 30, the spot lies 150 from the thing.
            const float behind = distance + collisionRadius + thing->collisionRadius;
            // An actor exactly at the thing's position has no direction away from it, so the y
            // axis is taken instead of dividing by zero.
            const Vector3 away = distance > 0.0f ? Vector3((own.x - at.x) / distance, (own.y - at.y) / distance, 0.0f)
                                                 : Vector3(0.0f, 1.0f, 0.0f);
            const Vector3 standing(at.x + away.x * behind, at.y + away.y * behind, own.z);
            found = PlanPath(standing, thingId);
        }
        if (found) {
            arrivalRadius = PUSH_ARRIVAL;
            SetState(STATE_WALK, true);
            return;
        }
        // Clearing kind and target keeps UpdatePush from taking up a push that never got a path.
        interactionTarget = -1;
        interactionKind = -1;
        targetId = -1;
        ctx::Message text;
        text.code = GAMEMESSAGE_SHOW_TEXT;
        text.p1 = TEXT_NO_PUSH_PATH;
        text.p2 = ownId;
        text.network = true;
        ctx::Post(ADDRESS_THING, ownId, ADDRESS_GAME, 0, text);
        return;
    }
    if (kind != INTERACTION_USE && authority != 0) {
        ctx::Message request;
        request.code = GAMEMESSAGE_ITEM_REQUEST;
        request.p1 = kind;
        request.network = true;
        ctx::Post(ADDRESS_THING, ownId, ADDRESS_THING, thingId, request);
    }
    if (thing != nullptr) FaceTowards(PositionOf(*thing));
    if (kind == INTERACTION_USE) SetState(STATE_ATTACK, true);
    // The fields are cleared directly, not through ClearActionFields, which would first post a
    // second message to the thing. The action class also stays as it is.
    interactionKind = -1;
    interactionTarget = -1;
    pendingAction = -1;
    pendingActionArg = -1;
}

// Carries a push through its stages, one check per frame: walk to the spot behind, turn to the
// thing, then push. While the walk, turn or push state is on, it waits.
void CBrelActor::UpdatePush() {
    if (interactionKind != INTERACTION_PUSH || thingType == THING_TYPE_INTERACTIVE_ITEM) return;
    if (IsInState(STATE_PUSH)) return;
    cActorList* things = GetThings();
    cRenderedThing* thing = things != nullptr && interactionTarget != -1
                                ? things->FindById(static_cast<ThingId>(interactionTarget))
                                : nullptr;
    const int32_t ownId = static_cast<int32_t>(id);
    const Vector3 own = PositionOf(*this);
    // A thing that can no longer be found counts as not arrived, so the push is given up as soon
    // as the walk has stopped.
    const bool arrived = thing != nullptr && Distance3D(own, pathGoal) <= PUSH_ARRIVAL;
    if (!arrived) {
        // The walk behind the thing stopped short: the push is over.
        if (IsInState(STATE_WALK)) return;
        ClearActionFields();
        targetId = -1;
        return;
    }
    if (IsInState(STATE_TURN)) return;
    const Vector3 at = PositionOf(*thing);
    const float heading = HeadingDegrees(own, at);
    // The figure's heading; a thing without a figure keeps its facing.
    const float current = figure && figure->GetFigure() != nullptr ? GetFacingDegrees() : facing;
    // Wrapping the difference again gives the short way round. A heading of -170 and a facing of
    // 175 differ by -345, which becomes 15; its square, 225, is above 100, so the actor turns
    // first.
    const float difference = Wrapped(heading - Wrapped(current));
    if (difference * difference > PUSH_TURN_SQUARED) {
        FaceTowards(at);
        // Other figures get no turning state. They face the thing at once, and the next frame
        // measures the angle again.
        if (thingType == THING_TYPE_PLAYER_CHARACTER || figureTypeId == FIGURE_KIND_ONE) SetState(STATE_TURN, true);
        return;
    }
    // The thing's goal goes out in whole units, the fractions cut off. It has to be sent before
    // pushDestination is changed into the actor's own goal below.
    if (authority != 0) {
        ctx::Message move;
        move.code = GAMEMESSAGE_MOVE_TO;
        move.p1 = static_cast<int32_t>(pushDestination.x);
        move.p2 = static_cast<int32_t>(pushDestination.y);
        move.p3 = static_cast<int32_t>(pushDestination.z);
        move.network = true;
        ctx::Post(ADDRESS_THING, ownId, ADDRESS_THING, interactionTarget, move);
    }
    // The actor keeps its offset from the thing. With the actor at x 100, the thing at 150 and the
    // thing's goal at 300, the actor walks to 250.
    pushDestination = Vector3(pushDestination.x + own.x - at.x, pushDestination.y + own.y - at.y,
                              pushDestination.z + own.z - at.z);
    SetState(STATE_PUSH, true);
    PlanPath(pushDestination, interactionTarget);
}

bool CBrelActor::PlanPath(const Vector3& goal, int32_t thingId) { return RequestPath(goal, thingId, PUSH_STOP_RADIUS); }

// An ammunitionKind of -1 means that kind and speed come from the equipped weapon and that a shot
// is used up. Any other value is taken as given, together with the speed passed in, and the
// inventory loses nothing.
void CBrelActor::BeginAttack(int32_t kind, int32_t target, int32_t ammunitionKind, float speed) {
    if (IsDown()) return;
    targetId = target;
    StopMoving();
    EndInvisibility();
    if (kind == 0 || kind == ATTACK_RANGED || kind == ATTACK_THROWN || kind == ATTACK_SPECIAL) {
        states[STATE_ATTACK] = 1;
    }
    cActorList* things = GetThings();
    const cRenderedThing* victim =
        things != nullptr && target != -1 ? things->FindById(static_cast<ThingId>(target)) : nullptr;
    if (victim != nullptr) FaceTowards(PositionOf(*victim));
    if (kind == ATTACK_RANGED) {
        // A ranged attack needs an equipped launcher even when the ammunition kind is given;
        // without one the attack state and the facing stay set but no missile starts.
        const sInventory* launcher = nullptr;
        for (const sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
            if (entry->equipped != 0 && record != nullptr && record->kind == ITEM_KIND_LAUNCHER) launcher = entry;
        }
        if (launcher == nullptr) return;
    } else if (kind != ATTACK_THROWN) {
        return;
    }
    float launchHeight = LAUNCH_HEIGHT;
    bool flies = ammunitionKind == AMMUNITION_FLIES;
    if (ammunitionKind == -1) {
        const sInventory* weapon = nullptr;
        const sItemRecord* weaponRecord = nullptr;
        for (const sInventory* entry = inventory.get(); entry != nullptr && weapon == nullptr;
             entry = entry->next.get()) {
            const sItemRecord* record = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
            if (entry->equipped == 0 || record == nullptr) continue;
            if (record->kind != ITEM_KIND_LAUNCHER && record->kind != ITEM_KIND_THROWN) continue;
            weapon = entry;
            weaponRecord = record;
        }
        if (weapon == nullptr) return;
        // The weapon's own speed holds only until ammunition with a record is found, whose speed
        // then replaces it.
        speed = weaponRecord->missileSpeed;
        if (weaponRecord->kind == ITEM_KIND_LAUNCHER) {
            ammunitionKind = weaponRecord->missileKind;
        } else {
            // Model 2 is turned into 1 because 2 would equal AMMUNITION_FLIES and make the thrown
            // weapon fly without any ammunition equipped.
            ammunitionKind = weaponRecord->modelIndex == 2 ? 1 : weaponRecord->modelIndex;
        }
        launchHeight = PositionOf(*weapon->item).z;
        bool ammunitionFound = false;
        // A sling looks for no ammunition entry, so whether its shot flies depends on its missile
        // kind alone.
        if (weaponRecord->iconIndex != SLING_ICON) {
            for (sInventory* entry = inventory.get(); entry != nullptr; entry = entry->next.get()) {
                if (entry->equipped == 0 || (entry->slotMask & SLOT_AMMUNITION) == 0 || entry->item == nullptr) {
                    continue;
                }
                ammunitionFound = true;
                CEquipment* shot = entry->item;
                const sItemRecord* shotRecord = shot->GetRecord();
                if (shotRecord != nullptr) speed = shotRecord->missileSpeed;
                if (shot->charges > 0) --shot->charges;
                if (shot->charges == 0 && shotRecord != nullptr && IsUsedUpByCharges(shotRecord->kind)) {
                    // The id is copied first because the steps below still need it while the item
                    // is being taken out: unequipped, then out of the inventory, then out of the
                    // thing list.
                    const int32_t shotId = static_cast<int32_t>(shot->id);
                    EquipItem(shotId, 0);
                    RemoveInventoryItem(shotId);
                    if (things != nullptr && things->FindById(shot->id) == shot) things->Remove(shot->id, true);
                }
                // One entry serves one shot. The loop must also stop here because the entry it
                // stands on may just have been removed.
                break;
            }
        }
        flies = ammunitionFound || ammunitionKind == AMMUNITION_FLIES;
    }
    // The speed test also protects the division that gives the flight time.
    if (!flies || victim == nullptr || things == nullptr || speed <= 0.0f) return;
    const Vector3 own = PositionOf(*this);
    const float lift = launchHeight - own.z;
    // With the actor at height 0, a weapon at 40 starts the missile at 40, while one at 70 or
    // below the actor's position gives 50.
    const Vector3 start(own.x, own.y, own.z + (lift > 0.0f && lift <= LAUNCH_HEIGHT ? lift : LAUNCH_HEIGHT));
    const Vector3 aim = PositionOf(*victim);
    auto missile = std::make_unique<CMissile>();
    if (!missile->Create("missile", THING_TYPE_MISSILE, "arrow.wsm", world, start)) return;
    missile->launchDelay = MISSILE_DELAY_MS;
    missile->speed = speed;
    missile->SetTarget(aim, MISSILE_ARRIVAL);
    // Speed is distance per millisecond: 600 units at 1.2 take 500 ms.
    missile->lifetime = Distance3D(start, aim) / speed;
    // EndAction can't finish the turn while this timer is above zero. A flight of 500 ms holds a
    // player character's turn for up to 5500 ms.
    if (thingType == THING_TYPE_PLAYER_CHARACTER) waitTimer = missile->lifetime + MISSILE_WAIT_MS;
    missile->SetForward(Vector3(aim.x - start.x, aim.y - start.y, aim.z - start.z));
    things->Add(std::move(missile));
}
