#pragma once

#include <cstdint>

#include "rules/cItem.h"

// A door or gate: an interactive item that serves the passage between two
// path nodes of the level's graph.
class CObstructionItem : public cItem {
public:
    // Callers ask for the node pair with this kind or above.
    static constexpr int32_t PATH_NODE_KIND = 2;

    CObstructionItem();
    ~CObstructionItem() override;

    // A door closes its path nodes' passage.
    bool BlocksPathNodes() const override;
    // For kind 2 or more copies the ids of the door's two path nodes into
    // out; other kinds leave out as it was.
    void GetPathNodes(int32_t out[2], int32_t kind) const;

    // The door's two path nodes in the level's first list, -1 for none.
    int32_t pathNodes[2] = {-1, -1};
};
