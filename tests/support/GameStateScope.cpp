#include "tests/support/GameStateScope.h"

#include <memory>

namespace testsupport {

GameStateScope::GameStateScope() {
    SetGameState(&state);
}

GameStateScope::~GameStateScope() {
    SetGameState(nullptr);
}

void GameStateScope::AddFlag(uint8_t kind, const std::string& name, int8_t value) {
    auto flag = std::make_unique<sGameFlag>();
    flag->kind = kind;
    for (size_t i = 0; i < sizeof flag->identifier && i < name.size(); ++i) flag->identifier[i] = name[i];
    flag->value = value;
    flag->next = std::move(state.gameFlags);
    state.gameFlags = std::move(flag);
}

}  // namespace testsupport
