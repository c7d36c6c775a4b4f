/*
 * Tests Matrix33 as a 2D transform on points extended with a third coordinate of 1. Column vectors
 * stand on the right, so translation sits in the last column and the right-hand factor of a
 * product acts first. The remaining tests cover element arithmetic and the index check, which ends
 * the process.
 */
#include "core/math/Matrix33.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "tests/core/math/MathExpect.h"

namespace {

constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;

struct TransformCase {
    const char* name;
    Matrix33 matrix;
    Vector2 point;
    Vector2 expected;
};

// The rotation row takes (2, 1) relative to the centre (1, 1) as (1, 0), turns it to (0, 1) and
// adds the centre back: (1, 2). In the divide row (4, 6, 1) becomes (4, 6, 2), and dividing by the
// last coordinate gives (2, 3).
TEST(Matrix33Test, TransformsColumnVectors) {
    const TransformCase cases[] = {
        {"translation", Translation2D(Vector2(3.0f, 4.0f)), Vector2(1.0f, 2.0f), Vector2(4.0f, 6.0f)},
        {"scaling", Scaling2D(Vector2(2.0f, -3.0f)), Vector2(1.0f, 2.0f), Vector2(2.0f, -6.0f)},
        {"rotation about a centre", Rotation2D(Vector2(1.0f, 1.0f), HALF_PI), Vector2(2.0f, 1.0f),
         Vector2(1.0f, 2.0f)},
        {"centre stays", Rotation2D(Vector2(5.0f, -2.0f), 1.0f), Vector2(5.0f, -2.0f), Vector2(5.0f, -2.0f)},
        {"homogeneous divide", Matrix33(Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 2)), Vector2(4.0f, 6.0f),
         Vector2(2.0f, 3.0f)},
        // b acts first in a * b: scale, then translate.
        {"product order", Translation2D(Vector2(10.0f, 0.0f)) * Scaling2D(Vector2(2.0f, 2.0f)), Vector2(1.0f, 1.0f),
         Vector2(12.0f, 2.0f)},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        mathexpect::ExpectNear(c.matrix * c.point, c.expected);
    }
}

TEST(Matrix33Test, TranslationSitsInTheLastColumn) {
    const Matrix33 m = Translation2D(Vector2(3.0f, 4.0f));
    EXPECT_EQ(m[0][2], 3.0f);
    EXPECT_EQ(m[1][2], 4.0f);
    EXPECT_EQ(m[2], Vector3(0.0f, 0.0f, 1.0f));
}

TEST(Matrix33Test, RowVectorProductUsesTheTranspose) {
    const Matrix33 m(Vector3(1.0f, 2.0f, 0.0f), Vector3(3.0f, 4.0f, 0.0f), Vector3(5.0f, 6.0f, 1.0f));
    const Matrix33 before = m;
    // (1, 1, 1) times the rows: (1 + 3 + 5, 2 + 4 + 6, 1).
    mathexpect::ExpectNear(Vector2(1.0f, 1.0f) * m, Vector2(9.0f, 12.0f));
    EXPECT_EQ(Vector2(1.0f, 1.0f) * m, m.Transpose() * Vector2(1.0f, 1.0f));
    // Neither the row-vector product nor Transpose may alter the matrix itself.
    EXPECT_EQ(m, before);
}

// The elements go 2, 2 + 1 = 3, 3 x 2 = 6 and 6 / 3 = 2, values that float holds exactly.
TEST(Matrix33Test, ElementArithmeticAndIdentity) {
    Matrix33 m(2.0f);
    m += Matrix33(1.0f);
    m *= 2.0f;
    EXPECT_EQ(m, Matrix33(6.0f));
    m /= 3.0f;
    EXPECT_EQ(m, Matrix33(2.0f));
    EXPECT_EQ(-m + m, Matrix33(0.0f));
    m.SetIdentity();
    EXPECT_EQ(m, Identity2D());
    EXPECT_EQ(m * Translation2D(Vector2(1.0f, 2.0f)), Translation2D(Vector2(1.0f, 2.0f)));
}

TEST(Matrix33Test, IllegalIndexEndsTheProgramWithItsMessage) {
    // The threadsafe style starts the test program afresh for the child process instead of
    // continuing from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int indices[] = {3, -1};
    for (int index : indices) {
        SCOPED_TRACE(index);
        Matrix33 m = Identity2D();
        const std::string expected =
            "^Matrix33 \\[\\] operator: illegal access; index = " + std::to_string(index) + "\n$";
        // The statement runs in a child process, which must exit with code 1. The pattern is
        // anchored at both ends, so stray output around the message fails too.
        EXPECT_EXIT(m[index].x = 0.0f, testing::ExitedWithCode(1), expected);
    }
    // The row's own check reports a bad column.
    Matrix33 m = Identity2D();
    EXPECT_EXIT(m[0][3] = 0.0f, testing::ExitedWithCode(1), "^Vector3 \\[\\] operator: illegal access; index = 3\n$");
}

}  // namespace
