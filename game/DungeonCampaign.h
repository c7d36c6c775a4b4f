#pragma once

#include <cstdint>

struct sRandomDungeonState;

// The first of the four multiplayer maps (levels 42 to 45).
inline constexpr int32_t FIRST_MULTIPLAYER_MAP = 42;

// The level and start point that the ways up and down of a campaign
// dungeon's depth lead to.
struct sDungeonWays {
    int32_t upLevel = 0;
    int32_t upMarker = 0;
    int32_t downLevel = 0;
    int32_t downMarker = 0;
};

// The level a campaign dungeon leads out to, by its base value: 45 for 0-3,
// 43 for 4-7, 44 for 8-11, 42 for any other value.
int32_t DungeonExitLevel(int32_t baseValue);

// The ways of the depth entered: entering the dungeon from a level (whose id
// is previousLevel), a middle depth, the last depth (whose way down leaves
// the dungeon) and depth 0 reached again from below (whose way up leaves
// it).
sDungeonWays DungeonCampaignWays(bool entering, int32_t depth, bool last, bool cameFromBelow, int32_t previousLevel,
                                 int32_t baseValue);

// What a network game adds to the difficulty of a level: 18 on level 42, 6
// on 43, 12 on 44, nothing on any other.
int32_t MultiplayerMapDifficultyBonus(int32_t levelId);

// The slot of the object-state file that keeps a level's states: the level
// id in a single-player game. A network game keeps the multiplayer maps in
// slots 0 to 3, the random level outside the campaign in slot 3, and each
// depth of a campaign dungeon in slot 4 + 5 x dungeon + depth.
int32_t ObjectStateSlotOf(int32_t levelId, bool network, const sRandomDungeonState* campaign);
