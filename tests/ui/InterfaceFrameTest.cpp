// Whole frames of the interface: several kinds of widgets drawn together
// over a backdrop and written out by the game's screenshot writer, and a
// scripted mouse session whose posted messages are compared with the
// transcript they must give.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "engine/textures/CImage.h"
#include "platform/gfx/Surface.h"
#include "tests/support/Surfaces.h"
#include "tests/ui/InterfaceTest.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceMenu.h"
#include "ui/cInterfaceString.h"

namespace {

namespace gfx = platform::gfx;

constexpr int32_t SCREEN_OWNER = ADDRESS_GAME_BAR;

class InterfaceFrameTest : public uitest::InterfaceTest {
protected:
    // The play screen of the test: a caption, two buttons, a conversation
    // line in a dialog box and an action menu, over a blue backdrop.
    void BuildScreen() {
        WritePicture("top.bmp", 160, 10, 0x404040);
        WritePicture("bottom.bmp", 160, 8, 0x404040);
        backdrop_ = testsupport::MakeSurface(drawSystem_, 800, 600, gfx::PixelLayout::Rgb565);
        gfx::BltFx fx;
        fx.fillColor = 0x001F;
        backdrop_->Blt(nullptr, nullptr, nullptr, gfx::BLT_COLOR_FILL, &fx);
        Manager().SetOffscreenSurface(backdrop_);

        caption_ = Manager().AddString("Zarnholt", 20, 20, 0, nullptr, 400, 20, 0);
        dynamic_cast<cInterfaceString*>(Manager().GetObject(caption_))->SetColour(0xFFE0);
        Show(caption_);
        okButton_ = Manager().AddButton(nullptr, nullptr, nullptr, 20, 500, 80, 30, 20, 500, 0, 0, 800, 600,
                                        GAMEMESSAGE_BUTTON_PRESSED, 0, SCREEN_OWNER, BUTTON_CLICK, 0x8000, 0x400,
                                        0x10);
        Manager().SetButtonText(okButton_, "OK", 0, 0, 0);
        Show(okButton_);
        toggle_ = Show(Manager().AddButton(nullptr, nullptr, nullptr, 120, 500, 80, 30, 120, 500, 0, 0, 800, 600,
                                           GAMEMESSAGE_BUTTON_PRESSED, 0, SCREEN_OWNER, BUTTON_TOGGLE, 0x0010,
                                           0x0400, 0x10));
        box_ = Manager().AddDialogBox(WIDGET_IDLE, nullptr, "Welcome", 400, 300, -1, -1, 10, 5, -1, -1, 0, 0, 400,
                                      300, 0, 0, 0, 800, 600, ANCHOR_TOP_LEFT, 0x80000000u, 0, 1);
        Manager().GetObject(box_)->SetMessageCode(GAMEMESSAGE_DIALOG_CHOICE);
        Manager().GetObject(box_)->SetOwner(0, ADDRESS_CONVERSATION);
        Show(box_);
        const char* items[] = {"Attack", "Talk"};
        menu_ = Manager().AddMenu(6, "top.bmp", "bottom.bmp", items, 2, 600, 100, 0, 600, 100, 0, 0, 0, 800, 600,
                                  GAMEMESSAGE_MENU_CHOICE, ADDRESS_THING, 7, 1, nullptr, 0);
        dynamic_cast<cInterfaceMenu*>(Manager().GetObject(menu_))->ClearDisabledItems();
        Show(menu_);
        Frame(250);
    }
    void TearDown() override {
        Manager().SetOffscreenSurface(nullptr);
        if (backdrop_ != nullptr) backdrop_->Release();
        InterfaceTest::TearDown();
    }

    gfx::Surface* backdrop_ = nullptr;
    int32_t caption_ = -1;
    int32_t okButton_ = -1;
    int32_t toggle_ = -1;
    int32_t box_ = -1;
    int32_t menu_ = -1;
};

// A pixel of a 16-bit TGA file (origin at the lower left) as 1-5-5-5.
// The screen pixel of a screenshot file, whose rows run from the top.
uint16_t TgaPixel(const std::vector<uint8_t>& file, int32_t x, int32_t y) {
    const size_t offset = 18 + (static_cast<size_t>(y) * 800 + static_cast<size_t>(x)) * 2;
    return static_cast<uint16_t>(file[offset] | file[offset + 1] << 8);
}

uint16_t As1555(uint16_t rgb565) {
    return static_cast<uint16_t>((rgb565 >> 11) << 10 | ((rgb565 >> 6) & 31) << 5 | (rgb565 & 31));
}

TEST_F(InterfaceFrameTest, AFrameOfWidgetsOverTheBackdropIsSavedAsAScreenshot) {
    BuildScreen();
    MoveMouse(700, 580);
    FillScreen(0);
    ASSERT_TRUE(Manager().Draw());
    Manager().DrawCursor();
    EXPECT_EQ(Pixel(5, 5), 0x001F);         // the backdrop
    EXPECT_EQ(Pixel(25, 25), 0xFFE0);       // the caption in yellow
    EXPECT_EQ(Pixel(22, 502), 0x8000);      // the OK button's normal fill
    EXPECT_EQ(Pixel(125, 505), 0x0010);     // the toggle's normal fill
    EXPECT_EQ(Pixel(600 + 1, 100 + 1), 0x4208);  // the menu's top picture
    const uint16_t panel = Pixel(403, 302);  // half-transparent black over blue
    EXPECT_EQ(panel & 0x1F, 0x0F);

    CImage screenshot;
    ASSERT_TRUE(screenshot.CopyFromDDSurface(display_.GetBackBuffer()));
    ASSERT_TRUE(screenshot.SaveTGA("snapshot0.tga"));
    std::ifstream in("snapshot0.tga", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), 18u + 800u * 600u * 2u);
    EXPECT_EQ(file[12] | file[13] << 8, 800);
    EXPECT_EQ(file[14] | file[15] << 8, 600);
    EXPECT_EQ(file[16], 16);
    EXPECT_EQ(file[17], 0x20);  // the origin at the upper left
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{25, 25}, std::pair{22, 502}, std::pair{403, 302}}) {
        EXPECT_EQ(TgaPixel(file, x, y) & 0x7FFF, As1555(Pixel(x, y))) << x << ", " << y;
    }
}

// One line per posted message: sender, recipient, code and p1.
std::string Line(const sGameMessage& message) {
    char line[128];
    std::snprintf(line, sizeof line, "(%d,%d) -> (%d,%d) code %d p1 %d", message.senderType, message.senderId,
                  message.recipientType, message.recipientId, message.code, message.p1);
    return line;
}

TEST_F(InterfaceFrameTest, AScriptedMouseSessionPostsItsMessagesInOrder) {
    BuildScreen();
    std::vector<std::string> transcript;
    auto collect = [&]() {
        for (int32_t type : {SCREEN_OWNER, static_cast<int32_t>(ADDRESS_CONVERSATION), static_cast<int32_t>(ADDRESS_THING)}) {
            for (int32_t id : {0, 7}) {
                for (const sGameMessage& message : Drain(type, id)) transcript.push_back(Line(message));
            }
        }
    };
    auto click = [&](int32_t x, int32_t y) {
        LeftPress(x, y);
        Frame();
        collect();
        LeftRelease(x, y);
        Frame();
        collect();
    };
    click(40, 510);                 // the OK button
    click(140, 510);                // the toggle, on
    click(140, 510);                // and off
    click(405, 303);                // the conversation line
    click(650, 100 + 10 + 13 + 6);  // the menu's second item
    click(300, 200);                // nothing there: only the menu's cancel
    RightPress(650, 115);
    Frame();
    RightRelease(650, 115);
    Frame();
    collect();

    // While the menu stays open (its owner never removes it here), every
    // left click elsewhere also cancels it, after the widget's own message.
    auto line = [](int32_t sender, const char* rest) {
        char text[128];
        std::snprintf(text, sizeof text, "(8,%d) -> %s", sender, rest);
        return std::string(text);
    };
    const std::string cancel = line(menu_, "(2,7) code 7 p1 -1");
    const std::vector<std::string> expected = {
        line(okButton_, "(12,0) code 20 p1 0"),  cancel,
        line(toggle_, "(12,0) code 20 p1 0"),    cancel,
        line(toggle_, "(12,0) code 20 p1 0"),    cancel,
        line(box_, "(16,0) code 59 p1 0"),   cancel,
        line(menu_, "(2,7) code 7 p1 1"),    cancel,
        cancel,
    };
    ASSERT_EQ(transcript.size(), expected.size());
    // Interface messages stay on this machine: none went to the session.
    EXPECT_TRUE(forwarder_.forwarded.empty());
    for (size_t i = 0; i < transcript.size(); ++i) EXPECT_EQ(transcript[i], expected[i]) << i;
}

}  // namespace
