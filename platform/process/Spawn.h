#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Starts a program without a shell: the arguments reach it exactly as given,
// nothing in them is interpreted. A program name without a '/' is looked up
// in PATH. The call waits at most waitMs for the program to end: a program
// that could not be started, or that ended within the wait with a failure
// status or by a signal, is a failure; one that ended well or still runs
// after the wait is a success (it goes on running on its own). Never blocks
// longer than the wait.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, uint32_t waitMs);

// Whether a text is an address the desktop may be asked to open: "http://"
// or "https://" followed by a host, without blanks or control characters.
bool IsWebAddress(const std::string& address);

// Opens a web address in the desktop's browser through "xdg-open". False,
// with nothing started, for a text that is not a web address, and when the
// opener cannot be started or reports a failure within the wait.
bool OpenWebAddress(const std::string& address, uint32_t waitMs);

}  // namespace platform
