#pragma once

#include <memory>

class CSceneNode;

// One element of a scene's node list: owns its node and the rest of the
// list. Walk with `for (e = head; e; e = e->next.get())`.
struct NodeListElement {
    NodeListElement();
    ~NodeListElement();
    NodeListElement(const NodeListElement&) = delete;
    NodeListElement& operator=(const NodeListElement&) = delete;

    std::unique_ptr<CSceneNode> node;
    std::unique_ptr<NodeListElement> next;
};
