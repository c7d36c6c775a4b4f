// The demo's key map played through the game object's own frames on the
// demo folder, driven only by an input script: on the ruins (loaded from the
// level select with a ready-made party) the number keys select a party
// member, R, V, O and M switch the play options, C opens the character
// sheet and P the selected member's action menu.
#include <gtest/gtest.h>

#include <string>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/cKeyMap.h"
#include "core/sGameState.h"
#include "game/CGame.h"
#include "gamemaster/CGameMaster.h"
#include "rules/CParty.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CCharacterSheetInterface.h"
#include "tests/game/DemoGameFixture.h"
#include "tests/support/DemoFolderCache.h"
#include "tests/support/MessageLog.h"
#include "things/cActorList.h"
#include "tools/forge/demo/DemoLevels.h"
#include "world/CWorld.h"

namespace {

// The middle of the main menu's tutorial button, which opens the level
// select in the demo.
constexpr int TUTORIAL_X = 608 + 192 / 2;
constexpr int TUTORIAL_Y = 186 + 65 / 2;

// The play options as they stood when the party arrived.
struct Options {
    uint8_t runMode = 0;
    uint8_t indicators = 0;
    uint8_t showRolls = 0;
    uint8_t moveAndAct = 0;
};

Options OptionsOf(const sGameState& state) {
    return {state.runMode, state.indicators, state.showRolls, state.moveAndAct};
}

struct Seen {
    bool arrived = false;
    Options onArrival;
    bool sheet = false;
    // The selection in the last frame before the sheet opened.
    int32_t selected = -1;
};

class DemoKeysEndToEndTest : public testsupport::DemoGameFixture<> {
protected:
    // The whole demo folder, whose debug-flag file opens the level select.
    bool WriteFolder() override { return testsupport::CopyDemoFolder("."); }
    Seen seen;
    // Skips the opening movie, opens the level select with the tutorial
    // button, loads the ruins with a ready-made party and then plays the
    // keys; the level must be up at the end.
    void PlayOnTheRuins(const std::string& keys) {
        platform::InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse("10 press ESCAPE\n+30 click left " + std::to_string(TUTORIAL_X) + " " +
                                     std::to_string(TUTORIAL_Y) + "\n+8 text ruins\n+4 press RETURN\n" + keys,
                                 error))
            << error;
        for (uint32_t frame = 0; frame < 200; ++frame) {
            script.Play(frame, window);
            Frame();
            Look();
        }
        ASSERT_TRUE(script.IsFinished());
        ASSERT_NE(game.GetWorld(), nullptr);
        ASSERT_EQ(game.GetWorld()->GetLevelId(), forge::DEMO_RUINS_LEVEL);
    }
    void Look() {
        CWorld* world = game.GetWorld();
        if (world == nullptr || world->GetLevelId() != forge::DEMO_RUINS_LEVEL) return;
        if (!seen.arrived && GetGameState()->gameMode == GAME_MODE_PLAY) {
            seen.arrived = true;
            seen.onArrival = OptionsOf(*GetGameState());
        }
        if (game.GetCharacterSheet() != nullptr && game.GetCharacterSheet()->IsOpen()) {
            seen.sheet = true;
        } else {
            seen.selected = world->GetActorList().GetSelectedId();
        }
    }
};

TEST_F(DemoKeysEndToEndTest, TheDemosKeysSelectAMemberSwitchTheOptionsAndOpenTheSheet) {
    PlayOnTheRuins("+60 press 2\n+6 press R\n+6 press V\n+6 press O\n+6 press M\n+6 press C\n");
    ASSERT_TRUE(seen.arrived);

    // 2 selected the party's second member.
    const CParty& party = game.GetGameMaster()->GetParty();
    ASSERT_GE(party.GetMemberCount(), 2);
    EXPECT_EQ(seen.selected, party.GetMember(1));

    // R, V, O and M each switched their option once.
    const Options now = OptionsOf(*GetGameState());
    const Options& before = seen.onArrival;
    EXPECT_EQ(now.runMode, before.runMode == 0 ? 1 : 0);
    EXPECT_EQ(now.indicators, before.indicators == 0 ? 1 : 0);
    EXPECT_EQ(now.showRolls, before.showRolls == 0 ? 1 : 0);
    EXPECT_EQ(now.moveAndAct, before.moveAndAct == 0 ? 1 : 0);

    // C opened its character sheet.
    EXPECT_TRUE(seen.sheet);
}

TEST_F(DemoKeysEndToEndTest, TheDemosMenuKeyOpensTheSelectedMembersActionMenu) {
    testsupport::MessageLog log(queue);
    PlayOnTheRuins("+60 press 2\n+6 point 400 300\n+4 press P\n");
    ASSERT_TRUE(seen.arrived);

    // P asked the member that 2 selected for its action menu (the key
    // command's number as the first value), once, and the menu is open.
    const CParty& party = game.GetGameMaster()->GetParty();
    ASSERT_GE(party.GetMemberCount(), 2);
    const std::string menu = std::to_string(GAMEMESSAGE_RBUTTON_UP) + " " + std::to_string(ADDRESS_GAME) + ":0 -> " +
                             std::to_string(ADDRESS_THING) + ":" + std::to_string(party.GetMember(1)) + " [" +
                             std::to_string(KEYCOMMAND_POPUP_MENU) + " ";
    int asked = 0;
    for (const std::string& line : log.Lines()) {
        if (line.rfind(menu, 0) == 0) ++asked;
    }
    EXPECT_EQ(asked, 1);
    const auto* member = dynamic_cast<const CPlayerCharacter*>(
        game.GetWorld()->GetActorList().FindById(static_cast<ThingId>(party.GetMember(1))));
    ASSERT_NE(member, nullptr);
    EXPECT_NE(member->topMenu.id, -1);
}

}  // namespace
