/*
 * Checks the credits screen: how a raw credit line is parsed, how the text scrolls and starts
 * over, and which messages and sounds go with opening and closing. The two scroll tests write
 * their own string table and load it before they build the screen, so they know the lines it will
 * show. Time then moves in pairs of calls: Advance sets the clock on and Update makes the screen
 * act on it. Results are read from the widgets in the manager and from the message queue.
 */
#include "screens/frontend/CCreditsInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/StringTable.h"
#include "tests/screens/FrontEndTest.h"
#include "tools/forge/strings/StringTableWriter.h"
#include "ui/cFont.h"
#include "ui/cInterfaceString.h"

namespace {

using screentest::FrontEndTest;

class CCreditsInterfaceTest : public FrontEndTest {
protected:
    // Credit lines of the test's own: the given ones from the first, white
    // names after them.
    void UseLines(const std::vector<std::string>& first) {
        // The table must reach past FIRST_TEXT + LINE_COUNT, as the loop below writes up to that
        // index without a check.
        std::vector<std::u16string> strings(1500);
        for (int i = 0; i < CCreditsInterface::LINE_COUNT; ++i) {
            const std::string line = i < static_cast<int>(first.size()) ? first[static_cast<size_t>(i)]
                                                                          : "Name " + std::to_string(i);
            // Widens byte by byte, which is right for plain ASCII lines only.
            strings[static_cast<size_t>(CCreditsInterface::FIRST_TEXT + i)] = std::u16string(line.begin(), line.end());
        }
        // A failed ASSERT leaves just this helper, so the calling test would run on with whatever
        // strings were loaded before.
        ASSERT_TRUE(forge::WriteStringTable("sfDat.dat", strings));
        ASSERT_TRUE(LoadStringTable());
    }
    // Null when the line has no widget or the widget is of another type.
    const cInterfaceString* Line(const CCreditsInterface& credits, int32_t n) {
        return dynamic_cast<const cInterfaceString*>(Manager().GetObject(credits.GetLineId(n)));
    }
};

TEST_F(CCreditsInterfaceTest, LineKindsAreReadByTheirFirstCharacter) {
    const auto red = CCreditsInterface::ReadCreditLine("*255,0,0,Name");
    EXPECT_EQ(red.kind, CCreditsInterface::LineKind::TEXT);
    EXPECT_STREQ(red.text.data(), "Name");
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green, 0);
    EXPECT_EQ(red.blue, 0);
    // The text field ends at the next comma, and in the line after this one at the next star.
    EXPECT_STREQ(CCreditsInterface::ReadCreditLine("*1,2,3,Two,Parts").text.data(), "Two");
    EXPECT_STREQ(CCreditsInterface::ReadCreditLine("*1,2,3,Star*after").text.data(), "Star");
    // Colour parts are clamped to 0..255: 999 becomes 255, -5 becomes 0, and the x, which is no
    // number, reads as 0.
    const auto loud = CCreditsInterface::ReadCreditLine("*999,-5,x,Kept");
    EXPECT_EQ(loud.red, 255);
    EXPECT_EQ(loud.green, 0);
    EXPECT_EQ(loud.blue, 0);
    EXPECT_STREQ(CCreditsInterface::ReadCreditLine("*").text.data(), "");
    EXPECT_EQ(CCreditsInterface::ReadCreditLine("#").kind, CCreditsInterface::LineKind::SHOW_FIRST_LOGO);
    EXPECT_EQ(CCreditsInterface::ReadCreditLine("@").kind, CCreditsInterface::LineKind::SHOW_SECOND_LOGO);
    EXPECT_EQ(CCreditsInterface::ReadCreditLine("%").kind, CCreditsInterface::LineKind::HIDE_FIRST_LOGO);
    EXPECT_EQ(CCreditsInterface::ReadCreditLine("$").kind, CCreditsInterface::LineKind::HIDE_SECOND_LOGO);
    // Without a leading marker the whole line is text, its comma included, and the colour is
    // white.
    const auto plain = CCreditsInterface::ReadCreditLine("A plain, line");
    EXPECT_STREQ(plain.text.data(), "A plain, line");
    EXPECT_EQ(plain.red + plain.green + plain.blue, 3 * 255);
}

TEST_F(CCreditsInterfaceTest, TheTextScrollsThirtyPixelsASecondWithColouredLinesAndLogos) {
    std::vector<std::string> lines = {"*255,0,0,Red Name", "White Name", "#"};
    // Indices 3 to 19 become empty lines, which puts the "%" at index 20, 300 pixels below the
    // first line.
    lines.resize(20);
    lines.push_back("%");
    UseLines(lines);
    CCreditsInterface credits;
    credits.Activate();
    // The main menu's music gives way.
    const std::vector<sGameMessage> menu = Take(ADDRESS_MAIN_MENU, -1);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].code, GAMEMESSAGE_MENU_SUSPEND);
    EXPECT_FLOAT_EQ(credits.GetScrollPosition(), 460.0f);

    Advance(1000);
    credits.Update();
    EXPECT_FLOAT_EQ(credits.GetScrollPosition(), 430.0f);
    ASSERT_EQ(credits.GetLineCountShown(), 2);
    const cInterfaceString* first = Line(credits, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetText(), "Red Name");
    EXPECT_EQ(first->GetColour(), MakeColor16(255, 0, 0));
    EXPECT_EQ(first->GetY(), 430);
    EXPECT_EQ(Line(credits, 1)->GetColour(), MakeColor16(255, 255, 255));
    EXPECT_EQ(Line(credits, 1)->GetY(), 445);

    // The first logo appears at its line and moves up with it, until the
    // line that hides it comes in.
    const cInterfaceObject* logo = Manager().GetObject(credits.GetFirstLogoId());
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->IsVisible());
    Advance(1000);
    credits.Update();
    EXPECT_TRUE(logo->IsVisible());
    EXPECT_EQ(logo->GetY(), 430);
    for (int step = 0; step < 3; ++step) {
        Advance(1000);
        credits.Update();
    }
    EXPECT_TRUE(logo->IsVisible());
    EXPECT_EQ(logo->GetY(), 340);
    // Eleven seconds in all. The "%" line starts at 460 + 300 = 760 and is now at 760 - 330 = 430,
    // so it has come in; a second earlier it stood right at 460. The hidden logo is back at the
    // start height.
    for (int step = 0; step < 6; ++step) {
        Advance(1000);
        credits.Update();
    }
    EXPECT_FALSE(logo->IsVisible());
    EXPECT_EQ(logo->GetY(), 460);
}

TEST_F(CCreditsInterfaceTest, NeverMoreThanTwentyFourLinesAndTheScrollStartsOverAfterTheLast) {
    UseLines({});
    CCreditsInterface credits;
    credits.Activate();
    int32_t firstSeen = 0;
    bool wrapped = false;
    // The step limit ends the loop even if the scroll never wraps. A first line lower than the one
    // seen in the step before is the sign of a wrap, so firstSeen is updated after the comparison.
    for (int step = 0; step < 400 && !wrapped; ++step) {
        Advance(500);
        credits.Update();
        EXPECT_LE(credits.GetLineCountShown(), 24);
        if (credits.GetFirstLine() < firstSeen) wrapped = true;
        firstSeen = credits.GetFirstLine();
    }
    EXPECT_TRUE(wrapped);
    // Half a second moves the text 15 pixels, one line, so right after the wrap the first line can
    // be no further than 1.
    EXPECT_LT(credits.GetFirstLine(), 2);
    // Closing and reopening starts at the bottom with the first line.
    credits.Deactivate();
    EXPECT_EQ(WidgetCount(), 0);
    const std::vector<sGameMessage> menu = Take(ADDRESS_MAIN_MENU, -1);
    ASSERT_FALSE(menu.empty());
    // The suspend message from the opening is still in the queue, so the resume is looked for at
    // the end.
    EXPECT_EQ(menu.back().code, GAMEMESSAGE_MENU_RESUME);
    credits.Activate();
    EXPECT_EQ(credits.GetFirstLine(), 0);
    EXPECT_FLOAT_EQ(credits.GetScrollPosition(), 460.0f);
}

TEST_F(CCreditsInterfaceTest, TheCreditsMusicPlaysOnTheMusicChannelUntilTheyClose) {
    // Counted before the screen opens, so the test doesn't depend on packages the services already
    // hold.
    const int32_t packages = frontEndServices_->sound.GetPackageCount();
    CCreditsInterface credits;
    credits.Activate();
    EXPECT_EQ(frontEndServices_->sound.GetPackageCount(), packages + 1);
    ASSERT_NE(credits.GetSoundPackage(), nullptr);
    EXPECT_GE(credits.GetMusicSlot(), 0);
    credits.Deactivate();
    EXPECT_EQ(frontEndServices_->sound.GetPackageCount(), packages);
    EXPECT_EQ(credits.GetMusicSlot(), -1);
}

}  // namespace
