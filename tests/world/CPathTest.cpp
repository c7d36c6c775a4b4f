/*
 * Exercises a path kept as a linked list of waypoints with a cursor that walks along it. The
 * checks follow three things that every edit has to keep in step: the waypoint count, each
 * waypoint's distance to the next with zero at the tail, and a cursor that points at a waypoint
 * still in the list or is null. Several tests start from the same bent path of length 30.
 */
#include "world/CPath.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

// (0, 0, 0), (10, 0, 0), (10, 10, 0), (20, 10, 0): three segments of 10.
void AddBentPath(CPath& path) {
    for (const Vector3& point : {Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0), Vector3(20, 10, 0)})
        path.AddWaypoint(point);
}

// Follows the next pointers from the head and not GetWaypoint, so a broken or unterminated link
// shows up in the comparison.
std::vector<Vector3> Positions(const CPath& path) {
    std::vector<Vector3> positions;
    for (const sPathWaypoint* w = path.head; w != nullptr; w = w->next) positions.push_back(w->position);
    return positions;
}

// The first waypoint added also becomes the cursor. A negative index is held to the head, and the
// tail's segment length stays zero because nothing follows it.
TEST(CPathTest, AWaypointRecordsTheDistanceToTheNext) {
    CPath path(200000001);
    EXPECT_EQ(path.ownerId, 200000001);
    EXPECT_EQ(path.GetLastWaypoint(), nullptr);
    EXPECT_EQ(path.GetCursor(), nullptr);
    EXPECT_EQ(path.GetLength(), 0.0f);
    AddBentPath(path);
    EXPECT_EQ(path.GetWaypointCount(), 4);
    EXPECT_EQ(path.GetCursor(), path.head);
    EXPECT_EQ(path.GetWaypoint(-3), path.head);
    EXPECT_EQ(path.GetWaypoint(3), path.GetLastWaypoint());
    EXPECT_EQ(path.GetWaypoint(1)->segmentLength, 10.0f);
    EXPECT_EQ(path.GetLastWaypoint()->segmentLength, 0.0f);
    EXPECT_EQ(path.GetLength(), 30.0f);
}

// A maximum of 15 uses the first segment whole and 5 of the second, so the third waypoint is moved
// to (10, 5, 0) and the rest is cut. A maximum of 20 ends exactly on the third waypoint, and the
// fourth is kept but pulled back onto the same point. Zero leaves just the start, and a maximum
// beyond the length changes nothing.
TEST(CPathTest, ClipToLength) {
    struct Case {
        float maximum;
        std::vector<Vector3> positions;
        float length;
    };
    const Case cases[] = {
        {15, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}, 15},
        {20, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}}, 20},
        {30, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, 30},
        {45, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, 30},
        {0, {{0, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        CPath path;
        AddBentPath(path);
        path.ClipToLength(c.maximum);
        EXPECT_EQ(Positions(path), c.positions) << c.maximum;
        EXPECT_EQ(path.GetWaypointCount(), static_cast<int32_t>(c.positions.size())) << c.maximum;
        EXPECT_FLOAT_EQ(path.GetLength(), c.length) << c.maximum;
        EXPECT_EQ(path.GetLastWaypoint()->next, nullptr);
        EXPECT_EQ(path.GetLastWaypoint()->segmentLength, 0.0f);
    }
    CPath clipped;
    AddBentPath(clipped);
    clipped.ClipToLength(15);
    // The segment leading to the moved waypoint is measured again: 15 - 10 = 5.
    EXPECT_EQ(clipped.GetWaypoint(1)->segmentLength, 5.0f);
}

TEST(CPathTest, CuttingThePathMovesACursorOnAFreedWaypointToTheNewTail) {
    CPath path;
    AddBentPath(path);
    // Three steps put the cursor on the last of four waypoints, which the clip to 15 frees. Left
    // alone, the cursor would point at released memory.
    for (int i = 0; i < 3; ++i) path.AdvanceCursor();
    path.ClipToLength(15);
    EXPECT_EQ(path.GetCursor(), path.GetLastWaypoint());

    CPath truncated;
    AddBentPath(truncated);
    truncated.AdvanceCursor();
    truncated.AdvanceCursor();
    // The argument is the index of the last waypoint to keep, so 0 leaves the head, while the
    // cursor stood on index 2.
    truncated.TruncateAfter(0);
    EXPECT_EQ(truncated.GetWaypointCount(), 1);
    EXPECT_EQ(truncated.GetLength(), 0.0f);
    EXPECT_EQ(truncated.GetCursor(), truncated.head);
    EXPECT_EQ(truncated.GetLastWaypoint(), truncated.head);
}

// Three steps reach the tail and the fourth walks off it, leaving index 4, equal to the count.
// Further steps change nothing, so the index cannot run away from the list.
TEST(CPathTest, AdvancingPastTheTailLeavesTheCursorNull) {
    CPath path;
    AddBentPath(path);
    for (int i = 0; i < 4; ++i) path.AdvanceCursor();
    EXPECT_EQ(path.GetCursor(), nullptr);
    EXPECT_EQ(path.cursorIndex, 4);
    path.AdvanceCursor();
    EXPECT_EQ(path.GetCursor(), nullptr);
    EXPECT_EQ(path.cursorIndex, 4);
}

// The limit holds for adding, appending and inserting alike, and the first two drop the waypoint
// without a result to check. Only the last argument of an insert, when true, lets the path grow
// past the limit.
TEST(CPathTest, TheFiftyFirstWaypointIsIgnored) {
    CPath path;
    for (int i = 0; i < 51; ++i) path.AddWaypoint(Vector3(static_cast<float>(i), 0, 0));
    EXPECT_EQ(path.GetWaypointCount(), CPath::MAX_WAYPOINTS);
    EXPECT_EQ(path.GetLastWaypoint()->position.x, 49.0f);
    path.AppendNodeWaypoint(Vector3(99, 0, 0), 1, 7);
    EXPECT_EQ(path.GetWaypointCount(), CPath::MAX_WAYPOINTS);
    EXPECT_FALSE(path.InsertNodeAfter(path.head, Vector3(0, 5, 0), 1, 7, false));
    EXPECT_TRUE(path.InsertNodeAfter(path.head, Vector3(0, 5, 0), 1, 7, true));
    EXPECT_EQ(path.GetWaypointCount(), CPath::MAX_WAYPOINTS + 1);
}

TEST(CPathTest, InsertingANodeWaypoint) {
    CPath path;
    path.AddWaypoint(Vector3(0, 0, 0));
    path.AddWaypoint(Vector3(0, 20, 0));
    // The new point at 5 splits the segment of 20 into 5 and 15, so both the waypoint before it
    // and the new one need their lengths set.
    ASSERT_TRUE(path.InsertNodeAfter(path.head, Vector3(0, 5, 0), 1, 12, false));
    EXPECT_EQ(path.kind2Flag, 0);
    EXPECT_EQ(path.head->segmentLength, 5.0f);
    EXPECT_EQ(path.GetWaypoint(1)->segmentLength, 15.0f);
    EXPECT_EQ(path.GetWaypoint(1)->mark, 12);
    // Appending a kind-2 waypoint leaves the flag; inserting one sets it.
    path.AppendNodeWaypoint(Vector3(0, 30, 0), 2, 13);
    EXPECT_EQ(path.kind2Flag, 0);
    ASSERT_TRUE(path.InsertNodeAfter(path.GetLastWaypoint(), Vector3(0, 40, 0), 2, 14, false));
    EXPECT_EQ(path.kind2Flag, 1);
    EXPECT_EQ(path.GetWaypoint(3)->segmentLength, 10.0f);
    EXPECT_EQ(path.GetLastWaypoint()->mark, 14);
    // The points now lie at 0, 5, 20, 30 and 40, so the segments add up to 5 + 15 + 10 + 10.
    EXPECT_EQ(path.GetLength(), 40.0f);
    path.Free();
    EXPECT_EQ(path.kind2Flag, 0);
    EXPECT_EQ(path.GetWaypointCount(), 0);
    EXPECT_EQ(path.head, nullptr);
}

// A null predecessor means "before the head". In an empty path the new waypoint becomes head, tail
// and cursor at once; later it pushes the old head back and measures its distance to it.
TEST(CPathTest, InsertingIntoAnEmptyPathMakesHeadAndTail) {
    CPath path;
    ASSERT_TRUE(path.InsertNodeAfter(nullptr, Vector3(1, 2, 3), 1, 5, false));
    EXPECT_EQ(path.head, path.GetLastWaypoint());
    EXPECT_EQ(path.GetCursor(), path.head);
    ASSERT_TRUE(path.InsertNodeAfter(nullptr, Vector3(1, 0, 3), 1, 4, false));
    EXPECT_EQ(path.head->mark, 4);
    EXPECT_EQ(path.head->segmentLength, 2.0f);
    EXPECT_EQ(path.GetLastWaypoint()->mark, 5);
}

// Unlike Reset, this keeps the head, returns the cursor to it and clears the outcome, so the path
// can be built again from the same start.
TEST(CPathTest, ResetToStartKeepsOnlyTheStart) {
    CPath path;
    AddBentPath(path);
    path.outcome = CPath::OUTCOME_COMPLETE;
    path.ResetToStart();
    EXPECT_EQ(Positions(path), std::vector<Vector3>{Vector3(0, 0, 0)});
    EXPECT_EQ(path.outcome, CPath::OUTCOME_NONE);
    EXPECT_EQ(path.GetCursor(), path.head);
}

TEST(CPathTest, ResetEmptiesThePathAndForgetsItsOwner) {
    CPath path(300000002);
    AddBentPath(path);
    path.passParty = 1;
    path.Reset();
    EXPECT_EQ(path.ownerId, -1);
    EXPECT_EQ(path.GetWaypointCount(), 0);
    EXPECT_EQ(path.head, nullptr);
    EXPECT_EQ(path.passParty, 0);
}

TEST(CPathTest, InsertAfterKeepsBothSegmentLengths) {
    CPath path(1);
    AddBentPath(path);
    // The point lies on the first segment, so 10 becomes 5 + 5 and the total stays 30. A waypoint
    // inserted this way carries mark 0.
    ASSERT_TRUE(path.InsertAfter(path.head, Vector3(5, 0, 0), false));
    EXPECT_EQ(path.GetWaypointCount(), 5);
    EXPECT_EQ(path.head->segmentLength, 5.0f);
    EXPECT_EQ(path.GetWaypoint(1)->segmentLength, 5.0f);
    EXPECT_EQ(path.GetWaypoint(1)->mark, 0);
    EXPECT_EQ(path.GetLength(), 30.0f);
    // After the tail the new waypoint becomes the tail.
    ASSERT_TRUE(path.InsertAfter(path.tail, Vector3(20, 20, 0), false));
    EXPECT_EQ(path.GetLastWaypoint()->position, Vector3(20, 20, 0));
    EXPECT_EQ(path.GetLastWaypoint()->segmentLength, 0.0f);
    EXPECT_EQ(path.GetLength(), 40.0f);
    // A full path takes one only when forced.
    while (path.GetWaypointCount() < CPath::MAX_WAYPOINTS) path.AddWaypoint(Vector3(20, 20, 0));
    EXPECT_FALSE(path.InsertAfter(path.head, Vector3(1, 0, 0), false));
    EXPECT_TRUE(path.InsertAfter(path.head, Vector3(1, 0, 0), true));
    EXPECT_EQ(path.GetWaypointCount(), CPath::MAX_WAYPOINTS + 1);
}

// Removing a waypoint joins its neighbours directly. Without (10, 10, 0) the step from (10, 0, 0)
// to (20, 10, 0) is the root of 10 x 10 + 10 x 10, about 14.14, and not the 20 of the two old
// segments.
TEST(CPathTest, RemoveWaypointMendsTheListAndTheCursor) {
    CPath path(1);
    AddBentPath(path);
    path.AdvanceCursor();
    path.AdvanceCursor();
    sPathWaypoint* third = path.GetWaypoint(2);
    ASSERT_EQ(path.GetCursor(), third);
    // The cursor's waypoint goes: the cursor steps back to its predecessor.
    ASSERT_TRUE(path.RemoveWaypoint(third));
    EXPECT_EQ(path.GetCursor(), path.GetWaypoint(1));
    EXPECT_EQ(path.cursorIndex, 1);
    EXPECT_EQ(Positions(path), (std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {20, 10, 0}}));
    EXPECT_NEAR(path.GetWaypoint(1)->segmentLength, std::sqrt(200.0f), 1e-5f);
    // The tail goes: its predecessor ends the path.
    ASSERT_TRUE(path.RemoveWaypoint(path.tail));
    EXPECT_EQ(path.GetLastWaypoint()->position, Vector3(10, 0, 0));
    EXPECT_EQ(path.GetLastWaypoint()->segmentLength, 0.0f);
    // The head goes: its successor leads, and takes the cursor with it.
    CPath other(1);
    AddBentPath(other);
    ASSERT_TRUE(other.RemoveWaypoint(other.head));
    EXPECT_EQ(other.head->position, Vector3(10, 0, 0));
    EXPECT_EQ(other.GetCursor(), other.head);
    EXPECT_EQ(other.GetWaypointCount(), 3);
    // A waypoint of another path is not removed.
    EXPECT_FALSE(path.RemoveWaypoint(other.tail));
    EXPECT_EQ(path.GetWaypointCount(), 2);
}

}  // namespace
