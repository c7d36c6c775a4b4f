/*
 * Checks that Vector4 gives w the same treatment as the other components in arithmetic, comparison
 * and indexing, and that w defaults to 1 when only three components are given.
 */
#include "core/math/Vector4.h"

#include <gtest/gtest.h>

#include <string>

#include "core/math/Vector3.h"

namespace {

TEST(Vector4Test, ThreeComponentsMakeAPoint) {
    EXPECT_EQ(Vector4(1.0f, 2.0f, 3.0f), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(Vector4(Vector3(1.0f, 2.0f, 3.0f)), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    // An explicit w of 0 replaces the default of 1, so a translation in a matrix would not move
    // this vector.
    EXPECT_EQ(Vector4(Vector3(1.0f, 2.0f, 3.0f), 0.0f), Vector4(1.0f, 2.0f, 3.0f, 0.0f));
    EXPECT_EQ(Vector4(2.0f), Vector4(2.0f, 2.0f, 2.0f, 2.0f));
}

TEST(Vector4Test, ArithmeticCoversW) {
    const Vector4 a(1.0f, 2.0f, 3.0f, 4.0f);
    const Vector4 b(5.0f, 6.0f, 7.0f, 8.0f);
    EXPECT_EQ(a + b, Vector4(6.0f, 8.0f, 10.0f, 12.0f));
    EXPECT_EQ(b - a, Vector4(4.0f, 4.0f, 4.0f, 4.0f));
    EXPECT_EQ(a * 2.0f, Vector4(2.0f, 4.0f, 6.0f, 8.0f));
    // 5 + 12 + 21 + 32 = 70; leaving out w would give 38.
    EXPECT_FLOAT_EQ(a * b, 70.0f);
    EXPECT_FLOAT_EQ(a.LengthSquared(), 30.0f);
    EXPECT_EQ(Min(a, Vector4(0.0f, 9.0f, 3.0f, -4.0f)), Vector4(0.0f, 2.0f, 3.0f, -4.0f));
    EXPECT_EQ(Max(a, Vector4(0.0f, 9.0f, 3.0f, -4.0f)), Vector4(1.0f, 9.0f, 3.0f, 4.0f));
    EXPECT_EQ(Prod(a, b), Vector4(5.0f, 12.0f, 21.0f, 32.0f));
    Vector4 c = a;
    c.SetW(-1.0f);
    // Only w differs here, so the comparison must include it.
    EXPECT_NE(c, a);
    c.Set(4.0f, 3.0f, 2.0f, 1.0f);
    EXPECT_EQ(c[3], 1.0f);
    EXPECT_EQ(c[0], 4.0f);
}

TEST(Vector4Test, IllegalIndexEndsTheProgramWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int indices[] = {4, -1};
    for (int index : indices) {
        SCOPED_TRACE(index);
        Vector4 v(1.0f, 2.0f, 3.0f, 4.0f);
        const std::string expected =
            "^Vector4 \\[\\] operator: illegal access; index = " + std::to_string(index) + "\n$";
        // The index is checked inside the operator, so the program ends before the assignment can
        // write.
        EXPECT_EXIT(v[index] = 0.0f, testing::ExitedWithCode(1), expected);
    }
}

}  // namespace
