// The multiplayer screens played by an input script through the game
// object's own frames on the demo folder's content: the main menu's
// multiplayer button, a host that cannot start (told, and the menu usable
// again), and a join that finds a host in the search, takes its address
// from the list and hands the joined session over to the main menu, whose
// lobby opens with its chat.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/Zarn2.h"
#include "net/session/cServerObject.h"
#include "platform/fs/File.h"
#include "platform/input/InputScript.h"
#include "platform/window/HeadlessWindow.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CCreateGameInterface.h"
#include "screens/multiplayer/CMultiplayerInterface.h"
#include "screens/multiplayer/CServerSelectInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "screens/multiplayer/SessionWork.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/support/ScriptedClient.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "tools/forge/demo/DemoData.h"
#include "ui/cInterfaceScrollingDM.h"

namespace {

// The system object whose joining side answers from the test and whose
// hosting side cannot be made.
class ScriptedSystem final : public CSystem {
protected:
    std::unique_ptr<cClientObject> MakeClientObject() override {
        auto client = std::make_unique<testsupport::ScriptedClient>();
        client->servers = {{"192.168.7.20", 14}};
        client->stateAfterConnect = 17;
        return client;
    }
    std::unique_ptr<cServerObject> MakeServerObject() override { return nullptr; }
};

class MultiplayerEndToEndTest : public testsupport::DemoGameFixture<ScriptedSystem> {
protected:
    void SetUp() override {
        testsupport::DemoGameFixture<ScriptedSystem>::SetUp();
        Frames(10);
    }
    // Frames until the condition holds, letting the worker threads run.
    template <typename Condition>
    bool FramesUntil(Condition condition) {
        for (int frame = 0; frame < 300; ++frame) {
            if (condition()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
};

TEST_F(MultiplayerEndToEndTest, AFailedHostIsToldAndAJoinFromTheServerListOpensTheLobby) {
    CMainMenuInterface* menu = game.GetMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsActive());

    // Multiplayer, then Create: the game's and the player's names, New.
    PlayScript("0 click left 89 345\n+5 click left 311 287\n"
               "+5 click left 300 250\n+2 text Deep Halls\n"
               "+5 click left 300 297\n+2 text Ann Lee\n+5 click left 255 409\n");
    CMultiplayerInterface* multiplayer = menu->GetMultiplayer();
    ASSERT_NE(multiplayer, nullptr);
    CCreateGameInterface* create = multiplayer->GetCreateGame();
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(create->IsActive());
    EXPECT_EQ(FieldText(create->GetFieldId(CCreateGameInterface::SESSION_NAME)), "Deep Halls");
    EXPECT_EQ(FieldText(create->GetFieldId(CCreateGameInterface::PLAYER_NAME)), "Ann Lee");
    ASSERT_NE(create->GetMessageBox(), nullptr);
    EXPECT_TRUE(create->GetMessageBox()->IsActive());
    EXPECT_EQ(system.networkObject, nullptr);
    EXPECT_EQ(system.serverFlag, 0);
    std::string remembered;
    ASSERT_TRUE(platform::ReadWholeFile(CCreateGameInterface::ENTRY_FILE, remembered));
    EXPECT_EQ(remembered, "Deep Halls\nAnn Lee\n\n");

    // The box's exit: the menu is usable again.
    PlayScript("0 click left 401 346\n");
    EXPECT_FALSE(create->IsActive());
    EXPECT_FALSE(multiplayer->AreButtonsDisabled());
    EXPECT_TRUE(menu->IsDimmed());

    // Join: the search finds the host; its row gives the address; Connect.
    PlayScript("0 click left 311 352\n");
    CServerSelectInterface* select = multiplayer->GetServerSelect();
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(FramesUntil([select] { return select->GetRows().size() == 1 && !select->GetRows()[0].empty() &&
                                              ServerSelectShared().serverCount.load() == 1; }));
    Frame();
    EXPECT_EQ(select->GetRows()[0], "192.168.7.20 (" + ScreenText(522) + " 14)");
    PlayScript("0 click left 300 160\n+2 text Bob\n+5 click left 300 313\n");
    EXPECT_EQ(FieldText(select->GetFieldId(CServerSelectInterface::PLAYER_NAME)), "Bob");
    EXPECT_EQ(FieldText(select->GetFieldId(CServerSelectInterface::ADDRESS)), "192.168.7.20");
    EXPECT_FALSE(IsButtonDisabled(select->GetButtonId(CServerSelectInterface::CONNECT)));
    // The joining side marks the network active once connected.
    GetGameState()->networkActive = 1;
    PlayScript("0 click left 338 471\n");
    ASSERT_TRUE(FramesUntil([menu] { return !menu->GetMultiplayer()->IsActive(); }));
    auto* client = dynamic_cast<testsupport::ScriptedClient*>(system.networkObject.get());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->connectedTo, "192.168.7.20");
    EXPECT_EQ(client->GetPlayerName(), "Bob");
    EXPECT_EQ(system.clientFlag, 1);
    // The joined session stays and the main menu opens the joiner's lobby.
    EXPECT_TRUE(menu->IsDimmed());
    ASSERT_TRUE(FramesUntil([menu] { return menu->GetLobby() != nullptr && menu->GetLobby()->IsActive(); }));
    EXPECT_EQ(GetGameState()->lobbyOpen, 1);
    EXPECT_EQ(GetGameState()->messagePanel, menu->GetLobby()->GetChatPanel());
    EXPECT_NE(menu->GetLobby()->GetOverlayId(), -1);

    // A chat line typed in the lobby shows in its panel.
    PlayScript("0 text hello\n+2 press RETURN\n");
    cInterfaceScrollingDM* chat = menu->GetLobby()->GetChatPanel();
    ASSERT_NE(chat, nullptr);
    ASSERT_GE(chat->GetLineCount(), 2);
    EXPECT_EQ(chat->GetLine(chat->GetLineCount() - 1), "Bob: hello");
}

}  // namespace
