/*
 * Drives CBackdropTiles against level files forged in a temporary folder and checks which tiles
 * its slots show, which units it reads, what it decodes and what it writes to the depth buffer. A
 * test first writes a level, then calls Make for a streamer, Load to give it the level data and
 * open the level, and MoveTo to set the view and fill the slots; Draw comes after that. Each
 * forged unit has a colour made from its column and row, so a pixel of a slot texture tells which
 * unit it came from. The counters for units read and tiles decoded show work that the picture
 * alone would not reveal.
 */
#include "engine/textures/CBackdropTiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/textures/BackdropUnitLayout.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "platform/time/TestClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/backdrop/MczWriter.h"

namespace {

namespace gfx = platform::gfx;

constexpr int TILE = BACKDROP_TILE_SIZE;

// 5-bit channel values of the colour that unit (c, r) is painted with.
int UnitRed(int c) { return 2 + c; }
int UnitGreen(int r) { return 2 + r; }
constexpr int UNIT_BLUE = 20;
// Widens a 5-bit value to the middle of its 8-bit range, so that small JPEG errors do not change
// the 5 bits read back. 20 becomes 164, and anything from 160 to 167 still gives 20.
uint8_t Eight(int five) { return static_cast<uint8_t>(five * 8 + 4); }

std::string UnitName(int c, int r) { return "u" + std::to_string(c) + "_" + std::to_string(r) + ".mcz"; }

// Packs a tile's place as the tests expect it from GetSlotKey: row in the upper 16 bits, column in
// the lower. Tile (19, 5) is 5 x 65536 + 19 = 327699. A slot without a tile reports -1, which no
// tile used here can equal.
int32_t Key(int column, int row) { return (row << 16) | column; }

// Owns the 800 x 600 depth buffer and the one streamer under test. Tests that loop over cases call
// Make again, which replaces the streamer while the depth buffer stays the same.
class BackdropTilesTest : public ::testing::Test {
protected:
    // The install source is static state of the streamer class, so it is dropped here and again in
    // TearDown; otherwise one test's setting could reach the next.
    void SetUp() override {
        CBackdropTiles::ForgetInstallSource();
        platform::ReloadConfig("zarn2.ini");
        gfx::SurfaceDesc desc;
        desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT | gfx::DESC_PIXEL_FORMAT;
        desc.caps = gfx::CAPS_DEPTH_BUFFER;
        desc.width = 800;
        desc.height = 600;
        desc.format = gfx::FormatOfLayout(gfx::PixelLayout::Depth16);
        ASSERT_EQ(draw.CreateSurface(desc, depth), gfx::RESULT_OK);
    }
    void TearDown() override {
        // The streamer holds a pointer to the depth surface, so it goes before the surface is
        // released. The null check below matters when creating the surface failed, because
        // TearDown runs even then.
        tiles.reset();
        if (depth != nullptr) depth->Release();
        CBackdropTiles::ForgetInstallSource();
        platform::ReloadConfig("zarn2.ini");
    }

    // Writes one unit file per unit of an across x down level, each in its
    // own colour with the given depth part, and returns the level data.
    BackdropLevelData WriteLevel(int across, int down, const std::vector<uint8_t>& depthPart,
                                 const std::string& folder = "data/mcz/") {
        BackdropLevelData data;
        for (int r = 0; r < down; ++r) {
            for (int c = 0; c < across; ++c) {
                const forge::MczUnit unit =
                    forge::MakeSolidUnit(Eight(UnitRed(c)), Eight(UnitGreen(r)), Eight(UNIT_BLUE), depthPart);
                EXPECT_TRUE(forge::WriteMcz(folder + UnitName(c, r), unit));
                // The index is taken before the name is added, so it is the position the name is
                // about to get. Units run row by row: in a level of 2 x 2, index 2 is unit (0, 1)
                // and index 3 is unit (1, 1). Tests that spoil one unit rely on this.
                data.unitIndices.push_back(static_cast<int32_t>(data.unitFileNames.size()));
                data.unitFileNames.push_back(UnitName(c, r));
            }
        }
        return data;
    }

    // The default layout makes the streamer keep tile depth in word buffers, a real layout in
    // depth surfaces; the tests that pass both expect the same results from each. Any reference
    // from an earlier call dangles once this returns.
    CBackdropTiles& Make(gfx::PixelLayout depthCopy = gfx::PixelLayout::Unknown) {
        BackdropDevice device;
        device.drawSystem = &draw;
        device.depthBuffer = depth;
        device.depthCopyLayout = depthCopy;
        tiles = std::make_unique<CBackdropTiles>(device);
        return *tiles;
    }

    // Needs a streamer from Make. Sizes are passed in tiles, 13 x 10 to a unit, so 2 x 2 units
    // make 26 x 20 tiles. The level data goes in first because loading reads the unit files it
    // names. Slots are checked only after a MoveTo.
    bool Load(const BackdropLevelData& data, int across, int down, float x, float y, int memory = 14) {
        tiles->SetLevelData(data);
        return tiles->LoadLevel(x, y, across * 13, down * 10, 13, 10, memory);
    }

    // The point ends up at the screen's top-left corner, not its middle: x = 300 puts tile column
    // 2 at the left edge with 44 pixels of it cut off. The scroll direction comes from the step
    // between the previous point and this one.
    void MoveTo(float x, float y) {
        tiles->SetViewCentre(x, y);
        tiles->Update();
    }

    // Searches by key because a tile's slot is not tied to its place on the screen once the view
    // has scrolled. Gives -1 when no slot shows the tile, so callers assert on the result before
    // they use it as an index.
    int SlotOf(int32_t key) const {
        for (int s = 0; s < tiles->GetSlotCount(); ++s) {
            if (tiles->GetSlotKey(s) == key) return s;
        }
        return -1;
    }

    // The 5-bit red, green and blue of a slot texture's pixel.
    static void SlotColour(gfx::Surface* texture, int x, int y, int& red, int& green, int& blue) {
        // Slot textures hold 16-bit pixels with red in bits 10 to 14, green in 5 to 9 and blue in
        // 0 to 4, hence two bytes per pixel.
        uint16_t word;
        std::memcpy(&word, texture->Row(static_cast<uint32_t>(y)) + x * 2, 2);
        red = (word >> 10) & 31;
        green = (word >> 5) & 31;
        blue = word & 31;
    }

    void ExpectSlotShowsUnit(int32_t key, int unitColumn, int unitRow) {
        const int slot = SlotOf(key);
        // A failed assertion leaves only this helper; the calling test goes on with its next line.
        ASSERT_GE(slot, 0) << "no slot shows tile " << (key & 0xFFFF) << ", " << (key >> 16);
        int red, green, blue;
        SlotColour(tiles->GetSlotTexture(slot), 64, 64, red, green, blue);
        EXPECT_EQ(red, UnitRed(unitColumn));
        EXPECT_EQ(green, UnitGreen(unitRow));
        EXPECT_EQ(blue, UNIT_BLUE);
    }

    uint16_t DepthAt(int x, int y) const {
        uint16_t word;
        std::memcpy(&word, depth->Row(static_cast<uint32_t>(y)) + x * 2, 2);
        return word;
    }

    testsupport::TempDir dir{true};
    gfx::DrawSystem draw{nullptr};
    gfx::Surface* depth = nullptr;
    std::unique_ptr<CBackdropTiles> tiles;
};

TEST_F(BackdropTilesTest, SlotGridCoversTheScreen) {
    Make();
    // The grid is sized for the worst position inside a tile: with 127 pixels cut off, 127 + 800 =
    // 927 pixels need 8 columns of 128 and 127 + 600 = 727 need 6 rows.
    EXPECT_EQ(tiles->GetSlotColumns(), 8);
    EXPECT_EQ(tiles->GetSlotRows(), 6);
    EXPECT_EQ(tiles->GetSlotCount(), 48);
    // Indices are checked: one equal to the count is outside.
    EXPECT_EQ(tiles->GetSlotKey(48), -1);
    EXPECT_EQ(tiles->GetSlotKey(-1), -1);
    EXPECT_EQ(tiles->GetSlotTexture(48), nullptr);
    EXPECT_EQ(tiles->GetSlotQuad(48), nullptr);
    std::vector<uint16_t> words;
    EXPECT_FALSE(tiles->GetSlotDepth(48, words));
    EXPECT_NE(tiles->GetSlotTexture(47), nullptr);
}

TEST_F(BackdropTilesTest, WhereverTheViewStandsInsideATileTheSlotsCoverTheWholeScreen) {
    // A tile's corner at the screen's corner, the view 1 and 127 pixels into
    // a tile each way, and between: the quads reach every edge of the
    // screen, and every tile they show on it is the level's and drawn.
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    platform::ScopedTestClock clock(5000);
    // 1024 and 640 are tile corners, 8 x 128 and 5 x 128; adding 127 gives the last pixel of the
    // same tile.
    const std::pair<float, float> views[] = {{1024, 640}, {1025, 641}, {1151, 767}, {1024, 767}, {1151, 640},
                                             {1100, 700}};
    for (const auto& [x, y] : views) {
        SCOPED_TRACE(testing::Message() << "view " << x << ", " << y);
        Make();
        ASSERT_TRUE(Load(data, 2, 2, x, y));
        MoveTo(x, y);
        // The extremes start at the opposite edges, so if no quad reached the screen the four
        // checks below would fail rather than pass on untouched values.
        float left = 800.0f;
        float top = 600.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        for (int s = 0; s < tiles->GetSlotCount(); ++s) {
            const ScreenVertex* quad = tiles->GetSlotQuad(s);
            // Corner 0 is top-left and corner 3 bottom-right. Slots that lie wholly off the screen
            // are passed over, since they need not hold a tile: at a tile corner the eighth column
            // starts at 7 x 128 = 896.
            if (!(quad[0].x < 800.0f && quad[0].y < 600.0f && quad[3].x > 0.0f && quad[3].y > 0.0f)) continue;
            EXPECT_NE(tiles->GetSlotKey(s), -1) << "slot " << s << " on the screen shows its tile";
            left = std::min(left, quad[0].x);
            top = std::min(top, quad[0].y);
            right = std::max(right, quad[3].x);
            bottom = std::max(bottom, quad[3].y);
        }
        EXPECT_LE(left, 0.0f);
        EXPECT_LE(top, 0.0f);
        EXPECT_GE(right, 800.0f);
        EXPECT_GE(bottom, 600.0f);
    }
}

TEST_F(BackdropTilesTest, DecodedCacheSizeFollowsTheMemorySetting) {
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    struct Case {
        int memory;
        int slots;
    };
    // The division rounds down: 14 gives 6000000 / 65536 = 91.55, so 91, and 20 gives 12000000 /
    // 65536 = 183.1, so 183. The upper limit is the window of 2 x 2 units with 130 tiles each,
    // 520. The setting of 100000 would also overflow 32 bits in the product, so it checks the
    // arithmetic as well as the limit.
    const Case cases[] = {
        {14, 91},   // ((14 x 5 - 40) x 200000) / 65536
        {10, 30},
        {3, 30},    // below 10 counts as 10
        {20, 183},
        {100000, 520},  // never more than the resident window's tiles
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory);
        // The same streamer loads again for each setting, so the cache must also be resized, up
        // and down, by a later load.
        ASSERT_TRUE(Load(data, 2, 2, 0, 0, c.memory));
        EXPECT_EQ(tiles->GetDecodedSlotCount(), c.slots);
    }
}

TEST_F(BackdropTilesTest, ScrollCodesNamePrimaryAndSecondaryDirections) {
    struct Case {
        float dx, dy;
        int code;
    };
    // The upper four bits name the primary direction and the lower four the secondary: 1 is up, 2
    // right, 4 down, 8 left. For (10, -2) the larger part is to the right and the smaller up,
    // giving 0x21. A move along one axis leaves the lower bits 0.
    const Case cases[] = {
        {-3, 1, 0x84},   // left primary, down secondary (y grows downwards)
        {0, 0, 0x00},
        {5, 0, 0x20},
        {-5, 0, 0x80},
        {0, -5, 0x10},
        {0, 7, 0x40},
        {3, 3, 0x42},    // equal sizes: vertical first
        {-1, -4, 0x18},
        {10, -2, 0x21},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // The first call only sets the point to measure from; the code read below describes the
        // second step.
        tiles->SetViewCentre(1000, 1000);
        tiles->SetViewCentre(1000 + c.dx, 1000 + c.dy);
        EXPECT_EQ(tiles->GetScrollCode(), c.code);
    }
    tiles->SetViewCentre(0, 0);
    // The squared length is 9 + 1 = 10, so the results are -3 x 400 / 10 = -120 and 1 x 400 / 10 =
    // 40. Dividing by the square makes small steps give large values.
    tiles->SetViewCentre(-3, 1);
    EXPECT_FLOAT_EQ(tiles->GetScrollX(), -120.0f);  // dx x 400 / (dx² + dy²)
    EXPECT_FLOAT_EQ(tiles->GetScrollY(), 40.0f);
}

TEST_F(BackdropTilesTest, LevelOfTwoByTwoUnitsIsLoadedWholeAndNeverStreams) {
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    Make();
    ASSERT_TRUE(Load(data, 2, 2, 0, 0));
    // The resident window is two units wide and two high, so this level fits into it whole and one
    // read per unit is enough for good.
    EXPECT_EQ(tiles->GetUnitsRead(), 4);
    // 2528 is the furthest view to the right, 26 x 128 - 800. With y = 680 the screen ends exactly
    // at the lower edge of the upper unit row, since 680 + 600 = 10 x 128.
    const float views[][2] = {{0, 0}, {1500, 0}, {2528, 680}, {100, 1200}, {2000, 700}, {0, 0}};
    for (const auto& v : views) {
        MoveTo(v[0], v[1]);
        EXPECT_EQ(tiles->GetUnitsRead(), 4);
        EXPECT_EQ(tiles->GetWindowUnitColumn(), 0);
        EXPECT_EQ(tiles->GetWindowUnitRow(), 0);
    }
    // Every unit is still there.
    MoveTo(2528, 680);
    // This view shows columns 19 to 25 and rows 5 to 9, so the two tiles checked are opposite
    // corners of the screen.
    ExpectSlotShowsUnit(Key(19, 5), 1, 0);
    ExpectSlotShowsUnit(Key(25, 9), 1, 0);
    MoveTo(2528, 1280);
    ExpectSlotShowsUnit(Key(25, 14), 1, 1);
    ExpectSlotShowsUnit(Key(19, 10), 1, 1);
    EXPECT_EQ(tiles->GetUnitsRead(), 4);
}

TEST_F(BackdropTilesTest, JumpsReloadEveryResidentUnit) {
    const BackdropLevelData data = WriteLevel(4, 4, forge::MakeConstantDepthPart(0));
    Make();
    ASSERT_TRUE(Load(data, 4, 4, 0, 0));
    MoveTo(0, 0);
    const int before = tiles->GetUnitsRead();

    // More than a unit away.
    MoveTo(40 * TILE, 0);
    // Column 40 lies in unit column 3, but the window is two units wide and must stay inside the
    // four of the level, so it stops at unit column 2 and holds tile columns 26 to 51. None of the
    // four units from before is in it.
    EXPECT_EQ(tiles->GetUnitsRead(), before + 4);
    EXPECT_EQ(tiles->GetWindowUnitColumn(), 2);
    EXPECT_EQ(tiles->GetWindowUnitRow(), 0);
    EXPECT_EQ(tiles->GetResidentTileKey(26, 0), Key(26, 0));
    EXPECT_EQ(tiles->GetResidentTileKey(51, 19), Key(51, 19));
    ExpectSlotShowsUnit(Key(40, 0), 3, 0);

    // Diagonally into a new unit row and column at once, by one tile.
    MoveTo(25 * TILE, 0);  // window at unit column 1
    MoveTo(25 * TILE, 9 * TILE);
    const int settled = tiles->GetUnitsRead();
    ASSERT_EQ(tiles->GetWindowUnitColumn(), 1);
    ASSERT_EQ(tiles->GetWindowUnitRow(), 0);
    // Tile (26, 10) is the first of unit (2, 1). That unit was already in the old window, which
    // held units (1, 0) to (2, 1), yet the count below rises by four: when both window coordinates
    // change at once, nothing is carried over.
    MoveTo(26 * TILE, 10 * TILE);
    EXPECT_EQ(tiles->GetUnitsRead(), settled + 4);
    EXPECT_EQ(tiles->GetWindowUnitColumn(), 2);
    EXPECT_EQ(tiles->GetWindowUnitRow(), 1);
    ExpectSlotShowsUnit(Key(26, 10), 2, 1);
    ExpectSlotShowsUnit(Key(27, 14), 2, 1);
}

TEST_F(BackdropTilesTest, CrossingAUnitBorderStreamsOneUnitColumnOrRow) {
    const BackdropLevelData data = WriteLevel(4, 4, forge::MakeConstantDepthPart(0));
    Make();
    ASSERT_TRUE(Load(data, 4, 4, 12 * TILE, 9 * TILE));
    MoveTo(12 * TILE, 9 * TILE);
    ASSERT_EQ(tiles->GetWindowUnitColumn(), 0);
    ASSERT_EQ(tiles->GetWindowUnitRow(), 0);
    struct Step {
        int column, row;       // first visible tile after the move
        int unitColumn, unitRow;
    };
    // The steps walk around the point where four units meet and end where they began. Each crosses
    // a single border, so two of the four resident units stay and two files are read, including
    // units that were resident two steps earlier.
    const Step steps[] = {
        {13, 9, 1, 0},   // right: units (2, 0) and (2, 1) come in
        {13, 10, 1, 1},  // down: units (1, 2) and (2, 2)
        {12, 10, 0, 1},  // left: units (0, 1) and (0, 2)
        {12, 9, 0, 0},   // up: units (0, 0) and (1, 0)
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.column << ", " << s.row);
        const int before = tiles->GetUnitsRead();
        MoveTo(static_cast<float>(s.column * TILE), static_cast<float>(s.row * TILE));
        EXPECT_EQ(tiles->GetUnitsRead(), before + 2);
        EXPECT_EQ(tiles->GetWindowUnitColumn(), s.unitColumn);
        EXPECT_EQ(tiles->GetWindowUnitRow(), s.unitRow);
        // Every record of the window holds its own tile.
        const int firstColumn = s.unitColumn * 13;
        const int firstRow = s.unitRow * 10;
        // The whole window of 26 x 20 tiles is compared, not just the visible part, so a unit put
        // over one that should have stayed is found even off the screen.
        for (int row = firstRow; row < firstRow + 20; ++row) {
            for (int column = firstColumn; column < firstColumn + 26; ++column) {
                ASSERT_EQ(tiles->GetResidentTileKey(column, row), Key(column, row)) << column << ", " << row;
            }
        }
        // The visible corners show the units they belong to.
        ExpectSlotShowsUnit(Key(s.column, s.row), s.column / 13, s.row / 10);
        // At a tile corner the screen shows 7 x 5 tiles, so this is the one at the bottom right.
        // After the first step it is tile (19, 13), which lies in unit (1, 1), while the top-left
        // tile (13, 9) lies in unit (1, 0).
        ExpectSlotShowsUnit(Key(s.column + 6, s.row + 4), (s.column + 6) / 13, (s.row + 4) / 10);
    }
}

TEST_F(BackdropTilesTest, OneTileScrollRefillsOnlyTheUncoveredColumnOrRow) {
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    Make();
    ASSERT_TRUE(Load(data, 2, 2, 5 * TILE, 5 * TILE));
    MoveTo(5 * TILE, 5 * TILE);
    struct Case {
        const char* what;
        float dx, dy;
        int changed;
    };
    // At a tile corner 7 columns and 5 rows are visible, so a sideways step uncovers 5 tiles and
    // an upright one 7. The 37-pixel move uncovers nothing: 37 + 800 = 837 still fits into the
    // same 7 columns, 896 pixels wide.
    const Case cases[] = {
        {"left", -TILE, 0, 5}, {"right", TILE, 0, 5}, {"up", 0, -TILE, 7}, {"down", 0, TILE, 7},
        {"within a tile", 37, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same view again, so the state compared against does not depend
        // on where the case before it ended.
        MoveTo(5 * TILE, 5 * TILE);
        // A slot shows a picture: its surface, as that surface's content
        // stands.
        auto shown = [this](int s) {
            // The surface pointer alone would miss a texture repainted in place, and the version
            // alone would miss a slot that was handed another surface.
            const gfx::Surface* texture = tiles->GetSlotTexture(s);
            return std::pair{texture, texture->ContentVersion()};
        };
        std::vector<int32_t> keys;
        std::vector<std::pair<const gfx::Surface*, uint64_t>> pictures;
        for (int s = 0; s < tiles->GetSlotCount(); ++s) {
            keys.push_back(tiles->GetSlotKey(s));
            pictures.push_back(shown(s));
        }
        const int decodedBefore = tiles->GetTilesDecoded();
        MoveTo(5 * TILE + c.dx, 5 * TILE + c.dy);
        std::set<int> lines;
        int changed = 0;
        const int columns = tiles->GetSlotColumns();
        for (int s = 0; s < tiles->GetSlotCount(); ++s) {
            if (tiles->GetSlotKey(s) != keys[s]) {
                ++changed;
                // Records the slot's grid column for a sideways move and its grid row for an
                // upright one. A set with one entry at the end means the changed slots form a
                // single line.
                lines.insert(c.dx != 0 ? s % columns : s / columns);
                EXPECT_NE(shown(s), pictures[s]);
            } else {
                EXPECT_EQ(shown(s), pictures[s]) << s;
            }
        }
        EXPECT_EQ(changed, c.changed);
        if (c.changed != 0) {
            EXPECT_EQ(lines.size(), 1u);
        }
        // An upper limit and not an exact count, because an uncovered tile may still be in the
        // decoded cache from an earlier case and then needs no decoding.
        EXPECT_LE(tiles->GetTilesDecoded() - decodedBefore, c.changed);
    }
}

TEST_F(BackdropTilesTest, QuadsFollowTheViewInsideATile) {
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    Make();
    ASSERT_TRUE(Load(data, 2, 2, 0, 0));
    MoveTo(300, 150);  // first visible tile (2, 1), 44 and 22 pixels in
    const int slot = SlotOf(Key(2, 1));
    ASSERT_GE(slot, 0);
    const ScreenVertex* quad = tiles->GetSlotQuad(slot);
    EXPECT_FLOAT_EQ(quad[0].x, -44.0f);
    // 300 = 2 x 128 + 44 and 150 = 128 + 22, so the first quad starts that far outside the screen.
    // The corners go top-left, bottom-left, top-right, bottom-right; the other edges are 128 - 22
    // = 106 and 128 - 44 = 84.
    EXPECT_FLOAT_EQ(quad[0].y, -22.0f);
    EXPECT_FLOAT_EQ(quad[1].y, 106.0f);   // bottom-left
    EXPECT_FLOAT_EQ(quad[2].x, 84.0f);    // top-right
    EXPECT_FLOAT_EQ(quad[3].tu, 1.0f);
    EXPECT_FLOAT_EQ(quad[3].tv, 1.0f);
    const ScreenVertex* last = tiles->GetSlotQuad(SlotOf(Key(8, 5)));
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last[0].x, 6 * 128 - 44.0f);
    EXPECT_FLOAT_EQ(last[0].y, 4 * 128 - 22.0f);
}

TEST_F(BackdropTilesTest, LightGridTakesAmbientAndPointLights) {
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    Make();
    ASSERT_TRUE(Load(data, 2, 2, 0, 0));
    MoveTo(0, 0);
    // The pointer is kept through the light calls below, so the colours are expected to change in
    // the same vertices. Corner 0 is at (0, 0), corner 1 at (0, 128) and corner 2 at (128, 0).
    const ScreenVertex* slot0 = tiles->GetSlotQuad(0);
    ASSERT_FLOAT_EQ(slot0[0].x, 0.0f);
    ASSERT_FLOAT_EQ(slot0[2].x, 128.0f);

    tiles->SetAmbientLight(0x80202020u);
    for (int s = 0; s < tiles->GetSlotCount(); ++s) {
        for (int c = 0; c < 4; ++c) ASSERT_EQ(tiles->GetSlotQuad(s)[c].colour, 0x80202020u);
    }
    // Radius 100 centred on a vertex: full colour there, limited to 255.
    tiles->AddPointLight(0x00FF8010u, 100.0f, 0.0f, 0.0f);
    // Channels are added one by one on top of the ambient 0x20: red 0x20 + 0xFF is held at 0xFF,
    // green gives 0xA0 and blue 0x30. The upper byte stays that of the ambient colour.
    EXPECT_EQ(slot0[0].colour, 0x80FFA030u);
    EXPECT_EQ(slot0[2].colour, 0x80202020u);  // 128 away
    EXPECT_EQ(slot0[1].colour, 0x80202020u);

    // 28 pixels from (0, 0) and exactly 100 from (128, 0).
    tiles->SetAmbientLight(0xFF000000u);
    tiles->AddPointLight(0x00FF8000u, 100.0f, 28.0f, 0.0f);
    // The strength falls evenly with distance: (100 - 28) / 100 = 0.72, then 255 x 0.72 = 183.6
    // and 128 x 0.72 = 92.16, both cut to whole numbers. Nothing of the light before remains, so
    // setting the ambient colour starts the grid afresh.
    EXPECT_EQ(slot0[0].colour, 0xFF000000u | (183u << 16) | (92u << 8));  // f = 0.72
    EXPECT_EQ(slot0[2].colour, 0xFF000000u);

    // A radius of zero or less adds no light, not even to the vertex that lies exactly on the
    // light's centre.
    tiles->AddPointLight(0x00FFFFFFu, 0.0f, 0.0f, 0.0f);
    tiles->AddPointLight(0x00FFFFFFu, -50.0f, 0.0f, 0.0f);
    EXPECT_EQ(slot0[0].colour, 0xFF000000u | (183u << 16) | (92u << 8));
}

TEST_F(BackdropTilesTest, DepthBiasAddsPerUnitRowFromTheBottomWithinTheTable) {
    // Depth table: entry i holds 65535 - i, so the table is seen to be used.
    std::vector<uint16_t> table(65536);
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint16_t>(65535 - i);
    struct Case {
        const char* what;
        bool on;
        uint16_t raw;
        int viewRow;      // first visible tile row
        int tileRow;
        uint32_t index;   // table index expected
    };
    // The level is three units high and the bias is 100 for each unit row below the tile's own.
    // Tile row 15 is in unit row 1 with one row below it, giving 1100; row 0 has two, giving 1200.
    // 65500 + 200 = 65700 would lie past the table, so its last entry is taken.
    const Case cases[] = {
        {"bottom unit row", true, 1000, 25, 25, 1000},
        {"middle unit row", true, 1000, 15, 15, 1100},
        {"top unit row", true, 1000, 0, 0, 1200},
        {"flag off", false, 1000, 0, 0, 1000},
        {"limited to the table", true, 65500, 0, 0, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackdropLevelData data = WriteLevel(1, 3, forge::MakeConstantDepthPart(c.raw));
        data.depthBiasOn = c.on;
        data.depthBias = 100;
        Make();
        // The table is set before the level is loaded and before any tile is decoded, so the depth
        // words read below have gone through it.
        tiles->SetDepthTable(table.data());
        ASSERT_TRUE(Load(data, 1, 3, 0, static_cast<float>(c.viewRow * TILE)));
        MoveTo(0, static_cast<float>(c.viewRow * TILE));
        const int slot = SlotOf(Key(0, c.tileRow));
        ASSERT_GE(slot, 0);
        std::vector<uint16_t> words;
        ASSERT_TRUE(tiles->GetSlotDepth(slot, words));
        ASSERT_EQ(words.size(), BACKDROP_TILE_PIXELS);
        // The table runs backwards, so index 1200 must read as 64335; a value that skipped the
        // table would come out as 1200. The first and last word together show that the bias
        // reaches the whole tile.
        EXPECT_EQ(words[0], table[c.index]);
        EXPECT_EQ(words.back(), table[c.index]);
    }
}

TEST_F(BackdropTilesTest, DrawCopiesTheVisibleDepthIntoTheDepthBuffer) {
    // A ramp: the index at tile column x is 1000 + 10 x.
    for (gfx::PixelLayout layout : {gfx::PixelLayout::Unknown, gfx::PixelLayout::Rgb565}) {
        SCOPED_TRACE(layout == gfx::PixelLayout::Unknown ? "word buffers" : "depth surfaces");
        const BackdropLevelData data = WriteLevel(2, 2, forge::MakeRampDepthPart(1000, 10));
        Make(layout);
        ASSERT_TRUE(Load(data, 2, 2, 0, 0));
        MoveTo(300, 150);  // 44 and 22 pixels into the first tile
        ASSERT_TRUE(tiles->Draw());
        // No depth table is set and the bias is off, so the buffer gets the raw ramp. Screen
        // column 0 is tile column 44, giving 1440; column 83 is the tile's last, giving 2270;
        // column 84 starts the next tile at 1000 again. The far corner is (799 + 44) % 128 = 75,
        // giving 1750.
        EXPECT_EQ(DepthAt(0, 0), 1000 + 10 * 44);
        EXPECT_EQ(DepthAt(83, 5), 1000 + 10 * 127);
        EXPECT_EQ(DepthAt(84, 5), 1000);
        EXPECT_EQ(DepthAt(799, 599), 1000 + 10 * ((799 + 44) % 128));
    }
}

// The tiles of the rectangle (columns first .. last, rows top .. bottom)
// that the decoded cache holds.
std::set<std::pair<int, int>> DecodedTiles(const CBackdropTiles& tiles, int first, int last, int top, int bottom) {
    std::set<std::pair<int, int>> decoded;
    for (int row = top; row <= bottom; ++row) {
        for (int column = first; column <= last; ++column) {
            if (tiles.IsTileDecoded(column, row)) decoded.insert({column, row});
        }
    }
    return decoded;
}

// Both ends are included, so Strip(15, 15, 5, 10) is one column of six tiles.
std::set<std::pair<int, int>> Strip(int first, int last, int top, int bottom) {
    std::set<std::pair<int, int>> tiles;
    for (int row = top; row <= bottom; ++row) {
        for (int column = first; column <= last; ++column) tiles.insert({column, row});
    }
    return tiles;
}

TEST_F(BackdropTilesTest, DrawingDecodesTheStripsTheScrollingShowsNext) {
    // A level of 26 x 20 tiles; the view at (1000, 700), 104 and 60 pixels
    // into its first tile, shows columns 7 to 14 and rows 5 to 10. A draw
    // decodes ahead in the primary direction of the last move (the strip
    // beside the shown tiles, as long as they are), then in its secondary
    // one.
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    // The clock stands still, so the time limit of a draw cannot cut the decoding short and the
    // counts do not depend on the machine.
    platform::ScopedTestClock clock(5000);
    struct Case {
        const char* what;
        float fromX, fromY, toX, toY;
        std::set<std::pair<int, int>> ahead;
    };
    // The steps are at most 10 pixels, and the starting views show no tile outside the rectangle
    // visible at the end. Whatever else is decoded after the draw was therefore decoded ahead. In
    // the case with two directions that is 6 tiles to the right and 8 above, 14 in all.
    const Case cases[] = {
        {"right", 990, 700, 1000, 700, Strip(15, 15, 5, 10)},
        {"left", 1010, 700, 1000, 700, Strip(6, 6, 5, 10)},
        {"down", 1000, 690, 1000, 700, Strip(7, 14, 11, 11)},
        {"up", 1000, 710, 1000, 700, Strip(7, 14, 4, 4)},
        {"right, then up", 990, 702, 1000, 700, [] {
             std::set<std::pair<int, int>> both = Strip(15, 15, 5, 10);
             const std::set<std::pair<int, int>> up = Strip(7, 14, 4, 4);
             both.insert(up.begin(), up.end());
             return both;
         }()},
        {"still", 1000, 700, 1000, 700, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make();
        ASSERT_TRUE(Load(data, 2, 2, c.fromX, c.fromY));
        MoveTo(c.fromX, c.fromY);
        MoveTo(c.toX, c.toY);
        const std::set<std::pair<int, int>> visible = Strip(7, 14, 5, 10);
        // Moving the view decodes the visible tiles and nothing more; the strips appear only with
        // Draw.
        ASSERT_EQ(DecodedTiles(*tiles, 0, 25, 0, 19), visible);
        const int before = tiles->GetTilesDecoded();
        ASSERT_TRUE(tiles->Draw());
        std::set<std::pair<int, int>> expected = visible;
        expected.insert(c.ahead.begin(), c.ahead.end());
        EXPECT_EQ(DecodedTiles(*tiles, 0, 25, 0, 19), expected);
        EXPECT_EQ(tiles->GetTilesDecoded() - before, static_cast<int>(c.ahead.size()));
    }
}

TEST_F(BackdropTilesTest, DecodingAheadStopsAtTheLevelsEdgeAndTheTimeBudget) {
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    {
        // At the right edge (columns 19 to 25 shown) the cursor stays on the
        // last column, whose tiles are decoded already; at the top edge row
        // 0 likewise.
        platform::ScopedTestClock clock(5000);
        Make();
        ASSERT_TRUE(Load(data, 2, 2, 2440, 10));
        MoveTo(2440, 10);
        // The step is (10, -10), so both directions point out of the level: up first, because
        // equal sizes put the vertical one first, and then right.
        MoveTo(2450, 0);
        const int before = tiles->GetTilesDecoded();
        ASSERT_TRUE(tiles->Draw());
        EXPECT_EQ(tiles->GetTilesDecoded(), before);
    }
    {
        // Each reading of this clock takes 3 ms: the draw's deadline is 14 ms
        // after its first reading, so the decoding ahead gets five of the
        // strip's six steps and no time is left for the secondary direction.
        Make();
        ASSERT_TRUE(Load(data, 2, 2, 990, 702));
        MoveTo(990, 702);
        MoveTo(1000, 700);
        const int before = tiles->GetTilesDecoded();
        // This clock is put in after the moves, so only the draw uses up its time. The fifth
        // reading after the first is 15 ms later and past the 14 ms limit, which leaves row 10 of
        // the strip undecoded.
        testsupport::SteppingClock clock(3);
        ASSERT_TRUE(tiles->Draw());
        EXPECT_EQ(tiles->GetTilesDecoded() - before, 5);
        EXPECT_EQ(DecodedTiles(*tiles, 15, 15, 5, 10), Strip(15, 15, 5, 9));
        EXPECT_TRUE(DecodedTiles(*tiles, 7, 14, 4, 4).empty());
    }
}

TEST_F(BackdropTilesTest, AFailedDepthCopyEndsTheDrawBeforeDecodingAhead) {
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    platform::ScopedTestClock clock(5000);
    for (gfx::PixelLayout layout : {gfx::PixelLayout::Unknown, gfx::PixelLayout::Rgb565}) {
        SCOPED_TRACE(layout == gfx::PixelLayout::Unknown ? "word buffers" : "depth surfaces");
        Make(layout);
        ASSERT_TRUE(Load(data, 2, 2, 990, 700));
        MoveTo(990, 700);
        MoveTo(1000, 700);
        // Takes the surfaces away after the slots were filled, so the depth copy is the step that
        // fails. Draw must then report false and leave the decoded cache as it was.
        draw.LoseSurfaces();
        const int before = tiles->GetTilesDecoded();
        EXPECT_FALSE(tiles->Draw());
        EXPECT_EQ(tiles->GetTilesDecoded(), before);
        EXPECT_TRUE(DecodedTiles(*tiles, 15, 15, 5, 10).empty());
        // Restored, the next frame draws and decodes ahead.
        ASSERT_EQ(depth->Restore(), gfx::RESULT_OK);
        // There is no MoveTo in between: the direction of the last scroll survives the failed draw
        // and steers this one.
        EXPECT_TRUE(tiles->Draw());
        EXPECT_EQ(DecodedTiles(*tiles, 15, 15, 5, 10), Strip(15, 15, 5, 10));
    }
}

TEST_F(BackdropTilesTest, TheDecodedCacheIsReusedRoundRobin) {
    // 30 decoded slots for 35 visible tiles: the view at (0, 10) decodes
    // row 0 first, so the last 5 tiles take the slots of its first 5.
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    platform::ScopedTestClock clock(5000);
    Make();
    ASSERT_TRUE(Load(data, 2, 2, 0, 10, 10));
    ASSERT_EQ(tiles->GetDecodedSlotCount(), 30);
    MoveTo(0, 10);
    EXPECT_EQ(tiles->GetTilesDecoded(), 35);
    // Of the 35 tiles decoded, (0, 0) to (4, 0) have lost their slots to the last five, which
    // leaves 30, as many as the cache holds.
    std::set<std::pair<int, int>> held = Strip(0, 6, 0, 4);
    for (int column = 0; column < 5; ++column) held.erase({column, 0});
    EXPECT_EQ(DecodedTiles(*tiles, 0, 25, 0, 19), held);
    // The slots keep their pictures: a frame without a move decodes nothing.
    MoveTo(0, 10);
    EXPECT_EQ(tiles->GetTilesDecoded(), 35);

    // Scrolling up at the top decodes the seven tiles of row 0 that the
    // screen shows ahead: the five whose slots were given away are decoded
    // again into the next slots in turn, the first two of them taking the
    // slots of (5, 0) and (6, 0), which are then decoded again too. The seven
    // slots were those of (5, 0), (6, 0) and (0, 1) to (4, 1).
    MoveTo(0, 0);
    ASSERT_TRUE(tiles->Draw());
    // 35 + 7: each of the seven tiles in row 0 is decoded once more, although two of them were
    // still in the cache when the draw began.
    EXPECT_EQ(tiles->GetTilesDecoded(), 42);
    for (int column = 0; column < 7; ++column) held.insert({column, 0});
    for (int column = 0; column < 5; ++column) held.erase({column, 1});
    EXPECT_EQ(DecodedTiles(*tiles, 0, 25, 0, 19), held);
}

TEST_F(BackdropTilesTest, ATileWhoseDecodedSlotIsGivenAwayKeepsItsPictureAndDepth) {
    // 30 decoded slots for 35 visible tiles, each tile of the first unit in
    // a colour and at a depth of its own: the last five tiles decoded take
    // the decoded slots of the first five while those are still shown.
    forge::MczUnit unit;
    // The colour tells the tile's column and row, and the depth 100 + column + 13 x row is
    // different for each tile of the unit, from 100 up to 229, so a slot that took over another
    // tile's data is recognised.
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 13; ++column) {
            unit.tiles.push_back({forge::MakeSolidColourPart(Eight(1 + column), Eight(1 + row), Eight(UNIT_BLUE)),
                                  forge::MakeConstantDepthPart(static_cast<uint16_t>(100 + column + 13 * row))});
        }
    }
    BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    // This must come after WriteLevel, which has already written a plain unit under the same name.
    ASSERT_TRUE(forge::WriteMcz("data/mcz/" + UnitName(0, 0), unit));
    for (gfx::PixelLayout depthCopy : {gfx::PixelLayout::Unknown, gfx::PixelLayout::Depth16}) {
        SCOPED_TRACE(static_cast<int>(depthCopy));
        platform::ScopedTestClock clock(5000);
        Make(depthCopy);
        ASSERT_TRUE(Load(data, 2, 2, 0, 10, 10));
        ASSERT_EQ(tiles->GetDecodedSlotCount(), 30);
        MoveTo(0, 10);
        ASSERT_EQ(tiles->GetTilesDecoded(), 35);
        // The first five given away, and their tiles' slots still shown,
        // before and after one more frame.
        for (int frame = 0; frame < 2; ++frame) {
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 7; ++column) {
                    SCOPED_TRACE(testing::Message() << "tile " << column << ", " << row << ", frame " << frame);
                    const int slot = SlotOf(Key(column, row));
                    ASSERT_GE(slot, 0);
                    int r, g, b;
                    SlotColour(tiles->GetSlotTexture(slot), 70, 20, r, g, b);
                    EXPECT_EQ(r, 1 + column);
                    EXPECT_EQ(g, 1 + row);
                    EXPECT_EQ(b, UNIT_BLUE);
                    std::vector<uint16_t> words;
                    ASSERT_TRUE(tiles->GetSlotDepth(slot, words));
                    ASSERT_EQ(words.size(), static_cast<size_t>(TILE * TILE));
                    std::vector<uint16_t> other;
                    // Compares with a neighbour in the same row, column 0 with column 1 and the
                    // others with column 0. If depth were read from a shared decoded slot, the two
                    // could come out equal.
                    ASSERT_TRUE(tiles->GetSlotDepth(SlotOf(Key(column == 0 ? 1 : 0, row)), other));
                    EXPECT_NE(words[TILE * 20 + 70], other[TILE * 20 + 70]);
                }
            }
            MoveTo(0, 10);
        }
    }
}

TEST_F(BackdropTilesTest, MissingAndBlackUnits) {
    BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
    // Unit (1, 0) uses "black.mcz", here painted in a colour of its own.
    data.unitIndices[1] = -1;
    ASSERT_TRUE(forge::WriteMcz("data/mcz/black.mcz",
                                forge::MakeSolidUnit(Eight(30), Eight(1), Eight(1), forge::MakeConstantDepthPart(0))));
    // Unit (0, 1) names a file that is not there.
    data.unitFileNames[2] = "gone.mcz";
    Make();
    // Capturing starts before the load because missing files are reported there and not when their
    // tiles come into view. The load itself still succeeds.
    testsupport::LogCapture log;
    ASSERT_TRUE(Load(data, 2, 2, 0, 0));
    EXPECT_TRUE(log.Contains("Missing MCZ: gone.mcz"));
    MoveTo(13 * TILE, 0);
    int red, green, blue;
    SlotColour(tiles->GetSlotTexture(SlotOf(Key(13, 0))), 10, 10, red, green, blue);
    EXPECT_EQ(red, 30);
    MoveTo(0, 10 * TILE);
    SlotColour(tiles->GetSlotTexture(SlotOf(Key(0, 10))), 10, 10, red, green, blue);
    EXPECT_EQ(red + green + blue, 0);
    std::vector<uint16_t> words;
    ASSERT_TRUE(tiles->GetSlotDepth(SlotOf(Key(0, 10)), words));
    EXPECT_EQ(words[0], 0xFFFF);  // nothing is hidden behind a missing unit

    platform::RemoveFile("data/mcz/black.mcz");
    // Empties the log, so the line looked for below can only come from the second load.
    log.Clear();
    ASSERT_TRUE(Load(data, 2, 2, 0, 0));
    EXPECT_TRUE(log.Contains("Missing black.mcz!!!"));
}

TEST_F(BackdropTilesTest, BadUnitIndicesAndNamesLoadNothing) {
    struct Case {
        const char* what;
        int32_t index;
        std::string name;
        bool shortTable;
        const char* line;
    };
    const Case cases[] = {
        {"index equal to the name count", 4, "", false, "names file 4 of 4"},
        {"negative index", -2, "", false, "names file -2 of 4"},
        {"name leaving the data folders", 3, "../u1_1.mcz", false, "leaves the data folders"},
        {"unit table too short", 3, "", true, "outside the level's unit table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0));
        // Entry 3 is unit (1, 1), whose first tile is (13, 10); the view is placed there so that
        // the slot checked belongs to the spoilt unit. With four names the valid indices are 0 to
        // 3.
        data.unitIndices[3] = c.index;
        if (!c.name.empty()) data.unitFileNames[3] = c.name;
        if (c.shortTable) data.unitIndices.pop_back();
        Make();
        testsupport::LogCapture log;
        // One bad entry does not fail the load: the unit is reported and its tiles show black.
        ASSERT_TRUE(Load(data, 2, 2, 13 * TILE, 10 * TILE));
        EXPECT_TRUE(log.Contains(c.line));
        MoveTo(13 * TILE, 10 * TILE);
        int red, green, blue;
        SlotColour(tiles->GetSlotTexture(SlotOf(Key(13, 10))), 0, 0, red, green, blue);
        EXPECT_EQ(red + green + blue, 0);
    }
}

TEST_F(BackdropTilesTest, MissingUnitsAreReadFromTheInstallSource) {
    // The files go below cd/ and not into the level's usual folder, so a unit can be found only by
    // way of the configured install source.
    const BackdropLevelData data = WriteLevel(2, 2, forge::MakeConstantDepthPart(0), "cd/data/mcz/");
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2]\n";
    struct Case {
        const char* what;
        std::string ini;
        bool found;
        const char* line;
    };
    // The two long folders fail at different points. One has 301 characters and breaks the limit
    // of 255 by itself. The other has 241 and passes, but joined with the data folder and the file
    // name it grows to 259.
    const Case cases[] = {
        {"folder without separator", key + "InstallSource=" + dir.Path() + "/cd\n", true, nullptr},
        {"folder with separator", key + "InstallSource=" + dir.Path() + "/cd/\n", true, nullptr},
        {"no key", "[Other]\nInstallSource=x\n", false,
         "Couldn't find 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Quellbrook Studios\\Zarnholt 2' registry entry"},
        {"no value", key + "Other=1\n", false, "Problem finding regkey 'InstallSource'"},
        {"folder too long", key + "InstallSource=/" + std::string(300, 'x') + "\n", false,
         "install-source folder is longer than 255 characters"},
        {"path too long", key + "InstallSource=/" + std::string(240, 'x') + "\n", false,
         "install-source path of u0_0.mcz is too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(forge::WriteTextFile("zarn2.ini", c.ini));
        platform::ReloadConfig("zarn2.ini");
        // Follows the reload, so the streamer made next has to look up the source in this case's
        // settings and not use the one found for the case before.
        CBackdropTiles::ForgetInstallSource();
        Make();
        testsupport::LogCapture log;
        ASSERT_TRUE(Load(data, 2, 2, 0, 0));
        MoveTo(0, 0);
        int red, green, blue;
        SlotColour(tiles->GetSlotTexture(SlotOf(Key(0, 0))), 0, 0, red, green, blue);
        // The expected line is null for the cases that find the folder, so it is read only in the
        // other branch.
        if (c.found) {
            EXPECT_FALSE(log.Contains("Missing MCZ:"));
            EXPECT_EQ(red, UnitRed(0));
        } else {
            EXPECT_TRUE(log.Contains(c.line));
            EXPECT_TRUE(log.Contains("Missing MCZ: u0_0.mcz"));
            EXPECT_EQ(red, 0);
        }
    }
}

TEST_F(BackdropTilesTest, DamagedTilePartsShowBlackAndFar) {
    forge::MczUnit unit = forge::MakeSolidUnit(Eight(10), Eight(10), Eight(10), forge::MakeConstantDepthPart(500));
    unit.tiles[0].colour = forge::MakeColourPartOfSize(64, 256);  // as many bytes as 128 x 128
    unit.tiles[1].depth = {0x78, 0x9C, 1, 2, 3, 4};
    // 100 words inflate without an error but fill only part of a tile of 128 x 128, so the length
    // has to be checked as well as the stream.
    unit.tiles[2].depth = forge::MakeDepthPart(std::vector<uint16_t>(100, 7));  // inflates short
    BackdropLevelData data;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(forge::WriteMcz("data/mcz/d" + std::to_string(i) + ".mcz", unit));
        data.unitFileNames.push_back("d" + std::to_string(i) + ".mcz");
        data.unitIndices.push_back(i);
    }
    Make();
    ASSERT_TRUE(Load(data, 2, 2, 0, 0));
    // Starts after the load: damaged parts are noticed when the tiles are decoded, which happens
    // in the MoveTo below.
    testsupport::LogCapture log;
    MoveTo(0, 0);
    int red, green, blue;
    SlotColour(tiles->GetSlotTexture(SlotOf(Key(0, 0))), 5, 5, red, green, blue);
    EXPECT_EQ(red + green + blue, 0);
    SlotColour(tiles->GetSlotTexture(SlotOf(Key(1, 0))), 5, 5, red, green, blue);
    // Colour and depth fail separately. Tile 1 keeps its picture although its depth is replaced by
    // the farthest value.
    EXPECT_EQ(red, 10);
    EXPECT_TRUE(log.Contains("the depth of tile 1, 0 does not inflate"));
    EXPECT_TRUE(log.Contains("the depth of tile 2, 0 does not inflate"));
    std::vector<uint16_t> words;
    for (int column : {1, 2}) {
        ASSERT_TRUE(tiles->GetSlotDepth(SlotOf(Key(column, 0)), words));
        EXPECT_EQ(words[0], 0xFFFF);
        EXPECT_EQ(words.back(), 0xFFFF);
    }
    // Tile 3 was left intact and shows that damage in its neighbours does not spread to it.
    ASSERT_TRUE(tiles->GetSlotDepth(SlotOf(Key(3, 0)), words));
    EXPECT_EQ(words[0], 500);
    // The last damaged depth part is kept for inspection.
    std::string dump;
    ASSERT_TRUE(platform::ReadWholeFile("dbuff.dat", dump));
    // Both tile 1 and tile 2 have damaged depth. The file must hold just the bytes of tile 2, so
    // each dump replaces the one before, and tile 2 is decoded later.
    EXPECT_EQ(std::vector<uint8_t>(dump.begin(), dump.end()), unit.tiles[2].depth);
}

TEST_F(BackdropTilesTest, LevelsThatCannotBeStreamedAreRefused) {
    Make();
    testsupport::LogCapture log;
    // The first two sizes are one tile short of a whole unit, and the third call gives units 16
    // tiles wide instead of 13. Refusal must leave no level behind: Draw reports false and Update
    // leaves the slots empty.
    EXPECT_FALSE(tiles->LoadLevel(0, 0, 12, 10, 13, 10, 14));
    EXPECT_FALSE(tiles->LoadLevel(0, 0, 13, 9, 13, 10, 14));
    EXPECT_FALSE(tiles->LoadLevel(0, 0, 13, 10, 16, 10, 14));
    EXPECT_FALSE(tiles->LoadLevel(0, 0, 40000, 10, 13, 10, 14));
    EXPECT_FALSE(tiles->HasLevel());
    EXPECT_FALSE(tiles->Draw());
    tiles->Update();
    EXPECT_EQ(tiles->GetSlotKey(0), -1);
}

}  // namespace
