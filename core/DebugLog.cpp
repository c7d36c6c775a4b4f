#include "core/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/debug/DebugOutput.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"

namespace {

std::unique_ptr<platform::File> logFile;
bool loggingOn = false;
std::function<void(std::string_view)> logObserver;

void WriteLine(const char* text, size_t length) {
    if (loggingOn && logFile) {
        logFile->Write(text, 1, length);
        logFile->Flush();
    }
    platform::WriteDebugOutput(std::string_view(text, length));
    if (logObserver) logObserver(std::string_view(text, length));
}

bool OpenLog(std::string_view name, const char* mode) {
    auto file = std::make_unique<platform::File>();
    if (!file->Open(name, mode)) return false;
    logFile = std::move(file);
    return true;
}

}  // namespace

bool OpenDebugLogFile(std::string_view name) { return OpenLog(name, "wb"); }

bool AppendDebugLogFile(std::string_view name) { return OpenLog(name, "ab"); }

void CloseDebugLogFile() { logFile.reset(); }

void SetDebugLogging(bool on) { loggingOn = on; }

bool IsDebugLogging() { return loggingOn; }

void SetDebugLogObserver(std::function<void(std::string_view)> observer) { logObserver = std::move(observer); }

void DebugLog(const char* format, ...) {
    char buffer[4096];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length < 0) return;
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
