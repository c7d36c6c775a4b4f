// Hosting a saved network game through the game object's own frames on the
// demo folder's content: the command line's "+server +loadgame" presses the
// main menu's multiplayer button, the menu's create button and the
// create-game screen's Load for the player; the player chooses the save on
// the load screen by the pointer, the hosting side starts with the command
// line's names and the lobby, opened by the main menu, is told the save to
// load, which its load then loads into the world, or, damaged, takes the
// game back to a main menu of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/CommandLineLoad.h"
#include "core/SaveGameRecords.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/Zarn2.h"
#include "platform/window/HeadlessWindow.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/ingame/CMessageInterface.h"
#include "screens/frontend/cFrontEndHost.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CCreateGameInterface.h"
#include "screens/multiplayer/CMultiplayerInterface.h"
#include "screens/multiplayer/EntryFields.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/game/WiredHostingSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageLog.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/TempDir.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/demo/DemoData.h"
#include "tools/forge/saves/GameSaveWriter.h"
#include "world/CWorld.h"

namespace {

constexpr uint32_t SAVE_NUMBER = 77;
constexpr uint32_t DAMAGED_NUMBER = 78;
// The demo folder's level.
constexpr int32_t DEMO_LEVEL = 1;
constexpr uint32_t FADE_HURRY_MS = 190;

class HostSavedGameEndToEndTest : public testsupport::DemoGameFixture<testsupport::WiredHostingSystem> {
protected:
    void SetUp() override {
        testsupport::DemoGameFixture<testsupport::WiredHostingSystem>::SetUp();
        clock.observer = [this](int) { clock.Sleep(FADE_HURRY_MS); };
    }
    static forge::GameSaveFixture NetworkSave() {
        forge::GameSaveFixture save;
        save.name = "Our campaign";
        save.levelId = DEMO_LEVEL;
        save.multiplayer = 1;
        save.session.campaignSeed = 4242;
        save.session.difficulty = 30;
        return save;
    }
};

TEST_F(HostSavedGameEndToEndTest, TheCommandLineHostsTheSaveChosenOnTheLoadScreenAndTheLobbyLoadsIt) {
    ASSERT_TRUE(forge::WriteGameSaveFiles("./mpsaves", SAVE_NUMBER, NetworkSave()));
    std::vector<uint8_t> damaged = forge::WriteGameSave(NetworkSave());
    damaged.resize(save_layout::HEADER_SIZE + 4 + 1 + 10);
    const std::string damagedPath = SavePath("./mpsaves", SaveFileName(DAMAGED_NUMBER));
    ASSERT_TRUE(forge::WriteFile(damagedPath, damaged));
    ASSERT_TRUE(forge::WriteFile(StatePathOf(damagedPath), std::vector<uint8_t>(16, 0)));

    ASSERT_TRUE(ParseCommandLine("zrn2main +server +loadgame \"Deep Halls\" \"Ann Lee\" secret +nomovie"));
    Frames(10);
    CMainMenuInterface* menu = game.GetMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetMultiplayer(), nullptr);
    CCreateGameInterface* create = menu->GetMultiplayer()->GetCreateGame();
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(create->IsActive());
    EXPECT_EQ(FieldText(create->GetFieldId(CCreateGameInterface::SESSION_NAME)), "Deep Halls");
    EXPECT_EQ(FieldText(create->GetFieldId(CCreateGameInterface::PLAYER_NAME)), "Ann Lee");
    EXPECT_FALSE(GetCommandLineLoad().requested);
    const cLoadGameInterface* load = create->GetLoadScreen();
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(load->IsActive());
    ASSERT_EQ(load->GetEntries().size(), 2u);
    ASSERT_EQ(load->GetEntries()[0].fileName, SaveFileName(SAVE_NUMBER));

    testsupport::MessageLog log(queue);
    ClickRow(load->listId, 0);
    ClickWidget(load->acceptId);
    Frames(3);
    ASSERT_TRUE(system.IsServer());
    EXPECT_EQ(system.networkObject->GetSessionName(), "Deep Halls");
    EXPECT_EQ(system.networkObject->GetPlayerName(), "Ann_Lee");
    EXPECT_EQ(system.networkObject->GetSessionPassword(), "secret");
    const std::vector<std::string>& lines = log.Lines();
    const auto told = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("40 26:8 -> 26:3 [" + std::to_string(SAVE_NUMBER) + " ", 0) == 0;
    });
    EXPECT_NE(told, lines.end()) << log.Text();
    ASSERT_NE(menu->GetLobby(), nullptr);
    EXPECT_TRUE(menu->GetLobby()->IsActive());

    // The lobby's load of the chosen save.
    ASSERT_TRUE(GetFrontEndHost().LoadSavedGame(SAVE_NUMBER));
    EXPECT_EQ(game.GetWorld()->GetLevelId(), DEMO_LEVEL);
    EXPECT_EQ(GetGameState()->levelDifficulty, 30);

    // A damaged save refused to the lobby: back to a main menu of its own,
    // without the lobby and the session.
    testsupport::LogCapture refused;
    EXPECT_FALSE(GetFrontEndHost().LoadSavedGame(DAMAGED_NUMBER));
    EXPECT_TRUE(refused.Contains("Invalid save file.\n"));
    Frames(2);
    menu = game.GetMainMenu();
    ASSERT_NE(menu, nullptr);
    // The menu tells why under a notice, which its exit takes away.
    ASSERT_NE(menu->GetNotice(), nullptr);
    EXPECT_TRUE(menu->GetNotice()->IsActive());
    EXPECT_TRUE(menu->IsDimmed());
    ClickWidget(menu->GetNotice()->buttonIds[0]);
    Frames(2);
    EXPECT_EQ(menu->GetNotice(), nullptr);
    EXPECT_TRUE(menu->IsActive());
    EXPECT_FALSE(menu->IsDimmed());
    EXPECT_EQ(menu->GetLobby(), nullptr);
    EXPECT_EQ(system.networkObject, nullptr);
    EXPECT_EQ(game.GetWorld()->GetLevelId(), 0);
}

}  // namespace
