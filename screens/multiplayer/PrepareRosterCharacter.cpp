/*
 * Brings a loaded character into its lobby state in a fixed order: items, pose, hit points, then
 * the removal of effects.
 */
#include "screens/multiplayer/PrepareRosterCharacter.h"

#include <memory>

#include "net/session/CharacterInstall.h"
#include "rules/CGameEffect.h"
#include "rules/CPlayerCharacter.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// The restoring spell effect that brings the hit points to their maximum.
constexpr int32_t RESTORE_EFFECT = 58;

}  // namespace

void PrepareRosterCharacter(CPlayerCharacter& character) {
    CWorld* world = character.world;
    if (world == nullptr) return;
    ReadyLobbyItems(character, world->GetActorList());
    PlaceInLobby(character);
    character.ApplySpellEffect(RESTORE_EFFECT, 0, 0, 0, 0, 0, 0, 0, false, true);
    // Runs after the restoring spell effect, so an effect which that leaves in the list is ended
    // too. Slots are emptied, not erased, hence the null test.
    for (std::unique_ptr<CGameEffect>& effect : character.gameEffects) {
        if (!effect) continue;
        effect->End(false);
        effect.reset();
    }
}
