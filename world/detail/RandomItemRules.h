#pragma once

#include <cstdint>

class CRandomDungeon;
class RandomLevelStrings;
class sMarkerRecord;

// Rules of the random level's composition for single items: the door
// models, the trap table, a door rebuilt as a wall, and what plain items,
// containers and effect generators become. Their random draws come from the
// process-wide generator and, for treasure, the dungeon's stream; texts they
// give an item are string-table texts entered into the level's strings.
namespace random_item_rules {

// The model of a plain item that may become a chest.
inline constexpr uint32_t CONTAINER_PLAIN_MODEL = 33;

// A door model (2, 3, 4, 6, 8, 9, 10, 12 or 13): draws rand() mod 13 + 1
// until the value is none of 1, 5, 7 and 11.
int32_t DrawDoorModel();
// The trap of a container at the difficulty: the trap table's row
// (difficulty - 6) / 10, kept within the table's 14 rows.
int8_t TrapForDifficulty(int32_t difficulty);
// Rewrites a door marker (an interactive item) as a wall: a thing of model
// "door1" standing where the door stood with its heading, look and tag,
// whose tag field holds the serial number. Other bytes stay.
void MakeWall(sMarkerRecord& door, uint32_t serial);
// A plain item by its model number and r = rand() mod 100: a new model and
// text, the flag and breakable bytes, or (model 33) a chest.
void ApplyPlainItemRules(sMarkerRecord& item, RandomLevelStrings& strings, CRandomDungeon& dungeon);
// Fills a container: a treasure picked from the stream, no encounter, a trap
// from the table when rand() is even; a container of model 33 becomes a
// chest of model 32.
void MakeContainer(sMarkerRecord& item, RandomLevelStrings& strings, CRandomDungeon& dungeon);
// An effect generator: false when it is left out (by its chance, or when
// rand() is odd); otherwise its effect is drawn from one of two tables and
// its text names the effect.
bool MakeEffectGenerator(sMarkerRecord& item, RandomLevelStrings& strings, int32_t difficulty);

}  // namespace random_item_rules
