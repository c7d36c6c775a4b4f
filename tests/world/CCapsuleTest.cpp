/*
 * Checks a capsule, a segment with a radius, against a cube ten units wide, both as a whole and
 * against its top face alone. A face has two separate tests, one for the sphere at the segment's
 * end and one for the sweep along the segment. IntersectsFace must hold even when the end sphere
 * alone touches.
 */
#include "world/CCapsule.h"

#include <gtest/gtest.h>

#include "core/math/CBoundingBox.h"

namespace {

CBoundingBox TenCube() {
    CBoundingBox box;
    box.SetExtents(0, 0, 0, 10, 10, 10);
    return box;
}

TEST(CCapsuleTest, DefaultsToRadiusOne) {
    const CCapsule capsule;
    EXPECT_EQ(capsule.radius, 1.0f);
    EXPECT_EQ(capsule.start, Vector3(0, 0, 0));
}

TEST(CCapsuleTest, AgainstABox) {
    const CBoundingBox box = TenCube();
    struct Case {
        const char* name;
        CCapsule capsule;
        bool meets;
    };
    // The top face's triangle is the half of the top where y <= x.
    const Case cases[] = {
        {"end sphere reaches the top although the segment stops short", {{7, 3, 20}, {7, 3, 10.5f}, 1.0f}, true},
        {"end sphere too small to reach the top", {{7, 3, 20}, {7, 3, 10.5f}, 0.4f}, false},
        {"end sphere beside the top face's edge", {{10.5f, 3, 20}, {10.5f, 3, 10.5f}, 1.0f}, true},
        {"sweeps through the box", {{7, 3, 20}, {7, 3, -20}, 0.5f}, true},
        {"sweeps past a side within the radius", {{10.5f, 3, 20}, {10.5f, 3, -20}, 1.0f}, true},
        {"sweeps past a side beyond the radius", {{10.5f, 3, 20}, {10.5f, 3, -20}, 0.25f}, false},
        {"far away", {{20, 3, 20}, {20, 3, -20}, 1.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.capsule.IntersectsBox(box), c.meets) << c.name;
}

TEST(CCapsuleTest, EndSphereAndSweepAreSeparateTests) {
    const CFacePlane& top = TenCube().faces[0];
    const CCapsule shortOfTheTop({7, 3, 20}, {7, 3, 10.5f}, 1.0f);
    // The end lies 0.5 above the top at height 10, so the radius of 1 reaches it while the segment
    // stops short.
    EXPECT_TRUE(shortOfTheTop.TouchesFaceAtEnd(top));
    EXPECT_FALSE(shortOfTheTop.SweepAgainstFace(top));
    EXPECT_TRUE(shortOfTheTop.IntersectsFace(top));

    const CCapsule throughTheTop({7, 3, 20}, {7, 3, 0}, 1.0f);
    // Here the end is at height 0, ten below the top and out of the radius's reach.
    EXPECT_TRUE(throughTheTop.SweepAgainstFace(top));
    EXPECT_FALSE(throughTheTop.TouchesFaceAtEnd(top));
}

}  // namespace
