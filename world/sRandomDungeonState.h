#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One level of a random dungeon site: where the party arrives from the level
// above and the cell that leads down, and the seed of its layout.
struct sRandomDungeonLevel {
    int32_t enterColumn = 0;
    int32_t enterRow = 0;
    int32_t exitColumn = 0;
    int32_t exitRow = 0;
    int32_t layoutSeed = 0;
};

// One dungeon site of the campaign.
struct sRandomDungeonSite {
    static constexpr int MAX_LEVELS = 4;

    int32_t siteIndex = 0;
    // Level of this site the party is on, 0 the first; -1 not entered.
    int32_t currentLevel = -1;
    int32_t deepestLevel = 0;
    int32_t width = 6;
    int32_t height = 6;
    int32_t levelCount = 2;
    // -2 not placed yet, the encounter number once placed, -1 defeated.
    int32_t guardianEncounter = -2;
    std::array<sRandomDungeonLevel, MAX_LEVELS> levels{};
};

// The random dungeon's campaign state: the campaign's seed and its sixteen
// dungeon sites. It lives for the whole campaign.
struct sRandomDungeonState {
    static constexpr int32_t TAG = 66;
    static constexpr int SITE_COUNT = 16;

    int32_t tag = TAG;
    int32_t worldSeed = 0;
    // The site whose levels the party is in, -1 outside every site.
    int32_t currentSite = -1;
    std::array<sRandomDungeonSite, SITE_COUNT> sites{};

    // The site the party is in; null outside every site (or for a current
    // site outside the table).
    sRandomDungeonSite* CurrentSite() {
        return currentSite >= 0 && currentSite < SITE_COUNT ? &sites[static_cast<size_t>(currentSite)] : nullptr;
    }
    const sRandomDungeonSite* CurrentSite() const {
        return currentSite >= 0 && currentSite < SITE_COUNT ? &sites[static_cast<size_t>(currentSite)] : nullptr;
    }
    // Site numbers and levels arrive in level requests and saved sessions,
    // so every write is checked. A site 0 .. SITE_COUNT - 1, or -1 to leave
    // every site; false, nothing changed, otherwise.
    bool SetCurrentSite(int32_t site) {
        if (site < -1 || site >= SITE_COUNT) return false;
        currentSite = site;
        return true;
    }
    // The current site's level, 0 .. its level count - 1 (and below
    // MAX_LEVELS), or -1 not entered; false, nothing changed, for any other
    // level or without a current site.
    bool SetCurrentLevel(int32_t level) {
        sRandomDungeonSite* site = CurrentSite();
        if (site == nullptr || level < -1 || level >= site->levelCount || level >= sRandomDungeonSite::MAX_LEVELS) {
            return false;
        }
        site->currentLevel = level;
        return true;
    }
};
