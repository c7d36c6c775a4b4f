// The random dungeon reached from the main menu of the demo folder through
// the game object's own frames, driven only by an input script: Escape
// skips the opening movie, the tutorial button opens the level select (the demo turns the developer
// screens on), "rand 5 3" and Enter generate a dungeon of 5 x 3 tiles from
// the demo's tile set, and the dungeon is shown with the party in its
// halls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/LevelInfo.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "platform/fs/File.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CLevelSelectInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/AutomapMaps.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"
#include "core/StringTable.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/GameSnapshot.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/LogCapture.h"
#include "tests/game/DemoMemberScreenPoint.h"
#include "tests/support/ScreenPoint.h"
#include "tests/support/SnapshotImage.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "world/CWorld.h"
#include "world/MakeLCMFile.h"

namespace {

// The middle of the main menu's tutorial button.
constexpr int TUTORIAL_X = 608 + 192 / 2;
constexpr int TUTORIAL_Y = 186 + 65 / 2;
constexpr int COLUMNS = 5;
constexpr int ROWS = 3;
// The screen between the game bar and the top, where the level shows.
constexpr uint32_t WORLD_BOTTOM = 520;

struct Watch {
    bool levelSelectShown = false;
    std::string typed;
};

class DemoRandomDungeonEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    // The whole demo folder: its debug-flag file, the figures and item
    // models the party wears.
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    void Look(Watch& watch) {
        CMainMenuInterface* menu = game.GetMainMenu();
        const CLevelSelectInterface* select = menu != nullptr ? menu->GetLevelSelect() : nullptr;
        if (select == nullptr || !select->IsActive()) return;
        watch.levelSelectShown = true;
        if (const char* text = select->GetEnteredText()) watch.typed = text;
    }
    // Plays the main menu's way into the level select and the typed
    // dungeon's generation.
    void GenerateDungeon(const std::string& typed) {
        platform::InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse("10 press ESCAPE\n+30 click left " + std::to_string(TUTORIAL_X) + " " +
                                     std::to_string(TUTORIAL_Y) + "\n+8 text " + typed + "\n+4 press RETURN\n",
                                 error))
            << error;
        testsupport::LogCapture lines;
        for (uint32_t frame = 0; frame < 200; ++frame) {
            script.Play(frame, window);
            Frame();
        }
        ASSERT_TRUE(script.IsFinished());
        ASSERT_FALSE(lines.Contains("LoadLevel() failed")) << "the dungeon was not generated";
        ASSERT_NE(game.GetWorld(), nullptr);
        ASSERT_EQ(game.GetWorld()->GetLevelId(), RANDOM_LEVEL);
    }
    std::vector<CPlayerCharacter*> PlayerCharacters() {
        std::vector<CPlayerCharacter*> found;
        for (cRenderedThing* t = game.GetWorld()->GetActorList().GetFirst(); t != nullptr; t = t->next) {
            if (t->thingType == THING_TYPE_PLAYER_CHARACTER) found.push_back(dynamic_cast<CPlayerCharacter*>(t));
        }
        return found;
    }
};

// The generated grid file's tile names, row by row.
std::vector<std::vector<std::string>> GridRows(const std::string& text) {
    std::istringstream in(text);
    int columns = 0;
    int rows = 0;
    in >> columns >> rows;
    std::vector<std::vector<std::string>> grid(static_cast<size_t>(std::max(rows, 0)));
    for (auto& row : grid) {
        row.resize(static_cast<size_t>(std::max(columns, 0)));
        for (std::string& name : row) in >> name;
    }
    return grid;
}

TEST_F(DemoRandomDungeonEndToEndTest, TheTutorialButtonOpensTheLevelSelectWhoseRandomDungeonShowsWithTheParty) {
    platform::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("10 press ESCAPE\n+30 click left " + std::to_string(TUTORIAL_X) + " " +
                                 std::to_string(TUTORIAL_Y) + "\n+8 text rand 5 3\n+4 press RETURN\n",
                             error))
        << error;
    testsupport::LogCapture lines;
    Watch watch;
    for (uint32_t frame = 0; frame < 200; ++frame) {
        script.Play(frame, window);
        Frame();
        Look(watch);
    }
    ASSERT_TRUE(script.IsFinished());
    EXPECT_TRUE(watch.levelSelectShown);
    EXPECT_EQ(watch.typed, "rand 5 3");
    EXPECT_FALSE(lines.Contains("LoadLevel() failed")) << "the dungeon was not generated";

    // The grid the dungeon was laid out on: the border round a row of three
    // halls, one of them the special hall and the others drawn from the
    // demo's three plain halls.
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile("data/Rand/randmap.txt", text));
    const std::vector<std::vector<std::string>> grid = GridRows(text);
    ASSERT_EQ(grid.size(), static_cast<size_t>(ROWS)) << text;
    EXPECT_EQ(grid[0], (std::vector<std::string>{"dungblak", "dungtop1", "dungtop1", "dungtop1", "dungblak"}));
    EXPECT_EQ(grid[2], (std::vector<std::string>{"dungblak", "dungbtm1", "dungbtm1", "dungbtm1", "dungblak"}));
    EXPECT_EQ(grid[1].front(), "dunglft1");
    EXPECT_EQ(grid[1].back(), "dungrgt1");
    int specialColumn = -1;
    for (int column = 1; column < COLUMNS - 1; ++column) {
        const std::string& hall = grid[1][static_cast<size_t>(column)];
        if (hall == "dgate") {
            EXPECT_EQ(specialColumn, -1) << text;
            specialColumn = column;
        } else {
            EXPECT_TRUE(hall == "dhall" || hall == "dcrypt" || hall == "dvault") << hall;
        }
    }
    ASSERT_NE(specialColumn, -1) << text;

    // The dungeon is in play with the party of the level select's start,
    // every member in a hall of the middle row (any hall's start point may
    // take the party on a dungeon of the level select).
    ASSERT_NE(game.GetWorld(), nullptr);
    EXPECT_EQ(game.GetWorld()->GetLevelId(), RANDOM_LEVEL);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    const std::vector<CPlayerCharacter*> members = PlayerCharacters();
    ASSERT_FALSE(members.empty());
    for (const CPlayerCharacter* member : members) {
        Vector3 at;
        member->GetPosition(at);
        EXPECT_GE(at.x, RANDOM_TILE_WIDTH) << member->name;
        EXPECT_LT(at.x, (COLUMNS - 1) * RANDOM_TILE_WIDTH) << member->name;
        EXPECT_GE(at.y, RANDOM_TILE_DEPTH) << member->name;
        EXPECT_LT(at.y, 2 * RANDOM_TILE_DEPTH) << member->name;
    }

    // The last frame shows the backdrop, which is not black, and every
    // member standing out from it where it stands.
    const testsupport::SnapshotImage image = testsupport::TakeGameSnapshot(game);
    std::map<uint16_t, int> counts;
    for (uint32_t y = 0; y < WORLD_BOTTOM; y += 4) {
        for (uint32_t x = 0; x < image.width; x += 4) ++counts[static_cast<uint16_t>(image.Pixel(x, y) & 0x7FFF)];
    }
    uint16_t backdrop = 0;
    for (const auto& [pixel, count] : counts) {
        if (count > counts[backdrop]) backdrop = pixel;
    }
    EXPECT_NE(backdrop, 0) << "the backdrop shows black";
    EXPECT_GT(counts[backdrop], static_cast<int>(image.width / 4 * WORLD_BOTTOM / 4) / 2);
    for (const CPlayerCharacter* member : members) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(testsupport::DemoMemberScreenPoint(*game.GetWorld(), *member, x, y)) << member->name;
        int figure = 0;
        for (int32_t dy = -6; dy <= 6; ++dy) {
            for (int32_t dx = -6; dx <= 6; ++dx) {
                const uint16_t pixel = image.Pixel(static_cast<uint32_t>(x + dx), static_cast<uint32_t>(y + dy));
                if ((pixel & 0x7FFF) != backdrop) ++figure;
            }
        }
        EXPECT_GT(figure, 13 * 13 / 2) << member->name << " at " << x << ", " << y;
    }
}

// The floor the party stands on shows on the screen round each member's
// feet: the hall's picture, lit by its torches, never the dark border's, on
// a grid of the level select's usual size and on a taller one. The brightest
// channel of the floor round a foot, in five bits: the border's picture
// (48, 40, 36) cannot reach it at full light, the darkest hall's (160, 170,
// 200) at half light does.
constexpr uint32_t LIT_HALL_FLOOR = 9;
// Half the side of the square round a foot whose most frequent pixel is the
// floor's.
constexpr int32_t FLOOR_REACH = 40;

struct DungeonCase {
    const char* typed;
};

class DemoRandomDungeonFloorTest : public DemoRandomDungeonEndToEndTest,
                                   public testing::WithParamInterface<DungeonCase> {};

TEST_P(DemoRandomDungeonFloorTest, EachMemberStandsOnItsLitHallOnTheScreen) {
    GenerateDungeon(GetParam().typed);
    Frames(30);
    const testsupport::SnapshotImage image = testsupport::TakeGameSnapshot(game);
    const std::vector<CPlayerCharacter*> members = PlayerCharacters();
    ASSERT_FALSE(members.empty());
    for (const CPlayerCharacter* member : members) {
        Vector3 feet;
        member->GetPosition(feet);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(testsupport::ScreenPointOf(*game.GetWorld(), feet, x, y)) << member->name;
        ASSERT_GE(y, FLOOR_REACH) << member->name << " stands in the view";
        ASSERT_LT(y, static_cast<int32_t>(WORLD_BOTTOM) - FLOOR_REACH) << member->name << " stands in the view";
        std::map<uint16_t, int> counts;
        for (int32_t dy = -FLOOR_REACH; dy <= FLOOR_REACH; dy += 2) {
            for (int32_t dx = -FLOOR_REACH; dx <= FLOOR_REACH; dx += 2) {
                ++counts[static_cast<uint16_t>(
                    image.Pixel(static_cast<uint32_t>(x + dx), static_cast<uint32_t>(y + dy)) & 0x7FFF)];
            }
        }
        uint16_t floor = counts.begin()->first;
        for (const auto& [pixel, count] : counts) {
            if (count > counts[floor]) floor = pixel;
        }
        const uint32_t brightest =
            std::max({testsupport::Red1555(floor), testsupport::Green1555(floor), testsupport::Blue1555(floor)});
        EXPECT_GE(brightest, LIT_HALL_FLOOR) << member->name << " at " << x << ", " << y << ": the floor round the feet is "
                                             << testsupport::Red1555(floor) << " " << testsupport::Green1555(floor)
                                             << " " << testsupport::Blue1555(floor);
    }
}

// The map screen opened in the dungeon shows the dungeon's own map: its
// grid and halls, titled with the level's name, lit where the party has been
// and dark elsewhere, with the party's markers.
TEST_F(DemoRandomDungeonEndToEndTest, TheMapScreenShowsTheDungeonsOwnMapLitWhereThePartyHasBeen) {
    GenerateDungeon("rand 5 3");
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile("data/Rand/randmap.txt", text));
    const std::vector<std::vector<std::string>> grid = GridRows(text);
    Frames(5);
    const CGameInterface* bar = game.GetGameBar();
    ASSERT_NE(bar, nullptr);
    ClickWidget(bar->mapButtonId);
    CMappingModeInterface& automap = *GetGameState()->automap;
    ASSERT_TRUE(automap.IsActive());
    Frames(3);

    const CMapInfo* map = automap.CurrentMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->levelId, RANDOM_LEVEL) << "the map screen shows the map of level " << map->levelId;
    ASSERT_EQ(map->columns, COLUMNS);
    ASSERT_EQ(map->rows, ROWS);
    ASSERT_EQ(grid.size(), static_cast<size_t>(ROWS)) << text;
    for (int32_t row = 0; row < ROWS; ++row) {
        for (int32_t column = 0; column < COLUMNS; ++column) {
            const sMapUnit* unit = map->Unit(row, column);
            ASSERT_NE(unit, nullptr);
            ASSERT_GE(unit->imageIndex, 0);
            ASSERT_LT(static_cast<size_t>(unit->imageIndex), map->images.size());
            EXPECT_STREQ(map->images[static_cast<size_t>(unit->imageIndex)].name.data(),
                         (grid[static_cast<size_t>(row)][static_cast<size_t>(column)] + ".ink").c_str())
                << "unit " << row << ", " << column;
        }
    }
    const auto* title = dynamic_cast<const cInterfaceString*>(system.interfaceManager->GetObject(automap.titleId));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetText(), nullptr);
    char levelTitle[128] = {};
    GetString(GetLevelInfo(RANDOM_LEVEL)->titleString, levelTitle, sizeof levelTitle);
    EXPECT_STREQ(title->GetText(), levelTitle);

    // The window's middle, where the party stands, shows its hall's floor
    // lit; a corner of the window, never seen, stays black.
    const testsupport::SnapshotImage image = testsupport::TakeGameSnapshot(game);
    uint32_t brightest = 0;
    for (int32_t dy = -20; dy <= 20; dy += 4) {
        for (int32_t dx = -20; dx <= 20; dx += 4) {
            const uint16_t pixel = image.Pixel(static_cast<uint32_t>(CMappingModeInterface::CENTRE_X + dx),
                                               static_cast<uint32_t>(CMappingModeInterface::CENTRE_Y + dy));
            brightest = std::max(brightest, testsupport::Red1555(pixel) + testsupport::Green1555(pixel) +
                                                testsupport::Blue1555(pixel));
        }
    }
    EXPECT_GE(brightest, 3 * LIT_HALL_FLOOR) << "the party's hall is dark on its map";
    EXPECT_EQ(image.Pixel(CMappingModeInterface::WINDOW_X + 2, CMappingModeInterface::WINDOW_Y + 2) & 0x7FFF, 0);
}

INSTANTIATE_TEST_SUITE_P(Grids, DemoRandomDungeonFloorTest,
                         testing::Values(DungeonCase{"rand 5 3"}, DungeonCase{"rand 4 6"}, DungeonCase{"rand 6 5"}),
                         [](const testing::TestParamInfo<DungeonCase>& info) {
                             std::string name;
                             for (const char* c = info.param.typed; *c != '\0'; ++c) {
                                 if (*c != ' ') name += *c;
                             }
                             return name;
                         });

}  // namespace
