#pragma once

#include <cstdint>

#include "gamemaster/CCombatSession.h"
#include "rules/CParty.h"

class CGameClock;
class cRenderedThing;
class CWorld;

// The referee of the game: takes the game messages addressed to it at
// (14, 0) and resolves actions, encounters and combat. Until the rules are
// built it resolves nothing: its messages stay queued for it, no level can
// be started and no fight is started.
class CGameMaster {
public:
    CGameMaster();
    ~CGameMaster();
    CGameMaster(const CGameMaster&) = delete;
    CGameMaster& operator=(const CGameMaster&) = delete;

    // Per-frame work; dt in milliseconds.
    void Update(float dt);
    // Takes and drops every message addressed to the game master (network
    // clients, whose host referees). Returns how many were dropped.
    int FlushMessages();
    // Starts a level: encounters and party; false while the rules are missing.
    bool InitLevel(CWorld* world);
    // The clock the game master reads game time from (not owned).
    void SetGameClock(CGameClock* clock) { gameClock_ = clock; }
    CGameClock* GetGameClock() const { return gameClock_; }
    // Whether a fight runs.
    bool IsCombatRunning() const { return combat.active != 0; }
    // The thing id of the combatant whose turn it is, -1 when none.
    int32_t GetCurrentCombatant() const { return combat.GetCurrentCombatant(); }
    CParty& GetParty() { return party_; }
    // A player character made from a non-party character; null while the
    // rules that make one are missing.
    cRenderedThing* ConvertToPlayerCharacter(cRenderedThing* thing);

    // The fight the game master runs.
    CCombatSession combat;
    // Set once the level was started (InitLevel).
    uint8_t ready = 0;
    // Set by the game object when its windows are created after a level
    // start in a network game.
    uint8_t levelEntered = 0;

private:
    CGameClock* gameClock_ = nullptr;
    CParty party_;
};
