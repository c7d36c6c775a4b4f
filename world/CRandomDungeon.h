#pragma once

#include <memory>

struct sRandomDungeonState;

// The random dungeon generator's module. So far it keeps the campaign state;
// levels are not generated yet.
class CRandomDungeon {
public:
    // Frees the campaign state and clears the global reference; false when
    // there was none.
    static bool FreeCampaignState();
};

// The campaign state of the random dungeon, null when no campaign runs.
extern std::unique_ptr<sRandomDungeonState> spRandomWorld;
