// The camera on a fixture level through the game object's own frames: its
// view is set up from the level's scene camera, and the limits the level's
// load computes from its camera and its map stop the arrow keys' scrolling
// on each side.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "engine/scene/CCamera.h"
#include "platform/input/ScanCodes.h"
#include "tests/game/PlayLevelFixture.h"
#include "world/CCameraman.h"

namespace {

constexpr int SCROLL_FRAMES = 400;
constexpr float TOLERANCE = 1e-3f;
// The fixture's scene camera looks along +y, 45 degrees down.
constexpr float DIAGONAL = 0.70710678f;

class CameraEndToEndTest : public testsupport::PlayLevelFixture {
protected:
    CCameraman& Camera() { return *World().GetCameraman(); }
    // The camera leaves the party and scrolls freely for the frames with the
    // arrow key held.
    void Scroll(int scanCode) {
        queue.PostMessage(ADDRESS_GAME, 0, ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE, CCameraman::MODE_FREE, 0, 0, 0,
                          0, 0, 0, false, 0, 0, 0, 0, -1);
        window.InjectEvent(platform::InputEvent::Key(scanCode, true));
        for (int frame = 0; frame < SCROLL_FRAMES; ++frame) Frame();
        window.InjectEvent(platform::InputEvent::Key(scanCode, false));
        Frame();
    }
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

TEST_F(CameraEndToEndTest, ScrollingAsFarAsItGoesStopsOnTheLevelsLimits) {
    for (int frame = 0; frame < 3; ++frame) Frame();
    const CLevel& level = World().GetLevel();
    // The party's start lies within the limits the load computed.
    Vector3 start;
    Things().FindById(static_cast<ThingId>(members[0]))->GetPosition(start);
    ASSERT_LT(level.focusMinX, level.focusMaxX);
    EXPECT_LE(level.nearLimitPlane.SignedDistance(start), TOLERANCE);
    EXPECT_LE(level.farLimitPlane.SignedDistance(start), TOLERANCE);
    struct Case {
        const char* way;
        int key;
    };
    for (const Case c : {Case{"right", platform::SCAN_RIGHT}, Case{"left", platform::SCAN_LEFT},
                         Case{"up", platform::SCAN_UP}, Case{"down", platform::SCAN_DOWN}}) {
        Scroll(c.key);
        const Vector3 goal = Camera().goal;
        EXPECT_GE(goal.x, level.focusMinX - TOLERANCE) << c.way;
        EXPECT_LE(goal.x, level.focusMaxX + TOLERANCE) << c.way;
        // Neither limit plane has the goal in front of it.
        EXPECT_LE(level.nearLimitPlane.SignedDistance(goal), TOLERANCE) << c.way;
        EXPECT_LE(level.farLimitPlane.SignedDistance(goal), TOLERANCE) << c.way;
        // The scroll went as far as the limit of its side.
        const float reached = c.key == platform::SCAN_RIGHT  ? goal.x - level.focusMaxX
                              : c.key == platform::SCAN_LEFT ? goal.x - level.focusMinX
                              : c.key == platform::SCAN_UP   ? level.farLimitPlane.SignedDistance(goal)
                                                             : level.nearLimitPlane.SignedDistance(goal);
        EXPECT_NEAR(reached, 0.0f, 0.01f) << c.way;
    }
}

}  // namespace
