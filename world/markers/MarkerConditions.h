#pragma once

#include <cstdint>

// Whether a marker may fire here and now.

// The kinds of a marker's condition slots.
enum ConditionKind : uint8_t {
    CONDITION_DIALOGUE_VARIABLE = 1,
    CONDITION_GAME_FLAG = 2,
    CONDITION_OBJECT_STATE = 3,
    CONDITION_TIME_OF_DAY = 4,
    CONDITION_CONVERSATION = 5,
};

// The three condition slots of a marker, each a kind, an 8-character name
// and a value: 1 dialogue variable, 2 encounter outcome, 5 conversation value
// and 3 object state test the conversation tables; 4 time of day holds, with
// value 1, from 3.0 to 21.0 hours of the world clock and, with any other
// value, outside that span; every other kind holds. True when all three hold.
bool CheckMarkerConditions(const uint8_t* record, float clockHours);
// Items, encounters and treasure piles: in a network game only the server
// fires them and tells the clients.
bool IsNetworkMarker(const uint8_t* record);
// False for a network marker on a client of a network game.
bool ShouldFireHere(const uint8_t* record);
