/*
 * Sends each log text through WriteLine, which writes it to the file, keeps it in held or drops
 * it, and in each case copies it to the debugger output and the observer. The open file, the
 * logging switch and the hold are separate states: a file receives new lines only while logging is
 * on, and held text reaches it when logging is turned on or ReleaseDebugLog asks for it.
 */
#include "core/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "core/DebugLogHold.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"

namespace {

std::unique_ptr<platform::File> logFile;
bool loggingOn = false;
std::function<void(std::string_view)> logObserver;
// What was logged while the log was held and off, and whether it is held.
constexpr size_t HELD_LIMIT = 256 * 1024;
bool holding = false;
std::string held;

// The buffer is emptied even when no file is open, so the log must be opened before the held text
// is asked for.
void WriteHeld() {
    if (logFile && !held.empty()) {
        logFile->Write(held.data(), 1, held.size());
        logFile->Flush();
    }
    held.clear();
}

void WriteLine(const char* text, size_t length) {
    if (loggingOn && logFile) {
        logFile->Write(text, 1, length);
        logFile->Flush();
    } else if (holding && held.size() + length <= HELD_LIMIT) {
        // A text that would pass the limit is left out whole, though a shorter one after it may
        // still fit.
        held.append(text, length);
    }
    platform::WriteDebugOutput(std::string_view(text, length));
    if (logObserver) logObserver(std::string_view(text, length));
}

bool OpenLog(std::string_view name, const char* mode) {
    auto file = std::make_unique<platform::File>();
    // On failure logFile is not touched, so a log that was already open stays in use.
    if (!file->Open(name, mode)) return false;
    logFile = std::move(file);
    // The platform layer's lines go into the same log.
    platform::SetLogWriter([](std::string_view text) { WriteLine(text.data(), text.size()); });
    return true;
}

}  // namespace

bool OpenDebugLogFile(std::string_view name) { return OpenLog(name, "wb"); }

bool AppendDebugLogFile(std::string_view name) { return OpenLog(name, "ab"); }

void CloseDebugLogFile() {
    // The writer is removed first, so that no platform line arrives while the file is closing.
    platform::SetLogWriter({});
    logFile.reset();
    held.clear();
    holding = false;
}

void SetDebugLogging(bool on) {
    loggingOn = on;
    if (on && holding) {
        WriteHeld();
        // The hold does not come back by itself: after logging is turned off again, lines stay out
        // of the log until HoldDebugLog is called.
        holding = false;
    }
}

void HoldDebugLog() {
    held.clear();
    holding = true;
}

void ReleaseDebugLog(bool write) {
    if (write) WriteHeld();
    held.clear();
    holding = false;
}

bool IsDebugLogging() { return loggingOn; }

void SetDebugLogObserver(std::function<void(std::string_view)> observer) { logObserver = std::move(observer); }

void DebugLog(const char* format, ...) {
    char buffer[4096];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    // vsnprintf returns the length of the uncut text, so 5000 characters must be brought down to
    // the 4095 that the buffer holds before its zero.
    const size_t written = static_cast<size_t>(length) < sizeof buffer ? static_cast<size_t>(length) : sizeof buffer - 1;
    WriteLine(buffer, written);
}

void DebugLogPair(const char* first, const char* second) {
    char buffer[1024];
    const int length = std::snprintf(buffer, sizeof buffer, "%s %s\n", first, second);
    if (length < 0) return;
    const size_t written = static_cast<size_t>(length) < sizeof buffer ? static_cast<size_t>(length) : sizeof buffer - 1;
    WriteLine(buffer, written);
}

void FatalExit(const char* text) { platform::FatalError(text); }

uint32_t GetFileSizeByName(const char* name) {
    const int64_t size = platform::FileSize(name);
    if (size < 0 || !platform::PathExists(name) || platform::IsDirectory(name)) {
        DebugLog("Could not create file for sizing purposes.\n");
        return 0;
    }
    return static_cast<uint32_t>(size);
}
