#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/math/Vector3.h"

// A point of a level's walkable graph, created from a path-node marker and
// joined by directed links to the nodes reachable from it. Joining two nodes
// always links both directions (LinkBothWays); a node holds at most
// MAX_LINKS links.
class CPathNode {
public:
    static constexpr int MAX_LINKS = 16;

    // Id -1, no links, kind 1, in no list, position zero, no door.
    CPathNode();

    // Appends a link to other with the ground-plane distance between the
    // two. Refused with a log line (false) when this node holds MAX_LINKS
    // links already, or for a null node.
    bool AddLink(CPathNode* other);
    // Removes every link to other; later links move down. Nothing happens
    // when there is none.
    void RemoveLink(CPathNode* other);
    // Links a to b and b to a, or neither: when either is full the pair stays
    // as it was and a line is logged. Mutual links keep a node from pointing
    // at a neighbour that no longer points back (and may be freed).
    static bool LinkBothWays(CPathNode* a, CPathNode* b);
    // Removes the links between a and b in both directions.
    static void UnlinkBothWays(CPathNode* a, CPathNode* b);

    void GetPosition(Vector3& out) const { out = position; }
    int GetLinkCount() const { return linkCount; }
    // Null outside 0 .. link count - 1.
    CPathNode* GetLink(int index) const;
    // The two marker words as text of up to 8 characters (the node's name in
    // conversation scripts), cut at the first zero byte.
    std::string GetName() const;

    // The fields a search reads of every node it reaches come first, so that
    // they share the node's first cache lines.
    int32_t id = -1;
    int8_t linkCount = 0;
    uint8_t kind = 1;
    // The node's place in the list that holds it, kept by the list; -1 while
    // no list holds it. The search keeps its marks of the node there, in its
    // own state, so the node itself carries none.
    int32_t listIndex = -1;
    // The marker's x and y and the ground height there.
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::array<CPathNode*, MAX_LINKS> links{};
    // Ground-plane distance to each linked node.
    std::array<float, MAX_LINKS> linkDistances{};
    // Key of the marker that created the node.
    int32_t markerKey = 0;
    // Handle of the door whose passage the node serves; 0 for none.
    int32_t door = 0;
    // Two words of the marker record, kept as they were read.
    std::array<uint32_t, 2> markerWords{};
};
