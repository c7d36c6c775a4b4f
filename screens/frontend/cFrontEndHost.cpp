#include "screens/frontend/cFrontEndHost.h"

#include "core/MissingService.h"

namespace {

constexpr const char* SERVICE = "cFrontEndHost";

class MissingHost final : public cFrontEndHost {
public:
    void Pause() override { ReportMissingService(SERVICE, "Pause"); }
    void Resume() override { ReportMissingService(SERVICE, "Resume"); }
    void RestartFrameClock() override { ReportMissingService(SERVICE, "RestartFrameClock"); }
    void RequestQuit() override { ReportMissingService(SERVICE, "RequestQuit"); }
    int32_t GetMovieStatus(int32_t) const override {
        ReportMissingService(SERVICE, "GetMovieStatus");
        return 0;
    }
    bool SaveGame(const char*) override {
        ReportMissingService(SERVICE, "SaveGame");
        return false;
    }
    bool PlaceReadyMadeCharacters(CWorld&) override {
        ReportMissingService(SERVICE, "PlaceReadyMadeCharacters");
        return false;
    }
    bool LoadSavedGame(uint32_t) override {
        ReportMissingService(SERVICE, "LoadSavedGame");
        return false;
    }
};

MissingHost missingHost;
cFrontEndHost* installedHost = nullptr;

}  // namespace

// The two base defaults fail silently, so a real host may leave them out; MissingHost overrides
// both to report the call.
bool cFrontEndHost::PlaceReadyMadeCharacters(CWorld&) { return false; }

bool cFrontEndHost::LoadSavedGame(uint32_t) { return false; }

cFrontEndHost& GetFrontEndHost() { return installedHost != nullptr ? *installedHost : missingHost; }

// The host is not owned here, so its owner must install null before destroying it.
void SetFrontEndHost(cFrontEndHost* host) {
    installedHost = host;
    ForgetMissingService(SERVICE);
}
