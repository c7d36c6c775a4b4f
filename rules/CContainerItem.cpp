/*
 * Runs containers that are searched, opened, closed or broken, and hands out what they hold.
 * Contents come in two forms, a treasure label and a list of real items, and either may be absent.
 * Activation asks for the treasure by message, while breaking moves label and items into a new
 * pile on the ground. Both first release an encounter tied to the container, which happens once.
 */
#include "rules/CContainerItem.h"

#include <algorithm>
#include <memory>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/NetworkRole.h"
#include "core/sGameState.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/CTreasure.h"
#include "rules/TreasureTables.h"
#include "rules/itemSaveData.h"
#include "things/cActorList.h"
#include "things/cThingRelations.h"

namespace layout = item_save_layout;

namespace {

constexpr int32_t TEXT_OPEN = 69;
constexpr int32_t TEXT_CLOSE = 70;
constexpr int32_t TEXT_NOTHING_INSIDE = 954;
// Menu entries by model; other models take TEXT_SEARCH.
constexpr int32_t TEXT_SEARCH = 718;
struct ModelText {
    int32_t model;
    int32_t text;
};
constexpr ModelText MODEL_TEXTS[] = {{128, 956}, {123, 993}, {283, 994}, {140, 941}};
// Containers that open and close (the others count as closed at once).
constexpr int32_t OPENING_MODELS[] = {112, 113, 315};
// Models listed here keep the state that an activation gives them; Activate puts the others back
// to inactive, so they can be searched again.
constexpr int32_t TOGGLING_MODELS[] = {113, 112, 303, 94, 315};
// The pile left by a broken container stands this much lower.
constexpr float PILE_DROP = 24.0f;
constexpr const char* PILE_MODEL = "gentreasure.wsm";

template <size_t N>
bool Contains(const int32_t (&values)[N], int32_t value) {
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

}  // namespace

CContainerItem::CContainerItem() { interactiveType = INTERACTIVE_ITEM_CONTAINER; }

bool CContainerItem::Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
                           const Vector3& position) {
    int32_t text = TEXT_SEARCH;
    if (Contains(OPENING_MODELS, figureTypeId)) {
        text = state == STATE_ACTIVE ? TEXT_CLOSE : TEXT_OPEN;
    } else {
        for (const ModelText& entry : MODEL_TEXTS) {
            if (entry.model == figureTypeId) text = entry.text;
        }
    }
    AddMenuEntry(GetText(text));
    return cItem::Spawn(kindName, type, figureTypeId, owner, position);
}

void CContainerItem::ShowBubble() {
    // The text is chosen again each time because the state may have changed since Spawn made the
    // entry.
    if (Contains(OPENING_MODELS, figureTypeId)) SetMenuEntry(0, GetText(state == STATE_ACTIVE ? TEXT_CLOSE : TEXT_OPEN));
    cItem::ShowBubble();
}

bool CContainerItem::AddToInventory(CEquipment* item) {
    if (item == nullptr) return false;
    auto entry = std::make_unique<sInventory>();
    entry->item = item;
    item->visible = 0;
    // If the pages refuse the item, the new entry is freed on return and neither list nor owner
    // changes.
    if (!inventoryPages->AddItem(entry.get())) return false;
    // Appending at the end keeps the order of arrival. Moving the pointer doesn't move the entry
    // itself, so the address given to the pages stays valid.
    std::unique_ptr<sInventory>* tail = &inventory;
    while (*tail) tail = &(*tail)->next;
    *tail = std::move(entry);
    item->SetOwnerId(static_cast<int32_t>(id));
    return true;
}

// The id is cleared even without authority, where no message is sent, so a later call does
// nothing.
void CContainerItem::ReleaseEncounter() {
    if (encounterId == -1) return;
    if (authority) PostFromItem(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_SPAWN_ENCOUNTER, encounterId, 1);
    encounterId = -1;
}

// In a local game only a label leads to the game master. In a network game an actor must be
// interacting, and real items count as contents too.
void CContainerItem::RequestTreasure() {
    const int32_t marker = static_cast<int32_t>(handle);
    if (!IsNetworkGame()) {
        if (HasLabel()) {
            PostFromItem(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_TREASURE, treasureLabel, marker, interactingActor);
        } else {
            PostFromItem(ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE, 0, 0, 0);
        }
        return;
    }
    if (interactingActor == -1) return;
    if (HasLabel() || inventory) {
        PostFromItem(ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_TREASURE, treasureLabel, marker, interactingActor);
    } else {
        PostFromItem(ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE, 0, 0, 0);
    }
}

void CContainerItem::Activate() {
    ReleaseEncounter();
    // The request depends on the state before the change below: opening a closed container asks
    // for treasure, closing an open one doesn't.
    if (state == STATE_INACTIVE) RequestTreasure();
    if (state == STATE_ACTIVE) {
        cItem::Deactivate();
    } else if (state != STATE_BROKEN) {
        cItem::Activate();
    }
    // Stored before the reset below, so the game flag keeps the state that was reached.
    SetItemGameFlag(state - STATE_INITIAL);
    if (!Contains(TOGGLING_MODELS, figureTypeId)) state = STATE_INACTIVE;
}

void CContainerItem::Deactivate() {
    // With contents left and an actor at work, closing goes through Activate, so the encounter and
    // treasure steps run as well.
    if ((HasLabel() || inventory) && interactingActor != -1) {
        Activate();
        return;
    }
    cItem::Deactivate();
}

void CContainerItem::Break() { AwardTreasure(); }

void CContainerItem::AwardTreasure() {
    cItem::Break();
    ReleaseEncounter();
    if (!HasLabel() && !inventory) return;

    auto made = std::make_unique<CTreasure>();
    // This plain pointer stays usable after the registry takes over ownership, because the pile
    // itself isn't moved.
    CTreasure* pile = made.get();
    if (HasLabel()) {
        pile->SetLabel(treasureLabel);
        // The label passes to the pile, so the container can't award it a second time.
        treasureLabel = -1;
    }
    Vector3 position;
    GetPosition(position);
    position.z -= PILE_DROP;
    pile->Create("treasure", THING_TYPE_TREASURE, PILE_MODEL, world, position);
    if (registry == nullptr || !registry->Add(std::move(made))) return;

    while (inventory) {
        CEquipment* item = inventory->item;
        // A successful removal takes the item out of the list. An empty entry or a failed removal
        // is unlinked by hand instead, or the loop would never end.
        if (item == nullptr || !RemoveInventoryItem(static_cast<int32_t>(item->id))) {
            inventory = std::move(inventory->next);
            continue;
        }
        pile->AddItem(item);
    }
    if (cThingRelations* game = GetThingRelations()) game->CloseTradeWindowOf(static_cast<int32_t>(id));

    if (IsNetworkGame()) return;
    // The record has to be fetched while the pile still has its label, which may be cleared at the
    // end.
    const sTreasureRecord* record = GetTreasureRecord(pile->recordIndex);
    if (record == nullptr) {
        DebugLog("CGameMaster::AwardTreasure : (ERROR) : function called with no treasure label.\n");
        return;
    }
    if (sGameState* game = GetGameState()) game->lastTreasure = pile->recordIndex;
    pile->CreateRecordItems();
    // Once real items stand for the record, the pile no longer refers to
    // the table; a record of gold only keeps the label.
    const bool namesItems = std::any_of(std::begin(record->entries), std::end(record->entries), [](const sTreasureEntry& e) {
        return e.itemIndex != TREASURE_NO_ENTRY && e.itemIndex != TREASURE_GOLD;
    });
    // A record of gold and one item clears the label; one of gold alone keeps it.
    if (namesItems) pile->SetLabel(CTreasure::NO_LABEL);
}

void CContainerItem::CheckOpen() {
    if (!HasLabel()) ShowGameText(TEXT_NOTHING_INSIDE);
}

void CContainerItem::SaveKindData(itemSaveData& record) const {
    ByteWriter writer;
    // The label is saved in 16 unsigned bits, so -1 is written as a reserved value that
    // LoadKindData turns back.
    writer.U16(treasureLabel == -1 ? layout::NO_LABEL : static_cast<uint16_t>(treasureLabel));
    writer.I32(encounterId);
    std::copy(writer.Data().begin(), writer.Data().end(), record.kindData.begin() + layout::CONTAINER_LABEL);
}

bool CContainerItem::LoadKindData(const itemSaveData& record, CWorld*) {
    ByteReader reader(record.kindData.data(), record.kindData.size());
    const uint16_t label = reader.U16();
    treasureLabel = label == layout::NO_LABEL ? -1 : label;
    const int32_t encounter = reader.I32();
    // The saved id is read in any case but dropped in a network game, so a loaded container
    // releases no encounter there.
    encounterId = IsNetworkGame() ? -1 : encounter;
    return true;
}
