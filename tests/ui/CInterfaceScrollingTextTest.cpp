/*
 * Checks a text box that scrolls its label a line at a time with two arrow buttons. The fixture
 * builds the box through the manager and reaches its label and buttons by the ids it hands out.
 * Clicks are played as mouse input over several frames, and the label's position shows how far the
 * text has moved.
 */
#include "ui/CInterfaceScrollingText.h"

#include <gtest/gtest.h>

#include "tests/ui/InterfaceTest.h"
#include "ui/cInterfaceString.h"

namespace {

class CInterfaceScrollingTextTest : public uitest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        // Lines 12 pixels high.
        UseFont(forge::BuildBlockFont("abcdefghij", 10, 12));
    }
    int32_t AddText(const char* text) {
        // The window is 74 high from y 408, so it ends at 482. The 16 pixel arrows stand right of
        // it, up at 408 and down at 466, level with its two ends.
        return Show(Manager().AddScrollingText(text, 0, 100, 408, 200, 74, "up.bmp", "up_on.bmp", 310, 408, "down.bmp",
                                               "down_on.bmp", 310, 466, 16, 16));
    }
    CInterfaceScrollingText& Text(int32_t id) {
        // Only for the id of a live scrolling text: any other id gives a null pointer here.
        return *dynamic_cast<CInterfaceScrollingText*>(Manager().GetObject(id));
    }
    cInterfaceString& Label(int32_t id) {
        return *dynamic_cast<cInterfaceString*>(Manager().GetObject(Text(id).GetTextLabelId()));
    }
    // A click on an arrow, and the update in which the text reads it.
    void ClickArrow(int32_t x, int32_t y) {
        LeftPress(x, y);
        Frame();
        LeftRelease(x, y);
        Frame();
        Frame();
    }
};

TEST_F(CInterfaceScrollingTextTest, ALongTextScrollsLineByLineUntilItsEndsAreInside) {
    const int32_t id = AddText("a\nb\nc\nd\ne\nf\ng\nh\ni\nj");
    // Ten lines of 12 and 2 more pixels; the three lines of the short text give 38 in the same
    // way.
    ASSERT_EQ(Label(id).GetHeight(), 122);
    EXPECT_EQ(Label(id).GetClipRect().bottom, 482);
    for (int32_t step = 1; step <= 5; ++step) {
        ClickArrow(315, 470);
        // The text is 122 - 74 = 48 pixels too long, which is four steps of 12. The fifth click
        // must leave it at 360.
        EXPECT_EQ(Label(id).GetY(), 408 - 12 * std::min(step, 4)) << step;
    }
    EXPECT_EQ(Label(id).GetY() + Label(id).GetHeight(), 482);
    EXPECT_EQ(Label(id).GetDestRect().top, 360);
    for (int32_t step = 1; step <= 5; ++step) ClickArrow(315, 412);
    EXPECT_EQ(Label(id).GetY(), 408);
}

TEST_F(CInterfaceScrollingTextTest, AShortTextStaysAndHidingHidesItsParts) {
    const int32_t id = AddText("a\nb\nc");
    EXPECT_EQ(Label(id).GetHeight(), 38);
    // 38 pixels fit in the window's 74, so neither arrow may move the label.
    ClickArrow(315, 470);
    ClickArrow(315, 412);
    EXPECT_EQ(Label(id).GetY(), 408);
    Manager().ShowObject(id, false);
    EXPECT_FALSE(Label(id).IsVisible());
    EXPECT_FALSE(Manager().GetObject(Text(id).GetUpButtonId())->IsVisible());
    Manager().ShowObject(id, true);
    EXPECT_TRUE(Manager().GetObject(Text(id).GetDownButtonId())->IsVisible());
    // Removing the scrolling text removes its three parts.
    const int32_t label = Text(id).GetTextLabelId();
    const int32_t up = Text(id).GetUpButtonId();
    // The ids are read before this call, since Text(id) can't be used once the object is gone.
    Manager().RemoveObject(id);
    EXPECT_EQ(Manager().GetObject(label), nullptr);
    EXPECT_EQ(Manager().GetObject(up), nullptr);
}

}  // namespace
