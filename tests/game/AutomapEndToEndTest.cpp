// The automap through the game object's own frames on a fixture level: the
// level's load makes the overland map the fixture level shares, play marks
// the tile under the view point, the game bar's map button opens the map
// screen over play and its Close button closes it, and the map with its
// visited tiles travels in a saved game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveGameRecords.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/SnapshotImage.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoWindows.h"
#include "tools/forge/level/MapFileBuilds.h"

namespace {

class AutomapEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    // The fixture level shares the overland map of 14 x 5 units.
    void WriteMoreContent() override {
        ASSERT_TRUE(forge::WriteDemoWindows("."));
        std::string source = "14 5";
        for (int i = 0; i < 70; ++i) source += " land" + std::to_string(i % 4);
        ASSERT_TRUE(forge::WriteFile("data/wmd/keshvar.wmd", forge::BuildWmdBytes(source, 1)));
    }
    void SetUp() override {
        PlayLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        SetGame(&game);
    }
    void TearDown() override {
        SetGame(nullptr);
        PlayLevelFixture::TearDown();
    }
    CMappingModeInterface& Automap() { return *GetGameState()->automap; }
    int32_t VisitedTiles() {
        int32_t visited = 0;
        for (const auto& map : Automap().Maps()) {
            for (const sMapUnit& unit : map->units) {
                for (uint8_t tile : unit.tiles) visited += tile;
            }
        }
        return visited;
    }
};

TEST_F(AutomapEndToEndTest, TheMapButtonOpensTheLevelsMapAndItsVisitedTilesTravelInASavedGame) {
    ASSERT_EQ(Automap().Maps().size(), 1u);
    ASSERT_NE(Automap().CurrentMap(), nullptr);
    EXPECT_EQ(Automap().CurrentMap()->levelId, CMappingModeInterface::OVERLAND_LEVEL);
    for (int frame = 0; frame < 5; ++frame) Frame();
    const int32_t visited = VisitedTiles();
    EXPECT_GE(visited, 1) << "play marks the tile under the view point";

    // The game bar's map button.
    const CGameInterface* bar = game.GetGameBar();
    ASSERT_NE(bar, nullptr);
    const cInterfaceObject* button = system.interfaceManager->GetObject(bar->mapButtonId);
    ASSERT_NE(button, nullptr);
    ClickInFrames(button->GetX() + 10, button->GetY() + 10);
    ASSERT_TRUE(Automap().IsActive());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_MODAL);
    for (int frame = 0; frame < 3; ++frame) Frame();

    GetGameState()->cheatKeys = 1;
    ASSERT_TRUE(game.TakeSnapshot());
    GetGameState()->cheatKeys = 0;
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
    // Inside the map window the visited tile under the centre is lit, while
    // a far corner of the window stays dark.
    const uint16_t centre = image.Pixel(CMappingModeInterface::CENTRE_X, CMappingModeInterface::CENTRE_Y);
    const uint16_t corner = image.Pixel(CMappingModeInterface::WINDOW_X + 2, CMappingModeInterface::WINDOW_Y + 2);
    EXPECT_GT(centre & 0x7FFF, corner & 0x7FFF);

    // Zoom in once through the button, then close through the Close button.
    ClickInFrames(455 + 40, 495 + 30);
    EXPECT_EQ(Automap().CurrentMap()->unitWidth, 204);
    ClickInFrames(664 + 60, 471 + 40);
    EXPECT_FALSE(Automap().IsActive());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(Automap().CurrentMap()->unitWidth, 192);

    // A saved game keeps the map; a fresh automap takes it back on loading.
    ASSERT_TRUE(game.SaveFile("mapped", &World(), nullptr, 0));
    uint32_t number = 0;
    ASSERT_TRUE(ParseSaveFileName(game.GetLastSaveName(), number));
    const int32_t saved = VisitedTiles();
    queue.PostMessage(ADDRESS_LOAD_GAME_SCREEN, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME, static_cast<int32_t>(number),
                      0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
    game.HandleMessage();
    ASSERT_EQ(Automap().Maps().size(), 1u);
    EXPECT_GE(VisitedTiles(), saved);
    EXPECT_EQ(Automap().CurrentMap()->levelId, CMappingModeInterface::OVERLAND_LEVEL);
}

}  // namespace
