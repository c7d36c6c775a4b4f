// Inventory transactions between actors and trade prices with merchants.
#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "core/DebugLog.h"
#include "core/CGameClock.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NamedCharacterRecord.h"
#include "core/NetworkRole.h"
#include "core/cInputManager.h"
#include "core/sGameMessage.h"
#include "dialogue/ConversationTables.h"
#include "dialogue/cConversationStarter.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CBrelActor.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "things/cActorList.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

// These INVENTORY values travel as the first parameter of a GAMEMESSAGE_INVENTORY message and
// choose what it asks for or reports. They must stay distinct, since HandleInventory switches on
// them.
constexpr int32_t INVENTORY_REQUEST = 0;
constexpr int32_t INVENTORY_ADDED = 1;
constexpr int32_t INVENTORY_NOT_ADDED = 2;
constexpr int32_t INVENTORY_REMOVE = 3;
constexpr int32_t INVENTORY_DROP = 4;
// Fourth parameter of an INVENTORY_REQUEST sent out from here: the receiver gets TAKE_ITEM, while
// a giver whose transfer fell through gets KEEP_ITEM.
constexpr int32_t TAKE_ITEM = 0;
constexpr int32_t KEEP_ITEM = 1;
// Items of this record id never change hands.
constexpr uint16_t UNGIVABLE_ITEM = 23;

// The first 8 characters of a roster name against an actor's unique tag.
bool SameTag(const NamedCharacterRecord& entry, const CBrelActor& actor) {
    // Case is ignored, and both strings may end early: the comparison stops at a terminator or
    // after TAG_LENGTH characters, so longer names that agree up to there count as the same.
    return strncasecmp(entry.name, actor.uniqueTag, NamedCharacterRecord::TAG_LENGTH) == 0;
}

// The buy factor alone marks a merchant; an entry with only a sell factor set is skipped by every
// price and payment loop below.
bool IsMerchant(const NamedCharacterRecord& entry) { return entry.merchantBuyFactor != 0.0f; }

// Whether the thing (an actor or a treasure pile) holds the item.
bool Carries(CWorld& world, int32_t holderId, int32_t itemId) {
    // An id that finds nothing ends in false as well, because a dynamic_cast of a null pointer
    // yields null.
    cRenderedThing* holder = FindThing(world, holderId);
    if (const auto* actor = dynamic_cast<const CBrelActor*>(holder)) return actor->FindItem(itemId) != nullptr;
    if (const auto* pile = dynamic_cast<const CTreasure*>(holder)) return pile->FindItem(itemId) != nullptr;
    return false;
}

// Treasure piles and merchants hand items to whoever is driven by the
// machine asking; every other giver is driven by that machine itself.
bool GivesToAnyone(CWorld& world, int32_t giverId) {
    cRenderedThing* giver = FindThing(world, giverId);
    if (dynamic_cast<const CTreasure*>(giver) != nullptr) return true;
    const auto* actor = dynamic_cast<const CBrelActor*>(giver);
    const NamedCharacterRecord* roster = GetNamedCharacters();
    // The null tests sit in the loop condition, so a giver that is no actor, or a missing roster,
    // falls through to false.
    for (int index = 0; actor != nullptr && roster != nullptr && index < NAMED_CHARACTER_COUNT; ++index) {
        if (IsMerchant(roster[index]) && SameTag(roster[index], *actor)) return true;
    }
    return false;
}

// The party's player characters in registry order.
template <class Visit>
void ForEachPartyCharacter(CWorld& world, const CParty& party, Visit visit) {
    // The walk ends at the first thing of another type, so it relies on player characters standing
    // next to each other in the actor list.
    for (cRenderedThing* thing = world.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        auto* character = dynamic_cast<CPlayerCharacter*>(thing);
        if (character != nullptr && party.IsMember(static_cast<int32_t>(thing->id))) visit(*character);
    }
}

// Anything that is not a player character counts as having 0 gold, including an id that finds
// nothing.
int32_t GoldOf(CWorld& world, int32_t id) {
    const auto* character = dynamic_cast<const CPlayerCharacter*>(FindThing(world, id));
    return character != nullptr ? static_cast<int32_t>(character->gold) : 0;
}

void TellRequester(const sGameMessage& message) {
    Post(ADDRESS_GAME_MASTER, 0, message.senderType, message.senderId, GAMEMESSAGE_SHOW_TEXT, {});
}

}  // namespace

// Records are keyed by item id alone. New ones go to the front of the list, so if an item has two,
// the newest is found, and RemoveTransaction takes out that same one.
sInventoryTransaction* CGameMaster::FindTransaction(int32_t item) const {
    for (sInventoryTransaction* record = transactions.get(); record != nullptr; record = record->next.get()) {
        if (record->item == item) return record;
    }
    return nullptr;
}

void CGameMaster::RemoveTransaction(int32_t item) {
    // Walking the owning pointers instead of the records lets the head and a middle record be
    // unlinked by the same assignment.
    for (std::unique_ptr<sInventoryTransaction>* link = &transactions; *link; link = &(*link)->next) {
        if ((*link)->item != item) continue;
        // The record is held in a local while its successor moves into its place; it is freed on
        // return, after the list is whole again.
        std::unique_ptr<sInventoryTransaction> removed = std::move(*link);
        *link = std::move(removed->next);
        return;
    }
}

// Gives up on transfers whose receiver has not answered in time. Without a clock nothing runs out.
void CGameMaster::TimeOutTransactions() {
    if (gameClock_ == nullptr || !transactions) return;
    // Read once, so all records are measured against the same moment.
    const uint32_t now = gameClock_->GetTime();
    std::unique_ptr<sInventoryTransaction>* link = &transactions;
    while (*link) {
        sInventoryTransaction& record = **link;
        // A clock started anew (a resumed game) never counts the time it
        // stood still: the wait starts again rather than running out at once.
        if (now < record.time) record.time = now;
        // The subtraction is unsigned and relies on the reset above: with now 100 and a record
        // time of 500 it would wrap to over four billion. A record aged exactly
        // TRANSACTION_TIMEOUT_MS still waits.
        if (now - record.time <= TRANSACTION_TIMEOUT_MS) {
            link = &record.next;
            continue;
        }
        // Both ends are settled: the giver keeps the item and the receiver is told to remove it,
        // so that it does not end up with both.
        PostToThing(record.giver, GAMEMESSAGE_INVENTORY, {INVENTORY_REQUEST, record.item, record.itemIndex, KEEP_ITEM});
        PostToThing(record.receiver, GAMEMESSAGE_INVENTORY, {INVENTORY_REMOVE, record.item});
        // The link is not advanced here, since it now owns the next record, which the loop has yet
        // to look at. The messages above had to be posted first because they read the record.
        std::unique_ptr<sInventoryTransaction> removed = std::move(*link);
        *link = std::move(removed->next);
    }
}

// A transfer takes two messages: a request opens a record, and the receiver's added or not-added
// answer closes it. INVENTORY_REMOVE is only sent out from here, so an incoming one is ignored.
void CGameMaster::HandleInventory(const sGameMessage& message) {
    switch (message.p1) {
        case INVENTORY_REQUEST: RequestTransfer(message); return;
        case INVENTORY_ADDED: CompleteTransfer(message); return;
        case INVENTORY_NOT_ADDED: RejectTransfer(message); return;
        case INVENTORY_DROP: RequestDrop(message); return;
        default: return;
    }
}

// Parameters 2 to 6 are the giver, the receiver, the item id, the index of the item's record and a
// trade flag (0 for a plain gift).
void CGameMaster::RequestTransfer(const sGameMessage& message) {
    const int32_t giver = message.p2;
    const int32_t receiver = message.p3;
    const int32_t item = message.p4;
    // Only the machine driving the giver may give its items (the receiver's
    // when a treasure pile or a merchant gives), and only items the giver
    // holds; anything else is a stale or forged request.
    if (world == nullptr) return;
    const int32_t actingFor = GivesToAnyone(*world, giver) ? receiver : giver;
    if (!SenderControls(message, actingFor) || !Carries(*world, giver, item)) {
        DebugLog("CGameMaster::HandleMessage : (WARNING) : transfer of item %d from %d by player %d dropped.\n",
                 static_cast<int>(item), static_cast<int>(giver), static_cast<int>(message.owner));
        return;
    }
    const sItemRecord* record = GetItemRecord(message.p5);
    // An index without an item record is refused in the same way as the ungivable item.
    bool approve = record != nullptr && record->itemId != UNGIVABLE_ITEM;
    int32_t price = 0;
    if (approve && message.p6 == 0) {
        // Only gifts are barred during combat; a trade is judged by its terms instead.
        approve = !IsCombatRunning();
    } else if (approve) {
        // A trade with a receiver that is gone, or with no merchant in it,
        // is refused as any other: the giver keeps the item it held back.
        approve = FindThing(*world, receiver) != nullptr && PriceTrade(message, price) == TradeTerms::Approved;
    }
    if (!approve) {
        PostToThing(giver, GAMEMESSAGE_INVENTORY, {INVENTORY_REQUEST, item, message.p5, KEEP_ITEM});
        return;
    }
    // The giver hears nothing yet. It loses the item only once the receiver's answer reaches
    // CompleteTransfer.
    PostToThing(receiver, GAMEMESSAGE_INVENTORY, {INVENTORY_REQUEST, item, message.p5, TAKE_ITEM});
    auto fresh = std::make_unique<sInventoryTransaction>();
    fresh->giver = giver;
    fresh->receiver = receiver;
    fresh->item = item;
    fresh->itemIndex = message.p5;
    fresh->time = gameClock_ != nullptr ? gameClock_->GetTime() : 0;
    fresh->trade = message.p6 != 0 ? 1 : 0;
    // The approved price is stored, so PayForTrade charges exactly what was checked here.
    fresh->price = fresh->trade != 0 ? price : 0;
    // The requester may be neither giver nor receiver, so its address is kept for the notice on
    // completion.
    fresh->requesterId = message.senderId;
    fresh->requesterType = message.senderType;
    // The old head must move into the new record first; overwriting the list pointer before that
    // would destroy the waiting records.
    fresh->next = std::move(transactions);
    transactions = std::move(fresh);
}

// Finds which side is the merchant and sets the price from that side's factor. The price is left
// untouched when neither is, so the caller must initialise it.
CGameMaster::TradeTerms CGameMaster::PriceTrade(const sGameMessage& message, int32_t& price) const {
    const auto* giver = dynamic_cast<const CBrelActor*>(FindThing(*world, message.p2));
    const auto* receiver = dynamic_cast<const CBrelActor*>(FindThing(*world, message.p3));
    const NamedCharacterRecord* roster = GetNamedCharacters();
    // The price always comes from the item's own record.
    const sItemRecord* record = GetItemRecord(message.p5);
    const uint32_t value = record != nullptr ? record->value : 0;
    bool merchantGives = false;
    bool merchantTakes = false;
    for (int index = 0; roster != nullptr && index < NAMED_CHARACTER_COUNT; ++index) {
        if (!IsMerchant(roster[index])) continue;
        if (giver != nullptr && SameTag(roster[index], *giver)) {
            merchantGives = true;
            merchantTakes = false;
            price = MerchantPrice(value, roster[index].merchantSellFactor);
        }
    }
    // This pass runs second on purpose of order: if both sides are merchants, the receiver's buy
    // factor replaces the price set above and the trade counts as a sale to a merchant.
    for (int index = 0; roster != nullptr && index < NAMED_CHARACTER_COUNT; ++index) {
        if (!IsMerchant(roster[index])) continue;
        if (receiver != nullptr && SameTag(roster[index], *receiver)) {
            merchantTakes = true;
            merchantGives = false;
            price = MerchantPrice(value, roster[index].merchantBuyFactor);
        }
    }
    // A merchant who buys is not checked for money, so selling to one is approved at whatever
    // price results.
    if (merchantTakes) return TradeTerms::Approved;
    if (!merchantGives) {
        TellRequester(message);
        return TradeTerms::NoMerchant;
    }
    int32_t money = 0;
    // In a network game the receiver must afford the price alone. Otherwise the party pools its
    // gold: members with 30 and 25 can buy an item priced 50.
    if (IsNetworkGame()) {
        money = GoldOf(*world, message.p3);
    } else {
        ForEachPartyCharacter(*world, GetParty(),
                              [&money](CPlayerCharacter& member) { money += static_cast<int32_t>(member.gold); });
    }
    // Gold equal to the price is enough.
    if (price <= money) return TradeTerms::Approved;
    TellRequester(message);
    return TradeTerms::Refused;
}

void CGameMaster::CompleteTransfer(const sGameMessage& message) {
    sInventoryTransaction* record = FindTransaction(message.p4);
    // An answer that comes after the time-out, or a second one for the same transfer, finds no
    // record, so nothing is removed or paid twice.
    if (record == nullptr) return;
    // Only the receiver of the transfer may report the item taken; any
    // other answer would let a giver lose an item nobody received.
    if (message.senderId != record->receiver || !SenderControls(message, record->receiver)) {
        DebugLog("CGameMaster::HandleMessage : (WARNING) : item %d reported added by %d, not its receiver %d.\n",
                 static_cast<int>(record->item), static_cast<int>(message.senderId),
                 static_cast<int>(record->receiver));
        return;
    }
    // Only now does the giver's item go, since the receiver has confirmed that it holds it.
    PostToThing(record->giver, GAMEMESSAGE_INVENTORY, {INVENTORY_REMOVE, record->item, record->itemIndex});
    Post(ADDRESS_GAME_MASTER, 0, record->requesterType, record->requesterId, GAMEMESSAGE_INVENTORY, {});
    if (record->trade != 0) PayForTrade(*record);
    const sItemRecord* item = GetItemRecord(record->itemIndex);
    // Some items name a conversation that starts as soon as they change hands. A negative index
    // means the name was not found, which is shown on screen if there is an interface.
    if (item != nullptr && item->conversation[0] != '\0') {
        const int32_t conversation = Find_Conversation(item->conversation);
        if (conversation >= 0) {
            GetConversationStarter().PlayConversation(conversation, 0);
            GetInputManager().SetInputMode(INPUTMODE_INTERFACE);
        } else if (cInterfaceManager* interface = GetInterfaceManager()) {
            char text[128];
            // A long conversation name is cut to fit the buffer, and the text stays terminated.
            std::snprintf(text, sizeof text,
                          "ERROR: (CGameMaster::HandleMessage INVENTORY_ADD_OK) : Unable to find dialogue %s.",
                          item->conversation);
            interface->ShowMessage(text, 250, 500, 10000.0f, 255.0f, 255.0f, 255.0f, false, false);
        }
    }
    // This comes last because record points into the list, and the payment and conversation steps
    // above still read it.
    RemoveTransaction(message.p4);
}

void CGameMaster::PayForTrade(const sInventoryTransaction& record) {
    const NamedCharacterRecord* roster = GetNamedCharacters();
    const auto* giver = dynamic_cast<const CBrelActor*>(FindThing(*world, record.giver));
    const auto* receiver = dynamic_cast<const CBrelActor*>(FindThing(*world, record.receiver));
    for (int index = 0; roster != nullptr && index < NAMED_CHARACTER_COUNT; ++index) {
        if (!IsMerchant(roster[index])) continue;
        if (giver != nullptr && SameTag(roster[index], *giver)) {
            if (IsNetworkGame()) {
                // The message carries the new total, not the difference: 120 gold and a price of
                // 50 send 70.
                PostToThing(record.receiver, GAMEMESSAGE_GM_NOTIFY, {GoldOf(*world, record.receiver) - record.price});
            } else {
                int32_t owed = record.price;
                // Members pay in registry order until nothing is owed. With 50 owed and purses of
                // 30 and 40, the first pays 30 and the second 20.
                ForEachPartyCharacter(*world, GetParty(), [&owed](CPlayerCharacter& member) {
                    const int32_t paid = std::min(owed, static_cast<int32_t>(member.gold));
                    if (paid <= 0) return;
                    // The amount paid never exceeds the member's gold, so this unsigned
                    // subtraction cannot wrap below zero.
                    member.gold -= static_cast<uint32_t>(paid);
                    owed -= paid;
                });
            }
        }
        // A sale to a merchant credits the giver alone, by its new total and in both game modes;
        // the merchant's own gold is not touched.
        if (receiver != nullptr && SameTag(roster[index], *receiver)) {
            PostToThing(record.giver, GAMEMESSAGE_GM_NOTIFY, {GoldOf(*world, record.giver) + record.price});
        }
    }
}

void CGameMaster::RejectTransfer(const sGameMessage& message) {
    sInventoryTransaction* record = FindTransaction(message.p4);
    if (record == nullptr) return;
    // Only the receiver named in the record may turn the item down; other senders leave the
    // transfer waiting.
    if (message.senderId != record->receiver) return;
    // The giver gets the same answer as for a request refused at once. No gold has to be returned,
    // as payment happens only on completion.
    PostToThing(record->giver, GAMEMESSAGE_INVENTORY, {INVENTORY_REQUEST, record->item, record->itemIndex, KEEP_ITEM});
    RemoveTransaction(message.p4);
}

void CGameMaster::RequestDrop(const sGameMessage& message) {
    if (!SenderControls(message, message.p2)) {
        DebugLog("CGameMaster::HandleMessage : (WARNING) : drop of item %d by %d from player %d dropped.\n",
                 static_cast<int>(message.p4), static_cast<int>(message.p2), static_cast<int>(message.owner));
        return;
    }
    // A drop involves no second party whose answer must be awaited, so no transaction is recorded
    // and the order goes straight back to the actor.
    PostToThing(message.p2, GAMEMESSAGE_INVENTORY, {INVENTORY_DROP, message.p4, message.p5, 0});
}
