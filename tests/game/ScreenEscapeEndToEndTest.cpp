// One Escape closes each window a player opens, as its cancel, back or
// close button does, and lands where that button lands: played through the
// game object's own frames on the demo folder, each window opened by the
// clicks and keys a player uses (the front end's from the main menu, play's
// on the ruins with the ready-made party). Besides, a letter held with
// Control is a chord of the game's own (Ctrl+C takes a picture of the
// screen) and not the letter's command: the character sheet stays shut.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "game/Zarn2.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CBrelActor.h"
#include "rules/CParty.h"
#include "platform/input/ScanCodes.h"
#include "screens/frontend/CCharacterCreationInterface.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "screens/frontend/CCreditsInterface.h"
#include "screens/frontend/CGameOptionsInterface.h"
#include "screens/frontend/CGamePopupInterface.h"
#include "screens/frontend/CHotKeyInterface.h"
#include "screens/frontend/CLevelSelectInterface.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/CMoviesInterface.h"
#include "screens/frontend/CRoster.h"
#include "screens/frontend/CSinglePlayerInterface.h"
#include "screens/ingame/CConfirmationInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CMappingModeInterface.h"
#include "screens/ingame/CSaveGameInterface.h"
#include "screens/ingame/CTradeInterface.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/ScreenPoint.h"
#include "things/ThingTypes.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoWorld.h"

namespace {

// Declared ahead because the case record's function signatures take this class by reference, while
// the class itself is parameterised on that record.
class ScreenEscapeEndToEndTest;

// The figure's middle above its feet, where a click takes it.
constexpr float FIGURE_MIDDLE = 40.0f;
// Frames for a menu to unfold.
constexpr int MENU_OPENS = 80;

// A window: how a player opens it, how the test sees it open, and where
// one Escape must land.
struct sEscapeCase {
    // Kept as a plain pointer, so it must outlive the tests; the string literals in the table do.
    // It also names the case in a failing test's output.
    const char* window;
    // Picks the starting point: true begins on the ruins with the party, false at the main menu.
    // The steps in open rely on it, since Menu() needs a main menu and GameMenu() needs play's
    // bar.
    bool inPlay;
    // An ASSERT that fails in here leaves just the function it stands in, so the test body looks
    // at HasFatalFailure() afterwards.
    std::function<void(ScreenEscapeEndToEndTest&)> open;
    // Asked twice, and must be true before Escape and false after it. By the second call the
    // window's object or its parent may be gone, so every step on the way to it that can be null
    // has to be checked.
    std::function<bool(ScreenEscapeEndToEndTest&)> isOpen;
    // Asked once, after Escape. It tells a window that closed onto the right screen from one that
    // took its parent down with it.
    std::function<bool(ScreenEscapeEndToEndTest&)> landed;
};

// GoogleTest finds this through the record's namespace and prints the window's name; without it a
// failing parameter would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const sEscapeCase& escapeCase) { return out << escapeCase.window; }

// Holds the steps and checks that the table's functions call, which is why they are public. The
// window getters look their object up anew on each call instead of storing it, because windows
// come and go between frames.
class ScreenEscapeEndToEndTest : public testsupport::DemoGameFixture<>,
                                 public testing::WithParamInterface<sEscapeCase> {
public:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    bool LoadsDialogues() const override { return true; }
    // The table's steps open and check the trade window.
    using DemoGameFixture::OpenTheMerchantsGoods;
    using DemoGameFixture::TradeOpen;

    // Plays an Escape, then runs frames until the menu is active and undimmed. The condition is
    // tested before each frame, so the wait ends as soon as the menu is ready and gives up after
    // 200 frames.
    void ToTheMainMenu() {
        PlayScript("10 press ESCAPE\n");
        for (int frame = 0; frame < 200 && !AtTheMainMenu(); ++frame) Frame();
        ASSERT_TRUE(AtTheMainMenu());
    }
    // Builds a one-line script, so Press("C") plays "0 press C", and runs three frames to let the
    // game act on the key before the caller looks.
    void Press(const char* key) {
        PlayScript(std::string("0 press ") + key + "\n");
        Frames(3);
    }
    // A negative id means there is no such widget, as when MapButton() finds no bar and gives -1.
    // The check stops the click here and marks the test as failed.
    void Click(int32_t widget) {
        ASSERT_GE(widget, 0);
        ClickWidget(widget);
        Frames(3);
    }

    // Dereferences without a check, so call it once ToTheMainMenu() has succeeded.
    CMainMenuInterface& Menu() { return *game.GetMainMenu(); }
    bool AtTheMainMenu() {
        // Reads the pointer directly and not through Menu(), because ToTheMainMenu() polls this
        // while there may be no menu yet.
        const CMainMenuInterface* menu = game.GetMainMenu();
        return GetGameState()->gameMode == GAME_MODE_FRONT_END && menu != nullptr && menu->IsActive() &&
               !menu->IsDimmed();
    }
    CGameOptionsInterface* Options() { return Menu().GetGameOptions(); }
    bool OptionsOnTop() { return Options() != nullptr && Options()->IsActive() && !Options()->IsDimmed(); }
    CRoster* Roster() {
        const CSinglePlayerInterface* single = Menu().GetSinglePlayer();
        return single != nullptr ? single->GetRoster() : nullptr;
    }
    // The creation screen may still exist as long as it is inactive, but a sheet counts as
    // covering the roster by merely existing.
    bool RosterOnTop() {
        return Roster() != nullptr && Roster()->IsActive() &&
               (Roster()->GetCreation() == nullptr || !Roster()->GetCreation()->IsActive()) &&
               Roster()->GetSheet() == nullptr;
    }

    // Null stands both for no bar and for a closed menu, so callers need a single test.
    CGamePopupInterface* GameMenu() {
        CGameInterface* bar = game.GetGameBar();
        return bar != nullptr && bar->IsPopupMenuOpen() ? bar->GetPopupMenu() : nullptr;
    }
    bool GameMenuOnTop() { return GameMenu() != nullptr && !GameMenu()->IsDimmed(); }
    // With no window open in play, Escape opens the game menu. An Escape that closed a window and
    // was then handled again would therefore bring this menu up, which InPlayWithNothingOver()
    // rejects.
    void OpenGameMenu() {
        Press("ESCAPE");
        ASSERT_NE(GameMenu(), nullptr);
    }
    // A right click on the party's leader opens the leader's action menu.
    void RightClickTheLeader() {
        // The party's first member is taken as the leader; its id is what the actor list is
        // searched by.
        const int32_t leader = game.GetGameMaster()->GetParty().GetMember(0);
        const cRenderedThing* thing = game.GetWorld()->GetActorList().FindById(static_cast<ThingId>(leader));
        ASSERT_NE(thing, nullptr);
        Vector3 at;
        thing->GetPosition(at);
        // Half of 40 lifts the aim 20 units above the figure's position before it is projected to
        // the screen.
        at.z += FIGURE_MIDDLE / 2.0f;
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(testsupport::ScreenPointOf(*game.GetWorld(), at, x, y));
        // The move, the press and the release each get a frame of their own, so the game sees the
        // pointer on the figure before the button goes down, and sees it held before it comes up.
        window.InjectEvent(platform::InputEvent::Position(x, y));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(1, true));
        Frame();
        window.InjectEvent(platform::InputEvent::Button(1, false));
        Frames(MENU_OPENS);
    }
    bool ThingMenuOpen() { return system.interfaceManager->FindOpenMenu() != -1; }
    bool SheetOpen() { return game.GetCharacterSheet() != nullptr && game.GetCharacterSheet()->IsOpen(); }
    int32_t MapButton() { return game.GetGameBar() != nullptr ? game.GetGameBar()->mapButtonId : -1; }
    bool MapOpen() { return game.GetAutomap() != nullptr && game.GetAutomap()->IsActive(); }
    bool HotKeysOverPlay() { return game.GetHotKeyScreen() != nullptr && game.GetHotKeyScreen()->IsActive(); }
    // Play runs with no window over it: its clicks go to the game, or to the
    // bar or panel the pointer rests on.
    bool InPlayWithNothingOver() {
        const cInputManager& input = GetInputManager();
        // Text input mode counts as play only while the pointer is over a play panel; anywhere
        // else it means that something other than play has the keys.
        const bool playInput = input.GetInputMode() == INPUTMODE_PLAY ||
                               (input.GetInputMode() == INPUTMODE_TEXT && input.IsOverPlayPanel());
        return GetGameState()->gameMode == GAME_MODE_PLAY && playInput && GameMenu() == nullptr && !ThingMenuOpen();
    }
};

// Each row gives the name, the starting point, the opening steps, the open check and the landing
// check. The functions capture nothing and receive the fixture as an argument, because the table
// is built before any fixture exists.
const sEscapeCase CASES[] = {
    {"the single-player menu", false,
     [](ScreenEscapeEndToEndTest& t) { t.Click(t.Menu().GetButtonId(CMainMenuInterface::SINGLE_PLAYER)); },
     [](ScreenEscapeEndToEndTest& t) {
         return t.Menu().GetSinglePlayer() != nullptr && t.Menu().GetSinglePlayer()->IsActive();
     },
     [](ScreenEscapeEndToEndTest& t) { return t.AtTheMainMenu(); }},
    {"the roster", false,
     [](ScreenEscapeEndToEndTest& t) {
         // Two clicks lead in, but one Escape is expected to lead all the way to the main menu and
         // not to the single-player menu in between.
         t.Click(t.Menu().GetButtonId(CMainMenuInterface::SINGLE_PLAYER));
         t.Click(t.Menu().GetSinglePlayer()->GetButtonId(CSinglePlayerInterface::NEW));
     },
     [](ScreenEscapeEndToEndTest& t) { return t.RosterOnTop(); },
     [](ScreenEscapeEndToEndTest& t) { return t.AtTheMainMenu(); }},
    {"character creation's first page", false,
     [](ScreenEscapeEndToEndTest& t) {
         t.Click(t.Menu().GetButtonId(CMainMenuInterface::SINGLE_PLAYER));
         t.Click(t.Menu().GetSinglePlayer()->GetButtonId(CSinglePlayerInterface::NEW));
         // Stops before the next line would read a button from a roster that did not open. Escape
         // from creation goes back one step, to this roster.
         ASSERT_NE(t.Roster(), nullptr);
         t.Click(t.Roster()->GetGroupButton(CRoster::NEW));
     },
     [](ScreenEscapeEndToEndTest& t) {
         return t.Roster() != nullptr && t.Roster()->GetCreation() != nullptr && t.Roster()->GetCreation()->IsActive();
     },
     [](ScreenEscapeEndToEndTest& t) { return t.RosterOnTop(); }},
    {"the game options", false,
     [](ScreenEscapeEndToEndTest& t) { t.Click(t.Menu().GetButtonId(CMainMenuInterface::GAME_OPTIONS)); },
     [](ScreenEscapeEndToEndTest& t) { return t.OptionsOnTop(); },
     [](ScreenEscapeEndToEndTest& t) { return t.AtTheMainMenu(); }},
    {"the movie list", false,
     [](ScreenEscapeEndToEndTest& t) {
         t.Click(t.Menu().GetButtonId(CMainMenuInterface::GAME_OPTIONS));
         t.Click(t.Options()->GetButtonId(CGameOptionsInterface::VIEW_MOVIES));
     },
     [](ScreenEscapeEndToEndTest& t) { return t.Options()->GetMovies() != nullptr && t.Options()->GetMovies()->IsActive(); },
     [](ScreenEscapeEndToEndTest& t) { return t.OptionsOnTop() && (t.Options()->GetMovies() == nullptr || !t.Options()->GetMovies()->IsActive()); }},
    {"the hot-key list", false,
     [](ScreenEscapeEndToEndTest& t) {
         t.Click(t.Menu().GetButtonId(CMainMenuInterface::GAME_OPTIONS));
         t.Click(t.Options()->GetButtonId(CGameOptionsInterface::HOT_KEYS));
     },
     [](ScreenEscapeEndToEndTest& t) {
         return t.Options()->GetHotKeys() != nullptr && t.Options()->GetHotKeys()->IsActive();
     },
     [](ScreenEscapeEndToEndTest& t) { return t.OptionsOnTop() && (t.Options()->GetHotKeys() == nullptr || !t.Options()->GetHotKeys()->IsActive()); }},
    {"the level-name dialog", false,
     [](ScreenEscapeEndToEndTest& t) { t.Click(t.Menu().GetButtonId(CMainMenuInterface::TUTORIAL)); },
     [](ScreenEscapeEndToEndTest& t) { return t.Menu().GetLevelSelect() != nullptr && t.Menu().GetLevelSelect()->IsActive(); },
     [](ScreenEscapeEndToEndTest& t) { return t.AtTheMainMenu() && (t.Menu().GetLevelSelect() == nullptr || !t.Menu().GetLevelSelect()->IsActive()); }},
    {"the quit question", false,
     [](ScreenEscapeEndToEndTest& t) { t.Click(t.Menu().GetButtonId(CMainMenuInterface::QUIT)); },
     [](ScreenEscapeEndToEndTest& t) {
         // Landing also requires that no quit was requested, so Escape has to answer the question
         // as cancel does and not merely remove it.
         return t.Menu().GetQuitQuestion() != nullptr && t.Menu().GetQuitQuestion()->IsActive();
     },
     [](ScreenEscapeEndToEndTest& t) { return t.AtTheMainMenu() && !IsQuitRequested(); }},
    {"the game menu's save screen", true,
     [](ScreenEscapeEndToEndTest& t) {
         t.OpenGameMenu();
         t.Click(t.GameMenu()->GetButtonId(CGamePopupInterface::SAVE));
     },
     [](ScreenEscapeEndToEndTest& t) {
         // This turns false whether the save screen alone closed or the whole game menu went with
         // it. The landing check separates the two by requiring the game menu to be still there
         // and undimmed.
         return t.GameMenu() != nullptr && t.GameMenu()->GetSaveScreen() != nullptr &&
                t.GameMenu()->GetSaveScreen()->IsActive();
     },
     [](ScreenEscapeEndToEndTest& t) { return t.GameMenuOnTop() && (t.GameMenu()->GetSaveScreen() == nullptr || !t.GameMenu()->GetSaveScreen()->IsActive()); }},
    {"the game menu's question before the main menu", true,
     [](ScreenEscapeEndToEndTest& t) {
         t.OpenGameMenu();
         t.Click(t.GameMenu()->GetButtonId(CGamePopupInterface::MAIN_MENU));
     },
     [](ScreenEscapeEndToEndTest& t) {
         return t.GameMenu() != nullptr && t.GameMenu()->GetLeaveQuestion() != nullptr &&
                t.GameMenu()->GetLeaveQuestion()->IsActive();
     },
     [](ScreenEscapeEndToEndTest& t) { return t.GameMenuOnTop() && (t.GameMenu()->GetLeaveQuestion() == nullptr || !t.GameMenu()->GetLeaveQuestion()->IsActive()); }},
    {"the credits", false,
     [](ScreenEscapeEndToEndTest& t) {
         t.Click(t.Menu().GetButtonId(CMainMenuInterface::GAME_OPTIONS));
         t.Click(t.Options()->GetButtonId(CGameOptionsInterface::CREDITS));
     },
     [](ScreenEscapeEndToEndTest& t) {
         return t.Options()->GetCredits() != nullptr && t.Options()->GetCredits()->IsActive();
     },
     [](ScreenEscapeEndToEndTest& t) { return t.OptionsOnTop(); }},
    {"the character sheet", true, [](ScreenEscapeEndToEndTest& t) { t.Press("C"); },
     [](ScreenEscapeEndToEndTest& t) { return t.SheetOpen(); },
     [](ScreenEscapeEndToEndTest& t) { return t.InPlayWithNothingOver(); }},
    {"the map screen", true, [](ScreenEscapeEndToEndTest& t) { t.Click(t.MapButton()); },
     [](ScreenEscapeEndToEndTest& t) { return t.MapOpen(); },
     [](ScreenEscapeEndToEndTest& t) { return t.InPlayWithNothingOver(); }},
    {"the merchant's trade window", true, [](ScreenEscapeEndToEndTest& t) { t.OpenTheMerchantsGoods(); },
     [](ScreenEscapeEndToEndTest& t) { return t.TradeOpen(); },
     [](ScreenEscapeEndToEndTest& t) { return t.InPlayWithNothingOver(); }},
    {"a member's action menu", true, [](ScreenEscapeEndToEndTest& t) { t.RightClickTheLeader(); },
     [](ScreenEscapeEndToEndTest& t) { return t.ThingMenuOpen(); },
     [](ScreenEscapeEndToEndTest& t) { return t.InPlayWithNothingOver(); }},
    {"the hot-key list over play", true, [](ScreenEscapeEndToEndTest& t) { t.Press("F1"); },
     [](ScreenEscapeEndToEndTest& t) { return t.HotKeysOverPlay(); },
     [](ScreenEscapeEndToEndTest& t) { return t.InPlayWithNothingOver(); }},
};

TEST_P(ScreenEscapeEndToEndTest, OneEscapeClosesTheWindowAsItsButtonDoes) {
    const sEscapeCase& escapeCase = GetParam();
    if (escapeCase.inPlay) {
        EnterTheRuins();
        // A failed ASSERT inside a helper returns from that helper and not from the test, so the
        // test has to stop itself here.
        ASSERT_FALSE(HasFatalFailure());
        // Gives the in-play cases the same pointer position to start from, with 20 frames to
        // settle, as the input mode can depend on what the pointer rests on.
        window.InjectEvent(platform::InputEvent::Position(400, 200));
        Frames(20);
    } else {
        ToTheMainMenu();
        ASSERT_FALSE(HasFatalFailure());
    }
    escapeCase.open(*this);
    ASSERT_FALSE(HasFatalFailure());
    Frames(10);
    // Without this, a window that failed to open would pass the closed check below.
    ASSERT_TRUE(escapeCase.isOpen(*this)) << "the player opened it";
    Press("ESCAPE");
    Frames(10);
    // Both results are expectations and not assertions, so a failure shows whether the window
    // stayed open, the landing was wrong, or both.
    EXPECT_FALSE(escapeCase.isOpen(*this)) << "one Escape closed it";
    EXPECT_TRUE(escapeCase.landed(*this)) << "and landed where its button lands";
}

// Makes one test per row, numbered from 0 in table order, so the roster is case 1. A row inserted
// in the middle renumbers those after it, which matters to filters that select by number.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenEscapeEndToEndTest, testing::ValuesIn(CASES));

class ControlChordTest : public testsupport::DemoGameFixture<> {
protected:
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
};

TEST_F(ControlChordTest, CtrlCLeavesTheCharacterSheetShut) {
    EnterTheRuins();
    ASSERT_FALSE(HasFatalFailure());
    window.InjectEvent(platform::InputEvent::Position(400, 200));
    Frames(20);
    // C is pressed while Control is held. The release has to come before the plain C further down,
    // or that press would be a chord as well.
    PlayScript("0 key LCONTROL down\n+2 press C\n+4 key LCONTROL up\n");
    Frames(10);
    const CCharacterSheetInterface* sheet = game.GetCharacterSheet();
    // No sheet object at all also counts as shut, since it may not have been created yet.
    EXPECT_TRUE(sheet == nullptr || !sheet->IsOpen()) << "the chord is not the sheet's key";
    // C alone still opens the sheet.
    PlayScript("0 press C\n");
    Frames(10);
    // This half gives the first its meaning: if C did nothing in this setup, the sheet would stay
    // shut with or without Control.
    ASSERT_NE(game.GetCharacterSheet(), nullptr);
    EXPECT_TRUE(game.GetCharacterSheet()->IsOpen());
}

}  // namespace
