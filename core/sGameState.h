#pragma once

#include <cstdint>
#include <memory>

#include "core/sGameFlag.h"

class CGame;
class CWorld;
class CGameMaster;
class CLevelUpInterface;
class CMappingModeInterface;
class CPlayerInterface;
class CGameInterface;
class CTalkInterface;
class CLoadingInterface;
class cInterfaceScrollingDM;

// Values of sGameState::gameMode.
enum GameMode : int32_t {
    GAME_MODE_PLAY = 0,
    // Menus, intro movies and loading screens.
    GAME_MODE_FRONT_END = 1,
    // Play held behind a modal window (character sheet, trade, level-up, automap).
    GAME_MODE_MODAL = 2,
};

// Values of sGameState::combatState.
enum CombatState : int32_t {
    COMBAT_STATE_NONE = 0,
    COMBAT_STATE_COMBAT = 1,
    // A conversation plays; it puts the former value back when it ends.
    COMBAT_STATE_CONVERSATION = 2,
    // A loading screen is up, or combat is being ended.
    COMBAT_STATE_TRANSITION = 3,
};

// One entry of the network encounter list that the host sends its joiners.
struct sNetworkEncounter {
    int32_t encounterNumber = 0;
    int32_t instance = 0;
};

// The one record of game-wide state. The game object creates it in its
// initialisation and frees it in its exit; every part of the game reaches it
// through GetGameState(). Every field starts defined: the values given here
// are those of a game that has just started, before the settings are read.
// Pointers are not owned by the record except the game-flag list.
struct sGameState {
    static constexpr int NETWORK_ENCOUNTER_COUNT = 10;
    static constexpr int ENCOUNTER_NAME_LENGTH = 8;

    CGame* game = nullptr;
    int32_t combatState = COMBAT_STATE_NONE;
    int32_t gameMode = GAME_MODE_FRONT_END;
    // The main world.
    CWorld* world = nullptr;
    // The second world that preloads the next level.
    CWorld* cacheWorld = nullptr;

    // Settings: how figures are drawn behind scenery, the shadow kind
    // (0 none, 1 blob, 2 projected), the combat turn time limit (0.0 none)
    // and voice on or off.
    int32_t actorDetail = 0;
    int32_t shadowDetail = 0;
    float combatSpeed = 0.0f;
    uint8_t voiceFlag = 0;

    // A multiplayer session runs.
    uint8_t networkGame = 0;

    CGameMaster* gameMaster = nullptr;
    CLevelUpInterface* levelUpScreen = nullptr;
    CMappingModeInterface* automap = nullptr;
    CPlayerInterface* partyPanel = nullptr;
    CGameInterface* gameBar = nullptr;
    // The talk window while it is shown.
    CTalkInterface* talkWindow = nullptr;
    // The game flags, oldest first; freed with the record.
    std::unique_ptr<sGameFlag> gameFlags;
    // The scrolling message panel of the interface.
    cInterfaceScrollingDM* messagePanel = nullptr;
    // Set while the multiplayer lobby screen is open.
    int32_t lobbyOpen = 0;

    // Player toggles: walking party members run, indicators shown, a
    // character that reaches its target carries out its action, dice rolls
    // shown.
    uint8_t runMode = 0;
    uint8_t indicators = 0;
    uint8_t moveAndAct = 1;
    uint8_t showRolls = 0;

    // The loading screen while one is shown.
    CLoadingInterface* loadingScreen = nullptr;
    // Name of the encounter fought, written when combat starts; always
    // zero-terminated.
    char combatEncounterName[ENCOUNTER_NAME_LENGTH + 1] = {};
    // Index of the treasure record awarded last.
    int32_t lastTreasure = 0;
    // The transporter item whose use started the current auto-save; -1 none.
    int32_t transporter = -1;
    // 1 when the last save was the automatic save of a level change.
    uint8_t saving = 0;

    // Debug flags from the debug-flag file, lines 1 to 7 in this order, with
    // the main-menu return guard (not from the file) between the quit key and
    // the frame-rate display.
    uint8_t cheatKeys = 0;
    uint8_t renderDebugKeys = 0;
    uint8_t developerScreens = 0;
    uint8_t debugQuitKey = 0;
    // Set while a return to the main menu is under way.
    uint8_t mainMenuReturnGuard = 0;
    uint8_t frameRateDisplay = 0;
    uint8_t verboseLog = 0;
    uint8_t combatLog = 0;

    // The level value of a network level.
    int32_t levelDifficulty = 0;
    // A rest runs in a network game.
    uint8_t networkRest = 0;
    // A network client was paused by the server.
    uint8_t waitingForServer = 0;
    // Set while the game master removes an encounter.
    uint8_t encounterRemoval = 0;
    // How the current game was started (1, 2, 4 or 5 from the menus); 0 after
    // the first auto-save.
    int32_t gameStartKind = 0;

    // The network encounter list: the host sets the dirty flag when its list
    // changed and must be sent; joiners store the list they receive.
    uint8_t networkEncounterDirty = 0;
    sNetworkEncounter networkEncounters[NETWORK_ENCOUNTER_COUNT] = {};
    // Copied every frame from the session's connected flag.
    uint8_t networkActive = 0;
};

// The one game state (null before the game object's initialisation and after
// its exit); tests install their own.
sGameState* GetGameState();
void SetGameState(sGameState* state);
