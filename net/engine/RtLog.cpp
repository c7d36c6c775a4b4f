/*
 * Writes the engine's text log to one file held for the whole program and limits lines that repeat
 * too fast. Lines are formatted into fixed buffers on the stack, so long ones are cut, then passed
 * to Write, which drops them while no file is open. log_Limited first asks log_Allow, which counts
 * lines per kind. The debug mask is only stored here: log_Debug does not test it, so callers must
 * ask log_DebugOn themselves.
 */
#include "net/engine/RtLog.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "net/engine/RtError.h"
#include "net/engine/RtState.h"
#include "net/engine/RtTime.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/File.h"

namespace {

std::unique_ptr<platform::File> logFile;
uint32_t debugMask = 0;

constexpr size_t kPlainLength = 832;
constexpr size_t kShortLength = 400;

// Lines of one limited kind per period.
constexpr uint32_t kLimitedLines = 5;
constexpr uint32_t kLimitPeriodMs = 1000;

struct sLimit {
    uint32_t periodStart = 0;
    uint32_t written = 0;
    uint32_t held = 0;
    bool started = false;
};

sLimit limits[RT_LIMIT_COUNT];

// The order must follow eRtLogLimit, whose values index this table.
constexpr const char* kLimitNames[RT_LIMIT_COUNT] = {"bad checksum", "duplicate datagram", "ignored datagram",
                                                     "malformed message", "refused message",
                                                     "connection"};

void Write(const char* text) {
    if (!logFile) return;
    logFile->Write(text, 1, std::strlen(text));
    logFile->Flush();
}

void WriteBanner() {
    Write("                                \n");
    Write("--------------------------------\n");
    Write("|                               \n");
    Write("| NETCORE Engine Log File         \n");
    Write("|                               \n");
    Write("--------------------------------\n\n");
}

}  // namespace

void log_Open(const char* path) {
    log_Close();
    log_ResetLimits();
    auto file = std::make_unique<platform::File>();
    if (!file->Open(path, "wb")) {
        // errno is saved first, because log_Console may change it before the second line needs it.
        const int error = errno;
        log_Console("open of logfile %s failed, errno %d\n", path, error);
        log_Console("logfile open: %s\n", std::strerror(error));
        return;
    }
    logFile = std::move(file);
    WriteBanner();
}

void log_Close() {
    if (!logFile) return;
    WriteBanner();
    logFile.reset();
}

bool log_IsOpen() { return logFile != nullptr; }

void log_Printf(const char* format, ...) {
    if (!logFile) return;
    char buffer[kPlainLength];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    Write(buffer);
}

// Takes an argument list so that log_Debug can pass its own on. The marker and the text are
// separate writes.
void log_DebugV(const char* format, va_list arguments) {
    if (!logFile) return;
    char buffer[kShortLength];
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    Write("-- DEBUG --\t");
    Write(buffer);
}

void log_Error(const char* text) {
    if (!logFile) return;
    char buffer[kShortLength];
    // Formatted before anything is written, since a file write could change errno.
    std::snprintf(buffer, sizeof buffer, "%s: %s\n", text, std::strerror(errno));
    Write("\n");
    Write(buffer);
}

void log_Debug(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    log_DebugV(format, arguments);
    va_end(arguments);
}

void log_Console(const char* format, ...) {
    char buffer[kPlainLength];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    platform::WriteDebugOutput(buffer);
}

bool log_Allow(eRtLogLimit kind) {
    if (kind >= RT_LIMIT_COUNT) return false;
    sLimit& limit = limits[kind];
    const uint32_t now = rtt_GetMs();
    // The unsigned difference stays right when the millisecond clock wraps. Of seven lines in one
    // second five are written and two held; the next line after that second first reports the 2.
    // Held lines go unreported while no further line of the kind comes.
    if (!limit.started || now - limit.periodStart >= kLimitPeriodMs) {
        if (limit.held > 0) log_Printf("%u %s lines held back\n", limit.held, kLimitNames[kind]);
        limit = sLimit{now, 0, 0, true};
    }
    if (limit.written >= kLimitedLines) {
        ++limit.held;
        return false;
    }
    ++limit.written;
    return true;
}

void log_Limited(eRtLogLimit kind, const char* format, ...) {
    // With no log open the limit is not touched, so dropped lines use up none of a kind's
    // allowance.
    if (!logFile || !log_Allow(kind)) return;
    char buffer[kPlainLength];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    Write(buffer);
}

void log_ResetLimits() {
    // Counts of held lines that were not yet reported are lost here.
    for (sLimit& limit : limits) limit = sLimit();
}

uint32_t log_DebugMask() { return debugMask; }

bool log_DebugOn(uint32_t bits) { return (debugMask & bits) != 0; }

void log_AddDebugBits(uint32_t bits) { debugMask |= bits; }

int32_t rt_SetDebugFlags(uint8_t flags) {
    if (flags & 1) log_AddDebugBits(RT_DEBUG_SEND | RT_DEBUG_RECEIVE);
    if (flags & 2) log_AddDebugBits(RT_DEBUG_FILTER);
    if (flags & 4) log_AddDebugBits(RT_DEBUG_OBJECT);
    if (flags & 8) log_AddDebugBits(RT_DEBUG_CHILD);
    if (flags & 16) log_AddDebugBits(RT_DEBUG_MASTER);
    g_RtEngine.lastError = RT_OK;
    return 1;
}
