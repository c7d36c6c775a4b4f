/*
 * Collects debug output through the global sink and searches the kept lines by plain,
 * case-sensitive substring.
 */
#include "tests/support/LogCapture.h"

#include "platform/debug/DebugOutput.h"

namespace testsupport {

LogCapture::LogCapture() {
    platform::SetDebugSink([this](std::string_view text) { lines_.emplace_back(text); });
}

// The installed lambda holds this object's address, so it must be gone before the lines are.
LogCapture::~LogCapture() { platform::SetDebugSink({}); }

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(const std::string& text) const {
    int count = 0;
    // Counts lines, not hits: a line holding the text twice adds one.
    for (const std::string& line : lines_) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

}  // namespace testsupport
