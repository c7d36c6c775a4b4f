/*
 * Converts the session's part of a network save between fields and bytes, and works out how the
 * current random level is rebuilt. From gathers the values out of the campaign, Write and Read
 * mirror each other field by field, and IsInRange compares loaded values with a campaign.
 * PlanLevelRebuild takes sizes and the layout seed from the campaign and just the difficulty and
 * encounter seed from its caller.
 */
#include "net/session/NetSaveSection.h"

#include <algorithm>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "world/sRandomDungeonState.h"

namespace {

constexpr int32_t MIN_DIFFICULTY = 6;
constexpr int32_t MAX_DIFFICULTY = 192;
// The random level's id and its marker numbers for the ways up and down.
constexpr int32_t RANDOM_LEVEL = 3;
constexpr int32_t MARKER_FROM_ABOVE = 0;
constexpr int32_t MARKER_FROM_BELOW = 1;

}  // namespace

// Five words and 16 groups of four bytes make 20 + 64 = 84 bytes, exactly SIZE. A new field needs
// SIZE and Read changed with it.
std::array<uint8_t, sNetSaveSection::SIZE> sNetSaveSection::Write() const {
    ByteWriter writer;
    writer.U32(campaignSeed);
    writer.I32(currentDungeon);
    writer.I32(currentLevel);
    writer.I32(difficulty);
    writer.I32(encounterSeed);
    for (int index = 0; index < DUNGEONS; ++index) {
        writer.I8(deepestLevel[static_cast<size_t>(index)]);
        writer.I8(guardian[static_cast<size_t>(index)]);
        writer.U8(255);
        writer.U8(255);
    }
    std::array<uint8_t, SIZE> bytes{};
    std::copy_n(writer.Data().begin(), SIZE, bytes.begin());
    return bytes;
}

void sNetSaveSection::Read(const std::array<uint8_t, SIZE>& bytes) {
    ByteReader reader(bytes.data(), bytes.size());
    campaignSeed = reader.U32();
    currentDungeon = reader.I32();
    currentLevel = reader.I32();
    difficulty = reader.I32();
    encounterSeed = reader.I32();
    for (int index = 0; index < DUNGEONS; ++index) {
        deepestLevel[static_cast<size_t>(index)] = reader.I8();
        guardian[static_cast<size_t>(index)] = reader.I8();
        // Steps over the two filler bytes, so that the next dungeon starts at its own group.
        reader.Skip(2);
    }
}

sNetSaveSection sNetSaveSection::From(const sRandomDungeonState* campaign, int32_t difficulty, int32_t encounterSeed) {
    sNetSaveSection section;
    section.difficulty = difficulty;
    section.encounterSeed = encounterSeed;
    if (campaign == nullptr) return section;
    section.campaignSeed = static_cast<uint32_t>(campaign->worldSeed);
    section.currentDungeon = campaign->currentSite;
    const sRandomDungeonSite* site = campaign->CurrentSite();
    section.currentLevel = site != nullptr ? site->currentLevel : -1;
    for (int index = 0; index < DUNGEONS; ++index) {
        const sRandomDungeonSite& each = campaign->sites[static_cast<size_t>(index)];
        // Keeps the low byte alone: 200 is stored as -56, while -1 stays -1.
        section.deepestLevel[static_cast<size_t>(index)] = static_cast<int8_t>(each.deepestLevel & 0xFF);
        section.guardian[static_cast<size_t>(index)] = static_cast<int8_t>(each.guardianEncounter & 0xFF);
    }
    return section;
}

bool sNetSaveSection::IsInRange(const sRandomDungeonState& campaign) const {
    // Without a dungeon there is no level to check, so currentLevel is ignored.
    if (currentDungeon == -1) return true;
    if (currentDungeon < 0 || currentDungeon >= DUNGEONS) return false;
    const sRandomDungeonSite& site = campaign.sites[static_cast<size_t>(currentDungeon)];
    // With a levelCount of 5 the levels 0 to 4 pass; MAX_LEVELS caps the index even if levelCount
    // is larger.
    return currentLevel >= 0 && currentLevel < site.levelCount && currentLevel < sRandomDungeonSite::MAX_LEVELS;
}

int32_t ClampRebuildDifficulty(int32_t difficulty) { return std::clamp(difficulty, MIN_DIFFICULTY, MAX_DIFFICULTY); }

int32_t DungeonEntranceLevel(int32_t kind) {
    if (kind >= 0 && kind <= 3) return 45;
    if (kind >= 4 && kind <= 7) return 43;
    if (kind >= 8 && kind <= 11) return 44;
    return 42;
}

// Dereferences the current site and indexes its levels without a check, so the campaign must stand
// in a dungeon on an existing level.
sNetLevelRebuild PlanLevelRebuild(const sRandomDungeonState& campaign, int32_t difficulty, int32_t encounterSeed) {
    const sRandomDungeonSite& site = *campaign.CurrentSite();
    const sRandomDungeonLevel& level = site.levels[static_cast<size_t>(site.currentLevel)];
    sNetLevelRebuild plan;
    plan.width = site.width;
    plan.height = site.height;
    plan.difficulty = ClampRebuildDifficulty(difficulty);
    plan.encounterSeed = static_cast<uint32_t>(encounterSeed);
    plan.layoutSeed = static_cast<uint32_t>(level.layoutSeed);
    plan.lastLevel = site.currentLevel == site.levelCount - 1;
    const int32_t kind = site.siteIndex;
    const int32_t entrance = DungeonEntranceLevel(kind);
    // The way down from the last level leads out of the dungeon: kind 5 gives level 43 with spawn
    // 5.
    if (plan.lastLevel) {
        plan.levelUp = RANDOM_LEVEL;
        plan.spawnUp = MARKER_FROM_BELOW;
        plan.levelDown = entrance;
        plan.spawnDown = kind;
    } else if (site.currentLevel == 0) {
        // The first level is left upwards through the entrance: kind 9 gives level 44 with spawn
        // 9.
        plan.levelUp = entrance;
        plan.spawnUp = kind;
        plan.levelDown = RANDOM_LEVEL;
        plan.spawnDown = MARKER_FROM_ABOVE;
    } else {
        // In between both ways stay in the random level: going up arrives at the marker from
        // below, going down at the one from above.
        plan.levelUp = RANDOM_LEVEL;
        plan.spawnUp = MARKER_FROM_BELOW;
        plan.levelDown = RANDOM_LEVEL;
        plan.spawnDown = MARKER_FROM_ABOVE;
    }
    return plan;
}
