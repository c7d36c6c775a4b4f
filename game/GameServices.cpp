#include "game/GameServices.h"

#include "conversation/cEngineConversationStarter.h"
#include "core/cWindowService.h"
#include "dialogue/cConversationStarter.h"
#include "gamemaster/CCombatSession.h"
#include "screens/cScreenWindowService.h"
#include "ui/CCursorInterface.h"

namespace {

cScreenWindowService windows;
cEngineConversationStarter conversations;

}  // namespace

void InstallGameServices() {
    SetWindowService(&windows);
    SetConversationStarter(&conversations);
    SetTurnTimeSource(GetSelectedTurnTimeUsed);
}

void RemoveGameServices() {
    if (&GetWindowService() == &windows) SetWindowService(nullptr);
    if (&GetConversationStarter() == &conversations) SetConversationStarter(nullptr);
    if (GetTurnTimeSource() == GetSelectedTurnTimeUsed) SetTurnTimeSource(nullptr);
}
