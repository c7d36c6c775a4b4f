#include <gtest/gtest.h>

#include <cmath>

#include "rules/CBrelActor.h"
#include "tests/support/PathWorlds.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/paths/ObstacleAvoidance.h"

namespace {

constexpr float MOVER_RADIUS = 10.0f;

// Ground at z 0 west of x = 30 and at the ledge's height east of it.
forge::WmcDesc LedgeUnit(float ledge) {
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    unit.elements.clear();
    forge::AddFloor(unit, -600.0f, -600.0f, 30.0f, 600.0f, 0.0f);
    forge::AddFloor(unit, 30.0f, -600.0f, 600.0f, 600.0f, ledge);
    return unit;
}

class ObstacleAvoidanceTest : public testing::Test {
protected:
    ObstacleAvoidanceTest() {
        EXPECT_TRUE(world_.BuildLevel(testsupport::OpenGroundUnit()));
        mover_ = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(-300, 0, 0), MOVER_RADIUS);
    }

    static int32_t IdOf(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }
    int32_t MoverId() const { return IdOf(mover_); }

    testsupport::PathWorld world_;
    CBrelActor* mover_ = nullptr;
};

// One detour search from (-200, 0) toward (200, 0) around an obstacle, with
// what it hands back.
struct AvoidSearch {
    Vector3 start{-200, 0, 0};
    Vector3 end{200, 0, 0};
    int8_t direction = 0;
    int32_t obstacleId = -1;
    int32_t count = 0;
    AvoidPoints points;
    bool wallOnly = false;
    bool turnedBack = false;

    // Clockwise for a way of +1, anticlockwise otherwise; the count.
    int32_t Run(int8_t way, cRenderedThing& obstacle, cRenderedThing& mover) {
        if (way > 0) {
            return FindAvoidMoveClockwise(start, end, direction, obstacle, mover, -1, count, points, obstacleId,
                                          wallOnly, false, turnedBack);
        }
        return FindAvoidMoveAnticlockwise(start, end, direction, obstacle, mover, -1, count, points, obstacleId,
                                          wallOnly, false, turnedBack);
    }
};

void ExpectPoint(const Vector3& point, float x, float y, float z) {
    EXPECT_NEAR(point.x, x, 1e-3f);
    EXPECT_NEAR(point.y, y, 1e-3f);
    EXPECT_NEAR(point.z, z, 1e-3f);
}

TEST(HexSectorTest, SectorsRunAnticlockwiseFromEast) {
    struct Case {
        float x;
        float y;
        int sector;
    };
    const Case cases[] = {{1, 0, 0},      {0.5f, 0.5f, 1}, {-0.5f, 0.5f, 2},  {-1, 0, 2},
                          {-1, -0.1f, 3}, {0, -1, 4},      {0.4f, -0.5f, 4}, {0.5f, -0.5f, 5}};
    for (const Case& c : cases) EXPECT_EQ(HexSector(Vector3(c.x, c.y, 0)), c.sector) << c.x << " " << c.y;
}

TEST_F(ObstacleAvoidanceTest, HexagonVerticesSeenFromTheEast) {
    // Clearance 20 + 4 + 10 = 34; the hexagon's radius is 1.16 times that.
    cRenderedThing* post = world_.AddActor(THING_TYPE_MONSTER, Vector3(0, 0, 0), 20.0f);
    const float r = 1.16f * 34.0f;
    const Vector3 east(200, 0, 0);
    Vector3 first;
    Vector3 second;
    ASSERT_TRUE(ComputeAvoidPoints(first, second, 1, *post, east, MOVER_RADIUS));
    ExpectPoint(first, r, 0, 0);
    ExpectPoint(second, 0.5f * r, -0.87f * r, 0);
    ASSERT_TRUE(ComputeAvoidPoints(first, second, -1, *post, east, MOVER_RADIUS));
    ExpectPoint(first, 0.5f * r, 0.87f * r, 0);
    ExpectPoint(second, -0.5f * r, 0.87f * r, 0);
}

TEST(ObstacleAvoidanceLedgeTest, DetourPointsOverALedgeAreRefused) {
    // The hexagon vertex east of the post stands on the ledge; the ground
    // may rise at most 1.7 times the hexagon's radius (39.44 x 1.7 = 67.05).
    for (const float ledge : {66.0f, 68.0f}) {
        SCOPED_TRACE(ledge);
        testsupport::PathWorld world;
        ASSERT_TRUE(world.BuildLevel(LedgeUnit(ledge)));
        cRenderedThing* post = world.AddActor(THING_TYPE_MONSTER, Vector3(0, 0, 0), 20.0f);
        Vector3 first;
        Vector3 second;
        const bool valid = ComputeAvoidPoints(first, second, 1, *post, Vector3(200, 0, 0), MOVER_RADIUS);
        EXPECT_EQ(valid, ledge < 67.0f);
        EXPECT_FLOAT_EQ(first.z, ledge);
        EXPECT_FLOAT_EQ(second.z, 0.0f);
    }
}

TEST_F(ObstacleAvoidanceTest, BoxCornersRoundTheFacingSide) {
    // A block 60 x 40 grown by the mover's radius: x from -40 to 40, y from
    // -30 to 30. Seen from the east the +x side faces the origin.
    cRenderedThing* crate = world_.AddBlock(THING_TYPE_SCENERY, Vector3(0, 0, 0), 30.0f, 20.0f, 30.0f);
    Vector3 first;
    Vector3 second;
    ASSERT_TRUE(ComputeAvoidPoints(first, second, 1, *crate, Vector3(200, 10, 0), MOVER_RADIUS));
    ExpectPoint(first, 44, -34, 0);
    ExpectPoint(second, -44, -34, 0);
    ASSERT_TRUE(ComputeAvoidPoints(first, second, -1, *crate, Vector3(200, 10, 0), MOVER_RADIUS));
    ExpectPoint(first, 44, 34, 0);
    ExpectPoint(second, -44, 34, 0);
    // Seen from the north the +y side faces it.
    ASSERT_TRUE(ComputeAvoidPoints(first, second, 1, *crate, Vector3(10, 200, 0), MOVER_RADIUS));
    ExpectPoint(first, 44, 34, 0);
    ExpectPoint(second, 44, -34, 0);
    // From the first point itself the next side is taken.
    ASSERT_TRUE(ComputeAvoidPoints(first, second, 1, *crate, Vector3(44, -34, 0), MOVER_RADIUS));
    ExpectPoint(first, -44, -34, 0);
    ExpectPoint(second, -44, 34, 0);
}

TEST_F(ObstacleAvoidanceTest, PointsArePushedOntoACircleOfAtLeastEighty) {
    struct Case {
        float obstacleRadius;
        float moverRadius;
        float expected;
    };
    for (const Case& c : {Case{4, 6, 80}, Case{60, 40, 102}}) {
        SCOPED_TRACE(c.expected);
        cRenderedThing* obstacle = world_.AddActor(THING_TYPE_MONSTER, Vector3(0, 0, 0), c.obstacleRadius);
        mover_->collisionRadius = c.moverRadius;
        Vector3 point(0, 0, 0);
        EXPECT_TRUE(AdjustPathPoint(point, *mover_, *obstacle, Vector3(200, 0, 0), Vector3(0, 0, 0)));
        ExpectPoint(point, c.expected, 0, 2);
        world_.World().GetActorList().Remove(obstacle->id, true);
    }
}

TEST_F(ObstacleAvoidanceTest, WhatStillBlocksTheWayToTheEnd) {
    cRenderedThing* post = world_.AddActor(THING_TYPE_MONSTER, Vector3(100, 0, 0), 20.0f);
    EXPECT_TRUE(StillBlocks(Vector3(0, 0, 0), Vector3(200, 0, 0), *mover_, post));
    EXPECT_TRUE(StillBlocks(Vector3(0, 29, 0), Vector3(200, 29, 0), *mover_, post));
    EXPECT_FALSE(StillBlocks(Vector3(0, 31, 0), Vector3(200, 31, 0), *mover_, post));
    EXPECT_FALSE(StillBlocks(Vector3(100, 5, 0), Vector3(200, 0, 0), *mover_, post));
    EXPECT_FALSE(StillBlocks(Vector3(0, 0, 0), Vector3(200, 0, 0), *mover_, nullptr));
    cRenderedThing* crate = world_.AddBlock(THING_TYPE_SCENERY, Vector3(0, 300, 0), 30.0f, 20.0f, 30.0f);
    EXPECT_TRUE(StillBlocks(Vector3(-100, 325, 5), Vector3(100, 325, 5), *mover_, crate));
    EXPECT_FALSE(StillBlocks(Vector3(-100, 335, 5), Vector3(100, 335, 5), *mover_, crate));
}

TEST_F(ObstacleAvoidanceTest, ApproachPointsWhereAStraightWalkMeetsAThing) {
    cRenderedThing* post = world_.AddActor(THING_TYPE_MONSTER, Vector3(100, 0, 0), 20.0f);
    Vector3 point;
    ASSERT_TRUE(DirectApproachPoint(Vector3(0, 0, 0), Vector3(200, 0, 0), point, *post, MOVER_RADIUS));
    ExpectPoint(point, 100 - 34, 0, 2);
    // A walk that passes the thing by approaches its nearest point.
    ASSERT_TRUE(DirectApproachPoint(Vector3(100, 100, 0), Vector3(300, 100, 0), point, *post, MOVER_RADIUS));
    ExpectPoint(point, 100, 34, 2);
    // A box is met on its face grown by the radius and 4.0.
    cRenderedThing* crate = world_.AddBlock(THING_TYPE_SCENERY, Vector3(0, 300, 0), 30.0f, 20.0f, 30.0f);
    ASSERT_TRUE(DirectApproachPoint(Vector3(-200, 300, 10), Vector3(0, 300, 10), point, *crate, MOVER_RADIUS));
    ExpectPoint(point, -44, 300, 2);
}

TEST_F(ObstacleAvoidanceTest, AnEndInsideAPartyMemberIsPushedOutAnyway) {
    // Party members pass each other on this path, yet the end point is not
    // left inside one.
    cRenderedThing* member = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(200, 0, 0), 10.0f);
    int32_t obstacle = IdOf(member);
    Vector3 end(200, 0, 0);
    EXPECT_FALSE(NewAdjustStuck(end, *mover_, obstacle, Vector3(0, 0, 0), end, MOVER_RADIUS, -1, MoverId(), true));
    ExpectPoint(end, 120, 0, 2);
    EXPECT_EQ(obstacle, -1);
}

TEST_F(ObstacleAvoidanceTest, AChainGoesRoundTheObstacleOnItsSide) {
    cRenderedThing* post = world_.AddActor(THING_TYPE_MONSTER, Vector3(0, 0, 0), 20.0f);
    for (const int8_t way : {int8_t{1}, int8_t{-1}}) {
        SCOPED_TRACE(static_cast<int>(way));
        AvoidSearch search;
        const int32_t count = search.Run(way, *post, *mover_);
        EXPECT_EQ(search.direction, way);
        EXPECT_FALSE(search.wallOnly);
        EXPECT_FALSE(search.turnedBack);
        EXPECT_EQ(search.obstacleId, IdOf(post));
        ASSERT_GE(count, 1);
        // Seen from the west, clockwise passes north of the post. Every
        // point lies on that side, and from the last one the post no longer
        // stands in the way to the end.
        for (int32_t i = 0; i < count; ++i) EXPECT_GT(search.points[static_cast<size_t>(i)].y * way, -1.0f) << i;
        EXPECT_FALSE(StillBlocks(search.points[static_cast<size_t>(count - 1)], search.end, *mover_, post));
    }
}

TEST_F(ObstacleAvoidanceTest, ComingBackToTheOldObstacleTurnedBackGivesNoDetour) {
    cRenderedThing* post = world_.AddActor(THING_TYPE_MONSTER, Vector3(0, 0, 0), 20.0f);
    AvoidSearch search;
    search.direction = -1;
    search.obstacleId = IdOf(post);
    EXPECT_EQ(search.Run(1, *post, *mover_), 0);
    EXPECT_TRUE(search.turnedBack);
    EXPECT_EQ(search.count, 0);
    // Reached the same way round, the old obstacle is gone round again.
    search.direction = 1;
    EXPECT_GT(search.Run(1, *post, *mover_), 0);
    EXPECT_FALSE(search.turnedBack);
}

TEST(ObstacleAvoidanceWallTest, ASideClosedByAWallIsAWallOnlyFailure) {
    // A wall just south of the post closes the way round it that, seen from
    // the west, turns anticlockwise.
    testsupport::PathWorld world;
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    forge::AddWallY(unit, -30.0f, -300.0f, 300.0f, 0.0f, 100.0f);
    ASSERT_TRUE(world.BuildLevel(unit));
    cRenderedThing* post = world.AddActor(THING_TYPE_MONSTER, Vector3(0, 0, 0), 20.0f);
    cRenderedThing* mover = world.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(-200, 0, 0), MOVER_RADIUS);
    AvoidSearch south;
    EXPECT_EQ(south.Run(-1, *post, *mover), 0);
    EXPECT_TRUE(south.wallOnly);
    AvoidSearch north;
    EXPECT_GT(north.Run(1, *post, *mover), 0);
    EXPECT_FALSE(north.wallOnly);
    EXPECT_GT(north.points[0].y, 0.0f);
}

}  // namespace
