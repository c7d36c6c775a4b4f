/*
 * Exercises the manager that holds the widgets: handing out ids, passing on mouse messages,
 * ageing, drawing and showing text messages. A test adds widgets, posts input to the shared
 * queue_, calls Frame to let the manager take it and then looks the widgets up by id. The message
 * tests also use state_.state, which holds a pointer to the message panel.
 */
#include "ui/cInterfaceManager.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/sGameState.h"
#include "platform/gfx/Surface.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Surfaces.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/cFont.h"
#include "ui/cInterfaceScrollingDM.h"
#include "ui/cInterfaceString.h"

namespace {

namespace gfx = platform::gfx;

class cInterfaceManagerTest : public uitest::InterfaceTest {
protected:
    // Hands a bare widget without pictures over to the manager; from then on the test knows it
    // only by the returned id.
    int32_t AddPlain(int32_t x, int32_t y, int32_t width, int32_t height, bool visible = true) {
        auto widget = std::make_unique<cInterfaceObject>();
        widget->SetX(x);
        widget->SetY(y);
        widget->SetWidth(width);
        widget->SetHeight(height);
        widget->SetVisible(visible);
        return Manager().AddObject(std::move(widget));
    }
    int32_t MouseStateOf(int32_t id) { return Manager().GetObject(id)->GetMouseState(); }
};

TEST_F(cInterfaceManagerTest, IdsFollowCreationOrderAndAreNeverReused) {
    // A null widget is refused and uses up no id, so the first real one still gets 0.
    EXPECT_EQ(Manager().AddObject(nullptr), -1);
    const int32_t first = AddPlain(0, 0, 10, 10);
    const int32_t second = AddPlain(0, 0, 10, 10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Manager().RemoveObject(first);
    EXPECT_EQ(Manager().GetObject(first), nullptr);
    EXPECT_EQ(AddPlain(0, 0, 10, 10), 2);
    EXPECT_EQ(Manager().GetObject(-1), nullptr);
    EXPECT_EQ(Manager().GetObject(Manager().GetNextId()), nullptr);
    Manager().RemoveObject(first);  // removing twice changes nothing
    EXPECT_EQ(Manager().GetWidgetCount(), 2);
    EXPECT_FALSE(Manager().ShowObject(first, true));
    EXPECT_FALSE(Manager().SetObjectLife(17, 10.0f));
}

TEST_F(cInterfaceManagerTest, APressGoesToEveryVisibleWidgetUnderTheMouseAndAReleaseToAllVisible) {
    const int32_t under = AddPlain(100, 100, 50, 50);
    const int32_t over = AddPlain(120, 120, 50, 50);
    const int32_t far = AddPlain(500, 500, 20, 20);
    const int32_t hidden = AddPlain(100, 100, 50, 50, false);
    // The point lies in both overlapping squares, 100 to 150 and 120 to 170; the one added later
    // counts as last pressed.
    LeftPress(130, 130);
    Frame();
    EXPECT_EQ(MouseStateOf(under), MOUSE_LEFT_PRESS);
    EXPECT_EQ(MouseStateOf(over), MOUSE_LEFT_PRESS);
    EXPECT_EQ(MouseStateOf(far), MOUSE_NONE);
    EXPECT_EQ(MouseStateOf(hidden), MOUSE_NONE);
    EXPECT_EQ(Manager().GetLastPressedId(), over);
    // Released over none of the widgets, yet the visible ones hear of it, so a pressed widget
    // learns that the button is up.
    LeftRelease(700, 10);
    Frame();
    EXPECT_EQ(MouseStateOf(under), MOUSE_LEFT_RELEASE);
    EXPECT_EQ(MouseStateOf(far), MOUSE_LEFT_RELEASE);
    EXPECT_EQ(MouseStateOf(hidden), MOUSE_NONE);
    RightPress(5, 5);
    Frame();
    EXPECT_EQ(Manager().GetLastPressedId(), -1);
    RightRelease(5, 5);
    Frame();
    EXPECT_EQ(MouseStateOf(over), MOUSE_RIGHT_RELEASE);
    // Other codes at the interface's address are taken and dropped.
    PostMouse(GAMEMESSAGE_KEY_COMMAND);
    Frame();
    EXPECT_EQ(queue_.GetCount(), 0);
}

TEST_F(cInterfaceManagerTest, AWidgetWhoseLifeRanOutIsRemovedInTheNextUpdate) {
    const int32_t id = AddPlain(0, 0, 10, 10);
    // After 60 ms the widget lives, after 120 its life of 100 is over. It stays until the next
    // update as WIDGET_FINISHED, so its final state can still be read.
    ASSERT_TRUE(Manager().SetObjectLife(id, 100.0f));
    Frame(60);
    Frame(60);  // the life runs out here
    ASSERT_NE(Manager().GetObject(id), nullptr);
    EXPECT_EQ(Manager().GetObject(id)->GetState(), WIDGET_FINISHED);
    Frame(60);
    EXPECT_EQ(Manager().GetObject(id), nullptr);
}

TEST_F(cInterfaceManagerTest, AnInvisibleManagerLeavesTheMouseQueuedAndNothingAges) {
    const int32_t id = AddPlain(100, 100, 50, 50);
    Manager().SetObjectLife(id, 1000.0f);
    Manager().SetVisible(false);
    LeftPress(110, 110);
    Advance(16);
    // 5000 ms would use up the life of 1000, but an invisible manager's Update returns false and
    // counts none of it.
    EXPECT_FALSE(Manager().Update(5000.0f));
    EXPECT_EQ(queue_.GetCount(), 1);
    EXPECT_EQ(Manager().GetObject(id)->GetAge(), 0.0f);
    // Showing a widget shows the manager again.
    EXPECT_TRUE(Manager().ShowObject(id, true));
    EXPECT_TRUE(Manager().IsVisible());
    Frame();
    EXPECT_EQ(MouseStateOf(id), MOUSE_LEFT_PRESS);
    EXPECT_EQ(queue_.GetCount(), 0);
}

TEST_F(cInterfaceManagerTest, ShowMessageAddsPanelLinesAtTheDefaultPlaceAndFloatingLabelsElsewhere) {
    // The point (250, 500) selects the panel. The first message creates it and the second only
    // adds a line, so both return the same id.
    const int32_t panel = Manager().ShowMessage("First line", 250, 500, 0.0f, 255, 255, 0, false, false);
    ASSERT_NE(panel, -1);
    EXPECT_EQ(Manager().ShowMessage("Second line", 250, 500, 1000.0f, 0, 0, 255, false, false), panel);
    auto* messages = dynamic_cast<cInterfaceScrollingDM*>(Manager().GetObject(panel));
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->GetLineCount(), 2);
    // A life of 0 is stored as 0, not as the present time; 1000 becomes the start time plus 1000.
    EXPECT_EQ(messages->GetLineExpiry(0), 0u);
    EXPECT_EQ(messages->GetLineExpiry(1), START_TIME + 1000);
    EXPECT_EQ(messages->GetY(), 500);
    EXPECT_EQ(state_.state.messagePanel, messages);
    // Every line shows in the colour the panel was made with.
    for (int32_t id : messages->GetLineWidgets()) {
        EXPECT_EQ(dynamic_cast<cInterfaceString*>(Manager().GetObject(id))->GetColour(), MakeColor16(255, 255, 0));
    }

    const int32_t before = Manager().GetNextId();
    // One pixel below the panel's place gives a label of its own. The call still returns the
    // panel's id, so the label is looked up as the newest id, GetNextId() - 1.
    EXPECT_EQ(Manager().ShowMessage("Floating", 250, 501, 3000.0f, 255, 0, 0, true, true), panel);
    auto* label = dynamic_cast<cInterfaceString*>(Manager().GetObject(Manager().GetNextId() - 1));
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->GetId(), before);
    // The label is 400 pixels wide and centred on x 250.
    EXPECT_EQ(label->GetDestRect().left, 50);
    EXPECT_EQ(label->GetDestRect().right, 450);
    EXPECT_EQ(label->GetColour(), 0xF800);
    EXPECT_TRUE(label->IsVisible());

    Manager().RemoveMessagePanel();
    EXPECT_EQ(Manager().GetMessagePanelId(), -1);
    // The pointer in the game state is cleared with the panel, so it can't lead to a removed
    // widget.
    EXPECT_EQ(state_.state.messagePanel, nullptr);
    state_.state.gameMode = GAME_MODE_MODAL;
    const int32_t count = Manager().GetNextId();
    // In modal mode the message is refused without making a widget: the next id stays the same.
    EXPECT_EQ(Manager().ShowMessage("Not now", 250, 500, 0.0f, 255, 255, 255, false, false), -1);
    EXPECT_EQ(Manager().GetNextId(), count);
}

TEST_F(cInterfaceManagerTest, ALifeOutsideItsRangeShowsTheLongest) {
    testsupport::LogCapture log;
    // Converting any of these to an unsigned 32-bit time is undefined in C++, so the life must be
    // replaced before the expiry is worked out.
    const float lives[] = {-1.0f, -2147483648.0f, 5e9f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
    const int32_t panel = Manager().ShowMessage("Kept", 250, 500, 0.0f, 255, 255, 255, false, false);
    ASSERT_NE(panel, -1);
    for (const float life : lives) {
        EXPECT_EQ(Manager().ShowMessage("Odd life", 250, 500, life, 255, 255, 255, false, false), panel);
        // Away from the panel's place this makes a label, which adds no line: the panel ends with
        // 1 + 5 = 6.
        EXPECT_NE(Manager().ShowMessage("Odd label", 300, 300, life, 255, 255, 255, false, false), -1);
    }
    auto* messages = dynamic_cast<cInterfaceScrollingDM*>(Manager().GetObject(panel));
    ASSERT_NE(messages, nullptr);
    ASSERT_EQ(messages->GetLineCount(), 6);
    for (int32_t line = 1; line < 6; ++line) {
        EXPECT_EQ(messages->GetLineExpiry(line), START_TIME + static_cast<uint32_t>(cInterfaceManager::MAX_MESSAGE_LIFE_MS));
    }
    EXPECT_TRUE(log.Contains("cInterfaceManager::ShowMessage : (WARNING) : a life of -1 ms for \"Odd life\""));
}

TEST_F(cInterfaceManagerTest, InANetworkGameThePanelStandsHigher) {
    // Set before the first message, which creates the panel. The caller still passes y 500; the
    // panel stands 65 pixels higher, at 435.
    state_.state.networkGame = 1;
    const int32_t panel = Manager().ShowMessage("Hello", 250, 500, 0.0f, 255, 255, 255, false, false);
    EXPECT_EQ(Manager().GetObject(panel)->GetY(), 435);
}

TEST_F(cInterfaceManagerTest, TheBackgroundSnapshotIsCopiedBeforeTheWidgetsAndNullStopsIt) {
    gfx::Surface* snapshot = testsupport::MakeSurface(drawSystem_, 800, 600, gfx::PixelLayout::Rgb565);
    ASSERT_NE(snapshot, nullptr);
    gfx::BltFx fx;
    fx.fillColor = 0x1234;
    snapshot->Blt(nullptr, nullptr, nullptr, gfx::BLT_COLOR_FILL, &fx);
    // The red square covers (15, 15) but not (5, 5), so one pixel shows the widget and the other
    // the background.
    const int32_t art = Show(Manager().AddArt(nullptr, 10, 10, 20, 20, 0xF800));
    FillScreen(0x0001);
    Manager().SetOffscreenSurface(snapshot);
    EXPECT_TRUE(Manager().Draw());
    EXPECT_EQ(Pixel(5, 5), 0x1234);
    EXPECT_EQ(Pixel(15, 15), 0xF800);
    Manager().SetOffscreenSurface(nullptr);
    FillScreen(0x0001);
    Manager().Draw();
    EXPECT_EQ(Pixel(5, 5), 0x0001);
    EXPECT_EQ(Pixel(15, 15), 0xF800);
    // A disabled widget is not drawn; an invisible manager draws nothing.
    Manager().GetObject(art)->SetEnabled(false);
    FillScreen(0x0001);
    Manager().Draw();
    EXPECT_EQ(Pixel(15, 15), 0x0001);
    Manager().SetVisible(false);
    EXPECT_FALSE(Manager().Draw());
    snapshot->Release();
}

TEST_F(cInterfaceManagerTest, SoundsNeedAPackage) {
    EXPECT_EQ(Manager().GetSoundPackage(), nullptr);
    EXPECT_EQ(Manager().AddSound("Stone1.wav"), -1);
    const int32_t id = AddPlain(0, 0, 10, 10);
    // The widget exists, so it is the missing package that makes this fail.
    EXPECT_FALSE(Manager().SetObjectSound(id, 0));
    EXPECT_EQ(LoadInterfaceSound(3), -1);
    EXPECT_STREQ(InterfaceSoundFiles[3], InterfaceSoundFiles[4]);
}

}  // namespace
