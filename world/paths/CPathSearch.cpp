#include "world/paths/CPathSearch.h"

#include <algorithm>

#include "world/CPath.h"
#include "world/VectorHelpers.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace {

// A waypoint keeps its node's kind byte sign-extended.
int32_t WaypointKind(const CPathNode& node) { return static_cast<int8_t>(node.kind); }

}  // namespace

CPathSearch::CPathSearch() = default;

CPathSearch::~CPathSearch() = default;

bool CPathSearch::SearchPathNodes(CPathNodeList& list, int32_t startId, int32_t goalId, CPath& path) {
    if (startId < 0 || goalId < 0) return false;
    sPathWaypoint* entryLast = path.GetWaypoint(path.GetWaypointCount() - 1);
    const bool reached = Run(list, startId, goalId);
    if (reached) {
        std::vector<int32_t> route = SinglePassRoute();
        const std::vector<int32_t> chain = ParentChainRoute();
        if (route != chain) route = chain;
        // Nearest the goal first, each directly after the entry waypoint: the
        // route ends up in walking order, and a path that fills up keeps the
        // nodes nearest the goal.
        for (auto id = route.rbegin(); id != route.rend(); ++id) {
            const CPathNode& node = *GetRecord(FindAnywhere(*id)).node;
            path.InsertNodeAfter(entryLast, node.position, WaypointKind(node), node.id, false);
        }
        const CPathNode& goal = *GetRecord(goalRecord_).node;
        path.AppendNodeWaypoint(goal.position, WaypointKind(goal), goal.id);
    }
    Finish(list);
    return reached;
}

bool CPathSearch::Run(CPathNodeList& list, int32_t startId, int32_t goalId) {
    FreeRecords(open_);
    FreeRecords(closed_);
    if (goalRecord_ != -1) DeleteRecord(goalRecord_);
    goalRecord_ = -1;

    CPathNode* start = list.FindById(startId);
    CPathNode* goal = list.FindById(goalId);
    if (start == nullptr || goal == nullptr) return false;
    PushRecord(open_, NewRecord(start, 0.0f, Distance3D(start->position, goal->position), -1));

    while (open_.count > 0) {
        const int current = PopBestRecord(open_);
        CPathNode* node = records_[static_cast<size_t>(current)].node;
        if (node->id == goalId) {
            goalRecord_ = current;
            return true;
        }
        const float currentCost = records_[static_cast<size_t>(current)].cost;
        for (int link = 0; link < node->GetLinkCount(); ++link) {
            CPathNode* neighbour = node->GetLink(link);
            if (neighbour == nullptr) continue;
            const int fresh = NewRecord(neighbour, currentCost + node->linkDistances[static_cast<size_t>(link)],
                                        Distance3D(neighbour->position, goal->position), node->id);
            const float freshTotal = records_[static_cast<size_t>(fresh)].total;
            if (neighbour->visited == 0) {
                neighbour->visited = 1;
                PushRecord(open_, fresh);
                continue;
            }
            const int opened = FindRecord(neighbour->id, open_);
            if (opened != -1) {
                if (freshTotal < records_[static_cast<size_t>(opened)].total) {
                    RemoveRecord(open_, opened);
                    DeleteRecord(opened);
                    PushRecord(open_, fresh);
                    const int closed = FindRecord(neighbour->id, closed_);
                    if (closed != -1) {
                        RemoveRecord(closed_, closed);
                        DeleteRecord(closed);
                    }
                } else {
                    DeleteRecord(fresh);
                }
                continue;
            }
            const int closed = FindRecord(neighbour->id, closed_);
            if (closed != -1 && records_[static_cast<size_t>(closed)].total > freshTotal) {
                PushRecord(open_, fresh);
                RemoveRecord(closed_, closed);
                DeleteRecord(closed);
            } else {
                DeleteRecord(fresh);
            }
        }
        node->visited = 1;
        PushRecord(closed_, current);
    }
    return false;
}

std::vector<int32_t> CPathSearch::SinglePassRoute() const {
    std::vector<int32_t> route;
    if (goalRecord_ == -1) return route;
    int32_t wanted = GetRecord(goalRecord_).parent;
    for (int record = closed_.head; record != -1; record = GetRecord(record).next) {
        if (GetRecord(record).nodeId != wanted) continue;
        route.push_back(wanted);
        wanted = GetRecord(record).parent;
    }
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<int32_t> CPathSearch::ParentChainRoute() const {
    std::vector<int32_t> route;
    if (goalRecord_ == -1) return route;
    int32_t wanted = GetRecord(goalRecord_).parent;
    // Each node has one record at most, so a chain longer than the records
    // in use can only be a loop.
    const size_t limit = records_.size();
    while (wanted != -1 && route.size() < limit) {
        const int record = FindAnywhere(wanted);
        if (record == -1) break;
        route.push_back(wanted);
        wanted = GetRecord(record).parent;
    }
    std::reverse(route.begin(), route.end());
    return route;
}

void CPathSearch::Finish(CPathNodeList& list) {
    FreeRecords(open_);
    FreeRecords(closed_);
    if (goalRecord_ != -1) DeleteRecord(goalRecord_);
    goalRecord_ = -1;
    for (int i = 0; i < list.GetCount(); ++i) list.GetNode(i)->visited = 0;
}

void CPathSearch::PushRecord(SearchList& list, int record) {
    SearchRecord& pushed = records_[static_cast<size_t>(record)];
    pushed.previous = -1;
    pushed.next = list.head;
    if (list.head != -1) records_[static_cast<size_t>(list.head)].previous = record;
    list.head = record;
    ++list.count;
}

void CPathSearch::RemoveRecord(SearchList& list, int record) {
    SearchRecord& removed = records_[static_cast<size_t>(record)];
    if (removed.previous != -1) {
        records_[static_cast<size_t>(removed.previous)].next = removed.next;
    } else {
        list.head = removed.next;
    }
    if (removed.next != -1) records_[static_cast<size_t>(removed.next)].previous = removed.previous;
    removed.next = removed.previous = -1;
    --list.count;
}

int CPathSearch::FindRecord(int32_t nodeId, const SearchList& list) const {
    for (int record = list.head; record != -1; record = GetRecord(record).next) {
        if (GetRecord(record).nodeId == nodeId) return record;
    }
    return -1;
}

int CPathSearch::PopBestRecord(SearchList& list) {
    int best = list.head;
    for (int record = list.head; record != -1; record = GetRecord(record).next) {
        if (GetRecord(record).total < GetRecord(best).total) best = record;
    }
    if (best != -1) RemoveRecord(list, best);
    return best;
}

void CPathSearch::FreeRecords(SearchList& list) {
    int record = list.head;
    while (record != -1) {
        const int next = GetRecord(record).next;
        DeleteRecord(record);
        record = next;
    }
    list = SearchList{};
}

int CPathSearch::NewRecord(CPathNode* node, float cost, float estimate, int32_t parent) {
    const SearchRecord made{node->id, cost, estimate, cost + estimate, parent, -1, -1, node};
    if (!freeRecords_.empty()) {
        const int record = freeRecords_.back();
        freeRecords_.pop_back();
        records_[static_cast<size_t>(record)] = made;
        return record;
    }
    records_.push_back(made);
    return static_cast<int>(records_.size()) - 1;
}

void CPathSearch::DeleteRecord(int record) { freeRecords_.push_back(record); }

int CPathSearch::FindAnywhere(int32_t nodeId) const {
    const int opened = FindRecord(nodeId, open_);
    return opened != -1 ? opened : FindRecord(nodeId, closed_);
}
