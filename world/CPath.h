#pragma once

#include <cstdint>

#include "core/math/Vector3.h"

class cRenderedThing;

// One waypoint of a path. Kind and mark come from the path node the waypoint
// was taken from (0 for other waypoints); path adjustment negates the mark of
// a waypoint it moves off its node. The segment length is the distance to the
// next waypoint as stored when the two were joined (0 at the tail).
struct sPathWaypoint {
    Vector3 position;
    int32_t kind = 0;
    int32_t mark = 0;
    sPathWaypoint* next = nullptr;
    float segmentLength = 0.0f;
};

// The route one mover follows: a singly linked list of at most MAX_WAYPOINTS
// waypoints from its start to its goal, with a cursor on the waypoint being
// walked toward. The path owns its waypoints; the count always equals the
// number of waypoints in the list.
class CPath {
public:
    static constexpr int32_t MAX_WAYPOINTS = 50;

    // How the last planning ended.
    static constexpr uint8_t OUTCOME_NONE = 0;
    static constexpr uint8_t OUTCOME_CUT_SHORT = 1;
    static constexpr uint8_t OUTCOME_COMPLETE = 2;

    // An empty path of the owner with that thing id.
    explicit CPath(int32_t owner = -1);
    ~CPath();
    CPath(const CPath&) = delete;
    CPath& operator=(const CPath&) = delete;

    // Empties the path, clears the owner pointer and the flags and sets the
    // owner id to -1.
    void Reset();
    // Frees every waypoint; count and cursor index 0, kind-2 flag cleared.
    void Free();
    // Appends a waypoint (kind and mark 0); ignored when the path is full.
    // The first waypoint becomes head, cursor and tail.
    void AddWaypoint(const Vector3& point);
    // Appends a waypoint taken from a path node; ignored when the path is
    // full. The kind-2 flag is not touched.
    void AppendNodeWaypoint(const Vector3& point, int32_t kind, int32_t mark);
    // Links a new waypoint after the given one (at the head when after is
    // null). False when the path is full and force is off. A kind of 2 sets
    // the kind-2 flag.
    bool InsertNodeAfter(sPathWaypoint* after, const Vector3& point, int32_t kind, int32_t mark, bool force);
    // Links a new waypoint (kind and mark 0) after the given one; false when
    // the path is full and force is off. Both segment lengths around the new
    // waypoint are computed.
    bool InsertAfter(sPathWaypoint* after, const Vector3& point, bool force);
    // Unlinks and frees the waypoint; false when the path does not hold it.
    // A cursor on it moves to its predecessor (its index drops by one), or to
    // its successor when it was the head.
    bool RemoveWaypoint(sPathWaypoint* waypoint);
    // The waypoint's segment length becomes the distance to its successor,
    // when it has one.
    void UpdateSegmentLength(sPathWaypoint* waypoint);

    // The head for n < 1, else the waypoint n links after the head; null when
    // the path has no such waypoint.
    sPathWaypoint* GetWaypoint(int32_t n) const;
    sPathWaypoint* GetCursor() const { return cursor; }
    // The tail, null when empty.
    sPathWaypoint* GetLastWaypoint() const { return tail; }
    int32_t GetWaypointCount() const { return count; }
    // Sum of the stored segment lengths; 0 for an empty path.
    float GetLength() const;
    // Shortens the path to the walking length: the waypoint past the cut is
    // moved onto it and becomes the tail. A path no longer than the maximum
    // stays as it is; a maximum of 0 or less keeps only the start.
    void ClipToLength(float maximum);
    // Waypoint n (as GetWaypoint) becomes the tail; later waypoints are freed
    // (a cursor on one of them moves to the new tail).
    void TruncateAfter(int32_t n);
    // The cursor moves on (null after the tail) and its index grows by one;
    // a null cursor stays where it is.
    void AdvanceCursor();
    // Keeps only the start: one waypoint at the first waypoint's position,
    // and outcome none.
    void ResetToStart();

    // The owning thing when the owner has set it; null means the owner is
    // found by its id.
    cRenderedThing* owner = nullptr;
    sPathWaypoint* head = nullptr;
    sPathWaypoint* tail = nullptr;
    sPathWaypoint* cursor = nullptr;
    int32_t count = 0;
    int32_t cursorIndex = 0;
    int32_t ownerId = -1;
    // Set when a waypoint of node kind 2 is inserted; a group walks in single
    // file while its leader's path has it.
    uint8_t kind2Flag = 0;
    // Party members do not block each other on this path.
    uint8_t passParty = 0;
    uint8_t outcome = OUTCOME_NONE;
    // Goal of the last planning.
    Vector3 goal;

private:
    // Frees every waypoint after the given one, which becomes the tail; a
    // cursor on a freed waypoint moves to it.
    void FreeAfter(sPathWaypoint* last);
    void Append(const Vector3& point, int32_t kind, int32_t mark);
};
