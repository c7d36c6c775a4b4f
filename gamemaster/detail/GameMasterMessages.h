#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/NetworkRole.h"
#include "core/WholeUnits.h"

class CBrelActor;
class CWorld;
class cRenderedThing;
class sEncounterRecord;

// What the referee's rules share for talking to the rest of the game: posts
// with the network flag (the rules pass owner 0), the kind of game running
// on this machine, and things of a world by id.

// Posts p1, p2, ... from the words (missing words are 0) with the delay.
void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code,
          std::initializer_list<int32_t> words, uint32_t delay = 0, bool network = true);
// From the game master (14, 0) to a thing (2, id).
void PostToThing(int32_t thingId, int32_t code, std::initializer_list<int32_t> words, uint32_t delay = 0);
// From the game master (14, 0) to the game object (6, 0).
void PostToGame(int32_t code, std::initializer_list<int32_t> words, uint32_t delay = 0);

// The thing of the id in the world's registry, null for none (ids 0, -1).
cRenderedThing* FindThing(CWorld& world, int32_t id);
// The same when it is a rules actor, null otherwise.
CBrelActor* FindActor(CWorld& world, int32_t id);
// Copies encounter record number of the world's level; false when there is
// no world, no marker data or no such record.
bool ReadEncounterRecord(CWorld* world, int32_t number, sEncounterRecord& record);
// Current plus temporary hit points of 1 or more.
bool IsUp(const CBrelActor& actor);
