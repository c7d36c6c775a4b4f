/*
 * Runs the game as a child process and follows it through files and its exit status. Start forks
 * and executes it; Log rereads both files on each call, and AwaitLine polls that. Reap is the one
 * place that collects the child: Alive, AwaitExit and Kill go through it, and a positive pid_
 * marks a child not yet collected.
 */
#include "tests/support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto LOOK_INTERVAL = std::chrono::milliseconds(10);

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

const std::vector<std::string>& GameProcess::HeadlessSettings() {
    static const std::vector<std::string> settings = {"ZARN2_VIDEO=headless", "ZARN2_FRAMES=1000000", "ZARN2_LOG=on",
                                                      "ZARN2_AUDIO=off"};
    return settings;
}

GameProcess::~GameProcess() { Kill(); }

bool GameProcess::Start(const std::string& program, const std::string& folder,
                        const std::vector<std::string>& arguments, const std::vector<std::string>& settings) {
    if (pid_ > 0) return false;
    folder_ = folder;
    status_ = -1;
    std::vector<std::string> environment = HeadlessSettings();
    // Later entries win, since putenv replaces a name already set: passing "ZARN2_LOG=off"
    // overrides the "on" of the headless settings.
    environment.insert(environment.end(), settings.begin(), settings.end());
    std::vector<std::string> command = {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid > 0) {
        pid_ = pid;
        // Only the fork is known to have worked here; a bad folder or program shows later as exit
        // status 90 or 91.
        return true;
    }
    if (chdir(folder.c_str()) != 0) _exit(90);
    // putenv keeps the pointer, so the strings must live until execv.
    for (std::string& entry : environment) putenv(entry.data());
    const int output = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output >= 0) {
        dup2(output, 1);
        dup2(output, 2);
    }
    std::vector<char*> argv;
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(91);
}

std::string GameProcess::Log() const {
    if (folder_.empty()) return {};
    return ReadText(folder_ + "/debug.txt") + ReadText(folder_ + "/output.txt");
}

bool GameProcess::AwaitLine(const std::string& text, int seconds, const std::function<void()>& meanwhile) const {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        if (Logged(text)) return true;
        if (meanwhile) meanwhile();
        std::this_thread::sleep_for(LOOK_INTERVAL);
    }
    // A last look catches text logged during the final sleep, and gives a wait of 0 seconds its
    // one look.
    return Logged(text);
}

bool GameProcess::Reap(bool wait) {
    if (pid_ <= 0) return true;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, wait ? 0 : WNOHANG);
    // Zero comes only with WNOHANG and means the child still runs.
    if (done == 0) return false;
    status_ = done == pid_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Forgetting the pid keeps later signals from reaching a process that has since been given the
    // same number.
    pid_ = -1;
    return true;
}

bool GameProcess::Alive() { return !Reap(false); }

int GameProcess::AwaitExit(int seconds) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!Reap(false)) {
        if (Clock::now() >= deadline) {
            Kill();
            return -1;
        }
        std::this_thread::sleep_for(LOOK_INTERVAL);
    }
    return status_;
}

bool GameProcess::Pause() { return pid_ > 0 && kill(pid_, SIGSTOP) == 0; }

bool GameProcess::Resume() { return pid_ > 0 && kill(pid_, SIGCONT) == 0; }

bool GameProcess::Signal(int signal) { return pid_ > 0 && kill(pid_, signal) == 0; }

void GameProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Blocks until the killed child is collected, so no zombie stays behind.
    Reap(true);
    status_ = -1;
}

}  // namespace testsupport
