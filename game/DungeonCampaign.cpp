/*
 * Works out where a random dungeon's ways lead, how hard a multiplayer level is and which
 * object-state slot a level uses. The functions keep no state: each result follows from the
 * arguments, and DungeonCampaignWays takes its way out from DungeonExitLevel.
 */
#include "game/DungeonCampaign.h"

#include "core/LevelInfo.h"
#include "world/sRandomDungeonState.h"

namespace {

// The start points of the random dungeon's ways: 0 at the way up, 1 at the
// way down.
constexpr int32_t AT_WAY_UP = 0;
constexpr int32_t AT_WAY_DOWN = 1;
constexpr int32_t NETWORK_RANDOM_SLOT = 3;
constexpr int32_t NETWORK_DUNGEON_SLOTS = 4;
constexpr int32_t SLOTS_PER_DUNGEON = 5;

}  // namespace

int32_t DungeonExitLevel(int32_t baseValue) {
    if (baseValue >= 0 && baseValue <= 3) return 45;
    if (baseValue >= 4 && baseValue <= 7) return 43;
    if (baseValue >= 8 && baseValue <= 11) return 44;
    return 42;
}

int32_t MultiplayerMapDifficultyBonus(int32_t levelId) {
    switch (levelId) {
        case 42: return 18;
        case 43: return 6;
        case 44: return 12;
        default: return 0;
    }
}

sDungeonWays DungeonCampaignWays(bool entering, int32_t depth, bool last, bool cameFromBelow, int32_t previousLevel,
                                 int32_t baseValue) {
    // These defaults suit a middle depth: going up arrives at the way down of the depth above,
    // going down at the way up of the one below.
    sDungeonWays ways{RANDOM_LEVEL, AT_WAY_DOWN, RANDOM_LEVEL, AT_WAY_UP};
    if (entering) {
        ways.upLevel = previousLevel;
        ways.upMarker = baseValue;
    } else if (depth == 0 && cameFromBelow && !last) {
        ways.upLevel = DungeonExitLevel(baseValue);
        ways.upMarker = baseValue;
    }
    // Tested apart from entering, so a dungeon of one depth gets both changes: up returns to
    // previousLevel, and with base value 5 down leads to level 43, start point 5.
    if (last) {
        ways.downLevel = DungeonExitLevel(baseValue);
        ways.downMarker = baseValue;
    }
    return ways;
}

int32_t ObjectStateSlotOf(int32_t levelId, bool network, const sRandomDungeonState* campaign) {
    if (!network) return levelId;
    if (levelId != RANDOM_LEVEL) return levelId - FIRST_MULTIPLAYER_MAP;
    const sRandomDungeonSite* site = campaign != nullptr ? campaign->CurrentSite() : nullptr;
    if (site == nullptr) return NETWORK_RANDOM_SLOT;
    // Dungeon 2 at depth 3 gives 4 + 5 x 2 + 3 = 17. Depths must stay within 0 to 4, or they run
    // into the next dungeon's slots.
    return NETWORK_DUNGEON_SLOTS + SLOTS_PER_DUNGEON * campaign->currentSite + site->currentLevel;
}
