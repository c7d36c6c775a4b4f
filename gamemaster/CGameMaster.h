#pragma once

#include <array>
#include <cstdint>

#include "gamemaster/CCombatSession.h"
#include "rules/CParty.h"

class CGameClock;
class CMonster;
class CPlayerCharacter;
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
    // Encounters of the level the game master holds. Spawning encounter
    // groups is not built yet, so only the numbers are kept.
    // Whether an encounter with the number is held.
    bool HasEncounter(int32_t number) const;
    // Whether the held encounter with the number has spawned its creatures;
    // false while encounter groups are not built.
    bool IsEncounterActive(int32_t number, int32_t unused) const;
    // Takes the first held encounter with the number (and, unless instance
    // is -1, the instance) out of the list; false when none is held.
    bool RemoveEncounter(int32_t number, int32_t removeCreatures, int32_t instance);
    // Game flags: the value of the first flag of the kind whose id matches
    // over 8 characters ignoring case, -1 when there is none.
    int32_t GetGameFlag(const char* id, int32_t kind) const;
    // Sets the first flag of the kind whose id matches over 8 characters
    // (case counts) or appends one; ids beginning "1ZZ", "2ZZ" or "3ZZ" keep
    // their state in the object-state buffer and are ignored. The level's
    // active markers are forgotten so that their conditions are tested
    // afresh. Always true.
    bool SetGameFlag(const char* id, int32_t kind, int8_t value);
    // A player character entered or left the active rest marker: rest is
    // allowed while every group member stands in it.
    void AddPlayerAtMarker(int32_t id);
    void RemovePlayerAtMarker(int32_t id);

    // Whether a fight runs.
    bool IsCombatRunning() const { return combat.active != 0; }
    // The thing id of the combatant whose turn it is, -1 when none.
    int32_t GetCurrentCombatant() const { return combat.GetCurrentCombatant(); }
    CParty& GetParty() { return party_; }
    // Replaces a named creature of the game master's world by a player
    // character with its name, look, place, hit points, classes, abilities,
    // feats, spells and items, entered in the world's registry; the
    // creature is removed and deleted. Null, the creature staying, when the
    // game master has no world or the character's figure cannot be made.
    CPlayerCharacter* ConvertToPlayerCharacter(CMonster* creature);
    // Keeps the item id of a story item whose carrier left the world, so
    // that a later encounter can carry it again; false with a log line when
    // 200 are kept already.
    bool AddCriticalPathItem(uint32_t itemId);
    int32_t GetCriticalPathItemCount() const { return criticalPathItemCount; }
    uint32_t GetCriticalPathItem(int32_t index) const;

    static constexpr int MAX_CRITICAL_PATH_ITEMS = 200;

    // The world whose level is played (not owned).
    CWorld* world = nullptr;
    // Ids of the story items of removed characters and creatures.
    std::array<uint32_t, MAX_CRITICAL_PATH_ITEMS> criticalPathItems{};
    uint8_t criticalPathItemCount = 0;
    // The fight the game master runs.
    CCombatSession combat;
    // Set once the level was started (InitLevel).
    uint8_t ready = 0;
    // Set by the game object when its windows are created after a level
    // start in a network game.
    uint8_t levelEntered = 0;

    static constexpr int MAX_ENCOUNTERS = 10;
    static constexpr int REST_LIST_LENGTH = 10;
    static constexpr int MARKER_PLAYERS = 6;
    // Numbers and instances of the held encounters, packed from slot 0.
    std::array<int32_t, MAX_ENCOUNTERS> encounterNumbers;
    std::array<int32_t, MAX_ENCOUNTERS> encounterInstances;
    uint32_t encounterCount = 0;
    // The rest marker the party stands in: the encounters that may
    // interrupt a rest (-1 empty), the number found (-1: no rest marker),
    // the player characters inside it and whether the whole group is.
    std::array<int32_t, REST_LIST_LENGTH> restEncountersA;
    int32_t restEncounterCount = 0;
    std::array<int32_t, REST_LIST_LENGTH> restEncountersB;
    std::array<int32_t, MARKER_PLAYERS> markerPlayers;
    uint8_t restAllowed = 0;

private:
    CGameClock* gameClock_ = nullptr;
    CParty party_;
};
