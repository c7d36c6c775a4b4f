/*
 * Checks a basic widget both alone and under the manager: how Update ages and moves it, which
 * points count as over it, how drawing is clipped, and when its tooltip box comes and goes. The
 * timing tests build the widget on the stack and call Update themselves, so they must also advance
 * the clock by hand. The tooltip tests give the widget to the manager, change the mouse state and
 * then run a frame, because the box is made or removed during that frame.
 */
#include "ui/cInterfaceObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameMessageCode.h"
#include "platform/gfx/Surface.h"
#include "tests/support/Surfaces.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/CInterfaceHotSpot.h"
#include "ui/cInterfaceDialogBox.h"

namespace {

namespace gfx = platform::gfx;

class cInterfaceObjectTest : public uitest::InterfaceTest {
protected:
    // A plain widget registered with the manager; the manager updates it.
    cInterfaceObject& AddWidget(int32_t x, int32_t y, int32_t width, int32_t height) {
        auto widget = std::make_unique<cInterfaceObject>();
        widget->SetX(x);
        widget->SetY(y);
        widget->SetWidth(width);
        widget->SetHeight(height);
        widget->SetVisible(true);
        // The reference is taken before the pointer is moved away. The move hands over ownership
        // but leaves the widget at its address, so the reference holds as long as the manager
        // keeps the object.
        cInterfaceObject& added = *widget;
        Manager().AddObject(std::move(widget));
        return added;
    }
};

// A life ends only when the age passes the span, not when it reaches it. With a span of 1000 and
// steps of 400 the ages 400 and 800 survive and 1200 ends it; with steps of 250 the fourth update
// reaches exactly 1000 and the widget still lives.
TEST_F(cInterfaceObjectTest, ATimedLifeEndsInTheUpdateThatExceedsItAndDoesNothingMoreThere) {
    struct Case {
        float span;
        float step;
        int updatesAlive;
    };
    const Case cases[] = {{0.0f, 500.0f, 100}, {1000.0f, 400.0f, 2}, {1000.0f, 250.0f, 4}, {1000.0f, 1000.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        cInterfaceObject widget;
        widget.SetVisible(true);
        widget.SetLife(0.0f, c.span);
        widget.SetX(0);
        widget.SetTargetX(100);
        // 100 pixels in 100000 ms is 1 pixel per second, slow enough that the move cannot arrive
        // during the test. The state therefore leaves WIDGET_MOVING only through the life running
        // out.
        widget.SetMoveTime(100000);
        widget.SetState(WIDGET_MOVING);
        for (int i = 0; i < c.updatesAlive; ++i) {
            Advance(1000);
            widget.Update(c.step);
            ASSERT_NE(widget.GetState(), WIDGET_FINISHED) << i;
        }
        // A span of 0 means no limit: after 100 updates of 500 ms the widget is still alive and
        // its age has not even been counted. There is no ending to check, so the case stops here.
        if (c.span == 0.0f) {
            EXPECT_EQ(widget.GetAge(), 0.0f);
            continue;
        }
        // The clock step of 1000 ms that follows is worth a whole pixel at this speed, so an
        // unchanged x shows that the finishing update returns before it moves the widget.
        const int32_t xBefore = widget.GetX();
        Advance(1000);
        EXPECT_TRUE(widget.Update(c.step));
        EXPECT_EQ(widget.GetState(), WIDGET_FINISHED);
        EXPECT_EQ(widget.GetX(), xBefore);
    }
}

// The speed is the distance times 1000 over the move time, and each update adds speed times step
// over 1000, cut to whole pixels. From 100 to 300 in 1000 ms gives 200, so a 20 ms step adds 4. At
// speed 100 a 5 ms step is half a pixel, which is cut to 0 and not saved up, so the widget stands
// still.
TEST_F(cInterfaceObjectTest, MovesStepByTruncatedPixelsAndEndExactlyAtTheirTarget) {
    struct Case {
        const char* what;
        int32_t from;
        int32_t to;
        int32_t moveTime;
        uint32_t step;
        int32_t firstSteps;     // updates checked after the start
        int32_t afterFirst;     // x after them
        int32_t speed;
    };
    const Case cases[] = {
        {"200 px/s in 20 ms steps", 100, 300, 1000, 20, 1, 104, 200},
        {"the 50th step arrives", 100, 300, 1000, 20, 50, 300, 200},
        {"100 px/s in 5 ms steps stands still", 100, 200, 1000, 5, 10, 100, 100},
        {"a move time of 0 jumps to the target", 100, 300, 0, 20, 1, 300, 0},
        {"toward smaller x", 300, 100, 1000, 20, 1, 296, -200},
        {"toward smaller x arrives", 300, 100, 1000, 20, 50, 100, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cInterfaceObject widget;
        widget.SetVisible(true);
        widget.SetX(c.from);
        widget.SetY(50);
        widget.SetWidth(30);
        widget.SetHeight(20);
        widget.SetTargetX(c.to);
        widget.SetTargetY(50);
        widget.SetMoveTime(c.moveTime);
        widget.SetState(WIDGET_MOVING);
        // This update only sets the speed and the starting time; x does not change yet. That is
        // why one further step gives 104 and not 108.
        widget.Update(c.step);  // starts the move
        EXPECT_EQ(widget.GetSpeedX(), c.speed);
        for (int i = 0; i < c.firstSteps; ++i) {
            Advance(c.step);
            widget.Update(static_cast<float>(c.step));
        }
        EXPECT_EQ(widget.GetX(), c.afterFirst);
        // Arriving returns the widget to idle and leaves the destination rectangle at the target:
        // 30 wide, and 70 at the bottom from y 50 plus height 20. A move still under way must stay
        // in WIDGET_MOVING.
        if (c.afterFirst == c.to) {
            EXPECT_EQ(widget.GetState(), WIDGET_IDLE);
            const gfx::Rect& dest = widget.GetDestRect();
            EXPECT_EQ(dest.left, c.to);
            EXPECT_EQ(dest.right, c.to + 30);
            EXPECT_EQ(dest.bottom, 70);
        } else {
            EXPECT_EQ(widget.GetState(), WIDGET_MOVING);
        }
    }
}

TEST_F(cInterfaceObjectTest, TheMouseIsOverFromTheLeftEdgeUpToButNotIncludingTheRightEdge) {
    cInterfaceObject widget;
    widget.SetX(100);
    widget.SetY(50);
    widget.SetWidth(40);
    widget.SetHeight(20);
    // The widget covers x 100 to 139 and y 50 to 69. Each edge is tested with the last point
    // inside and the first one outside.
    const struct {
        int32_t x, y;
        bool over;
    } cases[] = {{100, 50, true}, {139, 69, true}, {140, 60, false}, {120, 70, false}, {99, 60, false}, {120, 49, false}};
    for (const auto& c : cases) {
        MoveMouse(c.x, c.y);
        EXPECT_EQ(widget.IsMouseOver(), c.over) << c.x << ", " << c.y;
    }
}

TEST_F(cInterfaceObjectTest, APictureOverTheClipEdgeShowsItsVisiblePartCutBySourceToo) {
    // A 20 x 10 picture whose pixel words count its columns.
    gfx::Surface* picture = testsupport::MakeSurface(drawSystem_, 20, 10, gfx::PixelLayout::Rgb565);
    ASSERT_NE(picture, nullptr);
    for (uint32_t y = 0; y < 10; ++y) {
        for (uint32_t x = 0; x < 20; ++x) testsupport::SetSurfaceWord(*picture, x, y, static_cast<uint16_t>(0x100 + x));
    }
    // The picture's words run from 0x100 to 0x113, so a key of 1 matches none of them and no pixel
    // drops out as transparent.
    const gfx::ColorKey key{1, 1};
    picture->SetColorKey(gfx::COLOR_KEY_SOURCE_BLT, &key);
    FillScreen(0);
    cInterfaceObject widget;
    widget.SetSourceSurface(picture);
    widget.SetDestSurface(display_.GetBackBuffer());
    widget.SetVisible(true);
    widget.SetX(45);
    widget.SetY(30);
    widget.SetWidth(20);
    widget.SetHeight(10);
    widget.SetDestRect(gfx::Rect{45, 30, 65, 40});
    widget.SetSourceRect(gfx::Rect{0, 0, 20, 10});
    // The clip starts 5 pixels to the right of the widget, so the source must lose its first 5
    // columns as well. Otherwise column 0 would be drawn at x 50 and the picture would look
    // shifted.
    widget.SetClipRect(gfx::Rect{50, 0, 800, 600});
    EXPECT_TRUE(widget.Draw());
    EXPECT_EQ(Pixel(49, 35), 0);
    EXPECT_EQ(Pixel(50, 35), 0x105);  // the picture's sixth column lands on the clip edge
    EXPECT_EQ(Pixel(64, 39), 0x113);
    EXPECT_EQ(Pixel(65, 35), 0);
    widget.SetVisible(false);
    EXPECT_FALSE(widget.Draw());
}

// Six glyphs measure 60 + 20 = 80 and are raised to 200, 27 give 290, and 29 give 310 and are cut
// to 300. The 40-glyph line alone would reach the upper bound if it were measured, so its 200
// shows that it is not.
TEST_F(cInterfaceObjectTest, ATooltipBoxIsAsWideAsItsFirstMeasuredLinesWithinItsBounds) {
    // Glyphs are 10 wide; the box is the measured width + 20 within
    // 200..300. A long unmeasured last line wraps at the box's text width
    // (box width - 20), so the fitted box shows which width it was given.
    const std::string longLine(40, 'b');
    struct Case {
        std::string text;
        int32_t boxWidth;
    };
    const Case cases[] = {
        {std::string(6, 'a') + "\n" + longLine, 200},
        {std::string(27, 'a') + "\n" + longLine, 290},
        {std::string(29, 'a') + "\n" + longLine, 300},
        {longLine, 200},  // a single line is not measured
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxWidth);
        cInterfaceObject& widget = AddWidget(100, 300, 50, 50);
        widget.SetTooltip(c.text.c_str());
        RightPress(120, 320);
        Frame();
        ASSERT_TRUE(widget.IsTooltipShown());
        auto* box = dynamic_cast<cInterfaceDialogBox*>(Manager().GetObject(widget.GetTooltipBoxId()));
        ASSERT_NE(box, nullptr);
        // The wrapped last line fills the text width (box width - 20); the
        // fitted box adds its two 10-pixel offsets back.
        EXPECT_EQ(box->GetWidth(), c.boxWidth);
        // The id is kept because the release frame removes the box. After that the box pointer
        // must not be used, and only a lookup by id can show that it is gone.
        const int32_t boxId = box->GetId();
        RightRelease(120, 320);
        Frame();
        EXPECT_FALSE(widget.IsTooltipShown());
        EXPECT_EQ(Manager().GetObject(boxId), nullptr);
    }
}

// The same press is given to two hot spots that differ only in their tooltip. With one, the press
// requests the tooltip and the spot sees neither a press nor a mouse state; without one, it
// reaches the spot as an ordinary right press.
TEST_F(cInterfaceObjectTest, ARightPressOverAWidgetWithATooltipIsUsedUp) {
    for (const bool tooltip : {true, false}) {
        SCOPED_TRACE(tooltip);
        auto spot = std::make_unique<CInterfaceHotSpot>();
        spot->SetX(10);
        spot->SetY(10);
        spot->SetWidth(50);
        spot->SetHeight(50);
        spot->SetVisible(true);
        if (tooltip) spot->SetTooltip("Hint\n");
        CInterfaceHotSpot& added = *spot;
        Manager().AddObject(std::move(spot));
        RightPress(20, 20);
        Frame();
        EXPECT_EQ(added.IsPressed(), !tooltip);
        EXPECT_EQ(added.IsTooltipRequested(), tooltip);
        EXPECT_EQ(added.GetMouseState(), tooltip ? MOUSE_NONE : MOUSE_RIGHT_PRESS);
    }
}

// The right button stays down while the mouse moves off, so only the leaving can close the box. A
// sticky widget ignores both the leaving and the release, and keeps its box until the next press.
TEST_F(cInterfaceObjectTest, ATooltipGoesWhenTheMouseLeavesUnlessTheWidgetIsSticky) {
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky);
        cInterfaceObject& widget = AddWidget(100, 300, 50, 50);
        widget.SetTooltip("Hint\n");
        widget.SetSticky(sticky);
        RightPress(120, 320);
        Frame();
        ASSERT_TRUE(widget.IsTooltipShown());
        MoveMouse(400, 100);
        Frame();
        EXPECT_EQ(widget.IsTooltipShown(), sticky);
        // The box of an ordinary widget is already gone here; the remaining steps concern only a
        // sticky one.
        if (!sticky) continue;
        RightRelease(400, 100);
        Frame();
        EXPECT_TRUE(widget.IsTooltipShown());  // a sticky box stays after the release
        LeftPress(120, 320);
        Frame();
        EXPECT_FALSE(widget.IsTooltipShown());  // and goes at the next press
    }
}

TEST_F(cInterfaceObjectTest, AHoverTooltipShowsWhileTheMouseIsOverTheWidgetWithoutAButton) {
    for (const bool hover : {false, true}) {
        SCOPED_TRACE(hover);
        cInterfaceObject& widget = AddWidget(100, 300, 50, 50);
        widget.SetTooltip("Hint\n");
        widget.SetHoverTooltip(hover);
        MoveMouse(120, 320);
        Frame();
        EXPECT_EQ(widget.IsTooltipShown(), hover);
        // The id is read while the box may be up, so that the same id can be looked up again after
        // the mouse has left.
        const int32_t boxId = widget.GetTooltipBoxId();
        EXPECT_EQ(Manager().GetObject(boxId) != nullptr, hover);
        MoveMouse(400, 100);
        Frame();
        EXPECT_FALSE(widget.IsTooltipShown());
        EXPECT_FALSE(widget.IsTooltipRequested());
        EXPECT_EQ(Manager().GetObject(boxId), nullptr);
        // Back over the widget, the box comes again.
        MoveMouse(110, 310);
        Frame();
        EXPECT_EQ(widget.IsTooltipShown(), hover);
        // The mouse leaves once more so that the next pass does not start with the pointer over
        // the widgets, which share one place and stay in the manager.
        MoveMouse(400, 100);
        Frame();
    }
}

}  // namespace
