#include "screens/multiplayer/CCreateGameInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "net/session/cNetworkObject.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/CMultiplayerInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "tests/screens/MultiplayerTest.h"
#include "ui/cInterfaceEditBox.h"

namespace {

using screentest::MultiplayerTest;

class CCreateGameInterfaceTest : public MultiplayerTest {
protected:
    int32_t Field(int32_t field) const { return screen.GetFieldId(field); }
    int32_t Button(int32_t button) const { return screen.GetButtonId(button); }
    void Press(int32_t button) {
        PostScreenMessage(ADDRESS_INTERFACE, Button(button), CCreateGameInterface::OWN_TYPE,
                          CCreateGameInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
        screen.Update();
    }
    void ClickField(int32_t field) {
        PostScreenMessage(ADDRESS_INTERFACE, Field(field), CCreateGameInterface::OWN_TYPE,
                          CCreateGameInterface::OWN_ID, GAMEMESSAGE_EDIT_CLICKED);
        screen.Update();
    }
    // Types into a field after clicking it, one frame per character.
    void Fill(int32_t field, const std::string& text) {
        ClickField(field);
        for (const char c : text) {
            Type(std::string(1, c));
            screen.Update();
        }
    }

    CCreateGameInterface screen;
};

TEST_F(CCreateGameInterfaceTest, NewNeedsTheSessionAndPlayerNamesButNoPassword) {
    struct Case {
        const char* session;
        const char* player;
        const char* password;
        bool enabled;
    };
    const Case cases[] = {
        {"", "", "", false},       {"Game", "", "", false},      {"", "Ann", "", false},
        {"", "", "pw", false},     {"Game", "Ann", "", true},    {"Game", "Ann", "pw", true},
        {" Game", "Ann", "", true},
    };
    for (const Case& c : cases) {
        screen.Activate();
        Fill(CCreateGameInterface::SESSION_NAME, c.session);
        Fill(CCreateGameInterface::PLAYER_NAME, c.player);
        Fill(CCreateGameInterface::PASSWORD, c.password);
        screen.Update();
        EXPECT_EQ(!IsButtonDisabled(Button(CCreateGameInterface::NEW)), c.enabled)
            << c.session << "/" << c.player << "/" << c.password;
        screen.Deactivate();
    }
}

TEST_F(CCreateGameInterfaceTest, ALeadingSpaceDisappearsAndASixteenthCharacterIsDropped) {
    screen.Activate();
    Fill(CCreateGameInterface::SESSION_NAME, " ");
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::SESSION_NAME)), "");
    Fill(CCreateGameInterface::SESSION_NAME, "abcdefghijklmnopq");
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::SESSION_NAME)), "abcdefghijklmno");
    // Tab moves on to the player name and never stays in a field.
    Type("\t");
    screen.Update();
    EXPECT_EQ(screen.GetFocusedField(), Field(CCreateGameInterface::PLAYER_NAME));
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::SESSION_NAME)), "abcdefghijklmno");
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::PLAYER_NAME)), "");
}

TEST_F(CCreateGameInterfaceTest, EnterPressesNewHostingTheGameWithTheNameFileWrittenBeforeTheUnderscore) {
    screen.Activate();
    EXPECT_EQ(screen.GetFocusedField(), Field(CCreateGameInterface::SESSION_NAME));
    Fill(CCreateGameInterface::SESSION_NAME, "Deep Halls");
    Fill(CCreateGameInterface::PLAYER_NAME, "Ann Lee");
    Fill(CCreateGameInterface::PASSWORD, "secret");
    EXPECT_NE(std::string(EntryField(Field(CCreateGameInterface::PASSWORD))->GetText()), "");
    PressEnter();
    screen.Update();
    screen.Update();
    ASSERT_NE(multiplayer_->session, nullptr);
    EXPECT_TRUE(multiplayer_->server);
    EXPECT_EQ(multiplayer_->session->GetPlayerName(), "Ann_Lee");
    EXPECT_EQ(multiplayer_->session->GetSessionName(), "Deep Halls");
    EXPECT_EQ(multiplayer_->session->GetSessionPassword(), "secret");
    std::string file;
    ASSERT_TRUE(platform::ReadWholeFile(CCreateGameInterface::ENTRY_FILE, file));
    EXPECT_EQ(file, "Deep Halls\nAnn Lee\n\n");
    const auto posted = Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(posted[1].code, GAMEMESSAGE_START_NETGAME);
    EXPECT_EQ(posted[1].p1, 3);
    EXPECT_EQ(posted[1].senderType, CCreateGameInterface::OWN_TYPE);
    EXPECT_EQ(posted[1].senderId, CCreateGameInterface::OWN_ID);
}

TEST_F(CCreateGameInterfaceTest, TheRememberedNamesFillTheFieldsAndTheFirstTheTypedText) {
    ASSERT_TRUE(WriteEntryFile(CCreateGameInterface::ENTRY_FILE, {"Old Game", "Bob", "kept"}));
    screen.Activate();
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::SESSION_NAME)), "Old Game");
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::PLAYER_NAME)), "Bob");
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::PASSWORD)), "kept");
    EXPECT_EQ(std::string(GetInputManager().GetText()), "Old Game");
    screen.Update();
    EXPECT_FALSE(IsButtonDisabled(Button(CCreateGameInterface::NEW)));
}

TEST_F(CCreateGameInterfaceTest, LoadIsDisabledWithoutAMultiplayerSave) {
    ASSERT_TRUE(platform::MakeDirectory("mpsaves"));
    screen.Activate();
    EXPECT_TRUE(IsButtonDisabled(Button(CCreateGameInterface::LOAD)));
}

TEST_F(CCreateGameInterfaceTest, AHostThatCannotStartIsToldAndTheMenuWorksAgainWithoutAStartNotice) {
    multiplayer_->serverStarts = false;
    CMultiplayerInterface menu;
    menu.Activate();
    PostScreenMessage(ADDRESS_INTERFACE, menu.GetButtonId(CMultiplayerInterface::CREATE),
                      CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    menu.Update();
    CCreateGameInterface* create = menu.GetCreateGame();
    ASSERT_NE(create, nullptr);
    for (const auto& [field, text] : {std::pair{CCreateGameInterface::SESSION_NAME, "Game"},
                                      std::pair{CCreateGameInterface::PLAYER_NAME, "Ann"}}) {
        PostScreenMessage(ADDRESS_INTERFACE, create->GetFieldId(field), CCreateGameInterface::OWN_TYPE,
                          CCreateGameInterface::OWN_ID, GAMEMESSAGE_EDIT_CLICKED);
        menu.Update();
        Type(text);
        menu.Update();
    }
    PostScreenMessage(ADDRESS_INTERFACE, create->GetButtonId(CCreateGameInterface::NEW),
                      CCreateGameInterface::OWN_TYPE, CCreateGameInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    menu.Update();
    EXPECT_EQ(multiplayer_->starts, 1);
    ASSERT_NE(create->GetMessageBox(), nullptr);
    EXPECT_TRUE(create->GetMessageBox()->IsActive());
    EXPECT_TRUE(create->IsBusy());
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID).empty());

    // The box's exit closes the screen through the menu.
    ClickWidget(create->GetMessageBox()->buttonIds[0]);
    menu.Update();
    menu.Update();
    EXPECT_FALSE(create->IsActive());
    EXPECT_FALSE(menu.AreButtonsDisabled());
    EXPECT_FALSE(IsButtonDisabled(menu.GetButtonId(CMultiplayerInterface::CREATE)));
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID).empty());
    EXPECT_EQ(multiplayer_->session, nullptr);
}

}  // namespace
