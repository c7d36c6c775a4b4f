#include "game/Zarn2.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "core/CommandLineLoad.h"
#include "core/DebugLog.h"
#include "core/DebugLogHold.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/InstallKey.h"
#include "core/LevelInfo.h"
#include "core/StringTable.h"
#include "core/StringTableLayout.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/GameServices.h"
#include "net/session/cClientObject.h"
#include "platform/config/Config.h"
#include "platform/config/Environment.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/PathResolver.h"
#include "platform/input/InputScript.h"
#include "platform/instance/InstanceLock.h"
#include "platform/instance/TerminationSignals.h"
#include "platform/keys/KeyState.h"
#include "platform/time/Clock.h"
#include "platform/time/FramePacer.h"
#include "platform/time/PictureClock.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "screens/multiplayer/InternetPlay.h"
#include "world/CWorld.h"
#include "world/MonsterInfo.h"

namespace {

constexpr const char* DEBUG_LOG_FILE = "debug.txt";
// The desktop shows the window's title in its bar and task list: the game's
// name.
constexpr const char* WINDOW_TITLE = "Zarnholt 2";
constexpr int STRING_NO_INSTALL_CAPTION = 1045;
constexpr int STRING_NO_INSTALL_TEXT = 1047;
constexpr int FRAME_RATE_FRAMES = 10;
// The exit codes of a start that failed: another game runs in the data
// folder, or the start failed for any other reason.
constexpr int ANOTHER_INSTANCE_EXIT = -1;
constexpr int START_FAILURE_EXIT = 1;
// The frame rate of a window whose display does not tell its refresh.
constexpr uint32_t DEFAULT_REFRESH_RATE = 60;

bool quitFlag = false;
bool skipIntro = false;
uint32_t frameCounter = 0;
uint32_t frameMilliseconds = 0;
float framesPerSecond = 0.0f;
FrameObserver frameObserver;

// What the running game owns, kept out of the program's static destruction:
// a library that ends the process with exit() under a running game (the
// display library does when the display server goes away) would otherwise
// tear the game down after what it still uses is gone. Every ordinary end
// frees them (DestroyGame, DestroySystem).
struct sGameOwners {
    std::unique_ptr<cMessageManager> queue;
    std::unique_ptr<CSystem> system;
    std::unique_ptr<CGame> game;
};
sGameOwners& owners = *new sGameOwners;
std::unique_ptr<cMessageManager>& theQueue = owners.queue;
std::unique_ptr<CSystem>& theSystemObject = owners.system;
std::unique_ptr<CGame>& theGameObject = owners.game;

// Splits the command line the way the standard tokenizer does: words end at
// blanks, tabs and line ends; a quoted value runs to the next quote or line
// end. Each read consumes the delimiter that ended it.
class CommandTokenizer {
public:
    explicit CommandTokenizer(std::string_view text) : text_(text) {}

    // The next word, false when none is left.
    bool Word(std::string& word) {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
        if (at_ >= text_.size()) return false;
        const size_t start = at_;
        while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
        word.assign(text_.substr(start, at_ - start));
        if (at_ < text_.size()) ++at_;
        return true;
    }

    // The next quoted value (blanks before its opening quote are skipped),
    // false when none is left.
    bool Quoted(std::string& value) {
        while (at_ < text_.size() && (IsBlank(text_[at_]) || text_[at_] == '"')) ++at_;
        if (at_ >= text_.size()) return false;
        const size_t start = at_;
        while (at_ < text_.size() && text_[at_] != '"' && text_[at_] != '\n') ++at_;
        value.assign(text_.substr(start, at_ - start));
        if (at_ < text_.size()) ++at_;
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    std::string_view text_;
    size_t at_ = 0;
};

bool Fits(const std::string& text) { return text.size() <= static_cast<size_t>(COMMAND_LINE_TEXT_LENGTH); }

// The session password of a "+server" or "+client" line: the word given, or
// else the environment's SESSION_PASSWORD_VARIABLE (so it need not show in
// the process list). Never written to a log.
std::string SessionPassword(const std::string& given) {
    if (!given.empty()) return given;
    return platform::EnvironmentValue(SESSION_PASSWORD_VARIABLE);
}

// A start that cannot go on says why in a message box in a window, and on
// the console, and in the debug log.
void StartFailure(const std::string& why, const std::string& caption = WINDOW_TITLE) {
    DebugLog("Zarn2: (ERROR) : %s\n", why.c_str());
    platform::ShowMessageBox(caption, why);
}

void Post(int32_t senderType, int32_t senderId, int32_t recipientType, int32_t recipientId, int32_t code, int32_t p1,
          bool network) {
    cMessageManager* queue = GetMessageManager();
    if (queue == nullptr) return;
    queue->PostMessage(senderType, senderId, recipientType, recipientId, code, p1, 0, 0, 0, 0, 0, 0, network, 0, 0, 0,
                       0, -1);
}

bool ParseServer(CommandTokenizer& tokens) {
    std::string word;
    if (!tokens.Word(word)) return false;
    if (word == "+loadgame") {
        std::string first;
        std::string second;
        std::string third;
        if (!tokens.Quoted(first) || !tokens.Quoted(second)) return false;
        tokens.Word(third);
        if (!Fits(first) || !Fits(second) || !Fits(third)) return false;
        SetCommandLineLoad({first, second, SessionPassword(third)});
        skipIntro = true;
        Post(ADDRESS_INTERFACE, 5, ADDRESS_MAIN_MENU, -1, GAMEMESSAGE_BUTTON_PRESSED, 0, false);
        return true;
    }
    std::string sessionName;
    std::string playerName;
    if (!tokens.Quoted(sessionName) || !tokens.Quoted(playerName)) return false;
    if (!Fits(sessionName) || !Fits(playerName)) return false;
    skipIntro = true;
    CSystem* system = GetSystem();
    if (system == nullptr || !system->StartServer("")) {
        DebugLog("ZARN2: the session server could not be started.\n");
        return false;
    }
    system->networkObject->SetPlayerName(playerName);
    system->networkObject->SetSessionName(sessionName);
    DebugLog("Session Name: %s\n", sessionName.c_str());
    DebugLog("Player Name: %s\n", playerName.c_str());
    Post(ADDRESS_GAME, 0, ADDRESS_MAIN_MENU, -1, GAMEMESSAGE_START_NETGAME, 3, true);
    std::string password;
    if (tokens.Word(password) && !Fits(password)) return false;
    system->networkObject->SetSessionPassword(SessionPassword(password));
    return true;
}

bool ParseClient(CommandTokenizer& tokens) {
    std::string playerName;
    std::string host;
    std::string sessionName;
    std::string password;
    if (!tokens.Quoted(playerName) || !tokens.Word(host)) return false;
    if (!tokens.Quoted(sessionName)) sessionName = "no_name?";
    tokens.Word(password);
    if (!Fits(playerName) || !Fits(host) || !Fits(sessionName) || !Fits(password)) return false;
    CSystem* system = GetSystem();
    if (system == nullptr || !system->StartClient()) return false;
    auto* client = static_cast<cClientObject*>(system->networkObject.get());
    client->SetPlayerName(playerName);
    client->SetSessionName(sessionName);
    DebugLog("Session Name: %s\n", sessionName.c_str());
    DebugLog("Player Name: %s\n", playerName.c_str());
    client->SetSessionPassword(SessionPassword(password));
    for (int attempt = 1;; ++attempt) {
        if (client->Connect(host.c_str(), CSystem::GamePort(), true)) break;
        DebugLog("ZARN2: ***** connect failed! trying again.... *****\n");
        platform::SleepMs(CLIENT_RETRY_WAIT_MS);
        client->SetSessionState(SESSION_STATE_READY_TO_CONNECT);
        if (attempt == CLIENT_CONNECT_TRIES) return false;
    }
    skipIntro = true;
    Post(ADDRESS_GAME, 0, ADDRESS_MAIN_MENU, -1, GAMEMESSAGE_START_NETGAME, 3, true);
    return true;
}

// The frames a second the frame loops keep to: a window's display refresh
// (there is no use drawing faster than it shows), none headless, where frames
// are counted and should run as fast as they can.
uint32_t FrameRateFor(const platform::Window& window) {
    if (window.IsHeadless()) return 0;
    const uint32_t refresh = window.RefreshRate();
    return refresh != 0 ? refresh : DEFAULT_REFRESH_RATE;
}

// The frame limit of a headless run; 0 for none.
uint32_t HeadlessFrameLimit(const platform::Window& window) {
    if (!window.IsHeadless()) return 0;
    const std::string text = platform::GetConfig().GetPlatformSetting("frames", "");
    uint32_t frames = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), frames);
    if (parsed.ec != std::errc()) return 0;
    return frames;
}

// What the debug log reported since the input script's last await was met,
// where the next await looks for its text; older text goes first beyond the
// limit. Worker threads log too.
constexpr size_t AWAIT_LOG_LIMIT = 1u << 20;
struct sAwaitLog {
    std::mutex lock;
    std::string text;
};
sAwaitLog& AwaitLog() {
    static sAwaitLog log;
    return log;
}

// The input script that the [platform] setting "input" names, if any; an
// unreadable or malformed one is left out with a log line and the game runs
// on without it. Its awaits look for their texts in the debug log.
std::unique_ptr<platform::InputScript> LoadInputScript() {
    const std::string path = platform::GetConfig().GetPlatformSetting("input", "");
    if (path.empty()) return nullptr;
    auto script = std::make_unique<platform::InputScript>();
    std::string error;
    if (!script->Load(path, error)) {
        DebugLog("Zarn2: (WARNING) : input script \"%s\" not played: %s\n", path.c_str(), error.c_str());
        return nullptr;
    }
    DebugLog("Zarn2: playing the input script \"%s\" (%zu events)\n", path.c_str(), script->Events().size());
    WatchLogForAwaits(*script);
    return script;
}

}  // namespace

void WatchLogForAwaits(platform::InputScript& script) {
    {
        const std::lock_guard<std::mutex> guard(AwaitLog().lock);
        AwaitLog().text.clear();
    }
    SetDebugLogObserver([](std::string_view text) {
        sAwaitLog& log = AwaitLog();
        const std::lock_guard<std::mutex> guard(log.lock);
        log.text.append(text);
        if (log.text.size() > AWAIT_LOG_LIMIT) log.text.erase(0, log.text.size() - AWAIT_LOG_LIMIT);
    });
    script.SetAwaitProbe([](std::string_view awaited) {
        sAwaitLog& log = AwaitLog();
        const std::lock_guard<std::mutex> guard(log.lock);
        const size_t at = log.text.find(awaited);
        if (at == std::string::npos) return false;
        log.text.erase(0, at + awaited.size());
        return true;
    });
}


bool IsQuitRequested() { return quitFlag; }

void RequestQuit() { quitFlag = true; }

bool IsSkipIntro() { return skipIntro; }

bool IsCommandLineLoad() { return GetCommandLineLoad().requested; }

const std::string& GetCommandLineText(int index) {
    static const std::string empty;
    if (index < 0 || index >= sCommandLineLoad::TEXTS) return empty;
    return GetCommandLineLoad().texts[static_cast<size_t>(index)];
}

float GetFramesPerSecond() { return framesPerSecond; }

void ResetShellState() {
    quitFlag = false;
    skipIntro = false;
    ClearCommandLineLoad();
    frameCounter = 0;
    frameMilliseconds = 0;
    framesPerSecond = 0.0f;
    frameObserver = nullptr;
}

void SetFrameObserver(FrameObserver observer) { frameObserver = std::move(observer); }

bool ParseCommandLine(const char* text) {
    CommandTokenizer tokens(text != nullptr ? text : "");
    std::string word;
    if (!tokens.Word(word)) return true;  // the program path
    while (tokens.Word(word)) {
        if (word == "+nomovie") {
            skipIntro = true;
        } else if (word == "+server") {
            if (!ParseServer(tokens)) return false;
        } else if (word == "+client") {
            return ParseClient(tokens);
        }
    }
    return true;
}

bool CreateSystem(platform::Window* window) {
    theSystemObject = std::make_unique<CSystem>();
    SetSystem(theSystemObject.get());
    DebugLog("Zarn2: init system\n");
    // Full screen only when the settings ask for it; a window or a headless
    // run otherwise.
    const bool fullScreen = platform::GetConfig().GetPlatformSetting("video", "") == "fullscreen";
    if (!theSystemObject->Init(window, fullScreen)) {
        // What the failed start-up made is released before the system goes.
        theSystemObject->Shutdown();
        SetSystem(nullptr);
        theSystemObject.reset();
        return false;
    }
    return true;
}

void DestroySystem() {
    if (!theSystemObject) return;
    theSystemObject->Shutdown();
    SetSystem(nullptr);
    theSystemObject.reset();
}

bool CreateGame(platform::Window* window) {
    platform::GetKeyState().Discard('Q');
    if (window != nullptr) window->ShowCursor(false);
    DebugLog("Zarn2: creating message manager\n");
    theQueue = std::make_unique<cMessageManager>();
    SetMessageManager(theQueue.get());
    DebugLog("Zarn2: creating system\n");
    if (!CreateSystem(window)) return false;
    DebugLog("Zarn2: creating game\n");
    theGameObject = std::make_unique<CGame>();
    SetGame(theGameObject.get());
    DebugLog("Zarn2: TransitionToNewLevel\n");
    return theGameObject->Init();
}

void DestroyGame() {
    if (theGameObject) {
        theGameObject->Exit();
        SetGame(nullptr);
        theGameObject.reset();
    }
    SetMessageManager(nullptr);
    theQueue.reset();
    DestroySystem();
    if (platform::Window* window = platform::GetMainWindow()) window->ShowCursor(true);
}

int MainWindowProc(platform::Window* window, const platform::WindowMessage& message) {
    switch (message.type) {
        case platform::WindowMessageType::CHAR:
            return GetInputManager().OnChar(message.param);
        case platform::WindowMessageType::DESTROY:
            FreeStringTable();
            window->PostQuitMessage(0);
            return 0;
        case platform::WindowMessageType::CLOSE:
            window->Destroy();
            return 0;
        case platform::WindowMessageType::SYSKEYDOWN:
            return 0;
        default:
            return window->DefaultProcedure(message);
    }
}

void FrameTick(platform::Window* window) {
    const uint32_t start = platform::TimeMs();
    sGameState* state = GetGameState();
    if (state != nullptr && state->debugQuitKey != 0 && GetInputManager().IsAltHeld() &&
        platform::GetKeyState().Query('Q') != 0) {
        if (window != nullptr) window->Destroy();
        quitFlag = true;
    }
    if (CGame* game = GetGame()) game->Update();
    if (CSystem* system = GetSystem()) system->Tick();
    AddFrameTime(platform::TimeMs() - start);
}

void AddFrameTime(uint32_t milliseconds) {
    frameMilliseconds += milliseconds;
    if (++frameCounter == FRAME_RATE_FRAMES) {
        framesPerSecond = frameMilliseconds > 0 ? 10000.0f / static_cast<float>(frameMilliseconds) : 0.0f;
        frameCounter = 0;
        frameMilliseconds = 0;
    }
}

namespace {

// The end of a headless run: a screenshot of the frame, then the window goes.
void EndHeadlessRun(platform::Window* window, uint32_t frames) {
    DebugLog("Zarn2: %u frames run\n", frames);
    // Where the run ends, which its screenshot shows.
    const sGameState* state = GetGameState();
    if (state != nullptr && state->gameMode == GAME_MODE_PLAY && state->world != nullptr) {
        const int32_t level = state->world->GetLevelId();
        const LevelInfo* info = GetLevelInfo(level);
        DebugLog("Zarn2: the run ends in play on level %d \"%s\"\n", level, info != nullptr ? info->name : "");
    } else {
        DebugLog("Zarn2: the run ends outside play (game mode %d)\n", state != nullptr ? state->gameMode : -1);
    }
    if (GetGameState() != nullptr && GetGame() != nullptr) {
        const uint8_t cheatKeys = GetGameState()->cheatKeys;
        GetGameState()->cheatKeys = 1;
        if (GetGame()->TakeSnapshot()) {
            DebugLog("Zarn2: screenshot written to %s/%s\n", platform::CurrentDirectory().c_str(),
                     GetGame()->GetLastSnapshotName().c_str());
        } else {
            DebugLog("Zarn2: no screenshot: there is no display to copy\n");
        }
        GetGameState()->cheatKeys = cheatKeys;
    }
    window->Destroy();
}

// Ctrl+C or SIGTERM asks the program to end as a closed window does.
void NoteTerminationRequest() {
    const int signal = platform::TerminationRequest();
    if (signal == 0 || quitFlag) return;
    DebugLog("Zarn2: signal %d asks the game to end.\n", signal);
    quitFlag = true;
}

// One frame of a modal loop that runs inside a frame of the main loop (a
// conversation, the quest log): the script's events of the frame and the
// window's waiting messages; the frame counts towards the frame limit. The
// window's end asks the program to quit, which ends the modal loop.
void PumpNestedFrame(platform::Window* window, uint32_t frameLimit, platform::InputScript* script, uint32_t& frames) {
    NoteTerminationRequest();
    if (script != nullptr && window->IsOpen()) script->Play(frames, *window);
    platform::WindowMessage message;
    while (window->PeekMessage(message)) {
        if (!window->GetMessage(message)) {
            if (message.type == platform::WindowMessageType::QUIT) quitFlag = true;
            break;
        }
        if (message.type == platform::WindowMessageType::SYSKEYDOWN ||
            message.type == platform::WindowMessageType::SYSKEYUP) {
            platform::WindowMessage dropped;
            window->RemoveMessage(dropped);
            continue;
        }
        window->DispatchMessage(message);
    }
    ++frames;
    if (frameLimit != 0 && frames >= frameLimit && window->IsOpen()) {
        EndHeadlessRun(window, frames);
        quitFlag = true;
    }
    if (frameObserver) frameObserver(frames);
    platform::GetFramePacer().EndFrame();
}

// The end of a run's log: a start-up that failed before the debug flags
// were read writes what it held; the pictures go back to the clock.
void EndRunLog(bool failed) {
    ReleaseDebugLog(failed);
    CloseDebugLogFile();
    platform::KeepPicturesToFrames(false);
}

}  // namespace

int RunMainLoop(platform::Window* window, uint32_t frameLimit, platform::InputScript* script) {
    uint32_t frames = 0;
    int exitCode = 0;
    platform::WindowMessage message;
    SetModalInputPump([window, frameLimit, script, &frames] { PumpNestedFrame(window, frameLimit, script, frames); });
    for (;;) {
        NoteTerminationRequest();
        if (quitFlag) break;
        if (script != nullptr && window->IsOpen()) script->Play(frames, *window);
        if (window->PeekMessage(message)) {
            if (!window->GetMessage(message)) {
                if (message.type == platform::WindowMessageType::QUIT) exitCode = static_cast<int>(message.param);
                break;
            }
            // A system key goes nowhere, and takes the message after it along.
            if (message.type == platform::WindowMessageType::SYSKEYDOWN ||
                message.type == platform::WindowMessageType::SYSKEYUP) {
                platform::WindowMessage dropped;
                window->RemoveMessage(dropped);
                continue;
            }
            window->DispatchMessage(message);
            continue;
        }
        FrameTick(window);
        ++frames;
        if (frameLimit != 0 && frames >= frameLimit && window->IsOpen()) EndHeadlessRun(window, frames);
        if (frameObserver) frameObserver(frames);
        platform::GetFramePacer().EndFrame();
    }
    SetModalInputPump(nullptr);
    return exitCode;
}

int Zarn2Main(const char* commandLine) {
    ResetShellState();
    platform::ReloadConfig();
    const std::string dataFolder = platform::CurrentDirectory();
    platform::SetGeneratedFolder(platform::DefaultGeneratedFolder(dataFolder));
    // A second start is refused before it touches the running game's log:
    // its refusal line is appended, never truncating the file. The lock goes
    // where the game may write: an installed data folder may be read-only.
    platform::InstanceLock lock;
    const platform::LockResult locked =
        platform::AcquireDataFolderLock(lock, dataFolder, platform::GetGeneratedFolder());
    if (locked != platform::LockResult::ACQUIRED) {
        AppendDebugLogFile(DEBUG_LOG_FILE);
        const bool wasLogging = IsDebugLogging();
        SetDebugLogging(true);
        if (locked == platform::LockResult::HELD) {
            DebugLog("Cannot run multiple instances of the game.\n");
            StartFailure("Another game is running in the data folder " + dataFolder + ".");
        } else {
            StartFailure("The game cannot make its lock file in " + dataFolder + " nor in the folder \"" +
                         platform::GetGeneratedFolder() + "\".");
        }
        SetDebugLogging(wasLogging);
        CloseDebugLogFile();
        return locked == platform::LockResult::HELD ? ANOTHER_INSTANCE_EXIT : START_FAILURE_EXIT;
    }
    OpenDebugLogFile(DEBUG_LOG_FILE);
    // This port can log from the very start ("log = on" in [platform]), before
    // the debug-flag file is read.
    SetDebugLogging(platform::GetConfig().GetPlatformSetting("log", "off") == "on");
    // Until the debug flags are read the start-up's lines wait: the flags may
    // turn the log on, and a start-up that fails writes them anyway.
    if (!IsDebugLogging()) HoldDebugLog();
    // The random dungeon's creature list, read once for the whole run.
    GetMonsterInfo().Load();
    // Whether Internet play has a matchmaking program or an install page.
    ReadInternetPlay();

    std::unique_ptr<platform::Window> window = platform::CreateMainWindow(WINDOW_TITLE);
    if (!window) {
        StartFailure("The game's window cannot be opened.");
        ReleaseDebugLog(true);
        CloseDebugLogFile();
        return START_FAILURE_EXIT;
    }
    platform::Window* mainWindow = window.get();
    platform::SetMainWindow(mainWindow);
    // A headless run that counts its frames keeps its movies to them, so
    // that what it plays does not hang on how fast the machine is.
    platform::KeepPicturesToFrames(HeadlessFrameLimit(*mainWindow) != 0);
    mainWindow->SetProcedure(
        [mainWindow](const platform::WindowMessage& message) { return MainWindowProc(mainWindow, message); });
    // A start that fails says why and ends with START_FAILURE_EXIT; what it
    // made goes, the game object first when there is one.
    const auto endStart = [&](const std::string& why, bool gameMade, const std::string& caption = WINDOW_TITLE) {
        StartFailure(why, caption);
        if (gameMade) {
            DestroyGame();
        } else {
            mainWindow->Destroy();
        }
        FreeStringTable();
        EndRunLog(!gameMade);
        platform::SetMainWindow(nullptr);
        return START_FAILURE_EXIT;
    };
    // Every text the game shows comes from the string table: without it the
    // folder is not a data folder.
    if (!LoadStringTable()) {
        return endStart("The folder " + dataFolder + " is not the game's data folder: its string table \"" +
                            stringtable::FILE_NAME + "\" cannot be read. Start the game in its data folder.",
                        false);
    }

    std::string installSource;
    if (!platform::GetConfig().GetValue(INSTALL_KEY, INSTALL_SOURCE_VALUE, installSource)) {
        char text[151] = {};
        char caption[41] = {};
        GetString(STRING_NO_INSTALL_TEXT, text, static_cast<int>(sizeof text));
        GetString(STRING_NO_INSTALL_CAPTION, caption, static_cast<int>(sizeof caption));
        const std::string why = text[0] != '\0' ? text : "The game is not installed: its install key is missing.";
        return endStart(why, false, caption[0] != '\0' ? caption : WINDOW_TITLE);
    }

    // A failed start still releases what it created, so it ends as cleanly
    // as a normal one.
    if (!CreateGame(mainWindow)) {
        DestroyGame();
        FreeStringTable();
        StartFailure("The game could not start; its debug log " + dataFolder + "/" + DEBUG_LOG_FILE + " tells why.");
        EndRunLog(true);
        platform::SetMainWindow(nullptr);
        return START_FAILURE_EXIT;
    }
    // The debug flags are read: the log is on or off for good.
    ReleaseDebugLog(false);
    if (!ParseCommandLine(commandLine)) {
        DebugLog("ZARN2: Error in command line arguments; aborting!\n");
        return endStart("The command line cannot be read; the game did not start.", true);
    }
    // Ctrl+C and SIGTERM end the run through the game's own exit.
    platform::InstallTerminationSignals();
    // The script watches the log from here on, so that it can wait for the
    // main menu the skipped intro opens.
    const std::unique_ptr<platform::InputScript> script = LoadInputScript();
    if (skipIntro && GetGame() != nullptr) GetGame()->SkipIntro();
    platform::GetFramePacer().SetRate(FrameRateFor(*mainWindow));
    const int exitCode = RunMainLoop(mainWindow, HeadlessFrameLimit(*mainWindow), script.get());
    platform::GetFramePacer().SetRate(0);
    platform::RemoveTerminationSignals();
    SetDebugLogObserver({});
    DestroyGame();
    FreeStringTable();
    EndRunLog(false);
    platform::SetMainWindow(nullptr);
    return exitCode;
}
