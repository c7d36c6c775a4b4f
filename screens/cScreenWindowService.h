#pragma once

#include "core/cWindowService.h"

// The window service that the screens answer: each call goes to the window
// the game state holds (the loading screen, the level-up window, the party
// panel, the play screen's bar) and does nothing, or
// answers false, while that window is not there.
class cScreenWindowService final : public cWindowService {
public:
    void AdvanceLoadingProgress(float fraction) override;
    bool OfferLevelUp(CPlayerCharacter& character) override;
    bool IsLevelUpOpenFor(const CPlayerCharacter& character) const override;
    void RefreshPartyPanel() override;
    bool IsPopupMenuOpen() const override;
};
