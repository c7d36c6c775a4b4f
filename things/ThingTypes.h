#pragma once

#include <cstdint>

// Thing types: the kind of a world object, which is also the leading part of
// its thing id. Types 1 and 9 are never used.
enum ThingType : int32_t {
    THING_TYPE_SCENERY = 0,
    THING_TYPE_PLAYER_CHARACTER = 2,
    THING_TYPE_CREATURE = 3,
    THING_TYPE_MONSTER = 4,
    THING_TYPE_MISSILE = 5,
    THING_TYPE_EQUIPMENT = 6,
    THING_TYPE_TREASURE = 7,
    THING_TYPE_INTERACTIVE_ITEM = 8,
    // Kept at a level change, never picked and never collided with (the
    // game object's cache things).
    THING_TYPE_CACHE = 10,
};

// Thing ids: type x THING_ID_TYPE_FACTOR + serial, serials from 1. Ids 0 and
// THING_ID_NONE (-1 as a signed word) name no thing.
using ThingId = uint32_t;
constexpr ThingId THING_ID_TYPE_FACTOR = 100000000;
constexpr ThingId THING_ID_NONE = 0xFFFFFFFFu;
// Types 0 to 10 have a place in the registry.
constexpr int32_t THING_TYPE_COUNT = 11;

// The type an id encodes (id / THING_ID_TYPE_FACTOR).
constexpr uint32_t ThingTypeOfId(ThingId id) { return id / THING_ID_TYPE_FACTOR; }
// The serial part of an id (id mod THING_ID_TYPE_FACTOR).
constexpr uint32_t ThingSerialOfId(ThingId id) { return id % THING_ID_TYPE_FACTOR; }
constexpr ThingId MakeThingId(int32_t type, uint32_t serial) {
    return static_cast<ThingId>(type) * THING_ID_TYPE_FACTOR + serial;
}
constexpr bool IsNoThing(ThingId id) { return id == 0 || id == THING_ID_NONE; }

// Player characters, creatures and monsters: the things that act by the rules
// and walk as figures.
constexpr bool IsCreatureType(int32_t type) {
    return type == THING_TYPE_PLAYER_CHARACTER || type == THING_TYPE_CREATURE || type == THING_TYPE_MONSTER;
}
// The rules actors: creatures and interactive items.
constexpr bool IsActorType(int32_t type) { return IsCreatureType(type) || type == THING_TYPE_INTERACTIVE_ITEM; }
