/*
 * Owns the nodes of one graph and keeps each node's listIndex equal to its place in the vector.
 * Nodes enter through a plain add or through one that also links them by marker ids, and leave
 * either still linked or with their neighbours' links dropped. Lookups by id or marker key scan
 * the list from the front. The display queries go through the same checked index lookup, so a bad
 * index is answered with false or 0.
 */
#include "world/paths/CPathNodeList.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "world/paths/CPathNode.h"

CPathNodeList::CPathNodeList() = default;

// Defined here because deleting through unique_ptr needs the complete CPathNode, which the header
// only declares.
CPathNodeList::~CPathNodeList() = default;

bool CPathNodeList::Add(std::unique_ptr<CPathNode> node) {
    if (!node) return false;
    if (GetCount() >= MAX_NODES) {
        DebugLog(" *** ATTEMPT TO ADD PATHNODE FAILED *** ");
        return false;
    }
    // The count before the push is the index the node is about to get.
    node->listIndex = GetCount();
    nodes_.push_back(std::move(node));
    return true;
}

std::unique_ptr<CPathNode> CPathNodeList::Remove(CPathNode* node) {
    const auto held = std::find_if(nodes_.begin(), nodes_.end(),
                                   [node](const std::unique_ptr<CPathNode>& entry) { return entry.get() == node; });
    if (node == nullptr || held == nodes_.end()) return nullptr;
    std::unique_ptr<CPathNode> taken = std::move(*held);
    const auto place = nodes_.erase(held);
    // Erasing moves each later node down one place, so its stored index must follow.
    for (auto later = place; later != nodes_.end(); ++later) --(*later)->listIndex;
    taken->listIndex = -1;
    return taken;
}

CPathNode* CPathNodeList::GetNode(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return nodes_[static_cast<size_t>(index)].get();
}

bool CPathNodeList::GetDisplayNode(int index, Vector3& position, bool& marked) const {
    const CPathNode* node = GetNode(index);
    if (node == nullptr) return false;
    position = node->position;
    marked = node->id == markedNodeId;
    return true;
}

int CPathNodeList::GetDisplayLinkCount(int index) const {
    const CPathNode* node = GetNode(index);
    return node != nullptr ? node->GetLinkCount() : 0;
}

bool CPathNodeList::GetDisplayLink(int index, int link, Vector3& position) const {
    const CPathNode* node = GetNode(index);
    const CPathNode* other = node != nullptr ? node->GetLink(link) : nullptr;
    if (other == nullptr) return false;
    position = other->position;
    return true;
}

CPathNode* CPathNodeList::FindById(int32_t id) const {
    for (const auto& node : nodes_) {
        if (node->id == id) return node.get();
    }
    return nullptr;
}

bool CPathNodeList::HasMarkerNode(int32_t key) const {
    return std::any_of(nodes_.begin(), nodes_.end(),
                       [key](const std::unique_ptr<CPathNode>& node) { return node->markerKey == key; });
}

CPathNode* CPathNodeList::AddMarkerNode(std::unique_ptr<CPathNode> node, std::span<const int32_t> linkIds) {
    // The node was passed by value, so a refusal also deletes it.
    if (!node || FindById(node->id) != nullptr || GetCount() >= MAX_NODES) return nullptr;
    CPathNode* added = node.get();
    added->listIndex = GetCount();
    nodes_.push_back(std::move(node));
    for (int32_t linkId : linkIds) {
        // -1 is also the id of a node whose id was never set, so looking it up could find an
        // unrelated node.
        if (linkId == -1) continue;
        CPathNode* other = FindById(linkId);
        // If A names B before B exists, nothing is linked yet; when B arrives naming A, both
        // directions are made at once, so the pair is not linked twice.
        if (other != nullptr && other != added) CPathNode::LinkBothWays(added, other);
    }
    return added;
}

void CPathNodeList::DeleteNode(CPathNode* node) {
    std::unique_ptr<CPathNode> taken = Remove(node);
    if (!taken) return;
    // The removed node stays alive in taken until the function returns, after the last link to it
    // has been dropped.
    for (const auto& other : nodes_) other->RemoveLink(node);
}
