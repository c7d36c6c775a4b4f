/*
 * Keeps a node's links in two parallel arrays, neighbours and distances, of which the first
 * linkCount entries are in use. Adding appends and removing closes the gaps, so the used part has
 * no holes. The pair functions apply the one-way ones to both nodes. Nodes do not own their
 * neighbours.
 */
#include "world/paths/CPathNode.h"

#include "core/DebugLog.h"
#include "world/VectorHelpers.h"

CPathNode::CPathNode() = default;

bool CPathNode::AddLink(CPathNode* other) {
    if (other == nullptr) return false;
    if (linkCount >= MAX_LINKS) {
        DebugLog("CPathNode::AddLink : (WARNING) : node %d already holds %d links; link to node %d refused.\n", id,
                 MAX_LINKS, other->id);
        return false;
    }
    links[static_cast<size_t>(linkCount)] = other;
    // Measured once, when the link is made, so both positions must be set before linking.
    linkDistances[static_cast<size_t>(linkCount)] = Distance2D(position, other->position);
    ++linkCount;
    return true;
}

void CPathNode::RemoveLink(CPathNode* other) {
    // Compacts in place: removing A from A, B, A, C leaves B, C, and the two freed entries are
    // cleared below.
    int kept = 0;
    for (int i = 0; i < linkCount; ++i) {
        const auto from = static_cast<size_t>(i);
        if (links[from] == other) continue;
        links[static_cast<size_t>(kept)] = links[from];
        linkDistances[static_cast<size_t>(kept)] = linkDistances[from];
        ++kept;
    }
    for (int i = kept; i < linkCount; ++i) {
        links[static_cast<size_t>(i)] = nullptr;
        linkDistances[static_cast<size_t>(i)] = 0.0f;
    }
    linkCount = static_cast<int8_t>(kept);
}

bool CPathNode::LinkBothWays(CPathNode* a, CPathNode* b) {
    if (a == nullptr || b == nullptr) return false;
    // Both ends are checked before either changes, so a full node cannot leave a one-way link
    // behind.
    if (a->linkCount >= MAX_LINKS || b->linkCount >= MAX_LINKS) {
        DebugLog("CPathNode::LinkBothWays : (WARNING) : nodes %d and %d not linked: one already holds %d links.\n",
                 a->id, b->id, MAX_LINKS);
        return false;
    }
    a->AddLink(b);
    b->AddLink(a);
    return true;
}

void CPathNode::UnlinkBothWays(CPathNode* a, CPathNode* b) {
    if (a == nullptr || b == nullptr) return;
    a->RemoveLink(b);
    b->RemoveLink(a);
}

CPathNode* CPathNode::GetLink(int index) const {
    if (index < 0 || index >= linkCount) return nullptr;
    return links[static_cast<size_t>(index)];
}

std::string CPathNode::GetName() const {
    std::string name;
    for (uint32_t word : markerWords) {
        for (int shift = 0; shift < 32; shift += 8) {
            // The lowest byte comes first: the word 0x00004241 gives "AB" and ends the name.
            const char c = static_cast<char>((word >> shift) & 0xFFu);
            if (c == '\0') return name;
            name.push_back(c);
        }
    }
    return name;
}
