/*
 * Routes text to installed sinks or the standard streams, and ends the process for fatal cases. A
 * log line goes to the log writer, or without one to WriteDebugOutput, which tries the debug sink
 * and then standard error. Both sinks are function-local statics, so they can be used before main
 * starts.
 */
#include "platform/debug/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

DebugSink& CurrentSink() {
    static DebugSink sink;
    return sink;
}

bool CopyToStandardError() {
    // Looked up once, at the first call; a later change of the variable has no effect.
    static const bool enabled = [] {
        const char* value = std::getenv("ZARN2_DEBUG_STDERR");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

}  // namespace

void WriteDebugOutput(std::string_view text) {
    if (CurrentSink()) {
        CurrentSink()(text);
        return;
    }
    if (CopyToStandardError()) std::fwrite(text.data(), 1, text.size(), stderr);
}

void SetDebugSink(DebugSink sink) { CurrentSink() = std::move(sink); }

namespace {

DebugSink& CurrentLogWriter() {
    static DebugSink writer;
    return writer;
}

}  // namespace

void WriteLogLine(std::string_view text) {
    if (CurrentLogWriter()) {
        CurrentLogWriter()(text);
        return;
    }
    WriteDebugOutput(text);
}

void SetLogWriter(DebugSink writer) { CurrentLogWriter() = std::move(writer); }

}  // namespace platform

namespace platform {

void FatalError(std::string_view text) {
    WriteDebugOutput(text);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers and need not flush streams, hence the explicit
    // flush before it.
    std::_Exit(3);
}

}  // namespace platform

namespace platform {

void ExitWithMessage(std::string_view text, int status) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    std::_Exit(status);
}

}  // namespace platform

namespace platform {

void WriteStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace platform
