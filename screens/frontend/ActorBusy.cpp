/*
 * Builds the busy packets as text and sends them through the network session, looked up again for
 * each report.
 */
#include "screens/frontend/ActorBusy.h"

#include <string>

#include "core/NetworkRole.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/sGameState.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

// Null outside a network game, so callers need just one test for both conditions.
cNetworkSession* Session() {
    if (!IsNetworkGame()) return nullptr;
    cSystemServices* services = GetSystemServices();
    return services != nullptr ? services->GetNetworkSession() : nullptr;
}

}  // namespace

void SendActorBusy(int32_t thingId, bool busy) {
    cNetworkSession* session = Session();
    if (session == nullptr) return;
    // Character 57 becoming busy gives "57 1", four bytes; the length sent leaves out the
    // terminating zero.
    const std::string text = std::to_string(thingId) + (busy ? " 1" : " 0");
    session->Send(cNetworkSession::NETPACKET_ACTOR_BUSY, 0, -1, text.data(), static_cast<uint32_t>(text.size()));
}

void SendLocalCharactersBusy(bool busy) {
    const sGameState* state = GetGameState();
    // Testing the session first spares a walk through the registry that would send nothing.
    if (Session() == nullptr || state == nullptr || state->world == nullptr) return;
    for (cRenderedThing* thing = state->world->GetActorList().GetFirst(); thing != nullptr; thing = thing->next) {
        if (thing->thingType == THING_TYPE_PLAYER_CHARACTER && thing->localControl != 0) {
            SendActorBusy(static_cast<int32_t>(thing->id), busy);
        }
    }
}
