#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The cache of marker partitions: a fixed pool of partition nodes and a hash
// table over them. Until the level's markers are built no partition is ever
// loaded, so the pool stays unused.
class CMarkerPartitionManager {
public:
    CMarkerPartitionManager();
    ~CMarkerPartitionManager();
    CMarkerPartitionManager(const CMarkerPartitionManager&) = delete;
    CMarkerPartitionManager& operator=(const CMarkerPartitionManager&) = delete;

    // Allocates the node pool and the hash buckets; false for counts that
    // are not positive.
    bool Create(int32_t nodeCount, int32_t bucketCount);
    // Releases nodes unused for more than 20000 ms; none are in use yet.
    void ExpireNodes();

    int32_t GetNodeCount() const { return static_cast<int32_t>(nodes_.size()); }
    int32_t GetBucketCount() const { return static_cast<int32_t>(buckets_.size()); }

private:
    struct Node {
        int32_t key = -1;
        uint32_t lastUse = 0;
    };
    std::vector<Node> nodes_;
    std::vector<int32_t> buckets_;
};
