#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CPath;
class CPathNode;
class CPathNodeList;

// One node discovered by a search: its walking cost from the start node (sum
// of ground-plane link distances), its straight-line estimate to the goal
// node (in three dimensions), their total, and the node it was reached from
// (-1 for the start). Records live in the search's pool and are chained into
// one of its two lists by pool index (-1 ends a chain).
struct SearchRecord {
    int32_t nodeId = -1;
    float cost = 0.0f;
    float estimate = 0.0f;
    float total = 0.0f;
    int32_t parent = -1;
    int next = -1;
    int previous = -1;
    CPathNode* node = nullptr;
    CPathNode* parentNode = nullptr;
    // On the open list: the push's number (later pushes win ties) and the
    // record's place in the open heap.
    uint64_t pushed = 0;
    int heapIndex = -1;
};

// A list of search records, pushed at the head.
struct SearchList {
    int head = -1;
    int count = 0;
};

// The scratch of an A* search over a path-node graph: the open and closed
// lists and their record pool. The path planner owns one and reuses its
// storage for every search; nothing of a search survives it, and a search
// calls out to nothing that could start another on the same object.
//
// The open list is also kept as a binary heap ordered by total, later
// pushes first among equal totals, which is the record a scan of the list
// from its head would pick; each node's records on the two lists are found
// through the node's slot, so a search costs about n log n in the nodes it
// reaches.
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
    // and the search still succeeds. Every visited mark is 0 afterwards.
    bool SearchPathNodes(CPathNodeList& list, int32_t startId, int32_t goalId, CPath& path);

    // The parts of SearchPathNodes, open so that a test can compare the two
    // ways of reading the route back. Run searches and leaves the lists
    // filled; the routes are node ids in walking order, start node first,
    // without the goal; Finish empties the lists and clears the marks.
    bool Run(CPathNodeList& list, int32_t startId, int32_t goalId);
    // Walks the closed list once from its head, taking each record that is
    // the parent looked for. A node expanded again after its children were
    // closed stands nearer the head than they do, and is then missed.
    std::vector<int32_t> SinglePassRoute() const;
    // Follows the parents from the goal, looking each one up on either list.
    std::vector<int32_t> ParentChainRoute() const;
    void Finish(CPathNodeList& list);

    const SearchList& GetOpenList() const { return open_; }
    const SearchList& GetClosedList() const { return closed_; }
    const SearchRecord& GetRecord(int record) const { return records_[static_cast<size_t>(record)]; }

private:
    // A node's records during a search: its record on the open list, its
    // record nearest the head of the closed list and how many it has there.
    struct NodeSlot {
        CPathNode* node = nullptr;
        int open = -1;
        int closed = -1;
        int closedCount = 0;
    };

    NodeSlot& SlotOf(CPathNode* node);
    const NodeSlot* FindSlot(const CPathNode* node) const;

    void PushRecord(SearchList& list, int record);
    void RemoveRecord(SearchList& list, int record);
    void PushOpen(int record);
    void RemoveOpen(int record);
    // The open record with the lowest total, later pushes first among equal
    // totals, taken off the open list.
    int PopBestOpen();
    void PushClosed(int record);
    void RemoveClosed(int record);
    // Returns every record of the list to the pool and empties it.
    void FreeRecords(SearchList& list);
    // Records of the parents from the goal's, nearest the goal first.
    std::vector<int> ParentChainRecords() const;

    // Heap order: whether record a comes out before record b.
    bool Before(int a, int b) const;
    void HeapPlace(size_t index, int record);
    void SiftUp(size_t index);
    void SiftDown(size_t index);

    int NewRecord(CPathNode* node, float cost, float estimate, CPathNode* parent);
    void DeleteRecord(int record);
    // The record of the node on the open list, else on the closed list.
    int FindAnywhere(const CPathNode* node) const;

    std::vector<SearchRecord> records_;
    std::vector<int> freeRecords_;
    SearchList open_;
    SearchList closed_;
    std::vector<int> heap_;
    uint64_t pushes_ = 0;
    std::vector<NodeSlot> slots_;
    // The goal's record once Run reached it (on neither list), else -1.
    int goalRecord_ = -1;
};
