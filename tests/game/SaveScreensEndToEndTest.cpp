// The load and save screens played through the game object's own frames on
// a fixture level: the game is saved from the pop-up menu over play under a
// typed name, play goes on, the player returns to the main menu and loads
// the save through the single-player menu's load screen; the game is as it
// was saved.
#include <gtest/gtest.h>

#include <string>

#include "core/GameMessageAddress.h"
#include "core/SaveGameRecords.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "gamemaster/CGameMaster.h"
#include "platform/fs/FileSystem.h"
#include "platform/window/Window.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/CSinglePlayerInterface.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "screens/ingame/cLoadGameInterface.h"
#include "tests/game/ProgramGameFixture.h"
#include "tools/forge/demo/DemoFrontEnd.h"
#include "tools/forge/demo/DemoWindows.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceScrollingBox.h"

namespace {

constexpr int LEFT = 0;
constexpr int32_t FLAG_KIND = 2;
constexpr char ENTER = '\r';

class SaveScreensEndToEndTest : public testsupport::ProgramGameFixture {
protected:
    void WriteMoreContent() override {
        ASSERT_TRUE(forge::WriteDemoWindows("."));
        ASSERT_TRUE(forge::WriteDemoFrontEnd("."));
    }
    void SetUp() override {
        testsupport::ProgramGameFixture::SetUp();
        UseShellWindowProcedure();
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) Frame();
    }
    void Type(const std::string& text) {
        for (char c : text) window.InjectEvent(platform::InputEvent::Text(static_cast<uint8_t>(c)));
        Frame();
    }
    // A left click on the widget through the window's input.
    void ClickWidget(int32_t id) {
        const cInterfaceObject* widget = system.interfaceManager->GetObject(id);
        ASSERT_NE(widget, nullptr) << "widget " << id;
        ClickAt(widget->GetX() + widget->GetWidth() / 2, widget->GetY() + widget->GetHeight() / 2);
    }
    void ClickAt(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(LEFT, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(LEFT, false));
        Frame();
        Frame();
    }
    CPlayerCharacter& Member(size_t k) { return *Find<CPlayerCharacter>(members[k]); }
    CGameMaster& Master() { return *game.GetGameMaster(); }
    bool Disabled(int32_t widget) {
        const auto* button = dynamic_cast<const cInterfaceButton*>(system.interfaceManager->GetObject(widget));
        return button == nullptr || button->IsDisabled();
    }
    // The game bar's main button, the pop-up menu's save button, the name
    // typed and Enter.
    void SaveFromTheGameMenu(const std::string& name) {
        CGameInterface* bar = game.GetGameBar();
        ASSERT_NE(bar, nullptr);
        ClickWidget(bar->mainButtonId);
        CGamePopupInterface* popup = bar->GetPopupMenu();
        ASSERT_NE(popup, nullptr);
        ClickWidget(popup->GetButtonId(CGamePopupInterface::SAVE));
        ASSERT_NE(popup->GetSaveScreen(), nullptr);
        Type(name);
        Type(std::string(1, ENTER));
        Frames(3);
        ASSERT_EQ(popup->GetSaveScreen(), nullptr);
    }
};

TEST_F(SaveScreensEndToEndTest, AGameSavedFromThePopUpMenuLoadsBackFromTheSinglePlayerMenu) {
    Frames(5);
    Member(0).gold = 321;
    Member(1).experience = 1500;
    Master().SetGameFlag("ORCGATE", FLAG_KIND, 5);

    // The game bar's main button opens the pop-up menu, its save button the
    // save screen.
    CGameInterface* bar = game.GetGameBar();
    ASSERT_NE(bar, nullptr);
    ClickWidget(bar->mainButtonId);
    CGamePopupInterface* popup = bar->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    ClickWidget(popup->GetButtonId(CGamePopupInterface::SAVE));
    CSaveGameInterface* saveScreen = popup->GetSaveScreen();
    ASSERT_NE(saveScreen, nullptr);
    ASSERT_TRUE(saveScreen->IsActive());
    EXPECT_TRUE(popup->IsDimmed());
    Type("Before the gate");
    Type(std::string(1, ENTER));
    Frames(3);
    // Saved; the screen closed and the pop-up menu is back.
    const std::vector<sSaveListEntry> saves = ListSaves("./savegames");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].saveName, "Before the gate");
    EXPECT_TRUE(platform::PathExists(StatePathOf(SavePath("./savegames", saves[0].fileName))));
    ASSERT_EQ(bar->GetPopupMenu(), popup);
    EXPECT_EQ(popup->GetSaveScreen(), nullptr);
    EXPECT_FALSE(popup->IsDimmed());

    // Play goes on and changes things; then back to the main menu.
    Member(0).gold = 5;
    Member(1).experience = 0;
    Master().SetGameFlag("ORCGATE", FLAG_KIND, 1);
    ClickWidget(popup->GetButtonId(CGamePopupInterface::MAIN_MENU));
    // The menu asks first; its accept returns.
    ASSERT_NE(popup->GetLeaveQuestion(), nullptr);
    EXPECT_EQ(game.GetMainMenu(), nullptr);
    ClickWidget(popup->GetLeaveQuestion()->acceptId);
    Frames(3);
    CMainMenuInterface* menu = game.GetMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsActive());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);

    // Single player, load, the save's row, accept.
    ClickWidget(menu->GetButtonId(CMainMenuInterface::SINGLE_PLAYER));
    CSinglePlayerInterface* single = menu->GetSinglePlayer();
    ASSERT_NE(single, nullptr);
    const auto* load = dynamic_cast<const cInterfaceButton*>(
        system.interfaceManager->GetObject(single->GetButtonId(CSinglePlayerInterface::LOAD)));
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsDisabled());
    ClickWidget(single->GetButtonId(CSinglePlayerInterface::LOAD));
    cLoadGameInterface* loadScreen = single->GetLoadScreen();
    ASSERT_NE(loadScreen, nullptr);
    ASSERT_TRUE(loadScreen->IsActive());
    EXPECT_FALSE(single->IsActive());
    EXPECT_EQ(GetGameState()->gameStartKind, 4);
    ASSERT_EQ(loadScreen->GetEntries().size(), 1u);
    const auto* list =
        dynamic_cast<const cInterfaceScrollingBox*>(system.interfaceManager->GetObject(loadScreen->listId));
    ASSERT_NE(list, nullptr);
    ClickAt(list->GetX() + 20, list->GetY() + list->GetRowHeight() / 2);
    ClickWidget(loadScreen->acceptId);
    Frames(10);

    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(game.GetMainMenu(), nullptr);
    ASSERT_EQ(World().GetLevelId(), LEVEL);
    EXPECT_EQ(Member(0).gold, 321u);
    EXPECT_EQ(Member(1).experience, 1500u);
    EXPECT_EQ(Master().GetGameFlag("ORCGATE", FLAG_KIND), 5);
    // The loaded game plays on.
    Frames(5);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

// The pop-up menu's load screen: the save it chooses is loaded, and play
// goes on with the menu gone, as after the menu's resume.
TEST_F(SaveScreensEndToEndTest, AGameLoadedFromTheGameMenuPlaysOnWithTheMenuClosed) {
    Frames(5);
    Member(0).gold = 321;
    SaveFromTheGameMenu("Before the gate");
    CGameInterface* bar = game.GetGameBar();
    CGamePopupInterface* popup = bar->GetPopupMenu();
    ASSERT_NE(popup, nullptr);
    Member(0).gold = 5;

    ClickWidget(popup->GetButtonId(CGamePopupInterface::LOAD));
    cLoadGameInterface* loadScreen = popup->GetLoadScreen();
    ASSERT_NE(loadScreen, nullptr);
    ASSERT_EQ(loadScreen->GetEntries().size(), 1u);
    const auto* list =
        dynamic_cast<const cInterfaceScrollingBox*>(system.interfaceManager->GetObject(loadScreen->listId));
    ASSERT_NE(list, nullptr);
    ClickAt(list->GetX() + 20, list->GetY() + list->GetRowHeight() / 2);
    ClickWidget(loadScreen->acceptId);
    Frames(10);

    EXPECT_EQ(Member(0).gold, 321u);
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(bar->GetPopupMenu(), nullptr) << "the menu closed for the load";
    EXPECT_EQ(GetInputManager().GetInputMode(), INPUTMODE_PLAY);
    // The game bar's main button opens a fresh menu that offers the save.
    ClickWidget(bar->mainButtonId);
    CGamePopupInterface* again = bar->GetPopupMenu();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsActive());
    EXPECT_FALSE(again->IsDimmed());
    EXPECT_FALSE(Disabled(again->GetButtonId(CGamePopupInterface::SAVE)));
}

}  // namespace
