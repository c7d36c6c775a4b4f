/*
 * Stores a clip's root keys and markers and answers lookups by key index, time or marker id. Set
 * must come before SetMarkers, since it clears the markers whether it succeeds or fails.
 */
#include "engine/figure/NmRootTrack.h"

#include "core/DebugLog.h"
#include "engine/figure/detail/ClipTime.h"

bool NmRootTrack::Set(int count, std::vector<float> times, std::vector<NmVector3> positions,
                      const NmVector3& rootOffset) {
    // A negative count becomes 0 here; cast directly, it would turn into a huge size_t.
    const size_t needed = count > 0 ? static_cast<size_t>(count) : 0;
    if (count < 1 || times.size() < needed || positions.size() < needed) {
        DebugLog("NmRootTrack::Set : (ERROR) : %d keys with %zu times, %zu positions\n", count, times.size(),
                 positions.size());
        *this = NmRootTrack();
        return false;
    }
    count_ = count;
    times_ = std::move(times);
    positions_ = std::move(positions);
    rootOffset_ = rootOffset;
    markers_.clear();
    return true;
}

int NmRootTrack::FindKey(float t) const {
    return FindKeyAt(times_.data(), count_, t);
}

// Expects a filled track and an index from 0 up. With 5 keys, index 7 reads key 4.
const NmVector3& NmRootTrack::GetKey(int index) const {
    return positions_[index < count_ ? index : count_ - 1];
}

float NmRootTrack::GetKeyTime(int index) const {
    return times_[index < count_ ? index : count_ - 1];
}

// The first match wins among duplicate ids; on a miss time stays untouched.
bool NmRootTrack::FindMarker(uint32_t id, float& time) const {
    for (const NmMarker& marker : markers_) {
        if (marker.id == id) {
            time = marker.time;
            return true;
        }
    }
    return false;
}
