#include "world/paths/PathAdjustment.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/CBrelActor.h"
#include "tests/support/PathWorlds.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CPath.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/ClearWalk.h"

namespace {

constexpr float MOVER_RADIUS = 10.0f;
const Vector3 LIFT(0.0f, 0.0f, 24.0f);

std::vector<Vector3> Positions(const CPath& path) {
    std::vector<Vector3> positions;
    for (const sPathWaypoint* w = path.head; w != nullptr; w = w->next) positions.push_back(w->position);
    return positions;
}

class PathAdjustmentTest : public testing::Test {
protected:
    void Build(const forge::WmcDesc& unit) {
        ASSERT_TRUE(world_.BuildLevel(unit));
        mover_ = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(-300, 0, 0), MOVER_RADIUS);
        path_.ownerId = static_cast<int32_t>(mover_->id);
    }
    void Walk(std::initializer_list<Vector3> points) {
        for (const Vector3& point : points) path_.AddWaypoint(point);
    }
    // Every leg of the path is a clear walk for the mover.
    void ExpectEveryLegClear() {
        for (const sPathWaypoint* w = path_.head; w != nullptr && w->next != nullptr; w = w->next) {
            bool hitWall = false;
            int32_t hitThing = -1;
            EXPECT_TRUE(HasClearLOSPath(path_.ownerId, w->position + LIFT, w->next->position + LIFT, MOVER_RADIUS,
                                        hitWall, hitThing, -1, CPathOptions()))
                << w->position.x << " " << w->position.y << " -> " << w->next->position.x << " "
                << w->next->position.y;
        }
    }

    testsupport::PathWorld world_;
    CBrelActor* mover_ = nullptr;
    CPath path_;
};

TEST_F(PathAdjustmentTest, ClearLegsStayAsTheyAre) {
    Build(testsupport::OpenGroundUnit());
    Walk({Vector3(-300, 0, 0), Vector3(0, 100, 0), Vector3(300, 0, 0)});
    bool blocked = true;
    EXPECT_TRUE(AdjustPath(path_, -1, blocked));
    EXPECT_FALSE(blocked);
    EXPECT_EQ(Positions(path_), (std::vector<Vector3>{{-300, 0, 0}, {0, 100, 0}, {300, 0, 0}}));
}

TEST_F(PathAdjustmentTest, DetoursGoBetweenTheLegsEnds) {
    Build(testsupport::OpenGroundUnit());
    world_.AddActor(THING_TYPE_MONSTER, Vector3(0, -22, 0), 20.0f);
    world_.AddActor(THING_TYPE_MONSTER, Vector3(0, 22, 0), 20.0f);
    Walk({Vector3(-300, 0, 0), Vector3(300, 0, 0)});
    bool blocked = true;
    EXPECT_TRUE(AdjustPath(path_, -1, blocked));
    EXPECT_FALSE(blocked);
    // Round the northern monster: the hexagon's west and north-west
    // vertices, in walking order between the unchanged ends.
    const std::vector<Vector3> positions = Positions(path_);
    ASSERT_EQ(positions.size(), 4u);
    EXPECT_EQ(positions.front(), Vector3(-300, 0, 0));
    EXPECT_EQ(positions.back(), Vector3(300, 0, 0));
    const float r = 1.16f * 34.0f;
    EXPECT_NEAR(positions[1].x, -r, 1e-3f);
    EXPECT_NEAR(positions[1].y, 22.0f, 1e-3f);
    EXPECT_NEAR(positions[2].x, -0.5f * r, 1e-3f);
    EXPECT_NEAR(positions[2].y, 22.0f + 0.87f * r, 1e-3f);
    ExpectEveryLegClear();
    EXPECT_NEAR(path_.GetLength(), Distance3D(positions[0], positions[1]) + Distance3D(positions[1], positions[2]) +
                                       Distance3D(positions[2], positions[3]),
                1e-3f);
}

TEST_F(PathAdjustmentTest, ThingsThatDoNotCountOnALeg) {
    Build(testsupport::OpenGroundUnit());
    cRenderedThing* member = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0), 20.0f);
    Walk({Vector3(-300, 0, 0), Vector3(300, 0, 0)});
    bool blocked = false;
    int32_t nearest = -1;
    int32_t moving = -1;
    // A player character on the leg of a walk that lets party members pass
    // is no obstacle.
    EXPECT_TRUE(NewAdjust(path_, -1, blocked, true, path_.head, path_.tail, *mover_, MOVER_RADIUS, nearest, moving));
    EXPECT_EQ(path_.GetWaypointCount(), 2);
    EXPECT_EQ(nearest, static_cast<int32_t>(member->id));
    // Nor is an equipment object or a kept thing.
    for (int32_t type : {THING_TYPE_EQUIPMENT, THING_TYPE_CACHE}) {
        member->thingType = type;
        EXPECT_TRUE(NewAdjust(path_, -1, blocked, false, path_.head, path_.tail, *mover_, MOVER_RADIUS, nearest,
                              moving));
        EXPECT_EQ(path_.GetWaypointCount(), 2);
    }
}

TEST_F(PathAdjustmentTest, ACorridorStoppedByAThingIsCutAtItsEdge) {
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    forge::AddWallY(unit, 30.0f, -100.0f, 100.0f, 0.0f, 100.0f);
    forge::AddWallY(unit, -30.0f, -100.0f, 100.0f, 0.0f, 100.0f);
    Build(unit);
    cRenderedThing* blocker = world_.AddActor(THING_TYPE_MONSTER, Vector3(0, 0, 0), 20.0f);
    Walk({Vector3(-300, 0, 0), Vector3(300, 0, 0)});
    bool blocked = false;
    EXPECT_FALSE(AdjustPath(path_, -1, blocked));
    // Both ways round are closed by the corridor's walls: the walk ends
    // where the mover, pushed out of the monster's circle of 80, stands
    // before it.
    EXPECT_TRUE(blocked);
    EXPECT_EQ(Positions(path_), (std::vector<Vector3>{{-300, 0, 0}, {-80, 0, 2}}));
    EXPECT_EQ(path_.outcome, CPath::OUTCOME_CUT_SHORT);
    // Without the monster the corridor is clear.
    world_.World().GetActorList().Remove(blocker->id, true);
    path_.Free();
    Walk({Vector3(-300, 0, 0), Vector3(300, 0, 0)});
    EXPECT_TRUE(AdjustPath(path_, -1, blocked));
    EXPECT_FALSE(blocked);
}

TEST_F(PathAdjustmentTest, AWaypointPushedOffItsNodeGetsAWayBackPastTheWall) {
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    forge::AddWallX(unit, 0.0f, -600.0f, -30.0f, 0.0f, 100.0f);
    forge::AddWallX(unit, 0.0f, 30.0f, 600.0f, 0.0f, 100.0f);
    Build(unit);
    world_.AddActor(THING_TYPE_MONSTER, Vector3(-50, -15, 0), 10.0f);
    path_.AddWaypoint(Vector3(-300, -200, 0));
    path_.AppendNodeWaypoint(Vector3(-50, 0, 0), 1, 5);
    path_.AddWaypoint(Vector3(200, 0, 0));
    // The monster stands on the node: the node's waypoint is pushed out of
    // it toward the path's start, from where the way to the doorway meets
    // the wall. A waypoint near the node's old place leads back to it.
    bool blocked = false;
    EXPECT_TRUE(AdjustPath(path_, -1, blocked));
    const sPathWaypoint* moved = path_.GetWaypoint(1);
    EXPECT_EQ(moved->mark, -5);
    EXPECT_LT(moved->position.y, -30.0f);
    const sPathWaypoint* back = moved->next;
    EXPECT_EQ(back->mark, 0);
    EXPECT_FLOAT_EQ(back->position.y, 0.0f);
    EXPECT_LT(back->position.x, -50.0f);
    EXPECT_EQ(path_.tail->position, Vector3(200, 0, 0));
    ExpectEveryLegClear();
}

}  // namespace
