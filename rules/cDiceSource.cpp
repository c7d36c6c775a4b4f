/*
 * Turns random values into dice rolls, drawing from a replaceable source when one is installed.
 */
#include "rules/cDiceSource.h"

#include "platform/rand/Random.h"

namespace {

cDiceSource* installedSource = nullptr;

}  // namespace

cDiceSource* SetDiceSource(cDiceSource* source) {
    cDiceSource* former = installedSource;
    installedSource = source;
    return former;
}

int32_t NextRulesRandom() {
    if (installedSource != nullptr) return installedSource->Next();
    return platform::Random();
}

int32_t RollDice(int32_t sides, int32_t count) {
    if (count < 1 || sides < 1) return 0;
    int32_t total = 0;
    // With 6 sides, a draw of 32767 leaves a remainder of 1 and so rolls 2.
    for (int32_t die = 0; die < count; ++die) total += NextRulesRandom() % sides + 1;
    return total;
}
