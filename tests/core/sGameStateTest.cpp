/*
 * Builds an sGameState over garbage bytes and reads back its fields, which shows that their
 * starting values come from the record's own initialisation and not from memory that happened to
 * be zero.
 */
#include "core/sGameState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

TEST(sGameStateTest, EveryFieldStartsDefinedOverDirtyMemory) {
    // The record is built over memory full of garbage, as a fresh allocation
    // may be; default initialisation must still define every field.
    alignas(sGameState) unsigned char storage[sizeof(sGameState)];
    // With a non-zero fill, a field that initialisation skips shows up as garbage instead of
    // passing as 0 or null.
    std::memset(storage, 0xAB, sizeof storage);
    // There are no parentheses after the type on purpose. Writing sGameState() could zero the
    // storage first and hide a field without an initialiser.
    sGameState* state = new (storage) sGameState;

    EXPECT_EQ(state->game, nullptr);
    EXPECT_EQ(state->combatState, COMBAT_STATE_NONE);
    EXPECT_EQ(state->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(state->world, nullptr);
    EXPECT_EQ(state->cacheWorld, nullptr);
    EXPECT_EQ(state->actorDetail, 0);
    EXPECT_EQ(state->shadowDetail, 0);
    EXPECT_EQ(state->combatSpeed, 0.0f);
    EXPECT_EQ(state->voiceFlag, 0);
    EXPECT_EQ(state->networkGame, 0);
    EXPECT_EQ(state->gameMaster, nullptr);
    EXPECT_EQ(state->levelUpScreen, nullptr);
    EXPECT_EQ(state->automap, nullptr);
    EXPECT_EQ(state->partyPanel, nullptr);
    EXPECT_EQ(state->gameBar, nullptr);
    EXPECT_EQ(state->talkWindow, nullptr);
    EXPECT_EQ(state->gameFlags, nullptr);
    EXPECT_EQ(state->messagePanel, nullptr);
    EXPECT_EQ(state->lobbyOpen, 0);
    EXPECT_EQ(state->runMode, 0);
    EXPECT_EQ(state->indicators, 0);
    // This switch starts on, unlike the flags around it.
    EXPECT_EQ(state->moveAndAct, 1);
    EXPECT_EQ(state->showRolls, 0);
    EXPECT_EQ(state->loadingScreen, nullptr);
    // The whole buffer must be zero, not just its first character.
    for (char c : state->combatEncounterName) EXPECT_EQ(c, '\0');
    EXPECT_EQ(state->lastTreasure, 0);
    EXPECT_EQ(state->transporter, -1);
    EXPECT_EQ(state->saving, 0);
    const uint8_t debugFlags[] = {state->cheatKeys,           state->renderDebugKeys, state->developerScreens,
                                  state->debugQuitKey,        state->mainMenuReturnGuard,
                                  state->frameRateDisplay,    state->verboseLog,      state->combatLog};
    for (uint8_t flag : debugFlags) EXPECT_EQ(flag, 0);
    EXPECT_EQ(state->levelDifficulty, 0);
    EXPECT_EQ(state->networkRest, 0);
    EXPECT_EQ(state->waitingForServer, 0);
    EXPECT_EQ(state->encounterRemoval, 0);
    EXPECT_EQ(state->gameStartKind, 0);
    EXPECT_EQ(state->networkEncounterDirty, 0);
    for (const sNetworkEncounter& entry : state->networkEncounters) {
        EXPECT_EQ(entry.encounterNumber, 0);
        EXPECT_EQ(entry.instance, 0);
    }
    EXPECT_EQ(state->networkActive, 0);
    // An object made with placement new needs its destructor called by hand; the storage is a
    // local array and must not be deleted.
    state->~sGameState();
}

}  // namespace
