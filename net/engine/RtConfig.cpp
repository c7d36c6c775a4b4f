/*
 * Turns the settings section into an sRtConfig, and that into a log path and a debug mask.
 */
#include "net/engine/RtConfig.h"

#include "net/engine/RtLog.h"
#include "platform/config/Config.h"

namespace {

constexpr const char* kSection = "NETCORE";
constexpr size_t kPathLength = 50;
constexpr size_t kFileLength = 20;

}  // namespace

sRtConfig log_ReadConfig() {
    const platform::Config& settings = platform::GetConfig();
    // The text members are passed as their own defaults, so the initial values in the struct are
    // what a missing key gives. The substr calls shorten longer texts silently.
    sRtConfig config;
    config.enableLog = settings.GetInt(kSection, "EnableLog", 0);
    config.netcorePath = settings.GetString(kSection, "NetcorePath", config.netcorePath).substr(0, kPathLength);
    config.logFile = settings.GetString(kSection, "LogFile", config.logFile).substr(0, kFileLength);
    config.debugNetwork = settings.GetInt(kSection, "DebugNetwork", 0);
    config.debugFilter = settings.GetInt(kSection, "DebugFilter", 0);
    config.debugObject = settings.GetInt(kSection, "DebugObject", 0);
    config.debugChild = settings.GetInt(kSection, "DebugChild", 0);
    config.debugMaster = settings.GetInt(kSection, "DebugMaster", 0);
    config.statusBoard = settings.GetInt(kSection, "StatusBoard", 0);
    config.statusBoardName = settings.GetString(kSection, "StatusBoardName", config.statusBoardName);
    return config;
}

// No separator is added, so the folder must end with one: the defaults give .\RT_Log.txt.
std::string log_ConfigLogPath(const sRtConfig& config) { return config.netcorePath + config.logFile; }

uint32_t log_ConfigDebugBits(const sRtConfig& config) {
    uint32_t bits = 0;
    // One switch sets two bits; clt_SendMessage tests the first of them. Values other than 0,
    // negative ones included, count as on.
    if (config.debugNetwork != 0) bits |= RT_DEBUG_SEND | RT_DEBUG_RECEIVE;
    if (config.debugFilter != 0) bits |= RT_DEBUG_FILTER;
    if (config.debugObject != 0) bits |= RT_DEBUG_OBJECT;
    if (config.debugChild != 0) bits |= RT_DEBUG_CHILD;
    if (config.debugMaster != 0) bits |= RT_DEBUG_MASTER;
    return bits;
}
