#pragma once

#include <cstdint>
#include <vector>

#include "core/cWindowService.h"

namespace testsupport {

// A window service installed for the object's lifetime that records what the
// levels below the screens ask of the windows and answers as the test sets.
class RecordingWindowService final : public cWindowService {
public:
    RecordingWindowService() : previous_(&GetWindowService()) { SetWindowService(this); }
    ~RecordingWindowService() override { SetWindowService(previous_); }
    RecordingWindowService(const RecordingWindowService&) = delete;
    RecordingWindowService& operator=(const RecordingWindowService&) = delete;

    void AdvanceLoadingProgress(float fraction) override { progress.push_back(fraction); }
    bool OfferLevelUp(CPlayerCharacter& character) override {
        offers.push_back(&character);
        if (levelUpOpens) levelUpOpenFor = &character;
        return levelUpOpens;
    }
    bool IsLevelUpOpenFor(const CPlayerCharacter& character) const override {
        return levelUpOpenFor == &character;
    }
    void RefreshPartyPanel() override { ++partyRefreshes; }
    bool IsPopupMenuOpen() const override { return popupMenuOpen; }

    std::vector<float> progress;
    std::vector<const CPlayerCharacter*> offers;
    int partyRefreshes = 0;
    bool levelUpOpens = true;
    const CPlayerCharacter* levelUpOpenFor = nullptr;
    bool popupMenuOpen = false;

private:
    cWindowService* previous_;
};

}  // namespace testsupport
