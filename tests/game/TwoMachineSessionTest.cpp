// A network session of two game programs on this machine, headless, over
// loopback, each driven only by its input script on the demo folder: the
// host creates a game on the create-game screen, the joiner types the
// host's address on the server select screen and joins; in the lobby the
// host unlocks slot 2 and gives it to the joiner, the joiner chooses one of
// the demo's network characters for it (uploaded to the host), the host
// looks at it, accepts it (which locks the slot) and starts; both start with
// the same characters of the same ids in the slots, load the network level
// with the same parameters and run the game; the level's pack of wolves
// stands on both machines, notices the party and the fight begins on the
// host, and its blows land alike on both machines. Once the fight is over
// the host falls silent for a while: the joiner loses it, reconnects and
// rejoins from the host's snapshot; the host saves the game under a typed
// name, and sees the joiner leave. The session's lines of both debug logs are
// compared with reviewed golden files.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/game/LobbyScripts.h"
#include "tests/net/engine/FreePort.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "ui/cFont.h"

namespace {

using testsupport::GameProcess;
using lobbyscripts::GUEST_CHOOSES_CORVIN;
using lobbyscripts::GUEST_JOINS;
using lobbyscripts::HOST_GIVES_SLOT_TWO;
using lobbyscripts::HOST_OPENS_LOBBY;

constexpr const char* HOST_GOLDEN = ZARN_SESSION_DIR "/two_machines.host.golden";
constexpr const char* JOINER_GOLDEN = ZARN_SESSION_DIR "/two_machines.joiner.golden";
constexpr const char* SCRIPT_FILE = "session.txt";
// How long one step of the session may take on a busy machine.
constexpr int STEP_SECONDS = 120;
// How long the fight may take until the first blow reaches the joiner.
constexpr int FIGHT_SECONDS = 300;
// What the debug log says of each blow that lands on a character.
constexpr const char* DAMAGE_LINE = " taking damage ";

// The game bar's clock window at the foot of the screen, and the sun's
// colour.
constexpr testsupport::PictureArea CLOCK_WINDOW{111, 600 - 84 + 20, 45, 42};
const uint16_t SUN_YELLOW = MakeColor16(255, 208, 64);

// The cheat keys, for the screenshot key (Ctrl+C).
constexpr const char* CHEATS = "cheatkeys 1\n";

// The host: once the main menu is up, Multiplayer, Create, the game's and
// the player's names, New. In the lobby, once the joiner is there: slot 2's
// lock open, slot 2's player button, the player list's second row (the
// joiner), Choose. Once the joiner's character is in slot 2: a screenshot,
// slot 2's view, the sheet's Close, the review's Yes (the slot locks),
// Start. Once the game runs, the wolves by the start notice the party and
// the fight goes on for twelve seconds of play (the wolves' first turns, hit
// or miss as the host's dice fall); then the cheat key that fells the
// encounter's creatures (Backspace, with the cheat keys on). Once the joiner
// has left and is back in the running game: the game menu (Escape), Save, a
// name, Enter, Resume. Once the joiner has left again: the window closes.
const std::string HOST_SCRIPT =
    std::string(HOST_OPENS_LOBBY) +
    "+1 await NETWORK: player Guest (127.0.0.2) joined.\n" +
    HOST_GIVES_SLOT_TWO +
    "+1 await MPLAYER: slot 2 holds the character Corvin of Guest.\n"
    "+10 key LCONTROL down\n"
    "+1 press C\n"
    "+2 key LCONTROL up\n"
    "+10 click left 167 281\n"
    "+30 click left 410 541\n"
    "+20 click left 323 347\n"
    "+20 click left 712 552\n"
    "+1 await NETWORK: state 39\n"
    "+1200 key BACK down\n"
    "+1 key BACK up\n"
    "+1 await NETWORK: player Guest (127.0.0.2) left.\n"
    "+1 await NETWORK: state 39\n"
    "+120 press ESCAPE\n"
    "+30 click left 579 212\n"
    "+30 text Wolf ruins\n"
    "+10 press RETURN\n"
    "+60 click left 399 525\n"
    "+1 await NETWORK: player Guest (127.0.0.2) left.\n"
    "+10 close\n";

// The joiner: once the main menu is up, Multiplayer, Join, the player's
// name, the host's address, Connect once the search is over. In the lobby,
// once slot 2 is its own: a screenshot, slot 2's character button, the
// eighth row of the list (Corvin, the second of the demo's network
// characters), Choose. Once the game runs, in the fight with the wolves: a
// screenshot. Once the connection to the host was lost: the reconnect box's Accept. Once it runs the game again and the
// host's game menu has closed: the window closes.
const std::string JOINER_SCRIPT =
    std::string(GUEST_JOINS) +
    "+10 key LCONTROL down\n"
    "+1 press C\n"
    "+2 key LCONTROL up\n" +
    GUEST_CHOOSES_CORVIN +
    "+1 await NETWORK: state 39\n"
    "+180 key LCONTROL down\n"
    "+1 press C\n"
    "+2 key LCONTROL up\n"
    "+1 await Client missed heartbeat 3 in a row\n"
    "+100 click left 323 348\n"
    "+1 await NETWORK: state 39\n"
    "+1 await NETWORK: game message 64 from player 0\n"
    "+60 close\n";

// A game program in a folder of its own with the demo data, the cheats and
// its input script.
struct Machine {
    testsupport::TempDir folder;
    GameProcess game;

    bool Prepare(const std::string& script) {
        return testsupport::CopyDemoFolder(folder.Path()) && forge::WriteTextFile(folder.File("data/cheats.txt"), CHEATS) &&
               forge::WriteTextFile(folder.File(SCRIPT_FILE), script);
    }
    bool Start(int32_t port, const std::vector<std::string>& settings) {
        std::vector<std::string> environment = {"ZARN2_PORT=" + std::to_string(port),
                                                std::string("ZARN2_INPUT=") + SCRIPT_FILE};
        environment.insert(environment.end(), settings.begin(), settings.end());
        return game.Start(ZRN2MAIN_PATH, folder.Path(), {"+nomovie"}, environment);
    }
};

// The lines of a debug log that tell the session's course, in their order:
// the session's states, players and chat and the lobby's slots and start
// (a line repeated at once counts once); then the creatures the level's
// encounters placed and the kinds of game message that came from the other
// machine, each once (but for the moves and positions, which come as often
// as the frames, and what only some fights bring), since when they arrive
// depends on both machines' frames.
std::string Transcript(const std::string& log) {
    static const char* const KEPT[] = {"NETWORK: state ", "NETWORK: player ", "NETWORK: text: ", "MPLAYER: "};
    static const char* const PLACED[] = {"Number of monsters ", "grey wolf "};
    static const std::string FORWARDED = "NETWORK: game message ";
    static const char* const FRAME_BY_FRAME[] = {"33 ", "36 "};
    // What only some fights bring, as the host's dice fall: a dying member
    // stabilised.
    static const char* const BY_THE_DICE[] = {"50 "};
    std::istringstream lines(log);
    std::string transcript;
    std::string last;
    std::set<std::string> placed;
    std::set<std::string> forwarded;
    for (std::string line; std::getline(lines, line);) {
        bool creature = false;
        for (const char* prefix : PLACED) creature = creature || line.rfind(prefix, 0) == 0;
        if (creature) {
            placed.insert(line);
            continue;
        }
        if (line.rfind(FORWARDED, 0) == 0) {
            bool untold = false;
            for (const char* code : FRAME_BY_FRAME) untold = untold || line.compare(FORWARDED.size(), 3, code) == 0;
            for (const char* code : BY_THE_DICE) untold = untold || line.compare(FORWARDED.size(), 3, code) == 0;
            if (!untold) forwarded.insert(line);
            continue;
        }
        bool kept = false;
        for (const char* prefix : KEPT) kept = kept || line.rfind(prefix, 0) == 0;
        if (!kept || line == last) continue;
        transcript += line + "\n";
        last = line;
    }
    for (const std::string& line : placed) transcript += line + "\n";
    for (const std::string& line : forwarded) transcript += line + "\n";
    return transcript;
}

// The blows that landed on characters, in their order: who took how much and
// the hit points left.
std::vector<std::string> Blows(const std::string& log) {
    std::istringstream lines(log);
    std::vector<std::string> blows;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("player ", 0) == 0 && line.find(DAMAGE_LINE) != std::string::npos) blows.push_back(line);
    }
    return blows;
}

std::string Golden(const char* path) {
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(path, text)) << path;
    return text;
}

// The screenshot shows the lobby: its 800 x 600 frame, whose border panel
// (left of the slots, from top to bottom) has one colour, not the night
// around the frame.
void ExpectLobbyScreenshot(const testsupport::TempDir& folder) {
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(folder.File("snapshot0.tga"))) << folder.Path();
    ASSERT_EQ(image.width, 800u);
    ASSERT_EQ(image.height, 600u);
    const uint16_t frame = image.Pixel(130, 200);
    EXPECT_EQ(image.Pixel(130, 400), frame);
    EXPECT_EQ(image.Pixel(130, 500), frame);
    EXPECT_EQ(image.Pixel(400, 580), frame);
    EXPECT_NE(image.Pixel(60, 300), frame);
    EXPECT_NE(image.Pixel(750, 30), frame);
}

// The screenshot shows play with the game bar's clock: the sun in its
// window (the joiner's fight began as it arrived, at noon, and stops the
// clock there).
void ExpectClockShowsTheSun(const testsupport::TempDir& folder) {
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(folder.File("snapshot1.tga"))) << folder.Path();
    ASSERT_EQ(image.height, 600u);
    EXPECT_TRUE(testsupport::ShowsHue(image, CLOCK_WINDOW, SUN_YELLOW)) << folder.Path();
}

TEST(TwoMachineSessionTest, TwoProgramsMeetInTheLobbyAndStartTheSameGame) {
    const int32_t port = nettest::FreeGamePort();
    ASSERT_GT(port, 0);
    Machine host;
    Machine joiner;
    ASSERT_TRUE(host.Prepare(HOST_SCRIPT));
    ASSERT_TRUE(joiner.Prepare(JOINER_SCRIPT));
    const auto logs = [&host, &joiner] { return "host:\n" + host.game.Log() + "\njoiner:\n" + joiner.game.Log(); };

    ASSERT_TRUE(host.Start(port, {}));
    ASSERT_TRUE(host.game.AwaitLine("NETWORK: state 3\n", STEP_SECONDS)) << logs();
    ASSERT_TRUE(joiner.Start(port, {"ZARN2_ADDRESS=127.0.0.2"}));

    ASSERT_TRUE(host.game.AwaitLine("MPLAYER: slot 2 holds the character Corvin of Guest.", STEP_SECONDS)) << logs();
    ASSERT_TRUE(host.game.AwaitLine("NETWORK: state 39\n", STEP_SECONDS)) << logs();
    ASSERT_TRUE(joiner.game.AwaitLine("NETWORK: state 39\n", STEP_SECONDS)) << logs();
    ASSERT_TRUE(joiner.game.AwaitLine(DAMAGE_LINE, FIGHT_SECONDS)) << logs();
    // The fight ends on both machines: the host takes the encounter away and
    // the joiner follows the host's encounter list.
    ASSERT_TRUE(host.game.AwaitLine("removing encounter from gamemaster 2nd removeencounter", STEP_SECONDS)) << logs();
    ASSERT_TRUE(joiner.game.AwaitLine("removing encounter from gamemaster sync encounter list", STEP_SECONDS)) << logs();
    // The host falls silent until the joiner has given it up.
    ASSERT_TRUE(host.game.Pause());
    const bool lost = joiner.game.AwaitLine("Client missed heartbeat 3 in a row", STEP_SECONDS);
    ASSERT_TRUE(host.game.Resume());
    ASSERT_TRUE(lost) << logs();
    ASSERT_TRUE(host.game.AwaitLine("NETWORK: player Guest (127.0.0.2) left.", STEP_SECONDS)) << logs();
    EXPECT_EQ(joiner.game.AwaitExit(STEP_SECONDS), 0) << logs();
    EXPECT_EQ(host.game.AwaitExit(STEP_SECONDS), 0) << logs();

    // The host's save after the rejoin's snapshot: the game and its object
    // states (the snapshot's state file is gone, not the game's).
    EXPECT_EQ(platform::ListFiles(host.folder.File("mpsaves"), "*.sav").size(), 1u);
    EXPECT_EQ(platform::ListFiles(host.folder.File("mpsaves"), "*.sav.sta").size(), 1u);
    EXPECT_FALSE(host.game.Logged("CopyStateFile : Unable to open")) << logs();

    // The host rolled the fight; every blow the joiner saw landed on the same
    // character for the same damage on the host, in the same order (the host
    // fought on after the joiner left).
    const std::vector<std::string> hostBlows = Blows(host.game.Log());
    const std::vector<std::string> joinerBlows = Blows(joiner.game.Log());
    ASSERT_FALSE(joinerBlows.empty()) << logs();
    ASSERT_GE(hostBlows.size(), joinerBlows.size()) << logs();
    EXPECT_EQ(std::vector<std::string>(hostBlows.begin(), hostBlows.begin() + joinerBlows.size()), joinerBlows)
        << logs();

    ExpectLobbyScreenshot(host.folder);
    ExpectLobbyScreenshot(joiner.folder);
    ExpectClockShowsTheSun(joiner.folder);
    const std::string hostTranscript = Transcript(host.game.Log());
    const std::string joinerTranscript = Transcript(joiner.game.Log());
    EXPECT_EQ(hostTranscript, Golden(HOST_GOLDEN)) << "the host's transcript of this run:\n" << hostTranscript;
    EXPECT_EQ(joinerTranscript, Golden(JOINER_GOLDEN)) << "the joiner's transcript of this run:\n"
                                                       << joinerTranscript;
}

}  // namespace
