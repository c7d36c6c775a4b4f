// The save_dump tool's printing, on saves the game wrote of a fixture level:
// it reads with the game's own reader, so it prints what a load finds.
#include "game/SaveDump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/SaveGameRecords.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "rules/CPlayerCharacter.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/game/SessionLevelFixture.h"
#include "world/CRandomDungeon.h"

namespace {

// The kind the test files its flag under; the dump prints it in front of the name, so the expected
// text "kind 2 ORCGATE = 5" has to change along with this value.
constexpr int32_t FLAG_KIND = 2;

// The "name at offset, length bytes" lines of the sections list.
std::vector<std::pair<std::string, long>> Sections(const std::string& text, long& total) {
    std::vector<std::pair<std::string, long>> sections;
    std::istringstream lines(text);
    std::string line;
    bool inList = false;
    // Cleared before any reading, so a text with no "sections:" line gives a total of 0 and an
    // empty list.
    total = 0;
    long expected = 0;
    while (std::getline(lines, line)) {
        if (line == "sections:") {
            inList = true;
            continue;
        }
        if (!inList) continue;
        const size_t at = line.find(" at ");
        // The list has no end mark: the first line without the two-space indent or without " at "
        // closes it, which keeps the rest of the dump out of the number parsing below.
        if (line.rfind("  ", 0) != 0 || at == std::string::npos) break;
        // std::stol stops at the first character that is no digit. In "  header at 0, 88 bytes", "
        // at " is found at 8, so the text from 12 on gives offset 0, and the text after the comma
        // gives length 88.
        const long offset = std::stol(line.substr(at + 4));
        const long length = std::stol(line.substr(line.find(',', at) + 1));
        // Each section has to begin where the one before it ended, the first at 0. After a
        // mismatch the count goes on from the offset the line states, so one gap is reported once
        // and not again for every later section.
        EXPECT_EQ(offset, expected) << line;
        expected = offset + length;
        std::string name = line.substr(2, at - 2);
        // Cuts the spaces that pad the name before " at ", so names compare equal whatever the
        // column width.
        name.erase(name.find_last_not_of(' ') + 1);
        sections.emplace_back(name, length);
    }
    // The end of the last section. With the offsets checked as an unbroken chain from 0, a total
    // equal to the file size means no byte is left out or counted twice.
    total = expected;
    return sections;
}

class SaveDumpTest : public testsupport::PlayLevelFixture {
protected:
    uint32_t Save(const char* name) {
        // EXPECT and not ASSERT, since the ASSERT macros return without a value and cannot stand
        // in a function that returns a number.
        EXPECT_TRUE(game.SaveFile(name, &World(), nullptr, 0));
        uint32_t number = 0;
        // The game picks the file name itself, so the number DumpSave takes is read back from that
        // name.
        EXPECT_TRUE(ParseSaveFileName(game.GetLastSaveName(), number));
        return number;
    }
};

TEST_F(SaveDumpTest, ASavePrintsItsSectionsEndToEndAndTheGameItHolds) {
    for (int frame = 0; frame < 5; ++frame) Frame();
    auto* leader = Find<CPlayerCharacter>(members[0]);
    ASSERT_NE(leader, nullptr);
    // The gold here and the flag below are set before the save, and the same values are looked for
    // in the printed text.
    leader->gold = 4321;
    game.GetGameMaster()->SetGameFlag("ORCGATE", FLAG_KIND, 5);
    const uint32_t number = Save("Dumped");
    const std::string path = SavePath("./savegames", SaveFileName(number));

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_TRUE(DumpSave(game, number, out, err)) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("save \"Dumped\""), std::string::npos) << text;
    EXPECT_NE(text.find("version 37"), std::string::npos);
    long total = 0;
    const std::vector<std::pair<std::string, long>> sections = Sections(text, total);
    std::vector<std::string> names;
    for (const auto& section : sections) names.push_back(section.first);
    const std::vector<std::string> expected = {"header",           "level id",        "multiplayer flag",
                                               "conversation states", "dialogue variables", "named characters",
                                               "world clock",      "options",         "game flags",
                                               "automap",          "marker states",   "things",
                                               "thing registry",   "stored marker data", "game master",
                                               "groups"};
    // Compares the whole list, so a missing, added or reordered section fails, not just a misspelt
    // one.
    EXPECT_EQ(names, expected) << text;
    // Stops the test before an empty list is indexed.
    ASSERT_FALSE(sections.empty());
    EXPECT_EQ(sections[0].second, 88);
    // The sections cover the file exactly.
    EXPECT_EQ(total, static_cast<long>(platform::FileSize(path)));
    EXPECT_NE(text.find("kind 2 ORCGATE = 5"), std::string::npos) << text;
    EXPECT_NE(text.find("gold 4321"), std::string::npos) << text;
    EXPECT_NE(text.find("level 32"), std::string::npos) << text;
}

TEST_F(SaveDumpTest, ASaveTheGameRefusesPrintsNothingButTheReason) {
    for (int frame = 0; frame < 5; ++frame) Frame();
    const uint32_t number = Save("Cut short");
    const std::string path = SavePath("./savegames", SaveFileName(number));
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    {
        // Scoped so that the file object is gone before DumpSave opens the same path.
        platform::File file;
        // "wb" empties the existing save first, so only the half written next remains: 1001 bytes
        // would leave 500.
        ASSERT_TRUE(file.Open(path, "wb"));
        ASSERT_EQ(file.Write(bytes.data(), 1, bytes.size() / 2), bytes.size() / 2);
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_FALSE(DumpSave(game, number, out, err));
    // Holds DumpSave to printing nothing of a save until it knows that the game accepts it.
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("refuses"), std::string::npos);
    std::ostringstream missingOut;
    std::ostringstream missingErr;
    // A number this test wrote no save for: the reason differs from the one for a damaged file,
    // "cannot be read" instead of "refuses".
    EXPECT_FALSE(DumpSave(game, number + 12345, missingOut, missingErr));
    EXPECT_NE(missingErr.str().find("cannot be read"), std::string::npos);
}

}  // namespace

namespace {

class NetworkSaveDumpTest : public testsupport::HostedLevelFixture {};

TEST_F(NetworkSaveDumpTest, ANetworkSavePrintsTheSessionsPartInPlaceOfTheStory) {
    ASSERT_TRUE(CRandomDungeon::CreateCampaignState(777));
    session->levelDifficulty = 40;
    session->levelSeed = 99;
    ASSERT_TRUE(game.SaveFile("Our campaign", &World(), nullptr, 0));
    uint32_t number = 0;
    ASSERT_TRUE(ParseSaveFileName(game.GetLastSaveName(), number));
    // Network saves lie in their own folder, though their names parse to a number in the same way.
    const std::string path = SavePath("./mpsaves", game.GetLastSaveName());

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_TRUE(DumpSave(game, number, out, err)) << err.str();
    const std::string text = out.str();
    long total = 0;
    const std::vector<std::pair<std::string, long>> sections = Sections(text, total);
    // Guards the fixed indexes 3 and 4 below.
    ASSERT_GE(sections.size(), 5u) << text;
    // The session takes the place of the three story sections (conversation states, dialogue
    // variables, named characters), so the world clock follows at index 4 and not 6.
    EXPECT_EQ(sections[3].first, "session");
    EXPECT_EQ(sections[3].second, 84);
    EXPECT_EQ(sections[4].first, "world clock");
    EXPECT_EQ(total, static_cast<long>(platform::FileSize(path)));
    // 777, 40 and 99 are the values set above; the level's own difficulty, 58, is printed beside
    // the session's and must not be mixed up with it.
    EXPECT_NE(text.find("session: campaign seed 777, dungeon -1, level -1, difficulty 40 (the level's 58), "
                        "encounter seed 99"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("dialogue variables set:"), std::string::npos) << text;
    // The dump reads the host's save; it stays where it is.
    EXPECT_TRUE(platform::PathExists(path));
}

TEST(SaveDumpArgumentsTest, ASaveNumberOrNameWithAnOptionalNetworkSwitch) {
    struct Case {
        std::vector<const char*> arguments;
        bool ok;
        uint32_t number;
        bool network;
    };
    // The switch counts only in front of the save, and the number must be digits to the end.
    // 99999999999 is refused because it exceeds 4294967295, the largest uint32_t.
    const Case cases[] = {
        {{"save_dump", "42"}, true, 42, false},
        {{"save_dump", "tqs_0000000042.sav"}, true, 42, false},
        {{"save_dump", "--network", "tqs_0000000042.sav"}, true, 42, true},
        {{"save_dump", "--network", "7"}, true, 7, true},
        {{"save_dump"}, false, 0, false},
        {{"save_dump", "--network"}, false, 0, false},
        {{"save_dump", "42", "--network"}, false, 0, false},
        {{"save_dump", "-n", "42"}, false, 0, false},
        {{"save_dump", "42x"}, false, 0, false},
        {{"save_dump", "save.sav"}, false, 0, false},
        {{"save_dump", "99999999999"}, false, 0, false},
    };
    for (const Case& c : cases) {
        uint32_t number = 0;
        bool network = false;
        // The vector holds no null pointer after its last argument, unlike a real argv, so the
        // parser has to go by the count alone.
        const bool ok = ParseSaveDumpArguments(static_cast<int>(c.arguments.size()), c.arguments.data(), number, network);
        EXPECT_EQ(ok, c.ok) << c.arguments.back();
        // For refused arguments only the result is checked; what the two outputs then hold is left
        // open.
        if (!ok) continue;
        EXPECT_EQ(number, c.number) << c.arguments.back();
        EXPECT_EQ(network, c.network) << c.arguments.back();
    }
}

}  // namespace
