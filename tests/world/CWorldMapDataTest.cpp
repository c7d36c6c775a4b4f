/*
 * Builds world map files from short source texts and checks both sides of the format: the bytes
 * MakeWMDFile writes and what CWorldMapData reads back from them. Build puts its output in
 * data/wmd, and Load takes the bare file name and finds it there, so a test builds first and loads
 * second. Some tests patch the built bytes and save them under another name to see how the loader
 * handles damage. Failures are told apart by the log line they leave, since the return value is
 * only false.
 */
#include "world/CWorldMapData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/textures/CBackdropTiles.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "tests/support/ByteFile.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/backdrop/MczWriter.h"
#include "world/MakeWMDFile.h"
#include "world/WorldMapLayout.h"

namespace {

namespace layout = world_map_layout;

class WorldMapDataTest : public testing::Test {
protected:
    // The parent folder has to exist before its subfolder. A failed assertion here keeps the test
    // body from running.
    void SetUp() override { ASSERT_TRUE(platform::MakeDirectory("data") && platform::MakeDirectory("data/wmd")); }

    // Builds "data/wmd/level.wmd" from the source text.
    bool Build(const std::string& source, uint8_t flag = 0, const char* output = "data/wmd/level.wmd") {
        // Any failing step gives the same false, so a test that expects a failed build also checks
        // the log to know which step refused.
        if (!forge::WriteTextFile("source.txt", source)) return false;
        platform::File text;
        if (!text.Open("source.txt", "rt")) return false;
        return MakeWMDFile(output, text, flag);
    }

    // Reads the default output only; a build sent to another path does not show up here.
    static std::vector<uint8_t> Bytes() { return testsupport::ReadFileBytes("data/wmd/level.wmd"); }

    testsupport::TempDir dir{true};
    CWorldMapData map;
};

using testsupport::GetWord;

TEST_F(WorldMapDataTest, OneUnitMapWritesItsHeaderTilesAndTextures) {
    ASSERT_TRUE(Build("1 1 t", 1));
    const std::vector<uint8_t> bytes = Bytes();
    // Ten little-endian words: version 8, the map's size in units (1 by 1), its size in tiles (13
    // by 10), the tile size of 128 by 128, 130 entries, one unit name at offset 32 and the flag
    // passed to Build at offset 36.
    const uint8_t header[40] = {8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 13, 0, 0, 0, 10, 0, 0, 0,
                                128, 0, 0, 0, 128, 0, 0, 0, 130, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // After the header come one 128-byte name, one 4-byte unit index, 130 tile entries of 16 bytes
    // and 130 texture entries of 20. The index thus lies at 40 + 128 = 168 and the tiles start at
    // 172.
    ASSERT_EQ(bytes.size(), 40u + 128 + 4 + 130 * 16 + 130 * 20);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), std::vector<uint8_t>(header, header + 40));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[40])), "t.mcz");
    EXPECT_EQ(GetWord(bytes, 168), 0u);
    // Tile 14 (row 1, column 1): its number, texture 14 twice, unit row 0.
    const size_t tiles = 172;
    EXPECT_EQ(GetWord(bytes, tiles + 14 * 16), 14u);
    EXPECT_EQ(GetWord(bytes, tiles + 14 * 16 + 4), 14u);
    EXPECT_EQ(GetWord(bytes, tiles + 14 * 16 + 8), 14u);
    EXPECT_EQ(GetWord(bytes, tiles + 14 * 16 + 12), 0u);
    // Texture 129: number, unit 0, tile 129, two zero words.
    const size_t textures = tiles + 130 * 16;
    EXPECT_EQ(GetWord(bytes, textures + 129 * 20), 129u);
    EXPECT_EQ(GetWord(bytes, textures + 129 * 20 + 4), 0u);
    EXPECT_EQ(GetWord(bytes, textures + 129 * 20 + 8), 129u);
    EXPECT_EQ(GetWord(bytes, textures + 129 * 20 + 12) | GetWord(bytes, textures + 129 * 20 + 16), 0u);

    ASSERT_TRUE(map.Load("level.wmd"));
    EXPECT_TRUE(map.IsLoaded());
    EXPECT_EQ(map.GetFileName(), "level.wmd");
    EXPECT_EQ(map.GetUnitCount(), 1);
    EXPECT_EQ(map.GetUnitName(0), "t.mcz");
    // Asking past the last unit gives an empty name, and a square outside the map gives -1, the
    // same value an empty square has.
    EXPECT_EQ(map.GetUnitName(1), "");
    EXPECT_EQ(map.GetUnitsAcross(), 1);
    EXPECT_EQ(map.GetUnitsDown(), 1);
    EXPECT_EQ(map.GetTilesAcross(), 13);
    EXPECT_EQ(map.GetTilesDown(), 10);
    EXPECT_EQ(map.GetTileCount(), 130);
    EXPECT_EQ(map.GetTileWidth(), 128);
    EXPECT_EQ(map.GetTextureEntryCount(), 130);
    EXPECT_EQ(map.GetDungeonFlag(), 1);
    EXPECT_EQ(map.GetUnitIndex(0, 0), 0);
    EXPECT_EQ(map.GetUnitIndex(1, 0), -1);

    map.Release();
    EXPECT_FALSE(map.IsLoaded());
    EXPECT_EQ(map.GetUnitCount(), 0);
    EXPECT_EQ(map.GetTileCount(), 0);
}

TEST_F(WorldMapDataTest, UnitsAreListedAtTheirLastOccurrence) {
    struct Case {
        const char* source;
        std::vector<std::string> units;
        std::vector<int32_t> indices;
    };
    // In "a b a" the first a is passed over because a later one exists, so b becomes unit 0 and a
    // unit 1, and the squares read 1, 0, 1. A word that starts with # leaves its square empty at
    // -1. Line breaks count as plain spaces, and text after the last needed name is ignored.
    const Case cases[] = {
        {"3 1 a b a", {"b.mcz", "a.mcz"}, {1, 0, 1}},
        {"2 1 # #x", {}, {-1, -1}},
        {"2 2 a b\nc #", {"a.mcz", "b.mcz", "c.mcz"}, {0, 1, 2, -1}},
        {"1 2 x x and more text", {"x.mcz"}, {0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Build(c.source)) << c.source;
        ASSERT_TRUE(map.Load("level.wmd")) << c.source;
        ASSERT_EQ(map.GetUnitCount(), static_cast<int32_t>(c.units.size())) << c.source;
        for (size_t u = 0; u < c.units.size(); ++u) EXPECT_EQ(map.GetUnitName(static_cast<int32_t>(u)), c.units[u]);
        EXPECT_EQ(map.GetUnitIndexArray(), c.indices) << c.source;
        // Texture entries are made per listed unit, not per square: three squares with two
        // different units give 260, and a map of empty squares gives none.
        EXPECT_EQ(map.GetTextureEntryCount(), 130 * static_cast<int32_t>(c.units.size())) << c.source;
    }
}

TEST_F(WorldMapDataTest, TileEntriesNameTheTexturesOfTheirUnitAndItsRowFromTheBottom) {
    ASSERT_TRUE(Build("2 2 a b c #"));
    const std::vector<uint8_t> bytes = Bytes();
    // Three names and four squares precede the tile entries here; the empty square has an index
    // but no name.
    const size_t tiles = 40 + 3 * 128 + 4 * 4;
    const auto entry = [&](int row, int column, int word) {
        return static_cast<int32_t>(GetWord(bytes, tiles + (size_t(row) * 26 + column) * 16 + 4 * word));
    };
    // Row 0, column 14: unit b, its tile 1; unit row 1 from the bottom.
    EXPECT_EQ(entry(0, 14, 0), 14);
    // Column 14 is column 1 of the second unit, so the texture is 1 x 130 + 1 = 131.
    EXPECT_EQ(entry(0, 14, 1), 131);
    EXPECT_EQ(entry(0, 14, 3), 1);
    // Row 12, column 3: unit c, its tile 2 x 13 + 3; the bottom row.
    EXPECT_EQ(entry(12, 3, 2), 2 * 130 + 29);
    EXPECT_EQ(entry(12, 3, 3), 0);
    // Row 10, column 13: the empty square.
    EXPECT_EQ(entry(10, 13, 0), 10 * 26 + 13);
    // An empty square's tile keeps its own number, 273, while its texture and unit row are -1.
    EXPECT_EQ(entry(10, 13, 1), -1);
    EXPECT_EQ(entry(10, 13, 3), -1);
}

TEST_F(WorldMapDataTest, ViewFractionRunsFromZeroToOneOverTheMap) {
    float x = -1.0f, y = -1.0f;
    // With no map loaded both outputs are still written, replacing the -1 values with 0.
    map.GetViewFraction(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    ASSERT_TRUE(Build("2 1 a b"));
    ASSERT_TRUE(map.Load("level.wmd"));
    // Two units across make 26 tiles of 128, so x = 3328 is the far edge and 1664 the middle.
    map.mapViewPoint = Vector3(26.0f * 128.0f, 10.0f * 128.0f, 0.0f);
    map.GetViewFraction(x, y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    map.mapViewPoint = Vector3(13.0f * 128.0f, 0.0f, 0.0f);
    map.GetViewFraction(x, y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.0f);
}

TEST_F(WorldMapDataTest, ALoadedMapHandsItsUnitsToTheBackdropTiles) {
    testsupport::HeadlessScreen screen(800, 600);
    BackdropDevice device;
    device.drawSystem = &screen.system;
    device.device = screen.device.get();
    CBackdropTiles tiles(device);
    ASSERT_TRUE(forge::WriteMcz("data/mcz/a.mcz", forge::MakeSolidUnit(0, 0, 255, forge::MakeConstantDepthPart(0))));
    // Both squares name the same unit, so the single image written above covers the whole map.
    ASSERT_TRUE(Build("2 1 a a", 1));
    // The pointer has to be set before Load, which is when the map passes its units on.
    map.backdropTiles = &tiles;
    ASSERT_TRUE(map.Load("level.wmd"));
    testsupport::LogCapture log;
    ASSERT_TRUE(tiles.LoadLevel(0, 0, 26, 10, 13, 10, 14));
    tiles.SetViewCentre(0, 0);
    tiles.Update();
    // Without this check the missing error line would prove nothing, as a run that reads no unit
    // logs no error either.
    EXPECT_GT(tiles.GetUnitsRead(), 0);
    EXPECT_FALSE(log.Contains("ERROR"));
}

TEST_F(WorldMapDataTest, BrokenFilesAreRefusedWithTheirLogLine) {
    ASSERT_TRUE(Build("2 1 a b"));
    const std::vector<uint8_t> good = Bytes();
    // Marks a case that keeps the full length and changes only the word at its offset.
    constexpr size_t ALL = SIZE_MAX;
    struct Case {
        const char* what;
        size_t keep;
        size_t offset;
        uint32_t value;
        const char* log;
    };
    // Cases that only cut the file write 8, the correct version, so the length is their sole
    // change. The cut at 240 falls inside the second name (168 to 295), and the one at 302 inside
    // the second index (300 to 303). A count of 0x40000000 names needs 2^37 bytes, which would
    // wrap to 0 in 32-bit arithmetic.
    const Case cases[] = {
        {"empty", 0, 0, 8, "Can't read WMD Header File.\n"},
        {"cut header", 39, 0, 8, "Can't read WMD Header File.\n"},
        {"version 7", ALL, 0, 7, "Invalid .wmd version number.\n"},
        {"version 9", ALL, 0, 9, "Invalid .wmd version number.\n"},
        {"cut in the names", 40 + 200, 0, 8, "Can't read the map file names from the WMD file."},
        {"more names than the file holds", ALL, 32, 0x40000000, "Can't read the map file names from the WMD file."},
        {"cut in the index array", 40 + 256 + 6, 0, 8, "Can't read the m_pUnitIndexArray from the WMD file."},
        {"more squares than the file holds", ALL, 4, 0x7FFFFFFF, "Can't read the m_pUnitIndexArray from the WMD file."},
        {"negative width", ALL, 4, 0xFFFFFFFE, "Can't create the m_pUnitIndexArray."},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        if (c.keep != ALL) bytes.resize(c.keep);
        // The empty file has no room for the word, so it is left as it is.
        if (bytes.size() >= c.offset + 4) testsupport::PutWord(bytes, c.offset, c.value);
        ASSERT_TRUE(forge::WriteFile("data/wmd/bad.wmd", bytes));
        testsupport::LogCapture log;
        EXPECT_FALSE(map.Load("bad.wmd")) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
        EXPECT_FALSE(map.IsLoaded()) << c.what;
        EXPECT_EQ(map.GetUnitCount(), 0) << c.what;
    }
    EXPECT_FALSE(map.Load("nothere.wmd"));
}

TEST_F(WorldMapDataTest, IndicesNamingNoUnitReadAsBlack) {
    ASSERT_TRUE(Build("3 1 a b a"));
    std::vector<uint8_t> bytes = Bytes();
    const size_t indices = 40 + 2 * 128;
    // With two units the valid indices are 0 and 1, so 2 is the first one too high; 0xFFFFFFFB is
    // -5 when read as signed. Both squares become -1 and the load still succeeds, with the third
    // index untouched.
    testsupport::PutWord(bytes, indices, 2);
    testsupport::PutWord(bytes, indices + 4, 0xFFFFFFFB);
    ASSERT_TRUE(forge::WriteFile("data/wmd/odd.wmd", bytes));
    testsupport::LogCapture log;
    ASSERT_TRUE(map.Load("odd.wmd"));
    EXPECT_EQ(map.GetUnitIndexArray(), (std::vector<int32_t>{-1, -1, 1}));
    EXPECT_TRUE(log.Contains("2 unit squares of odd.wmd name no unit image"));
}

TEST_F(WorldMapDataTest, BadSourcesFailWithTheirLogLineAndLeaveAnOlderFileAlone) {
    ASSERT_TRUE(Build("1 1 old"));
    const std::vector<uint8_t> older = Bytes();
    // 123 characters, ".mcz" and the closing zero fill the 128-byte name field exactly; one more n
    // is refused.
    const std::string longest(123, 'n');
    struct Case {
        const char* what;
        std::string source;
        const char* log;
    };
    // The width of 400000000 is refused even with a height of 0: at 13 tiles a unit it makes 5.2
    // billion columns, more than 32 bits hold.
    const Case cases[] = {
        {"no size", "x y", "ProcessWMD :  Failed to read map width and height."},
        {"one number", "3", "ProcessWMD :  Failed to read map width and height."},
        {"signed size", "-1 1 a", "ProcessWMD :  Failed to read map width and height."},
        {"too wide", "400000000 0", "ProcessWMD :  Failed to read map width and height."},
        {"names run out", "2 2 a b c", "ProcessWMD : Invalid data in input file."},
        {"name too long", "1 1 " + longest + "n", "ProcessWMD : A unit name is longer than 123 characters."},
        {"word without end", "1 1 " + std::string(5000, 'w'), "ProcessWMD : Invalid data in input file."},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_FALSE(Build(c.source)) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what;
        // A failed build must leave the earlier output byte for byte and no temporary file beside
        // it.
        EXPECT_EQ(Bytes(), older) << c.what;
        EXPECT_FALSE(platform::PathExists("data/wmd/level.wmd.tmp")) << c.what;
    }
    testsupport::LogCapture log;
    EXPECT_FALSE(Build("1 1 a", 0, "nofolder/level.wmd"));
    EXPECT_TRUE(log.Contains("MakeWMDFile :  Failed to create .wmd file."));

    ASSERT_TRUE(Build("1 1 " + longest));
    ASSERT_TRUE(map.Load("level.wmd"));
    EXPECT_EQ(map.GetUnitName(0), longest + ".mcz");
}

}  // namespace
