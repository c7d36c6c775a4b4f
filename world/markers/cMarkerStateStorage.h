#pragma once

#include <cstdint>
#include <vector>

class cFileHandle;

// The world's keeping of marker fired states for the levels the party has
// left: one entry per level id (0 to 45), each the level's partitions in
// partition order with one state byte per marker. A level's marker manager
// fills its entry when the level is left and reads it back when the level is
// entered again; the saved game carries the whole storage.
class cMarkerStateStorage {
public:
    static constexpr int32_t LEVEL_COUNT = 46;
    // Saves older than this version hold 43 entries.
    static constexpr int32_t FIRST_FULL_VERSION = 19;
    static constexpr int32_t OLD_LEVEL_COUNT = 43;

    // Per partition, one state byte per marker.
    using Entry = std::vector<std::vector<uint8_t>>;

    // The level change's rules: the states of the level left are kept
    // unless it is no level (0) or the random level (3), whose markers are
    // made anew each time; the new level's states are restored unless it is
    // the random level or no level was left.
    static bool KeepsStatesOf(int32_t leftLevel);
    static bool RestoresStatesOf(int32_t newLevel, int32_t leftLevel);

    // Every entry empty.
    void Clear();
    // Null outside 0 .. LEVEL_COUNT - 1.
    Entry* GetEntry(int32_t levelId);

    // Per entry in level-id order: the partition count (4 bytes), then per
    // partition the marker count (4 bytes) and that many state bytes. False
    // with a log line when a write is short.
    bool SaveFile(cFileHandle* file) const;
    // Reads the entries a save of the version holds (46, or 43 before
    // version 19) in place of the whole storage. Counts are checked against
    // the bytes the file has left before anything is allocated; a short or
    // hostile section fails with a log line and leaves the storage as it
    // was.
    bool LoadFile(cFileHandle* file, int32_t version);

private:
    Entry entries_[LEVEL_COUNT];
};
