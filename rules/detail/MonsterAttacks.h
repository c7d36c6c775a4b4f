#pragma once

#include <cstdint>

// What the monster's attack rules share: the kinds of its natural attacks,
// the least reach of a melee attack, a launcher's reach factor and the
// speed of a natural missile.
namespace monster_attacks {

// Kinds of a natural attack: melee, ranged, or with a carried weapon.
constexpr uint8_t ATTACK_MELEE = 0;
constexpr uint8_t ATTACK_RANGED = 1;
constexpr uint8_t ATTACK_WITH_WEAPON = 2;
// A melee attack reaches at least this far (feet).
constexpr int32_t LEAST_REACH = 9;
// A launcher or thrown weapon carried by a monster reaches this many times
// its item reach.
constexpr int32_t LAUNCHER_REACH_FACTOR = 5;
// Units per millisecond of a natural missile.
constexpr float NATURAL_MISSILE_SPEED = 0.3f;

}  // namespace monster_attacks
