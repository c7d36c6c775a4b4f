/*
 * Turns short word lists into calls on the message manager and looks up things, actors and
 * encounter records by id. PostToThing and PostToGame only fix the addresses and hand over to
 * Post, where the words are laid out. The lookups report failure through null or false, so callers
 * must test the result.
 */
#include "gamemaster/detail/GameMasterMessages.h"

#include "core/GameMessageAddress.h"
#include "core/cMessageManager.h"
#include "rules/CBrelActor.h"
#include "things/cActorList.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

namespace {

// The owner word the rules give the messages they post.
constexpr int32_t RULES_OWNER = 0;
// PostMessage takes six of these words before the delay and the other three after the network
// flag.
constexpr size_t WORD_COUNT = 9;

}  // namespace

void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
          std::initializer_list<int32_t> words, uint32_t delay, bool network) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    int32_t p[WORD_COUNT] = {};
    size_t n = 0;
    for (int32_t word : words) {
        // Words past the ninth are dropped without notice; {5, 7} arrives as p[0] = 5, p[1] = 7
        // and seven zeros.
        if (n == WORD_COUNT) break;
        p[n++] = word;
    }
    queue->PostMessage(senderType, senderId, recipientType, recipientId, code, p[0], p[1], p[2], p[3], p[4], p[5],
                       delay, network, p[6], p[7], p[8], 0, RULES_OWNER);
}

void PostToThing(int32_t thingId, int32_t code, std::initializer_list<int32_t> words, uint32_t delay) {
    Post(ADDRESS_GAME_MASTER, 0, ADDRESS_THING, thingId, code, words, delay);
}

void PostToGame(int32_t code, std::initializer_list<int32_t> words, uint32_t delay) {
    Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, code, words, delay);
}

cRenderedThing* FindThing(CWorld& world, int32_t id) { return world.GetActorList().FindById(static_cast<ThingId>(id)); }

bool ReadEncounterRecord(CWorld* world, int32_t number, sEncounterRecord& record) {
    CMarkerManager* markers = world != nullptr ? world->GetMarkerManager() : nullptr;
    return markers != nullptr && markers->GetEncounterData(number, record);
}

// A cast of null gives null, so an unknown id and a thing that is no actor look the same to the
// caller.
CBrelActor* FindActor(CWorld& world, int32_t id) { return dynamic_cast<CBrelActor*>(FindThing(world, id)); }

bool IsUp(const CBrelActor& actor) { return actor.GetHitPoints() >= 1; }

