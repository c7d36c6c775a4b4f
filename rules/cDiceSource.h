#pragma once

#include <cstdint>

// Where the rules take their random numbers. Every machine of a session
// draws from the process-wide generator in the same order, so the dice agree
// everywhere; a test installs a source of its own to script the rolls.
class cDiceSource {
public:
    virtual ~cDiceSource() = default;
    // The next value, 0 to 32767.
    virtual int32_t Next() = 0;
};

// Installs the source every later draw comes from and returns the one it
// replaces; null returns to the process-wide generator. The source is not
// owned.
cDiceSource* SetDiceSource(cDiceSource* source);
// The next random value of the rules, 0 to 32767, from the installed source
// or the process-wide generator.
int32_t NextRulesRandom();

// The sum of count rolls of a die with the given sides, each (r mod sides)
// + 1 for the next rules random value r. 0 without drawing for a count below
// 1, and for sides below 1 (such a die has no faces).
int32_t RollDice(int32_t sides, int32_t count);
