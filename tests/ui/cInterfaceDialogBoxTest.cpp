/*
 * Checks how a text box gets its size and place, how it answers the mouse and how it moves. Sizes
 * follow from the fixture's font, where each letter is 10 wide and 13 high and a laid-out text
 * adds 2 both ways. Layout is read after the box is shown. The highlight look is decided while
 * drawing, but clicks are handled in the manager's update, so the tests call one or the other
 * before they check.
 */
#include "ui/cInterfaceDialogBox.h"

#include <gtest/gtest.h>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/ui/InterfaceTest.h"

namespace {

constexpr int32_t OWNER_TYPE = ADDRESS_CONVERSATION;

class cInterfaceDialogBoxTest : public uitest::InterfaceTest {
protected:
    // Null when the id belongs to another kind of widget.
    cInterfaceDialogBox* Box(int32_t id) { return dynamic_cast<cInterfaceDialogBox*>(Manager().GetObject(id)); }
    // A tooltip-like box at the point: anchor 1, fitted, offsets 10 and 0.
    int32_t AddBox(const char* text, int32_t x, int32_t y, int32_t width, uint8_t fit, int32_t clickable = 0,
                   int32_t anchor = ANCHOR_BOTTOM_LEFT) {
        // The text gets the box width less 20, which is the offset of 10 on both sides. The height
        // of -1 lets the text set it.
        return Manager().AddDialogBox(WIDGET_IDLE, nullptr, text, x, y, width, -1, 10, 0, width - 20, -1, 0, 0, x, y,
                                      0, 0, 0, 800, 600, anchor, 0x80000000u, fit, clickable);
    }
};

TEST_F(cInterfaceDialogBoxTest, ABoxIsFittedToItsTextAndPulledOntoTheScreen) {
    struct Case {
        const char* what;
        int32_t x, y;
        int32_t anchor;
        int32_t left, top, width, height;
    };
    // "abcdef" lays out 60 + 2 wide and 13 + 2 high: a fitted box of 82 x 15.
    const Case cases[] = {
        {"above and right of the point", 300, 100, ANCHOR_BOTTOM_LEFT, 300, 85, 82, 15},
        {"past the right edge", 760, 100, ANCHOR_BOTTOM_LEFT, 708, 85, 82, 15},
        {"above the top", 50, 5, ANCHOR_BOTTOM_LEFT, 50, 10, 82, 15},
        {"below the bottom", 50, 590, ANCHOR_TOP_LEFT, 50, 575, 82, 15},
        {"left of the left edge", 30, 300, ANCHOR_TOP_RIGHT, 10, 300, 82, 15},
        {"above and left", 300, 100, ANCHOR_BOTTOM_RIGHT, 218, 85, 82, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cInterfaceDialogBox* box = Box(Show(AddBox("abcdef", c.x, c.y, 200, 1, 0, c.anchor)));
        EXPECT_EQ(box->GetWidth(), c.width);
        EXPECT_EQ(box->GetHeight(), c.height);
        EXPECT_EQ(box->GetX(), c.left);
        EXPECT_EQ(box->GetY(), c.top);
        EXPECT_EQ(box->GetDestRect().right, c.left + c.width);
        // The text must follow when the box is pulled back, so it is measured from the final left
        // edge.
        EXPECT_EQ(box->GetTextLabel().GetX(), c.left + 10);
    }
}

TEST_F(cInterfaceDialogBoxTest, FitToTextShrinksAWideBoxOnly) {
    // Twelve glyphs: a 122-wide text, 142 with the offsets.
    EXPECT_EQ(Box(Show(AddBox("abcdefghijkl", 100, 300, 300, 1)))->GetWidth(), 142);
    // The same text without fitting keeps the full 300.
    EXPECT_EQ(Box(Show(AddBox("abcdefghijkl", 100, 300, 300, 0)))->GetWidth(), 300);
    // Width -1 sizes the box to its text laid out in 400 pixels.
    const int32_t sized = Manager().AddDialogBox(WIDGET_IDLE, nullptr, "abcdefghijkl", 100, 300, -1, -1, 10, 3, -1,
                                                 -1, 0, 0, 100, 300, 0, 0, 0, 800, 600, ANCHOR_TOP_LEFT, 0x80000000u,
                                                 0, 0);
    EXPECT_EQ(Box(Show(sized))->GetWidth(), 142);
    // One line of text is 15 high, and the offset of 3 counts above and below it.
    EXPECT_EQ(Box(sized)->GetHeight(), 15 + 6);
}

TEST_F(cInterfaceDialogBoxTest, TheHighlightPanelIsTheInverseColourMadeOpaque) {
    cInterfaceDialogBox* box = Box(Show(AddBox("abc", 100, 300, 200, 1)));
    // The default panel 0x80000000 inverts to 0x7FFFFFFF, and with the top alpha bit set that is
    // 0xFFFFFFFF. The second colour's inverse, 0xBFEFDFCF, has that bit already and comes out
    // unchanged, so its alpha is 0xBF and not full.
    EXPECT_EQ(box->GetHighlightPanelColour(), 0xFFFFFFFFu);
    box->SetPanelColour(0x40102030u);
    // The highlight colour is worked out on activation, so a new panel colour needs another one.
    box->Activate(Manager().GetDrawSystem());
    EXPECT_EQ(box->GetHighlightPanelColour(), 0xBFEFDFCFu);
}

TEST_F(cInterfaceDialogBoxTest, AClickableBoxLightsUpUnderTheMouseAndFlashesOnceClicked) {
    const int32_t id = AddBox("abc", 100, 300, 200, 1, 1);
    // AddDialogBox is given no message code or owner, so both are set here; without them there
    // would be no click to drain.
    Box(id)->SetMessageCode(GAMEMESSAGE_DIALOG_CHOICE);
    Box(id)->SetOwner(0, OWNER_TYPE);
    cInterfaceDialogBox* box = Box(Show(id));
    // One past the last column: the look counts this edge as inside, the press does not.
    const int32_t right = box->GetX() + box->GetWidth();
    const int32_t middle = box->GetY() + 5;
    FillScreen(0);
    MoveMouse(right, middle);  // the right edge counts for the look
    Manager().Draw();
    EXPECT_TRUE(box->IsShowingHighlight());
    LeftPress(right, middle);  // but a press there is not over the box
    Frame();
    LeftRelease(right, middle);
    Frame();
    EXPECT_TRUE(Drain(OWNER_TYPE, 0).empty());
    // Takes the mouse off the box, so the highlight goes out before the real click.
    MoveMouse(500, 500);
    Manager().Draw();
    EXPECT_FALSE(box->IsShowingHighlight());
    LeftPress(box->GetX() + 2, middle);
    Frame();
    LeftRelease(box->GetX() + 2, middle);
    Frame();
    EXPECT_EQ(Drain(OWNER_TYPE, 0).size(), 1u);
    EXPECT_TRUE(box->IsFlashing());
    // A flashing box changes its look with each draw. Neighbours are compared, so it doesn't
    // matter which look comes first.
    bool looks[4];
    for (bool& look : looks) {
        Manager().Draw();
        look = box->IsShowingHighlight();
    }
    EXPECT_NE(looks[0], looks[1]);
    EXPECT_NE(looks[1], looks[2]);
    EXPECT_NE(looks[2], looks[3]);
}

TEST_F(cInterfaceDialogBoxTest, APlainBoxUnderAnotherWidgetThatTookThePressPostsNothing) {
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered);
        const int32_t id = AddBox("abcdef", 100, 300, 200, 1);
        Box(id)->SetMessageCode(GAMEMESSAGE_BUTTON_PRESSED);
        Box(id)->SetOwner(0, OWNER_TYPE);
        Show(id);
        // The hot spot is added after the box and covers the pressed point, so it takes the press.
        // The first round's box is still there, which means the expected zero holds for both boxes
        // beneath.
        if (covered) Show(Manager().AddHotSpot(100, 280, 30, 100, 0, 0, 0, 0));
        LeftPress(105, 290);
        Frame();
        LeftRelease(105, 290);
        Frame();
        EXPECT_EQ(Drain(OWNER_TYPE, 0).size(), covered ? 0u : 1u);
        // Only a clickable box flashes; a plain one posts its message and keeps its look.
        EXPECT_FALSE(Box(id)->IsFlashing());
    }
}

TEST_F(cInterfaceDialogBoxTest, ABoxMovesToItsTargetWithItsText) {
    const int32_t id = Manager().AddDialogBox(WIDGET_IDLE, nullptr, "abc", 300, 200, -1, -1, 5, 5, -1, -1, 0, 0, 100,
                                              200, 100, 0, 0, 800, 600, ANCHOR_TOP_LEFT, 0x80000000u, 0, 0);
    cInterfaceDialogBox* box = Box(Show(id));
    box->SetTargetX(300);
    box->SetState(WIDGET_MOVING);
    // The updates pass 16, 50 and 60 ms. After 66 ms the box must be strictly between 100 and 300,
    // and after 126 ms exactly at 300, without overshooting.
    Frame(16);
    Frame(50);
    EXPECT_GT(box->GetX(), 100);
    EXPECT_LT(box->GetX(), 300);
    // The text keeps its offset of 5 while the box is under way, not just at the end.
    EXPECT_EQ(box->GetTextLabel().GetX(), box->GetX() + 5);
    Frame(60);
    EXPECT_EQ(box->GetX(), 300);
    // The box returns to idle by itself on arrival, and its destination rectangle has moved with
    // it.
    EXPECT_EQ(box->GetState(), WIDGET_IDLE);
    EXPECT_EQ(box->GetDestRect().left, 300);
}

}  // namespace
