#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/NamedCharacterRecord.h"
#include "net/session/NetSaveSection.h"

// The writer of whole saved games (".sav") in every layout the game reads,
// versions 19 to 38, with their companion object-state files: fixtures of
// older versions and fuzz seeds.
namespace forge {

struct GameSaveFlag {
    uint8_t kind = 0;
    std::string identifier;
    int8_t value = 0;
};

struct GameSaveFixture {
    uint32_t version = 37;
    std::string name = "fixture";
    int32_t levelId = 32;
    // A network game's save holds the session's part in place of the
    // single-player story (the conversations, variables and named
    // characters below).
    uint8_t multiplayer = 0;
    sNetSaveSection session;
    // Dialogue variables by number (the rest are 0).
    std::vector<std::pair<int32_t, uint16_t>> variables;
    // The named characters: as many as the version holds are written, the
    // missing ones as empty records.
    std::vector<NamedCharacterRecord> named;
    float clock = 12.0f;
    uint8_t options[4] = {0, 0, 1, 0};
    std::vector<GameSaveFlag> flags;
    // Whole thing records, each beginning with its rendType word; the
    // header counts them.
    std::vector<std::vector<uint8_t>> things;
    int32_t selectedId = -1;
    int32_t partyCount = 0;
    int32_t partyMembers[6] = {-1, -1, -1, -1, -1, -1};
    int32_t groupLeader = -1;
};

// The save's bytes.
std::vector<uint8_t> WriteGameSave(const GameSaveFixture& fixture);
// "folder/tqs_%010u.sav" with its companion (the object-state file of
// zeros); false when a file cannot be written.
bool WriteGameSaveFiles(std::string_view folder, uint32_t number, const GameSaveFixture& fixture);

}  // namespace forge
