#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The debug log: "debug.txt", written when logging is on, flushed after every
// line, and always copied to the debugger output. Callers supply their own
// line ends. Logging is off until the debug-flag file turns it on.

// Opens (truncates) the log file; false when it cannot be created.
bool OpenDebugLogFile(std::string_view name);
// Opens the log file for appending without truncating it.
bool AppendDebugLogFile(std::string_view name);
void CloseDebugLogFile();
void SetDebugLogging(bool on);
bool IsDebugLogging();
// Every text logged also goes to the observer, logging on or off; an empty
// function removes it.
void SetDebugLogObserver(std::function<void(std::string_view)> observer);

// Formats and logs one text; at most 4096 characters are written.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs "first second\n" (at most 1024 characters).
void DebugLogPair(const char* first, const char* second);
// Ends the program at once with the text.
[[noreturn]] void FatalExit(const char* text);
// Size of the file in bytes; logs and returns 0 when it cannot be opened.
uint32_t GetFileSizeByName(const char* name);
