// A fixture level from the content builder loaded through the level's own
// load path with the real system object and its renderer, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/StringTable.h"
#include "core/SystemTime.h"
#include "core/cMessageManager.h"
#include "engine/display/CD3DRenderer.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/LevelArrival.h"
#include "gamemaster/CGameMaster.h"
#include "platform/config/Config.h"
#include "platform/fs/FileSystem.h"
#include "platform/time/TestClock.h"
#include "platform/window/HeadlessWindow.h"
#include "rules/CParty.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "tests/support/FixtureLevels.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/RecordingLoadingScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"

namespace {

constexpr int32_t TEST_LEVEL = 1;
constexpr int32_t START_POINT = 2;
// Start point 2 of the fixture level faces 90 degrees.
const Vector3 START(150.0f, 100.0f, 0.0f);
constexpr float START_HEADING = 90.0f * 0.01745328f;
constexpr int PARTY_SIZE = 4;
constexpr uint32_t FRAME_MS = 16;
constexpr int32_t SCREEN_WIDTH = 800;
constexpr int32_t SCREEN_HEIGHT = 600;

using testsupport::RecordingLoadingScreen;

// A world point's screen pixel through the world's screen matrix, divided
// by w; false when it falls off the screen.
bool ScreenPoint(const CWorld& world, const Vector3& point, uint32_t& x, uint32_t& y) {
    const Matrix4& m = world.screenMatrix;
    const float sx = point.x * m[0].x + point.y * m[1].x + point.z * m[2].x + m[3].x;
    const float sy = point.x * m[0].y + point.y * m[1].y + point.z * m[2].y + m[3].y;
    const float w = point.x * m[0].w + point.y * m[1].w + point.z * m[2].w + m[3].w;
    if (w <= 0.0f) return false;
    const float px = std::floor(sx / w);
    const float py = std::floor(sy / w);
    if (px < 0.0f || px >= SCREEN_WIDTH || py < 0.0f || py >= SCREEN_HEIGHT) return false;
    x = static_cast<uint32_t>(px);
    y = static_cast<uint32_t>(py);
    return true;
}

// The fixture backdrop's colour in the picture's 1555 pixels (the backdrop
// light is white at noon).
uint16_t BackdropPixel() {
    return static_cast<uint16_t>(((testsupport::FIXTURE_BACKDROP_RED >> 3) << 10) |
                                 ((testsupport::FIXTURE_BACKDROP_GREEN >> 3) << 5) |
                                 (testsupport::FIXTURE_BACKDROP_BLUE >> 3));
}

// The figures' red skin, however the scene's lights shade it.
bool IsFigure(uint16_t pixel) {
    using namespace testsupport;
    return Red1555(pixel) > 2 * Green1555(pixel) && Red1555(pixel) > 2 * Blue1555(pixel);
}

// The real system object over a data folder of fixture levels, with a game
// state, a message queue and a loading screen; the main world started.
class LevelEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteFixtureLevels({TEST_LEVEL}));
        ASSERT_TRUE(LoadStringTable());
        platform::GetConfig().SetValue("platform", "cachethings", "0");
        SetMessageManager(&queue_);
        ASSERT_TRUE(system_.Init(&window_, false));
        SetSystem(&system_);
        game_.state.world = &world_;
        game_.state.gameMaster = &master_;
        game_.state.loadingScreen = &loading_;
        game_.state.gameMode = GAME_MODE_PLAY;
        ASSERT_TRUE(world_.Init());
    }
    void TearDown() override {
        master_.Clear();
        world_.Release();
        SetSystem(nullptr);
        system_.Shutdown();
        SetMessageManager(nullptr);
        platform::GetConfig().SetValue("platform", "cachethings", "");
        FreeStringTable();
    }
    // Loads the level at the start point and brings the ready-made party in
    // as the game's level change does: the party placed, the level started
    // in the game master and the camera on the selected member.
    void StartLevel() {
        ASSERT_TRUE(LoadLevelWithMaps(world_, nullptr, TEST_LEVEL, START_POINT));
        ASSERT_TRUE(PlacePartyAtStart(world_, START_POINT, 0.0f, 0.0f, 0.0f, 0, false));
        ASSERT_TRUE(master_.InitLevel(&world_));
        cRenderedThing* selected = world_.GetActorList().GetSelected();
        ASSERT_NE(selected, nullptr);
        Vector3 at;
        selected->GetPosition(at);
        world_.GetCameraman()->JumpTo(at);
    }
    void Frame() {
        clock_->Advance(FRAME_MS);
        system_.Tick();
        master_.Update(static_cast<float>(FRAME_MS));
        world_.Update(static_cast<float>(FRAME_MS));
        system_.renderer->RenderFrame(&world_, world_.GetCameraman()->GetCamera());
    }
    std::vector<cRenderedThing*> Party() {
        std::vector<cRenderedThing*> party;
        for (cRenderedThing* t = world_.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             t != nullptr && t->thingType == THING_TYPE_PLAYER_CHARACTER; t = t->next) {
            party.push_back(t);
        }
        return party;
    }

    testsupport::TempDir dir_{true};
    platform::ScopedTestClock clock_{100000};
    testsupport::GameStateScope game_;
    cMessageManager queue_;
    platform::HeadlessWindow window_;
    CSystem system_;
    RecordingLoadingScreen loading_;
    CWorld world_;
    CGameMaster master_;
};

TEST_F(LevelEndToEndTest, TheLevelLoadsWithTheReadyMadePartyAndItsFrameShowsThemOnTheBackdrop) {
    StartLevel();
    // The load raised the bar from 0.1 to 0.5, the placement on from there.
    ASSERT_GE(loading_.steps.size(), 2u);
    EXPECT_FLOAT_EQ(loading_.steps.front(), 0.1f);
    const auto loaded = std::find(loading_.steps.begin(), loading_.steps.end(), 0.5f);
    ASSERT_NE(loaded, loading_.steps.end());
    for (auto step = loading_.steps.begin() + 1; step != loaded + 1; ++step) EXPECT_GT(*step, *(step - 1));
    // The backdrop streamer of the system object opened around the start
    // point.
    EXPECT_EQ(world_.GetWorldMapData()->backdropTiles, system_.backdropTiles.get());
    Vector3 startView;
    world_.GetLevel().WorldToMapView(START, startView);
    EXPECT_EQ(world_.GetWorldMapData()->mapViewPoint, startView);

    // The ready-made party stands in formation about the start point, in
    // the game master's party.
    const std::vector<cRenderedThing*> party = Party();
    ASSERT_EQ(party.size(), static_cast<size_t>(PARTY_SIZE));
    EXPECT_EQ(master_.GetParty().GetMemberCount(), PARTY_SIZE);
    EXPECT_EQ(world_.GetActorList().GetSelected(), party.front());
    for (int k = 0; k < PARTY_SIZE; ++k) {
        Vector3 at;
        party[static_cast<size_t>(k)]->GetPosition(at);
        const Vector3 slot = START + CWorld::FormationOffset(k, START_HEADING);
        EXPECT_NEAR(at.x, slot.x, 1e-2f) << k;
        EXPECT_NEAR(at.y, slot.y, 1e-2f) << k;
    }

    // The camera frames the party: the screen's centre looks at the start.
    for (int frame = 0; frame < 120; ++frame) Frame();
    Vector3 centre;
    world_.ScreenToGround(centre, SCREEN_WIDTH / 2, SCREEN_HEIGHT / 2);
    EXPECT_LT(std::hypot(centre.x - START.x, centre.y - START.y), 60.0f) << centre.x << " " << centre.y;

    // The last frame, saved with the game's screenshot writer.
    game_.state.cheatKeys = 1;
    CGame game;
    ASSERT_TRUE(game.TakeSnapshot());
    testsupport::SnapshotImage image;
    ASSERT_TRUE(image.Read(game.GetLastSnapshotName()));
    ASSERT_EQ(image.width, static_cast<uint32_t>(SCREEN_WIDTH));
    ASSERT_EQ(image.height, static_cast<uint32_t>(SCREEN_HEIGHT));
    // Each member's middle shows its figure.
    for (cRenderedThing* member : party) {
        Vector3 at;
        member->GetPosition(at);
        at.z += testsupport::FIXTURE_FIGURE_HEIGHT / 2.0f;
        uint32_t x = 0;
        uint32_t y = 0;
        ASSERT_TRUE(ScreenPoint(world_, at, x, y)) << at.x << " " << at.y;
        EXPECT_TRUE(IsFigure(image.Pixel(x, y))) << x << " " << y << " " << std::hex << image.Pixel(x, y);
    }
    // Floor points away from the party show the painted backdrop.
    for (const Vector3& floor : {Vector3(300.0f, 200.0f, 0.0f), Vector3(20.0f, 160.0f, 0.0f),
                                 Vector3(250.0f, 40.0f, 0.0f), Vector3(150.0f, 260.0f, 0.0f)}) {
        uint32_t x = 0;
        uint32_t y = 0;
        ASSERT_TRUE(ScreenPoint(world_, floor, x, y)) << floor.x << " " << floor.y;
        EXPECT_EQ(image.Pixel(x, y), BackdropPixel()) << x << " " << y;
    }
}

TEST_F(LevelEndToEndTest, SixHundredFramesOfTheLevelUpdateAndRender) {
    StartLevel();
    std::vector<Vector3> standing;
    for (cRenderedThing* member : Party()) {
        Vector3 at;
        member->GetPosition(at);
        standing.push_back(at);
    }
    const float clockBefore = world_.clock;
    for (int frame = 0; frame < 600; ++frame) Frame();
    // Ten game hours pass for each hour of play.
    EXPECT_NEAR(world_.clock, clockBefore + 600.0f * FRAME_MS / 3600000.0f * 10.0f, 1e-3f);
    EXPECT_EQ(world_.GetLevelId(), TEST_LEVEL);
    // Nothing moved the idle party.
    const std::vector<cRenderedThing*> party = Party();
    ASSERT_EQ(party.size(), standing.size());
    for (size_t k = 0; k < party.size(); ++k) {
        Vector3 at;
        party[k]->GetPosition(at);
        EXPECT_NEAR(at.x, standing[k].x, 1e-3f) << k;
        EXPECT_NEAR(at.y, standing[k].y, 1e-3f) << k;
    }
    EXPECT_EQ(queue_.GetCount(), 0);
}

TEST_F(LevelEndToEndTest, TheAutomapsPicturesFollowTheWorldsLoadAndAFailedLoadMakesNone) {
    testsupport::LogCapture log;
    EXPECT_FALSE(LoadLevelWithMaps(world_, nullptr, 6, START_POINT));
    EXPECT_EQ(std::find(loading_.steps.begin(), loading_.steps.end(), 0.48f), loading_.steps.end());
    EXPECT_FALSE(log.Contains("Unable to load world map"));
    // The automap makes the map of the fixture's level from its world-map
    // file; the overland map's file is gone, which is reported, and the load
    // goes on.
    ASSERT_TRUE(platform::RemoveFile("data/wmd/keshvar.wmd"));
    CMappingModeInterface automap;
    loading_.steps.clear();
    ASSERT_TRUE(LoadLevelWithMaps(world_, &automap, TEST_LEVEL, START_POINT));
    ASSERT_GE(loading_.steps.size(), 3u);
    EXPECT_EQ(std::vector<float>(loading_.steps.end() - 3, loading_.steps.end()),
              (std::vector<float>{0.46f, 0.48f, 0.5f}));
    EXPECT_TRUE(log.Contains("CWorld::LoadLevel : Unable to load world map\n"));
    EXPECT_FALSE(log.Contains("CWorld::LoadLevel : Unable to load current level map\n"));
    ASSERT_NE(automap.CurrentMap(), nullptr);
    EXPECT_EQ(automap.CurrentMap()->levelId, TEST_LEVEL);
    EXPECT_EQ(automap.Maps().size(), 1u);
}

TEST_F(LevelEndToEndTest, AReadyMadePartyPlaysSixHundredFramesOnTheLevel) {
    ASSERT_TRUE(LoadLevelWithMaps(world_, nullptr, TEST_LEVEL, START_POINT));
    ASSERT_TRUE(PlacePartyAtStart(world_, START_POINT, 0.0f, 0.0f, 0.0f, 0, false));
    EXPECT_FLOAT_EQ(loading_.GetProgress(), 0.96f);
    // The backdrop opened around start point 2 (150, 100, 0).
    Vector3 start;
    world_.GetLevel().WorldToMapView(Vector3(150.0f, 100.0f, 0.0f), start);
    EXPECT_EQ(world_.GetWorldMapData()->mapViewPoint, start);
    // Heading 90: slot 0 stands at (42, 0) from the point, slot 1 at
    // (0, -42).
    cRenderedThing* first = world_.GetActorList().GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    Vector3 at;
    Vector3 second;
    first->GetPosition(at);
    first->next->GetPosition(second);
    EXPECT_NEAR(second.x - at.x, -42.0f, 1e-3f);
    EXPECT_NEAR(second.y - at.y, -42.0f, 1e-3f);
    int members = 0;
    for (cRenderedThing* t = first; t != nullptr && t->thingType == THING_TYPE_PLAYER_CHARACTER; t = t->next) ++members;
    EXPECT_EQ(members, 4);
    const float clockBefore = world_.clock;
    for (int frame = 0; frame < 600; ++frame) {
        clock_->Advance(16);
        StampSystemTime();
        world_.Update(16.0f);
    }
    EXPECT_NEAR(world_.clock, clockBefore + 600.0f * 16.0f / 3600000.0f * 10.0f, 1e-3f);
    EXPECT_EQ(world_.GetLevelId(), TEST_LEVEL);
}

}  // namespace
