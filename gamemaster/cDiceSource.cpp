/*
 * Draws rules random numbers from the installed source, else from the platform; the former source
 * is returned for reinstating.
 */
#include "gamemaster/cDiceSource.h"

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
