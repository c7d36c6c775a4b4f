/*
 * Checks Vector2 with small hand-worked values: its conversions from Vector3, the component-wise
 * helpers, products, indexing and normalising. Each test stands alone, and the cases at the edges
 * fix what happens on ties and on axis numbers or indices out of range.
 */
#include "core/math/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/math/Vector3.h"
#include "tests/core/math/MathExpect.h"

namespace {

struct DropAxisCase {
    int dropAxis;
    Vector2 expected;
};

// The two remaining components keep their order. An axis other than 0 or 1 drops z, which 5 and -1
// show, so a bad axis number is not an error here.
TEST(Vector2Test, DropsTheNamedAxisOfAVector3) {
    const Vector3 p(1.0f, 2.0f, 3.0f);
    const DropAxisCase cases[] = {
        {0, Vector2(2.0f, 3.0f)}, {1, Vector2(1.0f, 3.0f)}, {2, Vector2(1.0f, 2.0f)},
        {5, Vector2(1.0f, 2.0f)}, {-1, Vector2(1.0f, 2.0f)},
    };
    for (const DropAxisCase& c : cases) {
        SCOPED_TRACE(c.dropAxis);
        EXPECT_EQ(Vector2(p, c.dropAxis), c.expected);
    }
}

// The one-argument conversion treats z as the homogeneous weight: (2, 4, 2) gives (2 / 2, 4 / 2).
TEST(Vector2Test, HomogeneousVector3IsDividedByZ) {
    EXPECT_EQ(Vector2(Vector3(2.0f, 4.0f, 2.0f)), Vector2(1.0f, 2.0f));
}

TEST(Vector2Test, MinMaxProdAndDot) {
    const Vector2 a(1.0f, 5.0f);
    const Vector2 b(3.0f, 2.0f);
    EXPECT_EQ(Min(a, b), Vector2(1.0f, 2.0f));
    EXPECT_EQ(Max(a, b), Vector2(3.0f, 5.0f));
    EXPECT_EQ(Prod(Vector2(1.0f, 2.0f), Vector2(3.0f, 4.0f)), Vector2(3.0f, 8.0f));
    // Between two vectors * is the dot product, 1 * 3 + 2 * 4 = 11, while Prod multiplies
    // component by component.
    EXPECT_FLOAT_EQ(Vector2(1.0f, 2.0f) * Vector2(3.0f, 4.0f), 11.0f);
}

TEST(Vector2Test, MinAndMaxTakeTheSecondOperandOnATie) {
    // 0 and -0 compare equal, so only the sign shows which operand won.
    const Vector2 plusZero(0.0f, 0.0f);
    const Vector2 minusZero(-0.0f, -0.0f);
    EXPECT_TRUE(std::signbit(Min(plusZero, minusZero).x));
    EXPECT_TRUE(std::signbit(Max(plusZero, minusZero).y));
    EXPECT_FALSE(std::signbit(Min(minusZero, plusZero).x));
    EXPECT_FALSE(std::signbit(Max(minusZero, plusZero).y));
}

TEST(Vector2Test, CrossProductIsTheZOnlyVector3) {
    // The z component is 2 * 5 - 3 * 4 = -2.
    EXPECT_EQ(CrossProduct(Vector2(2.0f, 3.0f), Vector2(4.0f, 5.0f)), Vector3(0.0f, 0.0f, -2.0f));
}

TEST(Vector2Test, IndexReadsAndWritesComponents) {
    Vector2 v(1.0f, 2.0f);
    v[1] = 7.0f;
    const Vector2& view = v;
    EXPECT_EQ(view[0], 1.0f);
    EXPECT_EQ(v.y, 7.0f);
}

TEST(Vector2Test, NormalizeAndApply) {
    Vector2 v(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    EXPECT_FLOAT_EQ(v.Norm(), 5.0f);
    mathexpect::ExpectNear(v.Normalize(), Vector2(0.6f, 0.8f));
    Vector2 w(-2.0f, 3.0f);
    w.Apply([](float value) { return value * value; });
    EXPECT_EQ(w, Vector2(4.0f, 9.0f));
}

TEST(Vector2Test, IllegalIndexEndsTheProgramWithItsMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 2 is the first index past the end, and -1 shows that negative indices are refused too.
    const int indices[] = {2, -1, 1000};
    for (int index : indices) {
        SCOPED_TRACE(index);
        Vector2 v(1.0f, 2.0f);
        const std::string expected =
            "^Vector2 \\[\\] operator: illegal access; index = " + std::to_string(index) + "\n$";
        EXPECT_EXIT(v[index] = 0.0f, testing::ExitedWithCode(1), expected);
    }
}

}  // namespace
