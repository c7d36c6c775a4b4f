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
        // Nearest the goal first, each directly after the entry waypoint: the
        // route ends up in walking order, and a path that fills up keeps the
        // nodes nearest the goal.
        for (int record : ParentChainRecords()) {
            const CPathNode& node = *GetRecord(record).node;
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
    heap_.clear();
    slots_.clear();
    if (goalRecord_ != -1) DeleteRecord(goalRecord_);
    goalRecord_ = -1;

    CPathNode* start = list.FindById(startId);
    CPathNode* goal = list.FindById(goalId);
    if (start == nullptr || goal == nullptr) return false;
    PushOpen(NewRecord(start, 0.0f, Distance3D(start->position, goal->position), nullptr));

    while (open_.count > 0) {
        const int current = PopBestOpen();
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
                                        Distance3D(neighbour->position, goal->position), node);
            const float freshTotal = records_[static_cast<size_t>(fresh)].total;
            if (neighbour->visited == 0) {
                neighbour->visited = 1;
                PushOpen(fresh);
                continue;
            }
            const NodeSlot& slot = SlotOf(neighbour);
            const int opened = slot.open;
            if (opened != -1) {
                if (freshTotal < records_[static_cast<size_t>(opened)].total) {
                    RemoveOpen(opened);
                    DeleteRecord(opened);
                    PushOpen(fresh);
                    const int closed = SlotOf(neighbour).closed;
                    if (closed != -1) {
                        RemoveClosed(closed);
                        DeleteRecord(closed);
                    }
                } else {
                    DeleteRecord(fresh);
                }
                continue;
            }
            const int closed = slot.closed;
            if (closed != -1 && records_[static_cast<size_t>(closed)].total > freshTotal) {
                PushOpen(fresh);
                RemoveClosed(closed);
                DeleteRecord(closed);
            } else {
                DeleteRecord(fresh);
            }
        }
        node->visited = 1;
        PushClosed(current);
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

std::vector<int> CPathSearch::ParentChainRecords() const {
    std::vector<int> chain;
    if (goalRecord_ == -1) return chain;
    const CPathNode* wanted = GetRecord(goalRecord_).parentNode;
    // Each node has one record at most, so a chain longer than the records
    // in use can only be a loop.
    const size_t limit = records_.size();
    while (wanted != nullptr && chain.size() < limit) {
        const int record = FindAnywhere(wanted);
        if (record == -1) break;
        chain.push_back(record);
        wanted = GetRecord(record).parentNode;
    }
    return chain;
}

std::vector<int32_t> CPathSearch::ParentChainRoute() const {
    std::vector<int32_t> route;
    for (int record : ParentChainRecords()) route.push_back(GetRecord(record).nodeId);
    std::reverse(route.begin(), route.end());
    return route;
}

void CPathSearch::Finish(CPathNodeList& list) {
    FreeRecords(open_);
    FreeRecords(closed_);
    heap_.clear();
    slots_.clear();
    if (goalRecord_ != -1) DeleteRecord(goalRecord_);
    goalRecord_ = -1;
    for (int i = 0; i < list.GetCount(); ++i) list.GetNode(i)->visited = 0;
}

CPathSearch::NodeSlot& CPathSearch::SlotOf(CPathNode* node) {
    const int32_t index = node->searchSlot;
    if (index >= 0 && static_cast<size_t>(index) < slots_.size() && slots_[static_cast<size_t>(index)].node == node) {
        return slots_[static_cast<size_t>(index)];
    }
    node->searchSlot = static_cast<int32_t>(slots_.size());
    NodeSlot& made = slots_.emplace_back();
    made.node = node;
    return made;
}

const CPathSearch::NodeSlot* CPathSearch::FindSlot(const CPathNode* node) const {
    const int32_t index = node->searchSlot;
    if (index >= 0 && static_cast<size_t>(index) < slots_.size() && slots_[static_cast<size_t>(index)].node == node) {
        return &slots_[static_cast<size_t>(index)];
    }
    return nullptr;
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

void CPathSearch::PushOpen(int record) {
    PushRecord(open_, record);
    SearchRecord& pushed = records_[static_cast<size_t>(record)];
    pushed.pushed = ++pushes_;
    SlotOf(pushed.node).open = record;
    heap_.push_back(record);
    pushed.heapIndex = static_cast<int>(heap_.size()) - 1;
    SiftUp(heap_.size() - 1);
}

void CPathSearch::RemoveOpen(int record) {
    RemoveRecord(open_, record);
    SearchRecord& removed = records_[static_cast<size_t>(record)];
    SlotOf(removed.node).open = -1;
    const auto index = static_cast<size_t>(removed.heapIndex);
    removed.heapIndex = -1;
    const int last = heap_.back();
    heap_.pop_back();
    if (index == heap_.size()) return;
    HeapPlace(index, last);
    SiftUp(index);
    SiftDown(static_cast<size_t>(records_[static_cast<size_t>(last)].heapIndex));
}

int CPathSearch::PopBestOpen() {
    const int best = heap_.front();
    RemoveOpen(best);
    return best;
}

void CPathSearch::PushClosed(int record) {
    PushRecord(closed_, record);
    NodeSlot& slot = SlotOf(records_[static_cast<size_t>(record)].node);
    slot.closed = record;
    ++slot.closedCount;
}

void CPathSearch::RemoveClosed(int record) {
    const int after = records_[static_cast<size_t>(record)].next;
    RemoveRecord(closed_, record);
    NodeSlot& slot = SlotOf(records_[static_cast<size_t>(record)].node);
    --slot.closedCount;
    if (slot.closed != record) return;
    // The node's next record toward the tail, when it has another (only a
    // node linked to itself can).
    slot.closed = -1;
    for (int other = after; other != -1 && slot.closedCount > 0; other = GetRecord(other).next) {
        if (GetRecord(other).node == slot.node) {
            slot.closed = other;
            break;
        }
    }
}

bool CPathSearch::Before(int a, int b) const {
    const SearchRecord& x = records_[static_cast<size_t>(a)];
    const SearchRecord& y = records_[static_cast<size_t>(b)];
    return x.total < y.total || (!(y.total < x.total) && x.pushed > y.pushed);
}

void CPathSearch::HeapPlace(size_t index, int record) {
    heap_[index] = record;
    records_[static_cast<size_t>(record)].heapIndex = static_cast<int>(index);
}

void CPathSearch::SiftUp(size_t index) {
    const int record = heap_[index];
    while (index > 0) {
        const size_t parent = (index - 1) / 2;
        if (!Before(record, heap_[parent])) break;
        HeapPlace(index, heap_[parent]);
        index = parent;
    }
    HeapPlace(index, record);
}

void CPathSearch::SiftDown(size_t index) {
    const int record = heap_[index];
    const size_t count = heap_.size();
    for (;;) {
        size_t child = 2 * index + 1;
        if (child >= count) break;
        if (child + 1 < count && Before(heap_[child + 1], heap_[child])) ++child;
        if (!Before(heap_[child], record)) break;
        HeapPlace(index, heap_[child]);
        index = child;
    }
    HeapPlace(index, record);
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

int CPathSearch::NewRecord(CPathNode* node, float cost, float estimate, CPathNode* parent) {
    SearchRecord made;
    made.nodeId = node->id;
    made.cost = cost;
    made.estimate = estimate;
    made.total = cost + estimate;
    made.parent = parent != nullptr ? parent->id : -1;
    made.node = node;
    made.parentNode = parent;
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

int CPathSearch::FindAnywhere(const CPathNode* node) const {
    const NodeSlot* slot = FindSlot(node);
    if (slot == nullptr) return -1;
    return slot->open != -1 ? slot->open : slot->closed;
}
