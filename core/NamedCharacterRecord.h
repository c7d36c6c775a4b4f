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

// The largest merchant factor a record may hold: a saved game's record
// with a factor above it (or below 0, or not a number) is refused.
constexpr float MAX_MERCHANT_FACTOR = 100.0f;
bool IsMerchantFactor(float factor);
// The price of an item of the value at a merchant's factor, truncated
// toward zero (150 x 0.33 is 49) and kept within 0 to INT32_MAX.
int32_t MerchantPrice(uint32_t value, float factor);

// The table of NAMED_CHARACTER_COUNT records that the game object owns and
// installs, so that code below the application can mark its characters; null
// before the game object installs it and after it leaves.
NamedCharacterRecord* GetNamedCharacters();
void SetNamedCharacters(NamedCharacterRecord* table);
