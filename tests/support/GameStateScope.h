#pragma once

#include <cstdint>
#include <string>

#include "core/sGameState.h"

namespace testsupport {

// A game state installed for the object's lifetime, with the services that
// the application installs over it at start-up (the screens' window service,
// the conversation engine's starter, the game master's turn time); tests set
// its fields.
class GameStateScope {
public:
    GameStateScope();
    ~GameStateScope();
    GameStateScope(const GameStateScope&) = delete;
    GameStateScope& operator=(const GameStateScope&) = delete;

    // Puts a game flag at the head of the state's list, so it is the first
    // found (the name is kept to 8 characters).
    void AddFlag(uint8_t kind, const std::string& name, int8_t value);

    sGameState state;
};

}  // namespace testsupport
