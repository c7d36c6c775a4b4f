/*
 * Exercises the screen on which a host names a session, by posting button messages, typing and
 * clicking, then checking widgets, session, names file and posted messages. New and Load lead to
 * the same end: the session starts under the typed names and the main menu is told to close and
 * start the net game, with Load also telling the lobby which save to use. The second fixture
 * builds on the first and adds saves on disk and the load screen. Input takes effect in Update, so
 * the helpers run frames after it, and files that fill the fields must exist before Activate.
 */
#include "screens/multiplayer/CCreateGameInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "core/CommandLineLoad.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SaveGameRecords.h"
#include "core/cInputManager.h"
#include "net/session/cNetworkObject.h"
#include "platform/fs/File.h"
#include "platform/fs/FileSystem.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CMultiplayerInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "tests/screens/MultiplayerTest.h"
#include "tools/forge/saves/GameSaveWriter.h"
#include "ui/cInterfaceEditBox.h"

namespace {

using screentest::MultiplayerTest;

class CCreateGameInterfaceTest : public MultiplayerTest {
protected:
    int32_t Field(int32_t field) const { return screen.GetFieldId(field); }
    int32_t Button(int32_t button) const { return screen.GetButtonId(button); }
    // Posts the message directly without looking at the widget, so a disabled button does not stop
    // this helper; tests check the disabled state separately.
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
        // The click gives the field the focus that typed text follows. With an empty text this is
        // all that happens, so the field is visited but left as it was.
        ClickField(field);
        // A frame per character makes the screen apply its entry rules to each one as it arrives,
        // as with a real typist.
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
    // The password never decides the result. The last case has a leading space, which is dropped
    // while typing, so the name still counts as entered.
    const Case cases[] = {
        {"", "", "", false},       {"Game", "", "", false},      {"", "Ann", "", false},
        {"", "", "pw", false},     {"Game", "Ann", "", true},    {"Game", "Ann", "pw", true},
        {" Game", "Ann", "", true},
    };
    for (const Case& c : cases) {
        // Every case needs empty fields. If "Game" stayed from the second case, the third, which
        // types just "Ann", would find both names and wrongly enable New.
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
    // 17 characters are typed and the first 15, up to "o", remain; "p" and "q" are dropped without
    // disturbing the rest.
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
    // Here the widget's own text just has to be non-empty; the password as typed is compared on
    // the session below.
    EXPECT_NE(std::string(EntryField(Field(CCreateGameInterface::PASSWORD))->GetText()), "");
    // Enter gets two frames, one more than Press, because here the screen itself has to turn the
    // key into a press of New.
    PressEnter();
    screen.Update();
    screen.Update();
    ASSERT_NE(multiplayer_->session, nullptr);
    EXPECT_TRUE(multiplayer_->server);
    // The space becomes an underscore in the player name alone. The session name keeps its space,
    // and the names file below keeps "Ann Lee" as typed.
    EXPECT_EQ(multiplayer_->session->GetPlayerName(), "Ann_Lee");
    EXPECT_EQ(multiplayer_->session->GetSessionName(), "Deep Halls");
    EXPECT_EQ(multiplayer_->session->GetSessionPassword(), "secret");
    std::string file;
    ASSERT_TRUE(platform::ReadWholeFile(CCreateGameInterface::ENTRY_FILE, file));
    // One line per field, in field order. The third is empty although "secret" was typed: New does
    // not store the password.
    EXPECT_EQ(file, "Deep Halls\nAnn Lee\n\n");
    const auto posted = Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID);
    ASSERT_EQ(posted.size(), 2u);
    // The order matters to this test: the close comes first, then the start.
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(posted[1].code, GAMEMESSAGE_START_NETGAME);
    EXPECT_EQ(posted[1].p1, 3);
    EXPECT_EQ(posted[1].senderType, CCreateGameInterface::OWN_TYPE);
    EXPECT_EQ(posted[1].senderId, CCreateGameInterface::OWN_ID);
}

TEST_F(CCreateGameInterfaceTest, TheRememberedNamesFillTheFieldsAndTheFirstTheTypedText) {
    // Must be written before Activate, which reads it. A password found in the file is filled in
    // too, even though New leaves that line empty.
    ASSERT_TRUE(WriteEntryFile(CCreateGameInterface::ENTRY_FILE, {"Old Game", "Bob", "kept"}));
    screen.Activate();
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::SESSION_NAME)), "Old Game");
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::PLAYER_NAME)), "Bob");
    EXPECT_EQ(FieldText(Field(CCreateGameInterface::PASSWORD)), "kept");
    // The input manager has to hold the first field's text as well, so that typing continues "Old
    // Game" instead of starting from nothing.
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
    // The create screen is opened through its menu here, because the test also follows how control
    // returns to the menu after the failure.
    CMultiplayerInterface menu;
    menu.Activate();
    PostScreenMessage(ADDRESS_INTERFACE, menu.GetButtonId(CMultiplayerInterface::CREATE),
                      CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    menu.Update();
    CCreateGameInterface* create = menu.GetCreateGame();
    ASSERT_NE(create, nullptr);
    // Fill and Press work on the fixture's own screen, so this one is filled by hand. Updating the
    // menu also runs the create screen it owns.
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
    // One attempt was made and failed. The screen stays busy under its message box, and the main
    // menu must hear nothing, or it would go on to a game without a session.
    EXPECT_EQ(multiplayer_->starts, 1);
    ASSERT_NE(create->GetMessageBox(), nullptr);
    EXPECT_TRUE(create->GetMessageBox()->IsActive());
    EXPECT_TRUE(create->IsBusy());
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID).empty());

    // The box's exit closes the screen through the menu.
    ClickWidget(create->GetMessageBox()->buttonIds[0]);
    // Two frames carry the click from the message box through the create screen to the menu, whose
    // buttons must then work again.
    menu.Update();
    menu.Update();
    EXPECT_FALSE(create->IsActive());
    EXPECT_FALSE(menu.AreButtonsDisabled());
    EXPECT_FALSE(IsButtonDisabled(menu.GetButtonId(CMultiplayerInterface::CREATE)));
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID).empty());
    EXPECT_EQ(multiplayer_->session, nullptr);
}

}  // namespace

namespace {

// Names the save file on disk and comes back as the number the lobby is told.
constexpr uint32_t SAVE_NUMBER = 77;

// A network save of the content builder in "./mpsaves", with its companion
// unless left out; its path.
std::string WriteNetworkSave(bool companion = true) {
    // A failure is reported with EXPECT because ASSERT can only be used in functions returning
    // void. The companion is removed after a full write, which leaves a save that is listed but
    // incomplete.
    forge::GameSaveFixture save;
    save.name = "Our campaign";
    save.levelId = 42;
    save.multiplayer = 1;
    EXPECT_TRUE(forge::WriteGameSaveFiles(CCreateGameInterface::SAVE_FOLDER, SAVE_NUMBER, save));
    const std::string path = SavePath(CCreateGameInterface::SAVE_FOLDER, SaveFileName(SAVE_NUMBER));
    if (!companion) platform::RemoveFile(StatePathOf(path));
    return path;
}

// Adds the load screen and command-line cases to the create screen's fixture.
class CreateGameLoadTest : public CCreateGameInterfaceTest {
protected:
    void TearDown() override {
        // The command-line request is global. A test that fails before the request is used up
        // would otherwise hand it to the next one.
        ClearCommandLineLoad();
        CCreateGameInterfaceTest::TearDown();
    }
    // Dereferences without a check, so Load has to have been pressed first; until then there may
    // be no load screen.
    const cLoadGameInterface& LoadScreen() { return *screen.GetLoadScreen(); }
    // True when every field has a visible widget; a single missing or hidden one makes it false.
    bool FieldsShown() {
        for (int32_t field = 0; field < CCreateGameInterface::FIELD_COUNT; ++field) {
            const cInterfaceObject* widget = Manager().GetObject(Field(field));
            if (widget == nullptr || !widget->IsVisible()) return false;
        }
        return true;
    }
    // The first save of the load screen, Accept.
    void AcceptFirstSave() {
        // The row click has a frame of its own so that a save is selected before Accept is
        // clicked. After the two frames that follow, the callers expect either a hosted session or
        // the error text.
        ClickRow(LoadScreen().listId, 0);
        screen.Update();
        ClickWidget(LoadScreen().acceptId);
        screen.Update();
        screen.Update();
    }
};

TEST_F(CreateGameLoadTest, LoadIsEnabledExactlyWhileTheNetworkFolderHoldsASave) {
    ASSERT_TRUE(platform::MakeDirectory(CCreateGameInterface::SAVE_FOLDER));
    struct Case {
        const char* file;
        bool enabled;
    };
    // The files add up: notes.txt is still there when x.sav arrives. The latter holds a single
    // "x", so the button goes by the file's name and not by whether it can be loaded.
    const Case cases[] = {{nullptr, false}, {"notes.txt", false}, {"x.sav", true}};
    for (const Case& c : cases) {
        if (c.file != nullptr) {
            ASSERT_TRUE(platform::WriteWholeFile(std::string(CCreateGameInterface::SAVE_FOLDER) + "/" + c.file, "x"));
        }
        // Activated again after each new file, so that the button reflects the folder's present
        // content.
        screen.Activate();
        EXPECT_EQ(!IsButtonDisabled(Button(CCreateGameInterface::LOAD)), c.enabled) << (c.file ? c.file : "empty");
        screen.Deactivate();
    }
}

TEST_F(CreateGameLoadTest, ASaveChosenOnTheLoadScreenIsHostedAndNamedToTheLobby) {
    WriteNetworkSave();
    screen.Activate();
    Fill(CCreateGameInterface::SESSION_NAME, "Deep Halls");
    Fill(CCreateGameInterface::PLAYER_NAME, "Ann Lee");
    Fill(CCreateGameInterface::PASSWORD, "secret");
    // Written after Activate, so these names do not reach the fields. They differ from the typed
    // ones, which lets the last check show that Load left the file alone.
    ASSERT_TRUE(WriteEntryFile(CCreateGameInterface::ENTRY_FILE, {"Old Game", "Bob", ""}));
    Press(CCreateGameInterface::LOAD);
    ASSERT_NE(screen.GetLoadScreen(), nullptr);
    EXPECT_TRUE(LoadScreen().IsActive());
    EXPECT_EQ(LoadScreen().folder, CCreateGameInterface::SAVE_FOLDER);
    // While the load screen is open, the screen beneath must not react: it is busy, its fields are
    // hidden and all its buttons are disabled.
    EXPECT_TRUE(screen.IsBusy());
    EXPECT_FALSE(FieldsShown());
    for (int32_t button = 0; button < CCreateGameInterface::BUTTON_COUNT; ++button) {
        EXPECT_TRUE(IsButtonDisabled(Button(button))) << button;
    }

    AcceptFirstSave();
    ASSERT_NE(multiplayer_->session, nullptr);
    EXPECT_TRUE(multiplayer_->server);
    EXPECT_EQ(multiplayer_->session->GetPlayerName(), "Ann_Lee");
    EXPECT_EQ(multiplayer_->session->GetSessionName(), "Deep Halls");
    EXPECT_EQ(multiplayer_->session->GetSessionPassword(), "secret");
    const auto toMenu = Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID);
    ASSERT_EQ(toMenu.size(), 2u);
    EXPECT_EQ(toMenu[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(toMenu[1].code, GAMEMESSAGE_START_NETGAME);
    EXPECT_EQ(toMenu[1].p1, 3);
    // The lobby learns of the save by number, 77, and not by path. The main menu gets the same two
    // messages as after New.
    const auto toLobby = Take(CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID);
    ASSERT_EQ(toLobby.size(), 1u);
    EXPECT_EQ(toLobby[0].code, GAMEMESSAGE_LOAD_GAME);
    EXPECT_EQ(toLobby[0].p1, static_cast<int32_t>(SAVE_NUMBER));
    EXPECT_FALSE(LoadScreen().IsActive());
    // The names are remembered only by New.
    std::string file;
    ASSERT_TRUE(platform::ReadWholeFile(CCreateGameInterface::ENTRY_FILE, file));
    EXPECT_EQ(file, "Old Game\nBob\n\n");
}

TEST_F(CreateGameLoadTest, CancelAfterAnAcceptOfAnIncompleteSaveBringsTheScreenBackWithNothingStarted) {
    WriteNetworkSave(false);
    screen.Activate();
    // Both names are filled in so that New can be expected to be enabled again after the cancel.
    Fill(CCreateGameInterface::SESSION_NAME, "Deep Halls");
    Fill(CCreateGameInterface::PLAYER_NAME, "Ann");
    Press(CCreateGameInterface::LOAD);
    AcceptFirstSave();
    // The save lacks its companion: the load screen says so and stays.
    ASSERT_TRUE(LoadScreen().IsActive());
    // The Accept is on record although nothing was loaded. The Cancel that follows must still win,
    // which the zero starts and the two empty message queues confirm.
    EXPECT_EQ(LoadScreen().accepted, 1);
    EXPECT_TRUE(Manager().GetObject(LoadScreen().errorTextId)->IsVisible());
    ClickWidget(LoadScreen().cancelId);
    screen.Update();
    screen.Update();
    EXPECT_FALSE(LoadScreen().IsActive());
    EXPECT_TRUE(screen.IsActive());
    EXPECT_FALSE(screen.IsBusy());
    EXPECT_TRUE(FieldsShown());
    EXPECT_FALSE(IsButtonDisabled(Button(CCreateGameInterface::LOAD)));
    EXPECT_FALSE(IsButtonDisabled(Button(CCreateGameInterface::CANCEL)));
    EXPECT_FALSE(IsButtonDisabled(Button(CCreateGameInterface::NEW)));
    EXPECT_EQ(multiplayer_->starts, 0);
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID).empty());
    EXPECT_TRUE(Take(CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID).empty());
    // Editing goes on where it was.
    EXPECT_EQ(std::string(GetInputManager().GetText()), FieldText(screen.GetFocusedField()));
}

TEST_F(CreateGameLoadTest, TheCommandLinesSavedGameFillsTheFieldsAndOpensTheLoadScreenFromTheMenu) {
    struct Case {
        const char* what;
        bool save;
    };
    // The second round counts on the first having removed its save; the folder then holds no save
    // file.
    for (const Case c : {Case{"a network save", true}, Case{"no network save", false}}) {
        SCOPED_TRACE(c.what);
        if (c.save) WriteNetworkSave();
        // Set before the menu opens the create screen, which takes its names from the request.
        SetCommandLineLoad({"Deep Halls", "Ann Lee", "pw"});
        CMultiplayerInterface menu;
        menu.Activate();
        // What the main menu posts for the command line.
        PostScreenMessage(ADDRESS_INTERFACE, menu.GetButtonId(CMultiplayerInterface::CREATE),
                          CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
        menu.Update();
        // The first frame handles the press; the second gives the new create screen time to act on
        // the request.
        menu.Update();
        CCreateGameInterface* create = menu.GetCreateGame();
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(FieldText(create->GetFieldId(CCreateGameInterface::SESSION_NAME)), "Deep Halls");
        EXPECT_EQ(FieldText(create->GetFieldId(CCreateGameInterface::PLAYER_NAME)), "Ann Lee");
        EXPECT_EQ(FieldText(create->GetFieldId(CCreateGameInterface::PASSWORD)), "pw");
        std::string file;
        ASSERT_TRUE(platform::ReadWholeFile(CCreateGameInterface::ENTRY_FILE, file));
        // Names from the command line are remembered as well, again without the password.
        EXPECT_EQ(file, "Deep Halls\nAnn Lee\n\n");
        // The request is used up even when no save exists, so opening the screen later does not
        // repeat it.
        EXPECT_FALSE(GetCommandLineLoad().requested);
        // Without a save there may be no load screen at all, hence the null check before IsActive.
        const bool open = create->GetLoadScreen() != nullptr && create->GetLoadScreen()->IsActive();
        EXPECT_EQ(open, c.save);
        EXPECT_EQ(create->IsBusy(), c.save);
        menu.Deactivate();
        // Removes the save for the next round. Its companion stays behind and must not count as a
        // save; in the second round there is nothing to remove.
        platform::RemoveFile(SavePath(CCreateGameInterface::SAVE_FOLDER, SaveFileName(SAVE_NUMBER)));
    }
}

}  // namespace
