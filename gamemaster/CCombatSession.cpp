#include "gamemaster/CCombatSession.h"

#include "core/DebugLog.h"
#include "core/sGameState.h"

CCombatSession::CCombatSession() {
    ids.fill(-1);
    for (std::array<int32_t, MAX_COMBATANTS>& row : enemies) row.fill(-1);
}

bool CCombatSession::AreEnemies(int32_t a, int32_t b) const {
    if (a == -1 || b == -1) return false;
    const uint32_t count = combatantCount < MAX_COMBATANTS ? combatantCount : MAX_COMBATANTS;
    for (uint32_t index = 0; index < count; ++index) {
        if (ids[index] != a) continue;
        for (int32_t enemy : enemies[index]) {
            if (enemy == b) return true;
        }
        return false;
    }
    return false;
}

int32_t CCombatSession::GetCurrentCombatant() const {
    if (current >= combatantCount || current >= MAX_COMBATANTS) return -1;
    return ids[current];
}

void CCombatSession::UpdateHostility(int32_t a, int32_t b, bool changed) {
    DebugLog("CCombatSession::UpdateHostility : sides are not kept, enemy rows unchanged (%d, %d, %d)\n", a, b,
             changed ? 1 : 0);
}

float GetCombatTurnTimeLimit() {
    const sGameState* state = GetGameState();
    if (state == nullptr || state->combatSpeed == 0.0f) return -1.0f;
    return (10.0f - state->combatSpeed) * 5000.0f;
}
