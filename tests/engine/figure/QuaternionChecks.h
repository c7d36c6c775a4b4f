/*
 * Builds z rotations and compares quaternions component by component for the figure tests; q and
 * -q are the same rotation but count as different here, so a caller must settle the sign first.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/figure/Quaternion.h"

namespace figuretest {

// The rotation by degrees about +z.
inline Quaternion AboutZ(float degrees) {
    // Half the angle in radians: 90 degrees gives about 0.785.
    const float half = degrees * 3.14159265f / 360.0f;
    Quaternion q;
    q.x = 0.0f;
    q.y = 0.0f;
    q.z = std::sin(half);
    q.w = std::cos(half);
    return q;
}

// Every component within the tolerance.
inline void ExpectQuat(const Quaternion& q, float x, float y, float z, float w, float tolerance = 1e-5f) {
    EXPECT_NEAR(q.x, x, tolerance);
    EXPECT_NEAR(q.y, y, tolerance);
    EXPECT_NEAR(q.z, z, tolerance);
    EXPECT_NEAR(q.w, w, tolerance);
}

inline void ExpectQuat(const Quaternion& actual, const Quaternion& expected) {
    ExpectQuat(actual, expected.x, expected.y, expected.z, expected.w);
}

}  // namespace figuretest
