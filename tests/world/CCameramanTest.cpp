/*
 * Steers a CCameraman over a nearly limitless world and checks where its goal, focus and camera
 * end up. A goal is first clamped to the level's limits; Update then glides the focus towards it,
 * and AimAt slides the camera within its view plane until the target lies on its line of sight. In
 * party and combat mode Clamp also applies framing bounds, which have to be calculated beforehand
 * from the members' or combatants' positions. The fixture installs the world, message queue and
 * key state as globals and removes them afterwards. A last, separate test checks the pivoted
 * matrix inverse.
 */
#include "world/CCameraman.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/cMessageManager.h"
#include "core/math/Matrix4.h"
#include "gamemaster/CGameMaster.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldDisplay.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cThingRelations.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/InvertMatrix4Pivoted.h"

namespace {

// Far enough out that no point used here reaches a limit, unless a test sets nearer ones.
constexpr float FAR_AWAY = 1.0e6f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A world whose level limits lie far away, and a camera 1000 above the
// ground looking down at a slant: right (1, 0, 0), up (0, 0.6, 0.8),
// forward (0, 0.8, -0.6).
class CameramanTest : public testing::Test {
protected:
    void SetUp() override {
        scope.state.world = &world;
        scope.state.gameMaster = &master;
        SetMessageManager(&queue);
        platform::SetKeyState(&keys);
        CLevel& level = world.GetLevel();
        level.focusMinX = -FAR_AWAY;
        level.focusMaxX = FAR_AWAY;
        // The limit normals point out of the allowed area, and a point is moved only when it lies
        // in front of a plane. A point at y = 0 is a million units behind both.
        level.nearLimitPlane.SetNormalAndPoint(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, FAR_AWAY, 0.0f));
        level.farLimitPlane.SetNormalAndPoint(Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, -FAR_AWAY, 0.0f));
        // The rows are right, up, forward and position, so elements 12 to 14 hold the place (0, 0,
        // 1000).
        const float local[16] = {1, 0, 0, 0, 0, 0.6f, 0.8f, 0, 0, 0.8f, -0.6f, 0, 0, 0, 1000, 1};
        camera.SetLocalMatrix(local);
        camera.fieldOfView = 1.0f;
        camera.distance = 1000.0f;
        camera.UpdateProjection();
        man.SetWorld(&world);
        man.SetCamera(&camera);
        // The cameraman keeps its own copy of the axes. They must agree with the matrix above, or
        // the aim and the picture would differ.
        man.right = Vector3(1.0f, 0.0f, 0.0f);
        man.up = Vector3(0.0f, 0.6f, 0.8f);
        man.forward = Vector3(0.0f, 0.8f, -0.6f);
        // The forward axis laid flat on the ground: (0, 0.8, 0) brought to length one.
        man.groundForward = Vector3(0.0f, 1.0f, 0.0f);
        // The plane passes through the camera at right angles to its view, so sliding in it
        // changes neither the direction nor the depth.
        man.viewPlane.SetNormalAndPoint(man.forward, Vector3(0.0f, 0.0f, 1000.0f));
    }
    void TearDown() override {
        world.GetActorList().Clear();
        platform::SetKeyState(nullptr);
        SetMessageManager(nullptr);
        SetThingRelations(nullptr);
    }

    // The actor list takes ownership, so the plain pointer is fetched before the move. It stays
    // valid until TearDown clears the list.
    cRenderedThing* AddThing(const Vector3& at) {
        auto thing = std::make_unique<cAnimatingThing>();
        thing->Create("member", THING_TYPE_PLAYER_CHARACTER, nullptr, &world, at);
        cRenderedThing* raw = thing.get();
        EXPECT_TRUE(world.GetActorList().Add(std::move(thing)));
        return raw;
    }

    testsupport::WorldDisplay display;
    testsupport::GameStateScope scope;
    cMessageManager queue;
    platform::KeyState keys;
    CGameMaster master;
    CWorld world;
    CCamera camera;
    CCameraman man;
};

TEST_F(CameramanTest, TheFocusGlidesHalfAUnitPerMillisecondAndLandsOnTheGoal) {
    struct Case {
        float distance;
        float dt;
        float expectedX;
    };
    // 0.3 short with dt 1: onto the goal; 10 short: 0.5 closer; dt 0 keeps
    // the focus unless it is on the goal already.
    const Case cases[] = {{0.3f, 1.0f, 100.0f}, {10.0f, 1.0f, 90.5f}, {10.0f, 0.0f, 90.0f}, {0.0f, 0.0f, 100.0f}};
    for (const Case& c : cases) {
        Vector3 goal(100.0f, 0.0f, 0.0f);
        Vector3 focus(100.0f - c.distance, 0.0f, 0.0f);
        man.SetGoal(goal);
        man.SetFocus(focus);
        // A step of 1 ms covers 0.5, more than the 0.3 that is left, so the focus stops at 100 and
        // does not overshoot to 100.2.
        EXPECT_TRUE(man.Update(c.dt));
        EXPECT_NEAR(man.focus.x, c.expectedX, 1e-4f) << c.distance << " " << c.dt;
    }
}

TEST_F(CameramanTest, TheCameraSlidesInItsViewPlaneOnlyForMovesOfAtLeastOneUnit) {
    float world[16];
    // Reading the world matrix brings the node up to date, so a change reported later can only
    // come from AimAt.
    camera.GetWorldMatrix(world);
    ASSERT_FALSE(camera.IsChanged());
    // The line through the target along the forward axis meets the view
    // plane 0.99 from the camera: the node stays as it was.
    man.AimAt(Vector3(0.99f, 0.0f, 1000.0f));
    EXPECT_FALSE(camera.IsChanged());
    // The target is recorded even when the move is too small to shift the camera.
    ExpectNear(man.worldFocus, Vector3(0.99f, 0.0f, 1000.0f));
    Vector3 position;
    man.GetCameraPosition(position);
    ExpectNear(position, Vector3(0.0f, 0.0f, 1000.0f));
    man.AimAt(Vector3(1.0f, 0.0f, 1000.0f));
    EXPECT_TRUE(camera.IsChanged());
    man.GetCameraPosition(position);
    ExpectNear(position, Vector3(1.0f, 0.0f, 1000.0f));
    // A ground point is seen along the forward axis: the camera stands 1000
    // units back along it from the plane point, and keeps its direction.
    man.AimAt(Vector3(0.0f, 800.0f, 400.0f));
    // The target lies 800 x 0.8 + (400 - 1000) x -0.6 = 1000 in front of the plane. Going back
    // that far along the forward axis gives (0, 0, 1000), one unit from the last position and so
    // just enough to move.
    man.GetCameraPosition(position);
    EXPECT_NEAR(man.viewPlane.SignedDistance(position), 0.0f, 1e-2f);
    // Follows the line of sight from the camera to the depth of the target. Ending on the target
    // proves that it is in the middle of the view.
    const Vector3 seen = position + man.forward * ((Vector3(0.0f, 800.0f, 400.0f) - position) * man.forward);
    ExpectNear(seen, Vector3(0.0f, 800.0f, 400.0f), 1e-2f);
    camera.GetWorldMatrix(world);
    // The y part of the forward axis is unchanged: the camera was moved, not turned.
    EXPECT_FLOAT_EQ(world[9], 0.8f);
}

TEST_F(CameramanTest, TheAimIsTakenInTheSpaceOfTheCamerasParent) {
    CSceneNode parent;
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 50, 0, 0, 1};
    parent.SetLocalMatrix(moved);
    parent.AddChild(&camera);
    man.AimAt(Vector3(70.0f, 0.0f, 1000.0f));
    // The parent is shifted by 50 along x, so the world target at 70 is 70 - 50 = 20 in its space.
    ExpectNear(man.localFocus, Vector3(20.0f, 0.0f, 1000.0f));
    ExpectNear(Vector3(camera.GetLocalMatrix()[12], camera.GetLocalMatrix()[13], camera.GetLocalMatrix()[14]),
               Vector3(20.0f, 0.0f, 1000.0f));
    // The parent is local to this test while the camera belongs to the fixture, so the link is cut
    // before the parent is destroyed.
    camera.Detach();
}

TEST_F(CameramanTest, ScrollingMovesTheGoalAlongTheScreenAxes) {
    Vector3 start(0.0f, 0.0f, 0.0f);
    man.JumpTo(start);
    // 16 x 1 x 0.5 = 8 units along the right axis.
    man.Scroll(16.0f, Vector3(1.0f, 0.0f, 0.0f), 0.5f);
    ExpectNear(man.goal, Vector3(8.0f, 0.0f, 0.0f));
    // The y part moves the goal along the ground's forward axis, by -8, and the 7 in z has no
    // effect.
    man.Scroll(16.0f, Vector3(0.0f, -1.0f, 7.0f), 0.5f);
    ExpectNear(man.goal, Vector3(8.0f, -8.0f, 0.0f));
    // Scrolling moves only the goal; the focus follows in later Updates.
    ExpectNear(man.focus, start);
}

TEST_F(CameramanTest, PointsAreClampedToTheLevelsLimits) {
    CLevel& level = world.GetLevel();
    level.focusMinX = -100.0f;
    level.focusMaxX = 100.0f;
    // The point at y = -80 is (-80 + 50) x -1 = 30 in front of this plane and is pushed back along
    // the normal to -50. Its height of 3 stays as it was.
    level.nearLimitPlane.SetNormalAndPoint(Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, -50.0f, 0.0f));
    level.farLimitPlane.SetNormalAndPoint(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 50.0f, 0.0f));
    struct Case {
        Vector3 point;
        Vector3 clamped;
    };
    const Case cases[] = {
        {Vector3(-150.0f, 0.0f, 3.0f), Vector3(-100.0f, 0.0f, 3.0f)},
        {Vector3(150.0f, 10.0f, 3.0f), Vector3(100.0f, 10.0f, 3.0f)},
        {Vector3(0.0f, -80.0f, 3.0f), Vector3(0.0f, -50.0f, 3.0f)},
        {Vector3(0.0f, 80.0f, 3.0f), Vector3(0.0f, 50.0f, 3.0f)},
        // A point on a limit plane counts as in front and stays where it is.
        {Vector3(0.0f, 50.0f, 3.0f), Vector3(0.0f, 50.0f, 3.0f)},
        {Vector3(20.0f, 0.0f, 3.0f), Vector3(20.0f, 0.0f, 3.0f)},
    };
    for (const Case& c : cases) {
        Vector3 point = c.point;
        man.SetGoal(point);
        // SetGoal writes the clamped point back into its argument, so the caller sees it too.
        ExpectNear(point, c.clamped);
        ExpectNear(man.goal, c.clamped);
    }
    // Crossed bounds: the maximum wins.
    level.focusMinX = 10.0f;
    level.focusMaxX = -10.0f;
    Vector3 point(-30.0f, 0.0f, 0.0f);
    // -30 is first raised to the minimum of 10 and then lowered to the maximum of -10, so the
    // order of the two steps decides the result.
    man.Clamp(point);
    EXPECT_FLOAT_EQ(point.x, -10.0f);
}

TEST_F(CameramanTest, PartyFramingKeepsTheFocusNearTheMembers) {
    const Vector3 at(300.0f, 200.0f, 10.0f);
    cRenderedThing* member = AddThing(at);
    // The party stores ids, not pointers, and the framing looks them up among the world's actors.
    // The thing must therefore be in the actor list first.
    ASSERT_TRUE(master.GetParty().AddPartyMember(static_cast<int32_t>(member->id)));
    man.mode = CCameraman::MODE_PARTY;
    man.calculatePartyBounds();
    // Half the view window is 1000 x tan(0.5); the aspect is 800 / 600.
    const float halfWidth = man.halfViewWidth;
    EXPECT_NEAR(halfWidth, 1000.0f * std::tan(0.5f), 1e-2f);
    EXPECT_FLOAT_EQ(man.screenAspect, 800.0f / 600.0f);
    // Half of the half width to either side: about 300 - 273.15 = 26.85 and 300 + 273.15 = 573.15.
    EXPECT_FLOAT_EQ(man.framingMinX, 300.0f - halfWidth / 2.0f);
    EXPECT_FLOAT_EQ(man.framingMaxX, 300.0f + halfWidth / 2.0f);
    // The reach along the up axis is half of the half view height, divided by the aspect.
    const float k = 0.5f * man.halfViewHeight / man.screenAspect;
    const Vector3 up(0.0f, 0.6f, 0.8f);
    struct Case {
        float along;
        float clampedAlong;
    };
    // Along the camera's up axis from the member: within k of it.
    const Case cases[] = {{5.0f * k, k}, {-5.0f * k, -k}, {0.5f * k, 0.5f * k}};
    for (const Case& c : cases) {
        Vector3 point = at + up * c.along;
        man.Clamp(point);
        EXPECT_NEAR((point - at) * up, c.clampedAlong, 1e-2f);
        // The up axis has no x part, so this clamp leaves x alone.
        EXPECT_NEAR(point.x, 300.0f, 1e-3f);
    }
    Vector3 wide(-5000.0f, 200.0f, 10.0f);
    man.Clamp(wide);
    EXPECT_FLOAT_EQ(wide.x, man.framingMinX);
    // In free mode only the level's limits hold.
    man.mode = CCameraman::MODE_FREE;
    Vector3 free = at + up * (5.0f * k);
    man.Clamp(free);
    ExpectNear(free, at + up * (5.0f * k));
}

TEST_F(CameramanTest, FramingHoldsWhileAMemberAttacksOrNoneIsFound) {
    auto* member = static_cast<cAnimatingThing*>(AddThing(Vector3(300.0f, 200.0f, 10.0f)));
    ASSERT_TRUE(master.GetParty().AddPartyMember(static_cast<int32_t>(member->id)));
    // Markers far from what a member at x = 300 would give, so a recalculation could not go
    // unnoticed.
    man.framingMinX = -7.0f;
    man.framingMaxX = 7.0f;
    member->SetState(3, true);
    man.calculatePartyBounds();
    EXPECT_FLOAT_EQ(man.framingMinX, -7.0f);
    EXPECT_FLOAT_EQ(man.framingMaxX, 7.0f);
    // Ends the attack, so from here on only the failed lookup can keep the framing as it is.
    member->SetState(3, false);
    // Members the registry does not hold are passed over: with none found
    // the framing keeps its values.
    master.GetParty().memberIds[0] = 123;
    man.calculatePartyBounds();
    EXPECT_FLOAT_EQ(man.framingMinX, -7.0f);
    master.GetParty().memberCount = 0;
    testsupport::LogCapture log;
    man.calculatePartyBounds();
    EXPECT_TRUE(log.Contains("CCameraman::calculatePartyBounds() : It is noted that there are no party members.\n"));
    EXPECT_FLOAT_EQ(man.framingMaxX, 7.0f);
}

// A game with at most one occupied slot. GetLocalPlayerSlot gives 1 while an actor is set and 0
// otherwise, and slot framing stops at 0. Only index 0 returns the actor; any other index gives
// -1.
class OneSlotGame final : public cThingRelations {
public:
    bool AreEnemies(int32_t, int32_t) const override { return false; }
    int32_t GetLocalPlayerSlot() const override { return actor == -1 ? 0 : 1; }
    int32_t GetPlayerSlotActor(int32_t index) const override { return index == 0 ? actor : -1; }
    int32_t actor = -1;
};

TEST_F(CameramanTest, CombatFramingPutsTheFocusOneUpLengthBelowALoneCombatant) {
    OneSlotGame game;
    SetThingRelations(&game);
    const Vector3 at(300.0f, 200.0f, 10.0f);
    game.actor = static_cast<int32_t>(AddThing(at)->id);
    man.mode = CCameraman::MODE_COMBAT;
    man.calculatePlayerSlotBounds();
    // With a single combatant both bounds fall on its own x, leaving no play sideways.
    EXPECT_FLOAT_EQ(man.framingMinX, 300.0f);
    EXPECT_FLOAT_EQ(man.framingMaxX, 300.0f);
    const Vector3 up(0.0f, 0.6f, 0.8f);
    // The lower plane passes one up length above the combatant and is
    // applied first, the upper one up length below it second.
    Vector3 point = at;
    man.Clamp(point);
    // That is (300, 199.4, 9.2): the first plane lifts the point to one up length above, and the
    // second then brings it down to one below.
    ExpectNear(point, at - up);
    // Without slots the operation stops at once.
    man.framingMinX = -3.0f;
    game.actor = -1;
    man.calculatePlayerSlotBounds();
    EXPECT_FLOAT_EQ(man.framingMinX, -3.0f);
}

TEST_F(CameramanTest, TheCameraModeMessageSetsTheModeAndOthersAreDropped) {
    // Both messages carry the same value 2, so the type alone decides whether the mode changes.
    // The first is still removed from the queue.
    queue.PostMessage(6, 0, ADDRESS_CAMERA, 0, GAMEMESSAGE_EDIT_CLICKED, 2, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
    man.ProcessMessages();
    EXPECT_EQ(man.mode, CCameraman::MODE_FREE);
    EXPECT_EQ(queue.GetCount(), 0);
    queue.PostMessage(6, 0, ADDRESS_CAMERA, 0, GAMEMESSAGE_CAMERA_MODE, 2, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
    man.ProcessMessages();
    EXPECT_EQ(man.mode, CCameraman::MODE_COMBAT);
}

TEST_F(CameramanTest, AltFWithTheRenderDebugKeysFlipsTheModeEveryFrame) {
    keys.HandleKey(platform::SCAN_LALT, true);
    keys.HandleKey(platform::SCAN_F, true);
    man.Update(0.0f);
    EXPECT_EQ(man.mode, CCameraman::MODE_FREE);  // the debug keys are off
    scope.state.renderDebugKeys = 1;
    man.mode = CCameraman::MODE_COMBAT;
    // Combat mode goes to 0 first, and then 0 and 1 alternate. The keys are held throughout and
    // act in every Update, not once per press.
    const int32_t expected[] = {0, 1, 0, 1};
    for (int32_t mode : expected) {
        man.Update(0.0f);
        EXPECT_EQ(man.mode, mode);
    }
}

TEST(InvertMatrix4PivotedTest, InvertsLikeTheCofactorInverseAndLeavesASingularMatrixAlone) {
    const Matrix4 matrices[] = {
        Matrix4(Vector4(0, 1, 0, 0), Vector4(-1, 0, 0, 0), Vector4(0, 0, 1, 0), Vector4(10, -20, 30, 1)),
        Matrix4(Vector4(2, 0.5f, 0, 0), Vector4(0, 3, 1, 0), Vector4(1, 0, 4, 0), Vector4(-5, 7, 2, 1)),
        // Zeros on the diagonal need row swaps.
        Matrix4(Vector4(0, 0, 3, 0), Vector4(0, 2, 0, 0), Vector4(5, 0, 0, 0), Vector4(0, 0, 0, 1)),
    };
    for (const Matrix4& m : matrices) {
        // The function inverts in place, so the original stays available for the reference.
        Matrix4 inverse = m;
        InvertMatrix4Pivoted(inverse);
        const Matrix4 reference = m.Inverse();
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) EXPECT_NEAR(inverse[i][j], reference[i][j], 1e-5f) << i << " " << j;
        }
    }
    // The second row is twice the first, so no inverse exists.
    const Matrix4 singular(Vector4(1, 2, 3, 0), Vector4(2, 4, 6, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1));
    Matrix4 kept = singular;
    testsupport::LogCapture log;
    InvertMatrix4Pivoted(kept);
    // An exact comparison: the input must come back without any trace of a half-finished
    // elimination.
    EXPECT_TRUE(kept == singular);
    EXPECT_TRUE(log.Contains("ERROR: Singular Matrix-2\n\n"));
}

}  // namespace
