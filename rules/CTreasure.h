#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "things/cRenderedThing.h"

class CEquipment;
class CInventoryPaging;
struct sGameMessage;
struct sInventory;

// A pile of loot lying in a level (thing type 7). It holds real item objects
// in its item list and, under its treasure label, a record of the treasure
// table whose loot is not made yet (the game master makes it when the pile
// is clicked). Its model tells its contents: "goldpile.wsm" for gold only,
// "pouch.wsm" for goods, "armor.wsm" with weapons or armour among them. The
// pile takes its messages at (2, its id).
class CTreasure : public cRenderedThing {
public:
    static constexpr int32_t NO_LABEL = -1;
    // Piles within this distance take items moved out of another.
    static constexpr float NEARBY_PILE = 120.0f;

    CTreasure();
    // Closes the bubble, reports story items (of a record not placed by a
    // marker, and of the item list) to the game master in a single-player
    // game, destroys the pile's items and drops its pending messages.
    ~CTreasure() override;

    // Handles the pile's due messages, then the rendered thing's update.
    void Update(float dt) override;
    // Creates the pile with the model its contents ask for; the model name
    // given is not used.
    bool Create(const char* kindName, int32_t type, const char* modelFile, CWorld* owner,
                const Vector3& position) override;
    // With fixed set, the pile takes the model given; else as Create.
    bool CreateWithModel(const char* kindName, int32_t type, const char* modelFile, CWorld* owner,
                         const Vector3& position, bool fixed);
    void HideInfoBubble() override;
    // Kind 0 on: a pile holding a magic item glows blue; off restores the
    // saved tint.
    void SetHighlight(int32_t type, bool on) override;
    // The pile's record and each item's entry and record. A labelled pile's
    // gold is not saved (the label brings the loot back); the gold of a pile
    // without a label is kept in the label's place.
    bool SaveFile(cFileHandle* file) override;
    // Reads what SaveFile wrote and creates the pile at its saved place.
    // The item objects are not entered in the registry here.
    bool LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion);
    using cRenderedThing::LoadFile;
    // The loaded items whose record has a model, for the save-game reader
    // to enter in the registry; the pile keeps the others.
    std::vector<std::unique_ptr<CEquipment>> TakeLoadedItemsWithModels();
    // Messages of the pile: item transactions, clicks and the bubble's
    // choice.
    virtual void HandleMessage(const sGameMessage& message);

    // The label and its record (gold back to 0).
    void SetTreasureLabel(int32_t label);
    // The label and its record, the gold kept.
    void SetLabel(int32_t label);
    // Adds an item to the list and the pages (hidden, owned by the pile),
    // turning the model when the contents ask; false for no item or no room.
    bool AddItem(CEquipment* item);
    // Takes the item out of the list and the pages (hidden); a pile that
    // loses its last weapon or armour but keeps items turns to the pouch.
    bool RemoveItem(int32_t itemId);
    void SetItemFlag(int32_t itemId, uint8_t flag);
    sInventory* FindItem(int32_t itemId) const;
    bool HoldsWeaponOrArmour() const;
    bool HoldsGoods() const;
    // Opens the contents bubble: the record's entries and the items, a gold
    // line last; text 954 when the pile holds nothing.
    void ShowContents();
    // The contents bubble's lines.
    std::vector<std::string> GetContentsLines() const;
    // Makes the record's loot: counts by the count rule, the gold, and item
    // objects entered in the main world's registry and added to the pile.
    void CreateRecordItems();

    int32_t treasureLabel = NO_LABEL;
    // Index of the label's record in the treasure table, -1 none.
    int32_t recordIndex = -1;
    // Gold of the pile, from the record's gold entry or given by the game
    // master; saved only when the pile has no label.
    uint32_t gold = 0;
    // Row of the item model table the pile shows, -1: chosen by contents.
    int32_t modelIndex = -1;
    uint32_t itemCount = 0;
    int32_t bubbleId = -1;
    std::vector<std::string> bubbleLines;
    // Head of the item list.
    std::unique_ptr<sInventory> items;
    std::unique_ptr<CInventoryPaging> pages;
    // Set by the trade window once it showed the pile; not saved.
    uint8_t opened = 0;

private:
    // Re-creates the rendered pile with the model at its place.
    void Recreate(const char* model);
    // The registry that holds the pile, or its world's.
    cActorList* GetThings() const;

    // Items made by the last load that the registry does not hold.
    std::vector<std::unique_ptr<CEquipment>> loadedItems_;
};
