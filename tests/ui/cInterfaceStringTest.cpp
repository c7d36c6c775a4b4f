/*
 * Tests a text label from line breaking to pixels: where lines end, how large the label becomes,
 * where its anchor puts it, how it fades, rises and scrolls, and how glyphs and shadows are drawn.
 * AddLabel only registers a label; Show then activates it, which lays out the text. Settings that
 * affect the layout or the drawn text are therefore made between the two calls. Sizes include 2
 * extra pixels each way for the shadow.
 */
#include "ui/cInterfaceString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/InterfaceTest.h"
#include "ui/cFont.h"

namespace {

namespace gfx = platform::gfx;

class cInterfaceStringTest : public uitest::InterfaceTest {
protected:
    // Gives null when the id names no object or one that is not a string. Most tests use the
    // result unchecked, so they need a valid id.
    cInterfaceString* Label(int32_t id) { return dynamic_cast<cInterfaceString*>(Manager().GetObject(id)); }
    int32_t AddLabel(const char* text, int32_t x, int32_t y, int32_t width, int32_t height, int32_t flags = 0) {
        return Manager().AddString(text, x, y, 0, nullptr, width, height, flags);
    }
};

// An end is the text index just past a line's last glyph, and the dropped space or line feed is
// counted in neither line. In "a bc" at width 30 the c would reach 40, so the whole word moves
// down: the first line ends at 1 and the second runs from 2 to 4.
TEST_F(cInterfaceStringTest, LinesBreakAtLineFeedsAndBeforeWordsThatOverflow) {
    // Every glyph is 10 wide and 13 high.
    struct Case {
        const char* what;
        const char* text;
        int32_t width;
        // One entry for each line, in step with the widths below; the number of entries is also
        // the expected line count.
        std::vector<int32_t> ends;
        std::vector<int32_t> widths;
    };
    const Case cases[] = {
        {"two line feeds make an empty line", "ab\n\ncd", 400, {2, 3, 6}, {20, 0, 20}},
        {"a wrap drops the space before the word", "a bc", 30, {1, 4}, {10, 20}},
        {"an overflowing space moves the last word", "aa bb cc", 50, {2, 8}, {20, 50}},
        {"a first word longer than the line is split", "abcdefgh", 30, {3, 6, 8}, {30, 30, 20}},
        {"a space after a full first word is dropped", "abc de", 30, {3, 6}, {30, 20}},
        {"a word moved down and then split", "a bcdefgh", 30, {1, 5, 8, 9}, {10, 30, 30, 10}},
        {"a glyph wider than the line stands alone", "ab", 5, {1, 2}, {10, 10}},
        {"a text that fits", "abc", 400, {3}, {30}},
        {"a final line feed leaves an empty line", "ab\n", 400, {2, 3}, {20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cInterfaceString* label = Label(Show(AddLabel(c.text, 0, 0, c.width, 400)));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->GetLineCount(), static_cast<int32_t>(c.ends.size()));
        for (size_t i = 0; i < c.ends.size(); ++i) {
            EXPECT_EQ(label->GetLineEnd(static_cast<int32_t>(i)), c.ends[i]) << i;
            EXPECT_EQ(label->GetLineWidth(static_cast<int32_t>(i)), c.widths[i]) << i;
        }
        // The 2-pixel shadow margin is added once, not for each line: three lines make 41.
        EXPECT_EQ(label->GetTextHeight(), static_cast<int32_t>(c.ends.size()) * 13 + 2);
    }
}

// Twelve glyphs take 120 pixels plus 2 for the shadow, and the label shrinks to that. A centred
// label needs the full 400 to centre in, so it keeps its width, and only the text surface gets the
// extra 2 pixels.
TEST_F(cInterfaceStringTest, ALabelShrinksToItsTextUnlessCentred) {
    cInterfaceString* left = Label(Show(AddLabel("abcdefghijkl", 0, 0, 400, 400)));
    EXPECT_EQ(left->GetTextWidth(), 122);
    EXPECT_EQ(left->GetWidth(), 122);
    EXPECT_EQ(left->GetHeight(), 15);
    cInterfaceString* centred = Label(Show(AddLabel("abcdefghijkl", 0, 0, 400, 400, LAYOUT_CENTRED)));
    EXPECT_EQ(centred->GetTextWidth(), 402);
    EXPECT_EQ(centred->GetWidth(), 400);
}

TEST_F(cInterfaceStringTest, TheAnchorPlacesTheTextBoxAroundThePoint) {
    // Seven 14-pixel glyphs 18 high: a 100 x 20 text box.
    UseFont(forge::BuildBlockFont("abcdefg", 14, 18));
    // The anchor names the corner of the box that lies on the point (300, 200). With the bottom
    // right corner there, the box spans 200 to 300 and 180 to 200.
    const struct {
        int32_t anchor;
        gfx::Rect dest;
    } cases[] = {
        {ANCHOR_BOTTOM_RIGHT, {200, 180, 300, 200}},
        {ANCHOR_BOTTOM_LEFT, {300, 180, 400, 200}},
        {ANCHOR_TOP_LEFT, {300, 200, 400, 220}},
        {ANCHOR_TOP_RIGHT, {200, 200, 300, 220}},
    };
    for (const auto& c : cases) {
        const int32_t id = AddLabel("abcdefg", 300, 200, 400, 400);
        Label(id)->SetAnchor(c.anchor);
        Show(id);
        const gfx::Rect& dest = Label(id)->GetDestRect();
        EXPECT_EQ(dest.left, c.dest.left) << c.anchor;
        EXPECT_EQ(dest.top, c.dest.top) << c.anchor;
        EXPECT_EQ(dest.right, c.dest.right) << c.anchor;
        EXPECT_EQ(dest.bottom, c.dest.bottom) << c.anchor;
    }
}

TEST_F(cInterfaceStringTest, ATextTallerThanItsWholeLinesMovesUpByHalfTheDifference) {
    // Height 17 holds one whole 13-pixel line; two lines make 28.
    cInterfaceString* label = Label(Show(AddLabel("ab\ncd", 100, 100, 400, 17)));
    // Half of 15 is cut to 7, so the label ends up at y 93.
    EXPECT_EQ(label->GetY(), 100 - (28 - 13) / 2);
    EXPECT_EQ(label->GetHeight(), 28);
}

// Fading scales each colour part by the life that remains: halfway through, 255, 200 and 100
// become 127, 100 and 50. At exactly 1000 ms the colour is black, but the life has not been
// exceeded, so the label can still be looked up.
TEST_F(cInterfaceStringTest, AFadingLabelDarkensOverItsLifeAndARisingOneClimbs) {
    const int32_t fading = Show(AddLabel("abc", 100, 100, 400, 20));
    Label(fading)->SetFullColour(255, 200, 100);
    Label(fading)->SetFade(true);
    Manager().SetObjectLife(fading, 1000.0f);
    Frame(500);
    EXPECT_EQ(Label(fading)->GetColour(), MakeColor16(127, 100, 50));
    Frame(500);
    EXPECT_EQ(Label(fading)->GetColour(), 0);

    struct Case {
        uint32_t step;
        int32_t rise;
    };
    // Two frames of 40 ms lift the label by 4 pixels, two of 10 ms by none. Top and bottom move
    // together, so the height stays 15.
    for (const Case& c : {Case{40, 2}, Case{10, 0}}) {
        const int32_t rising = Show(AddLabel("abc", 100, 300, 400, 20));
        Label(rising)->SetRise(true);
        const int32_t top = Label(rising)->GetDestRect().top;
        Frame(c.step);
        Frame(c.step);
        EXPECT_EQ(Label(rising)->GetDestRect().top, top - 2 * c.rise) << c.step;
        EXPECT_EQ(Label(rising)->GetDestRect().bottom - Label(rising)->GetDestRect().top, 15);
    }
}

TEST_F(cInterfaceStringTest, GlyphPixelsAreSkippedRecolouredOrKeptAndLaterGlyphsCoverShadows) {
    // 'a': a 4 x 4 block whose first row is black, white, grey, white; 'b'
    // a white 4 x 4 block.
    UseFont(forge::BuildFont({{'a', 4, 4}, {'b', 4, 4}}, [](char c, int32_t x, int32_t y) -> uint32_t {
        if (c == 'a' && y == 0) return x == 0 ? 0 : (x == 2 ? 0x808080 : 0xFFFFFF);
        return 0xFFFFFF;
    }));
    // This background differs from 0, which glyphs leave out, and from the shadow's 0x0001, so a
    // pixel tells whether it was skipped, shadowed or never reached.
    FillScreen(0x0002);
    const int32_t id = AddLabel("ab", 100, 100, 400, 400);
    Label(id)->SetColour(0xF800);
    Show(id);
    Manager().Draw();
    EXPECT_EQ(Pixel(100, 100), 0x0002);  // 0 is left out
    EXPECT_EQ(Pixel(101, 100), 0xF800);  // white takes the label's colour
    EXPECT_EQ(Pixel(102, 100), 0x8410);  // other values stay
    EXPECT_EQ(Pixel(104, 102), 0xF800);  // 'b' covers the shadow of 'a'
    EXPECT_EQ(Pixel(104, 104), 0x0001);  // the shadow below 'b' stays
    EXPECT_EQ(Pixel(109, 105), 0x0001);  // the shadow of b's last column
    EXPECT_EQ(Pixel(110, 105), 0x0002);  // beyond the 2-pixel margin nothing
}

TEST_F(cInterfaceStringTest, TheFirstLineKeepsItsLeadingSpacesAndLaterLinesDropThem) {
    // A blank space and a white 'b', each 4 x 4.
    UseFont(forge::BuildFont({{' ', 4, 4}, {'b', 4, 4}},
                             [](char c, int32_t, int32_t) -> uint32_t { return c == 'b' ? 0xFFFFFF : 0; }));
    FillScreen(0x0002);
    const int32_t id = AddLabel(" b\n b", 100, 100, 400, 400);
    Label(id)->SetColour(0xF800);
    Show(id);
    Manager().Draw();
    // The first line is laid out with its space, and drawn with it.
    EXPECT_EQ(Label(id)->GetLineWidth(0), 8);
    // The space has only black pixels, which are skipped, so the background shows through and the
    // 'b' starts 4 pixels further right.
    EXPECT_EQ(Pixel(100, 100), 0x0002);
    EXPECT_EQ(Pixel(104, 100), 0xF800);
    // White space after a line is skipped: the second 'b' starts the line.
    EXPECT_EQ(Pixel(100, 104), 0xF800);
}

TEST_F(cInterfaceStringTest, ATranslucentLabelBlendsIntoTheScreen) {
    FillScreen(0x0000);
    const int32_t id = Show(AddLabel("a", 100, 100, 400, 13));
    Label(id)->SetColour(0xF800);
    Label(id)->SetShadow(false);
    // Colour and shadow were changed after Show had drawn the text, so it has to be rendered
    // again. The translucency is applied later, when the label is drawn to the screen.
    Label(id)->Render();
    Label(id)->SetTranslucency(128);
    Manager().Draw();
    // Red at full strength is 31 in this pixel format; 128 halves it to 15, which gives 0x7800 on
    // black.
    EXPECT_EQ(Pixel(105, 105), 0x7800);
    EXPECT_EQ(Pixel(111, 105), 0x0000);
}

// Four lines and the margin make 54 pixels, and the label is cut to a window of 26, two lines. One
// line down moves the source to 13 through 39; scrolling to the end puts the text's bottom at the
// window's bottom, an offset of 28.
TEST_F(cInterfaceStringTest, OwnersScrollALabelLineByLineThroughItsState) {
    cInterfaceString* label = Label(Show(AddLabel("a\nb\nc\nd", 0, 0, 400, 400)));
    label->SetHeight(26);
    label->SetState(SCROLL_LINE_DOWN);
    Frame();
    // The scroll state is withdrawn before the next frame, and the offset must stay at one line.
    label->SetState(WIDGET_IDLE);
    Frame();
    EXPECT_EQ(label->GetSourceRect().top, 13);
    EXPECT_EQ(label->GetSourceRect().bottom, 39);
    label->SetState(SCROLL_TO_END);
    Frame();
    EXPECT_EQ(label->GetScrollOffset(), 54 - 26);
}

TEST_F(cInterfaceStringTest, GlyphsWiderThanTheTextSurfaceAreClippedToIt) {
    // Centred in 5 pixels, each 10-pixel glyph stands on a line of its own in
    // a 7-pixel-wide surface: the copies stop at its edges.
    const int32_t id = AddLabel("ab", 100, 100, 5, 400, LAYOUT_CENTRED);
    Label(id)->SetColour(0xF800);
    Show(id);
    EXPECT_EQ(Label(id)->GetTextWidth(), 7);
    EXPECT_EQ(Label(id)->GetLineCount(), 2);
    FillScreen(0);
    Manager().Draw();
    EXPECT_EQ(Pixel(100, 102), 0xF800);
    EXPECT_EQ(Pixel(105, 102), 0);  // the label is 5 wide
}

// A null text and an empty one differ: the first makes activation fail, the second succeeds but
// creates no surface.
TEST_F(cInterfaceStringTest, ALabelWithoutTextDoesNotActivate) {
    const int32_t id = AddLabel(nullptr, 0, 0, 100, 100);
    EXPECT_FALSE(Manager().ActivateObject(id, Manager().GetDrawSystem()));
    // An empty text activates with nothing to draw.
    const int32_t empty = AddLabel("", 0, 0, 100, 100);
    EXPECT_TRUE(Manager().ActivateObject(empty, Manager().GetDrawSystem()));
    EXPECT_EQ(Label(empty)->GetSourceSurface(), nullptr);
}

}  // namespace
