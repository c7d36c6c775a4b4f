#pragma once

#include <cstdint>

class CBrelActor;

// One timed condition on one rules actor. So far it carries its type, the
// parameter its creator gave and its holder, and answers its typed bonuses;
// effects do not run yet.
class CGameEffect {
public:
    CGameEffect();
    explicit CGameEffect(int16_t effectType);

    // The effect's contribution to a typed bonus of a kind and bonus type:
    // the entries of its type's row with that bonus type, where entry 0
    // takes the effect's parameter when the creator gave one (its value
    // counts for its kind). Kind 17 counts for each saving throw (14-16) and
    // kind 21 for attack and damage (18, 19). A row restricted to an
    // opponent's creature type gives nothing unless the holder's current
    // opponent has it. 0 for an ended effect.
    int8_t GetBonus(int32_t kind, int32_t type) const;

    // Row of the effect-type table; -1 when the effect has ended.
    int16_t type = -1;
    // Parameter kind (-1 none) and value given by the creator.
    int8_t paramKind = -1;
    int8_t paramValue = 0;
    // The actor holding the effect.
    CBrelActor* target = nullptr;
};
