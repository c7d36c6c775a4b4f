/*
 * Runs a treasure pile, whose contents come from two sources: a table record found by its label,
 * and a linked list of entries that point to item objects. Both sources decide the model, the
 * highlight and the lines of the contents bubble. Each update empties the pile's message queue,
 * and those messages add, take, move or destroy items, pass a click on to the game master or the
 * game, and open or close the bubble. The list owns its entries but not the items: these belong to
 * the world's actor list or, after loading, to loadedItems_ until they are taken out.
 */
#include "rules/CTreasure.h"

#include <algorithm>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/StringTable.h"
#include "core/cFileHandle.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CInventoryPaging.h"
#include "rules/InfoBubble.h"
#include "rules/InventoryEntryFile.h"
#include "rules/ItemTables.h"
#include "rules/RulesSaveLayout.h"
#include "rules/TreasureTables.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace layout = rules_save_layout::treasure;

namespace {

constexpr const char* KIND_NAME = "treasure";
constexpr const char* MODEL_ARMOUR = "armor.wsm";
constexpr const char* MODEL_GOODS = "pouch.wsm";
constexpr const char* MODEL_GOLD = "goldpile.wsm";
constexpr const char* MODEL_NEW_PILE = "gentreasure.wsm";
constexpr uint32_t RENDER_TYPE = 7;
// The most gold the label's place can keep.
constexpr int64_t MOST_KEPT_GOLD = int64_t{INT32_MAX} + rules_save_layout::treasure::GOLD_LABEL_BASE;

// Sub-codes of the inventory message, and the answers to the game master.
constexpr int32_t INVENTORY_OFFER = 0;
constexpr int32_t INVENTORY_ADD_OK = 1;
constexpr int32_t INVENTORY_ADD_FAILED = 2;
constexpr int32_t INVENTORY_TAKE = 3;
constexpr int32_t INVENTORY_MOVE = 4;
constexpr int32_t INVENTORY_DESTROY = 5;
// Slot bits whose items stay hidden when an offer is undone.
constexpr uint16_t HIDDEN_SLOTS = 0x82 | 0x100;

// A new pile lies this far along -y from the one the item left.
constexpr float NEW_PILE_OFFSET = 50.0f;
// Item objects made from a record ask for ids from this one on.
constexpr uint32_t RECORD_ITEM_FIRST_ID = 600000060;

// Texts of the contents bubble and its pictures.
constexpr int32_t TEXT_GOLD = 236;
constexpr int32_t TEXT_EMPTY = 954;
constexpr const char* BUBBLE_TOP = "./Data/Interface/Bubgreen1.bmp";
constexpr const char* BUBBLE_BOTTOM = "./Data/Interface/Bubgreen2.bmp";
constexpr size_t NAME_SIZE = 256;
constexpr size_t GOLD_TEXT_SIZE = 1024;

// Items a network game does not list in a pile: story items that every
// player's pile would show again.
constexpr int32_t NETWORK_HIDDEN_ICONS[] = {39, 44, 62, 67, 70, 71, 72, 73, 74, 75, 76, 77, 78};
constexpr int32_t NETWORK_HIDDEN_ITEMS[] = {7,   35,  37,  109, 131, 132, 149, 154, 160, 204, 205, 209, 210,
                                            650, 689, 702, 706, 742, 779, 780, 781, 782, 824, 865, 917};

// Kinds of weapons and armour, and the icons of other items that count as
// weapons (arrows and quivers).
bool IsWeaponOrArmour(const sItemRecord& record) {
    // The range test relies on the weapon and armour kinds being numbered without a gap from melee
    // to shield.
    if (record.kind >= ITEM_KIND_MELEE && record.kind <= ITEM_KIND_SHIELD) return true;
    return record.kind == ITEM_KIND_CHARGED && (record.iconIndex == 1 || record.iconIndex == 66);
}

bool IsItemEntry(const sTreasureEntry& entry) {
    return entry.itemIndex != TREASURE_NO_ENTRY && entry.itemIndex != TREASURE_GOLD;
}

template <size_t N>
bool Contains(const int32_t (&set)[N], int32_t value) {
    return std::find(std::begin(set), std::end(set), value) != std::end(set);
}

// The recipient id is fixed at 0, and without a message queue the message is dropped silently.
void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t code, int32_t p1, int32_t p2, int32_t p3,
          int32_t p4, int32_t p5) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(senderType, senderId, recipientType, 0, code, p1, p2, p3, p4, p5, 0, 0, true, 0, 0, 0, 0, 0);
    }
}

}  // namespace

CTreasure::CTreasure() : pages(std::make_unique<CInventoryPaging>()) { thingType = THING_TYPE_TREASURE; }

// Outside network games the story items still in the pile are reported to the game master, so that
// their loss with the pile is known. Those of the record are reported only while handle is 0,
// those of the list in any case.
CTreasure::~CTreasure() {
    HideInfoBubble();
    const sGameState* state = GetGameState();
    CGameMaster* master = state != nullptr && state->networkGame == 0 ? state->gameMaster : nullptr;
    const sTreasureRecord* record = GetTreasureRecord(recordIndex);
    if (master != nullptr && handle == 0 && record != nullptr) {
        for (const sTreasureEntry& entry : record->entries) {
            const sItemRecord* item = IsItemEntry(entry) ? GetItemRecord(entry.itemIndex) : nullptr;
            if (item != nullptr && item->criticalPath != 0) master->AddCriticalPathItem(item->itemId);
        }
    }
    cActorList* things = GetThings();
    // Entries are unlinked one at a time from the head, so a long list is not torn down by nested
    // destructors.
    while (items) {
        std::unique_ptr<sInventory> entry = std::move(items);
        items = std::move(entry->next);
        CEquipment* item = entry->item;
        if (item == nullptr) continue;
        const sItemRecord* itemRecord = item->GetRecord();
        if (master != nullptr && itemRecord != nullptr && itemRecord->criticalPath != 0) {
            master->AddCriticalPathItem(itemRecord->itemId);
        }
        // Removes the item only if the actor list holds this very object under the id; a loaded
        // item that was never handed over is freed below instead.
        if (things != nullptr && things->FindById(item->id) == item) things->Remove(item->id, true);
    }
    // Must follow the loop, which still reads loaded items through the entries' plain pointers.
    loadedItems_.clear();
    pages.reset();
    if (cMessageManager* queue = GetMessageManager()) {
        sGameMessage message;
        // Empties the queue, so that leftover messages cannot reach a later thing with the same
        // id.
        while (queue->GetMessage(message, ADDRESS_THING, static_cast<int32_t>(id)) != 0) {
        }
    }
}

cActorList* CTreasure::GetThings() const {
    return registry != nullptr ? registry : world != nullptr ? &world->GetActorList() : nullptr;
}

void CTreasure::Update(float dt) {
    if (cMessageManager* queue = GetMessageManager()) {
        sGameMessage message;
        while (queue->GetMessage(message, ADDRESS_THING, static_cast<int32_t>(id)) != 0) HandleMessage(message);
    }
    cRenderedThing::Update(dt);
}

// Ignores the model passed in and goes by the contents: weapons or armour first, then other goods,
// and the gold pile for what remains, an empty pile included. Label and items must therefore be
// set before this call.
bool CTreasure::Create(const char* kindName, int32_t type, const char*, CWorld* owner, const Vector3& position) {
    const char* model = MODEL_GOODS;
    if (HoldsWeaponOrArmour()) {
        model = MODEL_ARMOUR;
    } else if (!HoldsGoods()) {
        model = MODEL_GOLD;
    }
    return cRenderedThing::Create(kindName, type, model, owner, position);
}

bool CTreasure::CreateWithModel(const char* kindName, int32_t type, const char* modelFile, CWorld* owner,
                                const Vector3& position, bool fixed) {
    if (fixed) return cRenderedThing::Create(kindName, type, modelFile, owner, position);
    return Create(kindName, type, modelFile, owner, position);
}

// Position and world are read before Release() gives up the old object's state. Only the position
// is carried over to the new model, so a caller that needs a certain orientation sets it
// afterwards.
void CTreasure::Recreate(const char* model) {
    Vector3 here;
    GetPosition(here);
    const sGameState* state = GetGameState();
    CWorld* mainWorld = state != nullptr && state->world != nullptr ? state->world : world;
    Release();
    cRenderedThing::Create(KIND_NAME, THING_TYPE_TREASURE, model, mainWorld, here);
}

// Unlike SetLabel(), this also drops gold given to the pile.
void CTreasure::SetTreasureLabel(int32_t label) {
    SetLabel(label);
    gold = 0;
}

void CTreasure::SetLabel(int32_t label) {
    treasureLabel = label;
    // The range test protects the cast: label 65537 would otherwise wrap to 1 and find a foreign
    // record.
    recordIndex = label < 0 || label > UINT16_MAX ? -1 : FindTreasureIndexByLabel(static_cast<uint16_t>(label));
}

bool CTreasure::HoldsWeaponOrArmour() const {
    if (const sTreasureRecord* record = GetTreasureRecord(recordIndex)) {
        for (const sTreasureEntry& entry : record->entries) {
            const sItemRecord* item = IsItemEntry(entry) ? GetItemRecord(entry.itemIndex) : nullptr;
            if (item != nullptr && IsWeaponOrArmour(*item)) return true;
        }
    }
    for (const sInventory* entry = items.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* item = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
        if (item != nullptr && IsWeaponOrArmour(*item)) return true;
    }
    return false;
}

// Any listed entry counts, weapons included, but gold in the record does not: a pile with gold
// alone holds no goods.
bool CTreasure::HoldsGoods() const {
    if (items) return true;
    const sTreasureRecord* record = GetTreasureRecord(recordIndex);
    if (record == nullptr) return false;
    return std::any_of(std::begin(record->entries), std::end(record->entries), IsItemEntry);
}

// The caller keeps charge of the item object. False comes back for a null item or when the paging
// refuses the entry.
bool CTreasure::AddItem(CEquipment* item) {
    if (item == nullptr) return false;
    const sItemRecord* record = item->GetRecord();
    const bool weapon = record != nullptr && record->kind >= ITEM_KIND_MELEE && record->kind <= ITEM_KIND_SHIELD;
    const bool goods = HoldsGoods();
    // Read before the new entry is linked, so goods describes the old contents. A sword joining
    // potions turns the pile into the armour model, a potion joining potions changes nothing, and
    // the first item in an empty or gold-only pile picks the model by its kind.
    if ((goods && weapon) || (!goods && !HoldsWeaponOrArmour())) {
        Recreate(weapon ? MODEL_ARMOUR : MODEL_GOODS);
        SetOrientation(Vector3(0.0f, 0.0f, 1.0f), Vector3(0.0f, 1.0f, 0.0f));
    }
    auto entry = std::make_unique<sInventory>();
    entry->item = item;
    item->visible = 0;
    // The paging gets a plain pointer to the entry. Moving the unique_ptr into the list leaves the
    // entry at the same address, so that pointer stays good; on a refusal the entry is freed here
    // and the list is unchanged.
    if (!pages->AddItem(entry.get())) return false;
    std::unique_ptr<sInventory>* link = &items;
    while (*link) link = &(*link)->next;
    *link = std::move(entry);
    item->SetOwnerId(static_cast<int32_t>(id));
    ++itemCount;
    return true;
}

bool CTreasure::RemoveItem(int32_t itemId) {
    const bool heldWeapons = HoldsWeaponOrArmour();
    // The paging is told first, because it was given a plain pointer to the entry that is freed
    // below.
    pages->RemoveItem(itemId);
    for (std::unique_ptr<sInventory>* link = &items; *link; link = &(*link)->next) {
        if ((*link)->item == nullptr || static_cast<int32_t>((*link)->item->id) != itemId) continue;
        // The entry is held until the return, so its item can still be reached; the item object
        // itself lives on.
        std::unique_ptr<sInventory> entry = std::move(*link);
        *link = std::move(entry->next);
        entry->item->visible = 0;
        if (itemCount > 0) --itemCount;
        // Changes the model only when the last weapon or armour has left and something else
        // remains; an emptied pile keeps its look.
        if (heldWeapons && !HoldsWeaponOrArmour() && items) Recreate(MODEL_GOODS);
        return true;
    }
    return false;
}

sInventory* CTreasure::FindItem(int32_t itemId) const {
    for (sInventory* entry = items.get(); entry != nullptr; entry = entry->next.get()) {
        if (entry->item != nullptr && static_cast<int32_t>(entry->item->id) == itemId) return entry;
    }
    return nullptr;
}

void CTreasure::SetItemFlag(int32_t itemId, uint8_t flag) {
    if (sInventory* entry = FindItem(itemId)) entry->flag = flag;
}

// For inventory messages p1 is the sub-code and p2 the item's id. An offer with p4 at 0 adds the
// item, and one with another p4 undoes an earlier offer.
void CTreasure::HandleMessage(const sGameMessage& message) {
    const auto self = static_cast<int32_t>(id);
    cActorList* things = GetThings();
    switch (message.code) {
        case GAMEMESSAGE_INVENTORY:
            if (message.p1 == INVENTORY_OFFER && message.p4 == 0) {
                auto* item = things != nullptr
                                 ? dynamic_cast<CEquipment*>(things->FindById(static_cast<ThingId>(message.p2)))
                                 : nullptr;
                // An unknown id or a thing that is not equipment arrives as null and is answered
                // as a failed add. The add runs with or without authority, but only the side with
                // authority answers.
                const bool added = AddItem(item);
                if (authority != 0) {
                    Post(ADDRESS_THING, self, ADDRESS_GAME_MASTER, GAMEMESSAGE_INVENTORY,
                         added ? INVENTORY_ADD_OK : INVENTORY_ADD_FAILED, -1, self, message.p2, message.p3);
                }
            } else if (message.p1 == INVENTORY_OFFER) {
                sInventory* entry = FindItem(message.p2);
                if (entry == nullptr) return;
                entry->flag = 0;
                // HIDDEN_SLOTS comes to 0x182. A worn item with slot mask 0x10 shares no bit with
                // it and is shown again; one with 0x80 stays hidden.
                if (entry->equipped && (entry->slotMask & HIDDEN_SLOTS) == 0 && entry->item != nullptr) {
                    entry->item->visible = 1;
                }
            } else if (message.p1 == INVENTORY_TAKE) {
                RemoveItem(message.p2);
            } else if (message.p1 == INVENTORY_MOVE) {
                CEquipment* item = nullptr;
                // The item's pointer is fetched first, because RemoveItem() frees the entry that
                // holds it.
                if (sInventory* entry = FindItem(message.p2)) item = entry->item;
                if (item == nullptr || !RemoveItem(message.p2) || things == nullptr) return;
                Vector3 here;
                GetPosition(here);
                CTreasure* nearest = nullptr;
                for (cRenderedThing* thing = things->GetFirstOfType(THING_TYPE_TREASURE);
                     thing != nullptr && thing->thingType == THING_TYPE_TREASURE; thing = thing->next) {
                    Vector3 there;
                    thing->GetPosition(there);
                    auto* pile = dynamic_cast<CTreasure*>(thing);
                    if (pile != nullptr && (there - here).Length() < NEARBY_PILE) nearest = pile;
                }
                if (nearest != nullptr) {
                    nearest->AddItem(item);
                    return;
                }
                auto pile = std::make_unique<CTreasure>();
                // Added before Create(), which picks the model by what the pile holds.
                pile->AddItem(item);
                pile->Create(KIND_NAME, THING_TYPE_TREASURE, MODEL_NEW_PILE, world,
                             Vector3(here.x, here.y - NEW_PILE_OFFSET, here.z));
                CTreasure* placed = pile.get();
                // The owner is set again, because AddItem() ran before the actor list had taken
                // the pile in and may have stored an earlier id.
                if (things->Add(std::move(pile))) item->SetOwnerId(static_cast<int32_t>(placed->id));
            } else if (message.p1 == INVENTORY_DESTROY) {
                // The entry goes first: RemoveItem() still reads and writes the item object, which
                // the next step removes.
                RemoveItem(message.p2);
                if (things != nullptr) things->Remove(static_cast<ThingId>(message.p2), true);
            }
            return;
        case GAMEMESSAGE_MENU_CHOICE:
            HideInfoBubble();
            return;
        case GAMEMESSAGE_LBUTTON_UP:
            // A labelled pile names its label to the game master. An unlabelled one with items in
            // a network game sends -1 instead, and any other sends a message of zeros to the game.
            // The p1 passed on is the one from the click, which CPlayerCharacter::UpdateArrival()
            // fills with its own id.
            if (treasureLabel != NO_LABEL) {
                Post(ADDRESS_THING, self, ADDRESS_GAME_MASTER, GAMEMESSAGE_TREASURE, treasureLabel,
                     static_cast<int32_t>(handle), message.p1, 0, 0);
            } else if (IsNetworkGame() && items) {
                Post(ADDRESS_THING, self, ADDRESS_GAME_MASTER, GAMEMESSAGE_TREASURE, -1, static_cast<int32_t>(handle),
                     message.p1, 0, 0);
            } else {
                Post(ADDRESS_THING, self, ADDRESS_GAME, GAMEMESSAGE_TREASURE, 0, 0, 0, 0, 0);
            }
            return;
        case GAMEMESSAGE_RBUTTON_UP:
            ShowContents();
            return;
        default:
            return;
    }
}

// Lists the record's items, then the added ones, and the gold last, as one line without regard to
// the amount.
std::vector<std::string> CTreasure::GetContentsLines() const {
    std::vector<std::string> lines;
    bool hasGold = false;
    if (const sTreasureRecord* record = GetTreasureRecord(recordIndex)) {
        const bool network = IsNetworkGame();
        for (const sTreasureEntry& entry : record->entries) {
            if (entry.itemIndex == TREASURE_NO_ENTRY) continue;
            if (entry.itemIndex == TREASURE_GOLD) {
                hasGold = true;
                continue;
            }
            const sItemRecord* item = GetItemRecord(entry.itemIndex);
            if (network && item != nullptr && item->modelIndex != -1 &&
                (Contains(NETWORK_HIDDEN_ICONS, item->iconIndex) || Contains(NETWORK_HIDDEN_ITEMS, entry.itemIndex))) {
                continue;
            }
            // Names are cut to 255 characters. An item without a record still adds a blank line,
            // so the pile does not count as empty.
            lines.emplace_back(
                std::string(item != nullptr ? GetItemName(item->genericName) : "").substr(0, NAME_SIZE - 1));
        }
    }
    for (const sInventory* entry = items.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* item = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
        lines.emplace_back(std::string(item != nullptr ? GetItemName(item->genericName) : "").substr(0, NAME_SIZE - 1));
    }
    if (hasGold) {
        char text[GOLD_TEXT_SIZE] = {};
        GetString(TEXT_GOLD, text, sizeof text);
        lines.emplace_back(text);
    }
    return lines;
}

void CTreasure::ShowContents() {
    if (bubbleId != -1) return;
    std::vector<std::string> lines = GetContentsLines();
    if (lines.empty()) {
        Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, GAMEMESSAGE_SHOW_TEXT, TEXT_EMPTY, 0, 0, 0, 0);
        return;
    }
    const cInputManager& input = GetInputManager();
    bubbleId = OpenInfoBubble(lines, BUBBLE_TOP, BUBBLE_BOTTOM, input.GetMouseX(), input.GetMouseY(),
                              static_cast<int32_t>(id));
    // The lines are moved only after the bubble has been opened with them, and kept only if it did
    // open.
    if (bubbleId != -1) bubbleLines = std::move(lines);
}

void CTreasure::HideInfoBubble() {
    CloseInfoBubble(bubbleId);
    bubbleLines.clear();
}

void CTreasure::SetHighlight(int32_t type, bool on) {
    if (type != 0) return;
    if (!on) {
        RestoreTint();
        return;
    }
    // One item with a first property, from either source, is enough; without one the tint and
    // lighting stay as they were.
    bool magic = false;
    if (const sTreasureRecord* record = GetTreasureRecord(recordIndex)) {
        for (const sTreasureEntry& entry : record->entries) {
            const sItemRecord* item = IsItemEntry(entry) ? GetItemRecord(entry.itemIndex) : nullptr;
            if (item != nullptr && item->propertyIds[0] != NO_ITEM_PROPERTY) magic = true;
        }
    }
    for (const sInventory* entry = items.get(); entry != nullptr; entry = entry->next.get()) {
        const sItemRecord* item = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
        if (item != nullptr && item->propertyIds[0] != NO_ITEM_PROPERTY) magic = true;
    }
    if (!magic) return;
    tint = {0.0f, 0.0f, 0.0f, 1.0f};
    SetLightingMode(LIGHTING_FLAT);
}

// Turns the record into item objects and gold. The record stays attached, so GetContentsLines()
// goes on listing its entries beside the objects made here.
void CTreasure::CreateRecordItems() {
    const sTreasureRecord* record = GetTreasureRecord(recordIndex);
    if (record == nullptr) return;
    const sGameState* state = GetGameState();
    CWorld* mainWorld = state != nullptr && state->world != nullptr ? state->world : world;
    cActorList* things = mainWorld != nullptr ? &mainWorld->GetActorList() : GetThings();
    int32_t counts[item_table_layout::TREASURE_ENTRY_COUNT] = {};
    // The counts are rolled in entry order before an object is made, so that making items cannot
    // come between two rolls.
    for (size_t n = 0; n < item_table_layout::TREASURE_ENTRY_COUNT; ++n) {
        if (record->entries[n].itemIndex != TREASURE_NO_ENTRY) counts[n] = RollTreasureCount(record->entries[n]);
    }
    uint32_t position = 0;
    for (size_t n = 0; n < item_table_layout::TREASURE_ENTRY_COUNT; ++n) {
        const sTreasureEntry& entry = record->entries[n];
        if (entry.itemIndex == TREASURE_NO_ENTRY) continue;
        // Empty entries take no number, but gold does. With an empty entry, gold and then a sword,
        // gold has serial 0 and the sword asks for id 600000061; further copies of the sword ask
        // for that same id.
        const uint32_t serial = position++;
        if (entry.itemIndex == TREASURE_GOLD) {
            gold = static_cast<uint32_t>(counts[n]);
            continue;
        }
        for (int32_t made = 0; made < counts[n] && things != nullptr; ++made) {
            auto item = std::make_unique<CEquipment>();
            item->SetItem(entry.itemIndex, mainWorld);
            item->id = RECORD_ITEM_FIRST_ID + serial;
            // The plain pointer is kept because the actor list takes over the item; if the list
            // refuses it, that item is skipped.
            CEquipment* placed = item.get();
            if (!things->Add(std::move(item))) continue;
            AddItem(placed);
            placed->SetOwnerId(static_cast<int32_t>(id));
        }
    }
}

// Writes the type word, one fixed record and then the carried items. LoadFile() starts at the
// fixed record, so the type word must have been read before it is called. A failed write returns
// at once and leaves what was already written.
bool CTreasure::SaveFile(cFileHandle* file) {
    if (file == nullptr) return false;
    ByteWriter type;
    type.U32(RENDER_TYPE);
    if (file->Write(type.Data().data(), type.Size(), 1) < 1) {
        DebugLog("CTreasure::SaveFile : Unable to write out rendType to file.");
        return false;
    }
    Vector3 first;
    Vector3 second;
    Vector3 here;
    GetForwardVector(first);
    GetUpVector(second);
    GetPosition(here);
    ByteWriter record;
    record.U32(handle);
    // Gold given to a pile without a label is kept in the label's place.
    const bool goldOnly = treasureLabel == NO_LABEL && gold > 0;
    // Gold is stored as the base minus the amount, so 250 gold becomes the base less 250 and
    // loading subtracts back to 250. The cap keeps the lowest word at -INT32_MAX, and the 64-bit
    // sum cannot overflow on the way.
    const int64_t goldWord = int64_t{layout::GOLD_LABEL_BASE} - std::min<int64_t>(gold, MOST_KEPT_GOLD);
    record.I32(goldOnly ? static_cast<int32_t>(goldWord) : treasureLabel);
    // LoadFile() reads exactly this many items, so the count must match the length of the list.
    record.U32(itemCount);
    record.I32(modelIndex);
    for (const Vector3* vector : {&first, &second, &here}) {
        record.F32(vector->x);
        record.F32(vector->y);
        record.F32(vector->z);
    }
    if (file->Write(record.Data().data(), record.Size(), 1) < 1) {
        DebugLog("CTreasure::SaveFile : Unable to write out treasure data.\n");
        return false;
    }
    for (const sInventory* entry = items.get(); entry != nullptr; entry = entry->next.get()) {
        if (!SaveCarriedItem(file, *entry, "CTreasure::SaveFile : Unable to write out sInventory to file.")) {
            return false;
        }
    }
    return true;
}

bool CTreasure::LoadFile(cFileHandle* file, CWorld* owner, int32_t saveVersion) {
    uint8_t bytes[layout::SIZE];
    if (file == nullptr || ReadGameFile(bytes, layout::SIZE, 1, file) < 1) {
        DebugLog("CTreasure::LoadFile: Can't read treasure data.\n");
        return false;
    }
    // The fields are read in the order SaveFile() wrote them, with the forward vector, the up
    // vector and the position at the end.
    ByteReader reader(bytes, layout::SIZE);
    handle = reader.U32();
    const int32_t label = reader.I32();
    const uint32_t savedCount = reader.U32();
    modelIndex = reader.I32();
    Vector3 first;
    Vector3 second;
    Vector3 here;
    for (Vector3* vector : {&first, &second, &here}) {
        vector->x = reader.F32();
        vector->y = reader.F32();
        vector->z = reader.F32();
    }
    // A word at or below the base stands for gold in a pile without a label; a higher one is the
    // label itself, with no gold.
    treasureLabel = label <= layout::GOLD_LABEL_BASE ? NO_LABEL : label;
    gold = label <= layout::GOLD_LABEL_BASE ? static_cast<uint32_t>(int64_t{layout::GOLD_LABEL_BASE} - label) : 0;
    SetOrientation(first, second);
    for (uint32_t n = 0; n < savedCount; ++n) {
        sInventory* entry = LoadCarriedItem(file, owner, saveVersion, items, loadedItems_,
                                            "CTreasure::LoadFile: Can't read SInventory record.\n");
        if (entry == nullptr) return false;
        // AddItem() is bypassed, since it would rebuild the model while loading. Its other work,
        // the owner, the count and the paging, is done here instead.
        entry->item->SetOwnerId(static_cast<int32_t>(id));
        ++itemCount;
        pages->AddItem(entry);
    }
    // SetTreasureLabel() clears the gold, so a pile without a label skips it. It must come before
    // Create(), which looks at the record.
    if (treasureLabel != NO_LABEL) SetTreasureLabel(treasureLabel);
    // A saved model is used as it is; otherwise Create() picks one by the contents.
    if (modelIndex != -1)
        return CreateWithModel(KIND_NAME, THING_TYPE_TREASURE, GetItemModelName(modelIndex), owner, here, true);
    return Create(KIND_NAME, THING_TYPE_TREASURE, MODEL_GOODS, owner, here);
}

// Hands ownership of the loaded items that have a model to the caller; the rest stay here. The
// pile's entries still point to the items taken, so the new owner must keep them alive while they
// are listed.
std::vector<std::unique_ptr<CEquipment>> CTreasure::TakeLoadedItemsWithModels() {
    std::vector<std::unique_ptr<CEquipment>> taken;
    for (std::unique_ptr<CEquipment>& item : loadedItems_) {
        const sItemRecord* record = item->GetRecord();
        if (record != nullptr && record->modelIndex != -1) taken.push_back(std::move(item));
    }
    // Moving an item out leaves a null pointer behind, and these gaps are removed here.
    std::erase(loadedItems_, nullptr);
    return taken;
}
