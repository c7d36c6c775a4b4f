/*
 * Searches every slot before overwriting the oldest, so an id is forgotten once eight later calls
 * of Add have finished.
 */
#include "world/paths/RecentObstacleRing.h"

#include <algorithm>

RecentObstacleRing::RecentObstacleRing() { Clear(); }

void RecentObstacleRing::Clear() {
    ids_.fill(-1);
    index_ = 0;
}

bool RecentObstacleRing::Add(int32_t id) {
    const bool absent = std::find(ids_.begin(), ids_.end(), id) == ids_.end();
    ids_[static_cast<size_t>(index_)] = id;
    index_ = (index_ + 1) % SIZE;
    return absent;
}
