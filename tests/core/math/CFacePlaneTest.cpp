/*
 * Checks a plane held as three points, a normal n and a constant d, where n.p + d is the signed
 * distance of a point p. Setting the points derives n and d; the side, line, segment and triangle
 * tests then depend on them, and GetQuad extends the triangle to a four-sided face for
 * PointInQuad. Write and Read carry the stored values unchanged.
 */
#include "core/math/CFacePlane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/math/CBoundingBox.h"
#include "core/math/GeometryLayout.h"

namespace {

// The floor z = 0 seen from above: its normal points up.
CFacePlane Floor() {
    CFacePlane plane;
    plane.SetPoints(Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0));
    return plane;
}

TEST(CFacePlaneTest, SetPointsComputesTheUnitNormalAndItsConstant) {
    CFacePlane plane;
    // The edges (4, 0, 0) and (0, 4, 0) have the cross product (0, 0, 16), scaled to length 1. d
    // is -(n.p0) = -5, so z = 8 gives 8 - 5 = 3.
    plane.SetPoints(Vector3(0, 0, 5), Vector3(4, 0, 5), Vector3(4, 4, 5));
    EXPECT_EQ(plane.n, Vector3(0, 0, 1));
    EXPECT_FLOAT_EQ(plane.d, -5.0f);
    EXPECT_FLOAT_EQ(plane.SignedDistance(Vector3(1, 1, 8)), 3.0f);
}

TEST(CFacePlaneTest, SettingTheSamePointsAgainKeepsTheNormal) {
    CFacePlane plane = Floor();
    // A marker that the calculation would not give: it survives when the same three points are set
    // again, so a changed n is not repaired by that call. Moving p2 brings the calculation back.
    plane.n = Vector3(0, 0, 2);
    plane.SetPoints(plane.p0, plane.p1, plane.p2);
    EXPECT_EQ(plane.n, Vector3(0, 0, 2));
    plane.SetPoints(plane.p0, plane.p1, Vector3(10, 10, 0.0f) + Vector3(0, 1, 0));
    EXPECT_EQ(plane.n, Vector3(0, 0, 1));
}

TEST(CFacePlaneTest, NormalAndPointSettersNormaliseOnlyLongNormals) {
    const CFacePlane plane(Vector3(0, 3, 0), Vector3(1, 2, 3));
    EXPECT_EQ(plane.n, Vector3(0, 1, 0));
    EXPECT_EQ(plane.p0, plane.p2);
    EXPECT_FLOAT_EQ(plane.d, -2.0f);

    CFacePlane tiny;
    // Too short to be scaled reliably, so it is stored as it is instead of being divided by a
    // length near zero.
    tiny.SetNormalAndPoint(Vector3(1e-12f, 0, 0), Vector3(5, 0, 0));
    EXPECT_EQ(tiny.n, Vector3(1e-12f, 0, 0));
    // Set stores the normal as given.
    tiny.Set(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 0, 4));
    EXPECT_EQ(tiny.n, Vector3(0, 0, 4));
}

TEST(CFacePlaneTest, ADegeneratePlaneHasNoFront) {
    CFacePlane line;
    // Points on one line give no normal. Even the plane's own point is then not in front, while a
    // proper plane counts a point at distance 0 as in front.
    line.SetPoints(Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2));
    EXPECT_FALSE(line.IsInFront(Vector3(0, 0, 0)));
    EXPECT_FALSE(line.IsInFrontXYZ(5, -3, 1));
    const CFacePlane floor = Floor();
    EXPECT_TRUE(floor.IsInFront(Vector3(3, 3, 0)));
    EXPECT_TRUE(floor.IsInFrontXYZ(3, 3, 1));
    EXPECT_FALSE(floor.IsInFrontXYZ(3, 3, -0.001f));
}

TEST(CFacePlaneTest, IsBoxInFrontTestsTheCornersOfTheBoxExtents) {
    const CFacePlane floor = Floor();
    CBoundingBox box;
    box.SetExtents(0, 0, -10, 5, 5, -0.5f);
    EXPECT_FALSE(floor.IsBoxInFront(box));
    box.SetExtents(0, 0, -10, 5, 5, 0.5f);
    EXPECT_TRUE(floor.IsBoxInFront(box));
}

TEST(CFacePlaneTest, IntersectLineIsALineNotARay) {
    const CFacePlane floor = Floor();
    Vector3 point(9, 9, 9);
    EXPECT_FALSE(floor.IntersectLine(Vector3(1, 0, 0), Vector3(0, 0, 5), point));
    EXPECT_EQ(point, Vector3(9, 9, 9));
    // The plane lies behind the origin along the direction.
    EXPECT_TRUE(floor.IntersectLine(Vector3(0, 0, 1), Vector3(2, 3, 5), point));
    // The direction comes first and the origin second: from z = 5 along +z the plane is met at -5.
    EXPECT_EQ(point, Vector3(2, 3, 0));
}

TEST(CFacePlaneTest, SegmentParameterAndCrossing) {
    const CFacePlane floor = Floor();
    float t = -1.0f;
    EXPECT_TRUE(floor.SegmentParameter(Vector3(0, 0, 4), Vector3(0, 0, -4), t, true));
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Past the start (t < 0): refused only when forward.
    EXPECT_FALSE(floor.SegmentParameter(Vector3(0, 0, 4), Vector3(0, 0, 8), t, true));
    // t is 4 / (4 - 8) = -1 and is written even though the call refuses it.
    EXPECT_FLOAT_EQ(t, -1.0f);
    EXPECT_TRUE(floor.SegmentParameter(Vector3(0, 0, 4), Vector3(0, 0, 8), t, false));
    // Nearly parallel.
    EXPECT_FALSE(floor.SegmentParameter(Vector3(0, 0, 4), Vector3(10, 0, 4.00001f), t, false));

    sPlaneSideCounts counts;
    EXPECT_FALSE(floor.SegmentCrosses(Vector3(0, 0, 4), Vector3(0, 0, 8), t, false, &counts));
    EXPECT_TRUE(floor.SegmentCrosses(Vector3(0, 0, 4), Vector3(0, 0, 0), t, false, &counts));
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_FALSE(floor.SegmentCrosses(Vector3(0, 0, -4), Vector3(0, 0, -1), t, false, &counts));
    // The counts add up over the three calls. The end at z = 0 in the second call counts as
    // neither in front nor behind, which leaves endsInFront at 1.
    EXPECT_EQ(counts.startsInFront, 2);
    EXPECT_EQ(counts.endsInFront, 1);
    EXPECT_EQ(counts.startsBehind, 1);
    EXPECT_EQ(counts.endsBehind, 1);
}

TEST(CFacePlaneTest, IntersectTriangle) {
    const CFacePlane floor = Floor();  // triangle (0,0), (10,0), (10,10): below the diagonal y = x
    struct Case {
        Vector3 a, b;
        bool hits;
        Vector3 hit;
    };
    const Case cases[] = {
        {{7, 3, 5}, {7, 3, -5}, true, {7, 3, 0}},
        {{7, 3, 5}, {7, 3, 0}, true, {7, 3, 0}},   // ends on the plane inside the triangle
        {{3, 7, 5}, {3, 7, -5}, false, {3, 7, 0}}, // the other half of the square
        {{7, 3, 5}, {7, 3, 1}, false, {}},          // stops short
    };
    for (const Case& c : cases) {
        Vector3 hit;
        EXPECT_EQ(floor.IntersectTriangle(c.a, c.b, hit), c.hits) << c.a.x << " " << c.a.y;
        if (c.hits) {
            EXPECT_EQ(hit, c.hit);
        }
    }
}

TEST(CFacePlaneTest, PointInQuad) {
    const CFacePlane floor = Floor();
    Vector3 quad[4];
    floor.GetQuad(quad);
    // The fourth corner is p0 + p2 - p1 = (0, 10, 0), which adds the half of the square that
    // IntersectTriangle refuses; (3, 7) lies in it.
    EXPECT_EQ(quad[3], Vector3(0, 10, 0));
    EXPECT_TRUE(PointInQuad(Vector3(3, 7, 0), quad));
    EXPECT_TRUE(PointInQuad(Vector3(0, 10, 0), quad));
    EXPECT_FALSE(PointInQuad(Vector3(11, 5, 0), quad));
    EXPECT_FALSE(PointInQuad(Vector3(5, -0.5f, 0), quad));
}

TEST(CFacePlaneTest, StoredFormRoundTripsAndRefusesShortInput) {
    CFacePlane plane = Floor();
    // Does not fit the points, whose own constant is 0, so it comes back as 1.5 only if Read takes
    // d from the record.
    plane.d = 1.5f;
    ByteWriter out;
    plane.Write(out);
    ASSERT_EQ(out.Size(), PLANE_RECORD_SIZE);
    float normalZ = 0.0f;
    std::memcpy(&normalZ, out.Data().data() + PLANE_NORMAL_OFFSET + 8, sizeof normalZ);
    EXPECT_EQ(normalZ, 1.0f);
    float d = 0.0f;
    std::memcpy(&d, out.Data().data() + PLANE_D_OFFSET, sizeof d);
    EXPECT_EQ(d, 1.5f);

    CFacePlane back;
    ByteReader in(out.Data());
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(back.p1, plane.p1);
    EXPECT_EQ(back.n, plane.n);
    EXPECT_EQ(back.d, plane.d);

    const std::vector<uint8_t> cut(out.Data().begin(), out.Data().end() - 1);
    ByteReader shortIn(cut);
    CFacePlane untouched = Floor();
    EXPECT_FALSE(untouched.Read(shortIn));
    EXPECT_FALSE(shortIn.Ok());
    EXPECT_EQ(untouched.p1, Floor().p1);
    // The record holds the same points as this plane, so d is the telling check: 1.5 there, 0
    // here.
    EXPECT_EQ(untouched.d, Floor().d);
}

}  // namespace
