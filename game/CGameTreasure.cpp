// Rest (GAMEMESSAGE_REST) and treasure (GAMEMESSAGE_TREASURE) at the game
// object: the rest screen and the hours that pass, treasure put into piles,
// containers and characters, and piles and containers that were opened.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "audio/cSoundSystem.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/NetworkRole.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/math/Vector3.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CContainerItem.h"
#include "rules/CEffectGeneratorItem.h"
#include "rules/CEquipment.h"
#include "rules/CGameEffect.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "rules/CTreasure.h"
#include "rules/ItemTables.h"
#include "rules/TreasureTables.h"
#include "rules/cItem.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "things/ThingTypes.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cGroup.h"
#include "things/cRenderedThing.h"
#include "ui/cInterfaceManager.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/VectorHelpers.h"

namespace {

constexpr float REST_HOURS = 8.0f;
constexpr float HOURS_PER_DAY = 24.0f;
// Eight hours of the effects' time.
constexpr float REST_EFFECT_MS = 48000000.0f;
// Handed to each party member's animation as one single step when the rest begins.
constexpr float REST_ANIMATION_MS = 10000.0f;
// A member at or below these hit points is dead and is not carried along.
constexpr int32_t DEAD_AT = -9;
// A pile within this distance of the requested point takes the treasure.
constexpr float PILE_NEAR = 60.0f;
// Base of the ids of equipment objects made from a treasure message.
constexpr int32_t TREASURE_ITEM_ID_BASE = 600000060;
// Most equipment objects one treasure message makes; a pile holds far
// fewer, and a message from another machine could ask for millions.
constexpr int32_t MAX_TREASURE_ITEMS = 100;
// In a treasure message's p1 this value marks gold instead of an item table entry, and p2 is then
// an amount rather than a count of objects.
constexpr int32_t GOLD_ENTRY = -2;
constexpr int STRING_GOLD = 236;
constexpr int STRING_NOTHING_FOUND = 954;
constexpr int STRING_RECEIVES = 967;
constexpr int TEXT_SIZE = 1024;
constexpr float RECEIVED_NOTICE_MS = 25000.0f;
// A conversation attached to an item with this trigger runs when it is
// opened empty.
constexpr uint8_t TRIGGER_ON_OPEN = 2;
// The stem of the picture's path; StartRest appends the number and the extension, so picture 2
// gives rest2.bmp in that folder.
constexpr const char* REST_PICTURE = ".\\Data\\Interface\\RestArt\\rest";

// Null when there is no system or it has no interface manager, so callers test the result each
// time. The system keeps ownership.
cInterfaceManager* Interface() {
    CSystem* system = GetSystem();
    return system != nullptr ? system->interfaceManager.get() : nullptr;
}

void PlayInterfaceSound(const char* file) {
    if (cInterfaceManager* interface = Interface()) interface->PlaySound(interface->AddSound(file));
}

// Asks for the removal through the message queue, naming the thing by id and handle, and does not
// touch the actor list itself. Without a queue nothing happens.
void PostRemoval(const cRenderedThing& thing) {
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_GAME, 0, ADDRESS_GAME_MASTER, 0, GAMEMESSAGE_REMOVE_THING,
                           static_cast<int32_t>(thing.id), static_cast<int32_t>(thing.handle), 0, 0, 0, 0, 0, true, 0,
                           0, 0, 0, 0);
    }
}

}  // namespace

// A rest takes two messages: a non-zero p1 starts it with p2 as the picture number, and zero ends
// it. EndRest brings back the music, sounds and cursor that StartRest turned off.
void CGame::HandleRest(const sGameMessage& message) {
    if (message.p1 != 0) {
        StartRest(message.p2);
    } else {
        EndRest();
    }
}

// Puts the rest picture up and readies the party behind it. The clock and the items' effects do
// not move here; EndRest advances both.
void CGame::StartRest(int32_t picture) {
    sGameState* state = GetGameState();
    const bool network = IsNetworkGame();
    if (network) {
        Pause();
        if (initiativeStrip_) initiativeStrip_->Deactivate();
        if (characterSheet_) characterSheet_->Deactivate();
        if (automap_) automap_->Deactivate();
        if (tradeWindow_) tradeWindow_->Deactivate();
        if (hotKeyScreen_) hotKeyScreen_->Deactivate();
        if (levelUpScreen_ && levelUpScreen_->IsOpen() && !IsLocalControl()) {
            // The right to level up is given back before the screen closes, so a character whose
            // level-up is cut short by the rest can still take it later. The cast is needed
            // because the screen hands out a const pointer.
            if (auto* shown = const_cast<CPlayerCharacter*>(levelUpScreen_->GetCharacter())) shown->canLevelUp = 1;
            levelUpScreen_->Deactivate();
        }
    }
    CSystem* system = GetSystem();
    if (system != nullptr && system->soundSystem) system->soundSystem->PauseAll();
    if (world_) world_->GetLevel().FadeMusic(false);
    PlayInterfaceSound("resting.wav");
    if (world_) {
        cRenderedThing* thing = world_->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
        // Relies on the actor list keeping things grouped by type, with the other creatures
        // following the player characters: the walk stops at the first thing that is no creature.
        for (; thing != nullptr && IsCreatureType(thing->thingType); thing = thing->next) {
            if (auto* animating = dynamic_cast<cAnimatingThing*>(thing)) animating->StopMoving();
        }
    }
    if (cInterfaceManager* interface = Interface()) interface->SetCursorEnabled(false);
    const std::string file = REST_PICTURE + std::to_string(picture) + ".bmp";
    ShowScreen(file.c_str(), true);
    if (world_ && gameMaster_) {
        CParty& party = gameMaster_->GetParty();
        for (int index = 0; index < party.GetMemberCount(); ++index) {
            // A member id that is not in the actor list gives null, which both casts below pass on
            // as null, so that member is skipped.
            cRenderedThing* member = world_->GetActorList().FindById(static_cast<uint32_t>(party.GetMember(index)));
            // Only the figure's animation moves on: the member's own update
            // (its messages, casts and effects) waits for the next frame.
            if (auto* animating = dynamic_cast<cAnimatingThing*>(member)) {
                // The qualified name bypasses virtual dispatch; a plain Update call would run the
                // member's own override with ten seconds in one step.
                animating->cAnimatingThing::Update(REST_ANIMATION_MS);
            }
            if (auto* actor = dynamic_cast<CBrelActor*>(member)) CarryToFormation(*actor);
        }
    }
    if (network && state != nullptr) state->networkRest = 1;
}

// Moves a member who is down but not dead to the place in the group's formation computed from the
// leader's position and facing. It uses world_ unchecked, so the caller must have tested it, as
// StartRest does.
void CGame::CarryToFormation(CBrelActor& member) {
    const int32_t hitPoints = member.GetHitPoints();
    // Only hit points from 0 down to -8 pass: a member at 1 stays put as able to walk, and one at
    // -9 is left as dead.
    if (hitPoints > 0 || hitPoints <= DEAD_AT) return;
    cGroup& group = world_->GetGroup();
    const auto* leader = dynamic_cast<const cAnimatingThing*>(
        world_->GetActorList().FindById(static_cast<uint32_t>(group.GetLeaderId())));
    if (leader == nullptr) return;
    Vector3 leaderAt;
    leader->GetPosition(leaderAt);
    Vector3 place;
    group.ComputeMemberDestination(leaderAt, leader->GetFacingDegrees(), static_cast<int32_t>(member.id), place);
    member.SetPosition(place);
    // The start position follows the current one, so the two agree after the move.
    member.SetStartPosition(place);
}

void CGame::EndRest() {
    Resume();
    if (world_) world_->GetLevel().FadeMusic(true);
    CSystem* system = GetSystem();
    if (system != nullptr && system->soundSystem) system->soundSystem->ResumeAll();
    if (world_) {
        // The clock holds an hour of the day from 0 up to but not including 24: a rest begun at 20
        // reaches 28 and wraps to 4, and one begun at 16 ends at 0.
        world_->clock += REST_HOURS;
        while (world_->clock >= HOURS_PER_DAY) world_->clock -= HOURS_PER_DAY;
        // Only interactive items are aged here. The loop ends at the first thing of another type,
        // which again needs the list to be grouped by type.
        for (cRenderedThing* thing = world_->GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
             thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
            auto* item = dynamic_cast<CBrelActor*>(thing);
            if (item == nullptr) continue;
            // An automatic effect generator recharges once for each of its
            // effect slots.
            const auto* generator = dynamic_cast<const CEffectGeneratorItem*>(item);
            const bool recharges = generator != nullptr && generator->automatic != 0;
            for (std::unique_ptr<CGameEffect>& effect : item->gameEffects) {
                // An empty slot has no effect to tick but still counts for the recharge: an
                // automatic generator with three slots, one of them empty, gets two Tick calls and
                // three TickEffects calls.
                if (effect) effect->Tick(REST_EFFECT_MS, true);
                if (recharges) item->TickEffects(REST_EFFECT_MS, true);
            }
        }
    }
    EndLoading(true);
    if (cInterfaceManager* interface = Interface()) interface->SetCursorEnabled(true);
    if (IsNetworkGame()) GetGameState()->networkRest = 0;
}

// The sender decides the meaning. The game master with id 0 gives gold or items, the game master
// with another id places a labelled pile at a point, and a thing reports that it was opened. Other
// senders are ignored. The test of world_ here also covers the helpers below, which use it
// unchecked.
void CGame::HandleTreasure(const sGameMessage& message) {
    if (!world_) return;
    if (message.senderType == ADDRESS_GAME_MASTER && message.senderId == 0) {
        GiveTreasure(message);
    } else if (message.senderType == ADDRESS_GAME_MASTER) {
        Vector3 point(static_cast<float>(message.p3), static_cast<float>(message.p4), static_cast<float>(message.p5));
        CTreasure* pile = MakePile(point, message.p2);
        if (pile != nullptr) pile->SetLabel(message.p1);
    } else if (message.senderType == ADDRESS_THING) {
        OpenTreasure(message.senderId);
    }
}

// Returns a borrowed pointer, since the actor list takes ownership of the pile, or null when the
// pile can't be created or added.
CTreasure* CGame::MakePile(const Vector3& point, int32_t networkHandle) {
    auto pile = std::make_unique<CTreasure>();
    if (!pile->Create("treasure", THING_TYPE_TREASURE, "gentreasure.wsm", world_.get(), point)) {
        DebugLog("CGame::HandleMessage : (ERROR) : could not create a treasure pile.\n");
        return nullptr;
    }
    pile->handle = static_cast<uint32_t>(networkHandle);
    // Taken before the move, which leaves the unique_ptr empty.
    CTreasure* made = pile.get();
    if (!world_->GetActorList().Add(std::move(pile))) return nullptr;
    return made;
}

// Everything about an item entry is checked before the world changes, so a rejected message leaves
// no empty pile behind. The receiver is the thing with id p3, else a pile near the point in p4 to
// p6, else a new pile there.
void CGame::GiveTreasure(const sGameMessage& message) {
    if (message.p1 != GOLD_ENTRY && GetItemRecord(message.p1) == nullptr) {
        DebugLog("CGame::HandleMessage : (ERROR) : treasure of item entry %d, which the item table lacks.\n",
                 message.p1);
        return;
    }
    // An item entry: at most so many objects, whose ids run on from the base
    // by the handle and must stay ids of equipment objects.
    int32_t count = message.p2;
    // Kept in 64 bits because the base plus p7 can pass the 32-bit limit: a p7 of 2000000000 gives
    // 2600000060, which the range test below must see unwrapped.
    int64_t firstId = 0;
    if (message.p1 != GOLD_ENTRY) {
        // Cut before the ids are worked out, so the range test covers just the objects that will
        // be made. A zero or negative count passes and makes none.
        if (count > MAX_TREASURE_ITEMS) {
            DebugLog("CGame::HandleMessage : (WARNING) : treasure of %d items cut to %d.\n", count,
                     MAX_TREASURE_ITEMS);
            count = MAX_TREASURE_ITEMS;
        }
        firstId = int64_t{TREASURE_ITEM_ID_BASE} + message.p7;
        // With p7 at 40 and a count of 3 the ids run from 600000100 to 600000102.
        const int64_t lastId = firstId + (count > 0 ? count - 1 : 0);
        if (firstId < int64_t{MakeThingId(THING_TYPE_EQUIPMENT, 1)} ||
            lastId >= int64_t{MakeThingId(THING_TYPE_EQUIPMENT + 1, 0)}) {
            DebugLog("CGame::HandleMessage : (WARNING) : treasure with handle %d makes no item ids; dropped.\n",
                     message.p7);
            return;
        }
    }
    cActorList& registry = world_->GetActorList();
    cRenderedThing* receiver = registry.FindById(static_cast<uint32_t>(message.p3));
    if (receiver == nullptr) {
        const Vector3 point(static_cast<float>(message.p4), static_cast<float>(message.p5),
                            static_cast<float>(message.p6));
        for (cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_TREASURE);
             thing != nullptr && thing->thingType == THING_TYPE_TREASURE; thing = thing->next) {
            Vector3 position;
            thing->GetPosition(position);
            // The first pile in list order within the distance wins, not the nearest; one at
            // exactly 60 is not taken.
            if (Distance3D(position, point) < PILE_NEAR) {
                receiver = thing;
                break;
            }
        }
        if (receiver == nullptr) receiver = MakePile(point, message.p7);
        if (receiver == nullptr) return;
    } else if (auto* pile = dynamic_cast<CTreasure*>(receiver)) {
        // Only a receiver found by its id loses its label; a pile found by distance or newly made
        // does not come through here.
        pile->SetLabel(CTreasure::NO_LABEL);
    } else if (auto* container = dynamic_cast<CContainerItem*>(receiver)) {
        container->treasureLabel = -1;
    }
    auto* pile = dynamic_cast<CTreasure*>(receiver);
    if (message.p1 == GOLD_ENTRY) {
        if (pile != nullptr) {
            // The amount is assigned, not added: a pile holding 50 that is given 20 then holds 20.
            pile->gold = static_cast<uint32_t>(message.p2);
        } else if (auto* item = dynamic_cast<cItem*>(receiver)) {
            item->gold = static_cast<uint32_t>(message.p2);
        }
        return;
    }
    const bool network = IsNetworkGame();
    for (int32_t index = 0; index < count; ++index) {
        auto object = std::make_unique<CEquipment>();
        object->SetItem(message.p1, world_.get());
        // Set before the object joins the list. The id follows the index, so an object that the
        // list refuses leaves a gap and does not shift the ids after it.
        object->id = static_cast<ThingId>(firstId + index);
        CEquipment* equipment = object.get();
        if (!registry.Add(std::move(object))) continue;
        // In a network game the items go straight into the inventory of the character named by p8
        // and never into the pile, which is only asked to be removed.
        if (network) {
            auto* character = dynamic_cast<CBrelActor*>(registry.FindById(static_cast<uint32_t>(message.p8)));
            if (character == nullptr) continue;
            character->AddToInventory(equipment);
            char text[TEXT_SIZE] = {};
            GetString(STRING_RECEIVES, text, TEXT_SIZE);
            char line[TEXT_SIZE * 2];
            std::snprintf(line, sizeof line, "%s %s", character->name.c_str(), text);
            if (cInterfaceManager* interface = Interface()) {
                interface->ShowMessage(line, 250, 500, RECEIVED_NOTICE_MS, 255.0f, 255.0f, 255.0f, false, false);
            }
            if (character->localControl != 0 && pile != nullptr) PostRemoval(*pile);
            equipment->SetOwnerId(static_cast<int32_t>(character->id));
            continue;
        }
        if (pile != nullptr) {
            pile->AddItem(equipment);
        } else if (auto* actor = dynamic_cast<CBrelActor*>(receiver)) {
            actor->AddToInventory(equipment);
        }
        equipment->SetOwnerId(static_cast<int32_t>(receiver->id));
    }
}

// Has three outcomes, tested in this order: items open the trade window, gold alone is shown as
// floating text, and an empty sender gives the nothing-found notice. A sender with both items and
// gold therefore takes the first path.
void CGame::OpenTreasure(int32_t senderId) {
    cRenderedThing* sender = world_->GetActorList().FindById(static_cast<uint32_t>(senderId));
    if (sender == nullptr) return;
    auto* pile = dynamic_cast<CTreasure*>(sender);
    auto* item = dynamic_cast<cItem*>(sender);
    const uint32_t gold = pile != nullptr ? pile->gold : item != nullptr ? item->gold : 0;
    const bool hasItems = pile != nullptr ? pile->items != nullptr : item != nullptr && item->inventory != nullptr;
    const bool network = IsNetworkGame();
    if (hasItems) {
        if (network) {
            const sGameState* state = GetGameState();
            const sTreasureRecord* last = state != nullptr ? GetTreasureRecord(state->lastTreasure) : nullptr;
            // GiveTreasure puts a network game's items directly into an inventory, so a sender
            // that still holds some is out of step with that.
            DebugLog("Got a bad/out of sync treasure....%d\n", last != nullptr ? last->label : 0);
            PostRemoval(*sender);
        }
        if (!IsLocalControl()) return;
        if (!tradeWindow_) tradeWindow_ = std::make_unique<CTradeInterface>();
        // While the flag is set the recorded partner is kept. If a chest is opened in combat, it
        // becomes the partner and the flag goes to 1; opening a second one before the flag is
        // cleared leaves the first as partner.
        if (tradeClosedByCombat_ == 0) {
            tradeWindow_->partner = senderId;
            tradeWindow_->treasureSound = 1;
        }
        const sGameState* state = GetGameState();
        if (state != nullptr && state->combatState == COMBAT_STATE_NONE && state->gameMode == GAME_MODE_PLAY) {
            tradeWindow_->Activate();
        } else {
            tradeClosedByCombat_ = 1;
        }
        return;
    }
    if (gold > 0) {
        PlayInterfaceSound("treasure.wav");
        char goldName[TEXT_SIZE] = {};
        GetString(STRING_GOLD, goldName, TEXT_SIZE);
        char line[TEXT_SIZE + 16];
        // The 16 extra bytes leave room for the number: at most 10 digits, a space, 1023
        // characters of text and the terminator make 1035 of the 1040 bytes.
        std::snprintf(line, sizeof line, "%u %s", gold, goldName);
        sender->ShowFloatingText(line, 198, 186, 75, true);
        if (pile != nullptr) {
            PostRemoval(*pile);
        } else if (item != nullptr) {
            // An item stays in the world, unlike a pile, so its gold is zeroed to keep the next
            // opening from showing it again.
            item->gold = 0;
        }
        return;
    }
    if (item != nullptr) {
        if (network) {
            if (auto* container = dynamic_cast<CContainerItem*>(item)) container->treasureLabel = -1;
        }
        // Returning here keeps the nothing-found notice from appearing alongside the conversation
        // that runs on opening.
        if (item->dialogueName[0] != '\0' && item->dialogueTrigger == TRIGGER_ON_OPEN) return;
    }
    if (cMessageManager* queue = GetMessageManager()) {
        queue->PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_SHOW_TEXT, STRING_NOTHING_FOUND, 0, 0,
                           0, 0, 0, 0, true, 0, 0, 0, 0, 0);
    }
    // Only an emptied pile is cleared away; a container stays where it is.
    if (network && pile != nullptr) PostRemoval(*pile);
}
