/*
 * Gives the rules one place to read the global game state and reach the game's services. Nothing
 * is cached: the pointers are fetched anew on each call, so a result reflects the moment it was
 * asked for. Lookups build on each other, the fight and the active actor coming from the game
 * master and that from the game state, so a missing link ends in null, false or -1 instead of a
 * crash.
 */
#include "rules/detail/RulesContext.h"

#include <cstdio>

#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "things/cThingRelations.h"
#include "world/CWorld.h"

namespace rules_context {

namespace {

constexpr int TEXT_SIZE = 256;

bool IsWhite(int32_t red, int32_t green, int32_t blue) { return red == 255 && green == 255 && blue == 255; }

}  // namespace

bool IsCombatRunning() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->combatState == COMBAT_STATE_COMBAT;
}

// Not the opposite of IsCombatRunning: without a game state, or in another game mode outside
// combat, both are false.
bool IsPlayingOutsideCombat() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->combatState == COMBAT_STATE_NONE && state->gameMode == GAME_MODE_PLAY;
}

CGameMaster* GetGameMaster() {
    const sGameState* state = GetGameState();
    return state != nullptr ? state->gameMaster : nullptr;
}

CCombatSession* GetCombat() {
    CGameMaster* master = GetGameMaster();
    // Points into the game master, so it is valid only as long as that object and is not the
    // caller's to delete.
    return master != nullptr ? &master->combat : nullptr;
}

cActorList* GetMainThings() {
    const sGameState* state = GetGameState();
    return state != nullptr && state->world != nullptr ? &state->world->GetActorList() : nullptr;
}

int32_t GetActiveActor() {
    const CGameMaster* master = GetGameMaster();
    return master != nullptr ? master->GetCurrentCombatant() : -1;
}

bool AreEnemies(int32_t a, int32_t b) {
    const cThingRelations* relations = GetThingRelations();
    return relations != nullptr && relations->AreEnemies(a, b);
}

bool IsEnemyInReach(int32_t a, int32_t b) {
    const cThingRelations* relations = GetThingRelations();
    return relations != nullptr && relations->IsEnemyInReach(a, b);
}

void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, const Message& message) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    // The delay and network flag sit between p6 and p7 in this call, unlike in Message.
    queue->PostMessage(senderType, senderId, recipientType, recipientId, message.code, message.p1, message.p2,
                       message.p3, message.p4, message.p5, message.p6, message.delay, message.network, message.p7,
                       message.p8, message.p9, 0, 0);
}

void FloatString(cRenderedThing& thing, int32_t number, int32_t red, int32_t green, int32_t blue) {
    char text[TEXT_SIZE] = {};
    // A missing text 5012 therefore floats as "5012".
    if (GetString(number, text, TEXT_SIZE) == 0) std::snprintf(text, sizeof text, "%d", number);
    // The last argument is true for every colour except pure white.
    thing.ShowFloatingText(text, red, green, blue, !IsWhite(red, green, blue));
}

void FloatNumber(cRenderedThing& thing, int32_t value, int32_t red, int32_t green, int32_t blue) {
    // Ample for any 32-bit value, which needs at most 11 characters and the terminator.
    char text[32] = {};
    std::snprintf(text, sizeof text, "%d", value);
    thing.ShowFloatingText(text, red, green, blue, !IsWhite(red, green, blue));
}

}  // namespace rules_context
