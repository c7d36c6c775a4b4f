#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "audio/cSound3DObject.h"
#include "core/DebugLog.h"
#include "core/cInputManager.h"
#include "core/cMessageManager.h"
#include "effects/ParticleEngine.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "platform/input/ScanCodes.h"
#include "platform/input/InputDevices.h"
#include "platform/keys/KeyState.h"
#include "rules/TableFiles.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CCameraman.h"
#include "world/CLevel.h"
#include "platform/fs/FileSystem.h"
#include "rules/ItemTables.h"
#include "rules/MonsterTables.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "world/CWorldMapData.h"
#include "tests/support/WorldDisplay.h"
#include "tools/forge/demo/DemoWorld.h"

namespace {

class WorldTablesTest : public testing::Test {
protected:
    void SetUp() override {
        ReleaseTableFiles();
        ASSERT_TRUE(forge::WriteDemoWorld(dir.Path()));
    }
    void TearDown() override { ReleaseTableFiles(); }

    testsupport::TempDir dir{true};
    testsupport::GameStateScope scope;
    testsupport::WorldDisplay display;
};

TEST_F(WorldTablesTest, TheMainWorldLoadsTheTablesAndFreesThemOnRelease) {
    CWorld world;
    scope.state.world = &world;
    ASSERT_TRUE(world.Init());
    EXPECT_TRUE(AreMonsterTablesLoaded());
    EXPECT_TRUE(AreItemTablesLoaded());
    // The demo's rat, wolf and merchant, then its levels' hermit, grey wolf
    // and ghoul.
    EXPECT_EQ(GetMonsterCount(), 6);
    EXPECT_STREQ(GetMonsterName(5), "ghoul");
    EXPECT_STREQ(GetItemName(1), "shield");
    // A second start finds them loaded: the files are not read again.
    ASSERT_TRUE(platform::RemoveFile("data/monsters.mon"));
    EXPECT_TRUE(world.Init());
    world.Release();
    EXPECT_FALSE(AreMonsterTablesLoaded());
    testsupport::LogCapture log;
    EXPECT_FALSE(world.Init());
    EXPECT_TRUE(log.Contains("Couldn't load monster file.\n"));
}

TEST_F(WorldTablesTest, ParticlesStandOnTheMainLevelsGroundWhileTheWorldRuns) {
    CWorld world;
    scope.state.world = &world;
    ASSERT_TRUE(world.Init());
    const ParticleGroundHeight ground = GetParticleGroundHeight();
    ASSERT_NE(ground, nullptr);
    // No level loaded: the ground is the level table's lower bound, 0, not
    // the particle's own height.
    EXPECT_EQ(ground(10.0f, 20.0f, 30.0f), world.GetLevel().GetGroundHeight(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(ground(10.0f, 20.0f, 30.0f), 0.0f);
    world.Release();
    EXPECT_EQ(GetParticleGroundHeight(), nullptr);
}

TEST_F(WorldTablesTest, SoundsStandOnTheMainWorldsGroundWhileTheWorldRuns) {
    CWorld world;
    scope.state.world = &world;
    ASSERT_TRUE(world.Init());
    const SoundGroundPoint ground = GetSoundGroundPoint();
    ASSERT_NE(ground, nullptr);
    Vector3 view;
    world.WorldToView(Vector3(10.0f, 20.0f, 30.0f), view);
    Vector3 expected;
    world.ScreenToGround(expected, static_cast<int32_t>(view.x), static_cast<int32_t>(view.y));
    EXPECT_EQ(ground(10.0f, 20.0f, 30.0f), (std::array<float, 3>{expected.x, expected.y, 0.0f}));
    scope.state.world = nullptr;
    EXPECT_EQ(ground(10.0f, 20.0f, 30.0f), (std::array<float, 3>{10.0f, 20.0f, 30.0f}));
    world.Release();
    EXPECT_EQ(GetSoundGroundPoint(), nullptr);
}

TEST_F(WorldTablesTest, TheCacheWorldNeitherLoadsNorFreesThem) {
    CWorld cache;
    scope.state.cacheWorld = &cache;
    ASSERT_TRUE(platform::RemoveFile("data/ZEV.trs"));
    EXPECT_TRUE(cache.Init());
    EXPECT_FALSE(AreMonsterTablesLoaded());

    CWorld main;
    ASSERT_TRUE(forge::WriteDemoWorld(dir.Path()));
    ASSERT_TRUE(main.Init());
    cache.Release();
    EXPECT_TRUE(AreItemTablesLoaded());
}

TEST_F(WorldTablesTest, TheCacheWorldMakesAndFreesOnlyItsRegistry) {
    CWorld cache;
    scope.state.cacheWorld = &cache;
    ASSERT_TRUE(cache.Init());
    EXPECT_EQ(cache.GetCameraman(), nullptr);
    EXPECT_FALSE(cache.GetLevel().IsInitialised());
    EXPECT_EQ(cache.GetBackdropTiles(), nullptr);
    ASSERT_TRUE(cache.GetActorList().Add(std::make_unique<cRenderedThing>()));
    cache.Release();
    EXPECT_EQ(cache.GetActorList().GetFirst(), nullptr);
}

TEST_F(WorldTablesTest, WithoutADisplayOrABackdropStreamerTheWorldCannotStart) {
    CWorld world;
    EXPECT_EQ(world.clock, 12.0f);
    display.services.backdropTiles = nullptr;
    testsupport::LogCapture log;
    EXPECT_FALSE(world.Init());
    EXPECT_TRUE(log.Contains("no backdrop tile streamer"));
    display.services.display = nullptr;
    EXPECT_FALSE(world.Init());
    EXPECT_TRUE(log.Contains("the system has no display"));
}

// A started main world whose level scene has one light and whose camera
// controller has a camera, with a message queue, keys and the log captured.
class WorldUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(forge::WriteDemoWorld(dir.Path()));
        scope.state.world = &world;
        scope.state.gameMode = GAME_MODE_PLAY;
        SetMessageManager(&queue);
        platform::SetKeyState(&keys);
        ASSERT_TRUE(world.Init());
        EXPECT_EQ(world.clock, 12.0f);
        light = world.GetScene()->AddDynamicLight();
        const float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 300, 200, 1000, 1};
        camera.SetLocalMatrix(local);
        camera.cameraWord = 1;
        camera.UpdateProjection();
        world.GetCameraman()->SetCamera(&camera);
        world.GetCameraman()->right = Vector3(1, 0, 0);
        world.GetCameraman()->groundForward = Vector3(0, 1, 0);
    }
    void TearDown() override {
        world.Release();
        platform::SetKeyState(nullptr);
        SetMessageManager(nullptr);
        GetInputManager().SetMousePosition(400, 300);
    }

    testsupport::TempDir dir{true};
    testsupport::WorldDisplay display;
    testsupport::GameStateScope scope;
    cMessageManager queue;
    platform::KeyState keys;
    CWorld world;
    CCamera camera;
    CLight* light = nullptr;
};

// Logs its update with what it saw of the world then, and its bounds when
// the world asks for them.
class RecordingThing : public cRenderedThing {
public:
    void Update(float dt) override {
        DebugLog("thing update\n");
        clockSeen = world->clock;
        lightSeen = world->figureLightColour;
        cRenderedThing::Update(dt);
    }
    void GetBoundsCopy(CBoundingBox& out) override {
        DebugLog("thing bounds\n");
        cRenderedThing::GetBoundsCopy(out);
    }
    float clockSeen = 0.0f;
    ColorValue lightSeen;
};

std::vector<std::string> Matching(const testsupport::LogCapture& log, const std::vector<std::string>& texts) {
    std::vector<std::string> found;
    for (const std::string& line : log.Lines()) {
        for (const std::string& text : texts) {
            if (line.find(text) != std::string::npos) found.push_back(text);
        }
    }
    return found;
}

TEST_F(WorldUpdateTest, OneFrameRunsInItsFixedOrder) {
    auto owned = std::make_unique<RecordingThing>();
    owned->world = &world;
    RecordingThing* thing = owned.get();
    ASSERT_TRUE(world.GetActorList().Add(std::move(owned)));
    // The camera frames the party (which has no members and says so), the
    // level is asked for a conversation, the dusk light waits.
    world.GetCameraman()->mode = CCameraman::MODE_PARTY;
    queue.PostMessage(6, 0, ADDRESS_LEVEL, 0, GAMEMESSAGE_LEVEL_SOUND, 7, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
    world.clock = 17.0f;
    world.figureLightColour.Set(0.0f, 0.0f, 0.0f, 0.0f);
    const float oldTime = light->time;
    testsupport::LogCapture log;
    world.Update(360000.0f);  // a tenth of an hour: one game hour
    const std::vector<std::string> order = {"calculatePartyBounds", "PlayConversation", "thing update",
                                            "thing bounds"};
    EXPECT_EQ(Matching(log, order), order);
    // The things saw the clock moved on and the lights of the frame before.
    EXPECT_FLOAT_EQ(thing->clockSeen, 18.0f);
    EXPECT_EQ(thing->lightSeen.r, 0.0f);
    EXPECT_FLOAT_EQ(world.figureLightColour.r, 0.8f);  // dusk
    EXPECT_FLOAT_EQ(light->time, oldTime + 360.0f);
    // The thing's view position went through this frame's screen matrix.
    Vector3 view;
    world.WorldToView(Vector3(0, 0, 0), view);
    EXPECT_EQ(thing->viewPosition, view);
    world.GetActorList().Clear();
}

TEST_F(WorldUpdateTest, TheClockRunsTenHoursAnHourOnlyInFreePlay) {
    struct Case {
        int32_t combatState;
        float start;
        float after;
    };
    const Case cases[] = {{COMBAT_STATE_NONE, 12.0f, 22.0f}, {COMBAT_STATE_NONE, 20.0f, 6.0f},
                          {COMBAT_STATE_COMBAT, 12.0f, 12.0f}, {COMBAT_STATE_CONVERSATION, 12.0f, 12.0f},
                          {COMBAT_STATE_TRANSITION, 12.0f, 12.0f}};
    for (const Case& c : cases) {
        scope.state.combatState = c.combatState;
        world.clock = c.start;
        world.Update(3600000.0f);
        EXPECT_FLOAT_EQ(world.clock, c.after) << c.combatState << " " << c.start;
    }
    // The debug time key moves the clock on a tenth of an hour a frame, in a
    // fight past the end of the day too.
    keys.HandleKey(platform::SCAN_R, true);
    scope.state.combatState = COMBAT_STATE_COMBAT;
    world.clock = 23.95f;
    world.Update(16.0f);
    EXPECT_FLOAT_EQ(world.clock, 23.95f);  // the debug switch is off
    scope.state.cheatKeys = 1;
    world.Update(16.0f);
    world.Update(16.0f);
    EXPECT_NEAR(world.clock, 24.15f, 1e-4f);
    scope.state.combatState = COMBAT_STATE_NONE;
    world.Update(0.0f);
    EXPECT_NEAR(world.clock, 0.25f, 1e-4f);
}

TEST_F(WorldUpdateTest, ThePointerAtAnEdgeOrTheArrowKeysScrollTheCamera) {
    struct Case {
        int32_t x;
        int32_t y;
        std::vector<int> scanCodes;
        float dx;
        float dy;
        bool pointerOutside = false;
    };
    // dt 10 and factor 0.5: five units along the direction.
    const Case cases[] = {
        {5, 300, {}, -5.0f, 0.0f},
        {400, 300, {}, 0.0f, 0.0f},
        {400, 595, {}, 0.0f, -5.0f},
        {400, 300, {platform::SCAN_UP, platform::SCAN_LEFT}, -4.0f, 3.0f},
        {400, 300, {platform::SCAN_RIGHT}, 5.0f, 0.0f},
        {400, 300, {platform::SCAN_DOWN, platform::SCAN_RIGHT}, 4.0f, -3.0f},
        // The desktop's pointer went out of the window at its edge: the view
        // stays, and the keys still scroll it.
        {799, 300, {}, 0.0f, 0.0f, true},
        {799, 300, {platform::SCAN_LEFT}, -5.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        Vector3 start(0, 0, 0);
        world.GetCameraman()->JumpTo(start);
        GetInputManager().SetMousePosition(c.x, c.y);
        platform::GetInputDevices().SetPointerInWindow(!c.pointerOutside);
        for (int code : c.scanCodes) keys.HandleKey(code, true);
        world.HandleCameraKeys(10.0f);
        platform::GetInputDevices().SetPointerInWindow(true);
        for (int code : c.scanCodes) keys.HandleKey(code, false);
        EXPECT_NEAR(world.GetCameraman()->goal.x, c.dx, 1e-4f) << c.x << " " << c.y;
        EXPECT_NEAR(world.GetCameraman()->goal.y, c.dy, 1e-4f) << c.x << " " << c.y;
    }
}

TEST_F(WorldUpdateTest, TheBackdropViewFollowsTheCameraByEvenPixels) {
    CLevel& level = world.GetLevel();
    // Map view: one pixel per unit, x across and y down from the origin.
    level.SetMapViewFrame(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(0, 0, 1000), 0.0f, 0.0f,
                          1.0f, 1.0f);
    world.Update(0.0f);
    const CWorldMapData& map = *world.GetWorldMapData();
    EXPECT_FLOAT_EQ(map.mapViewPoint.x, 300.0f);
    EXPECT_FLOAT_EQ(map.mapViewPoint.y, -200.0f);
    EXPECT_FLOAT_EQ(map.viewLeft, -100.0f);
    EXPECT_FLOAT_EQ(map.viewTop, -500.0f);
    EXPECT_FLOAT_EQ(map.viewRight, 700.0f);
    EXPECT_FLOAT_EQ(map.viewBottom, 100.0f);
    float x = 0.0f;
    float y = 0.0f;
    world.GetMapFraction(Vector3(0, 0, 0), x, y);
    EXPECT_EQ(x, 0.0f);  // a map without tiles gives no fraction
}

}  // namespace
