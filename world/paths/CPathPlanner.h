#pragma once

#include <cstdint>
#include <memory>

#include "core/math/Vector3.h"
#include "world/paths/CPathSearch.h"

class CPath;
class CPathNode;
class CPathNodeList;
class cRenderedThing;

// Plans the walk of one mover (the path's owner) from its position to a goal
// in the main world: the straight line when it is clear, else a route over
// the level's path-node graph between a start node near the mover and an end
// node near the goal (or a temporary node at a door that is the target),
// polished at both ends, and then adjusted around the things standing about.
//
// The planner keeps the scratch of its graph searches and the temporary
// goal node; that node stands in a node list only during one route build,
// and a second build while it does cannot take it.
class CPathPlanner {
public:
    // Id of the temporary goal node.
    static constexpr int32_t TARGET_GOAL_NODE_ID = 3852;
    // Largest climb between start and goal for which the straight line is
    // tried.
    static constexpr float STRAIGHT_CLIMB = 24.0f;
    // Added to the mover's radius when points are pushed out of walls.
    static constexpr float WALL_MARGIN = 2.0f;
    // Largest height difference between a candidate node and its end.
    static constexpr float NODE_CLIMB = 26.0f;
    // Movers at least this wide push candidate nodes out of walls first.
    static constexpr float WIDE_MOVER = 36.0f;
    // Candidate nodes tried, and kept sorted, at each end.
    static constexpr int TRIED_CANDIDATES = 10;
    static constexpr int KEPT_CANDIDATES = 200;
    // Squared reach of the candidates: on the random level, and elsewhere.
    static constexpr float RANDOM_LEVEL_RANGE_SQUARED = 360000.0f;
    static constexpr float LEVEL_RANGE_SQUARED = 3240000.0f;
    // Turns of more than this many degrees to the first waypoint are made at
    // once.
    static constexpr int INSTANT_TURN_DEGREES = 100;

    CPathPlanner();
    ~CPathPlanner();
    CPathPlanner(const CPathPlanner&) = delete;
    CPathPlanner& operator=(const CPathPlanner&) = delete;

    // The planner of the game's one thread.
    static CPathPlanner& GetGlobal();

    // Plans into an empty path (its owner id set). True when the path leads
    // from start to the goal and every leg is walkable; the outcome byte is
    // then 2. False otherwise: the path holds the start (once, or twice when
    // the level has no path node) or a walk cut short (outcome 1). With
    // actorMove the mover's turn is looked after and a straight walk that a
    // wall stops is logged. targetId is the thing the walk is meant to
    // reach, -1 for none.
    bool FindPath(const Vector3& start, float goalX, float goalY, float goalZ, CPathNodeList& nodes, CPath& path,
                  bool actorMove, int32_t targetId);
    // Appends the graph route from start to goal, and the goal when one was
    // found; otherwise the start again.
    void ConstructWay(const Vector3& start, const Vector3& goal, CPath& path, CPathNodeList& nodes, int32_t targetId,
                      bool adjustTrials);
    // The node the route starts at (ends at), -1 for none.
    int32_t FindBestStart(const CPath& path, const Vector3& start, CPathNodeList& nodes, int32_t targetId,
                          bool adjustTrials);
    int32_t FindBestEnd(const CPath& path, const Vector3& goal, CPathNodeList& nodes, int32_t targetId,
                        bool adjustTrials);
    // Puts the temporary goal node at the goal, linked both ways to the
    // door's two path nodes: its id, or -1 (nothing changed) when the target
    // is no door, a door node is missing or full, the list is full, or the
    // node is already in use.
    int32_t AddTargetGoalNode(cRenderedThing* target, const Vector3& goal, CPathNodeList& nodes);
    // Unlinks the temporary goal node and takes it back out of its list.
    void RemoveTargetGoalNode();
    // Whether the temporary goal node stands in a list now.
    bool IsTargetGoalNodeInUse() const { return goalNodeList_ != nullptr; }

    // Moves the goal out of the walls (x and y only) when the mover is wider
    // than the target.
    static void AdjustGoalForTarget(Vector3& goal, cRenderedThing& target, cRenderedThing& mover, float radius);
    // Pushes every waypoint taken from a path node out of the walls.
    static void PushGraphWaypointsOut(CPath& path, float radius);
    // Drops the second waypoint, and the one before the last, where the way
    // past them is clear.
    static void TrimPathEnds(CPath& path, float radius, int32_t targetId);
    // Sets the mover's instant-turn flag when its figure faces more than 100
    // degrees away from the first leg; the flag.
    static bool CheckFirstTurn(const CPath& path);

private:
    // FindBestStart and FindBestEnd: the route's end node near the point.
    int32_t FindBestNode(const CPath& path, const Vector3& point, CPathNodeList& nodes, int32_t targetId,
                         bool adjustTrials, bool atGoal);

    CPathSearch search_;
    // The temporary goal node while no list holds it.
    std::unique_ptr<CPathNode> goalNode_;
    // The temporary goal node wherever it is, and the list holding it (null
    // while none does).
    CPathNode* goalNodeRaw_ = nullptr;
    CPathNodeList* goalNodeList_ = nullptr;
};

// FindPath on the global planner.
bool FindPath(const Vector3& start, float goalX, float goalY, float goalZ, CPathNodeList& nodes, CPath& path,
              bool actorMove, int32_t targetId);
