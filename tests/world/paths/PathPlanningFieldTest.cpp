/*
 * Plans 100 walks, 20 in each of five randomly strewn rooms, and checks properties that hold for
 * any path instead of exact waypoints. The order of building matters: the level comes first,
 * because linking the nodes probes its walls, and the things come last, so that they block walks
 * but not links. One mover is then set down at the start of walk after walk. The totals at the end
 * guard against fields so easy or so crowded that the checks prove little.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "rules/CBrelActor.h"
#include "tests/support/PathWorlds.h"
#include "things/cRenderedThing.h"
#include "world/CPath.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"
#include "world/paths/CPathPlanner.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/ClearWalk.h"

namespace {

constexpr float MOVER_RADIUS = 12.0f;
// Raises both ends of a probe off the ground, to a height that the walls, which span 0 to 100,
// still cover.
const Vector3 LIFT(0.0f, 0.0f, 24.0f);

// A small generator of the test's own, so that the fields do not depend on
// the game's generator.
class FieldDice {
public:
    explicit FieldDice(uint32_t seed) : state_(seed) {}
    // Uniform in lo .. hi.
    float Between(float lo, float hi) {
        // The unsigned arithmetic wraps round at 32 bits by design. Dropping the low 8 bits leaves
        // 24, which a float holds exactly: a state of 0x80000000 becomes 2^23 / 2^24 = 0.5, so
        // Between(-400, 400) gives 0.
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    uint32_t state_;
};

// A walled room with a few wall pieces, a grid of path nodes 200 apart and
// things of both shapes strewn about at random; every walk planned in it
// ends within the planner's bounds with a well-formed path.
TEST(PathPlanningFieldTest, EveryWalkEndsWithAWellFormedPath) {
    // Walks planned, found, and found round something.
    int walks = 0;
    int complete = 0;
    int bent = 0;
    for (const uint32_t seed : {1u, 7u, 42u, 1234u, 99991u}) {
        SCOPED_TRACE(seed);
        FieldDice dice(seed);
        testsupport::PathWorld world;
        forge::WmcDesc unit = testsupport::OpenGroundUnit();
        // The outer walls stand at 550 while things, starts and goals are drawn within 500, so
        // their centres keep at least 50 from the walls.
        forge::AddWallX(unit, -550.0f, -550.0f, 550.0f, 0.0f, 100.0f);
        forge::AddWallX(unit, 550.0f, -550.0f, 550.0f, 0.0f, 100.0f);
        forge::AddWallY(unit, -550.0f, -550.0f, 550.0f, 0.0f, 100.0f);
        forge::AddWallY(unit, 550.0f, -550.0f, 550.0f, 0.0f, 100.0f);
        for (int piece = 0; piece < 3; ++piece) {
            const float x = dice.Between(-400, 400);
            const float y = dice.Between(-400, 200);
            // Pieces 0 and 2 run along y, piece 1 along x. The last can reach x = 700 and so stick
            // out through the outer wall.
            if (piece % 2 == 0) {
                forge::AddWallX(unit, x, y, y + dice.Between(80, 300), 0.0f, 100.0f);
            } else {
                forge::AddWallY(unit, y, x, x + dice.Between(80, 300), 0.0f, 100.0f);
            }
        }
        ASSERT_TRUE(world.BuildLevel(unit));
        // Nodes are joined where the walls leave the way between them free,
        // as a level's designer joins them.
        const auto joinable = [](const CPathNode* a, const CPathNode* b) {
            CPathOptions levelOnly;
            // Links depend on the level alone; a thing standing between two nodes is left for the
            // planner to deal with.
            levelOnly.skipThings = 1;
            bool hitWall = false;
            int32_t hitThing = -1;
            return HasClearLOSPath(-1, a->position + LIFT, b->position + LIFT, MOVER_RADIUS, hitWall, hitThing, -1,
                                   levelOnly);
        };
        for (int32_t i = 0; i < 5; ++i) {
            for (int32_t j = 0; j < 5; ++j) {
                // Ids run from 1 to 25, so id - 5 is the neighbour in x and id - 1 the one in y.
                // The guards matter at the edges: node 6 (i = 1, j = 0) would otherwise look up
                // node 5, at the far end of the previous column.
                const int32_t id = 1 + i * 5 + j;
                CPathNode* node = world.AddNode(id, Vector3(-400.0f + 200.0f * i, -400.0f + 200.0f * j, 0.0f));
                for (CPathNode* other : {i > 0 ? world.Nodes().FindById(id - 5) : nullptr,
                                         j > 0 ? world.Nodes().FindById(id - 1) : nullptr}) {
                    if (other != nullptr && joinable(node, other)) CPathNode::LinkBothWays(node, other);
                }
            }
        }
        CBrelActor* mover = world.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0), MOVER_RADIUS);
        for (int thing = 0; thing < 24; ++thing) {
            // Nothing keeps things apart from each other, from the nodes or from a walk's ends, so
            // a start or goal may lie inside one.
            const Vector3 at(dice.Between(-500, 500), dice.Between(-500, 500), 0.0f);
            if (thing % 3 == 0) {
                world.AddBlock(THING_TYPE_SCENERY, at, dice.Between(10, 50), dice.Between(10, 50), 40.0f);
            } else {
                world.AddActor(THING_TYPE_MONSTER, at, dice.Between(8, 40));
            }
        }

        for (int walk = 0; walk < 20; ++walk) {
            SCOPED_TRACE(walk);
            const Vector3 start(dice.Between(-500, 500), dice.Between(-500, 500), 0.0f);
            const Vector3 goal(dice.Between(-500, 500), dice.Between(-500, 500), 0.0f);
            // The mover must stand at the start before planning, since the path refers to it by
            // id.
            mover->SetPosition(start);
            CPath path(static_cast<int32_t>(mover->id));
            const bool found = FindPath(start, goal.x, goal.y, goal.z, world.Nodes(), path, true, -1);
            ++walks;
            if (found) ++complete;
            if (found && path.GetWaypointCount() > 2) ++bent;
            // Fatal, unlike the checks after it, because the head is dereferenced next.
            ASSERT_GE(path.GetWaypointCount(), 1);
            EXPECT_LE(path.GetWaypointCount(), CPath::MAX_WAYPOINTS);
            EXPECT_EQ(path.head->position, start);
            if (found) {
                EXPECT_EQ(path.outcome, CPath::OUTCOME_COMPLETE);
            } else {
                EXPECT_NE(path.outcome, CPath::OUTCOME_COMPLETE);
            }
            int32_t counted = 0;
            for (const sPathWaypoint* w = path.head; w != nullptr; w = w->next) {
                ++counted;
                // A segment length belongs to the waypoint the leg starts from, so the last one
                // must hold 0.
                const float expected = w->next != nullptr ? Distance3D(w->position, w->next->position) : 0.0f;
                EXPECT_NEAR(w->segmentLength, expected, 1e-3f) << counted;
            }
            EXPECT_EQ(counted, path.GetWaypointCount());
            EXPECT_EQ(path.GetLastWaypoint(), path.tail);
            // The planner is shared by all the walks, so a goal node still in use here would carry
            // over into the next one.
            EXPECT_FALSE(CPathPlanner::GetGlobal().IsTargetGoalNodeInUse());
        }
    }
    // The fields call for every kind of walk.
    EXPECT_GT(complete, walks / 2);
    // With 100 walks, more than 20 must be found with a waypoint between their ends, and at least
    // one must fail so that the branch for incomplete outcomes is exercised.
    EXPECT_GT(bent, walks / 5);
    EXPECT_LT(complete, walks);
}

}  // namespace
