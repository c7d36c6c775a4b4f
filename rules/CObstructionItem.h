#pragma once

#include <cstdint>

#include "rules/cItem.h"

// A door, gate, portcullis, rubble or wall segment: an interactive item that
// serves the passage between two path nodes of the level's graph. While it
// blocks, a blocker thing may stand in it; clearing it removes the blocker
// and records the door's state as a game flag.
class CObstructionItem : public cItem {
public:
    // Callers ask for the node pair with this kind or above.
    static constexpr int32_t PATH_NODE_KIND = 2;
    // Collision radius of a blocking obstruction.
    static constexpr float BLOCKING_RADIUS = 120.0f;

    CObstructionItem();
    ~CObstructionItem() override;

    // A door closes its path nodes' passage.
    bool BlocksPathNodes() const override;
    // For kind 2 or more copies the ids of the door's two path nodes into
    // out; other kinds leave out as it was.
    void GetPathNodes(int32_t out[2], int32_t kind) const;
    // Non-zero blocks (collision radius 120). Zero clears: the blocker thing
    // leaves the registry and is destroyed, the item shows again, and the
    // state (animation state - 14 with bit 6 set) is recorded as a kind-3
    // game flag under the item's unique tag.
    void SetState(uint8_t blocking);
    // The animation states stay reachable beside the blocking state.
    using cAnimatingThing::SetState;

    // The door's two path nodes in the level's first list, -1 for none.
    int32_t pathNodes[2] = {-1, -1};
    uint8_t blocking = 0;
    // The menu offers the second door action.
    uint8_t secondAction = 0;
    // The blocker thing of a blocking obstruction, -1 none.
    int32_t blockerId = -1;
    // Set when a path node beside the door was taken down: the door links
    // its nodes again at its next update.
    uint8_t relinkRequest = 0;
};
