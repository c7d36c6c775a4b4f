/*
 * Sizes a pool of blank nodes and a bucket table whose slots all start at -1; a repeated Create
 * discards the earlier contents of both.
 */
#include "world/CMarkerPartitionManager.h"

CMarkerPartitionManager::CMarkerPartitionManager() = default;

CMarkerPartitionManager::~CMarkerPartitionManager() = default;

bool CMarkerPartitionManager::Create(int32_t nodeCount, int32_t bucketCount) {
    if (nodeCount <= 0 || bucketCount <= 0) return false;
    nodes_.assign(static_cast<std::size_t>(nodeCount), Node{});
    buckets_.assign(static_cast<std::size_t>(bucketCount), -1);
    return true;
}

void CMarkerPartitionManager::ExpireNodes() {}
