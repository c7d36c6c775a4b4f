// The automap through the game object's own frames on a fixture level: the
// level's load makes the overland map the fixture level shares, play marks
// the tile under the view point and finds the level's sign, the game bar's
// map button opens the map screen over play and its Close button closes it,
// a flag is planted with a note typed through the window, the screen holds
// its textures once while it is open, and the map with its visited tiles,
// objects and flags travels in a saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/SaveGameRecords.h"
#include "core/cInputManager.h"
#include "core/math/ColorValue.h"
#include "engine/textures/CTextureManager.h"
#include "engine/textures/ImagePixelFormat.h"
#include "rules/CBrelActor.h"
#include "screens/ingame/CGameInterface.h"
#include "core/LevelInfo.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tests/game/PlayLevelFixture.h"
#include "tests/support/SnapshotImage.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoWindows.h"
#include "tools/forge/level/LevelFiles.h"
#include "tools/forge/level/MapFileBuilds.h"
#include "tools/forge/level/MarkerRecords.h"
#include "tools/forge/scene/WsmWriter.h"
#include "tools/forge/textures/InkWriter.h"

namespace {

// A sign of the first colour by the party's start, on a tile next to the
// one under the view at the start; its model number on the thing marker's
// base.
constexpr uint32_t SIGN_MODEL_NUMBER = 297 - 80;
constexpr int32_t BLUE_SIGN_KIND = 14;
const Vector3 SIGN_PLACE(120.0f, 80.0f, 0.0f);

class AutomapEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    // The fixture level, with a sign by the start, shares the overland map
    // of 14 x 5 units.
    void WriteMoreContent() override {
        ASSERT_TRUE(forge::WriteDemoWindows("."));
        std::string source = "14 5";
        for (int i = 0; i < 70; ++i) source += " " + UnitName(i);
        ASSERT_TRUE(forge::WriteFile("data/wmd/keshvar.wmd", forge::BuildWmdBytes(source, 1)));
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(LEVEL)->name);
        level.backdropRed = testsupport::FIXTURE_BACKDROP_RED;
        level.backdropGreen = testsupport::FIXTURE_BACKDROP_GREEN;
        level.backdropBlue = testsupport::FIXTURE_BACKDROP_BLUE;
        level.backdropDepth = 0xFFFF;
        level.markers.push_back(forge::MakeThingMarker(SIGN_PLACE, SIGN_MODEL_NUMBER, "signpost"));
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
        ASSERT_TRUE(forge::WriteWsm("data/wsm/signpost.wsm", testsupport::CrateModel()));
    }
    // The overland map's units: the demo's land pictures.
    virtual std::string UnitName(int unit) const { return "land" + std::to_string(unit % 4); }
    void SetUp() override {
        PlayLevelFixture::SetUp();
        if (HasFatalFailure()) return;
        SetGame(&game);
        UseShellWindowProcedure();
    }
    void TearDown() override {
        SetGame(nullptr);
        PlayLevelFixture::TearDown();
    }
    CMappingModeInterface& Automap() { return *GetGameState()->automap; }
    void OpenMap() {
        const CGameInterface* bar = game.GetGameBar();
        ASSERT_NE(bar, nullptr);
        const cInterfaceObject* button = system.interfaceManager->GetObject(bar->mapButtonId);
        ASSERT_NE(button, nullptr);
        ClickInFrames(button->GetX() + 10, button->GetY() + 10);
        ASSERT_TRUE(Automap().IsActive());
    }
    void CloseMap() { ClickInFrames(664 + 60, 471 + 40); }
    void Type(const std::string& text) {
        for (const char c : text) window.InjectEvent(platform::InputEvent::Text(static_cast<uint8_t>(c)));
        Frame();
    }
    // The play screen as the screenshot writer saves it.
    void Snapshot(testsupport::SnapshotImage& image) {
        GetGameState()->cheatKeys = 1;
        ASSERT_TRUE(game.TakeSnapshot());
        GetGameState()->cheatKeys = 0;
        ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
    }
    // A saved game, loaded back at once.
    void SaveAndLoad(const char* name) {
        ASSERT_TRUE(game.SaveFile(name, &World(), nullptr, 0));
        uint32_t number = 0;
        ASSERT_TRUE(ParseSaveFileName(game.GetLastSaveName(), number));
        queue.PostMessage(ADDRESS_LOAD_GAME_SCREEN, 0, ADDRESS_GAME, 0, GAMEMESSAGE_LOAD_GAME,
                          static_cast<int32_t>(number), 0, 0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        game.HandleMessage();
    }
    int32_t RefCount(const char* texture) {
        CTextureManager& textures = *system.textureManager;
        const int id = textures.AddTextureRef(texture, 1);
        const int count = textures.GetRefCount(id) - 1;
        textures.RemoveTextureRef(id);
        return count;
    }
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
    OpenMap();
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_MODAL);
    for (int frame = 0; frame < 3; ++frame) Frame();

    testsupport::SnapshotImage image;
    Snapshot(image);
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
    const int32_t saved = VisitedTiles();
    SaveAndLoad("mapped");
    ASSERT_EQ(Automap().Maps().size(), 1u);
    EXPECT_GE(VisitedTiles(), saved);
    EXPECT_EQ(Automap().CurrentMap()->levelId, CMappingModeInterface::OVERLAND_LEVEL);
}

// A quick hand: the pointer arrives over the map button in the same frame
// as the press, with the input mode still play's.
TEST_F(AutomapEndToEndTest, APressThatArrivesWithThePointerOnTheMapButtonOpensTheMap) {
    const CGameInterface* bar = game.GetGameBar();
    ASSERT_NE(bar, nullptr);
    const cInterfaceObject* button = system.interfaceManager->GetObject(bar->mapButtonId);
    ASSERT_NE(button, nullptr);
    window.InjectEvent(platform::InputEvent::Position(400, 200));
    Frame();
    ASSERT_EQ(GetInputManager().GetInputMode(), INPUTMODE_PLAY);
    window.InjectEvent(platform::InputEvent::Position(button->GetX() + 10, button->GetY() + 10));
    window.InjectEvent(platform::InputEvent::Button(0, true));
    Frame();
    window.InjectEvent(platform::InputEvent::Button(0, false));
    Frame();
    EXPECT_TRUE(Automap().IsActive());
}

TEST_F(AutomapEndToEndTest, TheOpenScreenHoldsItsTexturesOnceAndGivesThemBackWhenItCloses) {
    const char* textures[] = {"blank.ink", "doorregular.ink", "signblue.ink", "land0.ink"};
    std::vector<int32_t> before;
    for (const char* texture : textures) before.push_back(RefCount(texture));
    OpenMap();
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        for (size_t k = 0; k < std::size(textures); ++k) {
            EXPECT_EQ(RefCount(textures[k]), before[k] + 1) << textures[k] << " in frame " << frame;
        }
    }
    CloseMap();
    ASSERT_FALSE(Automap().IsActive());
    for (size_t k = 0; k < std::size(textures); ++k) EXPECT_EQ(RefCount(textures[k]), before[k]) << textures[k];
}

TEST_F(AutomapEndToEndTest, AFlagPlantedWithItsNoteAndTheLevelsSignShowOnTheMapAndTravelInASavedGame) {
    for (int frame = 0; frame < 5; ++frame) Frame();
    // Play found the level's sign.
    const CMapObjectInfo* sign = nullptr;
    for (const CMapObjectInfo& object : Automap().CurrentMap()->objects) {
        if (object.kind == BLUE_SIGN_KIND) sign = &object;
    }
    ASSERT_NE(sign, nullptr);
    const float signX = sign->xFraction;
    const float signY = sign->yFraction;
    OpenMap();
    const CMapInfo& map = *Automap().CurrentMap();

    // The flag source, over the window, let go, a note typed and Enter.
    window.InjectEvent(platform::InputEvent::Position(749, 400));
    Frame();
    window.InjectEvent(platform::InputEvent::Button(0, true));
    Frame();
    Frame();
    window.InjectEvent(platform::InputEvent::Position(300, 300));
    Frame();
    window.InjectEvent(platform::InputEvent::Button(0, false));
    Frame();
    Frame();
    ASSERT_NE(Automap().NotedFlag(), nullptr);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_TEXT);
    Type("a sign to the hall");
    Type("\r");
    Frame();
    ASSERT_EQ(map.flags.size(), 1u);
    EXPECT_STREQ(map.flags[0].GetNote(), "a sign to the hall");
    for (int frame = 0; frame < 3; ++frame) Frame();

    // The screen shows the flag's red pennant and the sign's blue icon.
    testsupport::SnapshotImage image;
    Snapshot(image);
    const cInterfaceObject* flag = system.interfaceManager->GetObject(map.flags[0].widgetId);
    ASSERT_NE(flag, nullptr);
    // The snapshot's pixels are 1-5-5-5.
    const auto red = [](uint16_t pixel) { return (pixel >> 10) & 0x1F; };
    const auto blue = [](uint16_t pixel) { return pixel & 0x1F; };
    const uint16_t pennant = image.Pixel(flag->GetX() + 5, flag->GetY() + 2);
    EXPECT_GT(red(pennant), 20);
    EXPECT_LT(blue(pennant), 10);
    const int32_t iconX = static_cast<int32_t>(static_cast<float>(map.MapWidth()) * signX) + map.originX;
    const int32_t iconY = static_cast<int32_t>(static_cast<float>(map.MapHeight()) * signY) + map.originY - 11;
    const uint16_t icon = image.Pixel(iconX, iconY);
    EXPECT_GT(blue(icon), red(icon) + 4) << "at " << iconX << "," << iconY;

    CloseMap();
    SaveAndLoad("flagged");
    ASSERT_NE(Automap().CurrentMap(), nullptr);
    ASSERT_EQ(Automap().CurrentMap()->flags.size(), 1u);
    EXPECT_STREQ(Automap().CurrentMap()->flags[0].GetNote(), "a sign to the hall");
    bool signKept = false;
    for (const CMapObjectInfo& object : Automap().CurrentMap()->objects) signKept = signKept || object.kind == BLUE_SIGN_KIND;
    EXPECT_TRUE(signKept);
}

// The overland map without a single picture: each unit is drawn with the
// blank texture (red here, so that it shows), lit around the visited tile as
// any other.
class AutomapBlankUnitTest : public AutomapEndToEndTest {
protected:
    std::string UnitName(int unit) const override { return "#empty" + std::to_string(unit); }
    void WriteMoreContent() override {
        AutomapEndToEndTest::WriteMoreContent();
        constexpr uint16_t RED = 0xF800;
        ASSERT_TRUE(forge::WriteInk("data/ink/blank.ink", forge::MakeRawInk(g565PixelFormat, 2, 2, {RED, RED, RED, RED})));
    }
};

TEST_F(AutomapBlankUnitTest, AUnitWithoutAPictureIsDrawnWithTheBlankTexture) {
    for (int frame = 0; frame < 5; ++frame) Frame();
    ASSERT_NE(Automap().CurrentMap(), nullptr);
    for (const sMapUnit& unit : Automap().CurrentMap()->units) ASSERT_EQ(unit.imageIndex, -1);
    OpenMap();
    for (int frame = 0; frame < 3; ++frame) Frame();
    testsupport::SnapshotImage image;
    Snapshot(image);
    // The red of "blank.ink" times the light of the visited tile.
    const uint16_t centre = image.Pixel(CMappingModeInterface::CENTRE_X, CMappingModeInterface::CENTRE_Y);
    EXPECT_GT((centre >> 10) & 0x1F, 10);
    EXPECT_EQ((centre >> 5) & 0x1F, 0);
    EXPECT_EQ(centre & 0x1F, 0);
}


// The party's markers over the overland map the fixture level shares,
// drawn with a plain white "circle.ink" so that each shows its member's party
// colour: every member standing has one at its place, and a member down to
// 0 hit points has none.
class AutomapPartyMarkerTest : public AutomapEndToEndTest {
protected:
    void WriteMoreContent() override {
        AutomapEndToEndTest::WriteMoreContent();
        constexpr uint16_t WHITE = 0xFFFF;
        ASSERT_TRUE(
            forge::WriteInk("data/ink/circle.ink", forge::MakeRawInk(g565PixelFormat, 2, 2, {WHITE, WHITE, WHITE, WHITE})));
    }
    // The middle of a member's marker, 12 x 12 above its anchor.
    void MarkerOf(int32_t id, int32_t& x, int32_t& y) {
        const CMapInfo& map = *Automap().CurrentMap();
        Vector3 at;
        Things().FindById(static_cast<ThingId>(id))->GetPosition(at);
        float fx = 0.0f;
        float fy = 0.0f;
        World().GetMapFraction(at, fx, fy);
        x = static_cast<int32_t>(static_cast<float>(map.MapWidth()) * fx) + map.originX;
        y = static_cast<int32_t>(static_cast<float>(map.MapHeight()) * fy) + map.originY - 6;
    }
    // Whether a 1-5-5-5 pixel shows the 8-bit channels of an ARGB colour.
    static bool Shows(uint16_t pixel, uint32_t colour) {
        const int channels[3][2] = {{(pixel >> 10) & 0x1F, static_cast<int>((colour >> 16) & 0xFF) >> 3},
                                    {(pixel >> 5) & 0x1F, static_cast<int>((colour >> 8) & 0xFF) >> 3},
                                    {pixel & 0x1F, static_cast<int>(colour & 0xFF) >> 3}};
        for (const auto& channel : channels) {
            if (std::abs(channel[0] - channel[1]) > 1) return false;
        }
        return true;
    }
};

TEST_F(AutomapPartyMarkerTest, EachStandingMemberHasAMarkerInItsPartyColourAndOneAtNoHitPointsHasNone) {
    for (int frame = 0; frame < 5; ++frame) Frame();
    OpenMap();
    for (int frame = 0; frame < 3; ++frame) Frame();
    ASSERT_GE(members.size(), 2u);
    // The last member's marker is drawn over the others.
    const int32_t last = members.back();
    const uint32_t colour = ColorToARGB(Things().FindById(static_cast<ThingId>(last))->tint);
    int32_t x = 0;
    int32_t y = 0;
    MarkerOf(last, x, y);
    ASSERT_GT(x, CMappingModeInterface::WINDOW_X);
    ASSERT_LT(x, CMappingModeInterface::WINDOW_X + CMappingModeInterface::WINDOW_WIDTH);
    ASSERT_GT(y, CMappingModeInterface::WINDOW_Y);
    ASSERT_LT(y, CMappingModeInterface::WINDOW_Y + CMappingModeInterface::WINDOW_HEIGHT);
    testsupport::SnapshotImage standing;
    Snapshot(standing);
    EXPECT_TRUE(Shows(standing.Pixel(x, y), colour)) << std::hex << standing.Pixel(x, y) << " for " << colour;

    auto* fallen = Find<CBrelActor>(last);
    fallen->hitPoints = 0;
    fallen->tempHitPoints = 0;
    Frame();
    testsupport::SnapshotImage down;
    Snapshot(down);
    EXPECT_FALSE(Shows(down.Pixel(x, y), colour)) << std::hex << down.Pixel(x, y);
    // The first member, still standing, keeps its marker.
    const int32_t first = members.front();
    MarkerOf(first, x, y);
    EXPECT_TRUE(Shows(down.Pixel(x, y), ColorToARGB(Things().FindById(static_cast<ThingId>(first))->tint)))
        << std::hex << down.Pixel(x, y);
}


// A level with a map of its own: the party's markers show on it, and none on
// the overland map that the World tab shows.
class AutomapOwnMapMarkerTest : public AutomapPartyMarkerTest {
protected:
    static constexpr int32_t OWN_MAP_LEVEL = 10;
    int32_t Level() const override { return OWN_MAP_LEVEL; }
    // Drags the map with the mouse until the last member's place on it stands
    // at the window's centre, in steps that keep the mouse on the window.
    void BringLastMemberToTheCentre() {
        for (int step = 0; step < 8; ++step) {
            int32_t x = 0;
            int32_t y = 0;
            MarkerOf(members.back(), x, y);
            const int32_t dx = std::clamp(CMappingModeInterface::CENTRE_X - x, -200, 200);
            const int32_t dy = std::clamp(CMappingModeInterface::CENTRE_Y - y, -100, 100);
            if (dx == 0 && dy == 0) return;
            const int32_t fromX = CMappingModeInterface::CENTRE_X - dx / 2;
            const int32_t fromY = CMappingModeInterface::CENTRE_Y - dy / 2;
            window.InjectEvent(platform::InputEvent::Position(fromX, fromY));
            Frame();
            window.InjectEvent(platform::InputEvent::Button(0, true));
            Frame();
            window.InjectEvent(platform::InputEvent::Position(fromX + dx / 2, fromY + dy / 2));
            Frame();
            window.InjectEvent(platform::InputEvent::Position(fromX + dx, fromY + dy));
            Frame();
            Frame();
            window.InjectEvent(platform::InputEvent::Button(0, false));
            Frame();
        }
    }
    bool ShowsLastMember() {
        int32_t x = 0;
        int32_t y = 0;
        MarkerOf(members.back(), x, y);
        EXPECT_TRUE(x > CMappingModeInterface::WINDOW_X &&
                    x < CMappingModeInterface::WINDOW_X + CMappingModeInterface::WINDOW_WIDTH &&
                    y > CMappingModeInterface::WINDOW_Y &&
                    y < CMappingModeInterface::WINDOW_Y + CMappingModeInterface::WINDOW_HEIGHT)
            << x << "," << y;
        testsupport::SnapshotImage image;
        Snapshot(image);
        return Shows(image.Pixel(x, y), ColorToARGB(Things().FindById(static_cast<ThingId>(members.back()))->tint));
    }
};

TEST_F(AutomapOwnMapMarkerTest, TheMarkersShowOnlyOnTheMapOfThePartysLevel) {
    for (int frame = 0; frame < 5; ++frame) Frame();
    OpenMap();
    for (int frame = 0; frame < 3; ++frame) Frame();
    ASSERT_EQ(Automap().CurrentMap()->levelId, OWN_MAP_LEVEL);
    EXPECT_TRUE(ShowsLastMember());
    // The World tab.
    ClickInFrames(256 + 80, 507 + 30);
    for (int frame = 0; frame < 3; ++frame) Frame();
    ASSERT_EQ(Automap().CurrentMap()->levelId, CMappingModeInterface::OVERLAND_LEVEL);
    BringLastMemberToTheCentre();
    EXPECT_FALSE(ShowsLastMember());
}

}  // namespace
