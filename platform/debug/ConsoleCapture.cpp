/*
 * Points file descriptor 2 at a temporary file and reads the file back later. The constructor
 * swaps the descriptor, Take swaps it back and returns the text, and LogCaughtLines hands such
 * text line by line to WriteLogLine. A negative saved_ marks a capture that is closed or never
 * opened.
 */
#include "platform/debug/ConsoleCapture.h"

#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "platform/debug/DebugOutput.h"

namespace platform {
namespace {

// The most that is read back of one capture.
constexpr long LONGEST_CAPTURE = 64 * 1024;

}  // namespace

ConsoleCapture::ConsoleCapture() {
    std::fflush(stderr);
    FILE* file = std::tmpfile();
    if (file == nullptr) return;
    caught_ = dup(fileno(file));
    // The duplicated descriptor keeps the file open after its stream is closed.
    std::fclose(file);
    if (caught_ < 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(caught_, STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        close(caught_);
        saved_ = caught_ = -1;
    }
}

ConsoleCapture::~ConsoleCapture() { Take(); }

std::string ConsoleCapture::Take() {
    if (saved_ < 0) return {};
    // Flushed before the descriptor is swapped back, so buffered text still lands in the capture.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::string text;
    const off_t size = lseek(caught_, 0, SEEK_END);
    if (size > 0 && lseek(caught_, 0, SEEK_SET) == 0) {
        // A longer capture keeps its beginning: 100000 caught bytes give the first 65536.
        text.resize(static_cast<size_t>(size < LONGEST_CAPTURE ? size : LONGEST_CAPTURE));
        const ssize_t got = pread(caught_, text.data(), text.size(), 0);
        text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    }
    close(caught_);
    caught_ = -1;
    return text;
}

std::string LogCaughtLines(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    std::string line;
    std::string first;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (first.empty()) first = line;
        WriteLogLine(prefix + line + "\n");
    }
    return first;
}

}  // namespace platform
