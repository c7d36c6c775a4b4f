#pragma once

#include <cstdint>
#include <string>

// The engine's settings: the "NETCORE" section of the settings file.
struct sRtConfig {
    int32_t enableLog = 0;
    // Folder of the log (at most 50 characters) and its file name (at most 20).
    std::string netcorePath = ".\\";
    std::string logFile = "RT_Log.txt";
    int32_t debugNetwork = 0;
    int32_t debugFilter = 0;
    int32_t debugObject = 0;
    int32_t debugChild = 0;
    int32_t debugMaster = 0;
    // The shared-memory status board is made only when this is not 0, under
    // the name below (letters, digits, '-', '_', '.').
    int32_t statusBoard = 0;
    std::string statusBoardName = "netcoremap";
};

// Reads the section; missing keys keep their defaults.
sRtConfig log_ReadConfig();
// The log path: the folder text followed by the file name.
std::string log_ConfigLogPath(const sRtConfig& config);
// The debug mask bits that the section's Debug switches turn on.
uint32_t log_ConfigDebugBits(const sRtConfig& config);
