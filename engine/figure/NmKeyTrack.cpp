/*
 * Holds one bone's keys and answers lookups by time or marker id. Set checks the array lengths
 * against the key count before taking anything over, so later index lookups can rely on them.
 */
#include "engine/figure/NmKeyTrack.h"

#include "core/DebugLog.h"
#include "engine/figure/detail/ClipTime.h"

bool NmKeyTrack::Set(int count, std::vector<Quaternion> rotations, std::vector<NmVector3> translations,
                     std::vector<float> times) {
    // A negative count becomes 0 here, as the cast would turn it into a huge size.
    const size_t needed = count > 0 ? static_cast<size_t>(count) : 0;
    if (count < 1 || rotations.size() < needed || times.size() < needed ||
        (!translations.empty() && translations.size() < needed)) {
        DebugLog("NmKeyTrack::Set : (ERROR) : %d keys with %zu rotations, %zu translations, %zu times\n", count,
                 rotations.size(), translations.size(), times.size());
        *this = NmKeyTrack();
        return false;
    }
    count_ = count;
    rotations_ = std::move(rotations);
    translations_ = std::move(translations);
    times_ = std::move(times);
    // Markers of the previous content go, so SetMarkers has to come after Set.
    markers_.clear();
    return true;
}

int NmKeyTrack::FindRotationKey(float t) const {
    return FindKeyAt(times_.data(), count_, t);
}

bool NmKeyTrack::FindMarker(uint32_t id, float& time) const {
    for (const NmMarker& marker : markers_) {
        if (marker.id == id) {
            time = marker.time;
            return true;
        }
    }
    // The caller's time is left untouched when no marker matches.
    return false;
}
