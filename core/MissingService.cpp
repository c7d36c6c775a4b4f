/*
 * Remembers each reported pair of service and call in a set, so that a repeat is silent until the
 * service is forgotten.
 */
#include "core/MissingService.h"

#include <set>
#include <string>
#include <utility>

#include "core/DebugLog.h"

namespace {

std::set<std::pair<std::string, std::string>>& Reported() {
    // Built on first use, so reports made during static initialisation find it ready.
    static std::set<std::pair<std::string, std::string>> reported;
    return reported;
}

}  // namespace

void ReportMissingService(const char* service, const char* call) {
    if (!Reported().emplace(service, call).second) return;
    DebugLog("%s::%s : (WARNING) : nothing is installed; the call does nothing.\n", service, call);
}

void ForgetMissingService(const char* service) {
    auto& reported = Reported();
    for (auto at = reported.begin(); at != reported.end();) {
        // An erased iterator cannot be advanced, so the loop goes on from the one erase returns.
        at = at->first == service ? reported.erase(at) : std::next(at);
    }
}
