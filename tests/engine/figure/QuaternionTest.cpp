/*
 * Checks quaternions against matrices, two ways of interpolating them and an easing curve, with
 * values worked out by hand. ToMatrix writes the transpose of what NmMatrix::RotateZ builds for
 * the same angle, and FromMatrix reads that transposed form. A round trip through both therefore
 * returns the same rotation, while a matrix built by RotateZ comes back as the opposite turn.
 */
#include "engine/figure/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/figure/NmMatrix.h"
#include "tests/engine/figure/QuaternionChecks.h"

namespace {

using figuretest::ExpectQuat;

Quaternion Make(float x, float y, float z, float w) {
    Quaternion q;
    q.x = x;
    q.y = y;
    q.z = z;
    q.w = w;
    return q;
}

TEST(QuaternionTest, ToMatrixOfAPureWIsTheIdentity) {
    NmMatrix m;
    // Any element that ToMatrix failed to write would still be 9 and break the comparison.
    for (float& f : m.m) f = 9.0f;
    Make(0, 0, 0, 5).ToMatrix(m);
    NmMatrix identity;
    identity.SetIdentity();
    EXPECT_TRUE(m.Equals(identity));
}

TEST(QuaternionTest, ToMatrixIsTheTransposedRotation) {
    const float a = 0.7f;
    NmMatrix m;
    Make(0, 0, std::sin(a / 2), std::cos(a / 2)).ToMatrix(m);
    EXPECT_NEAR(m.m[0], std::cos(a), 1e-6f);
    // The sine is positive here, where RotateZ has its negative one.
    EXPECT_NEAR(m.m[1], std::sin(a), 1e-6f);
    EXPECT_NEAR(m.m[4], -std::sin(a), 1e-6f);
    EXPECT_NEAR(m.m[5], std::cos(a), 1e-6f);
    EXPECT_NEAR(m.m[10], 1.0f, 1e-6f);
    EXPECT_EQ(m.m[3], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

TEST(QuaternionTest, EulerNinetyAboutZGivesNegativeZ) {
    // Rz(90 degrees) built by the matrix code, read back by FromMatrix.
    NmMatrix m;
    m.SetIdentity();
    m.RotateZ(90.0f * std::numbers::pi_v<float> / 180.0f);
    EXPECT_NEAR(m.m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[1], -1.0f, 1e-6f);
    EXPECT_NEAR(m.m[4], 1.0f, 1e-6f);
    Quaternion q;
    q.FromMatrix(m);
    ExpectQuat(q, 0.0f, 0.0f, -0.70710678f, 0.70710678f);
}

TEST(QuaternionTest, FromMatrixInvertsToMatrixOnEveryBranch) {
    // Rotations whose traces fall on each branch of FromMatrix: positive
    // trace, and the x, y and z diagonal largest.
    const Quaternion cases[] = {
        Make(0.1f, 0.2f, 0.3f, 0.927362f),
        Make(0.98f, 0.1f, 0.1f, 0.1428f),
        Make(0.1f, 0.98f, 0.1f, 0.1428f),
        Make(0.1f, 0.1f, 0.98f, 0.1428f),
        Make(1.0f, 0.0f, 0.0f, 0.0f),
    };
    for (Quaternion q : cases) {
        // The listed values are rounded, and only a unit quaternion can come back from its matrix
        // unchanged.
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        q = Make(q.x / length, q.y / length, q.z / length, q.w / length);
        NmMatrix m;
        q.ToMatrix(m);
        Quaternion back;
        back.FromMatrix(m);
        // FromMatrix may return q or -q, so a negative dot product flips the expected signs.
        const float sign = (back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z) < 0 ? -1.0f : 1.0f;
        ExpectQuat(back, sign * q.x, sign * q.y, sign * q.z, sign * q.w, 1e-4f);
    }
}

TEST(QuaternionTest, LerpFlipsToTheShortArcWithoutRenormalising) {
    Quaternion out;
    // Without the flip the midpoint of these two would be all zeros.
    QuatLerp(Make(0, 0, 0, 1), Make(0, 0, 0, -1), 0.5f, out);
    ExpectQuat(out, 0, 0, 0, 1);

    const float s = std::sqrt(0.5f);
    // A plain average: z is about 0.354 and w about 0.854, which gives a length of about 0.92.
    QuatLerp(Make(0, 0, 0, 1), Make(0, 0, s, s), 0.5f, out);
    ExpectQuat(out, 0, 0, s / 2, (1 + s) / 2);  // length below 1: not renormalised
}

TEST(QuaternionTest, SlerpFollowsTheArcAndFallsBackForEqualInputs) {
    Quaternion out;
    const Quaternion a = Make(0.1f, 0.2f, 0.3f, 0.927362f);
    // The angle between equal inputs is zero, and the slerp formula divides by its sine.
    QuatSlerp(a, a, 0.3f, out);
    ExpectQuat(out, a.x, a.y, a.z, a.w);

    // Half way between identity and 90 degrees about z is 45 degrees.
    const float s = std::sqrt(0.5f);
    // The second input is 90 degrees about z with all signs turned, so the short arc needs a flip.
    QuatSlerp(Make(0, 0, 0, 1), Make(0, 0, -s, -s), 0.5f, out);
    ExpectQuat(out, 0, 0, std::sin(std::numbers::pi_v<float> / 8), std::cos(std::numbers::pi_v<float> / 8));
}

TEST(QuaternionTest, SmoothStepClampsAndEases) {
    struct Case {
        float t;
        float expected;
    };
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625 for t = 0.25.
    const Case cases[] = {{0.5f, 0.5f}, {0.25f, 0.15625f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SmoothStep(c.t), c.expected) << c.t;
}

}  // namespace
