#include "core/DebugLog.h"
#include "gamemaster/CGameMaster.h"

bool CGameMaster::HandleAction(int32_t actorId, int32_t kind, int32_t, int32_t, int32_t, int32_t, int32_t) {
    // Deciding actions is not built yet: nothing is approved, so no action
    // is spent.
    DebugLog("CGameMaster::HandleAction : (ERROR) : action %d of %d cannot be decided yet, dropped.\n",
             static_cast<int>(kind), static_cast<int>(actorId));
    return false;
}
