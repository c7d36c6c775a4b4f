#pragma once

#include "world/markers/sEncounterRecord.h"

// An encounter group of a level: up to 12 monsters the game master places
// together. Spawning and removing groups is not built yet; what exists is
// the monster-count roll that network games make on random-dungeon
// encounter records before anything uses them.
class CEncounter {
public:
    // Fills a random-dungeon encounter record with monsters and rolls how
    // many of them to place. The random dungeon cannot fill records yet, so
    // the roll is refused (false, logged) and the record stays as it was.
    static bool RollMonsterCount(sEncounterRecord& record);
};
