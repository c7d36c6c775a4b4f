/*
 * Checks an eight-corner box that stores six face planes beside its corners. Extents or corners go
 * in, the faces are derived from them with normals pointing inward, and the point, overlap and
 * segment tests rely on those faces. Corners and faces have to change together, so the tests of
 * Inflate, Transform and Read compare or probe both. The last two tests fix the stored record and
 * show that a short one is refused whole.
 */
#include "core/math/CBoundingBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/math/GeometryLayout.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector4.h"

namespace {

CBoundingBox Cube(float low, float high) {
    CBoundingBox box;
    box.SetExtents(low, low, low, high, high, high);
    return box;
}

// Compares with exact equality, so it suits boxes whose coordinates come out without rounding, or
// that were built from the same numbers.
void ExpectSameBox(const CBoundingBox& a, const CBoundingBox& b) {
    for (int c = 0; c < CBoundingBox::CORNER_COUNT; ++c) EXPECT_EQ(a.corners[c], b.corners[c]) << "corner " << c;
    for (int f = 0; f < CBoundingBox::FACE_COUNT; ++f) {
        EXPECT_EQ(a.faces[f].p0, b.faces[f].p0) << "face " << f;
        EXPECT_EQ(a.faces[f].p1, b.faces[f].p1) << "face " << f;
        EXPECT_EQ(a.faces[f].p2, b.faces[f].p2) << "face " << f;
        EXPECT_EQ(a.faces[f].n, b.faces[f].n) << "face " << f;
        EXPECT_EQ(a.faces[f].d, b.faces[f].d) << "face " << f;
    }
}

float ReadFloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    float value = 0.0f;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(CBoundingBoxTest, CornerAndFaceNumbering) {
    CBoundingBox box;
    box.SetExtents(1, 2, 3, 4, 5, 6);
    // Corners 0 to 3 lie at the maximum z and 4 to 7 below them in the same order: (max, max),
    // (min, max), (min, min), (max, min) in x and y.
    const Vector3 corners[8] = {{4, 5, 6}, {1, 5, 6}, {1, 2, 6}, {4, 2, 6}, {4, 5, 3}, {1, 5, 3}, {1, 2, 3}, {4, 2, 3}};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(box.corners[c], corners[c]) << c;
    struct Face {
        int p0, p1, p2;
        Vector3 normal;
    };
    // The order of the three points fixes the sign of the normal. Face 0 runs (4, 5, 6), (4, 2,
    // 6), (1, 2, 6), whose edges give -z, into the box; swapping two points would turn it outward.
    const Face faces[6] = {{0, 3, 2, {0, 0, -1}}, {4, 5, 6, {0, 0, 1}}, {0, 1, 5, {0, -1, 0}},
                           {3, 7, 6, {0, 1, 0}},  {2, 6, 5, {1, 0, 0}}, {3, 0, 4, {-1, 0, 0}}};
    Vector3 centre;
    box.GetCentre(centre);
    EXPECT_EQ(centre, Vector3(2.5f, 3.5f, 4.5f));
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(box.faces[f].p0, corners[faces[f].p0]) << f;
        EXPECT_EQ(box.faces[f].p1, corners[faces[f].p1]) << f;
        EXPECT_EQ(box.faces[f].p2, corners[faces[f].p2]) << f;
        EXPECT_EQ(box.faces[f].n, faces[f].normal) << f;
        // A point inside has no negative distance to any face; for face 0 the centre gives -4.5 +
        // 6 = 1.5.
        EXPECT_GT(box.faces[f].SignedDistance(centre), 0.0f) << f;
    }
}

TEST(CBoundingBoxTest, SetExtentsDoesNotCareWhichCornerComesFirst) {
    CBoundingBox reversed;
    reversed.SetExtents(10, 10, 10, 0, 0, 0);
    CBoundingBox mixed;
    // Each axis is sorted by itself: here only y is given high to low.
    mixed.SetExtents(0, 10, 0, 10, 0, 10);
    ExpectSameBox(reversed, Cube(0, 10));
    ExpectSameBox(mixed, Cube(0, 10));
    EXPECT_TRUE(reversed.ContainsPoint(10, 5, 5));  // on a face counts as inside
    EXPECT_TRUE(reversed.ContainsPoint(0, 0, 0));
    EXPECT_FALSE(reversed.ContainsPoint(10.01f, 5, 5));
    EXPECT_FALSE(reversed.ContainsPoint(5, 5, -0.01f));
}

TEST(CBoundingBoxTest, SetCornersComputesInwardNormalsFromTheCorners) {
    const CBoundingBox aligned = Cube(-3, 7);
    CBoundingBox copied;
    copied.SetCorners(aligned.corners);
    ExpectSameBox(copied, aligned);
    Vector3 out[8];
    copied.GetCorners(out);
    EXPECT_TRUE(std::equal(out, out + 8, aligned.corners));
}

TEST(CBoundingBoxTest, InflateMovesEveryFaceOutwardAndKeepsTheNormals) {
    CBoundingBox box = Cube(0, 10);
    box.Inflate(2);
    ExpectSameBox(box, Cube(-2, 12));
    box.Inflate(-4);
    ExpectSameBox(box, Cube(2, 8));
}

TEST(CBoundingBoxTest, ExtentsOfATurnedBox) {
    CBoundingBox box;
    box.SetExtents(-1, -2, 0, 1, 2, 3);
    // A quarter turn about z, then 10 along x: (x, y, z) becomes (10 - y, x, z).
    const Matrix4 quarterTurn(Vector4(0, 1, 0, 0), Vector4(-1, 0, 0, 0), Vector4(0, 0, 1, 0), Vector4(10, 0, 0, 1));
    box.Transform(quarterTurn);

    Vector3 maximum, minimum;
    // The maximum is the first output. With y from -2 to 2, 10 - y runs from 8 to 12, and the new
    // y takes the old x range of -1 to 1.
    box.GetExtents(maximum, minimum);
    EXPECT_NEAR(maximum.x, 12, 1e-5f);
    EXPECT_NEAR(minimum.x, 8, 1e-5f);
    EXPECT_NEAR(maximum.y, 1, 1e-5f);
    EXPECT_NEAR(minimum.y, -1, 1e-5f);
    EXPECT_EQ(maximum.z, 3.0f);
    EXPECT_EQ(minimum.z, 0.0f);
    // The normals turned with the corners and the faces followed them.
    EXPECT_TRUE(box.ContainsPoint(10, 0, 1));
    EXPECT_TRUE(box.ContainsPoint(11.9f, 0.9f, 1));
    EXPECT_FALSE(box.ContainsPoint(10, 1.5f, 1));
    for (int f = 0; f < 6; ++f) EXPECT_NEAR(box.faces[f].n.Length(), 1.0f, 1e-6f) << f;

    // The turn carried corner 0 from (1, 2, 3) to about (8, 1, 3), no longer the maximum.
    // Rebuilding from the extents puts corner 0 at about (12, 1, 3) and restores the standard
    // numbering, which the comparison needs.
    box.MakeAxisAligned();
    CBoundingBox expected;
    expected.SetExtents(minimum.x, minimum.y, minimum.z, maximum.x, maximum.y, maximum.z);
    ExpectSameBox(box, expected);
}

TEST(CBoundingBoxTest, OverlapsCornersTriesOnlyItsOwnFaces) {
    const CBoundingBox box = Cube(0, 10);
    EXPECT_TRUE(box.OverlapsCorners(box.corners));
    // The corner at (9, 9, 9) is inside every face. In the next check all eight corners lie past x
    // = 10, so one face is enough to tell the boxes apart.
    EXPECT_TRUE(box.OverlapsCorners(Cube(9, 20).corners));
    EXPECT_FALSE(box.OverlapsCorners(Cube(11, 20).corners));
}

// A true result does not imply a crossing: a segment wholly inside returns true with crossed
// false, and then hit and normal are not compared.
struct SegmentCase {
    const char* name;
    Vector3 a, b;
    bool nearest;
    bool result;
    bool crossed;
    Vector3 hit;
    Vector3 normal;
};

TEST(CBoundingBoxTest, IntersectSegment) {
    const CBoundingBox box = Cube(0, 10);
    // Face order stops at face 0, the top at z = 10, though the segment from z = -10 meets z = 0
    // first; nearest picks that one. In the last case the bounds of segment and cube overlap, but
    // at x = 0 the segment is already at y = 13, so it passes the edge.
    const SegmentCase cases[] = {
        {"wholly inside", {2, 2, 2}, {8, 8, 8}, false, true, false, {}, {}},
        {"ends on the top face", {5, 5, 20}, {5, 5, 10}, false, true, true, {5, 5, 10}, {0, 0, -1}},
        {"through two faces, face order", {5, 5, -10}, {5, 5, 20}, false, true, true, {5, 5, 10}, {0, 0, -1}},
        {"through two faces, nearest", {5, 5, -10}, {5, 5, 20}, true, true, true, {5, 5, 0}, {0, 0, 1}},
        {"starts inside, leaves by a side", {5, 5, 5}, {15, 5, 5}, true, true, true, {10, 5, 5}, {-1, 0, 0}},
        {"within the bounds, past the faces", {-5, 8, 5}, {8, 21, 5}, false, false, false, {}, {}},
    };
    for (const SegmentCase& c : cases) {
        Vector3 hit(99, 99, 99);
        Vector3 normal(99, 99, 99);
        bool crossed = true;
        EXPECT_EQ(box.IntersectSegment(c.a, c.b, hit, normal, crossed, false, c.nearest), c.result) << c.name;
        EXPECT_EQ(crossed, c.crossed) << c.name;
        if (c.crossed) {
            EXPECT_EQ(hit, c.hit) << c.name;
            EXPECT_EQ(normal, c.normal) << c.name;
        }
    }
}

TEST(CBoundingBoxTest, ASegmentOutsideTheBoundsLeavesEveryOutputAlone) {
    const CBoundingBox box = Cube(0, 10);
    Vector3 hit(99, 99, 99);
    Vector3 normal(98, 98, 98);
    bool crossed = true;
    // The segment's x range of 20 to 30 misses 0 to 10, and the call returns without writing
    // anything. That leaves crossed at its old true, so a caller has to look at the return value
    // first.
    EXPECT_FALSE(box.IntersectSegment(Vector3(20, 5, 5), Vector3(30, 5, 5), hit, normal, crossed, false, true));
    EXPECT_EQ(hit, Vector3(99, 99, 99));
    EXPECT_EQ(normal, Vector3(98, 98, 98));
    EXPECT_TRUE(crossed);
    EXPECT_FALSE(box.SegmentHits(Vector3(20, 5, 5), Vector3(30, 5, 5), false));
    EXPECT_TRUE(box.SegmentHitPoint(Vector3(-5, 5, 5), Vector3(5, 5, 5), hit, false));
    EXPECT_EQ(hit, Vector3(0, 5, 5));
}

TEST(CBoundingBoxTest, SlopedOnlyDecidesWallsByTheirBoundsAlone) {
    // A long box turned 45 degrees about x: its ends (the x faces) are
    // upright walls, seen along x as a diamond; the other four faces slope.
    CBoundingBox box;
    box.SetExtents(0, -5, -5, 10, 5, 5);
    Matrix4 roll;
    roll.Identity();
    const float c = std::cos(std::numbers::pi_v<float> / 4);
    roll[1] = Vector4(0, c, c, 0);
    roll[2] = Vector4(0, -c, c, 0);
    box.Transform(roll);

    // A line along x through the bounds of the wall's three defining points
    // but outside the diamond itself.
    const CFacePlane& wall = box.faces[4];
    // The three points are near (-7.07, 0), (0, -7.07) and (7.07, 0) in y and z, so this picks
    // about (6.36, -6.36). It lies in their bounding rectangle, but |y| + |z| is about 12.7 and
    // the diamond ends at 7.07.
    const float y = std::max({wall.p0.y, wall.p1.y, wall.p2.y}) * 0.9f;
    const float z = std::min({wall.p0.z, wall.p1.z, wall.p2.z}) * 0.9f;
    Vector3 quad[4];
    wall.GetQuad(quad);
    // Guards the premise: with a point inside the diamond both calls below would give true and
    // prove nothing.
    ASSERT_FALSE(PointInQuad(Vector3(0, y, z), quad));

    const Vector3 a(-5, y, z);
    const Vector3 b(15, y, z);
    EXPECT_TRUE(box.SegmentHits(a, b, true));
    EXPECT_FALSE(box.SegmentHits(a, b, false));
    // Through the middle both ways agree.
    EXPECT_TRUE(box.SegmentHits(Vector3(-5, 0, 0), Vector3(15, 0, 0), true));
    EXPECT_TRUE(box.SegmentHits(Vector3(-5, 0, 0), Vector3(15, 0, 0), false));
}

TEST(CBoundingBoxTest, StoredFormByteForByte) {
    CBoundingBox box;
    box.SetExtents(1, 2, 3, 4, 5, 6);
    ByteWriter out;
    box.Write(out);
    const std::vector<uint8_t>& bytes = out.Data();
    ASSERT_EQ(bytes.size(), BOX_RECORD_SIZE);
    // Corner 0 (4, 5, 6), corner 7 (4, 2, 3).
    EXPECT_EQ(ReadFloatAt(bytes, 0), 4.0f);
    EXPECT_EQ(ReadFloatAt(bytes, 4), 5.0f);
    EXPECT_EQ(ReadFloatAt(bytes, 8), 6.0f);
    EXPECT_EQ(ReadFloatAt(bytes, 7 * BOX_CORNER_SIZE + 4), 2.0f);
    // Face 0 (top): p0 = corner 0, p1 = corner 3 (4, 2, 6), normal (0, 0, -1), d = 6.
    const size_t top = BOX_FACES_OFFSET;
    EXPECT_EQ(ReadFloatAt(bytes, top + PLANE_P0_OFFSET), 4.0f);
    EXPECT_EQ(ReadFloatAt(bytes, top + PLANE_P1_OFFSET + 4), 2.0f);
    EXPECT_EQ(ReadFloatAt(bytes, top + PLANE_NORMAL_OFFSET + 8), -1.0f);
    // A point p on the face satisfies n.p + d = 0; at z = 6 with normal -z that makes d = 6.
    EXPECT_EQ(ReadFloatAt(bytes, top + PLANE_D_OFFSET), 6.0f);
    // Face 5 (maximum x), the last: normal (-1, 0, 0), d = 4.
    const size_t last = BOX_FACES_OFFSET + 5 * PLANE_RECORD_SIZE;
    EXPECT_EQ(ReadFloatAt(bytes, last + PLANE_NORMAL_OFFSET), -1.0f);
    EXPECT_EQ(ReadFloatAt(bytes, last + PLANE_D_OFFSET), 4.0f);
    EXPECT_EQ(last + PLANE_RECORD_SIZE, BOX_RECORD_SIZE);

    CBoundingBox back;
    ByteReader in(bytes);
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(in.Remaining(), 0u);
    ExpectSameBox(back, box);
    ByteWriter again;
    back.Write(again);
    EXPECT_EQ(again.Data(), bytes);
}

TEST(CBoundingBoxTest, ShortStoredFormsAreRefusedAndLeaveTheBoxAlone) {
    CBoundingBox box;
    box.SetExtents(1, 2, 3, 4, 5, 6);
    ByteWriter out;
    box.Write(out);
    // Cuts at nothing, inside the corners, after the last corner, after the first face and one
    // byte before the end.
    for (size_t length : {size_t{0}, size_t{12}, BOX_FACES_OFFSET, BOX_FACES_OFFSET + PLANE_RECORD_SIZE,
                          BOX_RECORD_SIZE - 1}) {
        const std::vector<uint8_t> cut(out.Data().begin(), out.Data().begin() + static_cast<long>(length));
        ByteReader in(cut);
        // Differs from the stored box, so a read that assigned part of the record before failing
        // would show.
        CBoundingBox target = Cube(0, 10);
        EXPECT_FALSE(target.Read(in)) << length;
        EXPECT_FALSE(in.Ok()) << length;
        ExpectSameBox(target, Cube(0, 10));
    }
}

}  // namespace
