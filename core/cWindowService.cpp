#include "core/cWindowService.h"

#include "core/MissingService.h"

namespace {

constexpr char SERVICE[] = "cWindowService";

// Stands in while no window service is installed.
class cMissingWindowService final : public cWindowService {
public:
    void AdvanceLoadingProgress(float) override { ReportMissingService(SERVICE, "AdvanceLoadingProgress"); }
    bool OfferLevelUp(CPlayerCharacter&) override {
        ReportMissingService(SERVICE, "OfferLevelUp");
        return false;
    }
    bool IsLevelUpOpenFor(const CPlayerCharacter&) const override {
        ReportMissingService(SERVICE, "IsLevelUpOpenFor");
        return false;
    }
    void RefreshPartyPanel() override { ReportMissingService(SERVICE, "RefreshPartyPanel"); }
    bool IsPopupMenuOpen() const override {
        ReportMissingService(SERVICE, "IsPopupMenuOpen");
        return false;
    }
};

cMissingWindowService missing;
cWindowService* installed = nullptr;

}  // namespace

// Chosen afresh on each call; a reference kept across SetWindowService still names the earlier
// service.
cWindowService& GetWindowService() { return installed != nullptr ? *installed : missing; }

void SetWindowService(cWindowService* service) {
    installed = service;
    ForgetMissingService(SERVICE);
}
