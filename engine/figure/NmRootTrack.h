#pragma once

#include <vector>

#include "engine/figure/NmKeyTrack.h"
#include "engine/figure/NmVector3.h"

// The root-motion track of one clip: key times (the last is the clip's
// duration), the root position of each key relative to the root offset, the
// clip's markers and the offset that was subtracted from every key. Built by
// the animation sets of the figure cache; read, never owned, by the
// transitions.
class NmRootTrack {
public:
    // Takes over the arrays; refuses (false, one log line, track left empty)
    // a count below 1 or arrays shorter than the count.
    bool Set(int count, std::vector<float> times, std::vector<NmVector3> positions, const NmVector3& rootOffset);
    void SetMarkers(std::vector<NmMarker> markers) { markers_ = std::move(markers); }

    int GetKeyCount() const { return count_; }
    float GetDuration() const { return count_ > 0 ? times_[count_ - 1] : 0.0f; }
    // Key search as for the key tracks: index of the key that starts the span
    // holding t.
    int FindKey(float t) const;
    // Position of a key; an index past the last key means the last key.
    const NmVector3& GetKey(int index) const;
    float GetKeyTime(int index) const;
    const NmVector3& GetRootOffset() const { return rootOffset_; }
    int GetMarkerCount() const { return static_cast<int>(markers_.size()); }
    bool FindMarker(uint32_t id, float& time) const;

private:
    int count_ = 0;
    std::vector<float> times_;
    std::vector<NmVector3> positions_;
    std::vector<NmMarker> markers_;
    NmVector3 rootOffset_;
};
