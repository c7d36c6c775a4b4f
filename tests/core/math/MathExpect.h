/*
 * Gives the math tests one overloaded ExpectNear for vectors and matrices, built on EXPECT_NEAR,
 * so a mismatch is recorded and the test goes on to the remaining components. The matrix overload
 * hands each row to the vector one.
 */
#pragma once

#include <gtest/gtest.h>

#include "core/math/Matrix4.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

// Component-wise comparisons with a tolerance, for results that pass through
// sines, square roots or reciprocals.
namespace mathexpect {

// An absolute bound, not scaled to the values: for large expected numbers a caller may have to
// pass a wider one.
constexpr float TOLERANCE = 1e-5f;

inline void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = TOLERANCE) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = TOLERANCE) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const Vector4& actual, const Vector4& expected, float tolerance = TOLERANCE) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectNear(const Matrix4& actual, const Matrix4& expected, float tolerance = TOLERANCE) {
    for (int i = 0; i < 4; ++i) {
        // Adds the row index to a failure message, which otherwise names just the component.
        SCOPED_TRACE(i);
        ExpectNear(actual[i], expected[i], tolerance);
    }
}

}  // namespace mathexpect
