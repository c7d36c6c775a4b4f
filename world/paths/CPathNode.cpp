#include "world/paths/CPathNode.h"

#include <cmath>

CPathNode::CPathNode() = default;

bool CPathNode::AddLink(CPathNode* other) {
    if (other == nullptr || linkCount >= MAX_LINKS) return false;
    const float dx = other->position.x - position.x;
    const float dy = other->position.y - position.y;
    links[static_cast<size_t>(linkCount)] = other;
    linkDistances[static_cast<size_t>(linkCount)] = std::sqrt(dx * dx + dy * dy);
    ++linkCount;
    return true;
}

CPathNode* CPathNode::GetLink(int index) const {
    if (index < 0 || index >= linkCount) return nullptr;
    return links[static_cast<size_t>(index)];
}
