/*
 * Drives the lobby screen from opening to closing on both sides of a session, and the main menu
 * that opens it. A test builds the session first, sets networkActive, then activates the lobby and
 * steps it with Update, where clicks and posted messages take effect. Results are read from the
 * lobby's widgets, from the shared game state with its lobby link, and from the messages and
 * packets that went out. The last test leaves the fixture's own lobby empty and lets
 * CMainMenuInterface hold one.
 */
#include "screens/multiplayer/CArbitrateInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "net/session/NetPacket.h"
#include "net/session/eNetState.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "tests/screens/multiplayer/LobbyFixture.h"
#include "tests/support/RecordingNetwork.h"
#include "net/session/cLobbyLink.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceScrollingDM.h"
#include "ui/cInterfaceString.h"

namespace {

class CArbitrateInterfaceTest : public screentest::LobbyFixture {
protected:
    std::vector<std::string> ChatLines() {
        std::vector<std::string> lines;
        if (cInterfaceScrollingDM* panel = lobby->GetChatPanel()) {
            for (int32_t i = 0; i < panel->GetLineCount(); ++i) lines.push_back(panel->GetLine(i));
        }
        return lines;
    }
    // Gives an empty string when the id is unknown, the widget is not a string or its text is
    // null, so a missing widget fails the comparison instead of crashing the test.
    std::string BoxText(int32_t textId) {
        auto* text = dynamic_cast<cInterfaceString*>(Manager().GetObject(textId));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }
};

TEST_F(CArbitrateInterfaceTest, TheHostsLobbyOpensWithEverySlotLockedOnAReadyMadeCharacterAndItsChat) {
    OpenAsHost();
    Frames();
    EXPECT_EQ(state_.state.lobbyOpen, 1);
    EXPECT_EQ(GetLobbyLink(), lobby.get());
    EXPECT_EQ(state_.state.messagePanel, lobby->GetChatPanel());
    EXPECT_EQ(lobby->GetOverlayId(), -1);
    EXPECT_EQ(lobby->GetStatusLineId(), -1);
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_TEXT);
    // ChatCount ignores blanks, so this finds the opening line however the panel has wrapped it.
    EXPECT_EQ(ChatCount(ScreenText(762) + " \"Deep Halls\" " + ScreenText(763) + " 10.0.0.1."), 1);
    for (int32_t slot = 0; slot < CArbitrateInterface::SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        const CArbitrateInterface::sSlot& entry = lobby->GetSlot(slot);
        // Ids and names run in step with the slots: slot 3 holds FIRST_READY_MADE_ID + 3, named
        // "Ready 4".
        EXPECT_EQ(entry.characterId, CArbitrateInterface::FIRST_READY_MADE_ID + static_cast<uint32_t>(slot));
        EXPECT_EQ(entry.characterName, "Ready " + std::to_string(slot + 1));
        EXPECT_EQ(entry.locked, 1);
        EXPECT_EQ(entry.mine, 1);
        EXPECT_EQ(entry.ownerAddress, "10.0.0.1");
        EXPECT_EQ(entry.playerName, "Ann");
        // Slot 0 alone has text 761 added to its caption; the name stored in the slot stays plain
        // "Ready 1".
        EXPECT_EQ(Caption(lobby->GetCharacterButtonId(slot)),
                  slot == 0 ? "Ready 1 " + ScreenText(761) : entry.characterName);
        EXPECT_EQ(Caption(lobby->GetNameButtonId(slot)), "Ann");
        // Locked: only the host's lock button is live, and latched.
        EXPECT_TRUE(IsButtonDisabled(lobby->GetNameButtonId(slot)));
        EXPECT_TRUE(IsButtonDisabled(lobby->GetCharacterButtonId(slot)));
        EXPECT_TRUE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::VIEW_BUTTON + slot)));
        const int32_t lock = lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON + slot);
        EXPECT_FALSE(IsButtonDisabled(lock));
        auto* lockButton = dynamic_cast<cInterfaceButton*>(Manager().GetObject(lock));
        // A fatal check, because the next line reads through the pointer.
        ASSERT_NE(lockButton, nullptr);
        EXPECT_TRUE(lockButton->IsSelected());
    }
    // Six ready-made characters in six locked slots and nobody else: ready.
    EXPECT_FALSE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::START_BUTTON)));
    EXPECT_FALSE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::LEAVE_BUTTON)));
    // A second start notice changes nothing.
    const int32_t widgets = WidgetCount();
    lobby->Activate();
    EXPECT_EQ(WidgetCount(), widgets);
    // Closing takes back what Activate put into shared state, although the lobby object itself
    // lives on until TearDown. A messagePanel left set would send later lines to the panel of a
    // closed lobby.
    lobby->Deactivate();
    EXPECT_EQ(state_.state.lobbyOpen, 0);
    EXPECT_EQ(state_.state.messagePanel, nullptr);
    EXPECT_EQ(GetLobbyLink(), nullptr);
}

TEST_F(CArbitrateInterfaceTest, AJoinersLobbyShowsTheSessionNameAndHasNoHostButtons) {
    // The hook has to be in place before StartClient so that the client has its names when the
    // lobby opens. No Update runs in this test: the status line and the chat line are what
    // Activate itself builds.
    multiplayer_->prepareClient = [](screentest::ScriptedClient& client) {
        client.SetSessionName("Deep Halls");
        client.SetPlayerName(std::string_view("Bob"));
    };
    ASSERT_TRUE(multiplayer_->StartClient());
    state_.state.networkActive = 1;
    lobby = std::make_unique<CArbitrateInterface>();
    lobby->Activate();
    EXPECT_NE(lobby->GetOverlayId(), -1);
    EXPECT_EQ(BoxText(lobby->GetStatusLineId()), ScreenText(477) + " Deep Halls");
    // The id -1 stands for a widget that was not built, as the overlay and the status line are on
    // the host's side.
    EXPECT_EQ(lobby->GetButtonId(CArbitrateInterface::CONNECTIONS_BUTTON), -1);
    EXPECT_EQ(lobby->GetButtonId(CArbitrateInterface::START_BUTTON), -1);
    EXPECT_EQ(ChatText(), "Bob " + ScreenText(764));
}

TEST_F(CArbitrateInterfaceTest, EnterSendsTheTypedLineCutTo150PrintableCharactersAndAnEmptyLineNothing) {
    OpenAsHost();
    lobby->Update();
    // Enter on an empty line ends the entry without a packet, and the updates that follow turn
    // text entry on again, so the player can go on typing.
    PressEnter();
    lobby->Update();
    lobby->Update();
    EXPECT_TRUE(Sent(NETPACKET_CHAT).empty());
    EXPECT_TRUE(GetInputManager().IsTextEntryOn());

    const std::string before = ChatText();
    // The control character is dropped, which leaves 8 characters of "hi there" and 200 of x, 208
    // in all. The cut to 150 then keeps 142 of the x.
    Type("hi\x01 there" + std::string(200, 'x'));
    lobby->Update();
    const std::string typed = GetInputManager().GetText();
    EXPECT_EQ(typed.size(), 150u);
    EXPECT_EQ(typed.substr(0, 8), "hi there");
    EXPECT_EQ(FieldText(lobby->GetEntryLineId()), typed);
    PressEnter();
    lobby->Update();
    lobby->Update();
    // The sender's name is put in front after the cut, so the packet's text has 155 characters,
    // more than the limit on typing.
    EXPECT_EQ(Sent(NETPACKET_CHAT), std::vector<std::string>{"Ann: " + typed});
    // The line shows in the lobby's own panel (wrapped to its width).
    EXPECT_EQ(ChatText().rfind(before + "Ann: hi", 0), 0u);
    // "Ann: " and the typed text make 155 characters, two of them blanks. Even if wrapping
    // swallowed both, 153 would remain, so more than 150 means that the line is there to its end.
    EXPECT_GT(ChatText().size(), before.size() + 150);
    EXPECT_TRUE(GetInputManager().IsTextEntryOn());
}

TEST_F(CArbitrateInterfaceTest, LeaveThenCancelUndimsAndAcceptClosesThroughTheMainMenuAndTheGame) {
    OpenAsHost();
    // The press is posted straight to the lobby's address, with the button as its sender, instead
    // of being made by a click on the widget.
    PostScreenMessage(ADDRESS_INTERFACE, lobby->GetButtonId(CArbitrateInterface::LEAVE_BUTTON),
                      CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    lobby->Update();
    ASSERT_NE(lobby->GetLeaveBox(), nullptr);
    EXPECT_TRUE(lobby->IsDimmed());
    EXPECT_TRUE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::LEAVE_BUTTON)));
    ClickWidget(lobby->GetLeaveBox()->cancelId);
    lobby->Update();
    EXPECT_FALSE(lobby->IsDimmed());
    EXPECT_FALSE(IsButtonDisabled(lobby->GetButtonId(CArbitrateInterface::LEAVE_BUTTON)));
    // Cancel must leave no close waiting for the main menu; one left here would also spoil the
    // count of messages after the accept below.
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID).empty());

    PostScreenMessage(ADDRESS_INTERFACE, lobby->GetButtonId(CArbitrateInterface::LEAVE_BUTTON),
                      CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
    lobby->Update();
    ClickWidget(lobby->GetLeaveBox()->acceptId);
    lobby->Update();
    lobby->Update();
    const auto closes = Take(ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID);
    // Exactly one close, although the lobby was updated twice after the accept.
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(closes[0].senderId, CArbitrateInterface::OWN_ID);
    // Leaving goes in two steps. The accept asks only the main menu to close the lobby, and the
    // game hears GAMEMESSAGE_CLOSE_ALL when the lobby is then deactivated. The test plays the
    // menu's part by calling Deactivate itself.
    EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
    lobby->Deactivate();
    const auto game = Take(ADDRESS_GAME, 0);
    ASSERT_EQ(game.size(), 1u);
    EXPECT_EQ(game[0].code, GAMEMESSAGE_CLOSE_ALL);
}

TEST_F(CArbitrateInterfaceTest, ALostSessionIsToldOnceTheLobbyIsNotDimmed) {
    struct Case {
        bool host;
        int32_t state;
        int32_t text;
    };
    // The text depends on the session state at the time of the loss: NETSTATE_KICKED gives 515,
    // while a host in NETSTATE_LOBBY and a joiner whose session closed both get 766.
    const Case cases[] = {{true, NETSTATE_LOBBY, 766}, {false, NETSTATE_KICKED, 515},
                          {false, NETSTATE_SESSION_CLOSED, 766}};
    for (const Case& c : cases) {
        if (c.host) {
            OpenAsHost();
        } else {
            ASSERT_TRUE(multiplayer_->StartClient());
            state_.state.networkActive = 1;
            lobby = std::make_unique<CArbitrateInterface>();
            lobby->Activate();
        }
        multiplayer_->session->SetSessionState(c.state);
        // Under the leave box nothing is told.
        PostScreenMessage(ADDRESS_INTERFACE, lobby->GetButtonId(CArbitrateInterface::LEAVE_BUTTON),
                          CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID, GAMEMESSAGE_BUTTON_PRESSED);
        lobby->Update();
        // The session is lost only after the leave box is open, so the lobby is already dimmed
        // when it notices. The notice is put off, not dropped: it appears once the cancel has
        // undimmed the lobby.
        state_.state.networkActive = 0;
        lobby->Update();
        EXPECT_EQ(lobby->GetMessageBox(), nullptr);
        ClickWidget(lobby->GetLeaveBox()->cancelId);
        lobby->Update();
        lobby->Update();
        ASSERT_NE(lobby->GetMessageBox(), nullptr);
        EXPECT_TRUE(lobby->GetMessageBox()->IsActive());
        EXPECT_EQ(BoxText(lobby->GetMessageBox()->textId), ScreenText(c.text)) << c.text;
        EXPECT_TRUE(lobby->IsDimmed());
        // The lobby goes before the network it reads from, and both go before the next case builds
        // its own pair.
        lobby.reset();
        multiplayer_->StopNetwork();
    }
}

TEST_F(CArbitrateInterfaceTest, TheMainMenuOpensTheLobbyOnTheStartNoticeOnlyWithASession) {
    CMainMenuInterface main;
    // Dimming and undimming once gives the menu a known undimmed start, so the later checks show
    // what the start notice did.
    main.SetDimmed(true);
    main.SetDimmed(false);
    PostScreenMessage(CArbitrateInterface::OWN_TYPE, 8, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                      GAMEMESSAGE_START_NETGAME, 3);
    main.Update();
    // The notice is used up without effect: no lobby is made, and the menu stays open to input.
    EXPECT_EQ(main.GetLobby(), nullptr);
    EXPECT_FALSE(main.IsDimmed());

    ASSERT_TRUE(multiplayer_->StartServer(""));
    state_.state.networkActive = 1;
    // This close comes from another sender id and is queued ahead of the start notice. One Update
    // handles both in order, and the menu still ends with an active lobby and dimmed.
    PostScreenMessage(CArbitrateInterface::OWN_TYPE, 8, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                      GAMEMESSAGE_CLOSE);
    PostScreenMessage(CArbitrateInterface::OWN_TYPE, 8, ADDRESS_MAIN_MENU, CMainMenuInterface::ADDRESS_ID,
                      GAMEMESSAGE_START_NETGAME, 3);
    main.Update();
    ASSERT_NE(main.GetLobby(), nullptr);
    EXPECT_TRUE(main.GetLobby()->IsActive());
    EXPECT_TRUE(main.IsDimmed());
    // The lobby's own close leaves the menu dimmed; the session's end box
    // brings it back.
    PostScreenMessage(CArbitrateInterface::OWN_TYPE, CArbitrateInterface::OWN_ID, ADDRESS_MAIN_MENU,
                      CMainMenuInterface::ADDRESS_ID, GAMEMESSAGE_CLOSE);
    main.Update();
    // The menu keeps the lobby object and only deactivates it, so GetLobby() still answers after
    // the close.
    EXPECT_FALSE(main.GetLobby()->IsActive());
    EXPECT_TRUE(main.IsDimmed());
}

}  // namespace
