#pragma once

#include <array>
#include <cstdint>

#include "core/math/Vector3.h"

class CBrelActor;
class CVisualEffect;
class cFileHandle;

// One timed condition on one rules actor. So far it carries its record (type,
// timing, the parameter its creator gave, caster, area members, point) and
// its holder, answers its typed bonuses and is saved and loaded with its
// holder; effects do not run yet.
class CGameEffect {
public:
    static constexpr int AFFECTED_COUNT = 30;

    CGameEffect();
    explicit CGameEffect(int16_t effectType);

    // Writes the 180-byte record, the words of its references as zero;
    // false when the write fails.
    bool SaveFile(cFileHandle* file) const;
    // Reads the record of a save of the version (176 bytes before version
    // 30) into the effect; its references stay as they are. False, the
    // effect untouched, on a short read.
    bool LoadFile(cFileHandle* file, int32_t saveVersion);

    // The effect's contribution to a typed bonus of a kind and bonus type:
    // the entries of its type's row with that bonus type, where entry 0
    // takes the effect's parameter when the creator gave one (its value
    // counts for its kind). Kind 17 counts for each saving throw (14-16) and
    // kind 21 for attack and damage (18, 19). A row restricted to an
    // opponent's creature type gives nothing unless the holder's current
    // opponent has it. 0 for an ended effect.
    int8_t GetBonus(int32_t kind, int32_t type) const;

    // Spell effect that created the effect, -1 none.
    int16_t sourceSpellEffect = -1;
    // Row of the effect-type table; -1 when the effect has ended.
    int16_t type = -1;
    // Milliseconds since the last periodic action and since the start.
    float periodTimer = 0.0f;
    float elapsed = 0.0f;
    // Rounds; 0 or less never runs out.
    int32_t duration = 0;
    // The actor holding the effect.
    CBrelActor* target = nullptr;
    // Parameter kind (-1 none) and value given by the creator.
    int8_t paramKind = -1;
    int8_t paramValue = 0;
    // A suspended effect does not tick.
    uint8_t suspended = 0;
    // The effect's visual effect, held in the holder's visual-effect slots.
    CVisualEffect* visualEffect = nullptr;
    // The thing that caused the effect, and its caster level.
    int32_t casterId = -1;
    int32_t casterLevel = 0;
    // Actors inside an area effect; -1 free.
    std::array<int32_t, AFFECTED_COUNT> affectedIds;
    // Centre point given at creation.
    Vector3 point;
    // The game was in combat when the effect started.
    uint8_t beganInCombat = 0;
};
