#pragma once

#include <cstdint>

#include "core/math/Vector3.h"
#include "things/cRenderedThing.h"

// What the steps of the AI's turn share: the steps, the tuning bytes they
// read, the actions they choose and the measures they use.
namespace turn_planning {

enum Step : uint8_t {
    STEP_IDLE = 0,
    STEP_CASTS = 1,
    STEP_RETREAT = 2,
    STEP_HEALING = 3,
    STEP_HELPING = 4,
    STEP_RANGE = 5,
    STEP_SCAN = 6,
    STEP_SHARE = 7,
    STEP_ATTACK_CHOICE = 8,
    STEP_APPROACH = 9,
    STEP_WALKING = 10,
    STEP_CAST = 11,
    STEP_WEAPON = 12,
    STEP_INTERACT = 13,
    STEP_WAIT = 14,
    STEP_FINISH = 15,
    STEP_APPROACH_CHOICE = 16,
};

// Entries of the actor's AI tuning bytes.
constexpr int32_t PREFERENCE_WEIGHT = 0;
constexpr int32_t PREFERENCE_HURT = 2;
constexpr int32_t PREFERENCE_FLEE = 3;
constexpr int32_t PREFERENCE_SHARE = 7;

// Actions the planning chooses.
constexpr int32_t ACTION_WEAPON = 0;
constexpr int32_t ACTION_ITEM_POWER = 3;
constexpr int32_t ACTION_FIRST_SPELL = 4;
constexpr int32_t ACTION_LAST_SPELL = 6;
constexpr int32_t ACTION_INTERACT = 7;
// The action is aimed at a thing.
constexpr int32_t ACTION_TARGET_THING = 4;

constexpr int32_t ABILITY_INTELLIGENCE = 3;
// The target scan that takes any side of the target.
constexpr int32_t SCAN_ANY_SIDE = 4;
constexpr float EYE_HEIGHT = 60.0f;
// World units per foot.
constexpr float FEET = 12.0f;

inline Vector3 PositionOf(const cRenderedThing& thing) {
    Vector3 position;
    thing.GetPosition(position);
    return position;
}

}  // namespace turn_planning
