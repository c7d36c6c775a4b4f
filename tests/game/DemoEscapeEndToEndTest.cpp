// Escape and the game menu as a player uses them, through the game object's
// own frames on the demo folder: on the ruins, loaded from the level select
// with the ready-made party, Escape opens the game menu also while the
// pointer rests on the party panel (as it does after the panel's rest
// button) or the game bar, Escape closes the settings screen, then the menu,
// and the quest log; the menu takes clicks again once the settings screen is
// gone; and a save name typed while the pointer has crossed the game bar
// goes into the name box, not to play as keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversation/ConversationEngine.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "game/GameServices.h"
#include "game/Zarn2.h"
#include "platform/input/ScanCodes.h"
#include "screens/frontend/COptionsInterface.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/MessageLog.h"
#include "tools/forge/demo/DemoLevels.h"
#include "ui/cInterfaceEditBox.h"
#include "world/CWorld.h"

namespace {

// Where the pointer rests: the party panel's rest button, the game bar's
// map button, the play area.
constexpr int32_t REST_BUTTON_X = 734;
constexpr int32_t REST_BUTTON_Y = 571;
constexpr int32_t MAP_BUTTON_X = 168;
constexpr int32_t MAP_BUTTON_Y = 544;
constexpr int32_t PLAY_X = 400;
constexpr int32_t PLAY_Y = 200;

class DemoEscapeEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    bool LoadsDialogues() const override { return true; }
    void SetUp() override {
        DemoGameFixture::SetUp();
        if (HasFatalFailure()) return;
        EnterTheRuins();
        if (HasFatalFailure()) return;
        MoveTo(PLAY_X, PLAY_Y);
        Frames(20);
    }
    void TearDown() override {
        SetModalInputPump(nullptr);
        DemoGameFixture::TearDown();
    }
    void MoveTo(int32_t x, int32_t y) {
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frames(3);
    }
    void Escape() {
        PlayScript("0 press ESCAPE\n");
        Frames(3);
    }
    CGamePopupInterface* Menu() {
        CGameInterface* bar = game.GetGameBar();
        return bar != nullptr && bar->IsPopupMenuOpen() ? bar->GetPopupMenu() : nullptr;
    }
    void ClickMenuButton(int32_t button) {
        ASSERT_NE(Menu(), nullptr);
        ClickWidget(Menu()->GetButtonId(button));
        Frames(3);
    }
    // The key commands that reached the game object.
    static int32_t KeyCommandsToTheGame(const std::vector<std::string>& lines) {
        const std::string prefix = std::to_string(GAMEMESSAGE_KEY_COMMAND) + " ";
        const std::string game = "-> " + std::to_string(ADDRESS_GAME) + ":0 ";
        int32_t count = 0;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0 && line.find(game) != std::string::npos) ++count;
        }
        return count;
    }
};

TEST_F(DemoEscapeEndToEndTest, EscapeOpensTheGameMenuWhereverThePointerRests) {
    struct Rest {
        const char* where;
        int32_t x;
        int32_t y;
    };
    const Rest rests[] = {{"on the party panel's rest button", REST_BUTTON_X, REST_BUTTON_Y},
                          {"on the game bar", MAP_BUTTON_X, MAP_BUTTON_Y},
                          {"over play", PLAY_X, PLAY_Y}};
    for (const Rest& rest : rests) {
        SCOPED_TRACE(rest.where);
        MoveTo(rest.x, rest.y);
        Frames(5);
        Escape();
        ASSERT_NE(Menu(), nullptr) << "Escape opened the game menu";
        Escape();
        EXPECT_EQ(Menu(), nullptr) << "a second Escape resumed play";
        EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    }
}

TEST_F(DemoEscapeEndToEndTest, EscapeClosesTheSettingsScreenAndThenTheMenu) {
    Escape();
    ClickMenuButton(CGamePopupInterface::GAME_OPTIONS);
    ASSERT_NE(Menu()->GetSettings(), nullptr);
    ASSERT_TRUE(Menu()->GetSettings()->IsActive()) << "the settings screen is open";
    Escape();
    EXPECT_TRUE(Menu()->GetSettings() == nullptr || !Menu()->GetSettings()->IsActive()) << "Escape cancelled it";
    ASSERT_NE(Menu(), nullptr) << "the menu stays";
    EXPECT_FALSE(Menu()->IsDimmed());
    Escape();
    EXPECT_EQ(Menu(), nullptr);
}

TEST_F(DemoEscapeEndToEndTest, TheMenuTakesClicksOnceTheSettingsScreenIsGone) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        Escape();
        ClickMenuButton(CGamePopupInterface::GAME_OPTIONS);
        ASSERT_NE(Menu()->GetSettings(), nullptr);
        COptionsInterface& settings = *Menu()->GetSettings();
        ClickWidget(accept ? settings.GetAcceptButtonId() : settings.GetCancelButtonId());
        Frames(3);
        ASSERT_NE(Menu(), nullptr);
        ASSERT_FALSE(Menu()->IsDimmed());
        ClickMenuButton(CGamePopupInterface::RESUME);
        EXPECT_EQ(Menu(), nullptr) << "the resume button closed the menu";
        MoveTo(PLAY_X, PLAY_Y);
    }
}

TEST_F(DemoEscapeEndToEndTest, ASaveNameTypedAfterThePointerCrossedTheGameBarGoesIntoTheNameBox) {
    Escape();
    ClickMenuButton(CGamePopupInterface::SAVE);
    ASSERT_NE(Menu()->GetSaveScreen(), nullptr);
    MoveTo(MAP_BUTTON_X, MAP_BUTTON_Y);
    MoveTo(REST_BUTTON_X, REST_BUTTON_Y);
    MoveTo(PLAY_X, 330);
    testsupport::MessageLog log(queue);
    PlayScript("0 text Dave\n");
    Frames(3);
    const auto* box =
        dynamic_cast<const cInterfaceEditBox*>(system.interfaceManager->GetObject(Menu()->GetSaveScreen()->editBoxId));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetText(), nullptr);
    EXPECT_STREQ(box->GetText(), "Dave");
    EXPECT_EQ(KeyCommandsToTheGame(log.Lines()), 0) << "no letter reached play as a key";
}

TEST_F(DemoEscapeEndToEndTest, EscapeClosesTheQuestLog) {
    // While the page runs its own frames, the first of them lets Escape go
    // down and up.
    int32_t pageFrames = 0;
    SetModalInputPump([&] {
        ++pageFrames;
        if (pageFrames == 5) window.InjectEvent(platform::InputEvent::Key(platform::SCAN_ESCAPE, true));
        if (pageFrames == 6) window.InjectEvent(platform::InputEvent::Key(platform::SCAN_ESCAPE, false));
        if (pageFrames > 200) RequestQuit();
        window.PumpEvents();
    });
    ASSERT_NE(game.GetGameBar(), nullptr);
    ClickWidget(game.GetGameBar()->questLogButtonId);
    Frames(3);
    EXPECT_GT(pageFrames, 0) << "the quest log ran";
    EXPECT_LT(pageFrames, 20) << "Escape closed it";
    EXPECT_FALSE(IsQuestLogRunning());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
}

}  // namespace
