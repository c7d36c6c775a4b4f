/*
 * Checks Vector3 with hand-worked values: conversions to and from homogeneous forms, arithmetic,
 * cross product, normalising, setters and indexing. Comparison is exact unless a result may round,
 * and one test depends on the very last bit of a division.
 */
#include "core/math/Vector3.h"

#include <gtest/gtest.h>

#include <string>

#include "core/math/Vector2.h"
#include "core/math/Vector4.h"
#include "tests/core/math/MathExpect.h"

namespace {

struct DropAxisCase {
    int dropAxis;
    Vector3 expected;
};

TEST(Vector3Test, ConversionsFromOtherVectors) {
    // Going up from two components fills in 1, which undoes the divide that Vector2 makes by z.
    // Coming down from four divides by w: (2, 4, 6, 2) becomes (1, 2, 3).
    EXPECT_EQ(Vector3(Vector2(4.0f, 5.0f)), Vector3(4.0f, 5.0f, 1.0f));
    EXPECT_EQ(Vector3(Vector2(4.0f, 5.0f), 6.0f), Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(Vector3(Vector4(2.0f, 4.0f, 6.0f, 2.0f)), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3(7.0f), Vector3(7.0f, 7.0f, 7.0f));
}

// Axis numbers outside 0 to 2 drop w, so -1 gives the same result as 3.
TEST(Vector3Test, DropsTheNamedAxisOfAVector4) {
    const Vector4 p(1.0f, 2.0f, 3.0f, 4.0f);
    const DropAxisCase cases[] = {
        {0, Vector3(2.0f, 3.0f, 4.0f)}, {1, Vector3(1.0f, 3.0f, 4.0f)}, {2, Vector3(1.0f, 2.0f, 4.0f)},
        {3, Vector3(1.0f, 2.0f, 3.0f)}, {-1, Vector3(1.0f, 2.0f, 3.0f)},
    };
    for (const DropAxisCase& c : cases) {
        SCOPED_TRACE(c.dropAxis);
        EXPECT_EQ(Vector3(p, c.dropAxis), c.expected);
    }
}

TEST(Vector3Test, CrossProductIsRightHanded) {
    EXPECT_EQ(CrossProduct(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f)), Vector3(0.0f, 0.0f, 1.0f));
    // Worked out: 2 * 6 - 3 * 5 = -3, 3 * 4 - 1 * 6 = 6 and 1 * 5 - 2 * 4 = -3. Swapped operands
    // would flip every sign.
    EXPECT_EQ(CrossProduct(Vector3(1.0f, 2.0f, 3.0f), Vector3(4.0f, 5.0f, 6.0f)), Vector3(-3.0f, 6.0f, -3.0f));
}

TEST(Vector3Test, ArithmeticAndComparison) {
    const Vector3 a(1.0f, 2.0f, 3.0f);
    const Vector3 b(4.0f, -5.0f, 6.0f);
    EXPECT_EQ(a + b, Vector3(5.0f, -3.0f, 9.0f));
    EXPECT_EQ(a - b, Vector3(-3.0f, 7.0f, -3.0f));
    EXPECT_EQ(-a, Vector3(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(a * 2.0f, Vector3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    // The dot product is 4 - 10 + 18 = 12.
    EXPECT_FLOAT_EQ(a * b, 12.0f);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == Vector3(1.0f, 2.0f, 3.5f));
    Vector3 c = a;
    c += b;
    c -= a;
    EXPECT_EQ(c, b);
    Vector3 first = a;
    Vector3 second = b;
    Swap(first, second);
    EXPECT_EQ(first, b);
    EXPECT_EQ(second, a);
}

TEST(Vector3Test, DivisionMultipliesByTheFloatReciprocal) {
    // 3 / 7 and 3 x (1 / 7) differ in the last bit in single precision.
    const float reciprocal = 1.0f / 7.0f;
    const float viaReciprocal = 3.0f * reciprocal;
    // This guards the test itself: if the two ways of dividing gave the same float, the checks
    // below could not tell them apart.
    ASSERT_NE(viaReciprocal, 3.0f / 7.0f);
    Vector3 v(3.0f);
    v /= 7.0f;
    EXPECT_EQ(v.x, viaReciprocal);
    EXPECT_EQ((Vector3(3.0f) / 7.0f).y, viaReciprocal);
}

TEST(Vector3Test, LengthNormalizeAndSetters) {
    Vector3 v;
    // A default-constructed vector is zero, not undefined.
    EXPECT_EQ(v, Vector3(0.0f, 0.0f, 0.0f));
    v.Set(0.0f, 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(v.LengthSquared(), 25.0f);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    mathexpect::ExpectNear(v.Normalize(), Vector3(0.0f, 0.6f, 0.8f));
    v.SetComponents(1.0f, 2.0f, 3.0f);
    v.SetX(9.0f);
    v.SetZ(8.0f);
    EXPECT_EQ(v.GetX(), 9.0f);
    EXPECT_EQ(v.GetY(), 2.0f);
    EXPECT_EQ(v.GetZ(), 8.0f);
}

TEST(Vector3Test, IndexReadsAndWritesComponents) {
    Vector3 v(1.0f, 2.0f, 3.0f);
    v[2] = 7.0f;
    const Vector3& view = v;
    EXPECT_EQ(view[0], 1.0f);
    EXPECT_EQ(view[1], 2.0f);
    EXPECT_EQ(v.z, 7.0f);
}

TEST(Vector3Test, IllegalIndexEndsTheProgramWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. It
    // catches an index check that negates or offsets the value.
    const int indices[] = {3, -1, -2147483647 - 1};
    for (int index : indices) {
        SCOPED_TRACE(index);
        const Vector3 v(1.0f, 2.0f, 3.0f);
        const std::string expected =
            "^Vector3 \\[\\] operator: illegal access; index = " + std::to_string(index) + "\n$";
        EXPECT_EXIT((void)v[index], testing::ExitedWithCode(1), expected);
    }
}

}  // namespace
