/*
 * Sets up and takes down the files and global tables that random dungeon code reads in tests. The
 * constructor points the generated folder into the temporary folder, writes the border units and
 * loads the texts; the destructor frees the string table and clears the folder setting. The Write
 * methods fill the same folder and report a failure as a failed test expectation.
 */
#include "tests/support/RandomDungeonData.h"

#include <gtest/gtest.h>

#include "core/StringTable.h"
#include "platform/fs/File.h"
#include "platform/fs/PathResolver.h"
#include "tools/forge/strings/StringTableWriter.h"

namespace testsupport {
namespace {

constexpr int FIRST_GENERATED_TEXT = 1077;
constexpr int LAST_GENERATED_TEXT = 1109;
constexpr const char* BORDER_UNITS[] = {"dungbtm1", "dunglft1", "dungrgt1", "dungtop1", "dungblak"};

}  // namespace

bool LoadRandomDungeonTexts() {
    // One entry more than the last number, so that a text's number is its index; entries 0 to 1076
    // stay empty.
    std::vector<std::u16string> texts(LAST_GENERATED_TEXT + 1);
    for (int number = FIRST_GENERATED_TEXT; number <= LAST_GENERATED_TEXT; ++number) {
        const std::string text = "Text " + std::to_string(number);
        texts[static_cast<size_t>(number)] = std::u16string(text.begin(), text.end());
    }
    return LoadStringTableFromBytes(forge::BuildStringTable(texts));
}

RandomDungeonData::RandomDungeonData() {
    platform::SetGeneratedFolder(dir_.File("gen"));
    for (const char* unit : BORDER_UNITS) EXPECT_TRUE(forge::WriteTileUnit(dir_.Path(), unit));
    EXPECT_TRUE(LoadRandomDungeonTexts());
}

RandomDungeonData::~RandomDungeonData() {
    FreeStringTable();
    platform::SetGeneratedFolder("");
}

void RandomDungeonData::WriteTable(const std::vector<forge::UnitTableRow>& rows) {
    EXPECT_TRUE(forge::WriteUnitTable(dir_.Path(), rows));
}

void RandomDungeonData::WriteTableOf(const std::vector<int>& weighted) {
    // Starts from ten rows of weight 0 and raises the listed ones: {2, 5} leaves tiles 2 and 5
    // with weight 10. The numbers index the rows directly and must lie in 0 to 9.
    std::vector<forge::UnitTableRow> rows = forge::UniformUnitTable(10, 0);
    for (int tile : weighted) rows[static_cast<size_t>(tile)].weight = 10;
    WriteTable(rows);
}

void RandomDungeonData::WriteTile(const std::string& name, const forge::TileFiles& files) {
    EXPECT_TRUE(forge::WriteTileFiles(dir_.Path(), name, files));
}

std::string RandomDungeonData::Generated(const std::string& relative) const { return dir_.File("gen/" + relative); }

std::string RandomDungeonData::ReadGenerated(const std::string& relative) const {
    std::string bytes;
    platform::ReadWholeFile(Generated(relative), bytes);
    return bytes;
}

}  // namespace testsupport
