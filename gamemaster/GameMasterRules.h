#pragma once

#include <cstdint>

#include "core/math/Vector3.h"

// The referee's small rules functions that the rest of the rules share:
// caster levels, armour check penalties, monster immunities and the spell
// range tests.

class CBrelActor;
class cRenderedThing;

// The caster level an actor's classes give: its level in the arcane class
// for arcane spells, otherwise its highest level of the three divine classes.
int32_t ClassCasterLevel(const CBrelActor& actor, int32_t casterKind);

// The armour check penalties of the actor's equipped items, but no milder
// than the check penalty of its load.
int32_t ArmourCheckPenalty(const CBrelActor& actor);

// Whether a thing is a monster immune to what is being resolved against it:
// its record's quality mask against the descriptor or type mask it holds as
// its opponent's. False for every thing that is no monster.
bool IsMonsterImmune(const cRenderedThing* thing);
// Whether a monster's quality mask makes it immune to a spell's descriptor
// mask (or an attacker's type mask): true at the first of the twelve
// quality/descriptor bit pairs that are both set.
bool IsImmuneToDescriptor(uint32_t qualityMask, uint64_t descriptorMask);

// Whether two points lie within reach of a spell: range x 12 is at least
// their distance.
bool IsDistanceInSpellRange(const Vector3& a, const Vector3& b, int32_t casterKind, int32_t spellNumber,
                            int32_t casterLevel);
// Whether a point and a thing of the game's world lie within reach of a
// spell: the thing's model radius + range x 12 is at least the distance
// between the point and the thing's position. False when the thing is gone.
bool IsPointInSpellRange(const Vector3& point, int32_t thingId, int32_t casterKind, int32_t spellNumber,
                         int32_t casterLevel);
// The same test with the thing's position and radius given.
bool IsPointInSpellRangeOf(const Vector3& point, const Vector3& casterPosition, float casterRadius,
                           int32_t casterKind, int32_t spellNumber, int32_t casterLevel);
