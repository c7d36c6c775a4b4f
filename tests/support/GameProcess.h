#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A game program started as a process of its own in a folder that holds its
// data, headless, with its debug log on and its audio off, and watched
// through what it logs: its debug log "debug.txt" and its standard output
// and error, which go to "output.txt" of the folder. The program is killed
// with the object when it still runs.
class GameProcess {
public:
    // The settings every run gets ("NAME=value" entries of its environment):
    // no window, no sound, the debug log on, frames enough for any session.
    static const std::vector<std::string>& HeadlessSettings();

    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the program with the arguments in the folder, with the headless
    // settings and then the settings given. False when it could not be
    // started (or one runs already).
    bool Start(const std::string& program, const std::string& folder, const std::vector<std::string>& arguments,
               const std::vector<std::string>& settings = {});

    // The debug log and the standard output so far.
    std::string Log() const;
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
    // Waits until the log holds the text: false after the seconds. The
    // function runs between two looks.
    bool AwaitLine(const std::string& text, int seconds, const std::function<void()>& meanwhile = {}) const;
    // Whether the program still runs.
    bool Alive();
    // Waits until the program ends by itself: its exit status, or -1 when it
    // was killed by a signal, or still ran after the seconds (it is then
    // killed).
    int AwaitExit(int seconds);
    void Kill();
    // Stops the program where it stands and lets it go on again, as a
    // machine whose network falls silent for a while: false when it does not
    // run.
    bool Pause();
    bool Resume();
    // Sends the signal (SIGINT, SIGTERM) as a terminal or a desktop would:
    // false when the program does not run.
    bool Signal(int signal);

private:
    // Takes the status of the program once it has ended.
    bool Reap(bool wait);

    std::string folder_;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace testsupport
