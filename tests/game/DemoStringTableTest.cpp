// The demo's string table: a text that the game shows for one thing is not
// written over by the text of another that happens to share its number.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "platform/fs/File.h"
#include "rules/CharacterScreenTables.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/TempDir.h"

namespace {

class DemoStringTableTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::CopyDemoData(dir.Path()));
        std::string bytes;
        ASSERT_TRUE(platform::ReadWholeFile(dir.File("sfDat.dat"), bytes));
        ASSERT_TRUE(LoadStringTableFromBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    }
    void TearDown() override { FreeStringTable(); }
    static std::string Text(uint32_t number) {
        char buffer[256] = {};
        GetString(static_cast<int>(number), buffer, sizeof buffer);
        return buffer;
    }
    testsupport::TempDir dir;
};

TEST_F(DemoStringTableTest, EachTextReadsAsItsOwnUse) {
    struct Use {
        uint32_t number;
        std::string text;
    };
    std::vector<Use> uses = {
        {1542, "The game could not be saved."},
        {1064, "The saved game could not be loaded."},
        // What a level change that fails tells.
        {1594, "The level could not be loaded."},
        {1595, "The conversations could not be loaded."},
        {1596, "The random dungeon could not be made."},
        {898, "Automatic save"},
        // The levels' names, which the map screen heads their maps with: the
        // test level's (which the random dungeon's text id shares, its map
        // being headed with the dungeon's own name instead), the cache's and
        // the ruins'.
        {437, "The test grounds"},
        {1034, "The cache"},
        {1035, "The ruins"},
        // The trade window's close button, which also ends a new character's
        // review, and its gold caption and refusal reason.
        {363, "Done"},
        {1490, "Party gold"},
        {1491, "Gold"},
        {1492, "Not enough gold: the price is %d, the gold at hand %d."},
        // The skills' names.
        {13, "Move silently"},
        {257, "Concentration"},
        {404, "Nature's gift"},
        // What the host's start waits for.
        {1493, "Place %d is open: choose its character, or lock it again."},
        {1496, "has no place: unlock one, then give it to the player with its name button."},
        {1499, "Place %d waits for its player's character."},
    };
    for (int32_t n = 0; n < FEAT_COUNT; ++n) {
        uses.push_back({GetFeatRecord(n)->name, "Feat " + std::to_string(n + 1)});
        uses.push_back({GetFeatRecord(n)->description, "A feat the character has learned."});
    }
    for (int32_t n = 0; n < CLASS_FEATURE_COUNT; ++n) {
        uses.push_back({GetClassFeatureRecord(n)->name, "Feature " + std::to_string(n + 1)});
        uses.push_back({GetClassFeatureRecord(n)->description, "A gift of the character's class."});
    }
    for (const Use& use : uses) EXPECT_EQ(Text(use.number), use.text) << "text " << use.number;
}

}  // namespace
