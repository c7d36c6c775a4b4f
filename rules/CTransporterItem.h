#pragma once

#include <cstdint>

#include "rules/cItem.h"

// An exit, stair or portal: activating it asks the game object to load the
// destination level with the party arriving at the entry marker.
class CTransporterItem : public cItem {
public:
    // Figures with an animation wait this long before the level changes.
    static constexpr uint32_t ANIMATED_DELAY = 2000;

    CTransporterItem();

    // One menu entry by model, then the item's spawn.
    bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
               const Vector3& position) override;
    // The level change, then the item's activation (with a conversation
    // that plays at once).
    void Activate() override;
    void SaveKindData(itemSaveData& record) const override;
    bool LoadKindData(const itemSaveData& record, CWorld* owner) override;

    // Level id to load, the random dungeon among them; -1 none.
    int32_t destinationLevel = -1;
    // The start marker the party arrives at, -1 none.
    int32_t entryMarker = -1;

private:
    // Asks the game object for the level change.
    void RequestLevelChange();
};
