/*
 * Pins down the conventions of a 4x4 matrix by sending points through it. The sixteen floats lie
 * row by row, points count as columns, and each new transform multiplies on the right. Every test
 * starts from an identity, and results that pass through sine and cosine are compared within a
 * small tolerance.
 */
#include "engine/figure/NmMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

NmMatrix Identity() {
    NmMatrix m;
    m.SetIdentity();
    return m;
}

void ExpectPoint(const float got[3], float x, float y, float z) {
    EXPECT_NEAR(got[0], x, 1e-5f);
    EXPECT_NEAR(got[1], y, 1e-5f);
    EXPECT_NEAR(got[2], z, 1e-5f);
}

TEST(NmMatrixTest, TranslateThenRotateComposesOnTheRight) {
    NmMatrix m = Identity();
    m.Translate(1.0f, 2.0f, 3.0f);
    float out[3];
    m.TransformPoint(0.0f, 0.0f, 0.0f, out);
    ExpectPoint(out, 1.0f, 2.0f, 3.0f);

    // The rotation applies first to the point, then the translation.
    m.RotateZ(kHalfPi);
    const float in[3] = {1.0f, 0.0f, 0.0f};
    m.TransformPoint(in, out);
    ExpectPoint(out, 1.0f, 3.0f, 3.0f);
    // A vector has no place, so the translation is left out and only the turn from +x to +y
    // remains.
    m.TransformVector(in, out);
    ExpectPoint(out, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(m.m[12], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
}

TEST(NmMatrixTest, RotationsAreRightHandedForColumnVectors) {
    struct Case {
        void (NmMatrix::*rotate)(float);
        float in[3];
        float out[3];
    };
    const Case cases[] = {
        {&NmMatrix::RotateX, {0, 1, 0}, {0, 0, 1}},
        {&NmMatrix::RotateY, {0, 0, 1}, {1, 0, 0}},
        {&NmMatrix::RotateZ, {1, 0, 0}, {0, 1, 0}},
    };
    // A quarter turn carries y to z, z to x and x to y; a wrong sign would give the negative axis.
    for (const Case& c : cases) {
        NmMatrix m = Identity();
        (m.*c.rotate)(kHalfPi);
        float out[3];
        m.TransformPoint(c.in, out);
        ExpectPoint(out, c.out[0], c.out[1], c.out[2]);
    }
}

TEST(NmMatrixTest, MultiplyAffineKeepsRowThreeAndReturnsTheArgument) {
    NmMatrix a = Identity();
    a.Translate(5.0f, 0.0f, 0.0f);
    // A full 4x4 product would put 7 * cos(90 degrees), about 0, here, so the 7 shows that the row
    // is skipped.
    a.m[12] = 7.0f;  // row 3 is never touched
    NmMatrix b = Identity();
    b.RotateZ(kHalfPi);
    b.Translate(0.0f, 2.0f, 0.0f);
    const NmMatrix& returned = a.MultiplyAffine(b);
    EXPECT_EQ(&returned, &b);
    EXPECT_EQ(a.m[12], 7.0f);
    float out[3];
    a.TransformPoint(1.0f, 0.0f, 0.0f, out);
    // b: rotate (1,0,0) to (0,1,0), translate by Rz*(0,2,0) = (-2,0,0); then a adds 5 in x.
    ExpectPoint(out, 3.0f, 1.0f, 0.0f);
}

TEST(NmMatrixTest, InvertGivesTheInverseOfAnAffineMatrix) {
    NmMatrix m = Identity();
    m.Translate(3.0f, -4.0f, 10.0f);
    m.RotateX(0.3f);
    m.RotateY(-1.1f);
    m.RotateZ(2.0f);
    NmMatrix inverse;
    // Invert works in place, so the original is kept for the way there.
    inverse.CopyFrom(m);
    ASSERT_TRUE(inverse.Invert());
    const float p[3] = {1.5f, -2.0f, 7.0f};
    float there[3];
    float back[3];
    m.TransformPoint(p, there);
    inverse.TransformPoint(there, back);
    ExpectPoint(back, p[0], p[1], p[2]);
    EXPECT_NEAR(inverse.m[15], 1.0f, 1e-6f);
}

TEST(NmMatrixTest, SingularMatricesStayUnchanged) {
    NmMatrix zeroRow = Identity();
    zeroRow.Translate(1.0f, 2.0f, 3.0f);
    // Three ways to a zero determinant: a row of zeros, row 1 equal to row 0, and nothing but
    // zeros.
    zeroRow.m[4] = zeroRow.m[5] = zeroRow.m[6] = zeroRow.m[7] = 0.0f;
    NmMatrix twoEqualRows = Identity();
    twoEqualRows.m[4] = 1.0f;
    twoEqualRows.m[5] = 0.0f;
    NmMatrix allZero = Identity();
    for (float& f : allZero.m) f = 0.0f;
    for (NmMatrix* m : {&zeroRow, &twoEqualRows, &allZero}) {
        NmMatrix before;
        // Invert must not leave a half-finished result behind when it returns false.
        m->CopyTo(before);
        EXPECT_FALSE(m->Invert());
        EXPECT_TRUE(m->Equals(before));
    }
}

TEST(NmMatrixTest, EqualsComparesAllSixteenFloats) {
    NmMatrix a = Identity();
    NmMatrix b = Identity();
    EXPECT_TRUE(a.Equals(b));
    // The comparison is exact: even 1e-7, in the row that affine code skips, makes the matrices
    // differ.
    b.m[14] = 1e-7f;
    EXPECT_FALSE(a.Equals(b));
}

}  // namespace
