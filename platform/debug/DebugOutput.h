#pragma once

#include <functional>
#include <string_view>

namespace platform {

// The debugger output channel: every debug-log line goes here whether or not
// the log file is written. By default it is silent; with the environment
// variable ZARN2_DEBUG_STDERR=1 it copies lines to standard error. Tests can
// install a sink to capture the lines.
using DebugSink = std::function<void(std::string_view)>;

void WriteDebugOutput(std::string_view text);
// Installs a sink; an empty function restores the default.
void SetDebugSink(DebugSink sink);

// A line of the platform layer for the program's debug log (a device that
// does not open, a file that cannot be read): to the writer the program
// installs, which writes it to its log file and the debugger output; to the
// debugger output alone while none is installed.
void WriteLogLine(std::string_view text);
// Installs the log writer; an empty function removes it.
void SetLogWriter(DebugSink writer);

}  // namespace platform

namespace platform {

// Ends the process at once after showing the text on standard error (the
// stand-in for the fatal-application-exit box). Never returns.
[[noreturn]] void FatalError(std::string_view text);

}  // namespace platform

namespace platform {

// Writes the text unchanged to standard error and ends the process at once
// with the given exit status. Never returns.
[[noreturn]] void ExitWithMessage(std::string_view text, int status);

}  // namespace platform

namespace platform {

// Writes the text unchanged to standard output and flushes it (the
// command-line mode of the patch installer reports there).
void WriteStandardOutput(std::string_view text);

}  // namespace platform
