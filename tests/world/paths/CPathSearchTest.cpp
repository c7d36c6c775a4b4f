#include "world/paths/CPathSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "world/CPath.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace {

CPathNode* AddNode(CPathNodeList& list, int32_t id, float x, float y, float z = 0.0f, uint8_t kind = 1) {
    auto node = std::make_unique<CPathNode>();
    node->id = id;
    node->position = Vector3(x, y, z);
    node->kind = kind;
    CPathNode* added = node.get();
    list.Add(std::move(node));
    return added;
}

void Link(CPathNodeList& list, int32_t a, int32_t b) { CPathNode::LinkBothWays(list.FindById(a), list.FindById(b)); }

std::vector<int32_t> Marks(const CPath& path) {
    std::vector<int32_t> marks;
    for (const sPathWaypoint* w = path.head; w != nullptr; w = w->next) marks.push_back(w->mark);
    return marks;
}

// Nothing of a search survives it.
bool NothingLeft(const CPathSearch& search) { return search.GetOpenCount() == 0 && search.GetClosedCount() == 0; }

TEST(CPathSearchTest, DirectlyLinkedNodesFollowTheMoversOwnWaypoint) {
    CPathNodeList list;
    AddNode(list, 10, 0, 0);
    AddNode(list, 20, 100, 0, 5, 2);
    Link(list, 10, 20);
    CPath path;
    path.AddWaypoint(Vector3(-5, 0, 0));
    CPathSearch search;
    ASSERT_TRUE(search.SearchPathNodes(list, 10, 20, path));
    EXPECT_EQ(Marks(path), (std::vector<int32_t>{0, 10, 20}));
    EXPECT_EQ(path.GetLastWaypoint()->position, Vector3(100, 0, 5));
    EXPECT_EQ(path.GetLastWaypoint()->kind, 2);
    EXPECT_EQ(path.kind2Flag, 0);  // the goal is appended, not inserted
    EXPECT_FLOAT_EQ(path.GetLength(), 5.0f + Distance3D(Vector3(0, 0, 0), Vector3(100, 0, 5)));
    EXPECT_TRUE(NothingLeft(search));
}

TEST(CPathSearchTest, TheShorterRouteReplacesTheLongerOneFoundFirst) {
    // M is first reached by way of A (128 long). B stands high above the
    // ground, so its estimate keeps it back until after A; through B the walk
    // to M is only 100, and that route replaces the first.
    CPathNodeList list;
    AddNode(list, 1, 0, 0);
    AddNode(list, 2, 50, 40);      // A
    AddNode(list, 3, 50, 0, 85);   // B
    AddNode(list, 4, 100, 0);      // M
    AddNode(list, 5, 200, 0);      // goal
    Link(list, 1, 2);
    Link(list, 1, 3);
    Link(list, 2, 4);
    Link(list, 3, 4);
    Link(list, 4, 5);
    CPath path;
    CPathSearch search;
    ASSERT_TRUE(search.SearchPathNodes(list, 1, 5, path));
    EXPECT_EQ(Marks(path), (std::vector<int32_t>{1, 3, 4, 5}));
}

TEST(CPathSearchTest, AClosedDoorCutsTheGoalOff) {
    CPathNodeList list;
    AddNode(list, 1, 0, 0);
    AddNode(list, 2, 40, 0);
    AddNode(list, 3, 80, 0);
    AddNode(list, 4, 120, 0);
    AddNode(list, 5, 0, 60);
    Link(list, 1, 2);
    Link(list, 2, 3);
    Link(list, 3, 4);
    Link(list, 1, 5);
    CPathNode::UnlinkBothWays(list.FindById(2), list.FindById(3));
    CPath path;
    path.AddWaypoint(Vector3(1, 1, 1));
    CPathSearch search;
    EXPECT_FALSE(search.SearchPathNodes(list, 1, 4, path));
    EXPECT_EQ(path.GetWaypointCount(), 1);
    EXPECT_TRUE(NothingLeft(search));
}

TEST(CPathSearchTest, EqualTotalsTakeTheRecordPushedLast) {
    // Two mirror-image routes of exactly equal cost; the start's later link
    // is expanded first and carries the route.
    for (bool upperFirst : {true, false}) {
        CPathNodeList list;
        AddNode(list, 1, 0, 0);
        AddNode(list, 2, 50, 10);
        AddNode(list, 3, 50, -10);
        AddNode(list, 4, 100, 0);
        Link(list, 1, upperFirst ? 2 : 3);
        Link(list, 1, upperFirst ? 3 : 2);
        Link(list, 2, 4);
        Link(list, 3, 4);
        CPath path;
        CPathSearch search;
        ASSERT_TRUE(search.SearchPathNodes(list, 1, 4, path));
        const int32_t middle = upperFirst ? 3 : 2;
        EXPECT_EQ(Marks(path), (std::vector<int32_t>{1, middle, 4})) << upperFirst;
    }
}

TEST(CPathSearchTest, RefusedIdsTouchNothing) {
    CPathNodeList list;
    AddNode(list, 1, 0, 0);
    AddNode(list, 2, 10, 0);
    Link(list, 1, 2);
    CPathSearch search;
    for (auto [start, goal] : {std::pair{-1, 2}, std::pair{1, -1}, std::pair{1, 9}}) {
        CPath path;
        path.AddWaypoint(Vector3(0, 0, 0));
        EXPECT_FALSE(search.SearchPathNodes(list, start, goal, path)) << start << " " << goal;
        EXPECT_EQ(path.GetWaypointCount(), 1);
    }
}

TEST(CPathSearchTest, AFullPathKeepsTheNodesNearestTheGoalAndStillSucceeds) {
    CPathNodeList list;
    for (int32_t id = 1; id <= 5; ++id) AddNode(list, id, static_cast<float>(id) * 10.0f, 0);
    for (int32_t id = 1; id < 5; ++id) Link(list, id, id + 1);
    CPath path;
    for (int i = 0; i < CPath::MAX_WAYPOINTS - 2; ++i) path.AddWaypoint(Vector3(0, static_cast<float>(i), 0));
    CPathSearch search;
    ASSERT_TRUE(search.SearchPathNodes(list, 1, 5, path));
    EXPECT_EQ(path.GetWaypointCount(), CPath::MAX_WAYPOINTS);
    EXPECT_EQ(path.GetWaypoint(CPath::MAX_WAYPOINTS - 2)->mark, 3);
    EXPECT_EQ(path.GetLastWaypoint()->mark, 4);
}

// A grid of nodes at scattered heights in which the route's start node is
// expanded again after nodes of its route were closed: walking the closed
// list once from its head then loses the start end of the route. Each
// node's links are listed in their order.
struct GridNode {
    float z;
    std::vector<int32_t> links;
};
const GridNode REEXPANDED_GRID[16] = {
    {147.970581f, {1, 5}},          {239.200943f, {0, 2, 6}},        {309.693787f, {1, 3, 6}},
    {158.721481f, {2, 7}},          {187.733078f, {5, 8}},           {322.510742f, {0, 4, 6, 9}},
    {2.49736786f, {1, 2, 5}},       {184.072113f, {3}},              {280.755646f, {4, 9, 12}},
    {107.081238f, {5, 8, 10, 13}},  {72.409996f, {9, 11, 14}},       {477.150909f, {10, 15}},
    {454.909973f, {8, 13}},         {92.3620377f, {9, 12, 14}},      {464.426056f, {10, 13, 15}},
    {266.285248f, {11, 14}},
};
constexpr float GRID_STEP = 37.3f;

void BuildReexpandedGrid(CPathNodeList& list) {
    for (int32_t id = 0; id < 16; ++id)
        AddNode(list, id, static_cast<float>(id % 4) * GRID_STEP, static_cast<float>(id / 4) * GRID_STEP,
                REEXPANDED_GRID[id].z);
    for (int32_t id = 0; id < 16; ++id) {
        for (int32_t other : REEXPANDED_GRID[id].links) list.FindById(id)->AddLink(list.FindById(other));
    }
}

TEST(CPathSearchTest, TheParentChainKeepsARouteThatTheSinglePassCutsShort) {
    CPathNodeList list;
    BuildReexpandedGrid(list);
    CPathSearch search;
    ASSERT_TRUE(search.Run(list, 15, 3));
    EXPECT_EQ(search.SinglePassRoute(), (std::vector<int32_t>{6, 2}));
    EXPECT_EQ(search.ParentChainRoute(), (std::vector<int32_t>{15, 14, 13, 9, 5, 6, 2}));
    search.Finish();

    CPath path;
    path.AddWaypoint(Vector3(120, 120, 0));
    ASSERT_TRUE(search.SearchPathNodes(list, 15, 3, path));
    EXPECT_EQ(Marks(path), (std::vector<int32_t>{0, 15, 14, 13, 9, 5, 6, 2, 3}));
    EXPECT_TRUE(NothingLeft(search));
}

// Random grids with diagonals at scattered heights: the estimate (measured in
// space) overrates high nodes against the walking cost (measured on the
// ground), and many routes cost nearly the same, so nodes get expanded again.
// Whatever happens, the route must be an unbroken walk from the start to the
// goal by way of each record's parent.
class RandomGrids {
public:
    static constexpr int SIDE = 7;
    static constexpr int COUNT = 3000;

    // Fills the list with the next grid and picks its start and goal.
    void Next(CPathNodeList& list, int32_t& start, int32_t& goal) {
        for (int32_t id = 0; id < SIDE * SIDE; ++id)
            AddNode(list, id, static_cast<float>(id % SIDE) * GRID_STEP, static_cast<float>(id / SIDE) * GRID_STEP,
                    height_(generator_));
        for (int32_t id = 0; id < SIDE * SIDE; ++id) {
            const bool right = id % SIDE + 1 < SIDE;
            const bool down = id / SIDE + 1 < SIDE;
            if (right && coin_(generator_) != 0) Link(list, id, id + 1);
            if (down && coin_(generator_) != 0) Link(list, id, id + SIDE);
            if (right && down && coin_(generator_) == 0) Link(list, id, id + SIDE + 1);
        }
        start = pick_(generator_);
        goal = pick_(generator_);
    }

private:
    std::mt19937 generator_{20240611u};
    std::uniform_real_distribution<float> height_{0.0f, 500.0f};
    std::uniform_int_distribution<int> coin_{0, 3};
    std::uniform_int_distribution<int32_t> pick_{0, SIDE * SIDE - 1};
};

TEST(CPathSearchTest, TheRouteFollowsTheParentChainOnRandomGrids) {
    RandomGrids grids;
    int singlePassCutShort = 0;
    for (int graph = 0; graph < RandomGrids::COUNT; ++graph) {
        CPathNodeList list;
        int32_t start = 0, goal = 0;
        grids.Next(list, start, goal);

        CPathSearch search;
        const bool reached = search.Run(list, start, goal);
        const std::vector<int32_t> chain = search.ParentChainRoute();
        if (search.SinglePassRoute() != chain) ++singlePassCutShort;
        search.Finish();

        CPath path;
        path.AddWaypoint(Vector3(-1, -1, -1));
        ASSERT_EQ(search.SearchPathNodes(list, start, goal, path), reached) << "graph " << graph;
        ASSERT_TRUE(NothingLeft(search));
        if (!reached) continue;
        std::vector<int32_t> expected{0};
        expected.insert(expected.end(), chain.begin(), chain.end());
        expected.push_back(goal);
        ASSERT_EQ(Marks(path), expected) << "graph " << graph;
        if (start != goal) {
            ASSERT_EQ(chain.front(), start) << "graph " << graph;
        }
        for (size_t i = 2; i < expected.size(); ++i) {
            const CPathNode* from = list.FindById(expected[i - 1]);
            const CPathNode* to = list.FindById(expected[i]);
            bool linked = false;
            for (int l = 0; l < from->GetLinkCount(); ++l) linked = linked || from->GetLink(l) == to;
            ASSERT_TRUE(linked) << "graph " << graph << " step " << i;
        }
    }
    // Such grids do cut the single pass short now and then.
    EXPECT_GT(singlePassCutShort, 0);
}

// The search as plain lists: the best record found by a scan from the head
// (the one pushed last among equal totals), each node's records found by a
// scan. The indexed search must find exactly its routes.
struct ListRecord {
    const CPathNode* node;
    float cost, total;
    int32_t parent;
};
using RecordList = std::vector<ListRecord>;  // head first

int FindOnList(const RecordList& list, int32_t id) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].node->id == id) return static_cast<int>(i);
    return -1;
}

struct ListRoutes {
    bool reached = false;
    std::vector<int32_t> chain, singlePass;
};

ListRoutes SearchWithLists(const CPathNodeList& nodes, int32_t startId, int32_t goalId) {
    const CPathNode* start = nodes.FindById(startId);
    const CPathNode* goal = nodes.FindById(goalId);
    RecordList open{{start, 0.0f, 0.0f + Distance3D(start->position, goal->position), -1}}, closed;
    std::vector<const CPathNode*> visited;
    auto seen = [&visited](const CPathNode* n) { return std::find(visited.begin(), visited.end(), n) != visited.end(); };
    ListRoutes routes;
    ListRecord reached{};
    while (!open.empty()) {
        size_t best = 0;
        for (size_t i = 0; i < open.size(); ++i)
            if (open[i].total < open[best].total) best = i;
        const ListRecord current = open[best];
        open.erase(open.begin() + static_cast<ptrdiff_t>(best));
        if (current.node->id == goalId) {
            routes.reached = true;
            reached = current;
            break;
        }
        for (int link = 0; link < current.node->GetLinkCount(); ++link) {
            const CPathNode* next = current.node->GetLink(link);
            const float cost = current.cost + current.node->linkDistances[static_cast<size_t>(link)];
            const ListRecord fresh{next, cost, cost + Distance3D(next->position, goal->position), current.node->id};
            if (!seen(next)) {
                visited.push_back(next);
                open.insert(open.begin(), fresh);
                continue;
            }
            const int opened = FindOnList(open, next->id);
            const int closedAt = FindOnList(closed, next->id);
            if (opened != -1) {
                if (fresh.total < open[static_cast<size_t>(opened)].total) {
                    open.erase(open.begin() + opened);
                    open.insert(open.begin(), fresh);
                    if (closedAt != -1) closed.erase(closed.begin() + closedAt);
                }
            } else if (closedAt != -1 && closed[static_cast<size_t>(closedAt)].total > fresh.total) {
                open.insert(open.begin(), fresh);
                closed.erase(closed.begin() + closedAt);
            }
        }
        if (!seen(current.node)) visited.push_back(current.node);
        closed.insert(closed.begin(), current);
    }
    if (!routes.reached) return routes;
    for (int32_t wanted = reached.parent; wanted != -1 && routes.chain.size() <= closed.size() + open.size();) {
        const int o = FindOnList(open, wanted);
        const ListRecord* record = o != -1 ? &open[static_cast<size_t>(o)] : nullptr;
        const int c = FindOnList(closed, wanted);
        if (record == nullptr && c != -1) record = &closed[static_cast<size_t>(c)];
        if (record == nullptr) break;
        routes.chain.insert(routes.chain.begin(), wanted);
        wanted = record->parent;
    }
    int32_t wanted = reached.parent;
    for (const ListRecord& record : closed) {
        if (record.node->id != wanted) continue;
        routes.singlePass.insert(routes.singlePass.begin(), wanted);
        wanted = record.parent;
    }
    return routes;
}

TEST(CPathSearchTest, TheIndexedSearchFindsTheRoutesOfAScanOfPlainLists) {
    RandomGrids grids;
    int reachedCount = 0;
    for (int graph = 0; graph < RandomGrids::COUNT; ++graph) {
        CPathNodeList list;
        int32_t start = 0, goal = 0;
        grids.Next(list, start, goal);
        const ListRoutes expected = SearchWithLists(list, start, goal);
        CPathSearch search;
        ASSERT_EQ(search.Run(list, start, goal), expected.reached) << "graph " << graph;
        EXPECT_EQ(search.ParentChainRoute(), expected.chain) << "graph " << graph;
        EXPECT_EQ(search.SinglePassRoute(), expected.singlePass) << "graph " << graph;
        search.Finish();
        reachedCount += expected.reached ? 1 : 0;
    }
    EXPECT_GT(reachedCount, RandomGrids::COUNT / 2);
}

// One search serves every graph in turn, and a graph that loses a node
// between two searches: what the search kept of a node is tied to the list's
// place of that node, and none of it may pass into the next search.
TEST(CPathSearchTest, OneSearchServesChangingGraphsAsFreshOnesWould) {
    RandomGrids grids;
    CPathSearch search;
    int compared = 0;
    for (int graph = 0; graph < RandomGrids::COUNT / 10; ++graph) {
        CPathNodeList list;
        int32_t start = 0, goal = 0;
        grids.Next(list, start, goal);
        for (int round = 0; round < 2; ++round) {
            const ListRoutes expected = SearchWithLists(list, start, goal);
            ASSERT_EQ(search.Run(list, start, goal), expected.reached) << "graph " << graph << " round " << round;
            EXPECT_EQ(search.ParentChainRoute(), expected.chain) << "graph " << graph << " round " << round;
            search.Finish();
            ++compared;
            // A node in the middle of the route, or of the list, goes.
            const int32_t gone = expected.chain.size() > 2 ? expected.chain[1] : RandomGrids::SIDE * 3;
            if (gone == start || gone == goal) break;
            list.DeleteNode(list.FindById(gone));
        }
    }
    EXPECT_GT(compared, RandomGrids::COUNT / 10);
}

}  // namespace
