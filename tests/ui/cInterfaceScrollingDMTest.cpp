/*
 * Tests a message panel that splits texts into lines, keeps the newest sixteen, shows as many as
 * fit its height and lets lines expire by the clock. Each shown line is a string widget of its own
 * in the manager, so the tests read the panel for what it stores and those widgets for what is on
 * screen. Expiry and visibility change only when a frame runs, and depend on the game mode.
 */
#include "ui/cInterfaceScrollingDM.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/sGameState.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceString.h"

namespace {

class cInterfaceScrollingDMTest : public uitest::InterfaceTest {
protected:
    // The play screen's panel, made by the first message at the default
    // place: 305 x 90, lines 15 pixels apart (the 13-pixel glyphs and their
    // shadow; 6 shown), at most 16 lines.
    cInterfaceScrollingDM& DefaultPanel(const char* first, float life = 0.0f) {
        const int32_t id = Manager().ShowMessage(first, 250, 500, life, 255, 255, 255, false, false);
        return *dynamic_cast<cInterfaceScrollingDM*>(Manager().GetObject(id));
    }
    // A chat panel with scroll buttons at the right.
    cInterfaceScrollingDM& ChatPanel() {
        // At 15 pixels a line, a height of 45 shows three lines. The buttons sit at x 400, inside
        // the panel's right edge at 416.
        auto panel = std::make_unique<cInterfaceScrollingDM>();
        panel->SetX(100);
        panel->SetY(100);
        panel->SetWidth(316);
        panel->SetHeight(45);
        panel->SetUpButton("up.bmp", "up_on.bmp", 400, 100);
        panel->SetDownButton("down.bmp", "down_on.bmp", 400, 120);
        panel->SetButtonSize(16, 16);
        cInterfaceScrollingDM& added = *panel;
        Show(Manager().AddObject(std::move(panel)));
        return added;
    }
    // Gives an empty string when the widget is missing, is no string or has no text. The index
    // must be below the number of line widgets, as it is not checked.
    std::string ShownLine(const cInterfaceScrollingDM& panel, size_t index) {
        auto* label = dynamic_cast<cInterfaceString*>(Manager().GetObject(panel.GetLineWidgets()[index]));
        return label != nullptr && label->GetText() != nullptr ? label->GetText() : "";
    }
};

TEST_F(cInterfaceScrollingDMTest, TheSeventeenthLinePushesOutTheOldestAndTheNewestAreShown) {
    cInterfaceScrollingDM& panel = DefaultPanel("line 0");
    for (int i = 1; i < 17; ++i) panel.AddMessage(("line " + std::to_string(i)).c_str(), 0);
    EXPECT_EQ(panel.GetLineCount(), 16);
    EXPECT_EQ(panel.GetLine(0), "line 1");
    EXPECT_EQ(panel.GetShownLineCount(), 6);
    ASSERT_EQ(panel.GetLineWidgets().size(), 6u);
    EXPECT_EQ(ShownLine(panel, 0), "line 11");
    EXPECT_EQ(ShownLine(panel, 5), "line 16");
    EXPECT_EQ(Manager().GetObject(panel.GetLineWidgets()[1])->GetY(), 515);
}

// Two lines share one expiry time. At 50 ms nothing has expired; at 110 ms both are due but only
// one goes, and the next frame takes the other. A time of 0 means the line stays for good.
TEST_F(cInterfaceScrollingDMTest, LinesExpireOnePerUpdateAtTheirTimeAndNeverWithoutOne) {
    cInterfaceScrollingDM& panel = DefaultPanel("stays");
    panel.AddMessage("first", START_TIME + 100);
    panel.AddMessage("second", START_TIME + 100);
    Frame(50);
    EXPECT_EQ(panel.GetLineCount(), 3);
    Frame(60);
    EXPECT_EQ(panel.GetLineCount(), 2);  // the second moved into the first's place
    Frame(16);
    EXPECT_EQ(panel.GetLineCount(), 1);
    EXPECT_EQ(panel.GetLine(0), "stays");
    Frame(100000);
    EXPECT_EQ(panel.GetLineCount(), 1);
}

TEST_F(cInterfaceScrollingDMTest, OutsidePlayThePanelFreezesAndHidesItsLines) {
    cInterfaceScrollingDM& panel = DefaultPanel("timed", 100.0f);
    state_.state.gameMode = GAME_MODE_MODAL;
    // 500 ms is well past the line's life of 100, yet the frozen panel keeps it and only hides it.
    Frame(500);
    EXPECT_TRUE(panel.IsFrozen());
    EXPECT_EQ(panel.GetLineCount(), 1);
    EXPECT_FALSE(Manager().GetObject(panel.GetLineWidgets()[0])->IsVisible());
    // An open lobby shows the lines again even though the mode is still modal.
    state_.state.lobbyOpen = 1;
    Frame();
    EXPECT_TRUE(Manager().GetObject(panel.GetLineWidgets()[0])->IsVisible());
    state_.state.lobbyOpen = 0;
    // Back in play the overdue line goes in the very first frame.
    state_.state.gameMode = GAME_MODE_PLAY;
    Frame();
    EXPECT_FALSE(panel.IsFrozen());
    EXPECT_EQ(panel.GetLineCount(), 0);
}

TEST_F(cInterfaceScrollingDMTest, MessagesSplitIntoPanelWideLines) {
    // 305 pixels hold 30 glyphs.
    cInterfaceScrollingDM& panel = DefaultPanel("");
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // A word of 40 glyphs cannot fit in 30, so it is cut after 28 with a hyphen. In the next case
    // two words and their space take 21 glyphs; a third would make 32, so it starts a new line.
    const std::string word(40, 'w');
    const Case cases[] = {
        {word, {std::string(28, 'w') + "-", std::string(12, 'w')}},
        {"aaaaaaaaaa bbbbbbbbbb cccccccccc dd", {"aaaaaaaaaa bbbbbbbbbb", "cccccccccc dd"}},
        {"short", {"short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Lines from earlier cases stay in the panel, so each case is checked from this count
        // onwards. The total stays far below sixteen, so no line is pushed out and the indices
        // hold.
        const int32_t before = panel.GetLineCount();
        panel.AddMessage(c.text.c_str(), 0);
        ASSERT_EQ(panel.GetLineCount() - before, static_cast<int32_t>(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(panel.GetLine(before + static_cast<int32_t>(i)), c.lines[i]);
    }
}

// Each 29-glyph word fills a line, since a second one would not fit beside it. With "old" that
// makes 21 lines, of which the first five go: "old" and the letters a to d.
TEST_F(cInterfaceScrollingDMTest, AMessageLongerThanThePanelKeepsItsLastLines) {
    cInterfaceScrollingDM& panel = DefaultPanel("old");
    std::string text;
    for (int i = 0; i < 20; ++i) text += std::string(29, static_cast<char>('a' + i)) + " ";
    panel.AddMessage(text.c_str(), 0);
    EXPECT_EQ(panel.GetLineCount(), 16);
    EXPECT_EQ(panel.GetLine(15), std::string(29, 't') + " ");  // the last line takes the rest
    EXPECT_EQ(panel.GetLine(0), std::string(29, 'e'));
}

TEST_F(cInterfaceScrollingDMTest, TheScrollButtonsMoveTheShownLinesByOne) {
    cInterfaceScrollingDM& panel = ChatPanel();
    for (int i = 0; i < 5; ++i) panel.AddMessage(("chat " + std::to_string(i)).c_str(), 0);
    EXPECT_EQ(panel.GetShownLineCount(), 3);
    // Five lines with three shown start at index 2, so the newest are in view.
    EXPECT_EQ(panel.GetFirstShownLine(), 2);
    // The same three frames as a full click elsewhere: press, release, and one more for the panel
    // to react. A y of 105 hits the up button and 125 the down button.
    auto click = [this](int32_t y) {
        LeftPress(405, y);
        Frame();
        LeftRelease(405, y);
        Frame();
        Frame();
    };
    click(105);
    EXPECT_EQ(panel.GetFirstShownLine(), 1);
    click(105);
    click(105);
    EXPECT_EQ(panel.GetFirstShownLine(), 0);  // the top stays the top
    EXPECT_EQ(ShownLine(panel, 0), "chat 0");
    click(125);
    EXPECT_EQ(panel.GetFirstShownLine(), 1);
    // Freezing the panel also disables its scroll buttons.
    panel.SetFrozen(true);
    EXPECT_TRUE(dynamic_cast<cInterfaceButton*>(Manager().GetObject(panel.GetUpButtonId()))->IsDisabled());
    panel.SetFrozen(false);

    cInterfaceScrollingDM& copy = ChatPanel();
    // The copy takes over the scroll position as well as the lines; otherwise it would start at
    // index 2 like any newly filled panel.
    copy.CopyLinesFrom(panel);
    EXPECT_EQ(copy.GetLineCount(), 5);
    EXPECT_EQ(copy.GetFirstShownLine(), 1);
    EXPECT_EQ(ShownLine(copy, 0), "chat 1");
}

}  // namespace
