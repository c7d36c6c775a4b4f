#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CPath;
class CPathNode;
class CPathNodeList;

// The scratch of an A* search over a path-node graph. The path planner owns
// one and reuses its storage for every search; nothing of a search survives
// it, and a search calls out to nothing that could start another on the same
// object.
//
// The search keeps one record of bookkeeping per node of the list, found by
// the node's place in its list: whether the node was seen, its estimate to
// the goal (a straight line in three dimensions, worked out once), its open
// record (walking cost from the start as the sum of ground-plane link
// distances, total and the node it was reached from) and its newest closed
// one. A record belongs to the search that last stamped it with its number,
// so nothing is cleared between searches. The open records wait in a binary
// heap ordered by total, later pushes first among equal totals; a record
// that is replaced stays in the heap and is passed over when it comes up.
// A link that does not improve on what its node holds makes no record.
class CPathSearch {
public:
    CPathSearch();
    ~CPathSearch();
    CPathSearch(const CPathSearch&) = delete;
    CPathSearch& operator=(const CPathSearch&) = delete;

    // Finds a route from the start node to the goal node of the list. On
    // success the route's nodes (start node first) stand in the path after
    // the waypoint that was last when the call began, followed by the goal
    // node, and the result is true. False when an id is negative or names no
    // node of the list, or the goal cannot be reached; the path is then
    // unchanged. A full path takes what fits (nodes nearest the goal first)
    // and the search still succeeds. The nodes are left as they were.
    bool SearchPathNodes(CPathNodeList& list, int32_t startId, int32_t goalId, CPath& path);

    // The parts of SearchPathNodes, open so that a test can compare the two
    // ways of reading the route back. Run searches and leaves the records
    // filled; the routes are node ids in walking order, start node first,
    // without the goal; Finish empties the open and closed records.
    bool Run(CPathNodeList& list, int32_t startId, int32_t goalId);
    // Walks the closed records once from the newest, taking each record that
    // is the parent looked for. A node expanded again after its children
    // were closed is closed later than they are, and is then missed.
    std::vector<int32_t> SinglePassRoute() const;
    // Follows the parents from the goal, looking each one up among the open
    // records, else the closed ones.
    std::vector<int32_t> ParentChainRoute() const;
    void Finish();

    int GetOpenCount() const { return openCount_; }
    int GetClosedCount() const { return closedCount_; }

private:
    // A node's bookkeeping, valid while stamp is the search's number.
    struct NodeState {
        uint32_t stamp = 0;
        // The search's mark: set when the node is first reached by a link or
        // closed.
        bool visited = false;
        bool open = false;
        CPathNode* node = nullptr;
        float estimate = 0.0f;
        // The open record.
        float cost = 0.0f;
        float total = 0.0f;
        uint64_t pushed = 0;
        CPathNode* parent = nullptr;
        // The node's newest closed record, -1 for none.
        int32_t closed = -1;
    };
    // A record as it was closed; records are closed newest last, and one
    // taken off again stays in place, no longer live.
    struct ClosedRecord {
        int32_t state = -1;
        float total = 0.0f;
        CPathNode* parent = nullptr;
        // The node's closed record before this one, -1 for none.
        int32_t older = -1;
        bool live = true;
    };
    // An open record in the heap; stale once its node's open record was
    // replaced or taken (the push numbers then differ).
    struct HeapEntry {
        float total = 0.0f;
        int32_t state = -1;
        uint64_t pushed = 0;
    };

    // The node's bookkeeping for this search, made on its first use; -1 for
    // a node that is not the list's own at its place.
    int32_t StateOf(CPathNode* node);
    void PushOpen(int32_t state, float cost, float total, CPathNode* parent);
    // The open record with the lowest total, later pushes first among equal
    // totals, taken off the open records; -1 when none is left.
    int32_t PopBestOpen();
    void Close(int32_t state);
    void RemoveNewestClosed(int32_t state);
    // The parent of the node's open record, else of its newest closed one;
    // false when the node has neither.
    bool FindParent(const CPathNode* node, CPathNode*& parent) const;
    // The nodes of the parents from the goal's, nearest the goal first.
    std::vector<const CPathNode*> ParentChain() const;

    static bool Before(const HeapEntry& a, const HeapEntry& b);
    void SiftUp(size_t index);
    void SiftDown(size_t index);

    const CPathNodeList* list_ = nullptr;
    std::vector<NodeState> states_;
    // The places of the list searched; states_ holds at least as many.
    size_t stateCount_ = 0;
    uint32_t stamp_ = 0;
    std::vector<HeapEntry> heap_;
    std::vector<ClosedRecord> closed_;
    int openCount_ = 0;
    int closedCount_ = 0;
    uint64_t pushes_ = 0;
    // The goal once Run reached it, and the node it was reached from.
    CPathNode* goal_ = nullptr;
    CPathNode* goalParent_ = nullptr;
    bool reached_ = false;
};
