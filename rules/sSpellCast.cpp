#include "rules/sSpellCast.h"

#include "core/GameMessageAddress.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "rules/CBrelActor.h"
#include "things/CMissile.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

cActorList* MainRegistry() {
    sGameState* state = GetGameState();
    return state != nullptr && state->world != nullptr ? &state->world->GetActorList() : nullptr;
}

}  // namespace

sSpellCast::~sSpellCast() {
    if (missile != nullptr && missile->spellCast == this) missile->spellCast = nullptr;
}

void sSpellCast::Release() {
    if (state != STATE_LAUNCHED) return;
    state = STATE_RELEASED;
    if (missile != nullptr) {
        CMissile* flying = missile;
        missile = nullptr;
        flying->spellCast = nullptr;
        if (cActorList* things = MainRegistry()) things->Remove(flying->id, true);
    }
    cMessageManager* queue = GetMessageManager();
    if (caster == nullptr || caster->authority == 0 || queue == nullptr) return;
    // A cast on a thing or on the caster names its target; any other lands
    // on the aimed point, the target point lowered back.
    const bool atThing = targetKind == TARGET_THING || targetKind == TARGET_CASTER;
    const int32_t p4 = atThing ? targetId : static_cast<int32_t>(targetPoint.x);
    const int32_t p5 = atThing ? 0 : static_cast<int32_t>(targetPoint.y);
    const int32_t p6 = atThing ? 0 : static_cast<int32_t>(targetPoint.z - TARGET_LIFT);
    queue->PostMessage(ADDRESS_THING, static_cast<int32_t>(caster->id), ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPELL,
                       casterKind, spellId, targetKind, p4, p5, p6, 0, true, casterLevelOverride, 0, 0, 0, 0);
}
