// The level's encounters: level start, spawning and removal, and the
// network encounter list.
#include <utility>
#include <vector>

#include "core/ByteWriter.h"
#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cNetworkSession.h"
#include "core/cSystemServices.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "gamemaster/detail/GameMasterMessages.h"
#include "rules/CContainerItem.h"
#include "rules/CEncounter.h"
#include "rules/CMonster.h"
#include "rules/cDiceSource.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

namespace {

// The game packet that carries the server's encounter list.
constexpr int32_t PACKET_ENCOUNTER_LIST = 35;
constexpr int32_t FLAG_KIND_ENCOUNTER = 2;
// Game flag values of an encounter that no network game spawns again: won
// against, and its dialogue ran.
constexpr int32_t OUTCOME_BEATEN = 2;
constexpr int32_t OUTCOME_TALKED = 8;
constexpr float EYE_HEIGHT = 60.0f;
// The conversation engine as a sender.
constexpr int32_t SENDER_CONVERSATION = ADDRESS_CONVERSATION;

// A sender that no longer exists gives a null pointer, which dynamic_cast passes on, so the answer
// is then false.
bool IsContainer(CWorld* world, const sGameMessage& message) {
    if (world == nullptr || message.senderType != ADDRESS_THING) return false;
    return dynamic_cast<const CContainerItem*>(FindThing(*world, message.senderId)) != nullptr;
}

}  // namespace

// A caster of -1 matches no actor, which is how the casting code sees that no selection is open.
// The target count and limit keep their old values and mean nothing until a new selection begins.
void CGameMaster::CancelTargetSelection() {
    pendingCaster = -1;
    pendingTargets.fill(-1);
}

// The search runs on after a hit, so if a number is held twice the highest slot is returned; -1
// means it is not held.
int32_t CGameMaster::FindLastSlot(int32_t number) const {
    int32_t found = -1;
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (encounters[slot] && encounters[slot]->encounterNumber == number) found = static_cast<int32_t>(slot);
    }
    return found;
}

// Engagement is kept from both sides: encounterLinks names a party for each encounter slot, and
// partyLinks names an encounter slot for each party. Both are cleared, for every slot with this
// number.
void CGameMaster::ClearEngagement(int32_t number) {
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (!encounters[slot] || encounters[slot]->encounterNumber != number) continue;
        encounterLinks[slot] = -1;
        for (int32_t& link : partyLinks) {
            if (link == static_cast<int32_t>(slot)) link = -1;
        }
    }
}

bool CGameMaster::HasEncounter(int32_t number) const { return FindLastSlot(number) >= 0; }

// The first slot with the number decides, through its record; an encounter that is not held is not
// active.
bool CGameMaster::IsEncounterActive(int32_t number, int32_t unused) const {
    static_cast<void>(unused);
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (encounters[slot] && encounters[slot]->encounterNumber == number) {
            return encounters[slot]->record.IsMemberNamed(0);
        }
    }
    return false;
}

// Clears the state of the level before, then rebuilds the party and the encounters from the
// creatures already standing in the new world. The ready flag stays 0 until the end. With no world
// it returns false, leaving everything empty but for one party without members.
bool CGameMaster::InitLevel(CWorld* levelWorld) {
    ready = 0;
    levelEntered = 0;
    // Combat is handed encounters as plain pointers, so it is reset before they are destroyed
    // below. RemoveEncounter, called further down, also merely marks an encounter that is in a
    // running fight.
    if (IsCombatRunning()) combat.Reset();
    partyCount = 0;
    encounterCount = 0;
    for (std::unique_ptr<CEncounter>& encounter : encounters) encounter.reset();
    for (std::unique_ptr<CParty>& party : parties) party.reset();
    encounterLinks.fill(-1);
    partyLinks.fill(-1);
    markerPlayers.fill(-1);
    restAllowed = 0;
    restVariant = 0;
    restEncounterCount = 0;
    restEncountersA.fill(-1);
    restEncountersB.fill(-1);
    criticalPathItemCount = 0;
    transactions.reset();
    handedOutPiles.clear();
    world = levelWorld;
    parties[0] = std::make_unique<CParty>();
    if (world == nullptr) return false;

    cActorList& registry = world->GetActorList();
    cGroup& group = world->GetGroup();
    // The walk starts at the first player character, or failing that at the first creature or
    // monster, and ends at the first thing that is none of these. It therefore relies on the list
    // keeping these types together, with player characters in front.
    cRenderedThing* thing = registry.GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
    if (thing == nullptr) thing = registry.GetFirstOfType(THING_TYPE_CREATURE);
    if (thing == nullptr) thing = registry.GetFirstOfType(THING_TYPE_MONSTER);
    for (; thing != nullptr && IsCreatureType(thing->thingType); thing = thing->next) {
        const int32_t id = static_cast<int32_t>(thing->id);
        if (thing->thingType == THING_TYPE_PLAYER_CHARACTER) {
            // The focus thing joins neither the party nor the group here.
            if (id == registry.GetFocusThingId()) continue;
            parties[0]->AddPartyMember(id);
            partyCount = 1;
            // The first character found becomes leader if the group's leader is not in the world.
            // Later ones follow at the offset they stand at now: with the leader at x = 100 and a
            // member at x = 130, the offset is 30 along x.
            const cRenderedThing* leader = registry.FindById(static_cast<ThingId>(group.GetLeaderId()));
            if (leader == nullptr) {
                group.SetLeader(id);
            } else {
                Vector3 leaderPosition;
                Vector3 position;
                leader->GetPosition(leaderPosition);
                thing->GetPosition(position);
                group.AddFollower(id, position - leaderPosition);
            }
            continue;
        }
        const auto* monster = dynamic_cast<const CMonster*>(thing);
        if (monster == nullptr || monster->encounterId == -1) continue;
        // The first creature with a given encounter id creates the encounter and lends it its own
        // id as instance; later ones with the same id are added to it.
        const int32_t slot = FindLastSlot(monster->encounterId);
        if (slot >= 0) {
            encounters[static_cast<size_t>(slot)]->AddMember(id);
            continue;
        }
        if (encounterCount >= MAX_ENCOUNTERS) {
            DebugLog("WARNING: CGameMaster::InitLevel : no room for encounter %d of creature %d.\n",
                     static_cast<int>(monster->encounterId), static_cast<int>(id));
            continue;
        }
        auto encounter = std::make_unique<CEncounter>();
        if (!encounter->Spawn(monster->encounterId, id, world, false, -1)) continue;
        encounter->AddMember(id);
        encounters[encounterCount++] = std::move(encounter);
    }
    // A group whose formation was never set takes its wedge now, so that its
    // first walk arranges the party; the world always holds a group.
    if (!group.IsFormationSet()) group.ApplyFormationOffsets();
    CancelTargetSelection();
    // Groups that lost members since the level was saved leave the list
    // (their creatures stay).
    for (uint32_t slot = 0; slot < encounterCount;) {
        // Too few members means that some were lost. Removal moves the later encounters down a
        // slot, so the scan starts again from 0; it ends because each removal shortens the list.
        const CEncounter& encounter = *encounters[slot];
        if (encounter.memberCount != encounter.record.GetMemberCount()) {
            RemoveEncounter(encounter.encounterNumber, 0, -1);
            slot = 0;
            continue;
        }
        ++slot;
    }
    ready = 1;
    return true;
}

// True as soon as one member has a clear line to one combatant. AddEncounter uses it to decide
// whether new creatures enter a running fight.
bool CGameMaster::SeesACombatant(const CEncounter& encounter) const {
    if (world == nullptr) return false;
    const bool network = IsNetworkGame();
    for (int32_t member : encounter.memberIds) {
        if (member == -1) continue;
        const cRenderedThing* thing = FindThing(*world, member);
        const bool monster = thing != nullptr && thing->thingType == THING_TYPE_MONSTER;
        for (uint32_t k = 0; k < combat.combatantCount && k < CCombatSession::MAX_COMBATANTS; ++k) {
            if (combat.ids[k] == -1) continue;
            if (world->LineOfSight(member, combat.ids[k], 0.0f, EYE_HEIGHT, 0.0f)) return true;
            // In a network game a member that is not of the monster type is tested against the
            // first valid combatant alone, then the next member has its turn.
            if (network && !monster) break;
        }
    }
    return false;
}

// Returns the encounter already held under this number, or spawns one. The game master keeps
// ownership; nullptr means no room, a failed spawn or a running fight that would not take it. A
// held encounter changes its instance just for a value of 1 or more.
CEncounter* CGameMaster::AddEncounter(int32_t number, int32_t instance, int32_t spawnArgument) {
    const int32_t held = FindLastSlot(number);
    if (held >= 0) {
        for (uint32_t slot = 0; slot < encounterCount; ++slot) {
            if (encounters[slot]->encounterNumber != number) continue;
            if (instance >= 1) encounters[slot]->instance = instance;
            return encounters[slot].get();
        }
    }
    if (encounterCount >= MAX_ENCOUNTERS) return nullptr;
    auto encounter = std::make_unique<CEncounter>();
    if (!encounter->Spawn(number, instance, world, true, spawnArgument)) return nullptr;
    sGameState* state = GetGameState();
    if (IsNetworkServer() && state != nullptr) state->networkEncounterDirty = 1;
    if (IsCombatRunning()) {
        // An encounter that cannot join the fight takes its creatures with it.
        const auto discard = [state](CEncounter& dropped) {
            // Despawn reads these marks, so they must be set before it; encounterRemoval is up
            // just for the length of the call.
            dropped.removeCreatures = 1;
            if (state != nullptr) state->encounterRemoval = 1;
            dropped.Despawn();
            if (state != nullptr) state->encounterRemoval = 0;
        };
        // During a fight, an encounter that sees a combatant must join or is discarded. One that
        // sees none is discarded in a network game, but in a local game it is added and stays out
        // of the fight.
        const bool seen = SeesACombatant(*encounter);
        if (IsNetworkGame() && !seen) {
            DebugLog("Server doesn't have LOS to this encounter\n");
            discard(*encounter);
            return nullptr;
        }
        if ((seen || IsNetworkGame()) && !combat.JoinCombat(encounter.get())) {
            discard(*encounter);
            return nullptr;
        }
    }
    CEncounter* added = encounter.get();
    encounterLinks[encounterCount] = -1;
    // Combat may already hold the plain pointer. Moving the unique_ptr leaves the object at its
    // address, so that pointer stays good.
    encounters[encounterCount++] = std::move(encounter);
    if (IsNetworkServer() && state != nullptr && state->networkEncounterDirty != 0) SendEncounterList();
    return added;
}

// Copies number and instance of each encounter into the shared game state and sends the same pairs
// to the network. No count leads the packet: 3 encounters make 24 bytes. The dirty mark is cleared
// even if there is no session to send through.
void CGameMaster::SendEncounterList() {
    sGameState* state = GetGameState();
    if (state == nullptr) return;
    ByteWriter packet;
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        sNetworkEncounter& pair = state->networkEncounters[slot];
        pair.encounterNumber = encounters[slot]->encounterNumber;
        pair.instance = encounters[slot]->instance;
        packet.I32(pair.encounterNumber);
        packet.I32(pair.instance);
    }
    cSystemServices* services = GetSystemServices();
    if (cNetworkSession* network = services != nullptr ? services->GetNetworkSession() : nullptr) {
        network->Send(PACKET_ENCOUNTER_LIST, 0, -1, packet.Data().data(), packet.Size());
    }
    state->networkEncounterDirty = 0;
}

// Takes one encounter off the list, with its creatures if removeCreatures is not 0. An instance of
// -1 matches any. False means that no such encounter is held.
bool CGameMaster::RemoveEncounter(int32_t number, int32_t removeCreatures, int32_t instance) {
    if (IsCombatRunning()) {
        for (int32_t k = 0; k < combat.encounterCount; ++k) {
            if (combat.GetEncounterId(k) != number) continue;
            // An encounter that is fighting must not vanish under the combat session, so it is
            // marked for later. The caller gets true although the encounter is still in its slot.
            combat.removeAfterCombat[static_cast<size_t>(k)] = 1;
            return true;
        }
    }
    int32_t found = -1;
    for (uint32_t slot = 0; slot < encounterCount && found < 0; ++slot) {
        const CEncounter& encounter = *encounters[slot];
        if (encounter.encounterNumber == number && (instance == -1 || encounter.instance == instance)) {
            found = static_cast<int32_t>(slot);
        }
    }
    if (found < 0) return false;
    sGameState* state = GetGameState();
    if (IsNetworkServer() && state != nullptr) state->networkEncounterDirty = 1;
    CEncounter& encounter = *encounters[static_cast<size_t>(found)];
    encounter.removeCreatures = static_cast<uint8_t>(removeCreatures != 0 ? 1 : 0);
    if (state != nullptr) state->encounterRemoval = 1;
    encounter.Despawn();
    if (state != nullptr) state->encounterRemoval = 0;
    for (int32_t& link : partyLinks) {
        if (link == found) link = -1;
    }
    // The slots must stay without gaps, since other loops here follow them unchecked. With 5
    // encounters and slot 1 removed, slots 2 to 4 move to 1 to 3 and slot 4 is cleared. The first
    // move destroys the removed encounter; if it was the last, the reset below does.
    for (uint32_t slot = static_cast<uint32_t>(found); slot + 1 < encounterCount; ++slot) {
        encounters[slot] = std::move(encounters[slot + 1]);
        encounterLinks[slot] = encounterLinks[slot + 1];
    }
    --encounterCount;
    encounters[encounterCount].reset();
    encounterLinks[encounterCount] = -1;
    if (IsNetworkServer() && state != nullptr && state->networkEncounterDirty != 0) SendEncounterList();
    return true;
}

// Despawn has to run before the reset, while the encounter still exists to take its creatures out
// of the world.
void CGameMaster::RemoveAllEncounters() {
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (!encounters[slot]) continue;
        encounters[slot]->removeCreatures = 1;
        encounters[slot]->Despawn();
        encounters[slot].reset();
        encounterLinks[slot] = -1;
    }
    partyLinks.fill(-1);
    encounterCount = 0;
}

// Removes local encounters that the received list lacks; it adds none. With 4, 7 and 9 held and 4
// and 9 listed, 7 goes with its creatures. Numbers alone are compared, not instances. A negative
// count is taken as 0 and so removes everything.
void CGameMaster::SyncEncounterList(int32_t pairCount) {
    const sGameState* state = GetGameState();
    if (state == nullptr) return;
    const int32_t count = pairCount < 0 ? 0 : std::min(pairCount, sGameState::NETWORK_ENCOUNTER_COUNT);
    // The pairs are copied first because RemoveEncounter shifts the slots, which would make a
    // direct walk skip some.
    std::vector<std::pair<int32_t, int32_t>> local;
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        local.emplace_back(encounters[slot]->encounterNumber, encounters[slot]->instance);
    }
    for (const auto& [number, instance] : local) {
        bool kept = false;
        for (int32_t pair = 0; pair < count && !kept; ++pair) {
            kept = state->networkEncounters[pair].encounterNumber == number;
        }
        if (kept) continue;
        DebugLog("removing encounter from gamemaster sync encounter list %d\n", static_cast<int>(number));
        RemoveEncounter(number, 1, instance);
    }
}

// In a network game, holds back encounters already beaten or talked to. A p2 of 0 asks for
// removal, not a spawn, and is let through, as is an encounter whose record cannot be read.
bool CGameMaster::IsSpawnFiltered(const sGameMessage& message) {
    if (!IsNetworkGame() || message.p2 == 0 || world == nullptr) return false;
    sEncounterRecord record;
    if (!ReadEncounterRecord(world, message.p1, record)) return false;
    const int32_t outcome = GetGameFlagOfAnyKind(record.GetName().c_str());
    return outcome == OUTCOME_BEATEN || outcome == OUTCOME_TALKED;
}

void CGameMaster::HandleSpawnMessage(const sGameMessage& message) {
    if (IsSpawnFiltered(message)) return;
    // What was carried out here is passed on to the game in a network session, removals included,
    // since they also return true. A spawn that failed or lost its chance roll is not passed on.
    if (SpawnEncounter(message) && IsNetworkGame()) {
        Post(ADDRESS_GAME_MASTER, 0, ADDRESS_GAME, 0, GAMEMESSAGE_SPAWN_ENCOUNTER,
             {message.p1, message.p2, message.p3, message.p4, message.p5, message.p6, message.p7, message.p8,
              message.p9});
    }
}

// Carries out one message: p1 is the encounter number, and a p2 of 0 means remove. A conversation
// leads straight to combat; other senders get the encounter placed and perhaps linked to the first
// party. False means that nothing was spawned.
bool CGameMaster::SpawnEncounter(const sGameMessage& message) {
    if (message.senderType == SENDER_CONVERSATION) {
        if (message.p2 == 0) {
            RemoveEncounter(message.p1, 1, -1);
            return true;
        }
        CEncounter* encounter = AddEncounter(message.p1, message.p1, -1);
        if (encounter == nullptr) return false;
        if (IsCombatRunning()) {
            combat.JoinCombat(encounter);
            return true;
        }
        // Allies have to be marked before StartCombat. A value outside the faction range, such as
        // -1, names none.
        for (int32_t faction : {message.p4, message.p5}) {
            if (faction >= 0 && faction < CCombatSession::FACTIONS) combat.alliedFactions[static_cast<size_t>(faction)] = 1;
        }
        combat.StartCombat(&parties, partyCount, encounter, message.p3, world);
        return true;
    }
    if (message.p2 == 0) {
        // Here a p3 of 0 takes the creatures along and any other value leaves them standing; a
        // conversation takes them regardless.
        RemoveEncounter(message.p1, message.p3 == 0 ? 1 : 0, -1);
        DebugLog("removing encounter from gamemaster 2nd removeencounter %d\n", static_cast<int>(message.p1));
        return true;
    }
    const bool fromContainer = IsContainer(world, message);
    if (fromContainer) {
        sEncounterRecord record;
        if (!ReadEncounterRecord(world, message.p1, record)) {
            DebugLog("WARNING: could not find encounter data in marker.cpp!\n");
            return false;
        }
        // A container does not bring back an encounter that was beaten, and this holds in local
        // games as well, where IsSpawnFiltered lets everything pass.
        if (GetGameFlag(record.GetName().c_str(), FLAG_KIND_ENCOUNTER) == OUTCOME_BEATEN) return false;
    }
    // Values 1 to 99 are a percentage: with 30, rolls of 1 to 30 go on and 31 to 100 stop. Other
    // values skip the roll, and so does a network client, which must not reach a result of its
    // own.
    if (message.p4 > 0 && message.p4 < 100 && (!IsNetworkGame() || IsNetworkServer())) {
        if (RollDice(100, 1) > message.p4) return false;
    }
    CEncounter* encounter = AddEncounter(message.p1, message.p5, message.p6);
    if (encounter == nullptr) {
        DebugLog("ERROR: could not find encounter to spawn.\n");
        return false;
    }
    DebugLog("spawning encounter from gamemaster getencounter %d\n", static_cast<int>(message.p1));
    const int32_t slot = FindLastSlot(message.p1);
    if (slot < 0) return true;
    // A p3 other than 0 makes the encounter active and links the party to it at once, whatever its
    // record says about engagement.
    if (message.p3 != 0) {
        encounter->SetActive(true);
        partyLinks[0] = slot;
        return true;
    }
    // Without immediate engagement the encounter just waits, unless it came from a container: then
    // the party is linked to it.
    if (encounter->record.GetImmediateEngagement() == 0) {
        if (fromContainer) partyLinks[0] = slot;
        return true;
    }
    // The value picks who is linked to whom: 0 or more links the party to the encounter, -2 the
    // encounter to party 0, and other negative values, such as -1, do both.
    const int8_t engagement = encounter->record.GetEngagement();
    if (engagement >= 0) {
        partyLinks[0] = slot;
    } else if (engagement == -2) {
        encounterLinks[static_cast<size_t>(slot)] = 0;
    } else {
        partyLinks[0] = slot;
        encounterLinks[static_cast<size_t>(slot)] = 0;
    }
    return true;
}
