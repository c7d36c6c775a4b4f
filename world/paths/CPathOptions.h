#pragma once

#include <cstdint>

// The seven yes/no options of the clear-walk test (each 0 or 1).
struct CPathOptions {
    // Characters, creatures and monsters are no obstacles.
    uint8_t creaturesPass = 0;
    // The level's collision map is not tested.
    uint8_t skipLevel = 0;
    // Things that are party members together with the mover are no
    // obstacles; callers set it from the path's pass-party flag.
    uint8_t partyPasses = 0;
    // The centre line is tested against the level's walls only.
    uint8_t wallsOnly = 0;
    // The target is an obstacle like any other thing, and hits inside it are
    // not excused.
    uint8_t targetBlocks = 0;
    // No relief for a thing that already overlaps the start.
    uint8_t noStartRelief = 0;
    // Things are not tested.
    uint8_t skipThings = 0;

    // Every option off.
    void Clear() { *this = CPathOptions(); }
};
