// Starts the game program as a separate process in a fresh data folder, a
// copy of what the content builder writes.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fs/FileSystem.h"
#include "platform/instance/InstanceLock.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Process.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoRosterRoad.h"

namespace {

const std::vector<std::string> HEADLESS = {"ZARN2_VIDEO=headless", "ZARN2_FRAMES=300", "ZARN2_LOG=on",
                                           "ZARN2_AUDIO=off"};

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) lines.push_back(line);
    return lines;
}

int RunGame(const testsupport::TempDir& dir, const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {ZRN2MAIN_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return testsupport::RunProcess(command, dir.Path(), HEADLESS, dir.File("output.txt"));
}

TEST(zrn2mainTest, RunsHeadlessFramesAndEndsCleanlyWithTheStartUpLinesInOrder) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
    EXPECT_EQ(RunGame(dir, {"+nomovie"}), 0);
    const std::vector<std::string> expected = {"Zarn2: creating message manager", "Zarn2: creating system",
                                               "Zarn2: init system", "Zarn2: creating game",
                                               "Zarn2: TransitionToNewLevel", "Zarn2: 300 frames run",
                                               "Zarn2: screenshot written to "};
    const std::vector<std::string> lines = Lines(ReadText(dir.File("debug.txt")));
    size_t next = 0;
    for (const std::string& line : lines) {
        if (next < expected.size() && line.rfind(expected[next], 0) == 0) ++next;
    }
    EXPECT_EQ(next, expected.size()) << ReadText(dir.File("debug.txt"));
    // The last frame is kept as a 16-bit picture of 800 x 600 after its
    // 18-byte header.
    EXPECT_EQ(ReadText(dir.File("snapshot0.tga")).size(), 18u + 800u * 600u * 2u);
    // The movie status is written back at the end: fifteen words.
    EXPECT_EQ(ReadText(dir.File("mstat.cfg")).size(), 60u);
}

TEST(zrn2mainTest, TheInputScriptOfTheSettingsPlaysTheRunAndABadOneIsLeftOutWithItsLine) {
    struct Case {
        const char* script;
        const char* logged;
        bool allFramesRun;
    };
    const Case cases[] = {
        // Closed by the script at its frame 20, long before the frame limit.
        {"# close early\n20 click left 400 300\n+1 close\n", "Zarn2: playing the input script \"play.txt\" (4 events)",
         false},
        {"20 jump\n",
         "Zarn2: (WARNING) : input script \"play.txt\" not played: line 1: unknown event kind \"jump\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        testsupport::TempDir dir;
        ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
        ASSERT_TRUE(forge::WriteTextFile(dir.File("play.txt"), c.script));
        std::vector<std::string> environment = HEADLESS;
        environment.push_back("ZARN2_INPUT=play.txt");
        EXPECT_EQ(testsupport::RunProcess({ZRN2MAIN_PATH, "+nomovie"}, dir.Path(), environment,
                                          dir.File("output.txt")),
                  0);
        const std::string log = ReadText(dir.File("debug.txt"));
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(log.find("Zarn2: 300 frames run") != std::string::npos, c.allFramesRun) << log;
    }
}

TEST(zrn2mainTest, TheDemosRoadPlaysHeadlessAfterTheOpeningMovieToTheFirstLevelAndItsScreenshotShowsTheParty) {
    // As the run command starts the demo folder without a display: the whole
    // folder with its opening movie, its road as the input script, the run
    // command's frames for it, no game argument and no other setting. The
    // movie and the world's walks take as many frames however fast or loaded
    // the machine is.
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::CopyDemoFolder(dir.Path()));
    const std::string frames = std::to_string(forge::DEMO_RUN_FRAMES);
    const std::vector<std::string> environment = {"ZARN2_VIDEO=headless", "ZARN2_FRAMES=" + frames,
                                                  std::string("ZARN2_INPUT=") + forge::DEMO_ROAD_FILE};
    EXPECT_EQ(testsupport::RunProcess({ZRN2MAIN_PATH}, dir.Path(), environment, dir.File("output.txt")), 0);
    // The demo's debug flags turn the log on, and the start-up's lines are
    // in it too; the sound libraries' complaints are there, not on the
    // console.
    const std::string log = ReadText(dir.File("debug.txt"));
    EXPECT_EQ(log.rfind("Zarn2: creating message manager", 0), 0u) << log;
    EXPECT_NE(log.find("Audio : sound is off: "), std::string::npos) << log;
    EXPECT_EQ(ReadText(dir.File("output.txt")), "");
    EXPECT_NE(log.find("Zarn2: playing the input script \"road.txt\""), std::string::npos) << log;
    EXPECT_NE(log.find("Zarn2: " + frames + " frames run"), std::string::npos) << log;
    EXPECT_NE(log.find("Zarn2: the run ends in play on level 32 \"ruins\""), std::string::npos) << log;
    // The character made on the road was saved to the roster folder.
    EXPECT_EQ(platform::ListFiles(dir.File("roster"), "tq_*.pc").size(), 1u);
    // The last frame is the first level: its lit backdrop, and the made
    // character standing on it.
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(dir.File("snapshot0.tga")));
    int lit = 0;
    int character = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint16_t pixel = image.Pixel(x, y);
            const uint32_t red = testsupport::Red1555(pixel);
            const uint32_t green = testsupport::Green1555(pixel);
            const uint32_t blue = testsupport::Blue1555(pixel);
            if (red + green + blue > 4) ++lit;
            // The made character's skin (figure 40, variant 1) is red,
            // dimmed by the level's light.
            if (red > 8 && red > 3 * (green + 1) && red > 3 * (blue + 1)) ++character;
        }
    }
    EXPECT_GT(lit, 800 * 600 * 3 / 4);
    EXPECT_GT(character, 1000);
    // Right side up: the game bar's gold frame stands in the lower left
    // corner, and nothing of it in the upper left.
    const auto goldIn = [&image](uint32_t top) {
        int gold = 0;
        for (uint32_t y = top; y < top + 80; ++y) {
            for (uint32_t x = 0; x < 220; ++x) {
                const uint16_t pixel = image.Pixel(x, y);
                if (testsupport::Red1555(pixel) > 20 && testsupport::Green1555(pixel) > 15 &&
                    testsupport::Blue1555(pixel) < 14) {
                    ++gold;
                }
            }
        }
        return gold;
    };
    EXPECT_GT(goldIn(520), 500);
    EXPECT_LT(goldIn(0), 50);
}

TEST(zrn2mainTest, SecondInstanceSaysSoEndsWithMinusOneAndKeepsTheRunningLog) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
    platform::InstanceLock running;
    ASSERT_EQ(running.Acquire(dir.File("zarn2.lock")), platform::LockResult::ACQUIRED);
    ASSERT_TRUE(forge::WriteTextFile(dir.File("debug.txt"), "first instance line\n"));
    EXPECT_EQ(RunGame(dir, {"+nomovie"}), -1);
    const std::string log = ReadText(dir.File("debug.txt"));
    EXPECT_EQ(log.rfind("first instance line\nCannot run multiple instances of the game.\n", 0), 0u) << log;
    EXPECT_NE(ReadText(dir.File("output.txt")).find("Another game is running in the data folder " + dir.Path()),
              std::string::npos);
}

// The start-ups that cannot go on say why on the console (and in a box in
// a window) and end with 1.
TEST(zrn2mainTest, AStartThatCannotGoOnSaysWhyAndEndsWithOne) {
    struct Case {
        const char* what;
        bool dataFolder;
        const char* settings;
        std::vector<std::string> arguments;
        const char* said;
    };
    const Case cases[] = {
        {"no data folder at all", false, nullptr, {}, "is not the game's data folder: its string table \"sfDat.dat\""},
        {"no install key", true, "[platform]\nvideo = headless\n", {}, "Zarn 2: The game is not installed"},
        {"a wrong command line", true, nullptr, {"+server", "word"}, "The command line cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        if (c.dataFolder) {
            ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
        }
        if (c.settings != nullptr) {
            ASSERT_TRUE(forge::WriteTextFile(dir.File("zarn2.ini"), c.settings));
        }
        EXPECT_EQ(RunGame(dir, c.arguments), 1);
        EXPECT_NE(ReadText(dir.File("output.txt")).find(c.said), std::string::npos) << ReadText(dir.File("output.txt"));
        EXPECT_FALSE(platform::PathExists(dir.File("zarn2.lock")));
    }
}

// A data folder the game may not write its lock into (as an installed,
// read-only folder) still runs: the lock goes into the folder the game
// writes to, and is gone when the game ends.
TEST(zrn2mainTest, AFolderWithoutRoomForTheLockRunsWithTheLockWhereTheGameMayWrite) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
    ASSERT_TRUE(platform::MakeDirectory(dir.File("zarn2.lock")));
    const std::string generated = dir.File("generated");
    std::vector<std::string> command = {ZRN2MAIN_PATH, "+nomovie"};
    std::vector<std::string> environment = HEADLESS;
    environment.push_back("ZARN2_GENERATED=" + generated);
    EXPECT_EQ(testsupport::RunProcess(command, dir.Path(), environment, dir.File("output.txt")), 0)
        << ReadText(dir.File("output.txt"));
    EXPECT_NE(ReadText(dir.File("debug.txt")).find("Zarn2: 300 frames run"), std::string::npos);
    EXPECT_TRUE(platform::ListFiles(generated, "zarn2-*.lock").empty());
}

// Ctrl+C or SIGTERM ends the run through the game's own exit: its log and
// its movie status are written and its lock file is gone.
TEST(zrn2mainTest, ASignalEndsTheRunThroughTheGamesOwnExit) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testsupport::TempDir dir;
        ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
        testsupport::GameProcess game;
        ASSERT_TRUE(game.Start(ZRN2MAIN_PATH, dir.Path(), {"+nomovie"}));
        ASSERT_TRUE(game.AwaitLine("CMainMenuInterface: the main menu opens.", 60));
        ASSERT_TRUE(game.Signal(signal));
        EXPECT_EQ(game.AwaitExit(60), 0);
        EXPECT_TRUE(game.Logged("Zarn2: signal " + std::to_string(signal) + " asks the game to end."));
        EXPECT_FALSE(platform::PathExists(dir.File("zarn2.lock")));
        EXPECT_EQ(ReadText(dir.File("mstat.cfg")).size(), 60u);
    }
}

}  // namespace
