#include "tests/support/LogCapture.h"

#include "platform/debug/DebugOutput.h"

namespace testsupport {

LogCapture::LogCapture() {
    platform::SetDebugSink([this](std::string_view text) { lines_.emplace_back(text); });
}

LogCapture::~LogCapture() { platform::SetDebugSink({}); }

bool LogCapture::Contains(const std::string& text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testsupport
