#pragma once

class Vector3;

// What the path-node display reads of one list of path nodes: each node's
// place, whether it is the list's marked node, and the places of the nodes
// its links lead to. The world's path-node lists implement it.
class CPathNodeDisplay {
public:
    virtual ~CPathNodeDisplay();

    virtual int GetDisplayNodeCount() const = 0;
    // False, both untouched, for an index outside 0 .. count - 1.
    virtual bool GetDisplayNode(int index, Vector3& position, bool& marked) const = 0;
    // 0 for an index outside the nodes.
    virtual int GetDisplayLinkCount(int index) const = 0;
    // The place of the node link leads to; false, position untouched, for a
    // link that names no node.
    virtual bool GetDisplayLink(int index, int link, Vector3& position) const = 0;
};
