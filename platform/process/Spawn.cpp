/*
 * Starts programs directly through posix_spawn and watches them for a short while. OpenWebAddress
 * filters its text with IsWebAddress and hands it to StartProgram, which spawns the child and
 * leaves the verdict to WatchChild.
 */
#include "platform/process/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace platform {

namespace {

constexpr uint32_t POLL_MS = 10;

// The exit of the child within the wait: true when it ended well or still
// runs.
bool WatchChild(pid_t child, uint32_t waitMs) {
    // The child is checked before each sleep: with waitMs 20 it is polled at 0, 10 and 20 ms, and
    // with 0 exactly once.
    uint32_t waited = 0;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // An interrupted waitpid is simply tried again on the next round.
        if (done < 0 && errno != EINTR) return false;
        if (waited >= waitMs) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(POLL_MS));
        waited += POLL_MS;
    }
}

}  // namespace

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, uint32_t waitMs) {
    if (program.empty()) return false;
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // argv points into the strings of words, so words must not change from here until the spawn
    // returns.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int result = program.find('/') == std::string::npos
                           ? posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ)
                           : posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // The spawn calls return the error number instead of setting errno. A child that fails only
    // later, before its program runs, exits with 127, which WatchChild reports as a failure.
    if (result != 0) return false;
    return WatchChild(child, waitMs);
}

bool IsWebAddress(const std::string& address) {
    std::string rest;
    // The match is case-sensitive and anchored at the start, so an accepted address cannot begin
    // with "-" and be read as an option by the opener.
    if (address.rfind("https://", 0) == 0) {
        rest = address.substr(8);
    } else if (address.rfind("http://", 0) == 0) {
        rest = address.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (const char c : rest) {
        // As a signed char, bytes from 0x80 up would be negative and fail the test below;
        // unsigned, they pass.
        const auto code = static_cast<unsigned char>(c);
        if (code <= 0x20 || code == 0x7F) return false;
    }
    return true;
}

bool OpenWebAddress(const std::string& address, uint32_t waitMs) {
    if (!IsWebAddress(address)) return false;
    return StartProgram("xdg-open", {address}, waitMs);
}

}  // namespace platform
