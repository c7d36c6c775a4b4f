#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/ItemTables.h"

namespace forge {

// Every weapon of the demo threatens a critical hit on a natural 20, and a
// confirmed one rolls its damage twice.
inline constexpr uint8_t DEMO_CRITICAL_THREAT = 20;
inline constexpr uint8_t DEMO_CRITICAL_MULTIPLIER = 2;

// The starting equipment of new characters (every item id of the starting
// table that the demo's item table lacks): weapons, armour, provisions and a
// healing draught, appended to the item records with their names appended
// to the item names (each record's name lines are its name's index).
void AddDemoStartingItems(std::vector<sItemRecord>& items, std::vector<std::string>& names);

}  // namespace forge
