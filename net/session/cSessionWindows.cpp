/*
 * Routes session requests to one process-wide windows object, or reports the gap when none is
 * installed.
 */
#include "net/session/cSessionWindows.h"

#include "core/MissingService.h"

namespace {

constexpr const char* SERVICE = "cSessionWindows";

// Never deleted here, so it must be reset to null before the windows are destroyed.
cSessionWindows* installed = nullptr;

}  // namespace

void SetSessionWindows(cSessionWindows* windows) {
    installed = windows;
    ForgetMissingService(SERVICE);
}

cSessionWindows* GetSessionWindows() { return installed; }

std::unique_ptr<cSessionNotice> MakeSessionNotice() {
    if (installed == nullptr) {
        ReportMissingService(SERVICE, "MakeNotice");
        // Callers must test for this before using the notice.
        return nullptr;
    }
    return installed->MakeNotice();
}

void CloseSessionInterfaces() {
    if (installed == nullptr) {
        ReportMissingService(SERVICE, "CloseInterfaces");
        return;
    }
    installed->CloseInterfaces();
}
