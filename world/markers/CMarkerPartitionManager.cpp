/*
 * Lends a fixed pool of nodes to the partitions of a level, so that only a bounded number are
 * bound at a time. GetNode binds a node or refreshes an existing binding, EvictOne makes room from
 * the tail of the in-use list, and ExpireNodes releases by age. An entry's nodeKey and a node's
 * owner refer to each other, and a binding counts only when the owner agrees. Create must have
 * succeeded before GetNode can bind anything. The encounter cache shares no state with the nodes;
 * only ReleaseAll touches both.
 */
#include "world/markers/CMarkerPartitionManager.h"

#include <new>

#include "core/SystemTime.h"
#include "gamemaster/CGameMaster.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/MarkerFields.h"
#include "world/markers/MarkerKey.h"
#include "world/markers/MarkerTriggering.h"
#include "world/markers/detail/MarkerGame.h"
#include "world/markers/sMarkerPartitionInfo.h"

CMarkerPartitionManager::CMarkerPartitionManager() {
    for (int i = 0; i < ENCOUNTER_CACHE_SIZE; ++i) cache_[i].key = static_cast<uint32_t>(i);
}

CMarkerPartitionManager::~CMarkerPartitionManager() { Destroy(); }

// The list heads point into nodes_, so they are dropped together with it. Owners are not told.
void CMarkerPartitionManager::Destroy() {
    head_ = tail_ = free_ = nullptr;
    hash_.reset();
    nodes_.reset();
    nodeCount_ = 0;
}

bool CMarkerPartitionManager::Create(int32_t nodeCount) {
    Destroy();
    // Each node needs a hash slot of its own, which caps the count at HASH_SIZE.
    if (nodeCount < 1 || nodeCount > HASH_SIZE) return false;
    nodes_.reset(new (std::nothrow) CMarkerPartitionManagerNode[static_cast<size_t>(nodeCount)]);
    // The trailing parentheses zero the slots; a null slot is what marks the end of a probe.
    hash_.reset(new (std::nothrow) CMarkerPartitionManagerNode*[HASH_SIZE]());
    if (!nodes_ || !hash_) {
        Destroy();
        return false;
    }
    nodeCount_ = nodeCount;
    // Pushing from the last node to the first leaves node 0 on top: three nodes are pushed as 2,
    // 1, 0 and taken as 0, 1, 2.
    for (int32_t i = nodeCount - 1; i >= 0; --i) {
        CMarkerPartitionManagerNode& node = nodes_[static_cast<size_t>(i)];
        node.key = static_cast<uint32_t>(i);
        node.next = free_;
        free_ = &node;
        HashInsert(&node);
    }
    return true;
}

// Open addressing with linear probing that wraps at the end of the table. The keys Create hands
// out are distinct and below HASH_SIZE, so each lands in the slot of its own number.
bool CMarkerPartitionManager::HashInsert(CMarkerPartitionManagerNode* node) {
    uint32_t slot = node->key % HASH_SIZE;
    for (int probes = 0; probes < HASH_SIZE; ++probes) {
        if (hash_[slot] == nullptr) {
            hash_[slot] = node;
            return true;
        }
        slot = (slot + 1) % HASH_SIZE;
    }
    return false;
}

CMarkerPartitionManagerNode* CMarkerPartitionManager::Lookup(int32_t key) const {
    if (key < 0 || !hash_) return nullptr;
    uint32_t slot = static_cast<uint32_t>(key) % HASH_SIZE;
    for (int probes = 0; probes < HASH_SIZE; ++probes) {
        CMarkerPartitionManagerNode* node = hash_[slot];
        // Nodes are not removed from the hash one by one, so an empty slot proves that the key is
        // absent.
        if (node == nullptr) return nullptr;
        if (node->key == static_cast<uint32_t>(key)) return node;
        slot = (slot + 1) % HASH_SIZE;
    }
    return nullptr;
}

// Overwrites both links, so the node must not be on a list when it comes in.
void CMarkerPartitionManager::PushFront(CMarkerPartitionManagerNode* node) {
    node->prev = nullptr;
    node->next = head_;
    if (head_ != nullptr) head_->prev = node;
    head_ = node;
    if (tail_ == nullptr) tail_ = node;
}

void CMarkerPartitionManager::Unlink(CMarkerPartitionManagerNode* node) {
    if (node->prev != nullptr) node->prev->next = node->next;
    if (node->next != nullptr) node->next->prev = node->prev;
    if (head_ == node) head_ = node->next;
    if (tail_ == node) tail_ = node->prev;
    node->next = node->prev = nullptr;
}

CMarkerPartitionManagerNode* CMarkerPartitionManager::TakeFreeNode() {
    CMarkerPartitionManagerNode* node = free_;
    if (node == nullptr) return nullptr;
    free_ = node->next;
    PushFront(node);
    return node;
}

// The owner pointer stays set while ResetOnRelease runs and is cleared afterwards. The marker
// pointer and count keep their old values until the next Load or ClearMarkers.
void CMarkerPartitionManager::ReleaseNode(CMarkerPartitionManagerNode* node) {
    Unlink(node);
    node->next = free_;
    free_ = node;
    sMarkerPartitionInfo* owner = node->owner;
    if (owner != nullptr) {
        owner->ResetOnRelease();
        node->owner = nullptr;
    }
}

bool CMarkerPartitionManager::GetNode(sMarkerPartitionInfo& entry, std::span<const uint8_t> image) {
    if (entry.nodeKey != -1) {
        CMarkerPartitionManagerNode* node = Lookup(entry.nodeKey);
        if (node == nullptr) return false;
        // The key may be left over from a binding whose node now serves another partition. Then
        // the owner differs and the entry gets a new node below.
        if (node->owner == &entry) {
            node->lastUse = GetSystemTime();
            if (node != head_) {
                Unlink(node);
                PushFront(node);
            }
            return true;
        }
    }
    CMarkerPartitionManagerNode* node = TakeFreeNode();
    if (node == nullptr) {
        // An evicted node goes on top of the free list, where the second TakeFreeNode finds it.
        if (!EvictOne()) return false;
        node = TakeFreeNode();
        if (node == nullptr) return false;
    }
    node->lastUse = GetSystemTime();
    node->owner = &entry;
    entry.nodeKey = static_cast<int32_t>(node->key);
    if (!node->Load(image, entry.offset, entry.markerCount)) {
        // Records outside the map: the node goes back free and unbound.
        entry.nodeKey = -1;
        // Undone by hand and not through ReleaseNode, which would run the entry's ResetOnRelease.
        node->owner = nullptr;
        Unlink(node);
        node->next = free_;
        free_ = node;
        return false;
    }
    return true;
}

bool CMarkerPartitionManager::IsProtected(const CMarkerPartitionManagerNode& node) const {
    const CGameMaster* master = RunningGameMaster();
    // Without a running game master no node is protected.
    if (master == nullptr) return false;
    for (uint32_t i = 0; i < node.markerCount; ++i) {
        const uint8_t* record = node.markers + size_t{i} * marker_map_layout::MARKER_RECORD_SIZE;
        if (MarkerType(record) != MARKER_TYPE_ENCOUNTER) continue;
        if (master->HasEncounter(static_cast<int32_t>(MarkerEncounterIndex(record)))) return true;
    }
    return false;
}

bool CMarkerPartitionManager::EvictOne() {
    // Each bound node is looked at once: a protected one goes to the front,
    // so the walk from the tail meets every node before it meets one again.
    const int32_t bound = GetBoundCount();
    // The count is taken before the walk; without it a list of protected nodes would rotate
    // forever.
    for (int32_t looked = 0; looked < bound && tail_ != nullptr; ++looked) {
        CMarkerPartitionManagerNode* node = tail_;
        if (!IsProtected(*node)) {
            ReleaseNode(node);
            return true;
        }
        // Moving a protected node does not stamp lastUse, so list order and age can differ from
        // here on.
        Unlink(node);
        PushFront(node);
    }
    return false;
}

int32_t CMarkerPartitionManager::GetBoundCount() const {
    int32_t count = 0;
    for (const CMarkerPartitionManagerNode* node = head_; node != nullptr; node = node->next) ++count;
    return count;
}

// Goes by lastUse alone and does not ask IsProtected. It walks the array because releasing a node
// rewrites its list links. A node last used at 4294960000 and looked at when the clock has wrapped
// to 5000 is 12296 ms old and stays.
void CMarkerPartitionManager::ExpireNodes() {
    const uint32_t now = GetSystemTime();
    for (int32_t i = 0; i < nodeCount_; ++i) {
        CMarkerPartitionManagerNode& node = nodes_[static_cast<size_t>(i)];
        if (node.owner == nullptr) continue;
        // Elapsed time in unsigned arithmetic holds across the clock's wrap.
        if (now - node.lastUse > EXPIRY_MS) ReleaseNode(&node);
    }
}

void CMarkerPartitionManager::ReleaseAll() {
    while (head_ != nullptr) ReleaseNode(head_);
    // Only the owner is reset, since that is what PickCacheEntry takes as free.
    for (sEncounterCacheEntry& entry : cache_) entry.owner = -1;
}

// GetNode does not reload a node still bound to its entry, so such a list stays empty until the
// node is bound anew.
void CMarkerPartitionManager::ClearNodeMarkers() {
    for (int32_t i = 0; i < nodeCount_; ++i) nodes_[static_cast<size_t>(i)].ClearMarkers();
}

void CMarkerPartitionManager::StoreObjectStates() {
    for (int32_t n = 0; n < nodeCount_; ++n) {
        const CMarkerPartitionManagerNode& node = nodes_[static_cast<size_t>(n)];
        const sMarkerPartitionInfo* owner = node.owner;
        if (owner == nullptr || owner->manager == nullptr) continue;
        cActorList* registry = owner->manager->GetActorList();
        if (registry == nullptr) continue;
        // The node's count can be smaller than the owner's, because Load cuts long lists and
        // ClearMarkers sets it to 0 with a null pointer.
        for (uint32_t i = 0; i < owner->markerCount && i < node.markerCount; ++i) {
            if (owner->states[i] != 1) continue;
            const sMarkerRecord record(node.markers + size_t{i} * marker_map_layout::MARKER_RECORD_SIZE);
            if (record.GetObjectStateSlot() < 0) continue;
            StoreItemObjectState(record, MakeMarkerKey(owner->partition, i), *registry);
        }
    }
}

// Prefers a free entry, then the smallest lastUse below the bound, then the cursor. The entry is
// not marked as taken, so a caller that leaves its owner at -1 can be given the same one again.
sEncounterCacheEntry& CMarkerPartitionManager::PickCacheEntry() {
    // The cursor is left one past the end after the last entry was handed out, so it wraps here.
    if (cacheCursor_ >= ENCOUNTER_CACHE_SIZE) cacheCursor_ = 0;
    for (sEncounterCacheEntry& entry : cache_) {
        if (entry.owner == -1) return entry;
    }
    sEncounterCacheEntry* oldest = nullptr;
    for (sEncounterCacheEntry& entry : cache_) {
        if (entry.lastUse >= CACHE_TIME_BOUND) continue;
        if (oldest == nullptr || entry.lastUse < oldest->lastUse) oldest = &entry;
    }
    if (oldest != nullptr) return *oldest;
    return cache_[cacheCursor_++];
}

sEncounterCacheEntry* CMarkerPartitionManager::GetCacheEntry(int32_t key) {
    if (key < 0 || key >= ENCOUNTER_CACHE_SIZE) return nullptr;
    return &cache_[key];
}
