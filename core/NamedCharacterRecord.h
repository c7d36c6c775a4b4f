#pragma once

#include <cstdint>

// One record of the game object's table of named characters (the roster of
// the characters the story knows by name). Readers compare the first 8
// characters of the name with an actor's unique tag.
struct NamedCharacterRecord {
    static constexpr int NAME_LENGTH = 80;
    static constexpr int TAG_LENGTH = 8;

    char name[NAME_LENGTH] = {};
    // Set while the character is dead (hit points at -10 or below).
    uint8_t deadFlag = 0;
    int32_t state = 3;
    // Price factors of a merchant (0.0 for a character who trades nothing):
    // the party buys at item value x merchantSellFactor and sells at item
    // value x merchantBuyFactor.
    float merchantBuyFactor = 0.0f;
    float merchantSellFactor = 0.0f;
};

constexpr int NAMED_CHARACTER_COUNT = 22;

// The table of NAMED_CHARACTER_COUNT records that the game object owns and
// installs, so that code below the application can mark its characters; null
// before the game object installs it and after it leaves.
NamedCharacterRecord* GetNamedCharacters();
void SetNamedCharacters(NamedCharacterRecord* table);
