/*
 * Keeps filed things in lists, either the apart list or that of their ground cell, and answers
 * which of them may lie near a point. Entry and thing refer to each other: gridPlace names the
 * list and slot, and Take and Put keep both ends in step. Insert files a thing apart, and
 * RefileAll lets it into a cell. Gather tests the positions stored in the entries, so a thing that
 * moved or grew has to pass through Refile before the next query.
 */
#include "things/cThingGrid.h"

#include <algorithm>
#include <cmath>

#include "core/math/Vector3.h"
#include "things/cRenderedThing.h"

namespace {

// Positions beyond this distance from the origin along an axis stand apart;
// within it, the rounding of a far test stays far below QUERY_SLACK.
constexpr float GRID_LIMIT = 1.0e6f;
constexpr float QUERY_SLACK = 1.0f;
// A query spanning more cells than this walks the chain instead.
constexpr int64_t MAX_QUERY_CELLS = 144;

int64_t CellIndex(float coordinate) {
    // Rounds down, as a cast alone would put -5 and 5 both in cell 0; here -5 falls in cell -1.
    return static_cast<int64_t>(std::floor(coordinate / cThingGrid::CELL_SIZE));
}

int64_t MakeKey(int64_t column, int64_t row) {
    // The row is cut to 32 bits first, or the sign of a negative row would spread over the
    // column's half of the key.
    return static_cast<int64_t>((static_cast<uint64_t>(column) << 32) | static_cast<uint32_t>(row));
}

bool OnGrid(float coordinate) { return std::isfinite(coordinate) && std::fabs(coordinate) < GRID_LIMIT; }

}  // namespace

bool cThingGrid::IsApart(const cRenderedThing& thing) {
    if (thing.gridPlace.fresh) return true;
    const float radius = thing.collisionRadius;
    // Written as a negated range so that a NaN radius, which fails both comparisons, counts as
    // apart.
    if (!(radius >= 0.0f && radius <= CELL_REACH)) return true;
    Vector3 p;
    thing.GetPosition(p);
    return !OnGrid(p.x) || !OnGrid(p.y);
}

int64_t cThingGrid::KeyOf(const cRenderedThing& thing) {
    Vector3 p;
    thing.GetPosition(p);
    return MakeKey(CellIndex(p.x), CellIndex(p.y));
}

int32_t cThingGrid::ListOf(int64_t key) {
    const auto found = cells_.find(key);
    if (found != cells_.end()) return found->second;
    // Lists are added at the end and stay when they empty, so the index held in a gridPlace
    // remains valid until Clear.
    const auto list = static_cast<int32_t>(lists_.size());
    lists_.emplace_back();
    cells_.emplace(key, list);
    return list;
}

void cThingGrid::Take(cRenderedThing& thing) {
    ++changes_;
    cRenderedThing::sGridPlace& place = thing.gridPlace;
    std::vector<sEntry>& list = lists_[static_cast<size_t>(place.list)];
    // Fills the gap with the list's last entry and tells that entry's thing its new slot. This
    // takes no search but leaves the lists unordered, which is why Gather sorts. A thing that is
    // itself last just overwrites its own entry before the pop.
    const sEntry last = list.back();
    list[place.slot] = last;
    last.thing->gridPlace.slot = place.slot;
    list.pop_back();
    place.list = cRenderedThing::sGridPlace::NOT_FILED;
}

void cThingGrid::Put(cRenderedThing& thing, int32_t list, int64_t key) {
    ++changes_;
    std::vector<sEntry>& entries = lists_[static_cast<size_t>(list)];
    thing.gridPlace.list = list;
    thing.gridPlace.key = key;
    thing.gridPlace.slot = static_cast<uint32_t>(entries.size());
    Vector3 p;
    thing.GetPosition(p);
    entries.push_back({p.x, p.y, thing.gridPlace.chainOrder, &thing});
    if (list != APART) cellReach_ = std::max(cellReach_, thing.collisionRadius);
}

void cThingGrid::Insert(cRenderedThing& thing, uint64_t chainOrder) {
    thing.gridPlace.chainOrder = chainOrder;
    thing.gridPlace.fresh = true;
    Put(thing, APART, 0);
}

void cThingGrid::Remove(cRenderedThing& thing) {
    if (thing.gridPlace.list != cRenderedThing::sGridPlace::NOT_FILED) Take(thing);
}

void cThingGrid::Refile(cRenderedThing& thing) {
    const cRenderedThing::sGridPlace& place = thing.gridPlace;
    if (place.list == cRenderedThing::sGridPlace::NOT_FILED) return;
    if (IsApart(thing)) {
        // The entry keeps its older position here, as Gather takes apart things without testing
        // where they stand.
        if (place.list == APART) return;
        Take(thing);
        Put(thing, APART, 0);
        return;
    }
    const int64_t key = KeyOf(thing);
    // The list is checked first because an apart thing has key 0, which is also the key of cell
    // (0, 0).
    if (place.list != APART && place.key == key) {
        sEntry& entry = lists_[static_cast<size_t>(place.list)][place.slot];
        Vector3 p;
        thing.GetPosition(p);
        // A thing refiled without change leaves the last query's answer valid.
        if (entry.x != p.x || entry.y != p.y || thing.collisionRadius > cellReach_) ++changes_;
        entry.x = p.x;
        entry.y = p.y;
        cellReach_ = std::max(cellReach_, thing.collisionRadius);
        return;
    }
    // Take has to come first: it finds the old entry by the list and slot that Put overwrites.
    Take(thing);
    Put(thing, ListOf(key), key);
}

void cThingGrid::RefileAll(cRenderedThing* head) {
    ++changes_;
    cellReach_ = 0.0f;
    for (cRenderedThing* thing = head; thing != nullptr; thing = thing->next) {
        thing->gridPlace.fresh = false;
        Refile(*thing);
        const int32_t list = thing->gridPlace.list;
        if (list != APART && list != cRenderedThing::sGridPlace::NOT_FILED) {
            cellReach_ = std::max(cellReach_, thing->collisionRadius);
        }
    }
}

void cThingGrid::Clear() {
    for (std::vector<sEntry>& list : lists_) {
        // The things listed must still exist at this point. Marked this way, a later Remove or
        // Refile passes over them.
        for (sEntry& entry : list) entry.thing->gridPlace.list = cRenderedThing::sGridPlace::NOT_FILED;
    }
    // One empty list stays, as Gather reads lists_[APART] even when nothing is filed.
    lists_.assign(1, {});
    cells_.clear();
    cellReach_ = 0.0f;
    ++changes_;
}

bool cThingGrid::Gather(float x, float y, float reach, std::vector<cRenderedThing*>& out) const {
    out.clear();
    if (!OnGrid(x) || !OnGrid(y) || !std::isfinite(reach)) return false;
    if (last_.valid && last_.changes == changes_ && last_.x == x && last_.y == y && last_.reach == reach) {
        out = last_.found;
        return true;
    }
    last_.valid = false;
    // With reach 10 and cellReach_ 20, half is 31, so x = 100 spans 69 to 131, which is columns 2
    // to 4. A negative sum counts as 0.
    const float half = std::max(0.0f, reach + cellReach_) + QUERY_SLACK;
    if (!(half < GRID_LIMIT)) return false;
    const int64_t column0 = CellIndex(x - half);
    const int64_t column1 = CellIndex(x + half);
    const int64_t row0 = CellIndex(y - half);
    const int64_t row1 = CellIndex(y + half);
    if ((column1 - column0 + 1) * (row1 - row0 + 1) > MAX_QUERY_CELLS) return false;
    // The entries hold the chain orders and positions, so that neither the
    // test nor the sort reads a thing.
    std::vector<std::pair<uint64_t, cRenderedThing*>>& found = gathered_;
    found.clear();
    for (const sEntry& entry : lists_[APART]) found.emplace_back(entry.chainOrder, entry.thing);
    for (int64_t column = column0; column <= column1; ++column) {
        for (int64_t row = row0; row <= row1; ++row) {
            const auto cell = cells_.find(MakeKey(column, row));
            if (cell == cells_.end()) continue;
            // A thing of a cell reaches no farther than the longest reach of
            // the cells: one standing farther off along an axis is left out.
            for (const sEntry& entry : lists_[static_cast<size_t>(cell->second)]) {
                if (!(std::fabs(entry.x - x) <= half && std::fabs(entry.y - y) <= half)) continue;
                found.emplace_back(entry.chainOrder, entry.thing);
            }
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.reserve(found.size());
    for (const auto& entry : found) out.push_back(entry.second);
    last_.valid = true;
    last_.x = x;
    last_.y = y;
    last_.reach = reach;
    last_.changes = changes_;
    last_.found = out;
    return true;
}
