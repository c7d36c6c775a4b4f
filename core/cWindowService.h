#pragma once


class CPlayerCharacter;

// What the world, the rules and the interface ask of the windows: the loading
// screen's bar, the level-up window, the party panel and the play screen's
// pop-up menu. The screens implement
// it and the application installs it at start-up, so nothing below the
// screens names a window. While none is installed, every call does nothing
// (answers false) and says so once in the debug log.
class cWindowService {
public:
    virtual ~cWindowService() = default;

    // Raises the bar of the loading screen, when one is shown, to the
    // fraction (0 to 1) of the load done.
    virtual void AdvanceLoadingProgress(float fraction) = 0;
    // Opens the level-up window for the character; false when it does not
    // open (no window, or it refuses the character).
    virtual bool OfferLevelUp(CPlayerCharacter& character) = 0;
    // Whether the level-up window is open for the character.
    virtual bool IsLevelUpOpenFor(const CPlayerCharacter& character) const = 0;
    // Rebuilds the party panel's boxes of the members, when it is shown.
    virtual void RefreshPartyPanel() = 0;
    // Whether the play screen's pop-up menu is open.
    virtual bool IsPopupMenuOpen() const = 0;
};

// The installed window service, or the one that does nothing while none is.
cWindowService& GetWindowService();
// Installs a window service (not owned); null removes it.
void SetWindowService(cWindowService* service);
