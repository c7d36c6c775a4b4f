/*
 * Runs the game master's frame step and routes its messages. Update drains the queue through
 * HandleMessage and Dispatch, then advances the running fight or looks for a new engagement.
 * Handlers work by posting: a request is checked or rolled here, and the answer goes back to the
 * sender or on to the game object. On a network server, level-up rolls, party changes and removals
 * are first checked against the machine that sent them. Most of the state belongs to one level and
 * is dropped by Clear, which does nothing until ready is set.
 */
#include "gamemaster/CGameMaster.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "platform/keys/KeyCodes.h"
#include "platform/keys/KeyState.h"
#include "rules/CBrelActor.h"
#include "rules/CEncounter.h"
#include "rules/CTreasure.h"
#include "rules/CharacterTables.h"
#include "rules/RulesFormulas.h"
#include "rules/cDiceSource.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CWorld.h"

namespace {

// Frames shorter than this neither advance a fight nor start an engagement
// (the game object's step after loading a save passes 1 ms).
constexpr float MIN_COMBAT_FRAME_MS = 2.0f;
// Experience the debug key gives each party member on every frame.
constexpr int32_t DEBUG_EXPERIENCE = 1000;
// Code 49 has no name of its own; it reaches the combat session like a
// fight command.
constexpr int32_t FIGHT_COMMAND_SPARE = 49;
// The ability that adds hit points.
constexpr int32_t CONSTITUTION = 2;

}  // namespace

// Links and lists start at -1 because 0 is a valid slot or id.
CGameMaster::CGameMaster() : combat(this) {
    parties[0] = std::make_unique<CParty>();
    encounterLinks.fill(-1);
    partyLinks.fill(-1);
    pendingTargets.fill(-1);
    restEncountersA.fill(-1);
    restEncountersB.fill(-1);
    markerPlayers.fill(-1);
}

CGameMaster::~CGameMaster() {
    Clear();
    // Clear returns early when no level was started, so the session is reset here in either case.
    combat.Reset();
}

void CGameMaster::Clear() {
    if (ready == 0) return;
    // Dropped first, so a nested call to Clear or Update would return at once.
    ready = 0;
    // The fight ends while the encounters its slots point at still exist; they are freed just
    // below.
    combat.Reset();
    for (std::unique_ptr<CEncounter>& encounter : encounters) {
        if (!encounter) continue;
        encounter->Despawn();
        encounter.reset();
    }
    encounterCount = 0;
    encounterLinks.fill(-1);
    for (std::unique_ptr<CParty>& party : parties) party.reset();
    // Slot 0 keeps a party so that GetParty stays valid between levels.
    parties[0] = std::make_unique<CParty>();
    partyCount = 0;
    partyLinks.fill(-1);
    transactions.reset();
    // Comes last, so messages queued for the game master by the teardown itself are dropped too.
    FlushMessages();
}

int CGameMaster::FlushMessages() {
    cMessageManager* queue = GetMessageManager();
    // Without a queue nothing can be waiting, so the count is 0.
    if (queue == nullptr) return 0;
    int dropped = 0;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_GAME_MASTER, 0) != 0) ++dropped;
    return dropped;
}

bool CGameMaster::Update(float dt) {
    if (ready == 0) return false;
    const sGameState* state = GetGameState();
    // Held, or tapped since the last frame.
    if (state != nullptr && state->cheatKeys != 0 && platform::GetKeyState().Query(platform::KEY_ADD) != 0) {
        AwardDebugExperience();
    }
    // Messages and transaction timeouts are handled before the mode and frame length are tested,
    // so requests are still answered outside play mode and on very short frames.
    HandleMessage();
    TimeOutTransactions();
    if (state != nullptr && state->gameMode != GAME_MODE_PLAY) return true;
    if (dt < MIN_COMBAT_FRAME_MS) return true;
    if (IsCombatRunning()) {
        combat.Update(dt);
        // Links noted while a fight runs are wiped each frame, including the one in which it ends,
        // so Engage does not later act on an old meeting.
        partyLinks.fill(-1);
        encounterLinks.fill(-1);
    } else if (encounterCount > 0) {
        Engage();
    }
    return true;
}

void CGameMaster::AwardDebugExperience() {
    if (world == nullptr) return;
    const CParty& party = GetParty();
    // Stops at the first thing of another type, which relies on the list keeping player characters
    // in one unbroken run.
    for (cRenderedThing* thing = world->GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
         thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
        const int32_t id = static_cast<int32_t>(thing->id);
        if (party.IsMember(id)) PostToThing(id, GAMEMESSAGE_AWARD_EXPERIENCE, {DEBUG_EXPERIENCE});
    }
}

void CGameMaster::HandleMessage() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    // The queue is emptied on a client as well, or requests would pile up there unanswered.
    if (IsNetworkClient()) {
        FlushMessages();
        return;
    }
    // Forgotten before each drain, so an event is compared only with those handled in the same
    // call.
    lastEventSender_ = -1;
    lastEventTarget_ = -1;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_GAME_MASTER, 0) != 0) Dispatch(message);
}

void CGameMaster::Dispatch(const sGameMessage& message) {
    switch (message.code) {
        case GAMEMESSAGE_KEY_COMMAND:
        case GAMEMESSAGE_FIGHT_COMMAND:
        case FIGHT_COMMAND_SPARE:
            // Outside a fight these codes are dropped without an answer.
            if (IsCombatRunning()) combat.HandleCombatMove(message);
            break;
        case GAMEMESSAGE_PARTY_CHANGED:
            RelayPartyChange(message);
            break;
        case GAMEMESSAGE_ACTOR_STATUS:
        case GAMEMESSAGE_MOVE_TO:
            // The same request has two judges: the session during a fight, a plain echo otherwise.
            if (IsCombatRunning()) {
                combat.HandleCombatMove(message);
            } else {
                ApproveOutsideCombat(message);
            }
            break;
        case GAMEMESSAGE_SPAWN_ENCOUNTER:
            HandleSpawnMessage(message);
            break;
        case GAMEMESSAGE_TREASURE:
            HandleTreasureRequest(message);
            break;
        case GAMEMESSAGE_LEVEL_UP_CLASS:
            RollClassHitPoints(message);
            break;
        case GAMEMESSAGE_LEVEL_UP_CHOICES:
            EchoLevelUpChoices(message);
            break;
        case GAMEMESSAGE_REMOVE_THING:
            RelayRemoveThing(message);
            break;
        case GAMEMESSAGE_ACTION:
            PreDispatchAction(message);
            break;
        case GAMEMESSAGE_SPELL:
            ResolveSpell(message);
            break;
        case GAMEMESSAGE_INVENTORY:
            HandleInventory(message);
            break;
        case GAMEMESSAGE_REST: {
            const sGameState* restState = GetGameState();
            const bool resting = restState != nullptr && restState->networkRest != 0;
            // A single-player request always reaches Rest. In a network game it is ignored while a
            // rest or a fight is under way.
            if (!IsNetworkGame() || (!resting && !IsCombatRunning())) Rest();
            break;
        }
        case GAMEMESSAGE_ENCOUNTER_EVENT:
            HandleEncounterEvent(message);
            break;
        default:
            break;
    }
}

bool CGameMaster::SenderControls(const sGameMessage& message, int32_t thingId) const {
    if (!IsNetworkServer()) return true;
    cSystemServices* services = GetSystemServices();
    const cNetworkSession* network = services != nullptr ? services->GetNetworkSession() : nullptr;
    // A machine without a session and a message from a local owner pass without asking who
    // controls the thing.
    if (network == nullptr || network->IsLocalOwner(message.owner)) return true;
    return network->GetActorController(thingId) == message.owner;
}

void CGameMaster::RelayPartyChange(const sGameMessage& message) {
    if (!SenderControls(message, message.senderId)) {
        DebugLog("CGameMaster::HandleMessage : (WARNING) : party change for %d from player %d dropped.\n",
                 static_cast<int>(message.senderId), static_cast<int>(message.owner));
        return;
    }
    // The sender's id is kept as the source id, since that is how the game object learns which
    // character the change concerns.
    Post(ADDRESS_GAME_MASTER, message.senderId, ADDRESS_GAME, 0, GAMEMESSAGE_PARTY_CHANGED, {message.p1, message.p2});
}

void CGameMaster::ApproveOutsideCombat(const sGameMessage& message) {
    // The answer carries the request's own code and all six words unchanged.
    PostToThing(message.senderId, message.code,
                {message.p1, message.p2, message.p3, message.p4, message.p5, message.p6});
}

// p1 is the class and p2 the ability raised with the level. The reply repeats both and adds the
// rolled hit points as p3.
void CGameMaster::RollClassHitPoints(const sGameMessage& message) {
    if (!SenderControls(message, message.senderId)) {
        DebugLog("CGameMaster::HandleMessage : (WARNING) : level-up roll for %d from player %d dropped.\n",
                 static_cast<int>(message.senderId), static_cast<int>(message.owner));
        return;
    }
    const CBrelActor* actor = world != nullptr ? FindActor(*world, message.senderId) : nullptr;
    const sClassRecord* classRecord = GetClassRecord(message.p1);
    // Both lookups can fail on a bad id or class, and each result is dereferenced below.
    if (actor == nullptr || classRecord == nullptr) {
        DebugLog("CGameMaster::HandleMessage : (WARNING) : level-up roll for %d in class %d dropped.\n",
                 static_cast<int>(message.senderId), static_cast<int>(message.p1));
        return;
    }
    int32_t hitPoints = RollDice(classRecord->hitDie, 1);
    const int32_t constitution = actor->GetAbilityScore(CONSTITUTION);
    hitPoints += AbilityModifier(constitution);
    // The score read above does not yet hold the raised point. If that point lifts the modifier,
    // one hit point is added for each level held and one for the new level: a roll of 3 with
    // modifier 1 gives 4, and a level 4 character gets 5 more, 9 in all.
    if (message.p2 == CONSTITUTION && AbilityModifier(constitution + 1) != AbilityModifier(constitution)) {
        hitPoints += actor->GetCharacterLevel() + 1;
    }
    // Applied after every addition, so a roll of 1 with modifier -3 still gives 1 hit point.
    hitPoints = std::max(hitPoints, 1);
    PostToThing(message.senderId, GAMEMESSAGE_LEVEL_UP_CLASS, {message.p1, message.p2, hitPoints});
}

void CGameMaster::EchoLevelUpChoices(const sGameMessage& message) {
    PostToThing(message.senderId, GAMEMESSAGE_LEVEL_UP_CHOICES,
                {message.p1, message.p2, message.p3, message.p4, message.p5, message.p6});
}

void CGameMaster::RelayRemoveThing(const sGameMessage& message) {
    if (!MayRemove(message)) {
        DebugLog("CGameMaster::HandleMessage : (WARNING) : removal of thing %d from player %d dropped.\n",
                 static_cast<int>(message.p1), static_cast<int>(message.owner));
        return;
    }
    if (world != nullptr) {
        if (const cRenderedThing* thing = FindRemovalTarget(world->GetActorList(), message)) {
            // Erases by the id of the thing found, not by p1, because the pile may have been found
            // by its key under another id.
            handedOutPiles.erase(static_cast<int32_t>(thing->id));
        }
    }
    // Sent even when no thing was found here; the message then passes on with its id and key as
    // they came.
    Post(ADDRESS_GAME_MASTER, message.senderId, ADDRESS_GAME, 0, GAMEMESSAGE_REMOVE_THING, {message.p1, message.p2});
}

bool CGameMaster::MayRemove(const sGameMessage& message) const {
    if (!IsNetworkServer()) return true;
    cSystemServices* services = GetSystemServices();
    const cNetworkSession* network = services != nullptr ? services->GetNetworkSession() : nullptr;
    if (network == nullptr || network->IsLocalOwner(message.owner)) return true;
    // Another machine only ever asks to remove a treasure pile it emptied.
    // A pile that still holds goods nobody was given would take them out of
    // the world with it.
    if (world == nullptr) return false;
    // The cast gives null both when nothing was found and when the thing is no treasure pile;
    // either refuses the removal.
    const auto* pile = dynamic_cast<const CTreasure*>(FindRemovalTarget(world->GetActorList(), message));
    if (pile == nullptr || pile->thingType != THING_TYPE_TREASURE) return false;
    // An empty pile needs no record of who received its goods.
    if (pile->items == nullptr) return true;
    const auto handedOut = handedOutPiles.find(static_cast<int32_t>(pile->id));
    // Goods still listed are accepted only if they were handed to a character that the sending
    // machine controls.
    return handedOut != handedOutPiles.end() && SenderControls(message, handedOut->second);
}

cRenderedThing* CGameMaster::FindRemovalTarget(cActorList& registry, const sGameMessage& message) {
    cRenderedThing* thing = registry.FindById(static_cast<ThingId>(message.p1));
    // The key is compared only for treasure piles; anything else under the id is accepted as it
    // is. If p1 is 7 and p2 is 300 but pile 7 has key 298, the search goes on by key 300.
    if (thing != nullptr &&
        (thing->thingType != THING_TYPE_TREASURE || thing->handle == static_cast<uint32_t>(message.p2))) {
        return thing;
    }
    return message.p2 != 0 ? registry.FindByHandle(static_cast<uint32_t>(message.p2)) : nullptr;
}

CEncounter* CGameMaster::GetEncounter(int32_t slot) const {
    // The sign is tested before the cast to unsigned, and the array size is checked apart from the
    // count, so the index below stays inside the array.
    if (slot < 0 || static_cast<uint32_t>(slot) >= encounterCount || slot >= MAX_ENCOUNTERS) return nullptr;
    return encounters[static_cast<size_t>(slot)].get();
}
