/*
 * Hands out the installed conversation starter or, while the pointer is null, a built-in fallback
 * that reports the missing service and returns false, so callers need no null check.
 */
#include "dialogue/cConversationStarter.h"

#include "core/MissingService.h"

namespace {

constexpr char SERVICE[] = "cConversationStarter";

// Stands in while no conversation starter is installed.
class cMissingConversationStarter final : public cConversationStarter {
public:
    bool PlayConversation(int32_t, int32_t) override {
        ReportMissingService(SERVICE, "PlayConversation");
        return false;
    }
};

cMissingConversationStarter missing;
cConversationStarter* installed = nullptr;

}  // namespace

cConversationStarter& GetConversationStarter() { return installed != nullptr ? *installed : missing; }

void SetConversationStarter(cConversationStarter* starter) {
    // Only the raw pointer is kept, so the object must outlive its installation.
    installed = starter;
    ForgetMissingService(SERVICE);
}
