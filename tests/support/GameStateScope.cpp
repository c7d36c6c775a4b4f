/*
 * Installs the state and its services on construction and takes them down in reverse order. A
 * service the test has replaced meanwhile is left in place, while the game state itself is cleared
 * in any case.
 */
#include "tests/support/GameStateScope.h"

#include <memory>

#include "conversation/cEngineConversationStarter.h"
#include "core/cWindowService.h"
#include "dialogue/cConversationStarter.h"
#include "gamemaster/CCombatSession.h"
#include "screens/cScreenWindowService.h"
#include "ui/CCursorInterface.h"

namespace testsupport {

namespace {

// Shared by all scopes; the destructor compares against these addresses to recognise its own
// services.
cScreenWindowService windows;
cEngineConversationStarter conversations;

}  // namespace

GameStateScope::GameStateScope() {
    SetGameState(&state);
    SetWindowService(&windows);
    SetConversationStarter(&conversations);
    SetTurnTimeSource(GetSelectedTurnTimeUsed);
}

GameStateScope::~GameStateScope() {
    if (GetTurnTimeSource() == GetSelectedTurnTimeUsed) SetTurnTimeSource(nullptr);
    if (&GetConversationStarter() == &conversations) SetConversationStarter(nullptr);
    if (&GetWindowService() == &windows) SetWindowService(nullptr);
    SetGameState(nullptr);
}

void GameStateScope::AddFlag(uint8_t kind, const std::string& name, int8_t value) {
    auto flag = std::make_unique<sGameFlag>();
    flag->kind = kind;
    for (size_t i = 0; i < sizeof flag->identifier && i < name.size(); ++i) flag->identifier[i] = name[i];
    flag->value = value;
    // The old list has to move into next before the head is overwritten.
    flag->next = std::move(state.gameFlags);
    state.gameFlags = std::move(flag);
}

}  // namespace testsupport
