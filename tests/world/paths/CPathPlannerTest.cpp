#include "world/paths/CPathPlanner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "rules/CBrelActor.h"
#include "rules/CObstructionItem.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PathWorlds.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "world/CPath.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/ClearWalk.h"

namespace {

constexpr float MOVER_RADIUS = 10.0f;
// "6mm/6mm.nat" of the figure-type table.
constexpr int32_t CHARACTER_FIGURE = 22;
const Vector3 LIFT(0.0f, 0.0f, 24.0f);

struct Waypoint {
    Vector3 position;
    int32_t mark;
    bool operator==(const Waypoint&) const = default;
};

std::vector<Waypoint> Waypoints(const CPath& path) {
    std::vector<Waypoint> waypoints;
    for (const sPathWaypoint* w = path.head; w != nullptr; w = w->next) waypoints.push_back({w->position, w->mark});
    return waypoints;
}

void PrintTo(const Waypoint& w, std::ostream* out) {
    *out << "(" << w.position.x << ", " << w.position.y << ", " << w.position.z << " #" << w.mark << ")";
}

// Open ground with a wall in the plane x = 0, but for a doorway from y 250
// to 350.
forge::WmcDesc DoorwayUnit() {
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    forge::AddWallX(unit, 0.0f, -600.0f, 250.0f, 0.0f, 100.0f);
    forge::AddWallX(unit, 0.0f, 350.0f, 600.0f, 0.0f, 100.0f);
    return unit;
}

// Ground at z 0 west of x = 200 and a platform at z 30 east of it, behind a
// railing but for a step up from y 250 to 350.
forge::WmcDesc PlatformUnit() {
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    unit.elements.clear();
    forge::AddFloor(unit, -600.0f, -600.0f, 200.0f, 600.0f, 0.0f);
    forge::AddFloor(unit, 200.0f, -600.0f, 600.0f, 600.0f, 30.0f);
    forge::AddWallX(unit, 200.0f, -600.0f, 250.0f, 0.0f, 100.0f);
    forge::AddWallX(unit, 200.0f, 350.0f, 600.0f, 0.0f, 100.0f);
    forge::AddWallX(unit, 200.0f, 250.0f, 350.0f, 0.0f, 30.0f);
    return unit;
}

class CPathPlannerTest : public testing::Test {
protected:
    void Build(const forge::WmcDesc& unit, const Vector3& start) {
        ASSERT_TRUE(world_.BuildLevel(unit));
        mover_ = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, start, MOVER_RADIUS);
        path_.ownerId = MoverId();
        start_ = start;
    }
    int32_t MoverId() const { return static_cast<int32_t>(mover_->id); }
    bool Plan(const Vector3& goal, int32_t targetId = -1, bool actorMove = false) {
        return FindPath(start_, goal.x, goal.y, goal.z, world_.Nodes(), path_, actorMove, targetId);
    }
    // Every leg of the path is a clear walk past walls for the mover.
    void ExpectEveryLegClearOfWalls() {
        CPathOptions options;
        options.skipThings = 1;
        for (const sPathWaypoint* w = path_.head; w != nullptr && w->next != nullptr; w = w->next) {
            bool hitWall = false;
            int32_t hitThing = -1;
            EXPECT_TRUE(HasClearLOSPath(path_.ownerId, w->position + LIFT, w->next->position + LIFT,
                                        mover_->collisionRadius, hitWall, hitThing, -1, options));
        }
    }

    testsupport::PathWorld world_;
    CBrelActor* mover_ = nullptr;
    CPath path_;
    Vector3 start_;
};

TEST_F(CPathPlannerTest, OpenGroundIsWalkedStraight) {
    Build(testsupport::OpenGroundUnit(), Vector3(-300, 0, 0));
    world_.AddNode(1, Vector3(-200, 100, 0));
    world_.AddNode(2, Vector3(200, 100, 0), {1});
    EXPECT_TRUE(Plan(Vector3(300, 50, 0)));
    EXPECT_EQ(Waypoints(path_), (std::vector<Waypoint>{{{-300, 0, 0}, 0}, {{300, 50, 0}, 0}}));
    EXPECT_EQ(path_.outcome, CPath::OUTCOME_COMPLETE);
    EXPECT_EQ(path_.goal, Vector3(300, 50, 0));
}

TEST_F(CPathPlannerTest, AClimbOfThirtyGoesOverTheGraph) {
    Build(PlatformUnit(), Vector3(-200, -200, 0));
    world_.AddNode(1, Vector3(100, 300, 0))->kind = 2;
    world_.AddNode(2, Vector3(300, 300, 30), {1});
    EXPECT_TRUE(Plan(Vector3(400, -200, 30)));
    EXPECT_EQ(Waypoints(path_), (std::vector<Waypoint>{{{-200, -200, 0}, 0},
                                                       {{100, 300, 0}, 1},
                                                       {{300, 300, 30}, 2},
                                                       {{400, -200, 30}, 0}}));
    EXPECT_EQ(path_.outcome, CPath::OUTCOME_COMPLETE);
    EXPECT_EQ(path_.kind2Flag, 1);
    ExpectEveryLegClearOfWalls();
}

TEST_F(CPathPlannerTest, WithoutPathNodesTheStartIsAppendedAgain) {
    Build(DoorwayUnit(), Vector3(-200, -200, 0));
    // Behind the wall, and up a climb of 30.
    for (const Vector3& goal : {Vector3(200, -200, 0), Vector3(-200, 200, 30)}) {
        path_.Free();
        EXPECT_FALSE(Plan(goal));
        EXPECT_EQ(Waypoints(path_), (std::vector<Waypoint>{{{-200, -200, 0}, 0}, {{-200, -200, 0}, 0}}));
        EXPECT_EQ(path_.outcome, CPath::OUTCOME_NONE);
    }
}

TEST_F(CPathPlannerTest, AWallInTheWayTakesTheWalkOverTheGraph) {
    Build(DoorwayUnit(), Vector3(-200, -200, 0));
    world_.AddNode(1, Vector3(-100, 300, 0));
    world_.AddNode(2, Vector3(100, 300, 0), {1});
    testsupport::LogCapture log;
    EXPECT_TRUE(Plan(Vector3(200, -200, 0), -1, true));
    EXPECT_EQ(Waypoints(path_), (std::vector<Waypoint>{{{-200, -200, 0}, 0},
                                                       {{-100, 300, 0}, 1},
                                                       {{100, 300, 0}, 2},
                                                       {{200, -200, 0}, 0}}));
    EXPECT_EQ(path_.outcome, CPath::OUTCOME_COMPLETE);
    EXPECT_TRUE(log.Contains("FindPath: actor " + std::to_string(MoverId()) + " failed on hitting wall\n"));
    ExpectEveryLegClearOfWalls();
    // Without the actor's bookkeeping nothing is logged.
    log.Clear();
    path_.Free();
    EXPECT_TRUE(Plan(Vector3(200, -200, 0)));
    EXPECT_FALSE(log.Contains("failed on hitting wall"));
}

TEST_F(CPathPlannerTest, AGraphWithoutARouteLeavesOnlyTheStart) {
    Build(DoorwayUnit(), Vector3(-200, -200, 0));
    // The nodes on either side of the doorway are not linked.
    world_.AddNode(1, Vector3(-100, 300, 0));
    world_.AddNode(3, Vector3(-100, 0, 0), {1});
    world_.AddNode(2, Vector3(100, 300, 0));
    world_.AddNode(4, Vector3(100, 0, 0), {2});
    EXPECT_FALSE(Plan(Vector3(200, -200, 0)));
    EXPECT_EQ(Waypoints(path_), (std::vector<Waypoint>{{{-200, -200, 0}, 0}}));
    EXPECT_EQ(path_.outcome, CPath::OUTCOME_NONE);
}

TEST_F(CPathPlannerTest, PathingToTheOriginIsLogged) {
    Build(testsupport::OpenGroundUnit(), Vector3(-300, 0, 0));
    testsupport::LogCapture log;
    EXPECT_TRUE(Plan(Vector3(0, 0, 0)));
    EXPECT_TRUE(log.Contains("*** pathing to 000 ***"));
    EXPECT_EQ(path_.GetWaypointCount(), 2);
}

TEST_F(CPathPlannerTest, AWalkToATargetEndsAtItsEdge) {
    Build(testsupport::OpenGroundUnit(), Vector3(-300, 0, 0));
    cRenderedThing* monster = world_.AddActor(THING_TYPE_MONSTER, Vector3(300, 0, 0), 20.0f);
    // The target at the goal does not block the last leg; the end is
    // pushed out of it onto its circle of 80.
    EXPECT_TRUE(Plan(Vector3(300, 0, 0), static_cast<int32_t>(monster->id)));
    EXPECT_EQ(Waypoints(path_), (std::vector<Waypoint>{{{-300, 0, 0}, 0}, {{220, 0, 2}, 0}}));
    EXPECT_EQ(path_.outcome, CPath::OUTCOME_COMPLETE);
    // A target away from the goal is no target: the goal is walked to.
    monster->SetPosition(Vector3(300, 100, 0));
    path_.Free();
    EXPECT_TRUE(Plan(Vector3(300, 0, 0), static_cast<int32_t>(monster->id)));
    EXPECT_EQ(Waypoints(path_), (std::vector<Waypoint>{{{-300, 0, 0}, 0}, {{300, 0, 0}, 0}}));
}

TEST_F(CPathPlannerTest, ADoorAsTargetIsReachedThroughATemporaryNode) {
    Build(DoorwayUnit(), Vector3(100, -300, 0));
    CPathNode* west = world_.AddNode(1, Vector3(-100, 300, 0));
    world_.AddNode(4, Vector3(-100, 0, 0), {1});
    CPathNode* east = world_.AddNode(2, Vector3(100, 300, 0));
    world_.AddNode(3, Vector3(100, 0, 0), {2});
    auto door = std::make_unique<CObstructionItem>();
    door->pathNodes[0] = 1;
    door->pathNodes[1] = 2;
    CObstructionItem* placed = world_.Add(std::move(door), THING_TYPE_INTERACTIVE_ITEM, Vector3(0, 300, 0), 30.0f);
    EXPECT_TRUE(Plan(Vector3(-20, 300, 0), static_cast<int32_t>(placed->id)));
    // The route ends at the temporary node at the goal, pushed out of the
    // door onto its circle of 80 on the near side.
    EXPECT_EQ(Waypoints(path_), (std::vector<Waypoint>{{{100, -300, 0}, 0},
                                                       {{100, 300, 0}, 2},
                                                       {{80, 300, 2}, -CPathPlanner::TARGET_GOAL_NODE_ID}}));
    EXPECT_EQ(path_.outcome, CPath::OUTCOME_COMPLETE);
    // The node is gone from the list and from the door's nodes.
    EXPECT_EQ(world_.Nodes().FindById(CPathPlanner::TARGET_GOAL_NODE_ID), nullptr);
    EXPECT_EQ(world_.Nodes().GetCount(), 4);
    EXPECT_EQ(west->GetLinkCount(), 1);
    EXPECT_EQ(east->GetLinkCount(), 1);
    EXPECT_FALSE(CPathPlanner::GetGlobal().IsTargetGoalNodeInUse());
}

TEST_F(CPathPlannerTest, AFullListTakesNoTemporaryNode) {
    Build(DoorwayUnit(), Vector3(100, -300, 0));
    CPathNode* west = world_.AddNode(1, Vector3(-100, 300, 0));
    CPathNode* east = world_.AddNode(2, Vector3(100, 300, 0));
    auto door = std::make_unique<CObstructionItem>();
    door->pathNodes[0] = 1;
    door->pathNodes[1] = 2;
    CObstructionItem* placed = world_.Add(std::move(door), THING_TYPE_INTERACTIVE_ITEM, Vector3(0, 300, 0), 30.0f);
    CPathPlanner planner;
    EXPECT_EQ(planner.AddTargetGoalNode(placed, Vector3(0, 300, 0), world_.Nodes()),
              CPathPlanner::TARGET_GOAL_NODE_ID);
    // While it stands in the list it cannot be taken a second time.
    EXPECT_EQ(planner.AddTargetGoalNode(placed, Vector3(0, 300, 0), world_.Nodes()), -1);
    planner.RemoveTargetGoalNode();
    EXPECT_EQ(west->GetLinkCount(), 0);
    for (int32_t id = 10; world_.Nodes().GetCount() < CPathNodeList::MAX_NODES; ++id) {
        world_.AddNode(id, Vector3(-500, -500, 0));
    }
    EXPECT_EQ(planner.AddTargetGoalNode(placed, Vector3(0, 300, 0), world_.Nodes()), -1);
    EXPECT_EQ(west->GetLinkCount(), 0);
    EXPECT_EQ(east->GetLinkCount(), 0);
    // Not a door, or a door node missing: no node either.
    EXPECT_EQ(planner.AddTargetGoalNode(mover_, Vector3(0, 300, 0), world_.Nodes()), -1);
}

TEST_F(CPathPlannerTest, WideMoversTryNodesPushedOutOfTheWalls) {
    // The nodes stand 20 from the wall, closer than the mover's radius: only
    // pushed out of the wall can they be stood on.
    for (const float radius : {35.0f, 36.0f}) {
        SCOPED_TRACE(radius);
        testsupport::PathWorld world;
        ASSERT_TRUE(world.BuildLevel(DoorwayUnit()));
        CBrelActor* mover = world.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(-200, -200, 0), radius);
        world.AddNode(1, Vector3(-20, 150, 0));
        world.AddNode(2, Vector3(20, 150, 0), {1});
        CPath path(static_cast<int32_t>(mover->id));
        const bool found = FindPath(Vector3(-200, -200, 0), 200, -200, 0, world.Nodes(), path, false, -1);
        EXPECT_EQ(found, radius >= 36.0f);
    }
}

TEST_F(CPathPlannerTest, ATurnOfMoreThanAHundredDegreesIsMadeAtOnce) {
    Build(testsupport::OpenGroundUnit(), Vector3(0, 0, 0));
    figuretest::RecordingTextures textures;
    figuretest::WriteFigure("6mm/6mm.nat", figuretest::MeshFigure());
    figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab"});
    ASSERT_TRUE(mover_->Spawn("hero", THING_TYPE_PLAYER_CHARACTER, CHARACTER_FIGURE, &world_.World(), Vector3(0, 0, 0)));
    NmFigure& figure = *mover_->figure->GetFigure();
    struct Case {
        float facing;
        float legHeading;
        bool instant;
    };
    // The two headings are compared in whole degrees without wrapping: 170
    // and -170 are 340 apart; a facing of 270 counts as -90.
    const Case cases[] = {{170, -170, true}, {170, 80, false}, {170, 69, true},
                          {270, -90, false}, {270, 90, true},  {0, -100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        SCOPED_TRACE(c.legHeading);
        figure.SetCurrentHeading(c.facing);
        mover_->instantTurn = 0;
        CPath path(MoverId());
        path.AddWaypoint(Vector3(0, 0, 0));
        const float radians = c.legHeading * 0.01745328f;
        path.AddWaypoint(Vector3(100.0f * std::sin(radians), -100.0f * std::cos(radians), 0.0f));
        EXPECT_EQ(CPathPlanner::CheckFirstTurn(path), c.instant);
        EXPECT_EQ(mover_->instantTurn, c.instant ? 1 : 0);
    }
    // A walk of the actor that finds no route takes the flag back.
    world_.AddNode(1, Vector3(50, 0, 0));
    world_.AddNode(2, Vector3(60, 0, 0), {1});
    mover_->instantTurn = 1;
    EXPECT_FALSE(Plan(Vector3(0, 0, 100), -1, true));
    EXPECT_EQ(path_.GetWaypointCount(), 1);
    EXPECT_EQ(mover_->instantTurn, 0);
}

}  // namespace
