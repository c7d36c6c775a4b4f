/*
 * Tests a scrolling text list: paging with its two buttons, clipping, selecting a line with the
 * mouse or from code, and drawing the selected line in another colour. AddList builds the list,
 * hands it to the manager and shows it. Input goes in as mouse presses followed by frames, and
 * results are read from the list, from the messages sent to its owner, or from screen pixels.
 */
#include "ui/cInterfaceScrollingBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/ui/InterfaceTest.h"

namespace {

// The list sends its selection messages to this address, and the tests drain the same one.
constexpr int32_t OWNER_TYPE = ADDRESS_LOAD_GAME_SCREEN;
// Height of one text row in pixels; the first test checks that the list works out the same value
// from the font.
constexpr int32_t ROW = 13;

class cInterfaceScrollingBoxTest : public uitest::InterfaceTest {
protected:
    // A list of the lines at (100, 100), 200 wide for text, four rows high,
    // built the way the screens build one.
    cInterfaceScrollingBox& AddList(int32_t lineCount, bool selectable = true, bool pictures = true) {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < lineCount; ++i) texts.push_back("line" + std::to_string(i));
        return AddList(texts, selectable, pictures);
    }
    // Without pictures the scroll buttons name none.
    cInterfaceScrollingBox& AddList(const std::vector<std::string>& texts, bool selectable = true,
                                    bool pictures = true) {
        // The line pointers built below point into these strings. Keeping them in a member leaves
        // the characters valid after this function returns, but a second call replaces them.
        texts_ = texts;
        const int32_t lineCount = static_cast<int32_t>(texts_.size());
        std::vector<const char*> lines;
        for (const std::string& text : texts_) lines.push_back(text.c_str());
        auto list = std::make_unique<cInterfaceScrollingBox>();
        list->SetFont(Manager().GetFont(0));
        list->SetLines(lines.data(), lineCount);
        list->SetHeight(4 * ROW);
        // 200 pixels of text and 16 for the buttons, which therefore start at x 300.
        list->SetWidth(216);
        list->SetFillColour(0x07E0);
        list->SetTextFillColour(0x07E0);
        list->SetTextColour(0xFFFF);
        list->SetSelectedTextColour(0xF800);
        list->SetUpButton(pictures ? "up.bmp" : nullptr, pictures ? "up_on.bmp" : nullptr, 300, 100);
        list->SetDownButton(pictures ? "down.bmp" : nullptr, pictures ? "down_on.bmp" : nullptr, 300, 136);
        list->SetButtonSize(16, 16);
        list->SetX(100);
        list->SetY(100);
        list->SetLeftMargin(10);
        list->SetMessageCode(GAMEMESSAGE_MENU_CHOICE);
        list->SetOwner(0, OWNER_TYPE);
        list->SetMouseSelection(selectable);
        cInterfaceScrollingBox& added = *list;
        Show(Manager().AddObject(std::move(list)));
        return added;
    }
    // Press and release each get their own frame so that the button sees both. The last frame
    // gives the list time to act on the click before a caller reads its position.
    void Press(int32_t x, int32_t y) {
        LeftPress(x, y);
        Frame();
        LeftRelease(x, y);
        Frame();
        Frame();
    }
    std::vector<std::string> texts_;
};

// A page is three rows, or 39 pixels, so one row of the old view stays visible. After three pages
// nine of the eleven rows are above the window; a fourth would pass the last row and is ignored.
// Upwards the text stops at its starting y of 100.
TEST_F(cInterfaceScrollingBoxTest, TheScrollButtonsMoveTheTextByAPageOfOneRowLessThanTheWindow) {
    cInterfaceScrollingBox& list = AddList(11);
    EXPECT_EQ(list.GetRowHeight(), ROW);
    EXPECT_EQ(list.GetLinesHeight(), 11 * ROW);
    const std::vector<int32_t> down = {100 - 3 * ROW, 100 - 6 * ROW, 100 - 9 * ROW, 100 - 9 * ROW};
    for (int32_t expected : down) {
        Press(305, 140);
        EXPECT_EQ(list.GetTextY(), expected);
    }
    EXPECT_EQ(list.GetTextArt().GetDestRect().top, 100 - 9 * ROW);
    const std::vector<int32_t> up = {100 - 6 * ROW, 100 - 3 * ROW, 100, 100};
    for (int32_t expected : up) {
        Press(305, 104);
        EXPECT_EQ(list.GetTextY(), expected);
    }
}

TEST_F(cInterfaceScrollingBoxTest, ScrollButtonsWithoutPicturesAreDrawnAsFilledRectangles) {
    FillScreen(0x0002);
    AddList(11, true, false);
    Manager().Draw();
    EXPECT_EQ(Pixel(305, 105), 0x0010) << "the up button's fill";
    EXPECT_EQ(Pixel(305, 141), 0x0010) << "the down button's fill";
    // Just past the button's right edge at 316 the background must be untouched.
    EXPECT_EQ(Pixel(320, 105), 0x0002);
}

// Forty 10-pixel glyphs need 400 pixels, twice the text width, so x 299 is the last column that
// may show them.
TEST_F(cInterfaceScrollingBoxTest, ALineWiderThanTheWindowIsClippedToTheTextSurface) {
    AddList(std::vector<std::string>{std::string(40, 'w')});
    FillScreen(0);
    Manager().Draw();
    EXPECT_EQ(Pixel(299, 105), 0xFFFF);
    EXPECT_EQ(Pixel(300, 105), 0);  // the window ends where the buttons start
}

TEST_F(cInterfaceScrollingBoxTest, AShortListDoesNotScroll) {
    cInterfaceScrollingBox& list = AddList(3);
    // Three rows fit in a window of four, so neither button may move the text.
    Press(305, 140);
    Press(305, 104);
    EXPECT_EQ(list.GetTextY(), 100);
}

// The line comes from the distance below the text's top divided by the row height: 16 / 13 gives
// index 1. The second press is 42 pixels down, index 3, and the list has only two lines, so no
// message is sent and the old selection stays.
TEST_F(cInterfaceScrollingBoxTest, APressOnALineSelectsAndReportsItsIndexAndBelowTheLastLineNothing) {
    cInterfaceScrollingBox& list = AddList(2);
    LeftPress(150, 100 + ROW + 3);
    Frame();
    auto selection = Drain(OWNER_TYPE, 0);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(selection[0].code, GAMEMESSAGE_MENU_CHOICE);
    EXPECT_EQ(selection[0].p1, 1);
    EXPECT_EQ(list.GetSelectedLine(), 1);
    EXPECT_STREQ(list.GetSelectedText(), "line1");
    LeftRelease(150, 100 + ROW + 3);
    Frame();
    LeftPress(150, 100 + 3 * ROW + 3);
    Frame();
    EXPECT_TRUE(Drain(OWNER_TYPE, 0).empty());
    EXPECT_EQ(list.GetSelectedLine(), 1);
}

// Turning mouse selection off blocks only the mouse: the press leaves the selection at -1, meaning
// none, while SetSelection still works.
TEST_F(cInterfaceScrollingBoxTest, AReadOnlyListNeverReportsButCanBeMarked) {
    cInterfaceScrollingBox& list = AddList(4, false);
    LeftPress(150, 105);
    Frame();
    EXPECT_TRUE(Drain(OWNER_TYPE, 0).empty());
    EXPECT_EQ(list.GetSelectedLine(), -1);
    list.SetSelection(2);
    Frame();
    EXPECT_STREQ(list.GetSelectedText(), "line2");
}

TEST_F(cInterfaceScrollingBoxTest, TheSelectedLineIsDrawnRecolouredOnlyWhileInTheWindow) {
    cInterfaceScrollingBox& list = AddList(11);
    list.SetSelection(1);
    FillScreen(0);
    Manager().Draw();
    // Line 1's text starts at the left margin; its glyphs turn red, line 0's
    // stay white, and the keyed-out background shows nothing.
    EXPECT_EQ(Pixel(111, 100 + ROW + 5), 0xF800);
    EXPECT_EQ(Pixel(111, 105), 0xFFFF);
    EXPECT_EQ(Pixel(105, 105), 0);
    Press(305, 140);
    FillScreen(0);
    Manager().Draw();
    EXPECT_EQ(Pixel(111, 100 + 2), 0xFFFF);  // line 3 now on top, not selected
    for (int32_t y = 100; y < 100 + 4 * ROW; ++y) EXPECT_NE(Pixel(111, y), 0xF800) << y;
}

}  // namespace
