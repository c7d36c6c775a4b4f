// A network session of two game programs on this machine, headless, over
// loopback, each in a folder of its own and driven only by its input script:
// host and joiner meet in the lobby and start as the two-machine session
// does, on a network level whose stairs lead down into the random dungeon.
// The host's party takes the stairs; both machines make the campaign's
// first dungeon level from the host's campaign seed and the level seed of
// the host's level change, load it and run the game again. The two programs
// share one user's cache folder, as games on one machine do, and each
// generates into the folder of its own data folder there. Both stand on the
// same level: the same depth of the same dungeon from the same seeds, and
// the same tiles, collision, markers, encounters and strings, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/LevelInfo.h"
#include "platform/fs/File.h"
#include "platform/fs/FolderKey.h"
#include "tests/game/LobbyScripts.h"
#include "tests/net/engine/FreePort.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/GameProcess.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MarkerRecords.h"
#include "world/markers/MarkerMapLayout.h"

namespace {

using testsupport::GameProcess;
using lobbyscripts::GUEST_CHOOSES_CORVIN;
using lobbyscripts::GUEST_JOINS;
using lobbyscripts::HOST_GIVES_SLOT_TWO;
using lobbyscripts::HOST_OPENS_LOBBY;

constexpr const char* SCRIPT_FILE = "session.txt";
constexpr int STEP_SECONDS = 120;
// The cheat keys, for the screenshot key (Ctrl+C).
constexpr const char* CHEATS = "cheatkeys 1\n";
// What each machine logs once the party stands in the dungeon.
constexpr const char* DUNGEON_LINE = "CGame: the party stands on depth ";
// The files of the generated level, under the generated-files folder: the
// grid of tiles, the world map, the collision map, the marker map (its
// things, items, start points and encounters) and the strings (which the
// demo's tiles leave empty).
struct GeneratedFile {
    const char* path;
    bool mayBeEmpty;
};
constexpr GeneratedFile GENERATED_FILES[] = {{"Data/Rand/randmap.txt", false},
                                             {"Data/WMD/rand.wmd", false},
                                             {"Data/LCM/rand.lcm", false},
                                             {"Data/LMM/rand.lmm", false},
                                             {"Data/STR/rand.str", true}};

// The level a new network game starts on and the level whose maps it uses.
constexpr const char* NETWORK_LEVEL = "mp_swruins";
constexpr const char* GROUND_LEVEL = "swruins";
// The stairs' model number: their figure less 80.
constexpr uint32_t STAIRS_MODEL = forge::DEMO_STAIRS_FIGURE - 80;
// The campaign's first dungeon, which the stairs lead into.
constexpr const char* FIRST_DUNGEON = "0";
// The stairs show from as far as the screen reaches, untinted and untrapped.
constexpr uint32_t SHOWN_RADIUS = 1200;
constexpr uint32_t UNTINTED = 0xFFFFFFFFu;
constexpr uint8_t NO_TRAP = 0xFF;

// The host: once the main menu is up, Multiplayer, Create, the game's and
// the player's names, New. In the lobby, once the joiner is there: slot 2's
// lock open, slot 2's player button, the player list's second row (the
// joiner), Choose. Once the joiner's character is in slot 2: slot 2's view,
// the sheet's Close, the review's Yes, Start. Once the game runs: a click
// on the stairs (the camera looks at the party's leader at the start, and
// the stairs stand 150 to its west). Once the party stands in the dungeon
// and the game runs again: a screenshot; once the joiner has left, the
// window closes.
const std::string HOST_SCRIPT =
    std::string(HOST_OPENS_LOBBY) +
    "+1 await NETWORK: player Guest (127.0.0.2) joined.\n" +
    HOST_GIVES_SLOT_TWO +
    "+1 await MPLAYER: slot 2 holds the character Corvin of Guest.\n"
    "+10 click left 167 281\n"
    "+30 click left 410 541\n"
    "+20 click left 323 347\n"
    "+20 click left 712 552\n"
    "+1 await NETWORK: state 39\n"
    "+60 click left 185 250\n"
    "+1 await CGame: the party stands on depth \n"
    "+1 await NETWORK: state 39\n"
    "+60 key LCONTROL down\n"
    "+1 press C\n"
    "+2 key LCONTROL up\n"
    "+1 await NETWORK: player Guest (127.0.0.2) left.\n"
    "+10 close\n";

// The joiner: once the main menu is up, Multiplayer, Join, the player's
// name, the host's address, Connect once the search is over. In the lobby,
// once slot 2 is its own: slot 2's character button, the eighth row of the
// list (Corvin), Choose. Once the party stands in the dungeon and the game
// runs again: a screenshot, and the window closes.
const std::string JOINER_SCRIPT =
    std::string(GUEST_JOINS) +
    GUEST_CHOOSES_CORVIN +
    "+1 await NETWORK: state 39\n"
    "+1 await CGame: the party stands on depth \n"
    "+1 await NETWORK: state 39\n"
    "+60 key LCONTROL down\n"
    "+1 press C\n"
    "+2 key LCONTROL up\n"
    "+30 close\n";

// The network level: the party's start point 0 on the floor of the room
// unit and, 150 to its west, stairs down into the campaign's first dungeon.
bool WriteStairsLevel(const std::string& folder) {
    forge::LevelFilesDesc level = forge::MakeSmallLevel(NETWORK_LEVEL);
    sMarkerRecord stairs = forge::MakeItemMarker({50, 150, 0}, MARKER_ITEM_TRANSPORTER, STAIRS_MODEL, 2);
    stairs.SetU8(marker_map_layout::TRANSPORTER_LEVEL, static_cast<uint8_t>(RANDOM_LEVEL));
    stairs.SetText(marker_map_layout::TRANSPORTER_START, 2, FIRST_DUNGEON);
    stairs.SetU32(marker_map_layout::MARKER_RADIUS, SHOWN_RADIUS);
    stairs.SetU8(marker_map_layout::ITEM_TRAP, NO_TRAP);
    stairs.SetU32(marker_map_layout::ITEM_TINT, UNTINTED);
    level.markers = {forge::MakeActorStartMarker({200, 150, 0}, 0, 0), stairs};
    level.encounters.clear();
    forge::LevelFilesDesc ground = level;
    ground.name = GROUND_LEVEL;
    return forge::WriteLevelFiles(folder, level) && forge::WriteLevelFiles(folder, ground);
}

// A game program in a folder of its own with the demo data, the stairs'
// level, the cheats and its input script, with the user's cache folder.
struct Machine {
    testsupport::TempDir folder;
    GameProcess game;

    bool Start(int32_t port, const std::string& script, const std::string& cache,
               const std::vector<std::string>& settings) {
        if (!testsupport::CopyDemoFolder(folder.Path()) || !WriteStairsLevel(folder.Path()) ||
            !forge::WriteTextFile(folder.File("data/cheats.txt"), CHEATS) ||
            !forge::WriteTextFile(folder.File(SCRIPT_FILE), script)) {
            return false;
        }
        std::vector<std::string> environment = {"ZARN2_PORT=" + std::to_string(port),
                                                std::string("ZARN2_INPUT=") + SCRIPT_FILE,
                                                "XDG_CACHE_HOME=" + cache};
        environment.insert(environment.end(), settings.begin(), settings.end());
        return game.Start(ZRN2MAIN_PATH, folder.Path(), {"+nomovie"}, environment);
    }
    // A file the program generated, from its data folder's own folder in
    // the cache.
    std::string Generated(const std::string& cache, const char* file) const {
        std::string bytes;
        const std::string path = cache + "/zarn2/" + platform::FolderKey(folder.Path()) + "/" + file;
        EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
        return bytes;
    }
};

// The lines of the log that begin with the text.
std::vector<std::string> LinesOf(const std::string& log, const std::string& text) {
    std::istringstream lines(log);
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(text, 0) == 0) found.push_back(line);
    }
    return found;
}

// The screenshot shows a level: the 800 x 600 frame holds more than the
// backdrop's one colour above the game bar.
void ExpectLevelScreenshot(const testsupport::TempDir& folder) {
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(folder.File("snapshot0.tga"))) << folder.Path();
    ASSERT_EQ(image.width, 800u);
    ASSERT_EQ(image.height, 600u);
    int differing = 0;
    const uint16_t corner = image.Pixel(10, 10);
    for (uint32_t y = 0; y < 500; y += 10) {
        for (uint32_t x = 0; x < 800; x += 10) differing += image.Pixel(x, y) != corner ? 1 : 0;
    }
    EXPECT_GT(differing, 50) << folder.Path();
}

TEST(DungeonSessionTest, ThePartyTakesTheStairsIntoTheSameDungeonLevelOnBothMachines) {
    const int32_t port = nettest::FreeGamePort();
    ASSERT_GT(port, 0);
    const testsupport::TempDir cache;
    Machine host;
    Machine joiner;
    const auto logs = [&host, &joiner] { return "host:\n" + host.game.Log() + "\njoiner:\n" + joiner.game.Log(); };

    ASSERT_TRUE(host.Start(port, HOST_SCRIPT, cache.Path(), {}));
    ASSERT_TRUE(host.game.AwaitLine("NETWORK: state 3\n", STEP_SECONDS)) << logs();
    ASSERT_TRUE(joiner.Start(port, JOINER_SCRIPT, cache.Path(), {"ZARN2_ADDRESS=127.0.0.2"}));
    ASSERT_TRUE(host.game.AwaitLine(DUNGEON_LINE, STEP_SECONDS)) << logs();
    ASSERT_TRUE(joiner.game.AwaitLine(DUNGEON_LINE, STEP_SECONDS)) << logs();
    ASSERT_TRUE(host.game.AwaitLine("NETWORK: player Guest (127.0.0.2) left.", STEP_SECONDS)) << logs();
    EXPECT_EQ(host.game.AwaitExit(STEP_SECONDS), 0) << logs();
    EXPECT_EQ(joiner.game.AwaitExit(STEP_SECONDS), 0) << logs();

    // The same depth of the same dungeon, from the same seeds: the joiner's
    // campaign is the one of the seed the host sent from the lobby.
    const std::vector<std::string> hostLevel = LinesOf(host.game.Log(), DUNGEON_LINE);
    const std::vector<std::string> joinerLevel = LinesOf(joiner.game.Log(), DUNGEON_LINE);
    ASSERT_EQ(hostLevel.size(), 1u) << logs();
    EXPECT_EQ(joinerLevel, hostLevel) << logs();
    std::smatch seed;
    ASSERT_TRUE(std::regex_search(hostLevel[0], seed, std::regex("depth 0 of [234] of dungeon 0, 6 x 6 tiles, of the "
                                                                 "campaign of seed ([0-9]+) and the level seed")))
        << hostLevel[0];
    EXPECT_EQ(LinesOf(joiner.game.Log(), "NETWORK: the campaign of seed "),
              std::vector<std::string>{"NETWORK: the campaign of seed " + seed[1].str() + "."})
        << logs();

    // Each machine generated the level itself, and the same level; the
    // grid names the campaign's seed.
    for (const GeneratedFile& file : GENERATED_FILES) {
        const std::string made = host.Generated(cache.Path(), file.path);
        EXPECT_TRUE(file.mayBeEmpty || !made.empty()) << file.path;
        EXPECT_TRUE(made == joiner.Generated(cache.Path(), file.path))
            << file.path << " differs between the machines";
    }
    const auto campaignSeed = static_cast<int32_t>(std::stoul(seed[1].str()));
    const std::string grid = host.Generated(cache.Path(), GENERATED_FILES[0].path);
    EXPECT_NE(grid.find("seed: " + std::to_string(campaignSeed) + ","), std::string::npos) << grid;

    // The host's game ran again once the joiner, loaded, reported ready.
    EXPECT_EQ(LinesOf(host.game.Log(), "NETWORK: state 39").size(), 2u) << logs();
    EXPECT_EQ(LinesOf(joiner.game.Log(), "NETWORK: state 19").size(), 2u) << logs();
    for (const Machine* machine : {&host, &joiner}) {
        EXPECT_FALSE(machine->game.Logged(" Random World not found")) << logs();
        EXPECT_FALSE(machine->game.Logged("LoadLevel() failed")) << logs();
        ExpectLevelScreenshot(machine->folder);
    }
}

}  // namespace
