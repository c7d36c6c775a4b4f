/*
 * Checks the simple widgets by what they leave on the back buffer and in the message queue.
 * Drawing cases fill the screen with a known colour, show a widget, draw through the manager and
 * read pixels on both sides of an edge. Mouse cases post a button event, run a frame so that the
 * manager handles it, and then drain the owner's messages. Draining empties the queue, so each
 * check counts only what came since the last one.
 */
#include "ui/cInterfaceArt.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "platform/gfx/Surface.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/CInterfaceDarkenArea.h"
#include "ui/CInterfaceDragnDrop.h"
#include "ui/CInterfaceHotSpot.h"

namespace {

namespace gfx = platform::gfx;

// The address the hot spots and drag icons post to, and the one the tests drain.
constexpr int32_t OWNER_TYPE = ADDRESS_GAME_BAR;

class cInterfaceArtTest : public uitest::InterfaceTest {};

TEST_F(cInterfaceArtTest, ATransparentArtCoversItsAreaAndDrawsNothing) {
    FillScreen(0x1234);
    // The size is given as height, then width: 50 and 60 at (100, 100) make (159, 149) the last
    // point inside, which the mouse check below uses.
    const int32_t id = Show(Manager().AddArt(TRANSPARENT_ART, 100, 100, 50, 60, 0xF800));
    Manager().Draw();
    EXPECT_EQ(Pixel(110, 110), 0x1234);
    MoveMouse(159, 149);
    EXPECT_TRUE(Manager().GetObject(id)->IsMouseOver());
    // A filled art without a bitmap shows its fill colour.
    Show(Manager().AddArt(nullptr, 300, 100, 10, 10, 0xF800));
    Manager().Draw();
    EXPECT_EQ(Pixel(305, 105), 0xF800);
    EXPECT_EQ(Pixel(310, 105), 0x1234);
}

TEST_F(cInterfaceArtTest, APictureShowsWholeFromItsCornerWhateverTheWidgetSize) {
    WritePicture("big.bmp", 200, 80, 0xFF0000);
    WritePicture("small.bmp", 20, 10, 0x0000FF);
    // A background that is neither black nor a picture colour, so an untouched pixel can't be
    // mistaken for a drawn one.
    FillScreen(0x0001);
    const int32_t big = Show(Manager().AddArt("big.bmp", 100, 100, 50, 100, 0));
    Show(Manager().AddArt("small.bmp", 400, 300, 50, 100, 0));
    Manager().Draw();
    // The 200 x 80 picture starts at (100, 100), so its last pixel is (299, 179) although the
    // widget is only 100 wide and 50 high. The small one ends at (419, 309) and is not stretched
    // to its widget.
    EXPECT_EQ(Pixel(299, 179), 0xF800);
    EXPECT_EQ(Pixel(300, 150), 0x0001);
    EXPECT_EQ(Pixel(419, 309), 0x001F);
    EXPECT_EQ(Pixel(420, 305), 0x0001);
    EXPECT_EQ(Pixel(410, 310), 0x0001);
    // The mouse counts over the widget's own size, not the picture's.
    MoveMouse(250, 120);
    EXPECT_FALSE(Manager().GetObject(big)->IsMouseOver());
    MoveMouse(199, 149);
    EXPECT_TRUE(Manager().GetObject(big)->IsMouseOver());
    // Pure green is never drawn.
    WritePicture("green.bmp", 10, 10, 0x00FF00);
    Show(Manager().AddArt("green.bmp", 600, 100, 10, 10, 0));
    Manager().Draw();
    // The background shows through because pure green acts as the transparent colour, so a picture
    // can't use it as a visible one.
    EXPECT_EQ(Pixel(605, 105), 0x0001);
    // A picture that does not load leaves the art without a surface.
    const int32_t missing = Show(Manager().AddArt("none.bmp", 0, 0, 10, 10, 0));
    EXPECT_EQ(Manager().GetObject(missing)->GetSourceSurface(), nullptr);
}

TEST_F(cInterfaceArtTest, ArtsSharingAPictureEachHoldAReference) {
    WritePicture("shared.bmp", 10, 10, 0xFF0000);
    // These arts are made outside the manager, so the test owns them and sets their size, target
    // and visibility itself.
    auto source = std::make_unique<cInterfaceArt>("shared.bmp");
    source->SetWidth(10);
    source->SetHeight(10);
    ASSERT_TRUE(source->Activate(Manager().GetDrawSystem()));
    gfx::Surface* picture = source->GetSourceSurface();
    ASSERT_NE(picture, nullptr);
    auto copy = std::make_unique<cInterfaceArt>();
    copy->SetX(50);
    copy->SetY(60);
    copy->SetWidth(10);
    copy->SetHeight(10);
    // The copy takes the picture from the source but keeps its own place: its destination starts
    // at 50, where SetX put it.
    ASSERT_TRUE(copy->CopyFrom(0, *source));
    EXPECT_EQ(copy->GetSourceSurface(), picture);
    EXPECT_EQ(picture->RefCount(), 2u);
    EXPECT_STREQ(copy->GetBitmapName(), "shared.bmp");
    EXPECT_EQ(copy->GetDestRect().left, 50);
    EXPECT_EQ(copy->GetBitmapWidth(), 10);
    // Re-activating an art whose picture is shared refuses.
    EXPECT_FALSE(source->Activate(Manager().GetDrawSystem()));
    EXPECT_EQ(picture->RefCount(), 1u);
    // With the source gone, the copy must still draw, which shows that its reference alone keeps
    // the picture alive.
    source.reset();
    FillScreen(0);
    copy->SetDestSurface(display_.GetBackBuffer());
    copy->SetVisible(true);
    EXPECT_TRUE(copy->Draw());
    EXPECT_EQ(Pixel(55, 65), 0xF800);
    copy.reset();
}

TEST_F(cInterfaceArtTest, ADarkenedAreaHalvesTheScreenWithinItsClip) {
    FillScreen(0xFFFF);
    const int32_t id = Show(Manager().AddDarkenArea(100, 100, 50, 50, 0x80000000u));
    Manager().Draw();
    const uint16_t darkened = Pixel(120, 120);
    // An alpha of 0x80 leaves 127 / 255 of the screen: 31 becomes 15 in the five red bits and 63
    // becomes 31 in the six green bits.
    EXPECT_EQ(darkened >> 11, 15);
    EXPECT_EQ((darkened >> 5) & 63, 31);
    EXPECT_EQ(Pixel(99, 120), 0xFFFF);
    EXPECT_EQ(Pixel(150, 120), 0xFFFF);
    // The first draw darkened the screen, so it is refilled before the clip is tried. The clip
    // lies wholly outside the area, and nothing may change.
    FillScreen(0xFFFF);
    Manager().GetObject(id)->SetClipRect(gfx::Rect{300, 300, 400, 400});
    Manager().Draw();
    EXPECT_EQ(Pixel(120, 120), 0xFFFF);
}

TEST_F(cInterfaceArtTest, AHotSpotPostsOnTheReleaseAfterItsPressOrAtOnceOnThePress) {
    struct Case {
        const char* what;
        bool postOnPress;
        bool pressInside;
        int32_t afterPress;
        int32_t afterRelease;
    };
    const Case cases[] = {
        {"release far away after a press inside", false, true, 0, 1},
        {"no press inside", false, false, 0, 0},
        {"post on press", true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t id = Show(Manager().AddHotSpot(100, 100, 50, 50, GAMEMESSAGE_BUTTON_PRESSED, 0, OWNER_TYPE,
                                                     c.postOnPress ? 1 : 0));
        // The spot covers 100 to 149 both ways, so 120 is inside and 300 outside.
        LeftPress(c.pressInside ? 120 : 300, c.pressInside ? 120 : 300);
        Frame();
        const auto pressed = Drain(OWNER_TYPE, 0);
        EXPECT_EQ(static_cast<int32_t>(pressed.size()), c.afterPress);
        // Far from the spot on purpose: once the press was inside, the place of the release
        // doesn't matter.
        LeftRelease(700, 500);
        Frame();
        const auto released = Drain(OWNER_TYPE, 0);
        EXPECT_EQ(static_cast<int32_t>(released.size()), c.afterRelease);
        for (const auto& message : released) {
            EXPECT_EQ(message.senderType, ADDRESS_INTERFACE);
            EXPECT_EQ(message.senderId, id);
            EXPECT_EQ(message.code, GAMEMESSAGE_BUTTON_PRESSED);
        }
        // The next case puts its spot in the same place, and a leftover one could take its press
        // or post a message too.
        Manager().RemoveObject(id);
    }
}

TEST_F(cInterfaceArtTest, ADragIconReportsTheDragAndTheDropAndHidesMeanwhile) {
    const int32_t id = Show(Manager().AddDragnDrop(nullptr, 100, 100, 30, 30, 5, OWNER_TYPE));
    Manager().GetObject(id)->SetMessageCode(GAMEMESSAGE_BUTTON_PRESSED);
    // A release with no press before it must not count as a drop.
    LeftRelease(110, 110);
    Frame();
    EXPECT_TRUE(Drain(OWNER_TYPE, 5).empty());
    LeftPress(110, 110);
    Frame();
    auto drag = Drain(OWNER_TYPE, 5);
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_EQ(drag[0].code, GAMEMESSAGE_OBJECT_DRAG);
    // The icon is disabled while it is being dragged, and the release enables it again even though
    // (400, 400) is outside it.
    EXPECT_FALSE(Manager().GetObject(id)->IsEnabled());
    LeftRelease(400, 400);
    Frame();
    auto drop = Drain(OWNER_TYPE, 5);
    ASSERT_EQ(drop.size(), 1u);
    EXPECT_EQ(drop[0].code, GAMEMESSAGE_OBJECT_DROP);
    EXPECT_TRUE(Manager().GetObject(id)->IsEnabled());
    // The right button is a click, not a drag: press and release together post the icon's message
    // code once.
    RightPress(110, 110);
    Frame();
    RightRelease(110, 110);
    Frame();
    auto click = Drain(OWNER_TYPE, 5);
    ASSERT_EQ(click.size(), 1u);
    EXPECT_EQ(click[0].code, GAMEMESSAGE_BUTTON_PRESSED);
}

// An inventory's item icons have no message code: a right click on one
// tells its owner nothing (no message of code 0).
TEST_F(cInterfaceArtTest, ARightClickOnADragIconWithoutAMessageCodePostsNothing) {
    const int32_t id = Show(Manager().AddDragnDrop(nullptr, 100, 100, 30, 30, 5, OWNER_TYPE));
    // The test means something only while the code is 0, so a changed default stops it here.
    ASSERT_EQ(Manager().GetObject(id)->GetMessageCode(), 0);
    RightPress(110, 110);
    Frame();
    RightRelease(110, 110);
    Frame();
    EXPECT_TRUE(Drain(OWNER_TYPE, 5).empty());
    // Its drags are reported as ever.
    LeftPress(110, 110);
    Frame();
    const auto drag = Drain(OWNER_TYPE, 5);
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_EQ(drag[0].code, GAMEMESSAGE_OBJECT_DRAG);
}

}  // namespace
