/*
 * Runs the main menu against the fixture's message queue, host, input and widget manager. A click
 * only queues a message, and the menu acts on it in its next Update, so the helpers pair the two.
 * Opening a child screen dims the menu, which takes its own widgets away, and the child's close
 * message brings it back. What a button started is read from the messages to the game, the start
 * kind in the shared state and the host's counters. The rest covers the sounds, the screen capture
 * and the timing of the logo movie.
 */
#include "screens/frontend/CMainMenuInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundTypes.h"
#include "audio/cSoundObject.h"
#include "audio/cSoundPackage.h"
#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/SystemTime.h"
#include "core/cInputManager.h"
#include "platform/fs/FileSystem.h"
#include "platform/rand/Random.h"
#include "screens/frontend/CGameOptionsInterface.h"
#include "screens/frontend/CLevelSelectInterface.h"
#include "screens/frontend/CSinglePlayerInterface.h"
#include "screens/frontend/cScreenCapture.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "tests/screens/FrontEndTest.h"
#include "tools/forge/ForgeFile.h"
#include "tools/forge/movie/AviWriter.h"
#include "ui/cInterfaceButton.h"
#include "ui/cInterfaceEditBox.h"
#include "ui/cInterfaceString.h"
#include "ui/cMovie.h"

namespace {

using screentest::FrontEndTest;

class CMainMenuInterfaceTest : public FrontEndTest {
protected:
    // The menu as the game object leaves it after the opening movies.
    std::unique_ptr<CMainMenuInterface> OpenMenu() {
        // A newly built menu is inactive and has no widgets; going dimmed and back is what brings
        // it up.
        auto menu = std::make_unique<CMainMenuInterface>();
        menu->SetDimmed(true);
        menu->SetDimmed(false);
        return menu;
    }
    // A button click, then the menu's frame that handles it.
    void Press(CMainMenuInterface& menu, int32_t button) {
        // The id is asked for at each press, because the buttons are removed and built again
        // whenever the menu goes away and returns.
        ClickWidget(menu.GetButtonId(button));
        menu.Update();
    }
    // A close from the address, handled by the menu's next frame.
    void CloseFrom(CMainMenuInterface& menu, int32_t type, int32_t id) {
        // Only the sender's address matters here, so a close can be tried without the child screen
        // existing.
        queue_.PostMessage(type, id, ADDRESS_MAIN_MENU, -1, GAMEMESSAGE_CLOSE, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0,
                           -1);
        menu.Update();
    }
};

TEST_F(CMainMenuInterfaceTest, ConstructionHoldsTheGameInTheMenusAndDestructionGivesItBack) {
    // Starting from play mode makes both the switch to the menus and the way back visible.
    input_.SetInputMode(INPUTMODE_PLAY);
    state_.state.gameMode = GAME_MODE_PLAY;
    {
        // The inner block ends the menu's life before the restored modes are checked.
        CMainMenuInterface menu;
        EXPECT_EQ(input_.GetInputMode(), INPUTMODE_INTERFACE);
        EXPECT_EQ(state_.state.gameMode, GAME_MODE_FRONT_END);
        EXPECT_EQ(host_.pauses, 1);
        EXPECT_FALSE(menu.IsActive());
        EXPECT_EQ(WidgetCount(), 0);
        menu.SetDimmed(true);
        menu.SetDimmed(false);
        EXPECT_GT(WidgetCount(), 0);
    }
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_PLAY);
    EXPECT_EQ(state_.state.gameMode, GAME_MODE_PLAY);
    EXPECT_EQ(WidgetCount(), 0);
    // The capture belongs to the menu and must go with it.
    EXPECT_EQ(cScreenCapture::GetLiveCount(), 0);
}

TEST_F(CMainMenuInterfaceTest, ActivateTwiceBuildsOnceAndTheCaptureReplacesTheBackgroundPicture) {
    CMainMenuInterface menu;
    menu.Activate();
    const int32_t widgets = WidgetCount();
    // Five buttons and the two version lines; the background picture lives
    // on only in the capture.
    EXPECT_EQ(widgets, 7);
    // A second Activate on an open menu must add no widgets and take no second capture.
    menu.Activate();
    EXPECT_EQ(WidgetCount(), widgets);
    EXPECT_TRUE(menu.GetCapture().IsTaken());
    EXPECT_EQ(cScreenCapture::GetLiveCount(), 1);
    for (int32_t button = 0; button < CMainMenuInterface::BUTTON_COUNT; ++button) {
        EXPECT_NE(dynamic_cast<cInterfaceButton*>(Manager().GetObject(menu.GetButtonId(button))), nullptr) << button;
    }
    const auto* copyright = dynamic_cast<cInterfaceString*>(Manager().GetObject(menu.GetCopyrightId()));
    ASSERT_NE(copyright, nullptr);
    EXPECT_STREQ(copyright->GetText(), "Zarnholt 2 for Linux");
    // The captured picture shows the demo's night-blue background at a
    // corner no widget covers.
    Manager().Draw();
    EXPECT_NE(Pixel(790, 10), 0);
    menu.Deactivate();
    EXPECT_EQ(WidgetCount(), 0);
    menu.Deactivate();
    EXPECT_EQ(WidgetCount(), 0);
    // The capture stays the background while the menu is away.
    EXPECT_TRUE(menu.GetCapture().IsTaken());
}

TEST_F(CMainMenuInterfaceTest, TheMusicAndTheTitleSoundLoopOnTheirChannelsAndEndFadingIn) {
    auto menu = OpenMenu();
    cSoundPackage* package = menu->GetSoundPackage();
    ASSERT_NE(package, nullptr);
    // The menu keeps slot numbers, and the package turns them into sounds; the pointers stay in
    // use below while the menu lives.
    const cSoundObject* music = package->GetSound(menu->GetMusicSlot());
    const cSoundObject* title = package->GetSound(menu->GetTitleSoundSlot());
    ASSERT_NE(music, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(music->GetName(), "interface.wav");
    EXPECT_EQ(music->channel, SOUND_CHANNEL_MUSIC);
    EXPECT_EQ(title->GetName(), "interfaceZarn.wav");
    EXPECT_EQ(title->channel, SOUND_CHANNEL_EFFECTS);
    EXPECT_EQ(music->fadingIn, 1);
    // Dimming fades the title sound out, and OpenMenu passes through the dimmed state, so the
    // return must have turned the fade round.
    EXPECT_EQ(title->fadingIn, 1);
    menu->StopMusic();
    EXPECT_EQ(music->fadingOut, 1);
    // Going away fades the title sound out; the music plays on.
    menu->SetDimmed(true);
    EXPECT_EQ(title->fadingOut, 1);
    // Fading out does not remove a sound from the package: both are still counted.
    EXPECT_EQ(package->GetCount(), 2);
}

TEST_F(CMainMenuInterfaceTest, MissingSoundsLeaveTheMenuSilentAndWorking) {
    // The files go before the menu is made, so that it finds neither of them when it loads its
    // sounds.
    ASSERT_TRUE(platform::RemoveFile("Data/Sound/interface.wav"));
    ASSERT_TRUE(platform::RemoveFile("Data/Sound/interfaceZarn.wav"));
    auto menu = OpenMenu();
    // A slot of -1 stands for a sound that could not be loaded; the package itself still exists,
    // with nothing in it.
    EXPECT_EQ(menu->GetMusicSlot(), -1);
    EXPECT_EQ(menu->GetTitleSoundSlot(), -1);
    ASSERT_NE(menu->GetSoundPackage(), nullptr);
    EXPECT_EQ(menu->GetSoundPackage()->GetCount(), 0);
    // Fades on the missing slots are refused by the package.
    menu->StopMusic();
    menu->PlayMusic();
    menu->SetDimmed(true);
    menu->SetDimmed(false);
    EXPECT_TRUE(menu->IsActive());
    EXPECT_EQ(menu->GetSoundPackage()->GetCount(), 0);
}

TEST_F(CMainMenuInterfaceTest, MessagesPendingAtDeactivationAreDropped) {
    auto menu = OpenMenu();
    // The press is queued without an Update, so it is still waiting when the menu closes.
    queue_.PostMessage(ADDRESS_INTERFACE, menu->GetButtonId(CMainMenuInterface::GAME_OPTIONS), ADDRESS_MAIN_MENU, -1,
                       GAMEMESSAGE_BUTTON_PRESSED, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0, 0, -1);
    menu->Deactivate();
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, -1).empty());
    menu->Activate();
    menu->Update();
    // A press that survived would open the options menu in the first frame after the return.
    EXPECT_EQ(menu->GetGameOptions(), nullptr);
}

TEST_F(CMainMenuInterfaceTest, TheTutorialWithoutTheDeveloperFlagPostsLevelThirtyOneThenClose) {
    auto menu = OpenMenu();
    Press(*menu, CMainMenuInterface::TUTORIAL);
    const std::vector<sGameMessage> posted = Take(ADDRESS_GAME, 0);
    // The order matters as well as the number: the load has to reach the game ahead of the close.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].code, GAMEMESSAGE_LEVEL_LOAD);
    EXPECT_EQ(posted[0].p1, 31);
    EXPECT_EQ(posted[0].senderType, ADDRESS_MAIN_MENU);
    EXPECT_EQ(posted[1].code, GAMEMESSAGE_CLOSE);
    EXPECT_EQ(state_.state.gameStartKind, 1);
    // No child screen was opened, so the menu has no reason to dim.
    EXPECT_FALSE(menu->IsDimmed());
}

TEST_F(CMainMenuInterfaceTest, TheTutorialWithTheDeveloperFlagOpensTheLevelNameDialog) {
    // With this flag set, the same button opens a dialog instead of posting a level load.
    state_.state.developerScreens = 1;
    auto menu = OpenMenu();
    Press(*menu, CMainMenuInterface::TUTORIAL);
    EXPECT_TRUE(Take(ADDRESS_GAME, 0).empty());
    ASSERT_NE(menu->GetLevelSelect(), nullptr);
    EXPECT_TRUE(menu->GetLevelSelect()->IsActive());
    // The dialog sends its close to its owner, so this address is what brings the menu back later.
    EXPECT_EQ(menu->GetLevelSelect()->GetOwnerType(), ADDRESS_MAIN_MENU);
    EXPECT_TRUE(menu->IsDimmed());
    EXPECT_EQ(input_.GetInputMode(), INPUTMODE_TEXT);
    EXPECT_EQ(state_.state.gameStartKind, 1);
    // Its close brings the menu back; the dialog object stays for next time.
    CloseFrom(*menu, ADDRESS_DEVELOPER_WINDOW, 0);
    EXPECT_FALSE(menu->IsDimmed());
    EXPECT_TRUE(menu->IsActive());
    ASSERT_NE(menu->GetLevelSelect(), nullptr);
    EXPECT_FALSE(menu->GetLevelSelect()->IsActive());
}

TEST_F(CMainMenuInterfaceTest, TheLevelNameDialogShowsItsFieldOnItsPictureBeforeAnythingIsTyped) {
    state_.state.developerScreens = 1;
    auto menu = OpenMenu();
    Press(*menu, CMainMenuInterface::TUTORIAL);
    const CLevelSelectInterface* dialog = menu->GetLevelSelect();
    ASSERT_NE(dialog, nullptr);
    Manager().Draw();
    // The dialog's panel above and below the field, and the field between:
    // the field is drawn apart from the panel around it.
    const uint16_t panel = Pixel(500, 290);
    // All three samples share x 500: 245 lies above the field, 262 inside it and 290 below. Equal
    // colours above and below show that the field, not a change in the panel, makes the
    // difference.
    EXPECT_EQ(Pixel(500, 245), panel);
    EXPECT_NE(Pixel(500, 262), panel) << "the field is not to be seen";
    // Field and edit box stand on the dialog's picture, inside its frame.
    const platform::gfx::Rect picture{CLevelSelectInterface::DIALOG_X + 4, CLevelSelectInterface::DIALOG_Y + 4,
                                      CLevelSelectInterface::DIALOG_X + 480 - 4,
                                      CLevelSelectInterface::DIALOG_Y + 204 - 4};
    // The picture counts as 480 by 204, less a frame of 4 on each side, which leaves 472 by 196.
    // Both widgets must lie inside it, and touching its edge is allowed.
    for (const int32_t id : {dialog->GetFieldId(), dialog->GetEditBoxId()}) {
        const cInterfaceObject* widget = Manager().GetObject(id);
        ASSERT_NE(widget, nullptr);
        const platform::gfx::Rect& at = widget->GetDestRect();
        EXPECT_TRUE(at.left >= picture.left && at.right <= picture.right && at.top >= picture.top &&
                    at.bottom <= picture.bottom)
            << "widget " << id << " at (" << at.left << ", " << at.top << ", " << at.right << ", " << at.bottom
            << ")";
    }
    const auto* box = dynamic_cast<const cInterfaceEditBox*>(Manager().GetObject(dialog->GetEditBoxId()));
    ASSERT_NE(box, nullptr);
    // The box has focus without a click, so typing can begin at once.
    EXPECT_TRUE(box->HasFocus()) << "the caret blinks in the field";
}

TEST_F(CMainMenuInterfaceTest, ClosesFromChildrenUndimExceptTheMultiplayerScreensOtherThanMenuAndMessageBox) {
    struct Case {
        int32_t type;
        int32_t id;
        bool dimmedAfter;
    };
    // From the multiplayer address only ids 0 and 4 bring the menu back; 1 and 3 leave it dimmed.
    // The options and single player menus close with id -1 and do bring it back.
    const Case cases[] = {
        {ADDRESS_MULTIPLAYER_SCREEN, 1, true},  {ADDRESS_MULTIPLAYER_SCREEN, 0, false},
        {ADDRESS_MULTIPLAYER_SCREEN, 4, false}, {ADDRESS_MULTIPLAYER_SCREEN, 3, true},
        {ADDRESS_GAME_OPTIONS, -1, false},      {ADDRESS_SINGLE_PLAYER_MENU, -1, false},
    };
    for (const Case& c : cases) {
        auto menu = OpenMenu();
        // Dimmed by hand in place of an opened child, so the close alone decides the result.
        menu->SetDimmed(true);
        CloseFrom(*menu, c.type, c.id);
        EXPECT_EQ(menu->IsDimmed(), c.dimmedAfter) << c.type << ", " << c.id;
        EXPECT_EQ(menu->IsActive(), !c.dimmedAfter) << c.type << ", " << c.id;
    }
}

TEST_F(CMainMenuInterfaceTest, SubMenusOpenDimmedAndTheirCloseDeletesThemAndBringsTheMenuBack) {
    auto menu = OpenMenu();
    // Counted with the menu open. Every round must come back to this number, so even one widget
    // left behind by a child would fail the first round.
    const int32_t baseline = WidgetCount();
    for (int round = 0; round < 5; ++round) {
        Press(*menu, CMainMenuInterface::GAME_OPTIONS);
        ASSERT_NE(menu->GetGameOptions(), nullptr);
        EXPECT_TRUE(menu->GetGameOptions()->IsActive());
        EXPECT_TRUE(menu->IsDimmed());
        EXPECT_GE(menu->GetDarkenAreaId(), 0);
        // The child's own Update is not called here: the main menu's Update runs it. The close it
        // posts is handled one frame later, hence two Updates.
        ClickWidget(menu->GetGameOptions()->GetButtonId(CGameOptionsInterface::BACK));
        menu->Update();  // the options menu posts its close
        menu->Update();  // the main menu handles it
        // This child is deleted on its close, while the level name dialog is kept and only
        // deactivated.
        EXPECT_EQ(menu->GetGameOptions(), nullptr);
        EXPECT_FALSE(menu->IsDimmed());
        // The darkened area exists only while the menu is dimmed, and its id goes back to -1
        // afterwards.
        EXPECT_EQ(menu->GetDarkenAreaId(), -1);

        Press(*menu, CMainMenuInterface::SINGLE_PLAYER);
        ASSERT_NE(menu->GetSinglePlayer(), nullptr);
        ClickWidget(menu->GetSinglePlayer()->GetButtonId(CSinglePlayerInterface::BACK));
        menu->Update();
        menu->Update();
        EXPECT_EQ(menu->GetSinglePlayer(), nullptr);
        EXPECT_EQ(WidgetCount(), baseline) << round;
        // The one capture left is the menu's own; a child that kept its capture would raise the
        // count.
        EXPECT_EQ(cScreenCapture::GetLiveCount(), 1) << round;
    }
}

// One stray click must not end the program: quit asks first, and only the
// question's accept quits.
TEST_F(CMainMenuInterfaceTest, QuitAsksAndEndsTheProgramOnlyOnTheAccept) {
    auto menu = OpenMenu();
    // Any value but 0 would do here; it shows that pressing quit resets the start kind.
    state_.state.gameStartKind = 4;
    Press(*menu, CMainMenuInterface::QUIT);
    EXPECT_EQ(host_.quits, 0);
    EXPECT_EQ(state_.state.gameStartKind, 0);
    ASSERT_NE(menu->GetQuitQuestion(), nullptr);
    EXPECT_TRUE(menu->GetQuitQuestion()->IsActive());
    EXPECT_STREQ(menu->GetQuitQuestion()->GetQuestion(), "Do you really want to quit?");
    EXPECT_FALSE(menu->IsActive()) << "the menu gives way to the question";

    // Cancel: the menu is back and nothing ends.
    ClickWidget(menu->GetQuitQuestion()->cancelId);
    // One Update is enough for a cancel: it removes the question and brings the menu back in the
    // same frame.
    menu->Update();
    EXPECT_EQ(host_.quits, 0);
    EXPECT_EQ(menu->GetQuitQuestion(), nullptr);
    EXPECT_TRUE(menu->IsActive());

    // After a cancel the question has been deleted, so quit must be able to build a new one.
    Press(*menu, CMainMenuInterface::QUIT);
    ASSERT_NE(menu->GetQuitQuestion(), nullptr);
    ClickWidget(menu->GetQuitQuestion()->acceptId);
    menu->Update();
    menu->Update();
    // Two Updates have run since the click, and still the host is told to quit exactly once.
    EXPECT_EQ(host_.quits, 1);
}

// A network game starts from the multiplayer menu: its start is not taken
// for a new party's (which writes over the automatic save).
TEST_F(CMainMenuInterfaceTest, TheMultiplayerButtonMarksANetworkGamesStart) {
    auto menu = OpenMenu();
    Press(*menu, CMainMenuInterface::MULTIPLAYER);
    EXPECT_EQ(state_.state.gameStartKind, 5);
}

TEST_F(CMainMenuInterfaceTest, MusicMessagesOfTheMovieListAndCreditsAreTakenAndOthersDropped) {
    auto menu = OpenMenu();
    // The first two codes are the music messages; the accept stands for a message the menu has no
    // use for from this sender.
    for (int32_t code : {GAMEMESSAGE_MENU_SUSPEND, GAMEMESSAGE_MENU_RESUME, GAMEMESSAGE_ACCEPT}) {
        queue_.PostMessage(ADDRESS_GAME_OPTIONS, 0, ADDRESS_MAIN_MENU, -1, code, 0, 0, 0, 0, 0, 0, 0, false, 0, 0, 0,
                           0, -1);
    }
    menu->Update();
    // Update must empty the queue of all three, and none of them may close the menu.
    EXPECT_TRUE(Take(ADDRESS_MAIN_MENU, -1).empty());
    EXPECT_TRUE(menu->IsActive());
}

// The logo, as a movie of the content builder, pauses on its last frame and
// starts again after a pause of 4 to 10 seconds drawn from the generator.
TEST_F(CMainMenuInterfaceTest, TheLogoRestartsFourToTenSecondsAfterItPaused) {
    forge::ForgedMovie logo;
    logo.width = 32;
    logo.height = 16;
    // Three frames keep the movie short enough to end within the 5 seconds allowed further down.
    logo.frameCount = 3;
    logo.paint = [](uint32_t, uint32_t, uint32_t) { return 0xFF0000u; };
    // Written before the menu is made, so that the menu finds this movie when it opens its logo.
    ASSERT_TRUE(forge::WriteFile("Data/Bink/logo.bik", forge::BuildAvi(logo)));
    // Several seeds try several drawn pauses against the same limits, and fixed seeds make each
    // run repeatable.
    for (uint32_t seed : {1u, 7u, 12345u, 99u}) {
        platform::SeedRandom(seed);
        auto menu = OpenMenu();
        ASSERT_NE(menu->GetLogoMovie(), nullptr);
        ASSERT_TRUE(menu->GetLogoMovie()->IsPlaying());
        // The first run starts on the next frame.
        Advance(1);
        menu->Update();
        EXPECT_FALSE(menu->GetLogoMovie()->IsPaused());
        // Zero means that no pause has been seen yet. The loop gives up after 50 frames of 100 ms,
        // and the check after it then fails.
        uint32_t pausedAt = 0;
        for (int frame = 0; frame < 50 && pausedAt == 0; ++frame) {
            Advance(100);
            menu->Update();
            if (menu->GetLogoMovie()->IsPaused()) {
                // The clock stands still during this extra Update, so the menu can notice the
                // pause and draw its restart time while the time is still the one stored in
                // pausedAt.
                menu->Update();
                pausedAt = GetSystemTime();
            }
        }
        ASSERT_NE(pausedAt, 0u) << seed;
        ASSERT_TRUE(menu->IsLogoWaiting());
        const uint32_t restart = menu->GetLogoStartTime();
        EXPECT_GE(restart, pausedAt + 4000) << seed;
        // The upper limit is exclusive: a pause of 4000 ms is allowed, one of 10000 ms is not.
        EXPECT_LT(restart, pausedAt + 10000) << seed;
        // Not a moment before its time, and at once after it.
        while (GetSystemTime() + 100 <= restart) {
            // The loop condition keeps the clock at or before the restart time. With a restart at
            // 5050, the step from 4900 to 5000 is made and the one to 5100 is not.
            Advance(100);
            menu->Update();
            ASSERT_TRUE(menu->GetLogoMovie()->IsPaused()) << seed;
        }
        // Less than 100 ms can remain after the loop, so 200 ms carries the clock past the restart
        // time in each case.
        Advance(200);
        menu->Update();
        EXPECT_FALSE(menu->GetLogoMovie()->IsPaused()) << seed;
    }
}

}  // namespace
