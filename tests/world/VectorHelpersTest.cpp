#include "world/VectorHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(VectorHelpersTest, DistancesInSpaceAndOnTheGround) {
    const Vector3 a(1, 2, 3);
    const Vector3 b(4, 6, 15);
    EXPECT_FLOAT_EQ(Distance3D(a, b), 13.0f);
    EXPECT_FLOAT_EQ(DistanceSquared3D(a, b), 169.0f);
    EXPECT_FLOAT_EQ(Distance2D(a, b), 5.0f);
}

TEST(VectorHelpersTest, ClosestPointOnSegment) {
    struct Case {
        Vector3 p, a, b, expected;
    };
    const Case cases[] = {
        {{5, 5, 0}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}},    // a = b gives b
        {{30, 1, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}}, // beyond b
        {{-4, 1, 0}, {0, 0, 0}, {10, 0, 0}, {0, 0, 0}},  // before a
        {{4, 7, 9}, {0, 0, 0}, {10, 0, 0}, {4, 0, 0}},   // in between, all three axes count
        {{0, 0, 10}, {0, 0, 0}, {0, 0, 20}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        Vector3 out;
        ClosestPointOnSegment(out, c.p, c.a, c.b);
        EXPECT_EQ(out, c.expected) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}

TEST(VectorHelpersTest, HeadingTable) {
    struct Case {
        Vector3 to;
        float degrees;
    };
    const Case cases[] = {
        {{1, 0, 5}, 90.0f},  {{-1, 0, 0}, -90.0f}, {{0, -3, 0}, 0.0f},    {{0, 3, 0}, 180.0f},
        {{2, -2, 0}, 45.0f}, {{-2, 2, 0}, -135.0f}, {{0, 0, 7}, 0.0f}, // same x and y: no heading, 0
    };
    for (const Case& c : cases) EXPECT_NEAR(HeadingDegrees(Vector3(0, 0, 0), c.to), c.degrees, 1e-4f) << c.to.x;
    // The heading is taken from the first point.
    EXPECT_NEAR(HeadingDegrees(Vector3(10, 10, 0), Vector3(10, 20, -3)), 180.0f, 1e-4f);
}

TEST(VectorHelpersTest, SolveQuadratic) {
    struct Case {
        float a, b, c;
        bool solved;
        float t1, t2;
    };
    const Case cases[] = {
        {0, 2, -4, true, 2, 2},      // linear: both outputs the one root
        {1, -3, 2, true, 2, 1},      // t1 = (r - b) / 2a, t2 = (-b - r) / 2a
        {-1, 0, 4, true, -2, 2},     // a negative: t1 is then the smaller
        {1, 0, 1, false, 99, 99},    // no real root: outputs untouched
        {0, 0, 5, false, 99, 99},    // neither quadratic nor linear
    };
    for (const Case& c : cases) {
        float t1 = 99.0f;
        float t2 = 99.0f;
        EXPECT_EQ(SolveQuadratic(c.a, c.b, c.c, t1, t2), c.solved) << c.a << " " << c.b << " " << c.c;
        EXPECT_FLOAT_EQ(t1, c.t1);
        EXPECT_FLOAT_EQ(t2, c.t2);
    }
}

TEST(VectorHelpersTest, SegmentCircleParams) {
    struct Case {
        Vector3 centre, p, q;
        float radius;
        bool crosses;
        float tNear, tFar;
    };
    const Case cases[] = {
        {{0, 0, 0}, {-2, 0, 0}, {2, 0, 0}, 1, true, 0.25f, 0.75f},
        {{0, 0, 0}, {2, 0, 0}, {-2, 0, 0}, 1, true, 0.25f, 0.75f},
        {{0, 0, 50}, {-2, 0, 0}, {2, 0, 9}, 1, true, 0.25f, 0.75f},  // heights do not count
        {{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, 2, true, -0.5f, 0.5f},     // not clamped to the segment
        {{0, 0, 0}, {-2, 5, 0}, {2, 5, 0}, 1, false, 7, 7},          // the line misses
        {{0, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 3}, 1, false, 7, 7},     // p and q over one point: no line
    };
    for (const Case& c : cases) {
        float tNear = 7.0f;
        float tFar = 7.0f;
        EXPECT_EQ(SegmentCircleParams(c.centre, c.p, c.q, c.radius, tNear, tFar), c.crosses) << c.p.x << " " << c.q.x;
        EXPECT_FLOAT_EQ(tNear, c.tNear);
        EXPECT_FLOAT_EQ(tFar, c.tFar);
    }
}

// A point at the given angle from a facing (degrees), 100 units away.
Vector3 PointAt(const Vector3& observer, float facing, float offset) {
    const double radians = (facing + offset) * std::numbers::pi / 180.0;
    return Vector3(observer.x + static_cast<float>(100.0 * std::sin(radians)),
                   observer.y - static_cast<float>(100.0 * std::cos(radians)), observer.z + 30.0f);
}

TEST(VectorHelpersTest, RelativeFacing) {
    const Vector3 observer(50.0f, -20.0f, 0.0f);
    // Heading 0 faces -y and 90 faces +x.
    EXPECT_EQ(GetRelativeFacing(Vector3(50.0f, -120.0f, 0.0f), observer, 0.0f), 0);
    EXPECT_EQ(GetRelativeFacing(Vector3(150.0f, -20.0f, 0.0f), observer, 90.0f), 0);
    EXPECT_EQ(GetRelativeFacing(Vector3(50.0f, 80.0f, 0.0f), observer, 0.0f), 3);
    struct Case {
        float facing;
        float offset;
        int32_t expected;
    };
    for (const Case& c : {Case{0.0f, 89.0f, 0}, Case{0.0f, -89.0f, 0}, Case{30.0f, 149.0f, -1}, Case{30.0f, 150.0f, 3},
                          Case{30.0f, -150.0f, 3}, Case{200.0f, 180.0f, 3}, Case{-45.0f, 0.0f, 0}}) {
        const int32_t result = GetRelativeFacing(PointAt(observer, c.facing, c.offset), observer, c.facing);
        if (c.expected >= 0) {
            EXPECT_EQ(result, c.expected) << c.facing << " " << c.offset;
        } else {
            EXPECT_TRUE(result == 1 || result == 2) << c.facing << " " << c.offset;
        }
    }
    // At exactly 90 degrees a target is at a side, and the two sides differ.
    for (float facing : {0.0f, 90.0f, 33.0f}) {
        const int32_t right = GetRelativeFacing(PointAt(observer, facing, 90.0f), observer, facing);
        const int32_t left = GetRelativeFacing(PointAt(observer, facing, -90.0f), observer, facing);
        EXPECT_TRUE(right == 1 || right == 2) << facing;
        EXPECT_TRUE(left == 1 || left == 2) << facing;
        EXPECT_NE(right, left) << facing;
    }
    // A target on the observer's own spot counts as in front.
    EXPECT_EQ(GetRelativeFacing(observer, observer, 120.0f), 0);
}

}  // namespace
