/*
 * Formats a message into a fixed stack buffer and passes it to the debug output.
 */
#include "installer/InstallerLog.h"

#include <cstdarg>
#include <cstdio>

#include "platform/debug/DebugOutput.h"

void InstallerLog(const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // A negative length means formatting failed; overlong text is cut to 1023 characters.
    if (length < 0) return;
    platform::WriteDebugOutput(line);
}
