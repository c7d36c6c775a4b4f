#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/display/CPathNodeDisplay.h"

class CPathNode;

// One of a level's two path-node lists. It owns its nodes, holds at most
// MAX_NODES of them, and its nodes link only to nodes of the same list. Each
// node knows its place in the list (CPathNode::listIndex). The
// path-node display reads it as a CPathNodeDisplay.
class CPathNodeList : public CPathNodeDisplay {
public:
    static constexpr int MAX_NODES = 3000;

    CPathNodeList();
    ~CPathNodeList() override;
    CPathNodeList(const CPathNodeList&) = delete;
    CPathNodeList& operator=(const CPathNodeList&) = delete;

    // Takes the node; when the list is full the line
    // " *** ATTEMPT TO ADD PATHNODE FAILED *** " is logged, the node is
    // deleted and false returned.
    bool Add(std::unique_ptr<CPathNode> node);
    // Takes the node back out of the list and hands it to the caller; null
    // when the list does not hold it. Links are left as they are.
    std::unique_ptr<CPathNode> Remove(CPathNode* node);
    int GetCount() const { return static_cast<int>(nodes_.size()); }
    // Null outside 0 .. count - 1.
    CPathNode* GetNode(int index) const;
    // The first node with the id, or null.
    CPathNode* FindById(int32_t id) const;
    // Whether some node was created by the marker with the key.
    bool HasMarkerNode(int32_t key) const;

    // Adds a node made from a path-node marker and links it both ways to
    // every node of this list that the marker's link ids name (-1 and ids
    // not in the list are skipped; the later node links back when its own
    // marker names this one). Nothing is added when the list already holds
    // the id, or silently when it is full. The added node, or null.
    CPathNode* AddMarkerNode(std::unique_ptr<CPathNode> node, std::span<const int32_t> linkIds);
    // Takes the node out of the graph: every node of the list drops its
    // links to it, then it is removed and deleted. A node not held is left
    // alone.
    void DeleteNode(CPathNode* node);

    // The path-node display: the nodes' positions, the marked node (by id)
    // and the positions of the nodes each one links to.
    int GetDisplayNodeCount() const override { return GetCount(); }
    bool GetDisplayNode(int index, Vector3& position, bool& marked) const override;
    int GetDisplayLinkCount(int index) const override;
    bool GetDisplayLink(int index, int link, Vector3& position) const override;

    // The node the path-node display shows in its own colour; -1 none.
    int32_t markedNodeId = -1;

private:
    std::vector<std::unique_ptr<CPathNode>> nodes_;
};
