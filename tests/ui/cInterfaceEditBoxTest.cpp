/*
 * Drives an edit box through text changes, draws and clicks and reads back its line breaks,
 * cut-off, caret and pixels. Draw does the layout, so the layout tests draw after SetText before
 * they look. SetText in turn answers from the cut-off the last draw found, which makes the order
 * of the two calls matter.
 */
#include "ui/cInterfaceEditBox.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/ui/InterfaceTest.h"

namespace {

constexpr int32_t OWNER_TYPE = ADDRESS_TALK_WINDOW;

class cInterfaceEditBoxTest : public uitest::InterfaceTest {
protected:
    // A box at (100, 200) whose text area starts 5 pixels in.
    cInterfaceEditBox& AddBox(int32_t areaWidth, int32_t areaHeight) {
        // The box is 10 pixels larger than its text area each way, which puts the area's corner at
        // (105, 205).
        const int32_t id = Manager().AddEditBox(WIDGET_IDLE, areaWidth + 10, areaHeight + 10, 5, 5, areaWidth,
                                                areaHeight, 0, 100, 200, 0, 0, 800, 600, 0);
        Show(id);
        return *dynamic_cast<cInterfaceEditBox*>(Manager().GetObject(id));
    }
};

TEST_F(cInterfaceEditBoxTest, ATextWrapsAtARememberedSpaceAndKeepsTheBreak) {
    // 100 pixels hold ten 10-pixel glyphs: "abcd efgh " fills them.
    cInterfaceEditBox& box = AddBox(100, 26);
    EXPECT_TRUE(box.SetText("abcd efgh ijk"));
    box.SetFocus(true);
    box.Draw();
    // Index 9 is the space after "efgh". The three glyphs of "ijk" go to the second row: caret x 3
    // * 10, y one row of 13.
    EXPECT_EQ(box.GetLineBreak(0), 9);
    EXPECT_EQ(box.GetLineBreak(1), -1);
    EXPECT_EQ(box.GetCutOffIndex(), -1);
    EXPECT_EQ(box.GetCaretX(), 30);
    EXPECT_EQ(box.GetCaretY(), 13);
    box.Draw();  // the remembered break holds in the next draw
    EXPECT_EQ(box.GetLineBreak(0), 9);
    EXPECT_EQ(box.GetCaretX(), 30);
    // Deleting back before the break forgets it.
    EXPECT_TRUE(box.SetText("abcd efgh"));
    box.Draw();
    EXPECT_EQ(box.GetLineBreak(0), -1);
    EXPECT_EQ(box.GetCaretY(), 0);
}

TEST_F(cInterfaceEditBoxTest, ATextThatLeavesTheAreaIsCutAndTheNextSetTextReportsIt) {
    cInterfaceEditBox& box = AddBox(100, 13);
    EXPECT_TRUE(box.SetText("abcd efgh ijk"));
    box.Draw();
    // One row of 13 pixels fits, so "i" at index 10 is the first character left out. The next
    // SetText fails and keeps the ten before it.
    EXPECT_EQ(box.GetCutOffIndex(), 10);
    EXPECT_FALSE(box.SetText("abcd efgh ijkl"));
    EXPECT_STREQ(box.GetText(), "abcd efgh ");
    // A shorter text clears a cut-off beyond its end.
    EXPECT_FALSE(box.SetText("abcd"));
    box.Draw();
    EXPECT_EQ(box.GetCutOffIndex(), -1);
    EXPECT_TRUE(box.SetText("abcde"));
    EXPECT_TRUE(box.SetText(nullptr));
    EXPECT_STREQ(box.GetText(), "abcde");
}

TEST_F(cInterfaceEditBoxTest, AFirstWordLongerThanTheAreaWrapsBetweenItsCharacters) {
    cInterfaceEditBox& box = AddBox(100, 26);
    box.SetText("abcdefghijklm");
    box.Draw();
    // Without a space there is no break to remember; ten glyphs fill the first row and three stand
    // on the second.
    EXPECT_EQ(box.GetLineBreak(0), -1);
    EXPECT_EQ(box.GetCaretX(), 30);
    EXPECT_EQ(box.GetCaretY(), 13);
}

TEST_F(cInterfaceEditBoxTest, SingleLineModeShowsTheRightEndOfALongText) {
    cInterfaceEditBox& box = AddBox(200, 13);
    box.SetSingleLine(true);
    box.SetText(std::string(30, 'x').c_str());
    FillScreen(0);
    box.Draw();
    // Thirty glyphs take 300 pixels of an area of 200. The text ends at the caret, 2 pixels before
    // the right edge, and its start is clipped.
    EXPECT_EQ(box.GetCaretX(), 198);
    const int32_t area = 105;
    EXPECT_EQ(Pixel(area + 197, 210), 0xFFFF);
    EXPECT_EQ(Pixel(area + 198, 210), 0);
    EXPECT_EQ(Pixel(area + 2, 210), 0xFFFF);
    // A text that fits is laid out from the left.
    box.SetText("xy");
    FillScreen(0);
    box.Draw();
    EXPECT_EQ(Pixel(area, 210), 0xFFFF);
    EXPECT_EQ(box.GetCaretX(), 20);
}

TEST_F(cInterfaceEditBoxTest, AClickOnTheBoxGivesTheFocusAndPostsOnlyWithAMessageCode) {
    cInterfaceEditBox& box = AddBox(100, 13);
    box.SetOwner(0, OWNER_TYPE);
    LeftPress(110, 205);
    Frame();
    // A click needs both press and release on the box; let go elsewhere, it gives no focus.
    LeftRelease(400, 400);
    Frame();
    EXPECT_FALSE(box.HasFocus());
    EXPECT_EQ(queue_.GetCount(), 0);
    // Without a code nobody listens: the click only gives the focus, and no
    // message of code 0 sits in the queue.
    LeftPress(110, 205);
    Frame();
    LeftRelease(110, 205);
    Frame();
    EXPECT_TRUE(box.HasFocus());
    EXPECT_EQ(queue_.GetCount(), 0);
    box.SetMessageCode(GAMEMESSAGE_EDIT_CLICKED);
    LeftPress(110, 205);
    Frame();
    LeftRelease(110, 205);
    Frame();
    ASSERT_EQ(queue_.GetCount(), 1);
    sGameMessage message;
    EXPECT_EQ(queue_.GetMessage(message, OWNER_TYPE, 0), GAMEMESSAGE_EDIT_CLICKED);
    EXPECT_EQ(message.senderId, box.GetId());
}

TEST_F(cInterfaceEditBoxTest, TheCaretBlinksByEightEverySixteenMilliseconds) {
    cInterfaceEditBox& box = AddBox(100, 13);
    box.SetText("");
    box.SetFocus(true);
    // The alpha is read before each draw, so the loop sees the start value 0 and leaves 32 behind.
    for (int32_t alpha : {0, 8, 16, 24}) {
        EXPECT_EQ(box.GetCaretAlpha(), alpha);
        Advance(16);
        box.Draw();
    }
    // The long gap stops the alpha at 255 instead of passing it, and the next step counts down.
    Advance(1000);
    box.Draw();
    EXPECT_EQ(box.GetCaretAlpha(), 255);
    Advance(16);
    box.Draw();
    EXPECT_EQ(box.GetCaretAlpha(), 247);
}

TEST_F(cInterfaceEditBoxTest, AMaximumLengthAndMaskingApplyToTheText) {
    cInterfaceEditBox& box = AddBox(100, 13);
    box.SetMaxLength(5);
    EXPECT_FALSE(box.SetText("abcdefgh"));
    EXPECT_STREQ(box.GetText(), "abcde");
    box.SetMasked(true);
    box.Draw();
    // Masking changes what is drawn; GetText still returns the plain characters.
    EXPECT_EQ(box.GetCaretX(), 50);
    EXPECT_STREQ(box.GetText(), "abcde");
}

}  // namespace
