/*
 * Tests a button drawn as text, with separate labels for its normal, highlighted and disabled
 * looks. AddTextButton builds one that takes its size from the text, and the tests then press and
 * release the mouse frame by frame. Clicks are counted by the messages that reach the owner, and
 * the look by which label is visible.
 */
#include "ui/cInterfaceTextButton.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/cInterfaceButton.h"

namespace {

constexpr int32_t OWNER_TYPE = ADDRESS_LEVEL_UP;

class cInterfaceTextButtonTest : public uitest::InterfaceTest {
protected:
    // The base set-up has to run first. The font must be replaced before a button is built,
    // because the button takes font 0 from the manager and its size follows from it: 5 x 11 + 2 by
    // 10 + 2.
    void SetUp() override {
        InterfaceTest::SetUp();
        // Five glyphs 11 wide and 10 high: "abcde" lays out 57 x 12.
        UseFont(forge::BuildBlockFont("abcde", 11, 10));
    }
    // Built the way screens build one: sized to its text at (200, 100).
    cInterfaceTextButton& AddTextButton(int32_t kind) {
        auto button = std::make_unique<cInterfaceTextButton>();
        button->SetText("abcde");
        button->SetFont(Manager().GetFont(0));
        button->SetX(200);
        button->SetY(100);
        button->SetTextOffsetX(0);
        button->SetTextOffsetY(0);
        // Asks for the measured label size in place of a fixed one, so no pixel size is given
        // here.
        button->SetWidth(cInterfaceTextButton::SIZE_TO_TEXT);
        button->SetHeight(cInterfaceTextButton::SIZE_TO_TEXT);
        button->SetClipRect(platform::gfx::Rect{0, 0, 800, 600});
        cInterfaceTextButton& added = *button;
        const int32_t id = Manager().AddObject(std::move(button));
        added.SetButtonKind(kind);
        added.SetMessageCode(GAMEMESSAGE_BUTTON_PRESSED);
        added.SetOwner(-1, OWNER_TYPE);
        added.ShowNormal();
        Show(id);
        return added;
    }
    // Counting also empties the queue, so each call gives only the clicks since the one before.
    int Clicks() { return static_cast<int>(Drain(OWNER_TYPE, -1).size()); }
};

// The box runs from 200 up to but not including 257, so x 256 is the last column that hits the
// button.
TEST_F(cInterfaceTextButtonTest, AButtonSizedToItsTextTakesTheLabelsMeasure) {
    cInterfaceTextButton& button = AddTextButton(BUTTON_CLICK);
    EXPECT_EQ(button.GetLabelWidth(), 57);
    EXPECT_EQ(button.GetLabelHeight(), 12);
    const platform::gfx::Rect& dest = button.GetDestRect();
    EXPECT_EQ(dest.left, 200);
    EXPECT_EQ(dest.top, 100);
    EXPECT_EQ(dest.right, 257);
    EXPECT_EQ(dest.bottom, 112);
    EXPECT_EQ(button.GetNormalLabel().GetColour(), 0x07E0);
    EXPECT_EQ(button.GetHighlightLabel().GetColour(), 0xF800);
    EXPECT_EQ(button.GetStateColour(0), 0x8000FF00u);
    EXPECT_TRUE(button.ContainsPoint(256, 111));
    EXPECT_FALSE(button.ContainsPoint(257, 105));
}

TEST_F(cInterfaceTextButtonTest, ClicksFollowTheKind) {
    cInterfaceTextButton& click = AddTextButton(BUTTON_CLICK);
    LeftPress(210, 105);
    Frame();
    EXPECT_TRUE(click.GetHighlightLabel().IsVisible());
    // Leaving with the button held down only takes the highlight away. The press is remembered, so
    // coming back and releasing over the button still makes one click, while a release elsewhere
    // makes none.
    MoveMouse(500, 500);
    Frame();
    EXPECT_FALSE(click.GetHighlightLabel().IsVisible());
    MoveMouse(210, 105);
    Frame();
    LeftRelease(210, 105);
    Frame();
    EXPECT_EQ(Clicks(), 1);
    LeftPress(210, 105);
    Frame();
    LeftRelease(500, 500);
    Frame();
    EXPECT_EQ(Clicks(), 0);
    // A press and its release in one frame still make a click.
    LeftPress(210, 105);
    LeftRelease(210, 105);
    Frame();
    EXPECT_EQ(Clicks(), 1);
    // The next button is built at the same place, so this one must go first or both would lie
    // under the mouse. The reference is dead from here on.
    Manager().RemoveObject(click.GetId());

    cInterfaceTextButton& toggle = AddTextButton(BUTTON_TOGGLE);
    // Each full click flips the selection and sends a message, whether it switches on or off, and
    // the visible label follows.
    for (const bool selected : {true, false}) {
        LeftPress(210, 105);
        Frame();
        LeftRelease(210, 105);
        Frame();
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(toggle.IsSelected(), selected);
        EXPECT_EQ(toggle.GetHighlightLabel().IsVisible(), selected);
        EXPECT_EQ(toggle.GetNormalLabel().IsVisible(), !selected);
    }
    Manager().RemoveObject(toggle.GetId());

    // This kind reports on the press itself. Holding the button for two more frames and then
    // releasing it must not send anything further.
    AddTextButton(BUTTON_SELECT);
    LeftPress(210, 105);
    Frame();
    EXPECT_EQ(Clicks(), 1);
    Frame();
    Frame();
    LeftRelease(210, 105);
    Frame();
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(cInterfaceTextButtonTest, AHiddenTextButtonDrawsNothingAndIgnoresTheMouse) {
    cInterfaceTextButton& button = AddTextButton(BUTTON_CLICK);
    Manager().ShowObject(button.GetId(), false);
    // Hiding the button turns its disabled label on, yet Draw still returns false and draws
    // nothing.
    EXPECT_TRUE(button.GetDisabledLabel().IsVisible());
    EXPECT_FALSE(button.Draw());
    LeftPress(210, 105);
    Frame();
    LeftRelease(210, 105);
    Frame();
    EXPECT_EQ(Clicks(), 0);
}

}  // namespace
