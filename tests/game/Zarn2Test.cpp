#include "game/Zarn2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CGame.h"
#include "game/CSystem.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cMessageManager.h"
#include "core/sGameMessage.h"
#include "net/session/cServerObject.h"
#include "platform/config/Config.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/demo/DemoData.h"

namespace {

class UpServer final : public cServerObject {
public:
    UpServer() : cServerObject(3000, true) { SetSessionState(0); }
};

class UpSystem final : public CSystem {
protected:
    std::unique_ptr<cServerObject> MakeServerObject() override { return std::make_unique<UpServer>(); }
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
    ASSERT_TRUE(forge::WriteDemoData(dir.Path()));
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
    FrameTick(&window);
    DestroyGame();
    EXPECT_EQ(GetGame(), nullptr);
    EXPECT_EQ(GetMessageManager(), nullptr);
    EXPECT_EQ(GetSystem(), nullptr);
}

}  // namespace
