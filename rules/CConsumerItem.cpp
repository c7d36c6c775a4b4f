/*
 * Runs a fixture that wants one particular item, linking its menu to what the party carries.
 * Showing the bubble searches the party's inventories and, on the first success, puts an offer in
 * front of the menu; offerFlag records this so that it happens once. The flag is saved with the
 * required item's id, and Spawn uses it to put the offer back.
 */
#include "rules/CConsumerItem.h"

#include <algorithm>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CEquipment.h"
#include "rules/ItemTables.h"
#include "rules/itemSaveData.h"
#include "things/cActorList.h"

namespace layout = item_save_layout;

namespace {

constexpr int32_t TEXT_OFFER = 719;
constexpr int32_t TEXT_WANTS_ITEM = 1004;
// The fixture that stays active once it took its item.
constexpr int32_t LASTING_MODEL = 246;

}  // namespace

CConsumerItem::CConsumerItem() { interactiveType = INTERACTIVE_ITEM_CONSUMER; }

std::string CConsumerItem::OfferText() const {
    // The range is checked before the cast, as -1 would otherwise become 65535 and be looked up as
    // an id.
    int32_t index = requiredItemId >= 0 && requiredItemId <= 0xFFFF
                        ? FindItemIndexById(static_cast<uint16_t>(requiredItemId))
                        : -1;
    if (index < 0) index = 0;
    const sItemRecord* record = GetItemRecord(index);
    const char* name = record != nullptr ? GetItemName(record->genericName) : nullptr;
    return GetText(TEXT_OFFER) + " " + (name != nullptr ? name : "");
}

// Looks through each member's whole inventory, equipped or not. Members not found in the registry
// are passed over, and without a game master or registry the answer is no.
bool CConsumerItem::PartyCarriesItem() const {
    const sGameState* game = GetGameState();
    if (game == nullptr || game->gameMaster == nullptr || registry == nullptr) return false;
    const CParty& party = game->gameMaster->GetParty();
    for (int32_t i = 0; i < party.GetMemberCount(); ++i) {
        const auto* member =
            dynamic_cast<const CBrelActor*>(registry->FindById(static_cast<ThingId>(party.GetMember(i))));
        if (member == nullptr) continue;
        for (const sInventory* entry = member->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
            if (record != nullptr && record->itemId == requiredItemId) return true;
        }
    }
    return false;
}

bool CConsumerItem::Spawn(const char* kindName, int32_t type, int32_t figureTypeId, CWorld* owner,
                          const Vector3& position) {
    // With the flag already set ShowBubble adds nothing, so the entry has to be made here.
    if (offerFlag != 0) AddMenuEntry(OfferText());
    return cItem::Spawn(kindName, type, figureTypeId, owner, position);
}

void CConsumerItem::BeginInteraction() { ShowGameText(TEXT_WANTS_ITEM); }

void CConsumerItem::Activate() {
    cItem::Activate();
    // The flag takes the state that the activation left, so this must precede the reset to
    // inactive below.
    SetItemGameFlag(state - STATE_INITIAL);
    if (figureTypeId != LASTING_MODEL) state = STATE_INACTIVE;
}

void CConsumerItem::ShowBubble() {
    if (offerFlag == 0 && PartyCarriesItem()) {
        menuEntries.insert(menuEntries.begin(), OfferText());
        // The count has to grow along with the entry list.
        ++menuCount;
        offerFlag = 1;
    }
    cItem::ShowBubble();
}

void CConsumerItem::SaveKindData(itemSaveData& record) const {
    ByteWriter writer;
    writer.I32(requiredItemId);
    writer.U8(offerFlag);
    std::copy(writer.Data().begin(), writer.Data().end(), record.kindData.begin() + layout::CONSUMER_REQUIRED_ITEM);
}

bool CConsumerItem::LoadKindData(const itemSaveData& record, CWorld*) {
    // The fields are read in the order in which SaveKindData writes them: the id, then the flag.
    ByteReader reader(record.kindData.data(), record.kindData.size());
    requiredItemId = reader.I32();
    offerFlag = reader.U8();
    return true;
}
