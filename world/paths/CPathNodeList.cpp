#include "world/paths/CPathNodeList.h"

#include "core/DebugLog.h"
#include "world/paths/CPathNode.h"

CPathNodeList::CPathNodeList() = default;

CPathNodeList::~CPathNodeList() = default;

bool CPathNodeList::Add(std::unique_ptr<CPathNode> node) {
    if (!node) return false;
    if (GetCount() >= MAX_NODES) {
        DebugLog(" *** ATTEMPT TO ADD PATHNODE FAILED *** ");
        return false;
    }
    nodes_.push_back(std::move(node));
    return true;
}

CPathNode* CPathNodeList::GetNode(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return nodes_[static_cast<size_t>(index)].get();
}

CPathNode* CPathNodeList::FindById(int32_t id) const {
    for (const auto& node : nodes_) {
        if (node->id == id) return node.get();
    }
    return nullptr;
}
