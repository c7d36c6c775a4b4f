#pragma once

#include <array>
#include <cstdint>

#include "core/math/Vector3.h"

// A point of a level's walkable graph, joined by directed links to the
// nodes reachable from it.
class CPathNode {
public:
    static constexpr int MAX_LINKS = 16;

    CPathNode();

    // Appends a link with its ground-plane distance; false when the node
    // already holds MAX_LINKS links (nothing changes then).
    bool AddLink(CPathNode* other);
    void GetPosition(Vector3& out) const { out = position; }
    int GetLinkCount() const { return linkCount; }
    // Null outside 0 .. link count - 1.
    CPathNode* GetLink(int index) const;

    int32_t id = -1;
    int32_t markerKey = 0;
    std::array<CPathNode*, MAX_LINKS> links{};
    std::array<float, MAX_LINKS> linkDistances{};
    int8_t linkCount = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    uint8_t kind = 1;
};
