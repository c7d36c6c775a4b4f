#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/math/Vector3.h"
#include "world/markers/CMarkerMapFile.h"
#include "world/markers/sMarkerPartitionInfo.h"

class CMarkerPartitionManager;
class CWorld;
class cActorList;
class cFileHandle;
class cMarkerHost;
class cMarkerStateStorage;
class cRenderedThing;

// A partition's visible markers: the first of its 133-byte records and their
// count.
struct MarkerList {
    const uint8_t* records = nullptr;
    uint32_t count = 0;
};

// A gathered partition: the markers of its bound node and its entry.
struct sMarkerPartitionPair {
    MarkerList markers;
    sMarkerPartitionInfo* entry = nullptr;
};

// An entry of the active or the pending list: a marker record and whether a
// trigger thing touched it in the current pass.
struct sMarkerListEntry {
    const uint8_t* record = nullptr;
    uint8_t present = 0;
};

// The owner of one level's markers and encounter records. It reads the
// level's marker map whole into memory; marker records are used in place,
// partition by partition through the system's partition cache, and
// encounter records are copied into the partition cache's encounter cache
// when asked for. Once a frame it fires the markers near the party
// (throttled), keeps the markers in reach in its active and pending lists,
// and keeps, saves and restores the markers' fired states. Game thread only.
class CMarkerManager {
public:
    static constexpr int MAX_LIST_ENTRIES = 50;
    // Cells around a trigger thing whose partitions are looked at.
    static constexpr int GATHER_RADIUS = 3;
    // Cells around a point searched for the farthest marker or a flight node.
    static constexpr int SEARCH_RADIUS = 2;

    // Empty; the suppress flag clear, the full-scan flag set.
    CMarkerManager();
    ~CMarkerManager();
    CMarkerManager(const CMarkerManager&) = delete;
    CMarkerManager& operator=(const CMarkerManager&) = delete;

    // The system's partition cache (not owned).
    void SetPartitionManager(CMarkerPartitionManager* manager) { partitionManager_ = manager; }
    CMarkerPartitionManager* GetPartitionManager() const { return partitionManager_; }
    // The world's thing registry (not owned): what markers make goes there.
    void SetActorList(cActorList* registry) { registry_ = registry; }
    cActorList* GetActorList() const { return registry_; }
    // The level holding the markers (not owned).
    void SetHost(cMarkerHost* host) { host_ = host; }
    cMarkerHost* GetHost() const { return host_; }

    // Opens the marker map through the file layer and reads it; false when
    // it cannot be opened or ReadLmm fails.
    bool LoadLmm(const char* name);
    // Reads the rest of the open file as the level's marker map: partition
    // entries (states 0, no node) and the encounter directory. A wrong
    // version logs "Invalid .lmm version number."; any other refusal logs
    // one line. On failure the manager stays unloaded.
    bool ReadLmm(cFileHandle* file);
    // Releases every bound node and the encounter cache, frees the entries,
    // the gathered table, the image and the encounter directory, forgets the
    // partition manager and empties the active and pending lists.
    void Unload();

    // Partitions. A point's cell cuts each axis toward zero.
    void CellOfPoint(const Vector3& point, int& i, int& j, int& k) const;
    uint32_t GetPartitionTotal() const { return static_cast<uint32_t>(entries_.size()); }
    // Null outside the grid.
    sMarkerPartitionInfo* GetPartitionEntry(int64_t partition);
    sMarkerPartitionInfo* GetPartitionEntryAt(int64_t i, int64_t j, int64_t k);
    // Binds a node to the partition and gives its markers; false when the
    // partition does not exist or no node can be bound.
    bool GetPartition(int64_t partition, sMarkerPartitionPair& out);
    bool GetPartitionAt(int64_t i, int64_t j, int64_t k, sMarkerPartitionPair& out);
    // Null when the index is not below the count.
    static const uint8_t* GetMarkerRecord(const MarkerList& list, uint32_t index);
    static uint32_t MarkerKey(uint32_t partition, uint32_t index);
    // Fills the gathered table with the partitions in the cube of +- radius
    // cells about the point (x outermost, z innermost) and fires the
    // unfired path-node markers among them; the count gathered.
    int GatherPartitions(const Vector3& point, int radius);
    int GetGatheredCount() const { return gatheredCount_; }
    // Null outside 0 .. gathered count - 1.
    const sMarkerPartitionPair* GetGathered(int index) const;
    const Vector3& GetCameraPosition() const { return map_.GetCameraPosition(); }

    // Lookups; each returns the record (null when none).
    // Clear flag: the first marker of the type with the number (any number
    // for -1) in partition order, then record order, over the whole level.
    // Set flag: the marker of the type farthest from the point within
    // SEARCH_RADIUS cells. The point becomes the marker's position.
    const uint8_t* FindMarkerOfType(uint8_t type, Vector3& point, bool farthest, int32_t number);
    // The marker of the type (255: any) nearest to the point; the first on
    // ties.
    const uint8_t* FindNearestMarker(uint8_t type, float x, float y, float z);
    // The path node near the position farthest from the threat and farther
    // from it than the position is; out is its position, or the position
    // when there is none.
    const uint8_t* FindPathNodeAwayFrom(const Vector3& threat, const Vector3& position, Vector3& out);

    // Encounter records, by their index in the marker map.
    uint32_t GetEncounterCount() const { return static_cast<uint32_t>(encounters_.size()); }
    // Makes sure encounter n is in the encounter cache; false when it cannot
    // be read (then it takes no cache entry and stays uncached).
    bool LoadEncounterData(int32_t n);
    bool GetEncounterData(int32_t n, sEncounterRecord& out);
    // The first encounter whose name matches over 8 characters, ignoring
    // case.
    bool FindEncounterByName(const char* name, sEncounterRecord& out);
    // Overwrites the cached copy (the file is not written): the change lasts
    // while the cache keeps the encounter.
    void SetEncounterData(int32_t n, const sEncounterRecord& record);

    // Cache things: keeps the figures the level's markers use most in the
    // cache world, N of each of three kinds.
    void CreateCacheThings(int32_t n);
    void CreateCacheMonster(int32_t figure, int32_t variant, CWorld* world);
    static void CreateCacheThing(int32_t figure, CWorld* world);
    // The figure and texture variant a marker shows (member m of an
    // encounter); true for a non-interactive thing, false otherwise.
    bool GetMarkerFigure(const uint8_t* record, CWorld* world, int32_t& figure, int32_t& variant, uint32_t member);

    // Activation: the markers near the party, once a frame (throttled; the
    // elapsed time is not used).
    void Update(float elapsed, bool force);
    // The markers near one thing; with gather clear the gathered table's
    // first count partitions are used.
    void ActivateMarkersNear(cRenderedThing* thing, bool gather, int count);
    // Applies a marker that the session's server fired. False (logged, and
    // nothing changed) for an object-state slot outside the buffer, a
    // partition that cannot be bound or a marker index outside it, and for a
    // full active list.
    bool AddActiveMarker(int32_t partition, int32_t index, int32_t state, int32_t slot, int32_t value);
    // Sets the present flag of the record's pending entry; false when it has
    // none.
    bool MarkPending(const uint8_t* record);
    // Forgets which markers are active, so their conditions are looked at
    // afresh.
    void ResetActiveList() { activeCount_ = 0; }
    int GetActiveCount() const { return activeCount_; }
    int GetPendingCount() const { return pendingCount_; }
    const sMarkerListEntry& GetActiveEntry(int index) const { return active_[index]; }
    const sMarkerListEntry& GetPendingEntry(int index) const { return pending_[index]; }

    // Fired states of the current level in the saved game: the partition
    // total, then per partition the marker count and one byte per marker,
    // with the states that must not persist written as 0. False on a short
    // write.
    bool SaveFile(cFileHandle* file);
    // Reads that section into the loaded level as far as it matches (with a
    // warning where counts differ) and asks for a full scan. False only when
    // the section is cut short.
    bool LoadFile(cFileHandle* file);
    // Copies the level's states, reset as for a save, into the storage's
    // entry of the level id (the live states are reset too: the level is
    // being left).
    bool StoreMarkerStates(int32_t levelId, cMarkerStateStorage& storage);
    // Copies the storage's entry of the level id into the newly loaded level
    // and empties the active and pending lists.
    bool RestoreMarkerStates(int32_t levelId, cMarkerStateStorage& storage);

    // The marker map's bytes.
    std::span<const uint8_t> GetImage() const { return map_.GetImage(); }

    // Set by the game object: the next pass records continuous markers and
    // once-per-visit encounter markers as touched without firing them.
    uint8_t suppressFlag = 0;
    // The next Update runs at once and starts a burst.
    uint8_t fullScan = 1;

private:
    struct EncounterEntry {
        int32_t cacheKey = -1;
    };

    // Everything of the loaded level; the partition manager stays.
    void FreeLevel();
    // Applies the reset rule to the states of the entry when its node is
    // bound.
    void ResetForKeeping(sMarkerPartitionInfo& entry, uint8_t* states);
    // The state a fired marker keeps when its states are copied out.
    uint8_t PersistentState(const uint8_t* record, uint32_t key, uint8_t state);
    // Record index of the entry's partition as the marker map holds it,
    // whether or not a node is bound; null past the map's end.
    const uint8_t* StoredRecord(const sMarkerPartitionInfo& entry, uint32_t index) const;
    // Clears the fired state of the entry's markers whose objects nothing
    // keeps, so that they are made again.
    void RearmRemadeMarkers(sMarkerPartitionInfo& entry);
    bool AppendEntry(sMarkerListEntry* list, int& count, const uint8_t* record);
    bool InList(sMarkerListEntry* list, int count, const uint8_t* record, bool markPresent);
    void CompactActiveList();
    void CompactPendingList();
    // Sends the fired marker to the session's clients.
    void SendMarkerFired(uint32_t partition, uint32_t index, const uint8_t* record, uint8_t state);
    void GatherAround(cRenderedThing* thing);

    std::vector<sMarkerPartitionPair> gathered_;
    int gatheredCount_ = 0;
    CMarkerMapFile map_;
    std::vector<std::unique_ptr<sMarkerPartitionInfo>> entries_;
    std::vector<EncounterEntry> encounters_;
    CMarkerPartitionManager* partitionManager_ = nullptr;
    cActorList* registry_ = nullptr;
    cMarkerHost* host_ = nullptr;
    sMarkerListEntry active_[MAX_LIST_ENTRIES];
    int activeCount_ = 0;
    sMarkerListEntry pending_[MAX_LIST_ENTRIES];
    int pendingCount_ = 0;
};
