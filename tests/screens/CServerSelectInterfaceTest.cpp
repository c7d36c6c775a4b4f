/*
 * Tests the screen where a player searches for hosts and joins one, with a scripted client
 * standing in for a real connection. A test scripts the client, opens the screen and runs frames
 * until the search or join settles, because their progress is read from ServerSelectShared and
 * takes no fixed number of frames. Buttons and fields are mostly worked by posting the messages
 * their widgets would send. Results are read from the rows, the field texts, the client's record
 * of the join and the messages queued for the menus.
 */
#include "screens/multiplayer/CServerSelectInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "net/session/eNetState.h"
#include "platform/fs/File.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/CMultiplayerInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "screens/multiplayer/SessionWork.h"
#include "tests/screens/MultiplayerTest.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingBox.h"
#include "ui/cInterfaceString.h"

namespace {

using screentest::MultiplayerTest;
using screentest::ScriptedClient;

class CServerSelectInterfaceTest : public MultiplayerTest {
protected:
    void TearDown() override {
        screen.Deactivate();
        MultiplayerTest::TearDown();
    }
    int32_t Field(int32_t field) const { return screen.GetFieldId(field); }
    int32_t Button(int32_t button) const { return screen.GetButtonId(button); }
    // The joining side as the multiplayer menu makes it, then the screen.
    ScriptedClient& OpenWithClient(const std::vector<ScriptedClient::Server>& servers, bool holdSearch = false) {
        // The list is captured by copy because the function stays stored in multiplayer_ after the
        // caller's list is gone. It must be set before StartClient, so that the client already has
        // its servers and its hold flag when the screen starts searching.
        multiplayer_->prepareClient = [servers, holdSearch](ScriptedClient& client) {
            client.servers = servers;
            client.holdSearch.store(holdSearch);
        };
        EXPECT_TRUE(multiplayer_->StartClient());
        screen.Activate();
        return *multiplayer_->Client();
    }
    // Waits until the search is idle, has a count that is not negative and has produced a row. The
    // comma expression runs one more frame after success and has the value true, so the result is
    // that of RunUntil; a wait that fails skips that frame.
    bool SearchDone() {
        return RunUntil([this] { screen.Update(); },
                        [this] { return !ServerSelectShared().searchBusy.load() && screen.GetRows().size() > 0 &&
                                        ServerSelectShared().serverCount.load() >= 0; }) &&
               (screen.Update(), true);
    }
    // The message is posted straight to the screen, so it arrives even when the button is grey.
    // That lets a test check that the screen itself refuses it.
    void Press(int32_t button) {
        PostScreenMessage(ADDRESS_INTERFACE, Button(button), CServerSelectInterface::OWN_TYPE,
                          CServerSelectInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
        screen.Update();
    }
    void Fill(int32_t field, const std::string& text) {
        // The click moves the typing to this field, and its frame must run before the text is
        // cleared; clearing first would empty the text of the field that had the typing before.
        // Without the clearing, a second Fill would add to the old text.
        PostScreenMessage(ADDRESS_INTERFACE, Field(field), CServerSelectInterface::OWN_TYPE,
                          CServerSelectInterface::OWN_ID, GAMEMESSAGE_EDIT_CLICKED);
        screen.Update();
        GetInputManager().SetText("");
        Type(text);
        screen.Update();
    }
    cInterfaceScrollingBox* List() {
        return dynamic_cast<cInterfaceScrollingBox*>(Manager().GetObject(screen.GetListId()));
    }
    bool ConnectEnabled() { return !IsButtonDisabled(Button(CServerSelectInterface::CONNECT)); }

    CServerSelectInterface screen;
};

TEST_F(CServerSelectInterfaceTest, TheSearchListsEachHostWithItsPingAndAFailedPingShowsMinusOne) {
    OpenWithClient({{"192.168.0.7", 12}, {"10.0.0.2", -1}});
    ASSERT_TRUE(SearchDone());
    EXPECT_EQ(screen.GetRows(), (std::vector<std::string>{"192.168.0.7 (ping 12)", "10.0.0.2 (ping -1)"}));
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetLineCount(), 2);
}

TEST_F(CServerSelectInterfaceTest, ASearchThatFindsNothingSaysSoAndWithoutAJoiningSideNoSearchStarts) {
    OpenWithClient({});
    // Even an empty search yields one row, text 774, which is why SearchDone can wait for a row
    // here.
    ASSERT_TRUE(SearchDone());
    EXPECT_EQ(screen.GetRows(), (std::vector<std::string>{ScreenText(774)}));
    screen.Deactivate();

    multiplayer_->StopNetwork();
    screen.Activate();
    // Five frames give a search the chance to start; text 773 instead of 774 shows that none ran.
    for (int frame = 0; frame < 5; ++frame) screen.Update();
    EXPECT_FALSE(ServerSelectShared().searchBusy.load());
    EXPECT_EQ(screen.GetRows(), (std::vector<std::string>{ScreenText(773)}));
    // Cancel works at once.
    Press(CServerSelectInterface::CANCEL);
    const auto closes = Take(CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, GAMEMESSAGE_CLOSE);
}

TEST_F(CServerSelectInterfaceTest, ConnectNeedsANameAndAValidAddressAndWaitsForTheSearchsEnd) {
    ScriptedClient& client = OpenWithClient({}, true);
    for (int frame = 0; frame < 3; ++frame) screen.Update();
    Fill(CServerSelectInterface::PLAYER_NAME, "Ann");
    Fill(CServerSelectInterface::ADDRESS, "192.168.0.1");
    // Both fields are already valid, so the running search alone keeps Connect off.
    EXPECT_FALSE(ConnectEnabled());
    // Cancel is refused while the search runs.
    Press(CServerSelectInterface::CANCEL);
    EXPECT_TRUE(Take(CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID).empty());
    client.holdSearch.store(false);
    ASSERT_TRUE(SearchDone());

    struct Case {
        const char* name;
        const char* address;
        bool enabled;
    };
    // "001" shows that leading zeros pass, while 1000 has a digit too many and 256 is one above
    // the largest value of a part. A missing part, a trailing dot and a letter each fail, as does
    // an empty name beside a good address.
    const Case cases[] = {
        {"Ann", "192.168.0.1", true}, {"Ann", "001.2.3.4", true}, {"", "192.168.0.1", false},
        {"Ann", "192.168.0", false},  {"Ann", "1.2.3.4.", false}, {"Ann", "1.2.3.1000", false},
        {"Ann", "1.2.3.256", false},  {"Ann", "1.a.3.4", false},
    };
    for (const Case& c : cases) {
        Fill(CServerSelectInterface::PLAYER_NAME, c.name);
        Fill(CServerSelectInterface::ADDRESS, c.address);
        EXPECT_EQ(ConnectEnabled(), c.enabled) << c.name << " " << c.address;
    }
}

TEST_F(CServerSelectInterfaceTest, SelectingARowFillsTheAddressAndTypingAnotherClearsTheSelection) {
    OpenWithClient({{"192.168.0.7", 12}, {"10.0.0.2", 30}});
    ASSERT_TRUE(SearchDone());
    ASSERT_NE(List(), nullptr);
    List()->SetSelection(1);
    screen.Update();
    EXPECT_EQ(screen.GetFocusedField(), Field(CServerSelectInterface::ADDRESS));
    EXPECT_EQ(FieldText(Field(CServerSelectInterface::ADDRESS)), "10.0.0.2");
    screen.Update();
    // The frame after the selection must leave it alone, as the field and the row still agree.
    EXPECT_EQ(List()->GetSelectedLine(), 1);
    Type("5");
    screen.Update();
    screen.Update();
    EXPECT_EQ(List()->GetSelectedLine(), -1);
    EXPECT_EQ(FieldText(Field(CServerSelectInterface::ADDRESS)), "10.0.0.25");
}

TEST_F(CServerSelectInterfaceTest, AJoinReachesTheLobbyNoticeAndTheNameFileTakesTheUnderscore) {
    // The search and the join go to the game port of this machine's settings.
    multiplayer_->gamePort = 4123;
    ScriptedClient& client = OpenWithClient({});
    ASSERT_TRUE(SearchDone());
    Fill(CServerSelectInterface::PLAYER_NAME, "Ann Lee");
    Fill(CServerSelectInterface::PASSWORD, "secret");
    Fill(CServerSelectInterface::ADDRESS, "127.0.0.1");
    ASSERT_TRUE(ConnectEnabled());
    PressEnter();
    screen.Update();
    screen.Update();
    ASSERT_TRUE(RunUntil([this] { screen.Update(); },
                         [] { return ServerSelectShared().joinStatus.load() == sServerSelectShared::JOIN_DONE; }));
    EXPECT_EQ(client.connects.load(), 1);
    EXPECT_EQ(client.connectedTo, "127.0.0.1");
    EXPECT_EQ(client.searchPort.load(), 4123);
    EXPECT_EQ(client.connectPort, 4123);
    EXPECT_EQ(client.GetPlayerName(), "Ann_Lee");
    EXPECT_EQ(client.GetSessionPassword(), "secret");
    std::string file;
    ASSERT_TRUE(platform::ReadWholeFile(CServerSelectInterface::ENTRY_FILE, file));
    // The file holds the name and an empty line; the password and the address typed above are not
    // written to it.
    EXPECT_EQ(file, "Ann_Lee\n\n");
    EXPECT_EQ(screen.GetMessageBox(), nullptr);
}

TEST_F(CServerSelectInterfaceTest, ASuccessfulJoinPostsCloseAndStartToTheMainMenuAndKeepsTheSession) {
    OpenWithClient({});
    ASSERT_TRUE(SearchDone());
    Fill(CServerSelectInterface::PLAYER_NAME, "Ann");
    Fill(CServerSelectInterface::ADDRESS, "127.0.0.1");
    Press(CServerSelectInterface::CONNECT);
    EXPECT_TRUE(screen.IsBusy());
    EXPECT_NE(screen.GetDarkenAreaId(), -1);
    std::vector<sGameMessage> posted;
    ASSERT_TRUE(RunUntil([this] { screen.Update(); }, [&] {
        // Take removes what it returns, so the messages are gathered across frames; the two need
        // not arrive in the same one.
        for (const sGameMessage& m : Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID)) posted.push_back(m);
        return posted.size() >= 2;
    }));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(posted[0].senderId, CServerSelectInterface::OWN_ID);
    EXPECT_EQ(posted[1].code, GAMEMESSAGE_START_NETGAME);
    EXPECT_EQ(posted[1].p1, 3);
    EXPECT_EQ(screen.GetRows(), (std::vector<std::string>{ScreenText(772)}));
    screen.Deactivate();
    // Closing the screen after a join must leave the session in place, whereas a failed join ends
    // with the session gone.
    EXPECT_NE(multiplayer_->session, nullptr);
}

TEST_F(CServerSelectInterfaceTest, JoinFailuresShowTheirTextAndTheBoxClosesTheScreenThroughTheMenu) {
    struct Case {
        // False makes the connect call itself fail, which gives text 509; true lets it succeed,
        // and the state the client then reports picks the text.
        bool connects;
        int32_t state;
        int32_t text;
    };
    const Case cases[] = {
        {false, NETSTATE_IDLE, 509},          {true, NETSTATE_CONNECT_FAILED, 510},
        {true, NETSTATE_WRONG_PASSWORD, 513}, {true, NETSTATE_KICKED, 515},
        {true, NETSTATE_RECONNECT_FAILED, 516}, {true, NETSTATE_WAIT_HOST, 512},
    };
    for (const Case& c : cases) {
        multiplayer_->prepareClient = [c](ScriptedClient& client) {
            client.connectWorks = c.connects;
            client.stateAfterConnect = c.state;
        };
        ASSERT_TRUE(multiplayer_->StartClient());
        CMultiplayerInterface menu;
        menu.Activate();
        // The menu finds the joining side made and opens the screen.
        PostScreenMessage(ADDRESS_INTERFACE, menu.GetButtonId(CMultiplayerInterface::JOIN),
                          CMultiplayerInterface::OWN_TYPE, CMultiplayerInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
        menu.Update();
        // The menu owns this screen and runs it, so from here on the frames go through the menu,
        // which also has to receive the screen's close.
        CServerSelectInterface* select = menu.GetServerSelect();
        ASSERT_NE(select, nullptr);
        select->SetJoinLimit(100);
        ASSERT_TRUE(RunUntil([&] { menu.Update(); }, [] { return !ServerSelectShared().searchBusy.load(); }));
        menu.Update();
        for (const auto& [field, text] : {std::pair{CServerSelectInterface::PLAYER_NAME, "Ann"},
                                          std::pair{CServerSelectInterface::ADDRESS, "10.1.1.1"}}) {
            PostScreenMessage(ADDRESS_INTERFACE, select->GetFieldId(field), CServerSelectInterface::OWN_TYPE,
                              CServerSelectInterface::OWN_ID, GAMEMESSAGE_EDIT_CLICKED);
            menu.Update();
            Type(text);
            menu.Update();
        }
        PostScreenMessage(ADDRESS_INTERFACE, select->GetButtonId(CServerSelectInterface::CONNECT),
                          CServerSelectInterface::OWN_TYPE, CServerSelectInterface::OWN_ID,
                          GAMEMESSAGE_BUTTON_PRESSED);
        ASSERT_TRUE(RunUntil([&] { menu.Update(); }, [&] { return select->GetMessageBox() != nullptr; }))
            << c.text;
        const CMessageInterface* box = select->GetMessageBox();
        ASSERT_TRUE(box->IsActive());
        auto* text = dynamic_cast<cInterfaceString*>(Manager().GetObject(box->textId));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->GetText()), ScreenText(c.text)) << c.text;
        // The join state is already idle while the box is up, and nothing has gone to the main
        // menu, so a failed join starts no game.
        EXPECT_EQ(ServerSelectShared().joinStatus.load(), sServerSelectShared::JOIN_IDLE);
        EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID).empty());
        // The two frames after the click carry the dismissal from the box to the select screen and
        // its close on to the menu, which then enables its own buttons again.
        ClickWidget(box->buttonIds[0]);
        menu.Update();
        menu.Update();
        EXPECT_FALSE(select->IsActive()) << c.text;
        EXPECT_FALSE(menu.AreButtonsDisabled());
        // The joining side that failed is gone; the next join starts anew.
        EXPECT_EQ(multiplayer_->session, nullptr) << c.text;
    }
}

}  // namespace
