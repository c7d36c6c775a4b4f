/*
 * Drives a HeadlessForm through clicks, positions, idle calls and label texts without a window.
 * Components are known by integer handles, with -1 for a failed add, and each hangs on a panel
 * whose visibility it shares.
 */
#include "platform/form/HeadlessForm.h"

#include <gtest/gtest.h>

namespace {

TEST(HeadlessFormTest, ButtonsAnswerOnlyWhileShown) {
    platform::HeadlessForm form;
    int clicks = 0;
    const int panel = form.AddPanel({0, 0, 100, 100});
    const int button = form.AddButton(panel, {10, 10, 50, 20}, [&] { ++clicks; });
    EXPECT_TRUE(form.Click(button));
    form.SetVisible(panel, false);
    EXPECT_FALSE(form.IsVisible(button));
    EXPECT_FALSE(form.Click(button));
    form.SetVisible(panel, true);
    // The panel is shown again first, so only Terminate can be the reason for the refused click.
    form.Terminate();
    EXPECT_FALSE(form.Click(button));
    EXPECT_EQ(clicks, 1);
    // Components need a panel; handles of another kind are ignored.
    EXPECT_EQ(form.AddLabel(button, 0, 0, {}), -1);
    EXPECT_EQ(form.AddButton(-1, {}, [] {}), -1);
    EXPECT_FALSE(form.Click(panel));
}

TEST(HeadlessFormTest, ProgressStaysInsideItsRangeAndIdleRunsUntilDone) {
    platform::HeadlessForm form;
    const int bar = form.AddProgressBar(form.AddPanel({0, 0, 100, 100}), {0, 0, 90, 10}, 0, 100);
    form.SetPosition(bar, 140);
    EXPECT_EQ(form.GetPosition(bar), 100);
    form.SetPosition(bar, -5);
    EXPECT_EQ(form.GetPosition(bar), 0);
    int calls = 0;
    // Returning true means done: Run stops after the third call. RunIdle(2) then makes two more, 4
    // and 5, though both return false.
    form.SetIdleHandler([&] { return ++calls == 3; });
    form.Run();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(form.RunIdle(2), 2);
    EXPECT_EQ(calls, 5);
}

TEST(HeadlessFormTest, LabelsTakeTheirTextsSizeUntilTheyWrap) {
    platform::HeadlessForm form;
    const int label = form.AddLabel(form.AddPanel({0, 0, 400, 300}), 5, 5, {"serif", 20, true});
    form.SetText(label, "0123456789");
    EXPECT_EQ(form.GetBounds(label).width, 100);
    EXPECT_EQ(form.GetBounds(label).height, 25);
    form.SetWidth(label, 40);
    EXPECT_EQ(form.GetBounds(label).width, 100);
    form.SetWordWrap(label, true);
    EXPECT_EQ(form.GetBounds(label).width, 40);
    // A width of 40 holds four characters, so ten need three lines: 4 + 4 + 2.
    EXPECT_EQ(form.GetBounds(label).height, 3 * 25);
}

}  // namespace
