/*
 * Answers a vertical query from a table with one slot per hash value, asking the map only when the
 * slot holds another segment or stamp. The new answer then replaces the old one, misses included.
 */
#include "world/CGroundColumns.h"

#include <cstring>

#include "core/math/Vector3.h"
#include "world/CCollisionMap.h"

namespace {

// Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself.
uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

bool CGroundColumns::Drop(CCollisionMap& map, float x, float y, float z1, float z2, float& z) {
    const uint32_t segment[4] = {Bits(x), Bits(y), Bits(z1), Bits(z2)};
    if (answers_.empty()) answers_.resize(SLOTS);
    uint32_t hash = 2166136261u;
    for (uint32_t word : segment) hash = (hash ^ word) * 16777619u;
    sAnswer& answer = answers_[(hash ^ (hash >> 16)) % SLOTS];
    const uint64_t stamp = map.GetStamp();
    if (answer.stamp != stamp || std::memcmp(answer.segment, segment, sizeof segment) != 0) {
        Vector3 hit;
        answer.met = map.IntersectSegment(x, y, z1, x, y, z2, hit, false);
        answer.z = answer.met ? hit.z : 0.0f;
        answer.stamp = stamp;
        std::memcpy(answer.segment, segment, sizeof segment);
    }
    if (answer.met) z = answer.z;
    return answer.met;
}
