#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CCollisionMap;

// The collision map's answers along vertical segments (the level's ground
// and ceiling searches), kept for the points asked last: a creature's step
// asks about the ground under the same point several times a frame, and
// under where it stood the frame before. An answer is given again only for
// the same map as it stood then and bit for bit the same segment, so that
// it is the map's own answer.
class CGroundColumns {
public:
    // As map.IntersectSegment(x, y, z1, x, y, z2, hit, false): true and the
    // height of the nearest element met in z, or false with z untouched.
    bool Drop(CCollisionMap& map, float x, float y, float z1, float z2, float& z);

private:
    struct sAnswer {
        // The map's stamp when it answered; 0 for an empty slot.
        uint64_t stamp = 0;
        uint32_t segment[4] = {};
        bool met = false;
        float z = 0.0f;
    };
    static constexpr size_t SLOTS = 4096;
    std::vector<sAnswer> answers_;
};
