#pragma once

#include <cstdint>

#include "rules/cItem.h"

class CPathNode;

// A door, gate, portcullis, secret passage, rubble or wall segment: an
// interactive item that stands between two path nodes of the level's graph
// and links them while it is open (states 16 and 15). A blocking obstruction
// (rubble) has a blocker thing standing in it, refuses the menu and answers
// a click with the clearing action; once cleared it opens for good.
class CObstructionItem : public cItem {
public:
    // Callers ask for the node pair with this kind or above.
    static constexpr int32_t PATH_NODE_KIND = 2;
    // Collision radius of a blocking obstruction.
    static constexpr float BLOCKING_RADIUS = 120.0f;
    // A selected character this near starts clearing a blocker at once;
    // from farther it walks there first.
    static constexpr float CLEARING_DISTANCE = 216.0f;

    CObstructionItem();
    ~CObstructionItem() override;

    // Links the path nodes again when asked, reveals what stands behind a
    // secret passage when a character comes near, and tells the game master
    // when a character walks into a blocker; then the item's update.
    void Update(float dt) override;
    // Finds the path nodes and marks them as this door's, links them when
    // the door stands open, and builds the door menu before the item's
    // spawn.
    bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
               const Vector3& position) override;
    // Whether the door names a path node.
    bool BlocksPathNodes() const override;
    bool IsBlockingObstruction() const override { return blocking != 0; }
    bool IsDoor() const override { return secondAction != 0; }
    // The node pair of kind PATH_NODE_KIND.
    bool GetObstructionPathNodes(int32_t out[2]) const override;
    // The clearing action coming back clears the blocker.
    void HandleMessage(const sGameMessage& message) override;
    void BeginInteraction() override;
    void ShowInteractionMenu() override;
    void Activate() override;
    void Deactivate() override;
    void Break() override;
    void ShowBubble() override;
    // After a look behind the door: text 979 when nothing was found there.
    void CheckPassage() override;
    void SaveKindData(itemSaveData& record) const override;
    bool LoadKindData(const itemSaveData& record, CWorld* owner) override;

    // For kind 2 or more copies the ids of the door's two path nodes into
    // out; other kinds leave out as it was.
    void GetPathNodes(int32_t out[2], int32_t kind) const;
    // Non-zero blocks (collision radius 120). Zero clears: the blocker thing
    // leaves the registry and is destroyed, the item shows again, and the
    // state (animation state - 14 with bit 6 set) is recorded as a kind-3
    // game flag under the item's unique tag.
    void SetState(uint8_t value);
    using cItem::SetState;
    // Links the two path nodes both ways, and every creature and monster in
    // sight of the door shows itself and its equipment and, alerted by the
    // opening, guards its place until a combat lets it hunt.
    void OpenPassage();
    // Every creature and monster in sight of the door (eye height 90) shows
    // itself and its equipment; each equipped item counts as revealed.
    void RevealBehind();

    // Ids of the door's two path nodes in the level's first list, -1 for
    // none, and the nodes found by id.
    int32_t pathNodes[2] = {-1, -1};
    CPathNode* nodes[2] = {nullptr, nullptr};
    uint8_t blocking = 0;
    // The menu offers the second door action (a look behind the door).
    uint8_t secondAction = 0;
    // The blocker thing of a blocking obstruction, -1 none.
    int32_t blockerId = -1;
    // Equipped items made visible by looks behind the door; never reset.
    int32_t revealedCount = 0;
    // Set when a path node beside the door was taken down: the door links
    // its nodes again at its next update.
    uint8_t relinkRequest = 0;

private:
    // Looks the nodes up in the world's first list.
    void FindNodes();
    // The first menu entry's text for the door's state and model.
    std::string FirstEntryText() const;
    // Shows the creatures in sight of the door at the eye height, alerting
    // them when asked; the number of equipped items made visible.
    int32_t ShowCreaturesInSight(float eyeHeight, bool alert);
    // Whether a living player character has just walked into the blocker.
    bool HasWalkedIn(const cRenderedThing& character) const;
};
