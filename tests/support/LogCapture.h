#pragma once

#include <string>
#include <vector>

namespace testsupport {

// Captures every debug-log line (the debugger output) while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // True when any captured line contains the text.
    bool Contains(const std::string& text) const;
    // The number of captured lines that contain the text.
    int Count(const std::string& text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

}  // namespace testsupport
