#pragma once

#include <cstdint>
#include <string>

#include "rules/cItem.h"

// A fixture that takes one particular item from the party: a socket for a
// key object, an altar for an offering. Its menu offers the item once a
// party member carries it; the character's action hands the item over and
// activates the fixture, which can be used again and again.
class CConsumerItem : public cItem {
public:
    CConsumerItem();

    // The offer entry when the offer is already made, then the item's spawn.
    bool Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
               const Vector3& position) override;
    // A left click only tells the player what the fixture wants.
    void BeginInteraction() override;
    // The item's activation and its game flag; the fixture then counts as
    // inactive again (but for model 246).
    void Activate() override;
    // Puts the offer entry in front of the menu once a party member carries
    // the item.
    void ShowBubble() override;
    void SaveKindData(itemSaveData& record) const override;
    bool LoadKindData(const itemSaveData& record, CWorld* owner) override;

    // Record id (item table) of the item the fixture takes, -1 none.
    int32_t requiredItemId = -1;
    // The menu carries the offer entry.
    uint8_t offerFlag = 0;

private:
    // String 719, a space and the generic name of the required item (of the
    // first item record when no record has the id).
    std::string OfferText() const;
    // Whether a member of the game master's party carries the item.
    bool PartyCarriesItem() const;
};
