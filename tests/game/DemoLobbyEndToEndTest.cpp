// The host's lobby as a player meets it, through the game object's own
// frames on the demo folder: a host that holds all six places while a
// joining player is connected cannot start, and the lobby says under its
// places what is missing and which button mends it, step by step along the
// road that gives a place to the player; once that place is settled the
// line goes and Start can be pressed.
#include <gtest/gtest.h>

#include <string>

#include "net/session/cServerObject.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CNetSelectItem2Interface.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/WiredHostingSystem.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceString.h"

namespace {

// The joining player: its player id, the name and address the host's
// player table gives it.
constexpr int32_t JOINER = 2;
constexpr uint32_t JOINER_OBJECT = 7;
const std::string JOINER_NAME = "P2";
const std::string JOINER_ADDRESS = "10.0.0.2";
// The place given to the joiner: place 2.
constexpr int32_t GIVEN = 1;

class DemoLobbyEndToEndTest : public testsupport::DemoGameFixture<testsupport::WiredHostingSystem> {
protected:
    void SetUp() override {
        testsupport::DemoGameFixture<testsupport::WiredHostingSystem>::SetUp();
        if (HasFatalFailure()) return;
        Frames(10);
        // Multiplayer, Create, the game's and the player's names, New.
        PlayScript("0 click left 89 345\n+5 click left 311 287\n"
                   "+5 click left 300 250\n+2 text Ruins\n"
                   "+5 click left 300 297\n+2 text Ann\n+5 click left 255 409\n");
        Frames(5);
        ASSERT_NE(Lobby(), nullptr);
        ASSERT_TRUE(Lobby()->IsActive());
    }
    CArbitrateInterface* Lobby() { return game.GetMainMenu() != nullptr ? game.GetMainMenu()->GetLobby() : nullptr; }
    // The line under the places, "" while there is none.
    std::string StartWait() {
        const auto* line = dynamic_cast<const cInterfaceString*>(
            system.interfaceManager->GetObject(Lobby()->GetStartWaitId()));
        return line != nullptr && line->IsVisible() && line->GetText() != nullptr ? line->GetText() : "";
    }
    bool StartDisabled() { return IsButtonDisabled(Lobby()->GetButtonId(CArbitrateInterface::START_BUTTON)); }
};

TEST_F(DemoLobbyEndToEndTest, TheHostIsToldWhatTheStartWaitsForUntilThePlayerHasItsPlace) {
    // Alone, the host holds the six places with the ready-made characters
    // and may start: no line.
    EXPECT_FALSE(StartDisabled());
    EXPECT_EQ(StartWait(), "");

    // A player joins and chats: Start is greyed, and the line says why.
    auto* host = dynamic_cast<cServerObject*>(system.GetNetworkSession());
    ASSERT_NE(host, nullptr);
    nettest::Admit(*host, JOINER_OBJECT, JOINER);
    Frames(3);
    EXPECT_TRUE(StartDisabled());
    EXPECT_EQ(StartWait(), JOINER_NAME + " has no place: unlock one, then give it to the player with its name button.");

    // Place 2 unlocked: the host may fill it itself or lock it again.
    ClickWidget(Lobby()->GetButtonId(CArbitrateInterface::LOCK_BUTTON + GIVEN));
    Frames(2);
    ASSERT_EQ(Lobby()->GetSlot(GIVEN).locked, 0);
    EXPECT_TRUE(StartDisabled());
    EXPECT_EQ(StartWait(), "Place 2 is open: choose its character, or lock it again.");

    // Given to the player with its name button and the list of players.
    ClickWidget(Lobby()->GetNameButtonId(GIVEN));
    Frames(2);
    const CNetSelectItem2Interface* players = Lobby()->GetPlayerList();
    ASSERT_NE(players, nullptr);
    ASSERT_TRUE(players->IsActive());
    ClickRow(players->GetWindow().listId, 1);
    ClickWidget(players->GetWindow().acceptId);
    Frames(3);
    ASSERT_EQ(Lobby()->GetSlot(GIVEN).ownerAddress, JOINER_ADDRESS);
    EXPECT_TRUE(StartDisabled());
    EXPECT_EQ(StartWait(), "Place 2 waits for its player to choose a character, or lock it as it is.")
        << "the place still holds its ready-made character";

    // Locked again with that character: everyone has a place, Start may go.
    ClickWidget(Lobby()->GetButtonId(CArbitrateInterface::LOCK_BUTTON + GIVEN));
    Frames(3);
    ASSERT_EQ(Lobby()->GetSlot(GIVEN).locked, 1);
    EXPECT_FALSE(StartDisabled());
    EXPECT_EQ(StartWait(), "");
}

}  // namespace
