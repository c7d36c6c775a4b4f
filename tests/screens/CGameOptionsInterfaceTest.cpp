/*
 * Checks the game options menu and the three screens it opens. Settings and movies lie over the
 * menu, whose buttons are disabled meanwhile, whereas the credits take its place and the menu goes
 * inactive. In each case the child's close returns to the menu through its Update, which also runs
 * the child screens, so the tests call Update on the menu alone. Leaving the menu itself is a
 * close message to the main menu.
 */
#include "screens/frontend/CGameOptionsInterface.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "screens/frontend/CCreditsInterface.h"
#include "screens/frontend/CMoviesInterface.h"
#include "screens/frontend/COptionsInterface.h"
#include "tests/screens/FrontEndTest.h"
#include "ui/cInterfaceButton.h"

namespace {

using screentest::FrontEndTest;

class CGameOptionsInterfaceTest : public FrontEndTest {
protected:
    // The click leaves a message for the menu, and the Update that follows acts on it. Both are
    // needed before a result can be checked.
    void Press(CGameOptionsInterface& menu, int32_t button) {
        ClickWidget(menu.GetButtonId(button));
        menu.Update();
    }
    // A missing button gives false whichever state is asked for, so a true answer also proves that
    // all the buttons exist.
    bool AllButtonsDisabled(const CGameOptionsInterface& menu, bool disabled) {
        for (int32_t button = 0; button < CGameOptionsInterface::BUTTON_COUNT; ++button) {
            const auto* widget = dynamic_cast<const cInterfaceButton*>(Manager().GetObject(menu.GetButtonId(button)));
            if (widget == nullptr || widget->IsDisabled() != disabled) return false;
        }
        return true;
    }
};

TEST_F(CGameOptionsInterfaceTest, SettingsAndMoviesDimTheMenuAndTheirCloseBringsItBack) {
    CGameOptionsInterface menu;
    menu.Activate();
    const int32_t widgets = WidgetCount();
    Press(menu, CGameOptionsInterface::SETTINGS);
    ASSERT_NE(menu.GetSettings(), nullptr);
    EXPECT_TRUE(menu.GetSettings()->IsActive());
    EXPECT_TRUE(AllButtonsDisabled(menu, true));
    // The pointer may be used after the close, because this menu keeps the closed child and only
    // deactivates it.
    COptionsInterface* settings = menu.GetSettings();
    ClickWidget(settings->GetCancelButtonId());
    menu.Update();
    EXPECT_FALSE(settings->IsActive());
    EXPECT_TRUE(AllButtonsDisabled(menu, false));
    // The same count as before the opening: the child took its widgets away and the menu did not
    // build its own twice.
    EXPECT_EQ(WidgetCount(), widgets);

    // The same child object comes back on the next open.
    Press(menu, CGameOptionsInterface::SETTINGS);
    EXPECT_EQ(menu.GetSettings(), settings);
    // Accept needs one update more than cancel did above, since its close goes through the queue.
    ClickWidget(settings->GetAcceptButtonId());
    menu.Update();  // the settings screen posts its close
    menu.Update();  // the menu takes it
    EXPECT_FALSE(settings->IsActive());
    EXPECT_TRUE(AllButtonsDisabled(menu, false));

    Press(menu, CGameOptionsInterface::VIEW_MOVIES);
    ASSERT_NE(menu.GetMovies(), nullptr);
    EXPECT_TRUE(menu.GetMovies()->IsActive());
    ClickWidget(menu.GetMovies()->GetCancelButtonId());
    menu.Update();
    EXPECT_FALSE(menu.GetMovies()->IsActive());
    EXPECT_EQ(WidgetCount(), widgets);
}

TEST_F(CGameOptionsInterfaceTest, TheCreditsReplaceTheMenuAndClosingThemBringsItBack) {
    CGameOptionsInterface menu;
    menu.Activate();
    const int32_t widgets = WidgetCount();
    Press(menu, CGameOptionsInterface::CREDITS);
    EXPECT_FALSE(menu.IsActive());
    ASSERT_NE(menu.GetCredits(), nullptr);
    EXPECT_TRUE(menu.GetCredits()->IsActive());
    ClickWidget(menu.GetCredits()->GetCloseButtonId());
    // The menu is inactive at this point, yet its Update must still take the credits' close, or
    // nothing would bring it back.
    menu.Update();
    EXPECT_TRUE(menu.IsActive());
    EXPECT_FALSE(menu.GetCredits()->IsActive());
    EXPECT_TRUE(AllButtonsDisabled(menu, false));
    EXPECT_EQ(WidgetCount(), widgets);
}

TEST_F(CGameOptionsInterfaceTest, BackClosesToTheMainMenu) {
    CGameOptionsInterface menu;
    menu.Activate();
    Press(menu, CGameOptionsInterface::BACK);
    const std::vector<sGameMessage> closes = Take(ADDRESS_MAIN_MENU, -1);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(closes[0].senderType, ADDRESS_GAME_OPTIONS);
    // The sender id is -1, so the main menu has to tell this close by the sender's type.
    EXPECT_EQ(closes[0].senderId, -1);
}

}  // namespace
