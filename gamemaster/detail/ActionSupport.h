#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/math/Vector3.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

class CBrelActor;

// What the action referee's steps share: its panel lines, its approvals,
// positions and the spell failure of worn items.

// Action kinds of GAMEMESSAGE_ACTION.
enum ActionKind : int32_t {
    ACTION_SKILL = 1,
    ACTION_EQUIP = 2,
    ACTION_ITEM_POWER = 3,
    ACTION_ARCANE_SPELL = 4,
    ACTION_DIVINE_SPELL = 5,
    ACTION_MONSTER_ABILITY = 6,
    ACTION_INTERACT = 7,
};

// Target kinds of an action: a thing, or a point in whole world units.
constexpr int32_t TARGET_THING = 4;
constexpr int32_t TARGET_POINT = 8;
// Texts both kinds of steps show.
constexpr int32_t TEXT_OUT_OF_RANGE = 279;
constexpr int32_t TEXT_ARMOUR_FAILURE = 343;
constexpr int32_t TEXT_TRAP_FIRED = 267;
constexpr float FEET = 12.0f;

// A line of the message panel headed by the thing's name (0 none), with a
// number the text may show and its display time (0 the usual).
void LogLine(int32_t text, int32_t thingId, int32_t number = 0, int32_t time = 0);
// The action sent back to the actor, which carries it out.
void ApproveAction(int32_t actorId, std::initializer_list<int32_t> words, uint32_t delay = 0);
Vector3 PositionOf(const cRenderedThing& thing);
float Distance(const Vector3& a, const Vector3& b);
// The spell-failure chances of the actor's equipped items, added up.
int32_t EquippedSpellFailure(const CBrelActor& actor);
// Whether an armour failure chance takes the spell: a d100 below it.
bool IsLostToArmour(int32_t failure);

// The player-character and creature runs of the registry, in order; visit
// returns false to stop.
template <class Visit>
void ForEachCreature(CWorld& world, Visit visit) {
    for (int32_t type : {THING_TYPE_PLAYER_CHARACTER, THING_TYPE_CREATURE, THING_TYPE_MONSTER}) {
        for (cRenderedThing* thing = world.GetActorList().GetFirstOfType(type);
             thing != nullptr && thing->thingType == type; thing = thing->next) {
            if (!visit(*thing)) return;
        }
    }
}
