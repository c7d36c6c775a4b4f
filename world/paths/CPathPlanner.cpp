/*
 * Builds a walkable path for one mover in at most two attempts: the straight line from start to
 * goal, then a route over the path-node graph. FindPath steers this. A clear straight line without
 * a target ends the plan at once; any other candidate that reaches the goal goes through
 * AdjustPath, which bends it around things. ConstructWay makes the graph route by picking a node
 * near each end with FindBestNode and handing both to CPathSearch. For a target that blocks path
 * nodes it lends the list a temporary node, which has to come out again before the build ends.
 */
#include "world/paths/CPathPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/DebugLog.h"
#include "core/LevelInfo.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/NmFigureSkin.h"
#include "things/cActor.h"
#include "things/cRenderedThing.h"
#include "world/CPath.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/ClearWalk.h"
#include "world/paths/PathAdjustment.h"
#include "world/paths/detail/PlannerWorld.h"

namespace {

using planner_world::LIFT;

CPathOptions PartyOptions(const CPath& path) {
    CPathOptions options;
    options.partyPasses = path.passParty;
    return options;
}

// The match is exact, without tolerance, so a route counts as complete only when it ends on the
// goal value itself. A path without a waypoint gives false.
bool AtGoal(const sPathWaypoint* waypoint, const Vector3& goal) {
    return waypoint != nullptr && waypoint->position == goal;
}

}  // namespace

// goalNodeRaw_ is read from goalNode_, which works because the class declares goalNode_ first and
// members are initialised in that order.
CPathPlanner::CPathPlanner() : goalNode_(std::make_unique<CPathNode>()), goalNodeRaw_(goalNode_.get()) {}

// If a caller of AddTargetGoalNode left the node in a list, that list must still exist here. With
// no node placed the call does nothing.
CPathPlanner::~CPathPlanner() { RemoveTargetGoalNode(); }

// Built on the first call and then kept, so search storage grown by one plan serves the next.
CPathPlanner& CPathPlanner::GetGlobal() {
    static CPathPlanner planner;
    return planner;
}

bool FindPath(const Vector3& start, float goalX, float goalY, float goalZ, CPathNodeList& nodes, CPath& path,
              bool actorMove, int32_t targetId) {
    return CPathPlanner::GetGlobal().FindPath(start, goalX, goalY, goalZ, nodes, path, actorMove, targetId);
}

// The loop makes two passes at most. A second one happens only when a wall or the level stopped
// the straight line; triedGraph then sends it to the graph branch and rules out a third.
bool CPathPlanner::FindPath(const Vector3& start, float goalX, float goalY, float goalZ, CPathNodeList& nodes,
                            CPath& path, bool actorMove, int32_t targetId) {
    Vector3 goal(goalX, goalY, goalZ);
    if (goalX == 0.0f && goalY == 0.0f && goalZ == 0.0f) DebugLog("*** pathing to 000 ***");
    path.AddWaypoint(start);
    // Stored before AdjustGoalForTarget, so path.goal takes the point as asked while the local
    // goal may move out of a wall.
    path.goal = goal;
    cRenderedThing* mover = path.owner != nullptr ? path.owner : planner_world::FindThing(path.ownerId);
    const float radius = mover != nullptr ? mover->collisionRadius : 0.0f;
    if (cRenderedThing* target = planner_world::FindThing(targetId)) {
        // Moving the goal comes first, so that the target is then judged against the goal the walk
        // will really use.
        if (mover != nullptr) AdjustGoalForTarget(goal, *target, *mover, radius + WALL_MARGIN);
        // A target that does not reach the goal is not what the walk ends at.
        if (!target->IntersectsSphere(goal.x, goal.y, goal.z, radius)) targetId = -1;
    } else {
        targetId = -1;
    }
    path.kind2Flag = 0;
    path.outcome = CPath::OUTCOME_NONE;

    // A height difference of exactly 24 still allows the straight line; 25 in either direction
    // goes to the graph at once.
    const bool climb = std::fabs(start.z - goal.z) > STRAIGHT_CLIMB;
    bool direct = false;
    bool wallInTheWay = false;
    if (!climb) {
        bool hitWall = false;
        int32_t hitThing = -1;
        const bool clear =
            HasClearLOSPath(path.ownerId, start + LIFT, goal + LIFT, radius, hitWall, hitThing, targetId, PartyOptions(path));
        // With a target the walk always goes through the adjustment.
        direct = clear && targetId == -1;
        wallInTheWay = hitWall;
    }

    bool triedGraph = false;
    bool result = false;
    for (;;) {
        if (direct && !climb) {
            path.AddWaypoint(goal);
            CheckFirstTurn(path);
            path.outcome = CPath::OUTCOME_COMPLETE;
            return true;
        }
        if (!direct && !climb && !triedGraph) {
            if (wallInTheWay) {
                // The adjustment only looks at things: a straight walk that a
                // wall stops goes over the graph at once.
                if (actorMove) {
                    DebugLog("FindPath: actor %i failed on hitting wall\n", static_cast<int>(path.ownerId));
                }
                // Nothing but the start is in the path yet, so the next pass can take the graph
                // branch without emptying it.
                triedGraph = true;
                continue;
            }
            // Either things alone block the line or there is a target: the two-point path is left
            // for AdjustPath to bend.
            path.AddWaypoint(goal);
        } else {
            if (nodes.GetCount() == 0) {
                path.AddWaypoint(start);
                return false;
            }
            triedGraph = true;
            ConstructWay(start, goal, path, nodes, targetId, true);
            if (AtGoal(path.GetLastWaypoint(), goal)) PushGraphWaypointsOut(path, radius + WALL_MARGIN);
            TrimPathEnds(path, radius, targetId);
        }

        // ConstructWay shows failure by ending the path at the start, so a last waypoint other
        // than the goal means that no route was found.
        if (!AtGoal(path.GetLastWaypoint(), goal)) {
            path.ResetToStart();
            result = false;
            break;
        }
        bool blockedByLevel = false;
        result = AdjustPath(path, targetId, blockedByLevel);
        // Only a straight line stopped by the level gets another pass. A graph route that cannot
        // be adjusted, or a line that failed without the level being in the way, is final.
        if (result || triedGraph || !blockedByLevel) break;
        if (actorMove) DebugLog("FindPath: actor %i failed on hitting wall\n", static_cast<int>(path.ownerId));
        triedGraph = true;
        // What the adjustment made of the straight line must go, since the graph route is placed
        // behind a path that holds just the start.
        path.Free();
        path.AddWaypoint(start);
    }

    if (actorMove) {
        if (result) {
            CheckFirstTurn(path);
        } else if (auto* actor = dynamic_cast<cActor*>(planner_world::FindThing(path.ownerId))) {
            // CheckFirstTurn sets this flag but does not clear it, so without this a turn asked
            // for by an earlier plan would outlast the failed one.
            actor->instantTurn = 0;
        }
    }
    if (result) path.outcome = CPath::OUTCOME_COMPLETE;
    return result;
}

// The path must already hold the start, because the route is placed behind it. Each return after
// the temporary node may have been placed passes through RemoveTargetGoalNode.
void CPathPlanner::ConstructWay(const Vector3& start, const Vector3& goal, CPath& path, CPathNodeList& nodes,
                                int32_t targetId, bool adjustTrials) {
    cRenderedThing* target = planner_world::FindThing(targetId);
    const bool obstruction = target != nullptr && target->BlocksPathNodes();
    const int32_t first = FindBestStart(path, start, nodes, targetId, adjustTrials);
    int32_t last = -1;
    // The end is looked for only once a start is known. The temporary node is therefore not in the
    // list when the early return below is taken.
    if (first != -1) {
        last = obstruction ? AddTargetGoalNode(target, goal, nodes)
                           : FindBestEnd(path, goal, nodes, targetId, adjustTrials);
    }
    if (first < 0 || last < 0) {
        path.AddWaypoint(start);
        return;
    }
    // One node serves both ends, so the way is start, node, goal and no search is needed.
    if (first == last) {
        const CPathNode* node = nodes.FindById(first);
        if (node == nullptr) {
            path.AddWaypoint(start);
        } else {
            path.InsertNodeAfter(path.head, node->position, 0, node->id, false);
            path.AddWaypoint(goal);
        }
        RemoveTargetGoalNode();
        return;
    }
    if (search_.SearchPathNodes(nodes, first, last, path)) {
        // For a door the temporary node already stands at the goal.
        if (!obstruction) path.AddWaypoint(goal);
    } else {
        path.AddWaypoint(start);
    }
    // SearchPathNodes has dropped its goal pointers by now, so nothing in the search still refers
    // to the temporary node as its goal.
    RemoveTargetGoalNode();
}

int32_t CPathPlanner::FindBestStart(const CPath& path, const Vector3& start, CPathNodeList& nodes, int32_t targetId,
                                    bool adjustTrials) {
    return FindBestNode(path, start, nodes, targetId, adjustTrials, false);
}

int32_t CPathPlanner::FindBestEnd(const CPath& path, const Vector3& goal, CPathNodeList& nodes, int32_t targetId,
                                  bool adjustTrials) {
    return FindBestNode(path, goal, nodes, targetId, adjustTrials, true);
}

// Sorting by distance comes first because it is cheap; the walk tests then run on the ten nearest
// nodes at most. The first node that passes wins, even if a farther one would give a shorter
// route.
int32_t CPathPlanner::FindBestNode(const CPath& path, const Vector3& point, CPathNodeList& nodes, int32_t targetId,
                                   bool adjustTrials, bool atGoal) {
    // The limits are squares, to match DistanceSquared3D: a reach of 600 on the random level and
    // of 1800 elsewhere.
    const float range =
        planner_world::LevelId() == RANDOM_LEVEL ? RANDOM_LEVEL_RANGE_SQUARED : LEVEL_RANGE_SQUARED;
    // The nearest nodes in range, nearest first; equal distances keep the
    // list's order.
    struct Candidate {
        CPathNode* node;
        float distance;
    };
    std::array<Candidate, KEPT_CANDIDATES> kept{};
    int keptCount = 0;
    for (int i = 0; i < nodes.GetCount(); ++i) {
        CPathNode* node = nodes.GetNode(i);
        const float distance = DistanceSquared3D(node->position, point);
        if (!(distance < range)) continue;
        int at = keptCount;
        // Finds the first kept entry that is strictly farther. With 4, 9 and 16 kept, a new 9 goes
        // to place 2, behind its equal, and 16 moves to place 3.
        for (int k = 0; k < keptCount; ++k) {
            if (kept[static_cast<size_t>(k)].distance > distance) {
                at = k;
                break;
            }
        }
        // The array is full and no kept node is farther, so this one is dropped. Otherwise the
        // shift below lets the farthest entry fall off the end.
        if (at >= KEPT_CANDIDATES) continue;
        for (int k = std::min(keptCount, KEPT_CANDIDATES - 1); k > at; --k) {
            kept[static_cast<size_t>(k)] = kept[static_cast<size_t>(k - 1)];
        }
        kept[static_cast<size_t>(at)] = Candidate{node, distance};
        keptCount = std::min(keptCount + 1, KEPT_CANDIDATES);
    }

    const cRenderedThing* owner = planner_world::FindThing(path.ownerId);
    const float radius = owner != nullptr ? owner->collisionRadius : 0.0f;
    int32_t fallback = -1;
    for (int i = 0; i < std::min(keptCount, TRIED_CANDIDATES); ++i) {
        const CPathNode& node = *kept[static_cast<size_t>(i)].node;
        // A copy: the push changes only the point used for the tests, and the node in the list
        // keeps its position.
        Vector3 at = node.position;
        if (radius >= WIDE_MOVER) at = at + planner_world::WallPush(at, radius);
        // A node without links leads nowhere. A node refused here still uses up one of the ten
        // tries.
        if (!(std::fabs(at.z - point.z) < NODE_CLIMB) || node.GetLinkCount() < 1) continue;

        CPathOptions options = PartyOptions(path);
        // At the goal end the target must show up as a hit, so that the check against targetId
        // below can recognise it.
        if (atGoal) options.targetBlocks = 1;
        // The leg is tested in walking direction: from the point to the node at the start, from
        // the node to the point at the goal.
        const Vector3& from = atGoal ? at : point;
        const Vector3& to = atGoal ? point : at;
        bool hitWall = false;
        int32_t hitThing = -1;
        bool clear = HasClearLOSPath(path.ownerId, from + LIFT, to + LIFT, radius, hitWall, hitThing,
                                     atGoal ? targetId : -1, options);
        // A thing that reaches the mover's sphere at the goal itself cancels the wall hit, so the
        // node can still become the fallback or be tried with an adjustment.
        if (atGoal && hitWall && hitThing != -1) {
            cRenderedThing* thing = planner_world::FindThing(hitThing);
            const Vector3 raised = point + LIFT;
            if (thing != nullptr && thing->IntersectsSphere(raised.x, raised.y, raised.z, radius)) hitWall = false;
        }
        // Running into the target means the walk has arrived, so the leg counts as clear.
        if (hitThing != -1 && hitThing == targetId) {
            clear = true;
            hitWall = false;
        }
        // The nearest goal-side node whose leg met no wall is remembered and returned if no
        // candidate passes. The start side has no such fallback and gives -1.
        if (atGoal && !hitWall && fallback == -1) fallback = node.id;
        if (clear) return node.id;
        // Only things are in the way, so a throwaway two-point path shows whether the leg can be
        // bent around them. The detour itself is not kept; FindPath adjusts the whole route later.
        if (adjustTrials && !hitWall && hitThing != -1) {
            CPath trial(path.ownerId);
            trial.AddWaypoint(from);
            trial.AddWaypoint(to);
            bool blockedByLevel = false;
            if (AdjustPath(trial, -1, blockedByLevel)) return node.id;
        }
    }
    return atGoal ? fallback : -1;
}

// goalNode_ is null while a list holds the node, which is how a second placement is refused.
int32_t CPathPlanner::AddTargetGoalNode(cRenderedThing* target, const Vector3& goal, CPathNodeList& nodes) {
    int32_t ids[2] = {-1, -1};
    if (target == nullptr || !target->GetObstructionPathNodes(ids) || !goalNode_) return -1;
    CPathNode* sides[2] = {nodes.FindById(ids[0]), nodes.FindById(ids[1])};
    if (sides[0] == nullptr || sides[1] == nullptr) return -1;
    // The list must take the node before anything links to it.
    if (nodes.GetCount() >= CPathNodeList::MAX_NODES || nodes.FindById(TARGET_GOAL_NODE_ID) != nullptr) return -1;
    CPathNode& node = *goalNode_;
    // Wipes the values left from the node's previous use before it is linked again.
    node = CPathNode();
    node.id = TARGET_GOAL_NODE_ID;
    node.position = goal;
    if (!CPathNode::LinkBothWays(&node, sides[0])) return -1;
    if (!CPathNode::LinkBothWays(&node, sides[1])) {
        // Undoes the first link; otherwise that door node would keep pointing at a node that is in
        // no list.
        CPathNode::UnlinkBothWays(&node, sides[0]);
        return -1;
    }
    // Ownership passes to the list and goalNode_ becomes null; goalNodeRaw_ still points at the
    // node for the removal.
    nodes.Add(std::move(goalNode_));
    goalNodeList_ = &nodes;
    return TARGET_GOAL_NODE_ID;
}

void CPathPlanner::RemoveTargetGoalNode() {
    if (goalNodeList_ == nullptr) return;
    // The links go before the node leaves the list, so neither door node keeps a pointer to it.
    CPathNode* node = goalNodeRaw_;
    while (node->GetLinkCount() > 0) CPathNode::UnlinkBothWays(node, node->GetLink(node->GetLinkCount() - 1));
    goalNode_ = goalNodeList_->Remove(node);
    goalNodeList_ = nullptr;
    // If the list gave nothing back, a new node takes its place, so later plans can still place
    // one.
    if (!goalNode_) goalNode_ = std::make_unique<CPathNode>();
    goalNodeRaw_ = goalNode_.get();
}

// A mover no wider than its target keeps the goal as it is. The radius passed by FindPath already
// includes WALL_MARGIN.
void CPathPlanner::AdjustGoalForTarget(Vector3& goal, cRenderedThing& target, cRenderedThing& mover, float radius) {
    if (!(mover.collisionRadius > target.collisionRadius)) return;
    const Vector3 push = planner_world::WallPush(goal + LIFT, radius);
    goal.x += push.x;
    goal.y += push.y;
}

void CPathPlanner::PushGraphWaypointsOut(CPath& path, float radius) {
    sPathWaypoint* previous = nullptr;
    for (sPathWaypoint* waypoint = path.head; waypoint != nullptr; waypoint = waypoint->next) {
        if (waypoint->mark > 0) {
            // The walls are probed at the raised point, but the push is added to the waypoint's
            // own position, so the lift does not stay in the path.
            waypoint->position = waypoint->position + planner_world::WallPush(waypoint->position + LIFT, radius);
            // The stored lengths of both segments follow the move.
            path.UpdateSegmentLength(previous);
            path.UpdateSegmentLength(waypoint);
        }
        previous = waypoint;
    }
}

// Needs at least start, two nodes and goal. For S, A, B, G a clear S to B drops A; the count is
// then 3, and a clear S to G drops B too, leaving the straight leg.
void CPathPlanner::TrimPathEnds(CPath& path, float radius, int32_t targetId) {
    if (path.GetWaypointCount() < 4) return;
    bool hitWall = false;
    int32_t hitThing = -1;
    sPathWaypoint* second = path.GetWaypoint(1);
    if (second->mark != -1 && HasClearLOSPath(path.ownerId, path.head->position + LIFT,
                                              path.GetWaypoint(2)->position + LIFT, radius, hitWall, hitThing,
                                              targetId, CPathOptions())) {
        path.RemoveWaypoint(second);
    }
    const int32_t count = path.GetWaypointCount();
    if (count < 3) return;
    sPathWaypoint* beforeLast = path.GetWaypoint(count - 2);
    if (beforeLast->mark == -1) return;
    CPathOptions options;
    // Creatures do not keep the waypoint before the last in place; FindPath still runs AdjustPath
    // over the shortened leg.
    options.creaturesPass = 1;
    if (HasClearLOSPath(path.ownerId, path.GetWaypoint(count - 3)->position + LIFT, path.tail->position + LIFT, radius,
                        hitWall, hitThing, targetId, options)) {
        path.RemoveWaypoint(beforeLast);
    }
}

// Waypoint 0 is the start, so waypoint 1 ends the first leg. Without one, the flag is returned as
// it stands; a mover that is no cActor gives false.
bool CPathPlanner::CheckFirstTurn(const CPath& path) {
    auto* actor = dynamic_cast<cActor*>(planner_world::FindThing(path.ownerId));
    if (actor == nullptr) return false;
    const sPathWaypoint* first = path.GetWaypoint(1);
    if (first == nullptr) return actor->instantTurn != 0;
    Vector3 from;
    actor->GetPosition(from);
    float facing = actor->GetFacingDegrees();
    // The figure's position, when there is one, replaces the thing's own as the point the heading
    // is measured from.
    if (actor->figure && actor->figure->GetFigure() != nullptr) {
        const NmVector3& position = actor->figure->GetFigure()->GetPosition();
        from = Vector3(position.x, position.y, position.z);
    }
    // One full turn brings the facing into -180 to 180, for example 270 to -90.
    if (facing > 180.0f) {
        facing -= 360.0f;
    } else if (facing < -180.0f) {
        facing += 360.0f;
    }
    const int turn = static_cast<int>(facing) - static_cast<int>(HeadingDegrees(from, first->position));
    if (turn > INSTANT_TURN_DEGREES || turn < -INSTANT_TURN_DEGREES) actor->instantTurn = 1;
    return actor->instantTurn != 0;
}
