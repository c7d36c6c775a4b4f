/*
 * Checks the strip that shows whose turn it is. Slots are filled one at a time with Activate, the
 * expected count arrives on its own before or after them, and ActivateTabs completes the strip
 * once the two agree. Only a completed strip obeys turn commands, which move a single highlight.
 * Deactivate clears slots, count and widgets, so the same object can be filled again. The tests
 * set and read the strip's fields directly.
 */
#include "screens/ingame/CInitiativeInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/screens/WindowTest.h"
#include "tests/support/LogCapture.h"
#include "core/DebugLog.h"

namespace {

// BLUE and ORANGE lead to numbered pictures, ibar01 and ibar06, while MONSTER leads to the shared
// ibarmon picture.
constexpr uint32_t BLUE = 0xFF0000B7u;
constexpr uint32_t ORANGE = 0xFFCF5C09u;
constexpr uint32_t MONSTER = 0xFF123456u;

class CInitiativeInterfaceTest : public windowtest::WindowTest {
protected:
    bool Visible(int32_t id) {
        // An id without a widget counts as not visible, so a slot that was never built is not
        // taken for highlighted.
        const cInterfaceObject* widget = Manager().GetObject(id);
        return widget != nullptr && widget->IsVisible();
    }
    // The slot shown highlighted: its highlight visible, its normal picture
    // hidden.
    bool Highlighted(int slot) {
        // The slot indexes the id arrays unchecked, so callers must pass one that exists.
        return Visible(strip.highlightIds[static_cast<size_t>(slot)]) &&
               !Visible(strip.normalIds[static_cast<size_t>(slot)]);
    }
    CInitiativeInterface strip;
};

TEST_F(CInitiativeInterfaceTest, TheStripCompletesOnlyWhenTheSlotsReachTheExpectedCount) {
    struct Case {
        const char* what;
        bool countFirst;
        int32_t expected;
        int slots;
        bool complete;
    };
    // The count must match exactly. Three slots against a count of 2 stay incomplete, and that
    // case needs the count last, because with the count first the strip would already match at the
    // second slot. Zero slots against a count of 0 do not complete either.
    const Case cases[] = {
        {"count first, all slots", true, 3, 3, true},
        {"count last, all slots", false, 3, 3, true},
        {"one slot short", true, 3, 2, false},
        {"more slots than the count given last", false, 2, 3, false},
        {"no slots", true, 0, 0, false},
    };
    for (const Case& c : cases) {
        CInitiativeInterface fresh;
        if (c.countFirst) {
            fresh.expectedCount = c.expected;
            fresh.ActivateTabs();
        }
        for (int s = 0; s < c.slots; ++s) {
            EXPECT_TRUE(fresh.Activate(s, s == 0 ? BLUE : MONSTER)) << c.what;
            // Called after each slot, so a strip that completed too early would not go unnoticed.
            fresh.ActivateTabs();
        }
        if (!c.countFirst) {
            fresh.expectedCount = c.expected;
            fresh.ActivateTabs();
        }
        EXPECT_EQ(fresh.IsActive(), c.complete) << c.what;
        EXPECT_EQ(fresh.leftEndId != -1, c.complete) << c.what;
        // Turn commands wait for the whole strip.
        fresh.SetTurn(1);
        // Turn 1 needs a second slot; an incomplete strip ignores the command and stays at 0.
        EXPECT_EQ(fresh.current, c.complete && c.slots > 1 ? 1 : 0) << c.what;
    }
}

TEST_F(CInitiativeInterfaceTest, PicturesFollowTheColourAndTheRightEndFollowsTheCount) {
    EXPECT_STREQ(CInitiativeInterface::NormalPicture(BLUE), "./Data/Interface/initiative/ibar01.bmp");
    EXPECT_STREQ(CInitiativeInterface::HighlightPicture(ORANGE), "./Data/Interface/initiative/ibar06H.bmp");
    EXPECT_STREQ(CInitiativeInterface::NormalPicture(MONSTER), "./Data/Interface/initiative/ibarmon.bmp");
    strip.expectedCount = 4;
    for (int s = 0; s < 4; ++s) strip.Activate(s, MONSTER);
    strip.ActivateTabs();
    ASSERT_TRUE(strip.IsActive());
    EXPECT_EQ(Manager().GetObject(strip.leftEndId)->GetX(), 3);
    // Pieces are 24 pixels apart from x 3, with the left end in column 0. Slot 2 is in column 3,
    // at 3 + 72 = 75, and with four slots the right end is in column 5, at 123.
    EXPECT_EQ(Manager().GetObject(strip.rightEndId)->GetX(), 3 + 24 * 5);
    EXPECT_EQ(Manager().GetObject(strip.normalIds[2])->GetX(), 3 + 24 * 3);
    EXPECT_EQ(Manager().GetObject(strip.normalIds[2])->GetY(), 10);
    EXPECT_TRUE(Highlighted(0));
}

TEST_F(CInitiativeInterfaceTest, ReplacingASlotKeepsTheCount) {
    strip.expectedCount = 2;
    strip.Activate(0, BLUE);
    const int32_t widgets = Manager().GetWidgetCount();
    const int32_t old = strip.normalIds[0];
    strip.Activate(0, ORANGE);
    EXPECT_EQ(strip.slotCount, 1);
    EXPECT_EQ(Manager().GetWidgetCount(), widgets);
    // The old widget is gone and a new one has taken its place, which is why the total stays the
    // same although the id no longer resolves.
    EXPECT_EQ(Manager().GetObject(old), nullptr);
    EXPECT_FALSE(strip.IsActive());
}

TEST_F(CInitiativeInterfaceTest, NextTurnWrapsAndATurnOutsideTheStripIsDropped) {
    strip.expectedCount = 3;
    for (int s = 0; s < 3; ++s) strip.Activate(s, MONSTER);
    strip.ActivateTabs();
    // The completed strip starts at turn 0, so the third step goes from 2 back to 0.
    const int expected[] = {1, 2, 0, 1};
    for (int turn : expected) {
        strip.NextTurn();
        EXPECT_EQ(strip.current, turn);
        EXPECT_TRUE(Highlighted(turn));
        for (int other = 0; other < 3; ++other) {
            if (other != turn) {
                EXPECT_FALSE(Highlighted(other)) << other;
            }
        }
    }
    testsupport::LogCapture log;
    SetDebugLogging(true);
    // Index 3 is the first one past a strip of three. The turn stays at 1, where the last NextTurn
    // left it.
    for (int32_t index : {-1, 3, 13, 100000}) {
        strip.SetTurn(index);
        EXPECT_EQ(strip.current, 1) << index;
    }
    EXPECT_TRUE(log.Contains("turn 3 is outside the strip of 3"));
    // Activate reports a slot outside its range by returning false and leaves the slot count
    // alone.
    EXPECT_FALSE(strip.Activate(13, BLUE));
    EXPECT_FALSE(strip.Activate(-1, BLUE));
    EXPECT_EQ(strip.slotCount, 3);
}

TEST_F(CInitiativeInterfaceTest, DeactivateEmptiesTheStripAPartialOneIncluded) {
    const int32_t before = Manager().GetWidgetCount();
    // Only two of the five expected slots are filled, so the widgets must be removed although the
    // strip never completed.
    strip.expectedCount = 5;
    strip.Activate(0, BLUE);
    strip.Activate(1, MONSTER);
    strip.Deactivate();
    EXPECT_EQ(Manager().GetWidgetCount(), before);
    EXPECT_EQ(strip.slotCount, 0);
    // A count left behind could complete the next strip against the old number.
    EXPECT_EQ(strip.expectedCount, 0);
    strip.expectedCount = 1;
    strip.Activate(0, BLUE);
    strip.ActivateTabs();
    EXPECT_TRUE(strip.IsActive());
    strip.Deactivate();
    EXPECT_FALSE(strip.IsActive());
    EXPECT_EQ(Manager().GetWidgetCount(), before);
}

}  // namespace
