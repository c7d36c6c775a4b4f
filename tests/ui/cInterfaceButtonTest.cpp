/*
 * Plays scripted mouse steps on a button and compares the clicks its owner receives with the look
 * the button ends in. Each test adds a button with plain fills instead of bitmaps, so a look can
 * be told by which art or label is visible. The kind decides when a click is posted and whether
 * the highlight stays. Disabling and locking both stop the mouse but differ in the look. Event
 * handling and clicks happen in the manager's update, so the number of frames after a step is part
 * of the script.
 */
#include "ui/cInterfaceButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/cFont.h"

namespace {

constexpr int32_t OWNER_TYPE = ADDRESS_GAME_BAR;
// Serves as both x and y. The button covers 100 to 159 across and 100 to 139 down, so 120 is
// inside both ways, while an x of 400 is beyond the right edge.
constexpr int32_t INSIDE = 120;
constexpr int32_t OUTSIDE = 400;

// One scripted mouse step: an event (or a plain move) at a place, then a
// number of frames.
struct Step {
    int32_t code;  // 0: move only
    int32_t x;
    // With 0 frames the event stays queued, and the next step's event is handled in the same
    // update.
    int32_t frames;
};

class cInterfaceButtonTest : public uitest::InterfaceTest {
protected:
    // The reference is valid until the button is removed from the manager. With show false the
    // button is left unshown, so a test can read the caption's layout first.
    cInterfaceButton& AddButton(int32_t kind, const char* caption = nullptr, bool show = true) {
        const int32_t id = Manager().AddButton(nullptr, nullptr, nullptr, 100, 100, 60, 40, 100, 100, 0, 0, 800, 600,
                                               GAMEMESSAGE_BUTTON_PRESSED, 0, OWNER_TYPE, kind, 0x8000, 0x400, 0x10);
        // The caption goes in before the button is shown. The final 2 and 1 shift the highlighted
        // caption right and down.
        if (caption != nullptr) Manager().SetButtonText(id, caption, 0, 2, 1);
        if (show) Show(id);
        return *dynamic_cast<cInterfaceButton*>(Manager().GetObject(id));
    }
    // Plays the steps; the number of clicks posted.
    int Play(const std::vector<Step>& steps) {
        int clicks = 0;
        for (const Step& step : steps) {
            // Only x comes from the step; y stays at 120, so a step leaves the button sideways.
            MoveMouse(step.x, INSIDE);
            if (step.code != 0) PostMouse(step.code);
            for (int i = 0; i < step.frames; ++i) {
                Frame();
                // Drained after every frame, so a repeating button's clicks are added up as they
                // come.
                clicks += static_cast<int>(Drain(OWNER_TYPE, 0).size());
            }
        }
        return clicks;
    }
};

constexpr int32_t PRESS = GAMEMESSAGE_LBUTTON_DOWN;
constexpr int32_t RELEASE = GAMEMESSAGE_LBUTTON_UP;

TEST_F(cInterfaceButtonTest, EachKindTurnsMouseSequencesIntoItsClicks) {
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<Step> steps;
        int clicks;
        bool normalArtShown;
    };
    // A repeat button posts once for each frame it is held under the mouse: 5 frames on, 5 off and
    // 5 on make 10, and the release frame adds none. A press and release within one update give no
    // click in the three kinds tried. A toggle swaps its look with each click, so two clicks bring
    // the normal art back.
    const Case cases[] = {
        {"click: press and release over it", BUTTON_CLICK, {{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}, 1, true},
        {"click: release elsewhere", BUTTON_CLICK, {{PRESS, INSIDE, 1}, {RELEASE, OUTSIDE, 1}}, 0, true},
        {"click: press and release in one frame", BUTTON_CLICK, {{PRESS, INSIDE, 0}, {RELEASE, INSIDE, 1}}, 0, true},
        {"click: released without a press", BUTTON_CLICK, {{RELEASE, INSIDE, 1}}, 0, true},
        {"click: held, slid off and back", BUTTON_CLICK,
         {{PRESS, INSIDE, 1}, {0, OUTSIDE, 2}, {0, INSIDE, 1}, {RELEASE, INSIDE, 1}}, 1, true},
        {"repeat: held 30 frames", BUTTON_REPEAT, {{PRESS, INSIDE, 30}, {RELEASE, INSIDE, 1}}, 30, true},
        {"repeat: slid off stops, back resumes", BUTTON_REPEAT,
         {{PRESS, INSIDE, 5}, {0, OUTSIDE, 5}, {0, INSIDE, 5}, {RELEASE, INSIDE, 1}}, 10, true},
        {"repeat: press and release in one frame", BUTTON_REPEAT, {{PRESS, INSIDE, 0}, {RELEASE, INSIDE, 1}}, 0, true},
        {"toggle: one click", BUTTON_TOGGLE, {{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}, 1, false},
        {"toggle: two clicks", BUTTON_TOGGLE,
         {{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}, {PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}, 2, true},
        {"select: posts on the press and keeps the highlight", BUTTON_SELECT,
         {{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 3}}, 1, false},
        {"select: press and release in one frame", BUTTON_SELECT, {{PRESS, INSIDE, 0}, {RELEASE, INSIDE, 1}}, 0, true},
        {"an unknown kind ignores the mouse", 7, {{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cInterfaceButton& button = AddButton(c.kind);
        EXPECT_EQ(Play(c.steps), c.clicks);
        // Exactly one of the two arts may be visible once the steps are done.
        EXPECT_EQ(button.GetNormalArt().IsVisible(), c.normalArtShown);
        EXPECT_EQ(button.GetHighlightArt().IsVisible(), !c.normalArtShown);
        // Ends the life of the reference above, and clears the spot for the next case's button.
        Manager().RemoveObject(button.GetId());
    }
}

TEST_F(cInterfaceButtonTest, APressOfOneButtonIsRefusedWhileTheOtherIsHeld) {
    cInterfaceButton& button = AddButton(BUTTON_CLICK);
    RightPress(INSIDE, INSIDE);
    Frame();
    LeftPress(INSIDE, INSIDE);
    Frame();
    EXPECT_FALSE(button.IsPressed());
    // The button still remembers the right press, and the refused left press has not replaced it.
    // After the right release a left press is accepted.
    EXPECT_EQ(button.GetMouseState(), MOUSE_RIGHT_PRESS);
    RightRelease(INSIDE, INSIDE);
    Frame();
    LeftPress(INSIDE, INSIDE);
    Frame();
    EXPECT_TRUE(button.IsPressed());
}

TEST_F(cInterfaceButtonTest, ADisabledButtonShowsItsDisabledLookAndIgnoresTheMouse) {
    cInterfaceButton& button = AddButton(BUTTON_CLICK, "OK");
    button.SetDisabled(true);
    EXPECT_EQ(Play({{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}), 0);
    EXPECT_FALSE(button.GetNormalArt().IsVisible());
    EXPECT_FALSE(button.GetHighlightArt().IsVisible());
    EXPECT_TRUE(button.GetDisabledArt().IsVisible());
    EXPECT_TRUE(button.GetDisabledLabel().IsVisible());
    EXPECT_FALSE(button.GetNormalLabel().IsVisible());
    button.SetLocked(true);  // nothing while disabled
    EXPECT_TRUE(button.IsVisible());
    button.SetDisabled(false);
    EXPECT_TRUE(button.GetNormalArt().IsVisible());
    EXPECT_FALSE(button.GetDisabledArt().IsVisible());
    // This click also shows that the lock requested while disabled was not kept for later, since a
    // locked button would post nothing.
    EXPECT_EQ(Play({{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}), 1);
}

TEST_F(cInterfaceButtonTest, ALockedButtonStaysDrawnButGetsNoMouse) {
    cInterfaceButton& button = AddButton(BUTTON_CLICK);
    button.SetLocked(true);
    EXPECT_EQ(Play({{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}), 0);
    // Cleared first, so the fill read below can only come from the draw after it.
    FillScreen(0);
    Manager().Draw();
    EXPECT_EQ(Pixel(110, 110), 0x8000);  // the normal fill
    button.SetLocked(false);
    EXPECT_EQ(Play({{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}), 1);
}

TEST_F(cInterfaceButtonTest, TheCaptionIsCentredOnACapitalLetterAndFollowsTheLook) {
    cInterfaceButton& button = AddButton(BUTTON_CLICK, "OK", false);
    // A 40-high button and a 13-high 'A': 20 - 6 below the top.
    EXPECT_EQ(button.GetNormalLabel().GetY(), 114);
    EXPECT_EQ(button.GetHighlightLabel().GetY(), 115);
    EXPECT_EQ(button.GetHighlightLabel().GetX(), 102);
    Show(button.GetId());
    EXPECT_EQ(button.GetDisabledLabel().GetColour(), MakeColor16(128, 128, 128));
    EXPECT_EQ(button.GetHoverLabel().GetColour(), 0x07E0);
    EXPECT_EQ(button.GetNormalLabel().GetLayoutFlags(), LAYOUT_CENTRED);
    // The mouse over the button without a press swaps the normal caption for the hover one; the
    // press then swaps that for the highlighted one.
    MoveMouse(INSIDE, INSIDE);
    Frame();
    EXPECT_TRUE(button.GetHoverLabel().IsVisible());
    EXPECT_FALSE(button.GetNormalLabel().IsVisible());
    LeftPress(INSIDE, INSIDE);
    Frame();
    EXPECT_TRUE(button.GetHighlightLabel().IsVisible());
    EXPECT_FALSE(button.GetHoverLabel().IsVisible());
    // Hiding must reach the parts, whichever look was showing: the highlighted caption is the
    // visible one at this moment.
    button.SetVisible(false);
    for (cInterfaceString* label : {&button.GetNormalLabel(), &button.GetHighlightLabel(),
                                    &button.GetDisabledLabel(), &button.GetHoverLabel()}) {
        EXPECT_FALSE(label->IsVisible());
    }
    EXPECT_FALSE(button.GetNormalArt().IsVisible());
    EXPECT_FALSE(button.GetHighlightArt().IsVisible());
}

TEST_F(cInterfaceButtonTest, AButtonWithoutACaptionHasNoLabels) {
    cInterfaceButton& button = AddButton(BUTTON_CLICK);
    EXPECT_FALSE(button.HasLabels());
    EXPECT_EQ(button.GetNormalLabel().GetSourceSurface(), nullptr);
    // Drawing must still succeed when the labels have no surface.
    EXPECT_TRUE(button.Draw());
}

TEST_F(cInterfaceButtonTest, SelectButtonsAreKeptInStepByTheirOwner) {
    cInterfaceButton& button = AddButton(BUTTON_SELECT, "One");
    EXPECT_EQ(Play({{PRESS, INSIDE, 1}, {RELEASE, INSIDE, 1}}), 1);
    // The click has already highlighted the button, so the owner's call must leave it selected and
    // not toggle it.
    button.ShowHighlighted();
    Frame();
    EXPECT_TRUE(button.GetHighlightLabel().IsVisible());
    EXPECT_TRUE(button.IsSelected());
    // The button doesn't drop its highlight by itself; the owner does it when another choice is
    // made. The mouse is still over the button here, yet the normal caption is expected after the
    // update.
    button.ShowNormal();
    Frame();
    EXPECT_TRUE(button.GetNormalArt().IsVisible());
    EXPECT_TRUE(button.GetNormalLabel().IsVisible());
    EXPECT_FALSE(button.IsSelected());
}

}  // namespace
