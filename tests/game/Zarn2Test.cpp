#include "game/Zarn2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/GameServices.h"
#include "net/session/cClientObject.h"
#include "core/GameMessageAddress.h"
#include "core/StringTable.h"
#include "core/cInputManager.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "net/session/cServerObject.h"
#include "platform/config/Config.h"
#include "platform/fs/PathResolver.h"
#include "core/DebugLog.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/strings/StringTableWriter.h"

namespace {

class UpServer final : public cServerObject {
public:
    UpServer() : cServerObject(WITHOUT_ENGINE, 3000, true) { SetSessionState(0); }
};

// A joiner without an engine: every connection fails at once.
class DownClient final : public cClientObject {
public:
    DownClient() : cClientObject(WITHOUT_ENGINE) {}
};

class UpSystem final : public CSystem {
protected:
    std::unique_ptr<cServerObject> MakeServerObject() override { return std::make_unique<UpServer>(); }
    std::unique_ptr<cClientObject> MakeClientObject() override { return std::make_unique<DownClient>(); }
};

class ParseCommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        SetMessageManager(&queue);
        SetSystem(&system);
    }
    void TearDown() override {
        system.StopNetwork();
        SetSystem(nullptr);
        SetMessageManager(nullptr);
        ResetShellState();
    }
    std::vector<sGameMessage> Taken(int32_t type, int32_t id) {
        std::vector<sGameMessage> messages;
        sGameMessage message;
        while (queue.GetMessage(message, type, id) != 0) messages.push_back(message);
        return messages;
    }

    platform::ScopedTestClock clock{100};
    cMessageManager queue;
    UpSystem system;
};

TEST_F(ParseCommandLineTest, SwitchTable) {
    const std::string longText(256, 'n');
    const std::string fullText(255, 'n');
    struct Case {
        std::string line;
        bool ok;
        bool skip;
    };
    const Case cases[] = {
        {"zrn2main", true, false},
        {"", true, false},
        {"zrn2main +nomovie", true, true},
        {"zrn2main -window +NOMOVIE", true, false},
        {"zrn2main +server +loadgame \"A\"", false, false},
        {"zrn2main +server +loadgame", false, false},
        {"zrn2main +server word \"Session\"", false, true},
        {"zrn2main +server word", false, false},
        {"zrn2main +server", false, false},
        {"zrn2main +client", false, false},
        {"zrn2main +client \"Player\"", false, false},
        {"zrn2main +server +loadgame \"" + longText + "\" \"B\"", false, false},
        {"zrn2main +server +loadgame \"A\" \"B\" " + longText, false, false},
        {"zrn2main +server +loadgame \"" + fullText + "\" \"B\"", true, true},
    };
    for (const Case& c : cases) {
        ResetShellState();
        system.StopNetwork();
        EXPECT_EQ(ParseCommandLine(c.line.c_str()), c.ok) << c.line.substr(0, 60);
        if (c.ok) {
            EXPECT_EQ(IsSkipIntro(), c.skip) << c.line.substr(0, 60);
        }
    }
}

TEST_F(ParseCommandLineTest, ServerLoadGamePressesTheMultiplayerButton) {
    ASSERT_TRUE(ParseCommandLine("zrn2main +server +loadgame \"My Game\" \"Host Player\" slot3 +nomovie"));
    EXPECT_TRUE(IsSkipIntro());
    EXPECT_TRUE(IsCommandLineLoad());
    EXPECT_EQ(GetCommandLineText(0), "My Game");
    EXPECT_EQ(GetCommandLineText(1), "Host Player");
    EXPECT_EQ(GetCommandLineText(2), "slot3");
    const std::vector<sGameMessage> posted = Taken(ADDRESS_MAIN_MENU, -1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_BUTTON_PRESSED);
    EXPECT_EQ(posted[0].senderType, ADDRESS_INTERFACE);
    EXPECT_EQ(posted[0].senderId, 5);
    EXPECT_EQ(posted[0].owner, -1);
    EXPECT_FALSE(system.networkObject);
}

TEST_F(ParseCommandLineTest, ServerStartsTheSessionAndKeepsThePasswordOutOfTheLog) {
    testsupport::LogCapture log;
    ASSERT_TRUE(ParseCommandLine("zrn2main +server any \"Evening Game\" \"Aldo\" hunter2"));
    ASSERT_TRUE(system.IsServer());
    EXPECT_EQ(system.networkObject->GetSessionName(), "Evening Game");
    EXPECT_EQ(system.networkObject->GetPlayerName(), "Aldo");
    EXPECT_EQ(system.networkObject->GetSessionPassword(), "hunter2");
    EXPECT_TRUE(log.Contains("Session Name: Evening Game\n"));
    EXPECT_TRUE(log.Contains("Player Name: Aldo\n"));
    EXPECT_FALSE(log.Contains("hunter2"));
    const std::vector<sGameMessage> posted = Taken(ADDRESS_MAIN_MENU, -1);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_START_NETGAME);
    EXPECT_EQ(posted[0].p1, 3);
    EXPECT_EQ(posted[0].senderType, ADDRESS_GAME);
}

TEST_F(ParseCommandLineTest, ThePasswordMayComeFromTheEnvironmentAndTheLineGoesFirst) {
    testsupport::LogCapture log;
    setenv(SESSION_PASSWORD_VARIABLE, "from-env", 1);
    ASSERT_TRUE(ParseCommandLine("zrn2main +server any \"Evening Game\" \"Aldo\""));
    EXPECT_EQ(system.networkObject->GetSessionPassword(), "from-env");
    system.StopNetwork();
    ASSERT_TRUE(ParseCommandLine("zrn2main +server any \"Evening Game\" \"Aldo\" typed"));
    EXPECT_EQ(system.networkObject->GetSessionPassword(), "typed");
    // The saved game hosted from the command line takes it the same way.
    ASSERT_TRUE(ParseCommandLine("zrn2main +server +loadgame \"Evening Game\" \"Aldo\""));
    EXPECT_EQ(GetCommandLineText(2), "from-env");
    ResetShellState();
    ASSERT_TRUE(ParseCommandLine("zrn2main +server +loadgame \"Evening Game\" \"Aldo\" typed"));
    EXPECT_EQ(GetCommandLineText(2), "typed");
    unsetenv(SESSION_PASSWORD_VARIABLE);
    EXPECT_FALSE(log.Contains("from-env"));
    EXPECT_FALSE(log.Contains("typed"));
}

TEST_F(ParseCommandLineTest, ClientTriesElevenTimesThenFails) {
    testsupport::LogCapture log;
    EXPECT_FALSE(ParseCommandLine("zrn2main +client \"Aldo\" 10.0.0.9 \"Evening Game\" secret"));
    int failures = 0;
    for (const std::string& line : log.Lines()) {
        failures += line == "ZARN2: ***** connect failed! trying again.... *****\n";
    }
    EXPECT_EQ(failures, 11);
    EXPECT_EQ(clock->Slept(), 55000u);
    EXPECT_FALSE(log.Contains("secret"));
}

TEST(Zarn2StartTest, CreateGameLogsItsStepsInOrderAndDestroyGameClearsEverything) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
    platform::ScopedTestClock clock(0);
    platform::HeadlessWindow window;
    testsupport::LogCapture log;
    ASSERT_TRUE(CreateGame(&window));
    std::vector<std::string> shell;
    for (const std::string& line : log.Lines()) {
        if (line.rfind("Zarn2: ", 0) == 0) shell.push_back(line);
    }
    EXPECT_EQ(shell, (std::vector<std::string>{"Zarn2: creating message manager\n", "Zarn2: creating system\n",
                                                "Zarn2: init system\n", "Zarn2: creating game\n",
                                                "Zarn2: TransitionToNewLevel\n"}));
    ASSERT_NE(GetMessageManager(), nullptr);
    ASSERT_NE(GetSystem(), nullptr);
    ASSERT_NE(GetGame(), nullptr);
    EXPECT_TRUE(GetSystem()->IsInitialised());
    EXPECT_TRUE(GetGame()->IsInitialised());
    // A frame tick runs the game's update in its mode and ticks the system.
    const int32_t mode = GetGameState()->gameMode;
    clock->Set(40);
    FrameTick(&window);
    EXPECT_EQ(GetGame()->GetFrameCount(mode), 1u);
    EXPECT_EQ(GetSystem()->systemTime, 40u);
    DestroyGame();
    EXPECT_EQ(GetGame(), nullptr);
    EXPECT_EQ(GetMessageManager(), nullptr);
    EXPECT_EQ(GetSystem(), nullptr);
}

// A library may end the process with exit() under a running game: the display
// library does when the display server goes away. The game still standing
// must not be torn down by the program's static destruction, after what it
// uses is gone (a use after free, or a double free, and a crash instead of
// the library's exit status).
TEST(Zarn2StartTest, AnExitUnderTheRunningGameEndsWithItsStatusAndNoTeardown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto exitUnderTheGame = [] {
        testsupport::TempDir dir(true);
        if (!testsupport::CopyDemoData(dir.Path())) std::_Exit(2);
        platform::SetGeneratedFolder(platform::DefaultGeneratedFolder(dir.Path()));
        platform::ScopedTestClock clock(0);
        platform::HeadlessWindow window;
        if (!window.Open({"test", false}) || !CreateGame(&window)) std::_Exit(3);
        FrameTick(&window);
        std::exit(7);
    };
    EXPECT_EXIT(exitUnderTheGame(), testing::ExitedWithCode(7), "");
}

// The shell's window, input and key state, with a procedure that records the
// messages it is given before the game's own handling.
class ShellWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellState();
        ASSERT_TRUE(forge::WriteTextFile("keymap.txt", "F1\tSHOW_HELP\r\n"));
        platform::SetInputDevices(&devices);
        platform::SetKeyState(&keys);
        ASSERT_TRUE(window.Open({"test", false}));
        ASSERT_TRUE(input.Init(&window));
        SetInputManager(&input);
        window.SetProcedure([this](const platform::WindowMessage& message) {
            seen.push_back(message);
            return MainWindowProc(&window, message);
        });
    }
    void TearDown() override {
        SetInputManager(nullptr);
        input.Shutdown();
        platform::SetKeyState(nullptr);
        platform::SetInputDevices(nullptr);
        FreeStringTable();
        ResetShellState();
    }
    // Hands the injected events to the key state and the input devices, and
    // lets the input manager read them, as a frame does.
    void Deliver() {
        window.PumpEvents();
        input.Poll();
    }
    static platform::WindowMessage Message(platform::WindowMessageType type, uint32_t param = 0) {
        return platform::WindowMessage{type, param};
    }

    testsupport::TempDir dir{true};
    platform::ScopedTestClock clock{100};
    testsupport::GameStateScope scope;
    platform::InputDevices devices;
    platform::KeyState keys;
    platform::HeadlessWindow window;
    cInputManager input;
    std::vector<platform::WindowMessage> seen;
};

TEST_F(ShellWindowTest, ASystemKeyNeverReachesTheProcedureAndTakesTheNextMessageAlong) {
    using platform::WindowMessageType;
    for (const platform::WindowMessage& message :
         {Message(WindowMessageType::SYSKEYDOWN, 56), Message(WindowMessageType::CHAR, 'a'),
          Message(WindowMessageType::CHAR, 'b'), Message(WindowMessageType::SYSKEYUP, 56),
          Message(WindowMessageType::CHAR, 'c'), Message(WindowMessageType::CHAR, 'd'),
          Message(WindowMessageType::CLOSE)}) {
        window.PostMessage(message);
    }
    EXPECT_EQ(RunMainLoop(&window, 0), 0);
    std::vector<std::pair<WindowMessageType, uint32_t>> dispatched;
    for (const platform::WindowMessage& message : seen) dispatched.emplace_back(message.type, message.param);
    // CLOSE destroys the window, whose DESTROY ends the loop.
    EXPECT_EQ(dispatched, (std::vector<std::pair<WindowMessageType, uint32_t>>{
                              {WindowMessageType::CHAR, 'b'},
                              {WindowMessageType::CHAR, 'd'},
                              {WindowMessageType::CLOSE, 0},
                              {WindowMessageType::DESTROY, 0}}));
    EXPECT_FALSE(window.IsOpen());
}

TEST_F(ShellWindowTest, AnInputScriptReachesTheWindowBeforeTheFrameItIsDueIn) {
    // Frame 0 is the first frame: a run of n frames sees the events of
    // frames 0 to n - 1 and none of frame n.
    struct Case {
        uint32_t frameLimit;
        std::string typed;
    };
    const Case cases[] = {{1, "a"}, {2, "ab"}, {4, "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameLimit);
        ResetShellState();
        ASSERT_TRUE(window.Open({"test", false}));
        input.SetInputMode(INPUTMODE_TEXT);
        input.BeginTextEntry();
        platform::InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse("0 text a\n1 text b\n3 text c\n", error)) << error;
        EXPECT_EQ(RunMainLoop(&window, c.frameLimit, &script), 0);
        EXPECT_EQ(std::string(input.GetText()), c.typed);
    }
}

TEST_F(ShellWindowTest, AnAwaitOfTheScriptWaitsForItsTextInTheDebugLog) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("1 await the door opened\n+2 close\n", error)) << error;
    WatchLogForAwaits(script);
    DebugLog("a line before: the door opened a crack\n");
    // The line came before the wait and counts: the close is due two
    // frames after the frame the wait was met in.
    EXPECT_EQ(RunMainLoop(&window, 200, &script), 0);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_TRUE(script.IsFinished());

    // What the first wait found counts no more for the next one.
    ASSERT_TRUE(script.Parse("1 await the door opened\n+2 close\n", error)) << error;
    for (uint32_t frame = 0; frame < 20; ++frame) EXPECT_EQ(script.Play(frame, window), 0u);
    EXPECT_FALSE(script.IsFinished());
    DebugLog("and now the door opened wide\n");
    EXPECT_EQ(script.Play(20, window), 0u);
    EXPECT_EQ(script.Play(22, window), 1u);
    SetDebugLogObserver({});
}

TEST_F(ShellWindowTest, AScriptedCloseEndsTheLoopAsTheUsersWould) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("5 close\n", error)) << error;
    EXPECT_EQ(RunMainLoop(&window, 0, &script), 0);
    EXPECT_FALSE(window.IsOpen());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[seen.size() - 2].type, platform::WindowMessageType::CLOSE);
    EXPECT_EQ(seen.back().type, platform::WindowMessageType::DESTROY);
}

TEST_F(ShellWindowTest, TheFrameObserverSeesEveryFrameOfTheLoopAndOfItsModalLoops) {
    // After the second frame a modal loop runs two frames of its own inside
    // the third; they count, and the observer sees them as they come.
    std::vector<uint32_t> observed;
    SetFrameObserver([&observed](uint32_t frames) {
        observed.push_back(frames);
        if (frames == 2) {
            EXPECT_TRUE(PumpModalInput());
            EXPECT_TRUE(PumpModalInput());
        }
    });
    EXPECT_EQ(RunMainLoop(&window, 6), 0);
    EXPECT_EQ(observed, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    // A new start of the shell watches nothing.
    ResetShellState();
    observed.clear();
    ASSERT_TRUE(window.Open({"test", false}));
    EXPECT_EQ(RunMainLoop(&window, 2), 0);
    EXPECT_TRUE(observed.empty());
}

TEST_F(ShellWindowTest, TheWindowProcedureHandlesCharactersDestroyAndClose) {
    using platform::WindowMessageType;
    // Characters go to the input manager's typed text.
    input.SetInputMode(INPUTMODE_TEXT);
    EXPECT_EQ(MainWindowProc(&window, Message(WindowMessageType::CHAR, 'z')), 0);
    EXPECT_EQ(MainWindowProc(&window, Message(WindowMessageType::CHAR, 'y')), 0);
    EXPECT_STREQ(input.GetText(), "zy");
    // A system key is swallowed.
    EXPECT_EQ(MainWindowProc(&window, Message(WindowMessageType::SYSKEYDOWN, 56)), 0);
    platform::WindowMessage next;
    EXPECT_FALSE(window.PeekMessage(next));

    // DESTROY frees the string table and ends the loop with 0.
    const std::vector<uint8_t> table = forge::BuildStringTable({u"one", u"two"});
    ASSERT_TRUE(LoadStringTableFromBytes(table));
    EXPECT_EQ(MainWindowProc(&window, Message(WindowMessageType::DESTROY)), 0);
    EXPECT_EQ(GetStringCount(), 0);
    ASSERT_TRUE(window.GetMessage(next) == false);
    EXPECT_EQ(next.type, WindowMessageType::QUIT);
    EXPECT_EQ(next.param, 0u);

    // CLOSE destroys the window, which sends DESTROY through the procedure.
    ASSERT_TRUE(LoadStringTableFromBytes(table));
    seen.clear();
    EXPECT_EQ(MainWindowProc(&window, Message(WindowMessageType::CLOSE)), 0);
    EXPECT_FALSE(window.IsOpen());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, WindowMessageType::DESTROY);
    EXPECT_EQ(GetStringCount(), 0);
}

TEST_F(ShellWindowTest, TheFrameRateIsMeasuredOverTenFrameTicks) {
    // Each reading of this clock takes 25 ms: a tick reads it at its start
    // and its end, so ten ticks take 250 ms, 40 frames a second.
    testsupport::SteppingClock stepping(25);
    for (int tick = 1; tick <= 9; ++tick) FrameTick(&window);
    EXPECT_EQ(GetFramesPerSecond(), 0.0f);
    FrameTick(&window);
    EXPECT_FLOAT_EQ(GetFramesPerSecond(), 40.0f);
    // The next ten at 50 ms each: 20 a second, shown only at the tenth.
    testsupport::SteppingClock slower(50);
    for (int tick = 1; tick <= 9; ++tick) FrameTick(&window);
    EXPECT_FLOAT_EQ(GetFramesPerSecond(), 40.0f);
    FrameTick(&window);
    EXPECT_FLOAT_EQ(GetFramesPerSecond(), 20.0f);
}

TEST_F(ShellWindowTest, TenFramesOfNoTimeAtAllGiveNoRateRatherThanADivisionByZero) {
    // The conversation's frames count into the same rate.
    for (int frame = 1; frame <= 10; ++frame) AddFrameTime(0);
    EXPECT_EQ(GetFramesPerSecond(), 0.0f);
    for (int frame = 1; frame <= 10; ++frame) AddFrameTime(20);
    EXPECT_FLOAT_EQ(GetFramesPerSecond(), 50.0f);
}

TEST_F(ShellWindowTest, AltQEndsTheProgramOnlyWithTheDebugQuitKeyAndTheFrameStillRuns) {
    struct Case {
        bool debugQuit, alt, q;
        bool quits;
    };
    const Case cases[] = {
        {true, true, true, true}, {false, true, true, false}, {true, false, true, false}, {true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.debugQuit << c.alt << c.q);
        ResetShellState();
        ASSERT_TRUE(window.Open({"test", false}));
        seen.clear();
        keys.Discard('Q');  // presses of the cases before no longer count
        scope.state.debugQuitKey = c.debugQuit ? 1 : 0;
        // Nine frames before: the tenth, with the keys, completes the
        // measurement whether or not it quits.
        testsupport::SteppingClock stepping(10);
        for (int tick = 0; tick < 9; ++tick) FrameTick(&window);
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_LALT, c.alt));
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_Q, c.q));
        Deliver();
        FrameTick(&window);
        EXPECT_EQ(IsQuitRequested(), c.quits);
        EXPECT_EQ(window.IsOpen(), !c.quits);
        EXPECT_EQ(!seen.empty() && seen.back().type == platform::WindowMessageType::DESTROY, c.quits);
        EXPECT_GT(GetFramesPerSecond(), 0.0f);
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_LALT, false));
        window.InjectEvent(platform::InputEvent::Key(platform::SCAN_Q, false));
        Deliver();
    }
}

}  // namespace
