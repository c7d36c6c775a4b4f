/*
 * Builds, edits and shortens a linked route of heap-allocated waypoints. Each edit keeps head,
 * tail, cursor, count and the stored segment lengths in step, because GetLength and ClipToLength
 * trust the stored lengths and do not measure positions again. Code that moves a waypoint itself
 * has to call UpdateSegmentLength for it and for its predecessor. Pointers to waypoints die with
 * Free, RemoveWaypoint and the truncating calls.
 */
#include "world/CPath.h"

#include "world/VectorHelpers.h"

CPath::CPath(int32_t owner) : ownerId(owner) {}

CPath::~CPath() { Free(); }

void CPath::Reset() {
    Free();
    owner = nullptr;
    passParty = 0;
    ownerId = -1;
}

void CPath::Free() {
    sPathWaypoint* waypoint = head;
    while (waypoint != nullptr) {
        sPathWaypoint* next = waypoint->next;
        delete waypoint;
        waypoint = next;
    }
    head = tail = cursor = nullptr;
    count = 0;
    cursorIndex = 0;
    kind2Flag = 0;
}

void CPath::AddWaypoint(const Vector3& point) { Append(point, 0, 0); }

void CPath::AppendNodeWaypoint(const Vector3& point, int32_t kind, int32_t mark) { Append(point, kind, mark); }

void CPath::Append(const Vector3& point, int32_t kind, int32_t mark) {
    if (count >= MAX_WAYPOINTS) return;
    auto* waypoint = new sPathWaypoint{point, kind, mark, nullptr, 0.0f};
    if (head == nullptr) {
        head = cursor = waypoint;
    } else {
        tail->next = waypoint;
        // The old tail gets its length only now that it has a successor; the new tail keeps 0, so
        // the sum over the list stays right.
        tail->segmentLength = Distance3D(tail->position, point);
    }
    tail = waypoint;
    ++count;
}

bool CPath::InsertNodeAfter(sPathWaypoint* after, const Vector3& point, int32_t kind, int32_t mark, bool force) {
    // With force on, the list can grow past MAX_WAYPOINTS; Append then ignores further points
    // until the count is below the limit again.
    if (count >= MAX_WAYPOINTS && !force) return false;
    auto* waypoint = new sPathWaypoint{point, kind, mark, nullptr, 0.0f};
    if (after == nullptr) {
        waypoint->next = head;
        head = waypoint;
        if (tail == nullptr) tail = cursor = waypoint;
    } else {
        waypoint->next = after->next;
        after->next = waypoint;
        if (tail == after) tail = waypoint;
        // Runs after the relinking, since it measures to the current successor. The stretch from
        // after to its old successor is now split in two, and the call below measures the second
        // part.
        UpdateSegmentLength(after);
    }
    UpdateSegmentLength(waypoint);
    if (kind == 2) kind2Flag = 1;
    ++count;
    return true;
}

bool CPath::InsertAfter(sPathWaypoint* after, const Vector3& point, bool force) {
    return InsertNodeAfter(after, point, 0, 0, force);
}

bool CPath::RemoveWaypoint(sPathWaypoint* waypoint) {
    if (waypoint == nullptr || head == nullptr) return false;
    if (waypoint == head) {
        head = waypoint->next;
        if (cursor == waypoint) cursor = head;
        if (tail == waypoint) tail = nullptr;
    } else {
        sPathWaypoint* previous = head;
        while (previous->next != nullptr && previous->next != waypoint) previous = previous->next;
        // The search ended at the tail without meeting the waypoint, so it belongs to another path
        // and must not be freed here.
        if (previous->next != waypoint) return false;
        previous->next = waypoint->next;
        if (cursor == waypoint) {
            cursor = previous;
            --cursorIndex;
        }
        if (tail == waypoint) {
            tail = previous;
            // UpdateSegmentLength leaves a waypoint without a successor alone, so the new tail's
            // old length has to be cleared by hand.
            previous->segmentLength = 0.0f;
        } else {
            UpdateSegmentLength(previous);
        }
    }
    delete waypoint;
    --count;
    return true;
}

void CPath::UpdateSegmentLength(sPathWaypoint* waypoint) {
    if (waypoint != nullptr && waypoint->next != nullptr)
        waypoint->segmentLength = Distance3D(waypoint->position, waypoint->next->position);
}

sPathWaypoint* CPath::GetWaypoint(int32_t n) const {
    sPathWaypoint* waypoint = head;
    for (int32_t i = 0; i < n && waypoint != nullptr; ++i) waypoint = waypoint->next;
    return waypoint;
}

float CPath::GetLength() const {
    float length = 0.0f;
    for (const sPathWaypoint* waypoint = head; waypoint != nullptr; waypoint = waypoint->next)
        length += waypoint->segmentLength;
    return length;
}

void CPath::ClipToLength(float maximum) {
    if (head == nullptr) return;
    if (maximum <= 0.0f) {
        FreeAfter(head);
        return;
    }
    float walked = 0.0f;
    sPathWaypoint* previous = nullptr;
    for (sPathWaypoint* waypoint = head; waypoint != nullptr; waypoint = waypoint->next) {
        // Tested before this waypoint's own segment is added, so walked is the distance from the
        // head to here. At the head it is 0 and the maximum is positive, so previous is set
        // whenever the cut is made. With segments 3 and 4 and a maximum of 5, the third waypoint
        // sees walked 7; the remainder is 4 - (7 - 5) = 2, and it moves to 2 past the second.
        if (walked > maximum) {
            // The cut lies r along previous -> waypoint.
            const float remainder = previous->segmentLength - (walked - maximum);
            Vector3 direction = waypoint->position - previous->position;
            ScaleToUnitLength(direction);
            waypoint->position = previous->position + remainder * direction;
            previous->segmentLength = remainder;
            FreeAfter(waypoint);
            return;
        }
        walked += waypoint->segmentLength;
        previous = waypoint;
    }
}

void CPath::TruncateAfter(int32_t n) {
    sPathWaypoint* last = GetWaypoint(n);
    if (last != nullptr) FreeAfter(last);
}

void CPath::FreeAfter(sPathWaypoint* last) {
    sPathWaypoint* waypoint = last->next;
    while (waypoint != nullptr) {
        sPathWaypoint* next = waypoint->next;
        // Must come before the delete, or the cursor would be left pointing at freed memory.
        if (cursor == waypoint) cursor = last;
        delete waypoint;
        --count;
        waypoint = next;
    }
    last->next = nullptr;
    last->segmentLength = 0.0f;
    tail = last;
}

void CPath::AdvanceCursor() {
    if (cursor == nullptr) return;
    cursor = cursor->next;
    ++cursorIndex;
}

void CPath::ResetToStart() {
    if (head != nullptr) {
        // Copied because Free deletes the head that holds it. The owner fields, passParty and the
        // goal survive this call.
        const Vector3 start = head->position;
        Free();
        AddWaypoint(start);
    }
    outcome = OUTCOME_NONE;
}
