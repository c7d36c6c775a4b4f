#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "world/markers/CMarkerPartitionManagerNode.h"
#include "world/markers/sEncounterRecord.h"

struct sMarkerPartitionInfo;

// One entry of the encounter cache: a level encounter read from the marker
// map and kept while it is used.
struct sEncounterCacheEntry {
    // The entry's index, fixed.
    uint32_t key = 0;
    // System milliseconds of the last use.
    uint32_t lastUse = 0;
    sEncounterRecord record;
    // Index of the level encounter held, -1 while free.
    int32_t owner = -1;
};

// The one store of marker partition nodes of the program: a fixed array of
// nodes (each bound to at most one partition of the current level), a hash
// from node key to node, the bound nodes in most-recently-used order, the
// free nodes, and a cache of 50 encounter records. Binding a node neither
// copies nor allocates. Releasing a node takes down what its partition's
// markers made and resets their fired states where their mode asks for it.
// Game thread only.
class CMarkerPartitionManager {
public:
    static constexpr int ENCOUNTER_CACHE_SIZE = 50;
    static constexpr int HASH_SIZE = 10000;
    // Nodes unused for longer than this many milliseconds are released.
    static constexpr uint32_t EXPIRY_MS = 20000;
    // Cache entries used at or after this time are not picked as the least
    // recently used.
    static constexpr uint32_t CACHE_TIME_BOUND = 4200000000u;

    // The 50 cache entries free; no nodes.
    CMarkerPartitionManager();
    // Frees the nodes and the hash without running the release step.
    ~CMarkerPartitionManager();
    CMarkerPartitionManager(const CMarkerPartitionManager&) = delete;
    CMarkerPartitionManager& operator=(const CMarkerPartitionManager&) = delete;

    // Drops any old nodes (without their release step), then makes nodeCount
    // free nodes (key = index) and a cleared hash holding every one. False
    // when the count is not in 1 .. HASH_SIZE or an allocation fails.
    bool Create(int32_t nodeCount);
    // Makes sure a node is bound to the entry: the entry's own node is
    // stamped and moved to the front; otherwise a free node (evicting the
    // least recently used unprotected one when none is free) is bound and
    // pointed at the entry's records in the image. False when the entry's
    // key names no node, every bound node is protected, or the records lie
    // outside the image.
    bool GetNode(sMarkerPartitionInfo& entry, std::span<const uint8_t> image);
    // The node of a key, null for -1 and keys not in the hash.
    CMarkerPartitionManagerNode* Lookup(int32_t key) const;
    // Releases every bound node not used for more than EXPIRY_MS. Once per
    // play frame.
    void ExpireNodes();
    // Releases every bound node (most recently used first) and frees every
    // encounter cache entry. At a level's unload.
    void ReleaseAll();
    // Every node's marker list emptied; owners and lists stay.
    void ClearNodeMarkers();
    // Writes the states of the items that the bound partitions' item markers
    // made into the object-state buffer. Before a save.
    void StoreObjectStates();
    // A free entry, or the least recently used one, for a new encounter.
    sEncounterCacheEntry& PickCacheEntry();
    // The entry of a key, null for keys outside 0-49.
    sEncounterCacheEntry* GetCacheEntry(int32_t key);

    int32_t GetNodeCount() const { return nodeCount_; }
    // Nodes bound to partitions now.
    int32_t GetBoundCount() const;
    // The most recently used bound node, null when none is bound.
    CMarkerPartitionManagerNode* GetHead() const { return head_; }

private:
    // Drops nodes and hash; no release step.
    void Destroy();
    bool HashInsert(CMarkerPartitionManagerNode* node);
    void PushFront(CMarkerPartitionManagerNode* node);
    void Unlink(CMarkerPartitionManagerNode* node);
    // Pops a free node and puts it at the front of the in-use list; null
    // when none is free.
    CMarkerPartitionManagerNode* TakeFreeNode();
    // Back on the free list, then the owner's release step.
    void ReleaseNode(CMarkerPartitionManagerNode* node);
    // Frees the least recently used node that is not protected; false when
    // every bound node is protected.
    bool EvictOne();
    // The node's partition holds an encounter marker whose encounter the
    // running game master holds.
    bool IsProtected(const CMarkerPartitionManagerNode& node) const;

    CMarkerPartitionManagerNode* head_ = nullptr;
    CMarkerPartitionManagerNode* tail_ = nullptr;
    sEncounterCacheEntry cache_[ENCOUNTER_CACHE_SIZE];
    std::unique_ptr<CMarkerPartitionManagerNode[]> nodes_;
    int32_t nodeCount_ = 0;
    std::unique_ptr<CMarkerPartitionManagerNode*[]> hash_;
    CMarkerPartitionManagerNode* free_ = nullptr;
    // Round-robin pick when every cache entry is in use.
    int32_t cacheCursor_ = 0;
};
