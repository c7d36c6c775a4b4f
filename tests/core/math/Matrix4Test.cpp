/*
 * Checks Matrix4 against hand-worked results in its two opposite conventions, which share one
 * storage layout. The operator algebra takes points as columns, so translation sits in the last
 * column and the right-hand factor acts first. PreTranslate, PreRotate, TransformPoint and
 * Multiply take points as rows, so translation sits in row 3 and the left-hand factor acts first.
 * A matrix built for one convention gives wrong points in the other. Exact comparison is used
 * where the arithmetic is exact, and ExpectNear where sines, cosines or divisions round.
 */
#include "core/math/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/core/math/MathExpect.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

struct PointCase {
    const char* name;
    Matrix4 matrix;
    Vector3 point;
    Vector3 expected;
};

// Rotation3D normalises the axis it is given in place, so it needs a variable it may change.
// Taking the axis by value supplies one, and callers can pass temporaries.
Matrix4 RotationAbout(Vector3 axis, float angle) { return Rotation3D(axis, angle); }

TEST(Matrix4Test, AlgebraUsesColumnVectors) {
    // Three rows worked through: the axis (0, 0, 2) has length 2 and must still give a pure
    // quarter turn. With Perspective3D(2), w becomes 8 / 2 = 4, so (4, 6, 8) ends as (1, 1.5, 2).
    // The viewport flips y, so y = 1 lands on the top edge, and it maps depth 0 to 0.5 and depth 1
    // to 1.
    const PointCase cases[] = {
        {"translation", Translation3D(Vector3(1.0f, 2.0f, 3.0f)), Vector3(0.0f), Vector3(1.0f, 2.0f, 3.0f)},
        {"scaling", Scaling3D(Vector3(2.0f, 3.0f, 4.0f)), Vector3(1.0f), Vector3(2.0f, 3.0f, 4.0f)},
        {"rotation about z", RotationAbout(Vector3(0.0f, 0.0f, 2.0f), PI / 2.0f), Vector3(1.0f, 0.0f, 0.0f),
         Vector3(0.0f, 1.0f, 0.0f)},
        {"rotation about x", RotationAbout(Vector3(1.0f, 0.0f, 0.0f), PI / 2.0f), Vector3(0.0f, 1.0f, 0.0f),
         Vector3(0.0f, 0.0f, 1.0f)},
        {"rotation about y", RotationAbout(Vector3(0.0f, 1.0f, 0.0f), PI / 2.0f), Vector3(0.0f, 0.0f, 1.0f),
         Vector3(1.0f, 0.0f, 0.0f)},
        // b acts first in a * b: scale, then translate.
        {"product order", Translation3D(Vector3(10.0f, 0.0f, 0.0f)) * Scaling3D(Vector3(2.0f)),
         Vector3(1.0f, 1.0f, 1.0f), Vector3(12.0f, 2.0f, 2.0f)},
        {"perspective divides by w", Perspective3D(2.0f), Vector3(4.0f, 6.0f, 8.0f), Vector3(1.0f, 1.5f, 2.0f)},
        {"viewport top left", Viewport3D(0.0f, 0.0f, 800.0f, 600.0f), Vector3(-1.0f, 1.0f, 0.0f),
         Vector3(0.0f, 0.0f, 0.5f)},
        {"viewport bottom right", Viewport3D(10.0f, 20.0f, 800.0f, 600.0f), Vector3(1.0f, -1.0f, 1.0f),
         Vector3(810.0f, 620.0f, 1.0f)},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        mathexpect::ExpectNear(c.matrix * c.point, c.expected);
    }
}

TEST(Matrix4Test, AlgebraTranslationSitsInTheLastColumn) {
    const Matrix4 m = Translation3D(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m[0][3], 1.0f);
    EXPECT_EQ(m[1][3], 2.0f);
    EXPECT_EQ(m[2][3], 3.0f);
    EXPECT_EQ(m[3], Vector4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(Matrix4Test, RotationNormalisesTheCallersAxis) {
    Vector3 axis(0.0f, 0.0f, 2.0f);
    // The result is dropped on purpose: the effect under test is the change to the argument.
    Rotation3D(axis, PI / 2.0f);
    EXPECT_EQ(axis, Vector3(0.0f, 0.0f, 1.0f));
}

// Each member call multiplies its transform on the right, so the call made last acts first on a
// column vector: (1, 1, 1) is scaled to (2, 2, 2) and then moved to (3, 4, 5).
TEST(Matrix4Test, MemberTransformsMultiplyOnTheRight) {
    Matrix4 m;
    m.SetIdentity();
    m.Translate(1.0f, 2.0f, 3.0f);
    m.Scale(2.0f, 2.0f, 2.0f);
    mathexpect::ExpectNear(m * Vector3(1.0f, 1.0f, 1.0f), Vector3(3.0f, 4.0f, 5.0f));

    Matrix4 rotated = Identity3D();
    rotated.RotateX(0.3f);
    rotated.RotateY(-1.1f);
    rotated.RotateZ(2.0f);
    // RotateX, RotateY, RotateZ in that order equal Rx * Ry * Rz, so the z turn reaches the point
    // first.
    const Matrix4 expected = RotationAbout(Vector3(1.0f, 0.0f, 0.0f), 0.3f) *
                             RotationAbout(Vector3(0.0f, 1.0f, 0.0f), -1.1f) *
                             RotationAbout(Vector3(0.0f, 0.0f, 1.0f), 2.0f);
    mathexpect::ExpectNear(rotated, expected);

    Matrix4 basis = Identity3D();
    // The three vectors become the columns of the basis, so the x unit vector maps to the first
    // and the z unit vector to the third.
    basis.ApplyBasis(Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f), Vector3(7.0f, 8.0f, 9.0f));
    mathexpect::ExpectNear(basis * Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 2.0f, 3.0f));
    mathexpect::ExpectNear(basis * Vector3(0.0f, 0.0f, 1.0f), Vector3(7.0f, 8.0f, 9.0f));
}

TEST(Matrix4Test, InverseUndoesTheTransform) {
    const Matrix4 translation = Translation3D(Vector3(1.0f, 2.0f, 3.0f));
    mathexpect::ExpectNear(translation.Inverse(), Translation3D(Vector3(-1.0f, -2.0f, -3.0f)));

    Matrix4 general = Identity3D();
    general.Translate(5.0f, -3.0f, 2.0f);
    general.RotateY(0.7f);
    general.Scale(2.0f, 0.5f, 3.0f);
    // A bottom row other than (0, 0, 0, 1) makes the matrix non-affine. An inverse that only
    // handled rotation, scale and translation would fail the two products below.
    general[3] = Vector4(0.1f, 0.0f, 0.2f, 1.0f);
    const Matrix4 before = general;
    mathexpect::ExpectNear(general * general.Inverse(), Identity3D());
    mathexpect::ExpectNear(general.Inverse() * general, Identity3D());
    EXPECT_EQ(general, before);
}

TEST(Matrix4Test, PerspectiveFovUsesTheShortPi) {
    const Matrix4 m = PerspectiveFov(90.0f, 2.0f, 1.0f, 10.0f);
    // The angle is in degrees and the conversion uses 3.14159, not the full constant. Half of 90
    // degrees then falls about 0.00000066 short of a quarter of pi, which lifts f about 0.0000013
    // above 1. That is why m[1][1] must be strictly greater than 1.
    const double f = 1.0 / std::tan(90.0 * 3.14159 / 180.0 / 2.0);
    EXPECT_NEAR(m[1][1], f, 1e-6);
    EXPECT_GT(m[1][1], 1.0f);
    EXPECT_NEAR(m[0][0], f / 2.0, 1e-6);
    // With near 1 and far 10 the depth terms are (10 + 1) / (1 - 10) and 2 * 10 * 1 / (1 - 10).
    EXPECT_FLOAT_EQ(m[2][2], 11.0f / -9.0f);
    EXPECT_FLOAT_EQ(m[2][3], 20.0f / -9.0f);
    EXPECT_EQ(m[3], Vector4(0.0f, 0.0f, -1.0f, 0.0f));
}

TEST(Matrix4Test, RowVectorProductsUseTheTranspose) {
    Matrix4 m = Identity3D();
    m.Translate(1.0f, 2.0f, 3.0f);
    m.RotateZ(0.5f);
    const Vector4 p(1.0f, -2.0f, 3.0f, 1.0f);
    mathexpect::ExpectNear(p * m, m.Transpose() * p);
    // The conversion to Vector3 divides by w, which is not 1 here: the last column of m is (1, 2,
    // 3, 1), so w = 1 - 4 + 9 + 1 = 7. The product on the left must do the same division.
    mathexpect::ExpectNear(Vector3(1.0f, -2.0f, 3.0f) * m, Vector3(m.Transpose() * p));
}

TEST(Matrix4Test, RendererOperationsUseRowVectors) {
    Matrix4 m;
    m.Identity();
    m.PreTranslate(10.0f, 20.0f, 30.0f);
    Vector3 out;
    EXPECT_EQ(&m.TransformPoint(out, 1.0f, 2.0f, 3.0f), &out);
    EXPECT_EQ(out, Vector3(11.0f, 22.0f, 33.0f));
    // The same storage holds the translation in row 3, where the algebra
    // keeps it in the last column.
    EXPECT_EQ(m[3], Vector4(10.0f, 20.0f, 30.0f, 1.0f));
    EXPECT_EQ(m[0], Vector4(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(Matrix4Test, PreRotateTurnsBeforeTheExistingTranslation) {
    Matrix4 m;
    m.Identity();
    m.PreTranslate(10.0f, 0.0f, 0.0f);
    // The turn goes in front of the stored translation: (1, 0, 0) becomes (0, 1, 0) and then moves
    // to (10, 1, 0). The other order would give (0, 11, 0).
    m.PreRotate(PI / 2.0f);
    Vector3 out;
    m.TransformPoint(out, 1.0f, 0.0f, 0.0f);
    mathexpect::ExpectNear(out, Vector3(10.0f, 1.0f, 0.0f));
}

TEST(Matrix4Test, MultiplyComposesRowVectorTransformsInOrderAndMayAlias) {
    Matrix4 a;
    a.Identity();
    a.PreRotate(0.4f);
    a.PreTranslate(1.0f, 2.0f, 3.0f);
    Matrix4 b;
    b.Identity();
    b.PreTranslate(-5.0f, 0.5f, 7.0f);
    b.PreRotate(1.3f);

    Matrix4 product;
    EXPECT_EQ(&a.Multiply(product, b), &product);
    // A point through a * b is the point through a, then through b.
    Vector3 viaProduct;
    product.TransformPoint(viaProduct, 2.0f, -1.0f, 4.0f);
    Vector3 viaA;
    a.TransformPoint(viaA, 2.0f, -1.0f, 4.0f);
    Vector3 viaBoth;
    b.TransformPoint(viaBoth, viaA.x, viaA.y, viaA.z);
    mathexpect::ExpectNear(viaProduct, viaBoth, 1e-4f);

    // The output may be the left operand or, further down, the right one. Writing elements before
    // all inputs are read would spoil the later sums, so both results must equal the separate
    // product exactly.
    Matrix4 intoSelf = a;
    intoSelf.Multiply(intoSelf, b);
    EXPECT_EQ(intoSelf, product);
    Matrix4 intoOperand = b;
    a.Multiply(intoOperand, intoOperand);
    EXPECT_EQ(intoOperand, product);
}

TEST(Matrix4Test, ElementArithmetic) {
    Matrix4 m(1.0f);
    m -= Matrix4(3.0f);
    EXPECT_EQ(m, Matrix4(-2.0f));
    EXPECT_EQ(m / 2.0f, Matrix4(-1.0f));
    EXPECT_EQ(0.5f * m, Matrix4(-1.0f));
    m.Apply([](float value) { return value * value; });
    EXPECT_EQ(m, Matrix4(4.0f));
    Matrix4 other = Identity3D();
    Swap(m, other);
    EXPECT_EQ(m, Identity3D());
    EXPECT_EQ(other, Matrix4(4.0f));
}

TEST(Matrix4Test, IllegalIndexEndsTheProgramWithItsMessage) {
    // The threadsafe style runs the test binary again for the child process. Googletest restores
    // its flags after each test, so each death test sets this itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int indices[] = {4, -1};
    for (int index : indices) {
        SCOPED_TRACE(index);
        const Matrix4 m = Identity3D();
        // The pattern is anchored at both ends, so the message must be all that the child writes
        // to stderr.
        const std::string expected =
            "^Matrix4 \\[\\] operator: illegal access; index = " + std::to_string(index) + "\n$";
        EXPECT_EXIT((void)m[index], testing::ExitedWithCode(1), expected);
    }
}

}  // namespace
