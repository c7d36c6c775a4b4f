/*
 * Keeps one process-wide record of the matchmaking settings and turns such a record into a program
 * start or a browser opening. ReadInternetPlay fills the shared record from the configuration;
 * until it has run, GetInternetPlay hands out a record with nothing to open.
 * HandOverToInternetPlay works on the record it is given and does not read the configuration
 * again.
 */
#include "screens/multiplayer/InternetPlay.h"

#include "core/DebugLog.h"
#include "core/InstallKey.h"
#include "platform/config/Config.h"
#include "platform/process/Spawn.h"

namespace {

constexpr const char* MATCHMAKING_KEY = "HKEY_CURRENT_USER\\Software\\MatchHall\\MatchHall";
constexpr const char* FOLDER_VALUE = "InstDir";
constexpr const char* PAGE_VALUE = "MHInstallURL";
constexpr const char* PROGRAM = "matchhall";
// How long an opener may take to report a failure before it counts as
// started.
constexpr uint32_t OPEN_WAIT_MS = 1500;

sInternetPlay& Settings() {
    static sInternetPlay settings;
    return settings;
}

}  // namespace

const sInternetPlay& GetInternetPlay() { return Settings(); }

void ReadInternetPlay() {
    sInternetPlay read;
    const platform::Config& config = platform::GetConfig();
    // An entry that exists but is empty counts as not installed, which leaves the install page as
    // the way out.
    read.installed = config.GetValue(MATCHMAKING_KEY, FOLDER_VALUE, read.folder) && !read.folder.empty();
    std::string page;
    if (config.GetValue(INSTALL_KEY, PAGE_VALUE, page)) {
        if (platform::IsWebAddress(page)) {
            read.installPage = page;
        } else {
            DebugLog("ReadInternetPlay : (WARNING) : the install page is not a web address; it is not opened.\n");
        }
    }
    // Assigned as a whole from a fresh record, so a value that has since left the settings does
    // not linger from an earlier read.
    Settings() = read;
}

bool HandOverToInternetPlay(const sInternetPlay& settings) {
    if (settings.installed) {
        const std::string program = settings.folder + "/" + PROGRAM;
        if (platform::StartProgram(program, {"+svc", "zrn2"}, OPEN_WAIT_MS)) return true;
        DebugLog("HandOverToInternetPlay : (ERROR) : the matchmaking program could not be started.\n");
        // The install page is not tried once an installed program has failed to start.
        return false;
    }
    if (settings.installPage.empty()) return false;
    if (platform::OpenWebAddress(settings.installPage, OPEN_WAIT_MS)) return true;
    DebugLog("HandOverToInternetPlay : (ERROR) : the install page could not be opened.\n");
    return false;
}
