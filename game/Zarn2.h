#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class InputScript;
class Window;
struct WindowMessage;
}  // namespace platform

// The program's shell: start-up, the frame loop and shutdown of the game,
// and the process-wide values other parts read (quit flag, skip-intro flag,
// the command-line texts, the frame rate).

// Longest command-line text; a longer value fails the parse.
inline constexpr int COMMAND_LINE_TEXT_LENGTH = 255;
// Tries of a "+client" connection and the wait after each failed one.
inline constexpr int CLIENT_CONNECT_TRIES = 11;
inline constexpr uint32_t CLIENT_RETRY_WAIT_MS = 5000;
// The environment variable that may hold the session password of a
// "+server" or "+client" line instead of the line itself.
inline constexpr char SESSION_PASSWORD_VARIABLE[] = "ZARN2_SESSION_PASSWORD";

// Runs the game with the command line (program path first) and returns its
// exit code: -1 when another instance runs, 0 on every start-up failure,
// otherwise the code of the final quit.
int Zarn2Main(const char* commandLine);

// Reads the switches "+nomovie", "+server", "+client" and "+loadgame";
// false on an incomplete switch or a value longer than
// COMMAND_LINE_TEXT_LENGTH. Needs the message queue and the system object.
bool ParseCommandLine(const char* text);

// Creates the message queue, the system object and the game object, and
// runs their initialisation; false on the first failure.
bool CreateGame(platform::Window* window);
// Ends and deletes the game, the queue and the system, in that order.
void DestroyGame();
bool CreateSystem(platform::Window* window);
void DestroySystem();

// One frame: the debug quit key, the game's update, the system's tick and
// the frame-rate measurement.
void FrameTick(platform::Window* window);
// Counts one frame of the given milliseconds into the frame rate, which is
// taken anew every ten frames.
void AddFrameTime(uint32_t milliseconds);
// The frame loop: waiting window messages are dispatched (a system key is
// dropped with the message after it), otherwise a frame runs, until QUIT or
// the quit flag. With a frame limit (headless runs) the window is destroyed
// after that many frames, once a screenshot is written. With an input script
// the events due in a frame reach the window before that frame runs (frame
// 0 is the first). The exit code of the QUIT, 0 otherwise.
int RunMainLoop(platform::Window* window, uint32_t frameLimit, platform::InputScript* script = nullptr);
// Lets the script's awaits look for their texts in what the debug log
// reports from now on, each from where the previous await found its own.
void WatchLogForAwaits(platform::InputScript& script);
// Watches runs of the frame loop: called each time a frame has run (the
// frames a conversation or the quest log runs inside a frame included), with
// the number of frames run so far, after the frame limit's check. A test can
// look at the game between the frames of a whole run this way; nothing is
// called while none is set, and ResetShellState clears it.
using FrameObserver = std::function<void(uint32_t frames)>;
void SetFrameObserver(FrameObserver observer);
// The window procedure of the game.
int MainWindowProc(platform::Window* window, const platform::WindowMessage& message);

bool IsQuitRequested();
void RequestQuit();
bool IsSkipIntro();
bool IsCommandLineLoad();
// Command-line text 0, 1 or 2 (empty for any other index).
const std::string& GetCommandLineText(int index);
// 10000 divided by the milliseconds the last ten frame ticks took.
float GetFramesPerSecond();
// Clears the process-wide values (a new start, or a test).
void ResetShellState();
