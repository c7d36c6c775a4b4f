// The camera on a fixture level through the game object's own frames: its
// view is set up from the level's scene camera. On a level of three by two
// backdrop units the camera's frame, the backdrop's pixels and depth words
// follow the camera, the limits are the backdrop's edges and stop the arrow
// keys' scrolling on each side.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "engine/scene/CCamera.h"
#include "platform/input/ScanCodes.h"
#include "tests/game/PlayLevelFixture.h"
#include "tools/forge/level/LevelFiles.h"
#include "world/CCameraman.h"
#include "world/CWorldMapData.h"

namespace {

constexpr float TOLERANCE = 1e-3f;
// The fixture's scene camera looks along +y, 45 degrees down.
constexpr float DIAGONAL = 0.70710678f;

class CameraEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    CCameraman& Camera() { return *World().GetCameraman(); }
    static void ExpectNear(const Vector3& actual, const Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, TOLERANCE);
        EXPECT_NEAR(actual.y, expected.y, TOLERANCE);
        EXPECT_NEAR(actual.z, expected.z, TOLERANCE);
    }
};

TEST_F(CameraEndToEndTest, TheViewIsSetUpFromTheLevelsSceneCamera) {
    Frame();
    const CCameraman& man = Camera();
    const CCamera* camera = man.GetCamera();
    ASSERT_NE(camera, nullptr) << "the scene's camera";
    ExpectNear(man.right, Vector3(1.0f, 0.0f, 0.0f));
    ExpectNear(man.up, Vector3(0.0f, DIAGONAL, DIAGONAL));
    ExpectNear(man.forward, Vector3(0.0f, DIAGONAL, -DIAGONAL));
    ExpectNear(man.groundForward, Vector3(0.0f, 1.0f, 0.0f));
    // One pixel of the 800 across spans the scene camera's view window over
    // 800; up the screen a pixel spans less ground by the tilt.
    float x0 = 0.0f;
    float width = 0.0f;
    float y0 = 0.0f;
    float height = 0.0f;
    camera->GetViewWindow(x0, width, y0, height);
    EXPECT_NEAR(man.unitsPerPixelX, (width - x0) / 800.0f, TOLERANCE);
    EXPECT_NEAR(man.unitsPerPixelY, man.unitsPerPixelX * DIAGONAL, TOLERANCE);
}

// The content builder's level camera: 60 degrees wide at distance 1000,
// clipping at 5 and 20000; the level's marker map puts it at the point
// below.
const float FIELD_OF_VIEW = 1.0471967f;
constexpr float CAMERA_DISTANCE = 1000.0f;
constexpr float NEAR_CLIP = 5.0f;
constexpr float FAR_CLIP = 20000.0f;
const Vector3 CAMERA_AT(240.0f, -400.0f, 600.0f);
const Vector3 RIGHT(1.0f, 0.0f, 0.0f);
const Vector3 UP(0.0f, DIAGONAL, DIAGONAL);
const Vector3 FORWARD(0.0f, DIAGONAL, -DIAGONAL);
constexpr uint32_t UNITS_ACROSS = 3;
constexpr uint32_t UNITS_DOWN = 2;
// The screen, and the backdrop unit's picture the scene camera is scaled
// to: the view shows as much of the world as the screen holds of a unit.
constexpr float SCREEN_WIDTH = 800.0f;
constexpr float SCREEN_HEIGHT = 600.0f;
constexpr float UNIT_PICTURE_WIDTH = 1664.0f;
constexpr float UNIT_PICTURE_HEIGHT = 1280.0f;
// A backdrop unit on the ground: rendered by a camera 2908.272 away with a
// field of view of 0.44017166 tilted by 1.0471967, its picture 1.3 as wide
// as high.
const float UNIT_WIDTH = static_cast<float>(2.0 * 2908.272 * std::tan(0.44017166 / 2.0));
const float UNIT_DEPTH = static_cast<float>((UNIT_WIDTH / 1.3) / std::cos(1.0471967));
// Half the level camera's view window (as loaded) and half the scene
// camera's (scaled to the screen).
const float LEVEL_HALF_VIEW = std::tan(FIELD_OF_VIEW / 2.0f) * CAMERA_DISTANCE;
const float HALF_VIEW = LEVEL_HALF_VIEW * SCREEN_WIDTH / UNIT_PICTURE_WIDTH;
// Frames enough to scroll across the wide backdrop (five units a frame)
// and up or down it.
constexpr int ACROSS_FRAMES = 250;
constexpr int DOWN_FRAMES = 900;
constexpr float NEAR = 0.01f;

class WideLevelCameraTest : public CameraEndToEndTest {
protected:
    void WriteMoreContent() override {
        forge::LevelFilesDesc level = forge::MakeSmallLevel(GetLevelInfo(LEVEL)->name);
        level.unitsAcross = UNITS_ACROSS;
        level.unitsDown = UNITS_DOWN;
        level.camera = CAMERA_AT;
        ASSERT_TRUE(forge::WriteLevelFiles(".", level));
    }
    // The arrow key held down through the frames, the pointer resting in
    // the middle of the screen and the camera in the mode it has; the focus
    // afterwards.
    Vector3 Hold(int scanCode, int frames) {
        PointAt(400, 300);
        window.InjectEvent(platform::InputEvent::Key(scanCode, true));
        for (int frame = 0; frame < frames; ++frame) Frame();
        window.InjectEvent(platform::InputEvent::Key(scanCode, false));
        Frame();
        ExpectGoalWithinTheLimits();
        return Camera().focus;
    }
    // Where the camera is headed lies within the limits: between the two
    // across, and in front of neither limit plane.
    void ExpectGoalWithinTheLimits() {
        const CLevel& level = World().GetLevel();
        const Vector3 goal = Camera().goal;
        EXPECT_GE(goal.x, level.focusMinX - TOLERANCE);
        EXPECT_LE(goal.x, level.focusMaxX + TOLERANCE);
        EXPECT_LE(level.nearLimitPlane.SignedDistance(goal), TOLERANCE);
        EXPECT_LE(level.farLimitPlane.SignedDistance(goal), TOLERANCE);
    }
    // The camera frees itself from the party, as the debug toggle and a
    // conversation's camera moves do.
    void FreeCamera() {
        queue.PostMessage(ADDRESS_GAME_MASTER, 0, ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE, CCameraman::MODE_FREE, 0,
                          0, 0, 0, 0, 0, true, 0, 0, 0, 0, -1);
        Frame();
        ASSERT_EQ(Camera().mode, CCameraman::MODE_FREE);
    }
};

TEST_F(WideLevelCameraTest, TheCamerasFrameTheBackdropsPixelsAndDepthWordsFollowTheCamera) {
    CCameraman& man = Camera();
    // Set up where the marker map put the camera; the view plane runs
    // through that point across the view.
    ExpectNear(man.homePosition, CAMERA_AT);
    EXPECT_NEAR(man.viewPlane.SignedDistance(CAMERA_AT), 0.0f, TOLERANCE);
    EXPECT_NEAR(man.viewPlane.SignedDistance(CAMERA_AT + RIGHT * 100.0f + UP * 100.0f), 0.0f, TOLERANCE);
    EXPECT_NEAR(man.viewPlane.SignedDistance(CAMERA_AT + FORWARD * 100.0f), 100.0f, TOLERANCE);
    EXPECT_NEAR(man.unitsPerPixelX, 2.0f * HALF_VIEW / SCREEN_WIDTH, 1e-4f);
    EXPECT_NEAR(man.halfViewWidth, HALF_VIEW, TOLERANCE);
    EXPECT_NEAR(man.screenAspect, SCREEN_WIDTH / SCREEN_HEIGHT, 1e-5f);

    // The backdrop's pixels: the camera's point stands 832 pixels in and
    // 640 above the bottom of the map; a pixel's worth of world to the right
    // is a pixel to the right, up the ground a pixel up.
    const CLevel& level = World().GetLevel();
    const CWorldMapData* map = level.GetWorldMapData();
    ASSERT_NE(map, nullptr);
    const float mapHeight = static_cast<float>(map->GetTilesDown() * map->GetTileHeight());
    Vector3 home;
    Vector3 right;
    Vector3 ahead;
    level.WorldToMapView(CAMERA_AT, home);
    level.WorldToMapView(CAMERA_AT + RIGHT * man.unitsPerPixelX, right);
    level.WorldToMapView(CAMERA_AT + man.groundForward * man.unitsPerPixelY, ahead);
    EXPECT_NEAR(home.x, 832.0f, 1e-2f);
    EXPECT_NEAR(home.y, mapHeight - 640.0f, 1e-2f);
    EXPECT_NEAR(right.x - home.x, 1.0f, TOLERANCE);
    EXPECT_NEAR(right.y - home.y, 0.0f, TOLERANCE);
    EXPECT_NEAR(ahead.x - home.x, 0.0f, TOLERANCE);
    EXPECT_NEAR(ahead.y - home.y, -1.0f, TOLERANCE);
    // The backdrop's depth words: a unit picture's height raised along the
    // camera's up, seen at 45 degrees, is as much farther away again, out
    // of the clipping range's 65535 steps.
    const float raised = 2.0f * LEVEL_HALF_VIEW / UNIT_PICTURE_WIDTH * UNIT_PICTURE_HEIGHT;
    EXPECT_NEAR(map->GetDepthScale(), 65535.0f * raised / (FAR_CLIP - NEAR_CLIP), 1.0f);
}

TEST_F(WideLevelCameraTest, TheLimitsAreTheBackdropsEdgesAndThePartysBandComesFirst) {
    const CLevel& level = World().GetLevel();
    // The party's start lies within the limits the load computed.
    Vector3 start;
    Things().FindById(static_cast<ThingId>(members[0]))->GetPosition(start);
    ASSERT_LT(level.focusMinX, level.focusMaxX);
    EXPECT_GE(start.x, level.focusMinX);
    EXPECT_LE(start.x, level.focusMaxX);
    EXPECT_LE(level.nearLimitPlane.SignedDistance(start), TOLERANCE);
    EXPECT_LE(level.farLimitPlane.SignedDistance(start), TOLERANCE);
    // Across: the view's edges stop at the backdrop's, which begins at the
    // left edge of the level camera's view.
    const float backdropLeft = CAMERA_AT.x - LEVEL_HALF_VIEW;
    const float backdropRight = backdropLeft + UNITS_ACROSS * UNIT_WIDTH;
    EXPECT_NEAR(level.focusMinX, backdropLeft + HALF_VIEW, 1e-2f);
    EXPECT_NEAR(level.focusMaxX, backdropRight - HALF_VIEW, 1e-2f);
    // Up and down the ground: the units' rows run from half a unit before
    // the camera's point; the planes lie half the view's height (in screen
    // proportion) inside, across the camera's up.
    const float inside = HALF_VIEW / (SCREEN_WIDTH / SCREEN_HEIGHT);
    const Vector3 firstRow(CAMERA_AT.x, CAMERA_AT.y - UNIT_DEPTH / 2.0f, CAMERA_AT.z);
    const Vector3 lastRow = firstRow + Vector3(0.0f, UNITS_DOWN * UNIT_DEPTH, 0.0f);
    EXPECT_NEAR(level.nearLimitPlane.SignedDistance(firstRow + UP * inside), 0.0f, 1e-2f);
    EXPECT_NEAR(level.nearLimitPlane.SignedDistance(firstRow + UP * (inside + 10.0f)), -10.0f, 1e-2f)
        << "faces back toward the first row";
    EXPECT_NEAR(level.farLimitPlane.SignedDistance(lastRow - UP * inside), 0.0f, 1e-2f);
    EXPECT_NEAR(level.farLimitPlane.SignedDistance(lastRow - UP * (inside + 10.0f)), -10.0f, 1e-2f);

    // The camera framing the party stops at the party's band first.
    const Vector3 framed = Hold(platform::SCAN_RIGHT, ACROSS_FRAMES);
    EXPECT_NEAR(framed.x, Camera().framingMaxX, NEAR);
    EXPECT_LT(framed.x, level.focusMaxX - 100.0f);

    // Free, it goes as far as the level's limits and no farther.
    FreeCamera();
    EXPECT_NEAR(Hold(platform::SCAN_LEFT, ACROSS_FRAMES).x, level.focusMinX, NEAR);
    EXPECT_NEAR(Hold(platform::SCAN_LEFT, 60).x, level.focusMinX, NEAR) << "held at the edge";
    EXPECT_NEAR(Hold(platform::SCAN_RIGHT, ACROSS_FRAMES).x, level.focusMaxX, NEAR);
    const Vector3 bottom = Hold(platform::SCAN_DOWN, DOWN_FRAMES);
    EXPECT_NEAR(level.nearLimitPlane.SignedDistance(bottom), 0.0f, 0.05f) << "on the near limit";
    EXPECT_NEAR(bottom.x, level.focusMaxX, NEAR) << "scrolling down keeps the x";
    // The camera followed the focus: it slid in its view plane, from its
    // home to the bottom right of the backdrop.
    Vector3 camera;
    Camera().GetCameraPosition(camera);
    EXPECT_NEAR(Camera().viewPlane.SignedDistance(camera), 0.0f, 0.05f);
    EXPECT_GT(camera.x, CAMERA_AT.x + 100.0f);
    // And up as far as the far limit.
    const Vector3 top = Hold(platform::SCAN_UP, 2 * DOWN_FRAMES);
    EXPECT_NEAR(level.farLimitPlane.SignedDistance(top), 0.0f, 0.05f) << "on the far limit";
    EXPECT_NEAR(top.x, level.focusMaxX, NEAR) << "scrolling up keeps the x";
}

}  // namespace
