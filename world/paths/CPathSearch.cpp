/*
 * Runs an A* search over the node list and writes the route found into a path. Run takes the
 * cheapest open node, follows its links and closes it, until the goal itself is taken off.
 * ParentChain then walks from the goal back to the start, and SearchPathNodes turns that chain
 * into waypoints. Nodes are handled as indices into states_, which StateOf checks and prepares on
 * first use. The route must be read before Finish, which forgets the goal and the closed records.
 */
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

// For a route S, A, G the chain is A, S. Inserting each directly behind the entry waypoint gives
// entry, S, A, and G is appended last.
bool CPathSearch::SearchPathNodes(CPathNodeList& list, int32_t startId, int32_t goalId, CPath& path) {
    if (startId < 0 || goalId < 0) return false;
    sPathWaypoint* entryLast = path.GetWaypoint(path.GetWaypointCount() - 1);
    const bool reached = Run(list, startId, goalId);
    if (reached) {
        // Nearest the goal first, each directly after the entry waypoint: the
        // route ends up in walking order, and a path that fills up keeps the
        // nodes nearest the goal.
        for (const CPathNode* node : ParentChain()) {
            path.InsertNodeAfter(entryLast, node->position, WaypointKind(*node), node->id, false);
        }
        path.AppendNodeWaypoint(goal_->position, WaypointKind(*goal_), goal_->id);
    }
    // Comes after the waypoints are written because it clears goal_, and runs after a failed
    // search as well.
    Finish();
    return reached;
}

bool CPathSearch::Run(CPathNodeList& list, int32_t startId, int32_t goalId) {
    Finish();
    list_ = &list;
    // New records carry stamp 0, so 0 must not become a search's number; after the largest 32-bit
    // value the count goes on at 1.
    if (++stamp_ == 0) {
        // The numbers came round: no record may pass for this search's.
        for (NodeState& state : states_) state.stamp = 0;
        stamp_ = 1;
    }
    stateCount_ = static_cast<size_t>(list.GetCount());
    // The only place where states_ grows. The references into it held during the loop below stay
    // valid because nothing resizes it there.
    if (states_.size() < stateCount_) states_.resize(stateCount_);

    CPathNode* start = list.FindById(startId);
    const CPathNode* goal = list.FindById(goalId);
    if (start == nullptr || goal == nullptr) return false;
    const Vector3 goalPosition = goal->position;
    const int32_t first = StateOf(start);
    if (first == -1) return false;
    NodeState& startState = states_[static_cast<size_t>(first)];
    startState.estimate = Distance3D(start->position, goalPosition);
    // The start has cost 0, so its total is just the estimate. Its null parent is what ends the
    // walk back.
    PushOpen(first, 0.0f, startState.estimate, nullptr);

    while (openCount_ > 0) {
        const int32_t current = PopBestOpen();
        NodeState& popped = states_[static_cast<size_t>(current)];
        CPathNode* node = popped.node;
        // The record taken off: the node's own may be pushed again while its
        // links are followed (a link to itself).
        const float currentCost = popped.cost;
        const float currentTotal = popped.total;
        CPathNode* const currentParent = popped.parent;
        // The goal counts when it is taken off the open records, not when a link first reaches it,
        // so a cheaper way found in between still replaces the first one.
        if (node->id == goalId) {
            goal_ = node;
            goalParent_ = currentParent;
            reached_ = true;
            return true;
        }
        for (int link = 0; link < node->GetLinkCount(); ++link) {
            CPathNode* neighbour = node->links[static_cast<size_t>(link)];
            if (neighbour == nullptr) continue;
            const int32_t reachedState = StateOf(neighbour);
            if (reachedState == -1) continue;
            NodeState& next = states_[static_cast<size_t>(reachedState)];
            const float freshCost = currentCost + node->linkDistances[static_cast<size_t>(link)];
            if (!next.visited) {
                next.visited = true;
                next.estimate = Distance3D(neighbour->position, goalPosition);
                PushOpen(reachedState, freshCost, freshCost + next.estimate, node);
                continue;
            }
            const float freshTotal = freshCost + next.estimate;
            if (next.open) {
                if (freshTotal < next.total) {
                    // PushOpen counts the record again, so the replaced one is subtracted first.
                    // An equal total keeps the older record.
                    --openCount_;
                    PushOpen(reachedState, freshCost, freshTotal, node);
                    if (next.closed != -1) RemoveNewestClosed(reachedState);
                }
                continue;
            }
            // The estimate includes height while link distances lie in the ground plane, so a
            // closed node can later be reached more cheaply. Closed at 50 and reached now at 45,
            // it is opened again with the new parent. A closed of -1 means the node being expanded
            // right now, whose link to itself is ignored.
            if (next.closed != -1 && closed_[static_cast<size_t>(next.closed)].total > freshTotal) {
                PushOpen(reachedState, freshCost, freshTotal, node);
                RemoveNewestClosed(reachedState);
            }
        }
        // Needed for the start, which was pushed without this mark.
        popped.visited = true;
        ClosedRecord& closing = closed_.emplace_back();
        closing.state = current;
        closing.total = currentTotal;
        closing.parent = currentParent;
        // Close works on the last element of closed_, so the record must have been added just
        // before.
        Close(current);
    }
    return false;
}

std::vector<int32_t> CPathSearch::SinglePassRoute() const {
    std::vector<int32_t> route;
    if (!reached_) return route;
    // When start and goal are the same node there is no parent, and the route stays empty.
    int32_t wanted = goalParent_ != nullptr ? goalParent_->id : -1;
    for (auto record = closed_.rbegin(); record != closed_.rend(); ++record) {
        if (!record->live || states_[static_cast<size_t>(record->state)].node->id != wanted) continue;
        route.push_back(wanted);
        wanted = record->parent != nullptr ? record->parent->id : -1;
    }
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<const CPathNode*> CPathSearch::ParentChain() const {
    std::vector<const CPathNode*> chain;
    if (!reached_) return chain;
    const CPathNode* wanted = goalParent_;
    // Each node has one record at most, so a chain longer than the records
    // ever pushed can only be a loop.
    while (wanted != nullptr && chain.size() <= pushes_) {
        CPathNode* parent = nullptr;
        if (!FindParent(wanted, parent)) break;
        chain.push_back(wanted);
        wanted = parent;
    }
    return chain;
}

std::vector<int32_t> CPathSearch::ParentChainRoute() const {
    std::vector<int32_t> route;
    for (const CPathNode* node : ParentChain()) route.push_back(node->id);
    std::reverse(route.begin(), route.end());
    return route;
}

// states_ is left alone: the next Run's new stamp makes its old records, with their indices into
// the emptied closed_, unusable.
void CPathSearch::Finish() {
    heap_.clear();
    closed_.clear();
    openCount_ = 0;
    closedCount_ = 0;
    pushes_ = 0;
    goal_ = nullptr;
    goalParent_ = nullptr;
    reached_ = false;
}

// Gives -1 for a node whose listIndex is out of range or names a place held by another node, so a
// link leading out of this list is skipped. The list is asked only on the first use in a search.
int32_t CPathSearch::StateOf(CPathNode* node) {
    const int32_t index = node->listIndex;
    if (index < 0 || static_cast<size_t>(index) >= stateCount_) return -1;
    NodeState& state = states_[static_cast<size_t>(index)];
    if (state.stamp == stamp_) return state.node == node ? index : -1;
    if (list_->GetNode(index) != node) return -1;
    state = NodeState{};
    state.stamp = stamp_;
    state.node = node;
    return index;
}

bool CPathSearch::FindParent(const CPathNode* node, CPathNode*& parent) const {
    const int32_t index = node->listIndex;
    if (index < 0 || static_cast<size_t>(index) >= stateCount_) return false;
    const NodeState& state = states_[static_cast<size_t>(index)];
    if (state.stamp != stamp_ || state.node != node) return false;
    // A node can hold an open and a closed record at once; the open one is asked first.
    if (state.open) {
        parent = state.parent;
        return true;
    }
    if (state.closed == -1) return false;
    parent = closed_[static_cast<size_t>(state.closed)].parent;
    return true;
}

// Overwrites the node's open record in place. The new push number makes an earlier heap entry for
// the node stale without searching the heap for it.
void CPathSearch::PushOpen(int32_t state, float cost, float total, CPathNode* parent) {
    NodeState& pushed = states_[static_cast<size_t>(state)];
    pushed.open = true;
    pushed.cost = cost;
    pushed.total = total;
    pushed.parent = parent;
    pushed.pushed = ++pushes_;
    ++openCount_;
    heap_.push_back(HeapEntry{total, state, pushed.pushed});
    SiftUp(heap_.size() - 1);
}

int32_t CPathSearch::PopBestOpen() {
    while (!heap_.empty()) {
        const HeapEntry best = heap_.front();
        heap_.front() = heap_.back();
        heap_.pop_back();
        if (!heap_.empty()) SiftDown(0);
        NodeState& state = states_[static_cast<size_t>(best.state)];
        // A node pushed at 50 as number 3 and again at 45 as number 7 has two entries. Number 7
        // comes up first and is taken; number 3 is passed over later.
        if (!state.open || state.pushed != best.pushed) continue;
        state.open = false;
        --openCount_;
        return best.state;
    }
    return -1;
}

// Chains the new record to the node's previous one, so that RemoveNewestClosed can step back to
// it.
void CPathSearch::Close(int32_t state) {
    NodeState& closing = states_[static_cast<size_t>(state)];
    const auto record = static_cast<int32_t>(closed_.size()) - 1;
    closed_.back().older = closing.closed;
    closing.closed = record;
    ++closedCount_;
}

// The node must have a closed record; both callers check this. The record keeps its place because
// others are found by index.
void CPathSearch::RemoveNewestClosed(int32_t state) {
    NodeState& node = states_[static_cast<size_t>(state)];
    ClosedRecord& removed = closed_[static_cast<size_t>(node.closed)];
    removed.live = false;
    node.closed = removed.older;
    --closedCount_;
}

bool CPathSearch::Before(const HeapEntry& a, const HeapEntry& b) {
    // Of two totals of 30, push 9 comes before push 4.
    return a.total < b.total || (!(b.total < a.total) && a.pushed > b.pushed);
}

// Keeps the entry aside and moves parents down into the gap until it fits; from place 5 the way
// leads over 2 to 0.
void CPathSearch::SiftUp(size_t index) {
    const HeapEntry entry = heap_[index];
    while (index > 0) {
        const size_t parent = (index - 1) / 2;
        if (!Before(entry, heap_[parent])) break;
        heap_[index] = heap_[parent];
        index = parent;
    }
    heap_[index] = entry;
}

void CPathSearch::SiftDown(size_t index) {
    const HeapEntry entry = heap_[index];
    const size_t count = heap_.size();
    for (;;) {
        size_t child = 2 * index + 1;
        if (child >= count) break;
        // Picks the child that comes first, since the one moved up must stand before its sibling.
        // Place 1 has its children at 3 and 4.
        if (child + 1 < count && Before(heap_[child + 1], heap_[child])) ++child;
        if (!Before(heap_[child], entry)) break;
        heap_[index] = heap_[child];
        index = child;
    }
    heap_[index] = entry;
}
