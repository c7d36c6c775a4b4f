#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct sRandomDungeonState;

// The session's section of a saved network game, 84 little-endian bytes:
// campaign seed, current dungeon (-1 none), its current level (-1 none),
// difficulty, encounter seed, then per dungeon the low bytes of its deepest
// level and guardian word followed by two bytes of 255.
struct sNetSaveSection {
    static constexpr size_t SIZE = 84;
    static constexpr int DUNGEONS = 16;

    uint32_t campaignSeed = 0;
    int32_t currentDungeon = -1;
    int32_t currentLevel = -1;
    int32_t difficulty = 0;
    int32_t encounterSeed = 0;
    // Sign-extended from their stored bytes.
    std::array<int8_t, DUNGEONS> deepestLevel{};
    std::array<int8_t, DUNGEONS> guardian{};

    std::array<uint8_t, SIZE> Write() const;
    // The fields from SIZE bytes (always succeeds on SIZE bytes).
    void Read(const std::array<uint8_t, SIZE>& bytes);
    // The section of the campaign (null: no campaign, seed 0 and no
    // current dungeon) with the session's two values.
    static sNetSaveSection From(const sRandomDungeonState* campaign, int32_t difficulty, int32_t encounterSeed);
    // Whether the current dungeon is -1 or 0 .. DUNGEONS - 1 and, with a
    // dungeon, the level is one of the campaign's levels of that dungeon.
    bool IsInRange(const sRandomDungeonState& campaign) const;
};

// How a loaded section rebuilds the files of the current random level: the
// generator's arguments and the ways up and down.
struct sNetLevelRebuild {
    int32_t width = 0;
    int32_t height = 0;
    int32_t difficulty = 0;
    uint32_t encounterSeed = 0;
    uint32_t layoutSeed = 0;
    bool lastLevel = false;
    int32_t levelUp = 0;
    int32_t spawnUp = 0;
    int32_t levelDown = 0;
    int32_t spawnDown = 0;
};

// Difficulty of a rebuilt level: 6 .. 192.
int32_t ClampRebuildDifficulty(int32_t difficulty);
// The level a dungeon of the kind opens onto: 45 for kinds 0-3, 43 for
// 4-7, 44 for 8-11, 42 for any other.
int32_t DungeonEntranceLevel(int32_t kind);
// The rebuild of the campaign's current level (which must be in range).
sNetLevelRebuild PlanLevelRebuild(const sRandomDungeonState& campaign, int32_t difficulty, int32_t encounterSeed);
