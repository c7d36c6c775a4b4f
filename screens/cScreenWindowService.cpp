/*
 * Forwards window requests from code that knows just the service interface to the screens. The
 * game state is fetched anew on each call and no window pointer is kept here, so windows may come
 * and go between calls.
 */
#include "screens/cScreenWindowService.h"

#include "core/sGameState.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CLoadingInterface.h"
#include "screens/ingame/CPlayerInterface.h"

void cScreenWindowService::AdvanceLoadingProgress(float fraction) {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->loadingScreen != nullptr) state->loadingScreen->AdvanceProgress(fraction);
}

bool cScreenWindowService::OfferLevelUp(CPlayerCharacter& character) {
    const sGameState* state = GetGameState();
    // True needs both an existing window and a successful Activate; the null tests must stay ahead
    // of it.
    return state != nullptr && state->levelUpScreen != nullptr && state->levelUpScreen->Activate(&character);
}

bool cScreenWindowService::IsLevelUpOpenFor(const CPlayerCharacter& character) const {
    const sGameState* state = GetGameState();
    // Compares addresses, not contents: a copy of the same character does not match.
    return state != nullptr && state->levelUpScreen != nullptr && state->levelUpScreen->GetCharacter() == &character;
}

void cScreenWindowService::RefreshPartyPanel() {
    const sGameState* state = GetGameState();
    if (state != nullptr && state->partyPanel != nullptr) state->partyPanel->BuildMemberInfoBoxes();
}

bool cScreenWindowService::IsPopupMenuOpen() const {
    const sGameState* state = GetGameState();
    return state != nullptr && state->gameBar != nullptr && state->gameBar->IsPopupMenuOpen();
}
