/*
 * Checks the multiplayer menu: which buttons are usable, which screens they open, and how closing
 * travels back to the main menu. Settings pass through three stages, from the ini file to the
 * loaded config to the values ReadInternetPlay takes from it, and the menu follows the last stage
 * only. Most tests press buttons by posting the message a widget would send and then running
 * Update. While a screen is open the menu's buttons are disabled, and they come back once that
 * screen's close has been handled.
 */
#include "screens/multiplayer/CMultiplayerInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/InstallKey.h"
#include "core/StringTable.h"
#include "platform/config/Config.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "platform/process/Spawn.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CCreateGameInterface.h"
#include "screens/multiplayer/CServerSelectInterface.h"
#include "screens/multiplayer/InternetPlay.h"
#include "tests/screens/MultiplayerTest.h"

namespace {

using screentest::MultiplayerTest;

class CMultiplayerInterfaceTest : public MultiplayerTest {
protected:
    // Config and internet settings are global and outlast a test. Loading a file that no test here
    // writes and reading it again keeps one test's InstDir from enabling the Internet button in
    // the next.
    void TearDown() override {
        platform::ReloadConfig("zarn2-none.ini");
        ReadInternetPlay();
        MultiplayerTest::TearDown();
    }
    // Settings as the start-up reads them.
    static void UseSettings(const std::string& text) {
        ASSERT_TRUE(platform::WriteWholeFile("zarn2.ini", text));
        platform::ReloadConfig("zarn2.ini");
        ReadInternetPlay();
    }
    // Posts the message as if the button had sent it, with no mouse involved. This reaches the
    // menu even when the button is disabled, so the menu's own refusal can be tested.
    void Press(CMultiplayerInterface& menu, int32_t button) {
        PostScreenMessage(ADDRESS_INTERFACE, menu.GetButtonId(button), CMultiplayerInterface::OWN_TYPE,
                          CMultiplayerInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
        menu.Update();
    }
    bool AllEnabled(const CMultiplayerInterface& menu) {
        for (int32_t button = 0; button < CMultiplayerInterface::BUTTON_COUNT; ++button) {
            if (IsButtonDisabled(menu.GetButtonId(button))) return false;
        }
        return true;
    }
};

TEST_F(CMultiplayerInterfaceTest, TheInternetCaptionAndItsButtonFollowTheSettingsReadAtStartUp) {
    struct Case {
        const char* settings;
        int32_t caption;
        bool enabled;
    };
    const std::string installKey = std::string("[") + INSTALL_KEY + "]\n";
    const Case cases[] = {
        {"[HKEY_CURRENT_USER\\Software\\MatchHall\\MatchHall]\nInstDir=/opt/mh\n", 874, true},
        {"", 1049, false},
        {"[x]\n", 1049, false},
    };
    // A new menu per case, because the caption and the button state are checked as they stand
    // right after Activate.
    for (const Case& c : cases) {
        UseSettings(c.settings);
        CMultiplayerInterface menu;
        menu.Activate();
        EXPECT_EQ(Caption(menu.GetButtonId(CMultiplayerInterface::INTERNET)), ScreenText(c.caption)) << c.settings;
        EXPECT_EQ(IsButtonDisabled(menu.GetButtonId(CMultiplayerInterface::INTERNET)), !c.enabled) << c.settings;
    }
    // With an install page but no InstDir the caption stays 1049, and only the button's state
    // depends on the page. The expected value comes from platform::IsWebAddress, which ties the
    // button to that function's answer.
    for (const char* page : {"https://example.org/get", "file:///etc/passwd", "xterm -e sh"}) {
        UseSettings(installKey + "MHInstallURL=" + page + "\n");
        CMultiplayerInterface menu;
        menu.Activate();
        EXPECT_EQ(Caption(menu.GetButtonId(CMultiplayerInterface::INTERNET)), ScreenText(1049)) << page;
        EXPECT_EQ(IsButtonDisabled(menu.GetButtonId(CMultiplayerInterface::INTERNET)),
                  !platform::IsWebAddress(page))
            << page;
    }
    // Read at start-up, not at the press: changed settings change nothing
    // until they are read again.
    UseSettings("");
    ASSERT_TRUE(platform::WriteWholeFile(
        "zarn2.ini", "[HKEY_CURRENT_USER\\Software\\MatchHall\\MatchHall]\nInstDir=/opt/mh\n"));
    // ReadInternetPlay is left out on purpose here. The loaded config now has an InstDir, yet the
    // menu must still show 1049 and not 874.
    platform::ReloadConfig("zarn2.ini");
    CMultiplayerInterface menu;
    menu.Activate();
    EXPECT_EQ(Caption(menu.GetButtonId(CMultiplayerInterface::INTERNET)), ScreenText(1049));
}

TEST_F(CMultiplayerInterfaceTest, InternetPlayStartsTheMatchmakingProgramAndEndsTheGameOnlyWhenItStarted) {
    ASSERT_TRUE(platform::MakeDirectory("mh"));
    // An absolute path, so that the program is found and its output written in the same place
    // whatever folder it is started in.
    const std::string folder = platform::CurrentDirectory() + "/mh";
    UseSettings("[HKEY_CURRENT_USER\\Software\\MatchHall\\MatchHall]\nInstDir=" + folder + "\n");
    CMultiplayerInterface menu;
    menu.Activate();
    // No program in the folder: nothing happens and the menu stays.
    Press(menu, CMultiplayerInterface::INTERNET);
    EXPECT_EQ(host_.quits, 0);
    EXPECT_TRUE(menu.IsActive());
    EXPECT_TRUE(AllEnabled(menu));

    // A shell script stands in for the program and writes each argument on its own line to
    // args.txt. "$@" in quotes keeps an argument with spaces whole, so the file shows exactly how
    // the arguments were split.
    ASSERT_TRUE(platform::WriteWholeFile(folder + "/matchhall",
                                         "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + folder +
                                             "/args.txt\"\n"));
    // The shell script needs its execute permission before it can be started as a program.
    ASSERT_TRUE(platform::StartProgram("/bin/chmod", {"755", folder + "/matchhall"}, 5000));
    Press(menu, CMultiplayerInterface::INTERNET);
    EXPECT_EQ(host_.quits, 1);
    std::string args;
    // The file is read right after the press with no waiting, so the script must have finished by
    // the time Press returns. The expected text means two arguments, +svc and zrn2.
    ASSERT_TRUE(platform::ReadWholeFile(folder + "/args.txt", args));
    EXPECT_EQ(args, "+svc\nzrn2\n");
}

TEST_F(CMultiplayerInterfaceTest, AScreensCloseEnablesEveryButtonAgainAndTheScreenIsReused) {
    // InstDir is what enables the Internet button; without it AllEnabled could not become true at
    // any point in this test.
    UseSettings("[HKEY_CURRENT_USER\\Software\\MatchHall\\MatchHall]\nInstDir=/opt/mh\n");
    CMultiplayerInterface menu;
    menu.Activate();
    EXPECT_TRUE(AllEnabled(menu));
    Press(menu, CMultiplayerInterface::CREATE);
    CCreateGameInterface* create = menu.GetCreateGame();
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->IsActive());
    EXPECT_TRUE(menu.AreButtonsDisabled());
    for (int32_t button = 0; button < CMultiplayerInterface::BUTTON_COUNT; ++button) {
        EXPECT_TRUE(IsButtonDisabled(menu.GetButtonId(button))) << button;
    }
    // Back while a screen is open does nothing.
    Press(menu, CMultiplayerInterface::BACK);
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID).empty());

    // The screen's Cancel.
    PostScreenMessage(ADDRESS_INTERFACE, create->GetButtonId(CCreateGameInterface::CANCEL),
                      CCreateGameInterface::OWN_TYPE, CCreateGameInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    // Two updates leave room for both halves of the close: the create screen handles its Cancel,
    // and the menu handles the message that follows from it.
    menu.Update();
    menu.Update();
    EXPECT_FALSE(create->IsActive());
    EXPECT_FALSE(menu.AreButtonsDisabled());
    EXPECT_TRUE(AllEnabled(menu));
    Press(menu, CMultiplayerInterface::CREATE);
    // The same pointer as before: closing the screen keeps the object, and the next press
    // activates it again.
    EXPECT_EQ(menu.GetCreateGame(), create);
    EXPECT_TRUE(create->IsActive());

    // Back from the menu itself tells the main menu.
    PostScreenMessage(ADDRESS_INTERFACE, create->GetButtonId(CCreateGameInterface::CANCEL),
                      CCreateGameInterface::OWN_TYPE, CCreateGameInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    menu.Update();
    menu.Update();
    Press(menu, CMultiplayerInterface::BACK);
    const auto closes = Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(closes[0].senderType, CMultiplayerInterface::OWN_TYPE);
    EXPECT_EQ(closes[0].senderId, CMultiplayerInterface::OWN_ID);
}

TEST_F(CMultiplayerInterfaceTest, JoinCreatesTheJoiningSideOnceAndOpensTheServerSelectScreen) {
    CMultiplayerInterface menu;
    menu.Activate();
    Press(menu, CMultiplayerInterface::JOIN);
    ASSERT_NE(menu.GetServerSelect(), nullptr);
    EXPECT_TRUE(menu.GetServerSelect()->IsActive());
    EXPECT_TRUE(multiplayer_->client);
    EXPECT_NE(multiplayer_->Client(), nullptr);
    // Deactivating the menu drops the screen object itself, unlike the Cancel in the test above,
    // after which the menu kept its screen.
    menu.Deactivate();
    EXPECT_EQ(menu.GetServerSelect(), nullptr);
    // The joining side that never joined ended with the screen.
    EXPECT_EQ(multiplayer_->session, nullptr);
}

TEST_F(CMultiplayerInterfaceTest, TheMainMenusMultiplayerButtonOpensTheMenuAndBackBringsTheMainMenuBack) {
    CMainMenuInterface main;
    // One round of dimming before the count puts the main menu into the state it will have after
    // Back, so the two widget counts can be compared.
    main.SetDimmed(true);
    main.SetDimmed(false);
    const int32_t baseline = WidgetCount();
    EXPECT_FALSE(IsButtonDisabled(main.GetButtonId(CMainMenuInterface::MULTIPLAYER)));
    ClickWidget(main.GetButtonId(CMainMenuInterface::MULTIPLAYER));
    main.Update();
    ASSERT_NE(main.GetMultiplayer(), nullptr);
    EXPECT_TRUE(main.GetMultiplayer()->IsActive());
    EXPECT_TRUE(main.IsDimmed());
    ClickWidget(main.GetMultiplayer()->GetButtonId(CMultiplayerInterface::BACK));
    // Only the main menu is updated; it has to pass the update on to the multiplayer menu and then
    // take up that menu's close.
    main.Update();
    main.Update();
    EXPECT_FALSE(main.GetMultiplayer()->IsActive());
    EXPECT_FALSE(main.IsDimmed());
    // An equal count shows that the multiplayer menu left none of its widgets behind.
    EXPECT_EQ(WidgetCount(), baseline);
}

}  // namespace
