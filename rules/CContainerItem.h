#pragma once

#include <cstdint>

#include "rules/cItem.h"

class CEquipment;

// A chest, coffin, barrel or the like: its contents are its inventory with
// pages and a treasure label naming loot not made yet. Opening it asks for
// its treasure (and releases its encounter once); breaking it spills
// everything into a treasure pile. Most containers count as closed again at
// once and can be opened any number of times; a few models open and close.
class CContainerItem : public cItem {
public:
    CContainerItem();

    bool IsContainer() const override { return true; }

    // One menu entry by model, then the item's spawn.
    bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
               const Vector3& position) override;
    // Takes the item into the container: hidden, placed on the pages,
    // appended to the inventory, owned by the container. False for no item
    // or when the pages cannot place it.
    bool AddToInventory(CEquipment* item) override;
    // Opening: the encounter, the treasure of a closed container, the
    // state change and its game flag.
    void Activate() override;
    // A container with something in it opens instead when an actor asks.
    void Deactivate() override;
    // Breaking: AwardTreasure.
    void Break() override;
    // Models 112, 113 and 315 show open or close by their state.
    void ShowBubble() override;
    // Text 954 for a container without a treasure label.
    void CheckOpen() override;
    void SaveKindData(itemSaveData& record) const override;
    bool LoadKindData(const itemSaveData& record, CWorld* owner) override;

    // The item's break, the encounter, then a treasure pile at the
    // container's foot taking the label and every item; outside a network
    // game the label's loot is made in the pile at once.
    void AwardTreasure();
    // Whether a treasure label is set (not -1 and not 0).
    bool HasLabel() const { return treasureLabel != -1 && treasureLabel != 0; }

    // Label of a treasure record, -1 or 0 none.
    int32_t treasureLabel = -1;
    // Encounter released when the container is first opened or broken, -1
    // none.
    int32_t encounterId = -1;

private:
    // Asks the game master for the encounter, once.
    void ReleaseEncounter();
    // Asks for the treasure of a closed container.
    void RequestTreasure();
};
