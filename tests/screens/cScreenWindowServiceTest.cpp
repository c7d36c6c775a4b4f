/*
 * Puts the calls of cWindowService through three settings: nothing installed, a
 * cScreenWindowService with no windows to reach, and one whose windows hang in the game state.
 * Calls() turns five methods into a table of closures, so the first two tests push the same list
 * through a service; the third makes its calls by hand, since it compares the answers with the
 * windows themselves. The installed service and the window pointers are shared state, reached
 * through SetWindowService, GetWindowService and the game state.
 */
#include "screens/cScreenWindowService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/sGameState.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "screens/ingame/CGameInterface.h"
#include "screens/ingame/CPlayerInterface.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingLoadingScreen.h"

namespace {

// One call of the window service; the calls that answer give their answer,
// the others false.
struct Call {
    // Must match the method's name letter for letter: the first test builds the expected log line
    // from it, so "OfferLevelUp" gives "cWindowService::OfferLevelUp : (WARNING) ...".
    const char* name;
    std::function<bool(cWindowService&)> make;
};

// The closures hold the character by reference, so the returned list must not outlive it.
std::vector<Call> Calls(CPlayerCharacter& character) {
    return {
        {"AdvanceLoadingProgress", [](cWindowService& w) { w.AdvanceLoadingProgress(0.5f); return false; }},
        {"OfferLevelUp", [&character](cWindowService& w) { return w.OfferLevelUp(character); }},
        {"IsLevelUpOpenFor", [&character](cWindowService& w) { return w.IsLevelUpOpenFor(character); }},
        {"RefreshPartyPanel", [](cWindowService& w) { w.RefreshPartyPanel(); return false; }},
        {"IsPopupMenuOpen", [](cWindowService& w) { return w.IsPopupMenuOpen(); }},
    };
}

TEST(cScreenWindowServiceTest, WithoutAServiceEachCallDoesNothingAndIsReportedOnce) {
    SetWindowService(nullptr);
    CPlayerCharacter character;
    testsupport::LogCapture log;
    for (const Call& call : Calls(character)) {
        SCOPED_TRACE(call.name);
        const std::string line = std::string("cWindowService::") + call.name +
                                 " : (WARNING) : nothing is installed; the call does nothing.\n";
        EXPECT_FALSE(call.make(GetWindowService()));
        // The second call has to stay silent; with one call the count of 1 below would not show
        // that repeats are suppressed.
        EXPECT_FALSE(call.make(GetWindowService()));
        EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), line), 1);
    }
    // A service installed and removed again: the gap is reported anew.
    cScreenWindowService windows;
    SetWindowService(&windows);
    SetWindowService(nullptr);
    // Drops the warning for RefreshPartyPanel that the loop already caused, which would otherwise
    // satisfy the last check.
    log.Clear();
    GetWindowService().RefreshPartyPanel();
    EXPECT_TRUE(log.Contains("cWindowService::RefreshPartyPanel : (WARNING)"));
}

TEST(cScreenWindowServiceTest, WithoutTheWindowsNothingIsReached) {
    CPlayerCharacter character;
    cScreenWindowService windows;
    std::optional<testsupport::GameStateScope> scope;
    // The first pass runs with the scope still empty. The emplace at the foot of the loop makes a
    // game state for the second pass, in which no window has been set.
    for (const char* what : {"no game state", "a game state without windows"}) {
        SCOPED_TRACE(what);
        testsupport::LogCapture log;
        for (const Call& call : Calls(character)) {
            SCOPED_TRACE(call.name);
            EXPECT_FALSE(call.make(windows));
        }
        EXPECT_TRUE(log.Lines().empty());
        scope.emplace();
    }
}

TEST(cScreenWindowServiceTest, EachCallReachesTheWindowOfTheGameState) {
    CPlayerCharacter character;
    testsupport::GameStateScope scope;
    testsupport::RecordingLoadingScreen loading;
    CLevelUpInterface levelUp;
    CPlayerInterface partyPanel;
    CGameInterface gameBar;
    scope.state.loadingScreen = &loading;
    scope.state.levelUpScreen = &levelUp;
    scope.state.partyPanel = &partyPanel;
    scope.state.gameBar = &gameBar;
    // The game installs this service at start-up, and so does the scope.
    ASSERT_NE(dynamic_cast<cScreenWindowService*>(&GetWindowService()), nullptr);
    GetWindowService().AdvanceLoadingProgress(0.25f);
    GetWindowService().AdvanceLoadingProgress(0.5f);
    // The values are positions, not increments: 0.25 and then 0.5 leave the progress at 0.5, not
    // 0.75. Both are exact in binary, so comparing the vectors with == holds.
    EXPECT_EQ(loading.steps, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(loading.GetProgress(), 0.5f);
    // The level-up window and the pop-up menu answer as the windows
    // themselves do.
    const bool opened = GetWindowService().OfferLevelUp(character);
    EXPECT_TRUE(opened);
    EXPECT_EQ(opened, levelUp.IsActive());
    EXPECT_TRUE(GetWindowService().IsLevelUpOpenFor(character));
    EXPECT_EQ(levelUp.GetCharacter(), &character);
    // An open screen refuses a second offer.
    EXPECT_FALSE(GetWindowService().OfferLevelUp(character));
    EXPECT_EQ(GetWindowService().IsPopupMenuOpen(), gameBar.IsPopupMenuOpen());
}

}  // namespace
