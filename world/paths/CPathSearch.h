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

    // List primitives over the pool.
    void PushRecord(SearchList& list, int record);
    void RemoveRecord(SearchList& list, int record);
    // The record of the node on the list, -1 when none.
    int FindRecord(int32_t nodeId, const SearchList& list) const;
    // The record with the lowest total, unlinked; among equal totals the one
    // nearest the head (pushed last). -1 for an empty list.
    int PopBestRecord(SearchList& list);
    // Returns every record of the list to the pool and empties it.
    void FreeRecords(SearchList& list);

    const SearchList& GetOpenList() const { return open_; }
    const SearchList& GetClosedList() const { return closed_; }
    const SearchRecord& GetRecord(int record) const { return records_[static_cast<size_t>(record)]; }

private:
    int NewRecord(CPathNode* node, float cost, float estimate, int32_t parent);
    void DeleteRecord(int record);
    // The record of the node on the open list, else on the closed list.
    int FindAnywhere(int32_t nodeId) const;

    std::vector<SearchRecord> records_;
    std::vector<int> freeRecords_;
    SearchList open_;
    SearchList closed_;
    // The goal's record once Run reached it (on neither list), else -1.
    int goalRecord_ = -1;
};
