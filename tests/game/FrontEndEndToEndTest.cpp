// The front end played by an input script through the game object's own
// frames on the demo folder's content: the main menu after the opening
// movies, its sub-screens opened and closed by clicks, and quit.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "audio/cSoundSystem.h"
#include "core/OptionsRecord.h"
#include "core/StringTable.h"
#include "core/cMessageManager.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "game/CSystem.h"
#include "game/Zarn2.h"
#include "platform/fs/File.h"
#include "platform/input/InputScript.h"
#include "screens/frontend/CCreditsInterface.h"
#include "screens/frontend/CGameOptionsInterface.h"
#include "screens/frontend/COptionsInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/cScreenCapture.h"
#include "tests/game/DemoGameFixture.h"
#include "tools/forge/demo/DemoData.h"
#include "ui/cInterfaceManager.h"

namespace {

class FrontEndEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    int32_t Widgets() const { return system.interfaceManager->GetWidgetCount(); }
};

TEST_F(FrontEndEndToEndTest, TheOpeningEndsOnTheMainMenuAndTheScriptWalksItsScreensAndQuits) {
    // The demo has no opening movies: the sequence runs out at once.
    for (int frame = 0; frame < 10; ++frame) Frame();
    CMainMenuInterface* menu = game.GetMainMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsActive());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    EXPECT_EQ(cScreenCapture::GetLiveCount(), 1);
    const int32_t baseline = Widgets();

    // Game options, then its hot-key list, whose close brings the menu
    // back with its buttons enabled.
    PlayScript("0 click left 710 345\n+5 click left 486 273\n");
    ASSERT_NE(menu->GetGameOptions(), nullptr);
    EXPECT_TRUE(menu->IsDimmed());
    CHotKeyInterface* hotKeys = menu->GetGameOptions()->GetHotKeys();
    ASSERT_NE(hotKeys, nullptr);
    EXPECT_TRUE(hotKeys->IsActive());
    EXPECT_TRUE(menu->GetGameOptions()->IsDimmed());
    // Opened from the menu, the list leaves the game mode alone.
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_FRONT_END);
    PlayScript("0 click left 403 535\n");
    EXPECT_FALSE(hotKeys->IsActive());
    EXPECT_FALSE(menu->GetGameOptions()->IsDimmed());

    // Settings: the sound step 3, accept; the file and the sound channel
    // take it.
    PlayScript("0 click left 318 327\n+5 click left 469 371\n+5 click left 336 538\n");
    ASSERT_NE(menu->GetGameOptions(), nullptr);
    ASSERT_NE(menu->GetGameOptions()->GetSettings(), nullptr);
    EXPECT_FALSE(menu->GetGameOptions()->GetSettings()->IsActive());
    EXPECT_FALSE(menu->GetGameOptions()->IsDimmed());
    EXPECT_EQ(system.soundSystem->GetChannelVolume(1), VolumeLevelOfStep(3));
    std::string settings;
    ASSERT_TRUE(platform::ReadWholeFile("data/options.prf", settings));
    OptionsRecord written;
    ASSERT_TRUE(ReadOptionsRecord(std::span(reinterpret_cast<const uint8_t*>(settings.data()), settings.size()),
                                  written));
    EXPECT_EQ(written.soundVolume, 3);

    // The credits take the whole screen; their close brings the options
    // menu back.
    PlayScript("0 click left 486 327\n+30 click left 399 525\n");
    EXPECT_TRUE(menu->GetGameOptions()->IsActive());
    ASSERT_NE(menu->GetGameOptions()->GetCredits(), nullptr);
    EXPECT_FALSE(menu->GetGameOptions()->GetCredits()->IsActive());

    // Back to the main menu, which deletes the options menu.
    PlayScript("0 click left 401 395\n");
    EXPECT_EQ(menu->GetGameOptions(), nullptr);
    EXPECT_FALSE(menu->IsDimmed());
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(Widgets(), baseline);
    EXPECT_LE(cScreenCapture::GetLiveCount(), 1);

    // Quit asks first: No keeps the game, Yes quits.
    EXPECT_FALSE(IsQuitRequested());
    PlayScript("0 click left 399 525\n+5 click left 467 346\n");
    EXPECT_FALSE(IsQuitRequested());
    PlayScript("0 click left 399 525\n+5 click left 323 348\n");
    EXPECT_TRUE(IsQuitRequested());
}

}  // namespace
