#pragma once

#include <cstdint>

class CCombatSession;
class CGameMaster;
class cActorList;
class cRenderedThing;

// What the rules read of the game around them: the fight, the main world's
// registry, the thing relations, and messages and floating texts. Each
// answers the neutral value when the game state or the services are missing
// (tests, start-up). The network role comes from core/NetworkRole.h.
namespace rules_context {

// A fight runs (the game state's combat state is 1).
bool IsCombatRunning();
// Combat state and game mode both 0: effects run in real time.
bool IsPlayingOutsideCombat();
// The game master and its fight; null when there is none.
CGameMaster* GetGameMaster();
CCombatSession* GetCombat();
// The main world's registry, null without a world.
cActorList* GetMainThings();
// The actor whose combat turn it is, -1 when none.
int32_t GetActiveActor();
// Whether b is hostile to a, by the game object's relations.
bool AreEnemies(int32_t a, int32_t b);
// Whether b is an enemy of a within reach of it, up and not disabled.
bool IsEnemyInReach(int32_t a, int32_t b);

// A message with its parameters; unset ones are 0.
struct Message {
    int32_t code = 0;
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
    int32_t p4 = 0;
    int32_t p5 = 0;
    int32_t p6 = 0;
    int32_t p7 = 0;
    int32_t p8 = 0;
    int32_t p9 = 0;
    uint32_t delay = 0;
    bool network = false;
};
// Posts the message from the sender's address to the recipient's; nothing
// without a message queue.
void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, const Message& message);

// Shows a string-table text floating over the thing in the colour; the
// number itself when the table has no such text.
void FloatString(cRenderedThing& thing, int32_t number, int32_t red, int32_t green, int32_t blue);
// Shows a formatted number floating over the thing.
void FloatNumber(cRenderedThing& thing, int32_t value, int32_t red, int32_t green, int32_t blue);

}  // namespace rules_context
