#pragma once

#include "core/sGameState.h"

namespace testsupport {

// A game state installed for the object's lifetime; tests set its fields.
class GameStateScope {
public:
    GameStateScope();
    ~GameStateScope();
    GameStateScope(const GameStateScope&) = delete;
    GameStateScope& operator=(const GameStateScope&) = delete;

    sGameState state;
};

}  // namespace testsupport
