#include "gamemaster/CGameMaster.h"

#include <cstring>

#include "core/DebugLog.h"
#include "core/GameMessageAddress.h"
#include "core/ShortName.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "core/sGameState.h"
#include "things/cGroup.h"
#include "world/CWorld.h"
#include "world/markers/CMarkerManager.h"

CGameMaster::CGameMaster() {
    encounterNumbers.fill(-1);
    encounterInstances.fill(-1);
    restEncountersA.fill(-1);
    restEncountersB.fill(-1);
    markerPlayers.fill(-1);
}

CGameMaster::~CGameMaster() = default;

void CGameMaster::Update(float dt) { static_cast<void>(dt); }

int CGameMaster::FlushMessages() {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return 0;
    int dropped = 0;
    sGameMessage message;
    while (queue->GetMessage(message, ADDRESS_GAME_MASTER, 0) != 0) ++dropped;
    return dropped;
}

bool CGameMaster::InitLevel(CWorld* levelWorld) {
    world = levelWorld;
    return false;
}

cRenderedThing* CGameMaster::ConvertToPlayerCharacter(cRenderedThing* thing) {
    static_cast<void>(thing);
    return nullptr;
}

bool CGameMaster::HasEncounter(int32_t number) const {
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (encounterNumbers[slot] == number) return true;
    }
    return false;
}

bool CGameMaster::IsEncounterActive(int32_t number, int32_t unused) const {
    static_cast<void>(number);
    static_cast<void>(unused);
    return false;
}

bool CGameMaster::RemoveEncounter(int32_t number, int32_t removeCreatures, int32_t instance) {
    static_cast<void>(removeCreatures);
    for (uint32_t slot = 0; slot < encounterCount; ++slot) {
        if (encounterNumbers[slot] != number || (instance != -1 && encounterInstances[slot] != instance)) continue;
        for (uint32_t later = slot + 1; later < encounterCount; ++later) {
            encounterNumbers[later - 1] = encounterNumbers[later];
            encounterInstances[later - 1] = encounterInstances[later];
        }
        --encounterCount;
        encounterNumbers[encounterCount] = -1;
        encounterInstances[encounterCount] = -1;
        return true;
    }
    return false;
}

void CGameMaster::AddPlayerAtMarker(int32_t id) {
    for (int32_t player : markerPlayers) {
        if (player == id) return;
    }
    for (int32_t& player : markerPlayers) {
        if (player != -1) continue;
        player = id;
        break;
    }
    const sGameState* state = GetGameState();
    if (state == nullptr || state->world == nullptr) return;
    cGroup& group = state->world->GetGroup();
    int inside = 0;
    for (int32_t player : markerPlayers) {
        if (player != -1 && group.IsMember(player)) ++inside;
    }
    if (inside == group.GetFollowerCount() + 1) restAllowed = 1;
}

void CGameMaster::RemovePlayerAtMarker(int32_t id) {
    for (int32_t& player : markerPlayers) {
        if (player != id) continue;
        player = -1;
        restAllowed = 0;
        return;
    }
}

int32_t CGameMaster::GetGameFlag(const char* id, int32_t kind) const {
    const sGameState* state = GetGameState();
    for (const sGameFlag* flag = state != nullptr ? state->gameFlags.get() : nullptr; flag != nullptr;
         flag = flag->next.get()) {
        if (flag->kind == kind && SameShortName(flag->identifier, id)) return flag->value;
    }
    return -1;
}

bool CGameMaster::SetGameFlag(const char* id, int32_t kind, int8_t value) {
    if (id == nullptr) return true;
    if ((id[0] == '1' || id[0] == '2' || id[0] == '3') && id[1] == 'Z' && id[2] == 'Z') return true;
    sGameState* state = GetGameState();
    if (state == nullptr) return true;
    CMarkerManager* markers = state->world != nullptr ? state->world->GetMarkerManager() : nullptr;
    if (markers != nullptr) markers->ResetActiveList();
    std::unique_ptr<sGameFlag>* link = &state->gameFlags;
    for (; *link; link = &(*link)->next) {
        sGameFlag& flag = **link;
        if (flag.kind == kind && std::strncmp(flag.identifier, id, sizeof flag.identifier) == 0) {
            flag.value = value;
            return true;
        }
    }
    auto flag = std::make_unique<sGameFlag>();
    flag->kind = static_cast<uint8_t>(kind);
    // The identifier keeps 8 characters without a terminator.
    for (size_t i = 0; i < sizeof flag->identifier && id[i] != 0; ++i) flag->identifier[i] = id[i];
    flag->value = value;
    *link = std::move(flag);
    return true;
}

bool CGameMaster::AddCriticalPathItem(uint32_t itemId) {
    if (criticalPathItemCount >= MAX_CRITICAL_PATH_ITEMS) {
        DebugLog("WARNING: too many critical path items in reaped list!\n");
        return false;
    }
    criticalPathItems[criticalPathItemCount++] = itemId;
    return true;
}

uint32_t CGameMaster::GetCriticalPathItem(int32_t index) const {
    return index >= 0 && index < criticalPathItemCount ? criticalPathItems[static_cast<size_t>(index)] : 0;
}
