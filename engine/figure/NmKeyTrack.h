#pragma once

#include <cstdint>
#include <vector>

#include "engine/figure/NmVector3.h"
#include "engine/figure/Quaternion.h"

// A named instant of a clip: the bone-name hash of the marker's name and its
// time in milliseconds.
struct NmMarker {
    uint32_t id = 0;
    float time = 0.0f;
};

// One bone's track of one clip: rotation keys, optional translation keys and
// ascending key times (the last one is the clip's duration). Built by the
// animation sets of the figure cache and read, never owned, by the players.
class NmKeyTrack {
public:
    // Takes over the key arrays. Refuses (false, one log line, track left
    // empty) a count below 1 or arrays shorter than the count; translations
    // may be empty (the bone has no translation track).
    bool Set(int count, std::vector<Quaternion> rotations, std::vector<NmVector3> translations,
             std::vector<float> times);
    void SetMarkers(std::vector<NmMarker> markers) { markers_ = std::move(markers); }

    int GetKeyCount() const { return count_; }
    bool HasTranslations() const { return !translations_.empty(); }
    // Time of the last key; 0 for an empty track.
    float GetDuration() const { return count_ > 0 ? times_[count_ - 1] : 0.0f; }

    // Index k of the key that starts the span holding t: the first key i
    // (from 1) whose time is strictly greater than t gives i - 1; none gives
    // the last key. A t before the first key gives 0.
    int FindRotationKey(float t) const;
    int FindTranslationKey(float t) const { return FindRotationKey(t); }
    const Quaternion& GetRotationKey(int index) const { return rotations_[index]; }
    const NmVector3& GetTranslationKey(int index) const { return translations_[index]; }
    float GetKeyTime(int index) const { return times_[index]; }

    // Time of the first marker with that id; false when there is none.
    bool FindMarker(uint32_t id, float& time) const;

private:
    int count_ = 0;
    std::vector<Quaternion> rotations_;
    std::vector<NmVector3> translations_;
    std::vector<float> times_;
    std::vector<NmMarker> markers_;
};
