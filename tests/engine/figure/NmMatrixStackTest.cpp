/*
 * Checks a fixed-size stack of matrices whose top is edited in place. Two tests use a local stack
 * to pin down the copy made by a push and the refusal at both ends. The last one borrows the stack
 * shared by the program, composes a part on it and puts the old top back, so that later users find
 * it as it was.
 */
#include "engine/figure/NmMatrixStack.h"

#include <gtest/gtest.h>

#include "engine/figure/NmPart.h"

namespace {

TEST(NmMatrixStackTest, StartsAtAnIdentityAndPushCopiesTheTop) {
    NmMatrixStack stack;
    NmMatrix identity;
    identity.SetIdentity();
    EXPECT_EQ(stack.Depth(), 0);
    EXPECT_TRUE(stack.Top().Equals(identity));

    stack.Top().Translate(1.0f, 2.0f, 3.0f);
    ASSERT_TRUE(stack.Push());
    EXPECT_EQ(stack.Top().m[3], 1.0f);
    stack.Top().Translate(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(stack.Top().m[3], 11.0f);
    ASSERT_TRUE(stack.Pop());
    EXPECT_EQ(stack.Top().m[3], 1.0f);  // the slot below was not touched
}

TEST(NmMatrixStackTest, RefusesToPushPastThirtyTwoSlotsOrPopBelowTheFirst) {
    NmMatrixStack stack;
    EXPECT_FALSE(stack.Pop());
    // Depth is 0 with the first slot in use, so 32 slots leave room for 31 pushes.
    for (int i = 0; i < NmMatrixStack::SLOT_COUNT - 1; ++i) ASSERT_TRUE(stack.Push()) << i;
    EXPECT_EQ(stack.Depth(), 31);
    EXPECT_FALSE(stack.Push());
    EXPECT_EQ(stack.Depth(), 31);
}

TEST(NmMatrixStackTest, PartsComposeTheirMatricesOnTheProgramsStack) {
    // Between pose updates the program's stack rests at its first slot.
    NmMatrixStack& stack = GetMatrixStack();
    EXPECT_EQ(stack.Depth(), 0);
    const NmMatrix saved = stack.Top();
    stack.Top().SetIdentity();
    stack.Top().Translate(5.0f, 0.0f, 0.0f);
    NmPart part(7u);
    part.GetMatrix().SetIdentity();
    part.GetMatrix().Translate(0.0f, 2.0f, 0.0f);
    // Each move has an axis of its own, so a wrong value tells which matrix was lost.
    NmMatrix figure;
    figure.SetIdentity();
    figure.Translate(0.0f, 0.0f, 3.0f);
    part.ComposeWorldMatrix(figure);
    stack.Top() = saved;
    EXPECT_EQ(part.GetMatrix().m[3], 5.0f);
    EXPECT_EQ(part.GetMatrix().m[7], 2.0f);
    EXPECT_EQ(part.GetMatrix().m[11], 3.0f);
}

}  // namespace
