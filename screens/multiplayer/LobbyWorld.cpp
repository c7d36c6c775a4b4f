/*
 * Finds the lobby's world, its registry and its player characters afresh from the global game
 * state on each call, keeping no pointer between calls. The lookups build on each other, from
 * LobbyWorld through LobbyRegistry to the two character searches, and a null at one stage passes
 * on to the next.
 */
#include "screens/multiplayer/LobbyWorld.h"

#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "rules/CPlayerCharacter.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

bool IsLobbyHost() {
    const cSystemServices* services = GetSystemServices();
    return services != nullptr && services->IsServer();
}

CWorld* LobbyWorld() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->world : nullptr;
}

cActorList* LobbyRegistry() {
    CWorld* world = LobbyWorld();
    return world != nullptr ? &world->GetActorList() : nullptr;
}

CPlayerCharacter* LobbyCharacterAt(int32_t index) {
    const cActorList* registry = LobbyRegistry();
    if (registry == nullptr || index < 0) return nullptr;
    cRenderedThing* thing = registry->GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
    for (int32_t n = 0; thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; ++n) {
        // With two characters in the run, index 1 is reached after one step, while index 2 runs
        // off the end and gives null.
        if (n == index) return dynamic_cast<CPlayerCharacter*>(thing);
        thing = thing->next;
    }
    return nullptr;
}

CPlayerCharacter* LobbyCharacter(uint32_t id) {
    const cActorList* registry = LobbyRegistry();
    cRenderedThing* thing = registry != nullptr ? registry->FindById(id) : nullptr;
    // An id can name a thing of another type, so the type is tested before the cast.
    return thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER ? dynamic_cast<CPlayerCharacter*>(thing)
                                                                                : nullptr;
}

std::string SlotText(std::string_view text) {
    // A text shorter than the limit, even an empty one, comes back whole.
    return std::string(text.substr(0, CArbitrateInterface::SLOT_TEXT_LENGTH));
}
