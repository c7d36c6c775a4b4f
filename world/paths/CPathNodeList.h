#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CPathNode;

// One of a level's two path-node lists. It owns its nodes and holds at
// most MAX_NODES of them.
class CPathNodeList {
public:
    static constexpr int MAX_NODES = 3000;

    CPathNodeList();
    ~CPathNodeList();
    CPathNodeList(const CPathNodeList&) = delete;
    CPathNodeList& operator=(const CPathNodeList&) = delete;

    // Takes the node; when the list is full the line
    // " *** ATTEMPT TO ADD PATHNODE FAILED *** " is logged, the node is
    // deleted and false returned.
    bool Add(std::unique_ptr<CPathNode> node);
    int GetCount() const { return static_cast<int>(nodes_.size()); }
    // Null outside 0 .. count - 1.
    CPathNode* GetNode(int index) const;
    // The first node with the id, or null.
    CPathNode* FindById(int32_t id) const;

    // The node the path-node display shows in its own colour; -1 none.
    int32_t markedNodeId = -1;

private:
    std::vector<std::unique_ptr<CPathNode>> nodes_;
};
