/*
 * Checks what the session layer reads from and writes to files, and how it packs a file for
 * sending. Each test writes a small file under a relative name in a temporary folder, lets the
 * kick list, the save section or the roster search read it, and compares the result with the bytes
 * or values expected. The campaign tests work on the global spRandomWorld, which must be created
 * before a section is saved or loaded and is freed after each test. Several cases damage the input
 * on purpose and check that the values already in place stay as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteWriter.h"
#include "core/cFileHandle.h"
#include "core/sGameState.h"
#include "net/session/FindInFiles.h"
#include "net/session/NetCompressed.h"
#include "net/session/NetSaveSection.h"
#include "net/session/cKickList.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/time/TestClock.h"
#include "rules/RulesSaveLayout.h"
#include "tests/net/session/WiredSession.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "world/CRandomDungeon.h"
#include "world/sRandomDungeonState.h"

namespace {

// The result of the read is not checked here; a file that could not be read shows up as a mismatch
// where the contents are compared.
std::string Read(const std::string& path) {
    std::string contents;
    platform::ReadWholeFile(path, contents);
    return contents;
}

class SessionFilesTest : public ::testing::Test {
protected:
    // The campaign hangs on a global pointer and would outlive the test. Freeing it here also
    // covers a test that stops at a failed ASSERT.
    ~SessionFilesTest() override { CRandomDungeon::FreeCampaignState(); }

    testsupport::TempDir folder{true};
    platform::ScopedTestClock clock{5000};
    // LoadFile() writes the difficulty into the game state as well as into the host, and the round
    // trip test reads it back from here.
    testsupport::GameStateScope state;
};

TEST_F(SessionFilesTest, TheBanListGoesBackToItsFileAndKicksLastOneRun) {
    // The file holds a repeated address and one line with a carriage return. Both must come out as
    // plain, single entries.
    ASSERT_TRUE(platform::WriteWholeFile("kicklist.kck", "10.0.0.1\n10.0.0.2\r\n10.0.0.1\n10.0.0.3\n"));
    {
        nettest::WiredHost host(1, cServerObject::GAME_PORT, true);
        // Nothing asks for the file to be read: the host has loaded the list by the time its
        // constructor returns.
        EXPECT_EQ(host.GetKickList().GetBanList(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
        EXPECT_TRUE(host.IsKicked("10.0.0.2"));
        // Addresses match only as a whole. Neither a longer address that starts with a listed one
        // nor a bare prefix counts as kicked.
        EXPECT_FALSE(host.IsKicked("10.0.0.20"));
        EXPECT_FALSE(host.IsKicked("10.0.0."));
        EXPECT_TRUE(host.AddToKickList("10.0.0.9"));
        EXPECT_FALSE(host.AddToKickList("10.0.0.9"));
        EXPECT_FALSE(host.AddToBanList("10.0.0.9"));
        EXPECT_TRUE(host.IsKicked("10.0.0.9"));
        // Sixteen characters are refused and fifteen accepted, which is the length of the longest
        // dotted address, such as 255.255.255.255.
        EXPECT_FALSE(host.AddToBanList("1234567890123456"));
        EXPECT_TRUE(host.AddToBanList("123456789012345"));
        host.Shutdown();
    }
    EXPECT_EQ(Read("kicklist.kck"), "10.0.0.1\n10.0.0.2\n10.0.0.3\n123456789012345\n");
    nettest::WiredHost again(1, cServerObject::GAME_PORT, true);
    EXPECT_FALSE(again.IsKicked("10.0.0.9"));
    EXPECT_TRUE(again.IsKicked("123456789012345"));
}

TEST_F(SessionFilesTest, ALongLineIsSkippedAndTheLinesAfterItStay) {
    testsupport::LogCapture log;
    // Holds a line of 20 characters, an empty line and a last line without a line end. The first
    // two add no entry, the last is read like the others, and writing the list gives every line
    // its end.
    ASSERT_TRUE(platform::WriteWholeFile("kicklist.kck", "10.0.0.1\n10.0.0.255.255.255.2\n\n10.0.0.3\n10.0.0.4"));
    cKickList list;
    list.ReadFile();
    EXPECT_EQ(list.GetBanList(), (std::vector<std::string>{"10.0.0.1", "10.0.0.3", "10.0.0.4"}));
    EXPECT_TRUE(log.Contains("skipped line 2 of kicklist.kck (20 characters)"));
    ASSERT_TRUE(list.WriteFile());
    EXPECT_EQ(Read("kicklist.kck"), "10.0.0.1\n10.0.0.3\n10.0.0.4\n");
    // A missing file simply leaves the list empty.
    cKickList missing;
    missing.ReadFile("nothing-here.kck");
    EXPECT_TRUE(missing.GetBanList().empty());
}

TEST_F(SessionFilesTest, TheSavedSectionRoundTripsWithSignExtendedBytes) {
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(4242));
    sRandomDungeonState& campaign = *spRandomWorld;
    // 200 fits the byte it is saved in but is read back as a signed one, so it returns as 200 -
    // 256 = -56.
    campaign.sites[3].deepestLevel = 200;
    campaign.sites[3].guardianEncounter = -1;
    campaign.sites[5].guardianEncounter = 17;
    nettest::WiredHost host(1, cServerObject::GAME_PORT, true);
    host.levelDifficulty = 40;
    host.levelSeed = -12345;
    {
        cFileHandle file;
        ASSERT_EQ(file.Open("section.bin", "wb"), 0);
        ASSERT_TRUE(host.SaveFile(&file));
    }
    const std::string bytes = Read("section.bin");
    ASSERT_EQ(bytes.size(), sNetSaveSection::SIZE);
    // The dungeons start at byte 20 with four bytes each, so dungeon 3 starts at 20 + 4 * 3 = 32.
    // Its deepest level is the byte at 32 and its guardian the one at 34, where -1 is stored as
    // 255.
    EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 4 * 3]), 200);
    EXPECT_EQ(static_cast<uint8_t>(bytes[20 + 4 * 3 + 2]), 255);
    // The live values are spoiled first, so the checks below pass only if LoadFile() really puts
    // the saved ones back.
    campaign.sites[3].deepestLevel = 0;
    campaign.sites[5].guardianEncounter = -2;
    host.levelDifficulty = 0;
    host.levelSeed = 0;

    cFileHandle file;
    ASSERT_EQ(file.Open("section.bin", "rb"), 0);
    ASSERT_TRUE(host.LoadFile(&file));
    // The campaign is looked up again through the global pointer, so these checks hold even if
    // loading puts another object in its place.
    ASSERT_NE(spRandomWorld, nullptr);
    EXPECT_EQ(spRandomWorld->worldSeed, 4242);
    EXPECT_EQ(spRandomWorld->currentSite, -1);
    EXPECT_EQ(spRandomWorld->sites[3].deepestLevel, -56);
    EXPECT_EQ(spRandomWorld->sites[3].guardianEncounter, -1);
    EXPECT_EQ(spRandomWorld->sites[5].guardianEncounter, 17);
    EXPECT_EQ(host.levelDifficulty, 40);
    EXPECT_EQ(host.levelSeed, -12345);
    EXPECT_EQ(state.state.levelDifficulty, 40);
    uint32_t world = 0;
    uint32_t encounters = 0;
    // The world seed is taken from the host's own field, while the encounter seed is the loaded
    // levelSeed as an unsigned number: -12345 becomes 4294954951.
    host.worldSeed = 77;
    host.GetDungeonSeeds(world, encounters);
    EXPECT_EQ(world, 77u);
    EXPECT_EQ(encounters, static_cast<uint32_t>(-12345));
}

TEST_F(SessionFilesTest, ACutOrOutOfRangeSectionChangesNothing) {
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(1));
    nettest::WiredHost host(1, cServerObject::GAME_PORT, true);
    host.levelDifficulty = 9;
    struct Case {
        const char* what;
        size_t length;
        int32_t dungeon;
        int32_t level;
        const char* line;
    };
    // The seed fills bytes 0 to 3, so a length of 3 cuts it, and 14 cuts the difficulty. Dungeon
    // -1 with level -1 stands for no current dungeon and is accepted, but once a dungeon is named
    // its level must be in range too, so dungeon 2 with level -1 is refused.
    const Case cases[] = {
        {"cut in the seed", 3, -1, -1, "Failed to read world seed"},
        {"cut in the difficulty", 14, -1, -1, "Failed to read difficulty"},
        {"cut in the dungeons", 60, -1, -1, "Failed to read enc_seed"},
        {"dungeon 16", sNetSaveSection::SIZE, 16, 0, "is not a level of the campaign"},
        {"dungeon -2", sNetSaveSection::SIZE, -2, 0, "is not a level of the campaign"},
        {"level 4", sNetSaveSection::SIZE, 2, 4, "is not a level of the campaign"},
        {"level -1 inside", sNetSaveSection::SIZE, 2, -1, "is not a level of the campaign"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new capture for each case, so that a line logged for an earlier case cannot satisfy
        // this one.
        testsupport::LogCapture log;
        sNetSaveSection section;
        section.campaignSeed = 999;
        section.currentDungeon = test.dungeon;
        section.currentLevel = test.level;
        section.difficulty = 50;
        const auto bytes = section.Write();
        ASSERT_TRUE(platform::WriteWholeFile("cut.bin", std::string(bytes.begin(), bytes.begin() + test.length)));
        cFileHandle file;
        ASSERT_EQ(file.Open("cut.bin", "rb"), 0);
        EXPECT_FALSE(host.LoadFile(&file));
        EXPECT_TRUE(log.Contains(test.line));
        // The file carried seed 999 and difficulty 50. The old 1 and 9 must remain, so nothing may
        // be applied until the whole section has been read and checked.
        EXPECT_EQ(spRandomWorld->worldSeed, 1);
        EXPECT_EQ(host.levelDifficulty, 9);
    }
}

TEST_F(SessionFilesTest, TheRebuiltLevelClampsItsDifficultyAndFindsItsWays) {
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(99));
    // A copy, so the changes below do not reach the global campaign; site refers into this copy.
    sRandomDungeonState campaign = *spRandomWorld;
    campaign.currentSite = 5;
    sRandomDungeonSite& site = campaign.sites[5];
    site.levelCount = 3;
    site.levels[1].layoutSeed = 31337;
    struct Case {
        int32_t difficulty;
        int32_t expected;
    };
    // Difficulty is held between 6 and 192: 3 is raised to 6, 250 is lowered to 192, and both
    // limits pass unchanged.
    for (const Case test : {Case{3, 6}, Case{6, 6}, Case{7, 7}, Case{100, 100}, Case{192, 192}, Case{250, 192}}) {
        site.currentLevel = 1;
        EXPECT_EQ(PlanLevelRebuild(campaign, test.difficulty, 8).difficulty, test.expected) << test.difficulty;
    }
    // Each way is a pair of level and spawn point, compared with the plan's levelUp and spawnUp or
    // levelDown and spawnDown.
    struct Ways {
        int32_t level;
        int32_t up[2];
        int32_t down[2];
        bool last;
    };
    const int32_t kind = site.siteIndex;
    const int32_t entrance = DungeonEntranceLevel(kind);
    // With three levels, level 0 leads up to the entrance and level 2 leads down to it, both
    // arriving at the spawn point numbered by the site. Moves inside the dungeon stay on level 3,
    // with spawn 0 going down and spawn 1 going up.
    for (const Ways ways : {Ways{0, {entrance, kind}, {3, 0}, false}, Ways{1, {3, 1}, {3, 0}, false},
                            Ways{2, {3, 1}, {entrance, kind}, true}}) {
        site.currentLevel = ways.level;
        const sNetLevelRebuild plan = PlanLevelRebuild(campaign, 50, 8);
        EXPECT_EQ(plan.levelUp, ways.up[0]) << ways.level;
        EXPECT_EQ(plan.spawnUp, ways.up[1]) << ways.level;
        EXPECT_EQ(plan.levelDown, ways.down[0]) << ways.level;
        EXPECT_EQ(plan.spawnDown, ways.down[1]) << ways.level;
        EXPECT_EQ(plan.lastLevel, ways.last) << ways.level;
    }
    site.currentLevel = 1;
    // The layout seed belongs to the site's current level, here levels[1], while the encounter
    // seed is the last argument passed through.
    EXPECT_EQ(PlanLevelRebuild(campaign, 50, 8).layoutSeed, 31337u);
    EXPECT_EQ(PlanLevelRebuild(campaign, 50, 8).encounterSeed, 8u);
    // Tests the ends of each band of four: 0 and 3 give 45, 4 and 7 give 43, 8 and 11 give 44.
    // Values outside, such as 12 and -1, fall back to 42.
    for (const auto& [kindValue, level] : {std::pair{0, 45}, std::pair{3, 45}, std::pair{4, 43}, std::pair{7, 43},
                                          std::pair{8, 44}, std::pair{11, 44}, std::pair{12, 42}, std::pair{-1, 42}}) {
        EXPECT_EQ(DungeonEntranceLevel(kindValue), level) << kindValue;
    }
}

// A roster character file as far as the roster search reads it: render
// type, actor record with the name, pages, rules-actor record with its
// counts, items, effects and the character record with its lobby mark.
void WriteCharacter(const std::string& path, const std::string& name, bool marked, uint32_t items = 1,
                    uint8_t effects = 1, size_t cutAt = SIZE_MAX) {
    ByteWriter file;
    file.U32(2);
    file.FixedString(name, 132);
    file.U32(0);
    file.U32(2);
    file.U32(5);
    file.U32(6);
    ByteWriter brel;
    // Zeros up to the offset of the item count, so the two counts land where the search reads
    // them. The rest is padded to the record's fixed size, which the fields before it must not
    // exceed.
    brel.Zeros(16 + 2 * rules_save_layout::brel::SPELL_LEVELS);
    brel.U32(items);
    brel.U8(effects);
    brel.Zeros(rules_save_layout::brel::SIZE - brel.Size());
    file.Bytes(brel.Data().data(), brel.Size());
    // The items and effects take up room according to the counts just written. The search has to
    // step over exactly this many bytes to reach the lobby mark.
    file.Zeros(items * (rules_save_layout::inventory_entry::SIZE + 8));
    file.Zeros(effects * rules_save_layout::game_effect::SIZE);
    ByteWriter pc;
    pc.Zeros(rules_save_layout::pc::LAYOUT_35.lobbyFlag);
    pc.U8(marked ? 1 : 0);
    pc.Zeros(rules_save_layout::pc::LAYOUT_35.size - pc.Size());
    file.Bytes(pc.Data().data(), pc.Size());
    // cutAt shortens the finished file at any byte; the default is larger than any file and keeps
    // all of it.
    const std::string bytes(file.Data().begin(), file.Data().begin() + std::min(cutAt, file.Size()));
    ASSERT_TRUE(platform::WriteWholeFile(path, bytes));
}

TEST_F(SessionFilesTest, TheRosterSearchFindsAMarkedCharacterByItsExactName) {
    ASSERT_TRUE(platform::MakeDirectory("roster"));
    ASSERT_TRUE(platform::MakeDirectory("roster/mp"));
    WriteCharacter("roster/mp/b.PC", "Aldo", true);
    WriteCharacter("roster/mp/a.pc", "Aldo", false, 0, 0);
    WriteCharacter("roster/mp/c.pc", "Bea", true, 3, 2);
    WriteCharacter("roster/mp/d.pc", "Aldous", true);
    WriteCharacter("roster/mp/e.txt", "Cato", true);
    struct Case {
        const char* name;
        bool force;
        const char* path;
    };
    // The name must match in full, so "Ald" finds neither Aldo nor Aldous. The Aldo in a.pc has no
    // lobby mark and is found only with force, the marked one in b.PC is returned in neither case,
    // and Cato's .txt file is not found even with force.
    const Case cases[] = {
        {"Aldo", false, ""},
        {"Aldo", true, "./roster/mp/a.pc"},
        {"Bea", false, "./roster/mp/c.pc"},
        {"Aldous", false, "./roster/mp/d.pc"},
        {"Cato", true, ""},
        {"Ald", true, ""},
    };
    for (const Case& test : cases) {
        // Cleared for each case, so a search that finds nothing leaves an empty string to compare.
        char path[64] = {};
        FindInFiles(test.name, 32, path, sizeof path, test.force);
        EXPECT_STREQ(path, test.path) << test.name << " " << test.force;
    }
}

TEST_F(SessionFilesTest, ACutCharacterFileEndsTheSearch) {
    ASSERT_TRUE(platform::MakeDirectory("roster"));
    ASSERT_TRUE(platform::MakeDirectory("roster/mp"));
    // The cut falls at byte 246. As the log line below shows, the search gets past the counts and
    // then fails on the two items they announce.
    WriteCharacter("roster/mp/a.pc", "Aldo", true, 2, 1, 4 + 132 + 16 + 64 + 30);
    WriteCharacter("roster/mp/b.pc", "Aldo", true);
    testsupport::LogCapture log;
    char path[64] = {};
    FindInFiles("Aldo", 32, path, sizeof path, true);
    // b.pc is whole and would match, yet the result stays empty: an unreadable file ends the whole
    // search and is not skipped.
    EXPECT_STREQ(path, "");
    EXPECT_TRUE(log.Contains("FindInFiles: Can't read SInventory record."));
}

TEST_F(SessionFilesTest, PackedPayloadsRoundTripAndHostileOnesAreRefused) {
    std::vector<uint8_t> character(5000);
    for (size_t index = 0; index < character.size(); ++index) character[index] = static_cast<uint8_t>(index % 13);
    std::vector<uint8_t> payload;
    ASSERT_TRUE(PackPayload(NET_CHARACTER_NAME, character, payload));
    // The payload starts with a zero-terminated text holding the name, the unpacked size and the
    // packed size; the packed bytes begin NET_COMPRESSED_HEAD bytes in.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(payload.data())),
              "vrel 5000 " + std::to_string(payload.size() - NET_COMPRESSED_HEAD));
    std::string name;
    std::vector<uint8_t> back;
    ASSERT_TRUE(UnpackPayload(payload, name, back));
    EXPECT_EQ(name, "vrel");
    EXPECT_EQ(back, character);

    testsupport::LogCapture log;
    // Bytes that hardly compress, so that the packed form is still too long for one transfer. They
    // are taken from bits 16 to 23 because the lowest bits of such a generator repeat quickly.
    std::vector<uint8_t> noise(NET_MAX_PAYLOAD);
    uint32_t value = 12345;
    for (uint8_t& byte : noise) {
        value = value * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(value >> 16);
    }
    EXPECT_FALSE(PackPayload("tqs_1.sav", noise, payload));
    EXPECT_TRUE(log.Contains("more than a transfer carries"));
    // The head separates its fields by spaces, so a name containing one could not be read back.
    EXPECT_FALSE(PackPayload("two words", character, payload));

    // Builds a payload with any head text. The vector starts as zeros, which terminates a short
    // head, and the copy is limited to the head's size so that a long one does not run into the
    // stream.
    const auto withHead = [&](const std::string& head, std::span<const uint8_t> stream) {
        std::vector<uint8_t> bytes(NET_COMPRESSED_HEAD + stream.size());
        std::memcpy(bytes.data(), head.data(), std::min(head.size(), NET_COMPRESSED_HEAD));
        std::copy(stream.begin(), stream.end(), bytes.begin() + NET_COMPRESSED_HEAD);
        return bytes;
    };
    std::vector<uint8_t> good;
    ASSERT_TRUE(PackPayload("vrel", character, good));
    const std::span<const uint8_t> stream(good.data() + NET_COMPRESSED_HEAD, good.size() - NET_COMPRESSED_HEAD);
    const std::string packed = std::to_string(stream.size());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Both sizes must match exactly, so 4999 and 5001 fail for data that unpacks to 5000. The
    // broken stream states its true length of 3, so it passes the size check and has to be caught
    // while unpacking.
    const Case cases[] = {
        {"short head", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"unterminated head", withHead(std::string(64, 'v'), stream)},
        {"size too small", withHead("vrel 4999 " + packed, stream)},
        {"size too large", withHead("vrel 5001 " + packed, stream)},
        {"size beyond the cap", withHead("vrel 4000000000 " + packed, stream)},
        {"packed size differs", withHead("vrel 5000 12", stream)},
        {"sign", withHead("vrel -5000 " + packed, stream)},
        {"missing number", withHead("vrel 5000", stream)},
        {"trailing word", withHead("vrel 5000 " + packed + " x", stream)},
        {"no name", withHead(" 5000 " + packed, stream)},
        {"broken stream", withHead("vrel 5000 3", std::vector<uint8_t>{1, 2, 3})},
    };
    for (const Case& test : cases) {
        EXPECT_FALSE(UnpackPayload(test.bytes, name, back)) << test.what;
    }
    // A plain name has no folder part, does not begin with a dot and is not empty, so a name taken
    // from a payload cannot point outside the folder it is joined to.
    EXPECT_TRUE(IsPlainFileName("tqs_12.sav"));
    EXPECT_FALSE(IsPlainFileName("../tqs_12.sav"));
    EXPECT_FALSE(IsPlainFileName("saves/tqs_12.sav"));
    EXPECT_FALSE(IsPlainFileName(".hidden"));
    EXPECT_FALSE(IsPlainFileName(""));
}

}  // namespace
