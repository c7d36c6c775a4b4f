/*
 * Replaces the game's judgement of enemies for the object's lifetime, splitting things by whether
 * their id is a player character's. The reach test starts from the enemy test, then looks both
 * things up in the game state's world.
 */
#include "tests/support/TwoSides.h"

#include "core/sGameState.h"
#include "rules/CBrelActor.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace testsupport {

namespace {

constexpr float REACH = 108.0f;

}  // namespace

// The old relations are read in the initializer list, before the body replaces them; nested
// objects must therefore end in reverse order.
TwoSides::TwoSides(bool hostile) : hostile_(hostile), previous_(GetThingRelations()) { SetThingRelations(this); }

TwoSides::~TwoSides() { SetThingRelations(previous_); }

bool TwoSides::AreEnemies(int32_t a, int32_t b) const {
    const bool aPlayer = ThingTypeOfId(static_cast<ThingId>(a)) == THING_TYPE_PLAYER_CHARACTER;
    const bool bPlayer = ThingTypeOfId(static_cast<ThingId>(b)) == THING_TYPE_PLAYER_CHARACTER;
    // Two monsters are never enemies, even with sides on.
    return hostile_ && aPlayer != bPlayer;
}

bool TwoSides::IsEnemyInReach(int32_t a, int32_t b) const {
    const sGameState* state = GetGameState();
    if (!AreEnemies(a, b) || state == nullptr || state->world == nullptr) return false;
    const cActorList& things = state->world->GetActorList();
    const cRenderedThing* first = things.FindById(static_cast<ThingId>(a));
    const auto* enemy = dynamic_cast<const CBrelActor*>(things.FindById(static_cast<ThingId>(b)));
    if (first == nullptr || enemy == nullptr) return false;
    Vector3 from;
    Vector3 to;
    first->GetPosition(from);
    enemy->GetPosition(to);
    // Height counts, and exactly 108 apart is out of reach.
    return Distance3D(from, to) < REACH && enemy->GetHitPoints() > 0 && !enemy->IsDisabled();
}

}  // namespace testsupport
