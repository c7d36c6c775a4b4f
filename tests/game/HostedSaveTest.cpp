// The host's saved games of a network session, through the game object's
// frames on a fixture level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameLayout.h"
#include "net/session/eNetState.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "core/SaveGameRecords.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "game/CSystem.h"
#include "world/clOBJECTSTATEMGR.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/frontend/cFrontEndHost.h"
#include "tests/game/RosterCopyFiles.h"
#include "tests/game/SessionLevelFixture.h"
#include "tests/support/LogCapture.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/saves/GameSaveWriter.h"
#include "world/CRandomDungeon.h"
#include "world/sRandomDungeonState.h"

namespace {

using testsupport::Contents;
using testsupport::RecordOf;

// Puts a named party on the hosted level. The base set-up runs first and NameParty after it, so a
// test starts with characters that already have their names.
class HostedSaveTest : public testsupport::HostedLevelFixture {
protected:
    void SetUp() override {
        testsupport::HostedLevelFixture::SetUp();
        NameParty();
    }
    // Gives a reference to the live character, so an assignment such as Member(0).gold = 4321
    // changes the game itself and not a copy.
    CPlayerCharacter& Member(size_t k) { return Character(k); }
};

// Both files are written from the same character, one in the roster folder and one, marked, in its
// mp folder under another number. The save must make its copy as number 1, after the roster file,
// and not reuse number 7.
TEST_F(HostedSaveTest, ANetworkSaveWritesTheCopyUnderTheRosterFilesNameEvenBesideAMarkedCopy) {
    testsupport::EmptyRosterFolders();
    testsupport::WriteRosterRecord("./roster/tq_0000000001.pc", Member(0));
    testsupport::WriteRosterRecord("./roster/mp/tq_0000000007.pc", Member(0), true);
    // Read before the save, so the later comparison shows that the marked copy kept its bytes.
    const std::string marked = Contents("./roster/mp/tq_0000000007.pc");
    // Changed after both files are on disk, so the expected copy is the record of the character as
    // it now stands in the game.
    Member(0).gold = 4321;
    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    EXPECT_EQ(Contents("./roster/mp/tq_0000000001.pc"), RecordOf(Member(0)));
    EXPECT_EQ(Contents("./roster/mp/tq_0000000007.pc"), marked);
    EXPECT_EQ(ListSaves("./mpsaves").size(), 1u);
}

// The snapshot a rejoining player is sent carries the object states of the
// game beside the save, every level's, and leaves neither file behind; the
// game goes on with its own state file.
TEST_F(HostedSaveTest, ARejoinsSnapshotCarriesTheGamesObjectStatesAndLeavesNoFileBehind) {
    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    const std::string ownStates = GetObjectStateManager().GetPath();
    // The object states live in a file named after the last save. The rest of the test relies on
    // this path being the game's own state file.
    ASSERT_EQ(ownStates, StatePathOf(SavePath("./mpsaves", game.GetLastSaveName())));
    // Another level of the session holds an object the party changed.
    const size_t changed = static_cast<size_t>(2 * GetObjectStateManager().GetSlotSize() + 11);
    // The byte is changed in the file and not through the manager, at 11 bytes past two whole
    // slots. Finding 0x5C there in the snapshot shows that the snapshot takes in what the state
    // file holds for other levels.
    std::string stateFile = Contents(ownStates);
    ASSERT_EQ(stateFile.size(), static_cast<size_t>(clOBJECTSTATEMGR::FILE_SIZE));
    stateFile[changed] = '\x5C';
    ASSERT_TRUE(platform::WriteWholeFile(ownStates, stateFile));

    std::string name;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> states;
    ASSERT_TRUE(TakeSessionSnapshot(name, bytes, states));
    EXPECT_FALSE(bytes.empty());
    ASSERT_EQ(states.size(), static_cast<size_t>(clOBJECTSTATEMGR::FILE_SIZE));
    EXPECT_EQ(states[changed], 0x5C);
    // The snapshot hands back the name it was saved under, which is what lets the test look for
    // leftovers of both the save and its state file.
    EXPECT_FALSE(platform::PathExists(SavePath("./mpsaves", name)));
    EXPECT_FALSE(platform::PathExists(StatePathOf(SavePath("./mpsaves", name))));
    EXPECT_EQ(ListSaves("./mpsaves").size(), 1u);
    // Were the manager left on the snapshot's path, the game would go on with a state file that no
    // longer exists.
    EXPECT_EQ(GetObjectStateManager().GetPath(), ownStates);
}

}  // namespace

namespace {

constexpr int32_t FLAG_KIND = 2;
constexpr uint32_t FADE_HURRY_MS = 190;

// A failed read is recorded as a test failure but does not stop the test; the caller still gets a
// vector.
std::vector<uint8_t> ReadAll(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
    return {bytes.begin(), bytes.end()};
}

// Adds loading to the saving fixture: a load through the message queue, and helpers that lead from
// the last save's name to its number and path.
class HostedLoadTest : public HostedSaveTest {
protected:
    // The observer is set after the base set-up. Each call of it moves the clock on by 190 ms, so
    // the fades do not have to be waited out.
    void SetUp() override {
        HostedSaveTest::SetUp();
        // The loading screen's fades run their frames against the clock.
        clock.observer = [this](int) { clock.Sleep(FADE_HURRY_MS); };
    }
    // The lobby's load step, as the hub takes it in the next frame.
    void Load(uint32_t number) {
        // Posting only queues the message; the Step after it runs the frame that handles it. A
        // test can therefore check the world as soon as Load returns.
        queue.PostMessage(ADDRESS_MULTIPLAYER_SCREEN, 3, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME,
                          static_cast<int32_t>(number), 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
        Step();
    }
    // The load message carries a number while the game remembers a file name, so the name is
    // parsed back.
    uint32_t LastSaveNumber() {
        uint32_t number = 0;
        EXPECT_TRUE(ParseSaveFileName(game.GetLastSaveName(), number));
        return number;
    }
    // Follows the newest save, so a test that needs an earlier one must keep the path before it
    // saves again.
    std::string LastSavePath() { return SavePath("./mpsaves", game.GetLastSaveName()); }
};

TEST_F(HostedLoadTest, TheHostLoadsTheSessionsSaveBackAsItWasAndSavesItAgainByteForByte) {
    // The campaign state has to exist before a site in it can be changed.
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(777));
    spRandomWorld->sites[2].deepestLevel = 3;
    host->levelDifficulty = 40;
    host->levelSeed = 99;
    Member(0).gold = 321;
    Member(2).SetHitPoints(3);
    game.GetGameMaster()->SetGameFlag("BRIDGE", FLAG_KIND, 4);
    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    const uint32_t number = LastSaveNumber();
    const std::string path = LastSavePath();
    const std::vector<uint8_t> first = ReadAll(path);

    // The session plays on.
    Member(0).gold = 5;
    // The played-on values differ from the saved ones: gold 321 becomes 5, hit points 3 become 9,
    // the flag 4 becomes 1, difficulty 40 becomes 7. Only a load that restores them can pass the
    // checks below.
    Member(2).SetHitPoints(9);
    game.GetGameMaster()->SetGameFlag("BRIDGE", FLAG_KIND, 1);
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(1));
    host->levelDifficulty = 7;
    host->levelSeed = 1;

    testsupport::LogCapture log;
    Load(number);
    EXPECT_FALSE(log.Contains("Invalid save file.\n"));
    EXPECT_EQ(World().GetLevelId(), 42);
    EXPECT_EQ(Member(0).gold, 321u);
    EXPECT_EQ(Member(2).GetHitPoints(), 3);
    EXPECT_EQ(game.GetGameMaster()->GetGameFlag("BRIDGE", FLAG_KIND), 4);
    ASSERT_NE(spRandomWorld, nullptr);
    EXPECT_EQ(static_cast<uint32_t>(spRandomWorld->worldSeed), 777u);
    EXPECT_EQ(spRandomWorld->sites[2].deepestLevel, 3);
    // The host's own difficulty stays at the saved 40, while the game state's is 40 + 18 = 58.
    // Keeping the two apart lets the next save write 40 again.
    EXPECT_EQ(host->levelDifficulty, 40);
    EXPECT_EQ(host->levelSeed, 99);
    // The first multiplayer map is harder by 18.
    EXPECT_EQ(GetGameState()->levelDifficulty, 58);
    // The host keeps its save.
    EXPECT_TRUE(platform::PathExists(path));
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);

    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    const std::vector<uint8_t> second = ReadAll(LastSavePath());
    // This must stop the test on a mismatch, because std::mismatch with three iterators reads as
    // many bytes from the second save as the first one has.
    ASSERT_EQ(second.size(), first.size());
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(differ.first == first.end()) << "first difference at byte " << differ.first - first.begin();
}

// Calls the front end's load directly instead of posting a message, so no frame is stepped before
// the checks.
TEST_F(HostedLoadTest, TheLobbysLoadOfTheChosenSaveGivesTheWorldAndTheGameMastersPartyOfTheSave) {
    Member(0).gold = 321;
    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    const uint32_t number = LastSaveNumber();
    Member(0).gold = 5;
    // The party is changed after the save, so finding four members again, in their old places,
    // shows that the load rebuilt it.
    ASSERT_TRUE(game.GetGameMaster()->GetParty().RemovePartyMember(members[3]));
    ASSERT_TRUE(GetFrontEndHost().LoadSavedGame(number));
    EXPECT_EQ(Member(0).gold, 321u);
    const CParty& party = game.GetGameMaster()->GetParty();
    ASSERT_EQ(party.memberCount, 4u);
    for (int place = 0; place < 4; ++place) EXPECT_EQ(party.GetMember(place), members[static_cast<size_t>(place)]);
}

TEST_F(HostedLoadTest, NetworkSavesOfEveryVersionLoadWithTheirLayouts) {
    // The passes share one game, so the seed, flag and file number are derived from the version.
    // Version 20 gives seed 5170, flag 20 and save 9020, and values left from an earlier pass
    // cannot satisfy a later one.
    for (uint32_t version : {20u, 25u, 36u, 37u, 38u}) {
        SCOPED_TRACE(version);
        forge::GameSaveFixture save;
        save.version = version;
        save.levelId = 42;
        save.multiplayer = 1;
        save.session.campaignSeed = 5150 + version;
        save.session.difficulty = 30;
        save.flags = {{FLAG_KIND, "VERSION", static_cast<int8_t>(version)}};
        const uint32_t number = 9000 + version;
        ASSERT_TRUE(forge::WriteGameSaveFiles("./mpsaves", number, save));
        testsupport::LogCapture log;
        Load(number);
        EXPECT_FALSE(log.Contains("Invalid save file.\n"));
        EXPECT_EQ(World().GetLevelId(), 42);
        EXPECT_EQ(game.GetGameMaster()->GetGameFlag("VERSION", FLAG_KIND), static_cast<int32_t>(version));
        ASSERT_NE(spRandomWorld, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(spRandomWorld->worldSeed), 5150 + version);
        // The save's difficulty 30 plus the first map's 18.
        EXPECT_EQ(GetGameState()->levelDifficulty, 48);
    }
}

// A network save damaged in its session's part, or a save of the wrong kind.
struct DamagedNetworkSave {
    // Also becomes the test's name, once everything but letters and digits is dropped.
    const char* what;
    // Changes to the sound save's bytes.
    std::function<void(std::vector<uint8_t>&)> damage;
    // Text the log must contain; it may be just part of a line.
    const char* line;
};

// The session's part follows the header, the level id and the flag.
constexpr size_t SECTION = save_layout::HEADER_SIZE + 4 + 1;

// The first case keeps only 10 bytes of the session's part. The second overwrites the byte 4 into
// that part. The third clears the byte just before it, the multiplayer flag that follows the level
// id.
const DamagedNetworkSave DAMAGED_NETWORK_SAVES[] = {
    {"cut in the session's part", [](std::vector<uint8_t>& bytes) { bytes.resize(SECTION + 10); },
     "NETWORK: LoadFile(): Failed to read current level from file!\n"},
    {"a dungeon outside the campaign", [](std::vector<uint8_t>& bytes) { bytes[SECTION + 4] = 20; },
     "is not a level of the campaign"},
    {"a single-player save", [](std::vector<uint8_t>& bytes) { bytes[SECTION - 1] = 0; },
     "Single Player Save Game in a Multiplayer Game!\n"},
};

// Each case ends the session, so each has a game of its own.
class DamagedNetworkSaveTest : public HostedLoadTest, public testing::WithParamInterface<DamagedNetworkSave> {};

// Takes the message path. The log must hold both the case's own reason and the general refusal.
TEST_P(DamagedNetworkSaveTest, IsRefusedAndTheGameGoesBackToTheMainMenu) {
    forge::GameSaveFixture save;
    save.levelId = 42;
    save.multiplayer = 1;
    std::vector<uint8_t> bytes = forge::WriteGameSave(save);
    GetParam().damage(bytes);
    const std::string path = SavePath("./mpsaves", SaveFileName(1234));
    ASSERT_TRUE(forge::WriteFile(path, bytes));
    testsupport::LogCapture log;
    Load(1234);
    EXPECT_TRUE(log.Contains(GetParam().line));
    EXPECT_TRUE(log.Contains("Invalid save file.\n"));
    // Load has already run one frame; the main menu is looked for after a second.
    Step();
    // Never half-loaded: the game is back at the main menu with no level
    // and no session.
    EXPECT_NE(game.GetMainMenu(), nullptr);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(World().GetLevelId(), 0);
    EXPECT_EQ(system.networkObject, nullptr);
}

// The same damage by the lobby's direct call, which reports the refusal by returning false. Here
// the new main menu must also be dimmed under an active notice.
TEST_P(DamagedNetworkSaveTest, IsRefusedToTheLobbyAndTheGameGoesBackToAMainMenuOfItsOwn) {
    forge::GameSaveFixture save;
    save.levelId = 42;
    save.multiplayer = 1;
    std::vector<uint8_t> bytes = forge::WriteGameSave(save);
    GetParam().damage(bytes);
    ASSERT_TRUE(forge::WriteFile(SavePath("./mpsaves", SaveFileName(1234)), bytes));
    testsupport::LogCapture log;
    EXPECT_FALSE(GetFrontEndHost().LoadSavedGame(1234));
    EXPECT_TRUE(log.Contains(GetParam().line));
    EXPECT_TRUE(log.Contains("Invalid save file.\n"));
    // The refusal returns before any frame has run, so one is stepped before the menu is checked.
    Step();
    ASSERT_NE(game.GetMainMenu(), nullptr);
    // The menu tells why under its notice.
    ASSERT_NE(game.GetMainMenu()->GetNotice(), nullptr);
    EXPECT_TRUE(game.GetMainMenu()->GetNotice()->IsActive());
    EXPECT_TRUE(game.GetMainMenu()->IsDimmed());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(World().GetLevelId(), 0);
    EXPECT_EQ(system.networkObject, nullptr);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// "cut in the session's part" becomes "cutinthesessionspart", so two descriptions must differ in
// more than spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedNetworkSaveTest, testing::ValuesIn(DAMAGED_NETWORK_SAVES),
                         [](const testing::TestParamInfo<DamagedNetworkSave>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
                             }
                             return name;
                         });

}  // namespace
