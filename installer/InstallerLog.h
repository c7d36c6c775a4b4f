#pragma once

// One line of the installer's log, formatted like printf (at most 1024
// characters; callers supply the line end). The line goes to the debugger
// output: standard error when ZARN2_DEBUG_STDERR=1, and the tests' capture.
void InstallerLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
