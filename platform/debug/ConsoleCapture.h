#pragma once

#include <string>

namespace platform {

// Catches what libraries print on standard error while the capture is open
// (the sound libraries report a missing device there), so that the program
// can put it into its own log instead of the player's console. Everything
// written to standard error by any thread while the capture is open is
// caught. A capture that cannot be opened leaves standard error as it was.
class ConsoleCapture {
public:
    // Opens the capture.
    ConsoleCapture();
    // Closes it, dropping what was caught and not taken.
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Closes the capture (standard error goes where it went before) and
    // returns what was caught; empty when nothing was, or when the capture
    // could not be opened. Later calls return nothing.
    std::string Take();

private:
    int saved_ = -1;
    int caught_ = -1;
};

// Writes each line of text caught from a library into the debug log
// (WriteLogLine) after the prefix, and returns the first of them (empty
// when there is none).
std::string LogCaughtLines(const std::string& text, const std::string& prefix);

}  // namespace platform
