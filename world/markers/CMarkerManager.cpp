/*
 * Loads a level's marker map and looks things up in it: partitions by number or cell, markers by
 * type and distance, encounter records by number or name. Markers are reached through
 * GetPartition, which has the partition manager bind a node, so that manager must be set before
 * markers or encounters can be read. Loading builds one entry per partition with its fired states,
 * and sizes the gathered table that GatherPartitions refills for each neighbourhood search.
 * Encounter records are copied into cache entries, tied to the directory by cacheKey and owner.
 */
#include "world/markers/CMarkerManager.h"

#include <cmath>
#include <new>
#include <string>

#include "core/ShortName.h"
#include "core/SystemTime.h"
#include "core/cFileHandle.h"
#include "things/ThingTypes.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/MarkerKey.h"
#include "world/markers/MarkerTriggering.h"
#include "world/markers/sMarkerRecord.h"

namespace layout = marker_map_layout;

namespace {

// Cells farther out than this from the grid hold no partition; clamping
// keeps the cell arithmetic of far or invalid points in range.
constexpr float CELL_LIMIT = 1.0e6f;

// Truncation goes toward zero, so a point less than one cell below the minimum still lands in cell
// 0: with minimum 0 and size 10, both -4 and 4 give 0, while -14 gives -1. The comparisons are
// negated so that a NaN, for which both are false, takes the first return and never reaches the
// cast to int.
int ClampedCell(float value, float minimum, float size) {
    const float cell = std::trunc((value - minimum) / size);
    if (!(cell > -CELL_LIMIT)) return -static_cast<int>(CELL_LIMIT);
    if (!(cell < CELL_LIMIT)) return static_cast<int>(CELL_LIMIT);
    return static_cast<int>(cell);
}

}  // namespace

CMarkerManager::CMarkerManager() = default;

CMarkerManager::~CMarkerManager() { Unload(); }

bool CMarkerManager::LoadLmm(const char* name) {
    cFileHandle* file = OpenGameFile(name, true, true);
    if (file == nullptr) return false;
    const bool read = ReadLmm(file);
    CloseGameFile(file);
    return read;
}

// The old level is dropped first, even if the new file then proves unreadable. The new tables are
// built in locals and moved into the members only at the end, so a false return leaves no level
// loaded.
bool CMarkerManager::ReadLmm(cFileHandle* file) {
    FreeLevel();
    std::string bytes;
    if (file == nullptr || !file->ReadRest(bytes)) return false;
    if (!map_.Read(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))) {
        return false;
    }
    const uint32_t total = map_.GetPartitionCount();
    std::vector<std::unique_ptr<sMarkerPartitionInfo>> entries;
    std::vector<sMarkerPartitionPair> gathered;
    std::vector<EncounterEntry> encounters;
    entries.reserve(total);
    // One slot per partition is enough for any gather, since a cube visits each cell at most once.
    gathered.resize(total);
    encounters.resize(map_.GetEncounterCount());
    for (uint32_t p = 0; p < total; ++p) {
        std::unique_ptr<sMarkerPartitionInfo> entry(new (std::nothrow) sMarkerPartitionInfo());
        if (!entry) {
            map_.Release();
            return false;
        }
        entry->partition = p;
        entry->offset = map_.GetMarkerOffset(p);
        entry->markerCount = map_.GetMarkerCount(p);
        if (entry->markerCount > 0) {
            entry->states.reset(new (std::nothrow) uint8_t[entry->markerCount]());
            if (!entry->states) {
                map_.Release();
                return false;
            }
        }
        entry->manager = this;
        entries.push_back(std::move(entry));
    }
    entries_ = std::move(entries);
    gathered_ = std::move(gathered);
    encounters_ = std::move(encounters);
    return true;
}

void CMarkerManager::Unload() {
    FreeLevel();
    partitionManager_ = nullptr;
}

// The partition manager releases its nodes first, while the entries and the map image still exist.
// ReadLmm also starts with this call and needs the manager afterwards, so the pointer is cleared
// in Unload and not here.
void CMarkerManager::FreeLevel() {
    if (partitionManager_ != nullptr && !entries_.empty()) partitionManager_->ReleaseAll();
    entries_.clear();
    gathered_.clear();
    gatheredCount_ = 0;
    map_.Release();
    encounters_.clear();
    activeCount_ = 0;
    pendingCount_ = 0;
}

void CMarkerManager::CellOfPoint(const Vector3& point, int& i, int& j, int& k) const {
    const Vector3& minimum = map_.GetMinimum();
    const Vector3& size = map_.GetPartitionSize();
    // With no level loaded, each axis gets -1000000, which GetPartitionEntryAt turns down as
    // negative.
    if (entries_.empty()) {
        i = j = k = -static_cast<int>(CELL_LIMIT);
        return;
    }
    i = ClampedCell(point.x, minimum.x, size.x);
    j = ClampedCell(point.y, minimum.y, size.y);
    k = ClampedCell(point.z, minimum.z, size.z);
}

sMarkerPartitionInfo* CMarkerManager::GetPartitionEntry(int64_t partition) {
    if (partition < 0 || partition >= static_cast<int64_t>(entries_.size())) return nullptr;
    return entries_[static_cast<size_t>(partition)].get();
}

sMarkerPartitionInfo* CMarkerManager::GetPartitionEntryAt(int64_t i, int64_t j, int64_t k) {
    uint32_t nx, ny, nz;
    map_.GetCounts(nx, ny, nz);
    // Each axis is checked by itself because the formula below can turn an overlarge j or k into
    // the number of another existing partition. With counts 4, 3, 2 the cell (1, 2, 0) is
    // partition (1 * 3 + 2) * 2 + 0 = 10.
    if (i < 0 || j < 0 || k < 0 || i >= nx || j >= ny || k >= nz) return nullptr;
    return GetPartitionEntry((i * ny + j) * nz + k);
}

bool CMarkerManager::GetPartition(int64_t partition, sMarkerPartitionPair& out) {
    sMarkerPartitionInfo* entry = GetPartitionEntry(partition);
    if (entry == nullptr || partitionManager_ == nullptr) return false;
    if (!partitionManager_->GetNode(*entry, map_.GetImage())) return false;
    // The key is read only after GetNode has succeeded, and a node without an owner counts as not
    // bound. The output is written on success alone.
    const CMarkerPartitionManagerNode* node = partitionManager_->Lookup(entry->nodeKey);
    if (node == nullptr || node->owner == nullptr) return false;
    out.markers = MarkerList{node->markers, node->markerCount};
    out.entry = entry;
    return true;
}

bool CMarkerManager::GetPartitionAt(int64_t i, int64_t j, int64_t k, sMarkerPartitionPair& out) {
    const sMarkerPartitionInfo* entry = GetPartitionEntryAt(i, j, k);
    return entry != nullptr && GetPartition(entry->partition, out);
}

const uint8_t* CMarkerManager::GetMarkerRecord(const MarkerList& list, uint32_t index) {
    if (list.records == nullptr || index >= list.count) return nullptr;
    return list.records + size_t{index} * layout::MARKER_RECORD_SIZE;
}

uint32_t CMarkerManager::MarkerKey(uint32_t partition, uint32_t index) { return MakeMarkerKey(partition, index); }

// Each call overwrites the gathered table, so what GetGathered returned earlier may show other
// partitions after a farthest search or FindPathNodeAwayFrom. Radius 2 visits 5 * 5 * 5 = 125
// cells; those outside the grid or without a node are skipped and leave no gap in the table.
int CMarkerManager::GatherPartitions(const Vector3& point, int radius) {
    gatheredCount_ = 0;
    int ci, cj, ck;
    CellOfPoint(point, ci, cj, ck);
    for (int64_t i = int64_t{ci} - radius; i <= int64_t{ci} + radius; ++i) {
        for (int64_t j = int64_t{cj} - radius; j <= int64_t{cj} + radius; ++j) {
            for (int64_t k = int64_t{ck} - radius; k <= int64_t{ck} + radius; ++k) {
                if (gatheredCount_ >= static_cast<int>(gathered_.size())) return gatheredCount_;
                sMarkerPartitionPair pair;
                if (!GetPartitionAt(i, j, k, pair)) continue;
                gathered_[static_cast<size_t>(gatheredCount_)] = pair;
                // The path graph grows as the party explores.
                for (uint32_t m = 0; m < pair.markers.count; ++m) {
                    const uint8_t* record = GetMarkerRecord(pair.markers, m);
                    if (MarkerType(record) != MARKER_TYPE_PATH_NODE || pair.entry->states[m] != 0) continue;
                    // Set before the trigger, so the path node already counts as fired while
                    // TriggerMarker runs, and later gathers skip it as long as the state is not 0.
                    pair.entry->states[m] = 1;
                    TriggerMarker(*this, record, MakeMarkerKey(pair.entry->partition, m), THING_TYPE_PLAYER_CHARACTER);
                }
                ++gatheredCount_;
            }
        }
    }
    return gatheredCount_;
}

const sMarkerPartitionPair* CMarkerManager::GetGathered(int index) const {
    if (index < 0 || index >= gatheredCount_) return nullptr;
    return &gathered_[static_cast<size_t>(index)];
}

// The point is input and output: the farthest search measures from it, the whole-level search
// ignores it, and both leave it alone when nothing matches. The number is compared only in the
// whole-level search.
const uint8_t* CMarkerManager::FindMarkerOfType(uint8_t type, Vector3& point, bool farthest, int32_t number) {
    if (!farthest) {
        for (uint32_t p = 0; p < GetPartitionTotal(); ++p) {
            sMarkerPartitionPair pair;
            if (!GetPartition(p, pair)) continue;
            for (uint32_t m = 0; m < pair.markers.count; ++m) {
                const uint8_t* record = GetMarkerRecord(pair.markers, m);
                if (MarkerType(record) != type) continue;
                if (number != -1 && sMarkerRecord(record).GetStartNumber() != number) continue;
                point = MarkerPosition(record);
                return record;
            }
        }
        return nullptr;
    }
    const uint8_t* best = nullptr;
    float bestDistance = 0.0f;
    const int count = GatherPartitions(point, SEARCH_RADIUS);
    for (int p = 0; p < count; ++p) {
        const MarkerList& list = gathered_[static_cast<size_t>(p)].markers;
        for (uint32_t m = 0; m < list.count; ++m) {
            const uint8_t* record = GetMarkerRecord(list, m);
            if (MarkerType(record) != type) continue;
            const float d = (MarkerPosition(record) - point).Length();
            // Starting from 0 with a strict comparison, a marker exactly at the point is not
            // chosen, and among equal distances the first found stays.
            if (d > bestDistance) {
                bestDistance = d;
                best = record;
            }
        }
    }
    if (best != nullptr) point = MarkerPosition(best);
    return best;
}

const uint8_t* CMarkerManager::FindNearestMarker(uint8_t type, float x, float y, float z) {
    constexpr uint8_t ANY_TYPE = 255;
    const Vector3 point(x, y, z);
    const uint8_t* best = nullptr;
    // The starting value is also a limit: a marker 1.0e9 or more away is not returned.
    float bestDistance = 1.0e9f;
    for (uint32_t p = 0; p < GetPartitionTotal(); ++p) {
        sMarkerPartitionPair pair;
        if (!GetPartition(p, pair)) continue;
        for (uint32_t m = 0; m < pair.markers.count; ++m) {
            const uint8_t* record = GetMarkerRecord(pair.markers, m);
            if (type != ANY_TYPE && MarkerType(record) != type) continue;
            const float d = (MarkerPosition(record) - point).Length();
            if (d < bestDistance) {
                bestDistance = d;
                best = record;
            }
        }
    }
    return best;
}

const uint8_t* CMarkerManager::FindPathNodeAwayFrom(const Vector3& threat, const Vector3& position, Vector3& out) {
    const float d0 = (position - threat).Length();
    const uint8_t* best = nullptr;
    float bestDistance = 0.0f;
    const int count = GatherPartitions(position, SEARCH_RADIUS);
    for (int p = 0; p < count; ++p) {
        const MarkerList& list = gathered_[static_cast<size_t>(p)].markers;
        for (uint32_t m = 0; m < list.count; ++m) {
            const uint8_t* record = GetMarkerRecord(list, m);
            if (MarkerType(record) != MARKER_TYPE_PATH_NODE) continue;
            const float d = (MarkerPosition(record) - threat).Length();
            // With the position 10 from the threat, nodes at 8, 12 and 15 from the threat give the
            // one at 15; a lone node at 8 gives null.
            if (d > d0 && d > bestDistance) {
                bestDistance = d;
                best = record;
            }
        }
    }
    out = best != nullptr ? MarkerPosition(best) : position;
    return best;
}

bool CMarkerManager::LoadEncounterData(int32_t n) {
    if (n < 0 || n >= static_cast<int32_t>(encounters_.size()) || partitionManager_ == nullptr) return false;
    EncounterEntry& directory = encounters_[static_cast<size_t>(n)];
    if (directory.cacheKey != -1) {
        sEncounterCacheEntry* entry = partitionManager_->GetCacheEntry(directory.cacheKey);
        if (entry == nullptr) return false;
        entry->lastUse = GetSystemTime();
        return true;
    }
    // The record is read before a cache entry is bound to it: one that
    // cannot be read takes no entry, and no half-filled record is left
    // marked as cached.
    sEncounterRecord record;
    if (!map_.GetEncounter(static_cast<uint32_t>(n), record)) return false;
    sEncounterCacheEntry& entry = partitionManager_->PickCacheEntry();
    // The picked entry may still belong to another encounter, whose link must be cut or it would
    // take the new record for its own. If encounter 3 held entry 5 and encounter 7 takes it,
    // encounter 3 goes back to -1 and encounter 7 gets 5.
    if (entry.owner >= 0 && entry.owner < static_cast<int32_t>(encounters_.size())) {
        encounters_[static_cast<size_t>(entry.owner)].cacheKey = -1;
    }
    entry.record = record;
    entry.owner = n;
    entry.lastUse = GetSystemTime();
    directory.cacheKey = static_cast<int32_t>(entry.key);
    return true;
}

bool CMarkerManager::GetEncounterData(int32_t n, sEncounterRecord& out) {
    if (!LoadEncounterData(n)) return false;
    // The entry needs no null test: a successful LoadEncounterData has either just found it or
    // just filled it.
    out = partitionManager_->GetCacheEntry(encounters_[static_cast<size_t>(n)].cacheKey)->record;
    return true;
}

// Loads the encounters one after another through the cache, so a search can push out others, along
// with changes SetEncounterData made to them. An encounter that cannot be read is skipped and the
// search goes on.
bool CMarkerManager::FindEncounterByName(const char* name, sEncounterRecord& out) {
    for (int32_t n = 0; n < static_cast<int32_t>(encounters_.size()); ++n) {
        if (!LoadEncounterData(n)) continue;
        const sEncounterRecord& record =
            partitionManager_->GetCacheEntry(encounters_[static_cast<size_t>(n)].cacheKey)->record;
        if (SameShortName(reinterpret_cast<const char*>(record.bytes + layout::ENCOUNTER_NAME), name)) {
            out = record;
            return true;
        }
    }
    return false;
}

void CMarkerManager::SetEncounterData(int32_t n, const sEncounterRecord& record) {
    // Loading first gives the record a cache entry to be written to; when that fails, nothing is
    // changed.
    if (!LoadEncounterData(n)) return;
    partitionManager_->GetCacheEntry(encounters_[static_cast<size_t>(n)].cacheKey)->record = record;
}
