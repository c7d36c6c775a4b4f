// The item directives: an item for the party (into an inventory, or into a
// treasure pile at the party's feet to loot), and items or gold taken away.
#include <algorithm>
#include <memory>

#include "conversation/ConversationEngine.h"
#include "conversation/DirectiveInterpreter.h"
#include "conversation/detail/ConversationShared.h"
#include "conversation/detail/GameDirectiveGroups.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "dialogue/DirectiveList.h"
#include "rules/CBrelActor.h"
#include "rules/CEquipment.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace {

constexpr uint8_t cctADDITEM = 61;
constexpr uint8_t cctSUBITEM = 71;

constexpr uint16_t TO_PARTY = 0;
constexpr uint16_t TO_PILE = 1;
// A pile this close to the drop point takes the item.
constexpr float PILE_NEAR = 60.0f;
constexpr const char* ITEM_SOUND = "gotstuff.wav";
constexpr int32_t ITEM_SOUND_CHANNEL = 1;
constexpr int32_t FULL_VOLUME = 100;

// A new item object of the row, in the registry; null when it cannot be
// added.
CEquipment* MakeItem(CWorld& world, int32_t row) {
    auto object = std::make_unique<CEquipment>();
    object->SetItem(row, &world);
    CEquipment* item = object.get();
    if (!world.GetActorList().Add(std::move(object))) return nullptr;
    return item;
}

// Where a pile for the party goes: the feet of the selected thing when it is
// a party member, else of the party group's leader.
bool DropPoint(CWorld& world, Vector3& point) {
    auto* selected = dynamic_cast<CBrelActor*>(world.GetActorList().GetSelected());
    CBrelActor* at = nullptr;
    for (CBrelActor* member : PartyWalk()) {
        if (member == selected) at = member;
    }
    if (at == nullptr) at = PartyLeader();
    if (at == nullptr) return false;
    at->GetFootPosition(point);
    return true;
}

CTreasure* NearPile(CWorld& world, const Vector3& point) {
    cActorList& registry = world.GetActorList();
    for (cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_TREASURE);
         thing != nullptr && thing->thingType == THING_TYPE_TREASURE; thing = thing->next) {
        Vector3 position;
        thing->GetPosition(position);
        if (Distance3D(position, point) < PILE_NEAR) return dynamic_cast<CTreasure*>(thing);
    }
    return nullptr;
}

CTreasure* NewPile(CWorld& world, const Vector3& point) {
    auto pile = std::make_unique<CTreasure>();
    if (!pile->Create("treasure", THING_TYPE_TREASURE, "gentreasure.wsm", &world, point)) return nullptr;
    pile->visible = 0;
    CTreasure* made = pile.get();
    if (!world.GetActorList().Add(std::move(pile))) return nullptr;
    return made;
}

// Puts the item into the pile near the drop point (or a new one) and offers
// the pile to the party. A pile without room gives the item to a new pile;
// an item no pile takes leaves the world. False when the near pile had no
// room.
bool PutIntoPile(CWorld& world, CEquipment* item) {
    Vector3 point;
    if (!DropPoint(world, point)) {
        world.GetActorList().Remove(item->id, true);
        return false;
    }
    CTreasure* pile = NearPile(world, point);
    if (pile == nullptr) pile = NewPile(world, point);
    bool roomy = true;
    if (pile == nullptr || !pile->AddItem(item)) {
        roomy = pile == nullptr;
        pile = NewPile(world, point);
        if (pile == nullptr || !pile->AddItem(item)) {
            world.GetActorList().Remove(item->id, true);
            return false;
        }
    }
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_THING, static_cast<int32_t>(pile->id), ADDRESS_GAME, 0, GAMEMESSAGE_TREASURE, 0, 0,
                           0, 0, 0, 0, 0, true, 0, 0, 0, 0, 0);
    }
    return roomy;
}

void GiveToParty(CWorld& world, CEquipment* item, uint16_t itemId) {
    CBrelActor* taker = nullptr;
    CBrelActor* leader = PartyLeader();
    if (leader != nullptr && leader->AddToInventory(item)) taker = leader;
    for (CBrelActor* member : PartyWalk()) {
        if (taker != nullptr) break;
        if (member != leader && member->AddToInventory(item)) taker = member;
    }
    if (taker == nullptr) {
        ShowScriptError("ERROR: (cctADDITEM) : Not enough room in party inventory to add item with treasure "
                        "reference. %d",
                        static_cast<int>(itemId));
        PutIntoPile(world, item);
        return;
    }
    if (GetItemSoundSlot() == -1) SetItemSoundSlot(PlayEngineSound(ITEM_SOUND, ITEM_SOUND_CHANNEL, FULL_VOLUME));
}

DirectiveResult DoAddItem(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    if (world == nullptr || ConversationGameMaster() == nullptr) {
        LogMissingService("cctADDITEM");
        return DIRECTIVE_CONTINUE;
    }
    const uint16_t itemId = Get_Operand16(directive, 0);
    const uint16_t destination = Get_Operand16(directive, 1);
    if (destination != TO_PARTY && destination != TO_PILE) return DIRECTIVE_CONTINUE;
    const int32_t row = FindItemIndexById(itemId);
    if (row < 0) {
        ShowScriptError("ERROR: (cctADDITEM::AIGRID) : Unable to find equipment with unique id %d.",
                        static_cast<int>(itemId));
        return DIRECTIVE_CONTINUE;
    }
    CEquipment* item = MakeItem(*world, row);
    if (item == nullptr) return DIRECTIVE_CONTINUE;
    if (destination == TO_PARTY) {
        GiveToParty(*world, item, itemId);
    } else if (!PutIntoPile(*world, item)) {
        ShowScriptError("ERROR: (cctADDITEM) : Not enough room in treasure inventory to add item with treasure "
                        "reference. %d ",
                        static_cast<int>(itemId));
    }
    return DIRECTIVE_CONTINUE;
}

// Shares a gold loss out over the member list: q each, the first r one more;
// nobody goes below 0.
void TakeGold(uint16_t amount) {
    std::vector<CBrelActor*> members = PartyMembers();
    if (members.empty()) return;
    const uint32_t count = static_cast<uint32_t>(members.size());
    const uint32_t share = amount / count;
    const uint32_t extra = amount % count;
    for (uint32_t index = 0; index < count; ++index) {
        auto* character = dynamic_cast<CPlayerCharacter*>(members[index]);
        if (character == nullptr) continue;
        const uint32_t loss = share + (index < extra ? 1u : 0u);
        character->gold = character->gold > loss ? character->gold - loss : 0u;
    }
}

// The first entry holding the item id on a party member or a creature, in
// registry order.
bool TakeItem(CWorld& world, uint16_t itemId) {
    cActorList& registry = world.GetActorList();
    std::vector<CBrelActor*> party = PartyWalk();
    for (cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && IsCreatureType(thing->thingType); thing = thing->next) {
        if (thing->thingType == THING_TYPE_MONSTER) continue;
        auto* holder = dynamic_cast<CBrelActor*>(thing);
        if (holder == nullptr) continue;
        if (thing->thingType == THING_TYPE_PLAYER_CHARACTER &&
            std::find(party.begin(), party.end(), holder) == party.end()) {
            continue;
        }
        for (sInventory* entry = holder->inventory.get(); entry != nullptr; entry = entry->next.get()) {
            const sItemRecord* record = entry->item != nullptr ? entry->item->GetRecord() : nullptr;
            if (record == nullptr || record->itemId != itemId) continue;
            const int32_t id = static_cast<int32_t>(entry->item->id);
            if (entry->equipped != 0) {
                if (auto* character = dynamic_cast<CPlayerCharacter*>(holder)) {
                    character->SwapEquipment(id, 0, false, false);
                }
            }
            holder->RemoveInventoryItem(id);
            registry.Remove(static_cast<ThingId>(id), true);
            return true;
        }
    }
    return false;
}

DirectiveResult DoSubItem(sConversation&, const sDirective& directive) {
    CWorld* world = ConversationWorld();
    if (world == nullptr || ConversationGameMaster() == nullptr) {
        LogMissingService("cctSUBITEM");
        return DIRECTIVE_CONTINUE;
    }
    const uint16_t value = Get_Operand16(directive, 0);
    if (directive.kinds[1] == OPERAND_KIND_VARIABLE) {
        TakeGold(value);
    } else if (!TakeItem(*world, value)) {
        ShowScriptError("ERROR: (cctSUBITEM) : Item with treasure reference %d not in party.", static_cast<int>(value));
    }
    return DIRECTIVE_CONTINUE;
}

}  // namespace

void InstallItemDirectives() {
    SetGameDirective(cctADDITEM, DoAddItem);
    SetGameDirective(cctSUBITEM, DoSubItem);
}
