#include "tests/support/GameStateScope.h"

namespace testsupport {

GameStateScope::GameStateScope() {
    SetGameState(&state);
}

GameStateScope::~GameStateScope() {
    SetGameState(nullptr);
}

}  // namespace testsupport
