// A level offered and taken in the demo folder, through the game object's own
// frames, with the folder's debug keys on: a tap of the key that hands out
// experience offers each member of the ready-made party its next level, the
// pointer takes it on the level-up screen, and the party walks on afterwards;
// so it does after the list of keys.
#include <gtest/gtest.h>

#include <string>

#include "core/sGameState.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CLevelUpInterface.h"
#include "tests/game/DemoRoadFixture.h"
#include "tests/support/DemoFolderCache.h"
#include "tools/forge/ForgeFile.h"
#include "world/VectorHelpers.h"

namespace {

// The level-up screen's class buttons, row by row from the first class, and
// its accept button.
constexpr int32_t CLASS_X = 338;
constexpr int32_t CLASS_Y[8] = {120, 156, 192, 229, 266, 302, 338, 374};
constexpr int32_t ACCEPT_X = 408;
constexpr int32_t ACCEPT_Y = 542;
constexpr int OPENS = 60;
// Frames for a walk across a part of the field.
constexpr int WALK = 300;
constexpr float MOVED = 50.0f;

class DemoLevelUpEndToEndTest : public testsupport::DemoRoadFixture {
protected:
    bool WriteFolder() override {
        return testsupport::CopyDemoFolder(".") &&
               forge::WriteTextFile("./data/cheats.txt", "cheatkeys 1\nrenderkeys 0\ndevscreens 1\n");
    }
    void Tap(int scanCode) {
        window.InjectEvent(platform::InputEvent::Key(scanCode, true));
        window.InjectEvent(platform::InputEvent::Key(scanCode, false));
        Frame();
    }
    // A click on the ground ahead of the party; how far the leader walked.
    float LeaderWalks() {
        CPlayerCharacter* leader = Member(0);
        if (leader == nullptr) return -1.0f;
        const Vector3 from = PositionOf(*leader);
        if (!ClickWorld(from + Vector3(150.0f, -40.0f, 0.0f))) return -1.0f;
        Frames(WALK);
        return Distance3D(from, PositionOf(*leader));
    }
};

TEST_F(DemoLevelUpEndToEndTest, EachMemberTakesTheLevelOfferedAndThePartyWalksOn) {
    StartNewParty();
    uint32_t levels = 0;
    for (int slot = 0; slot < 4; ++slot) levels += Member(slot)->GetCharacterLevel();

    Tap(platform::SCAN_ADD);
    for (int taken = 0; taken < 4; ++taken) {
        ASSERT_TRUE(FramesUntil(OPENS, [&] {
            return game.GetLevelUpScreen() != nullptr && game.GetLevelUpScreen()->IsOpen();
        })) << "a level is offered to member " << taken;
        const CPlayerCharacter* shown = game.GetLevelUpScreen()->GetCharacter();
        ASSERT_NE(shown, nullptr);
        ClickAt(CLASS_X, CLASS_Y[shown->classOrder[0]]);
        Frames(5);
        ClickAt(ACCEPT_X, ACCEPT_Y);
        Frames(10);
    }
    Frames(OPENS);
    EXPECT_FALSE(game.GetLevelUpScreen()->IsOpen());
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    uint32_t levelsNow = 0;
    for (int slot = 0; slot < 4; ++slot) levelsNow += Member(slot)->GetCharacterLevel();
    EXPECT_EQ(levelsNow, levels + 4) << "each member took a level";

    EXPECT_GT(LeaderWalks(), MOVED) << "the party walks on after the level-up screens";
}

TEST_F(DemoLevelUpEndToEndTest, ThePartyWalksOnAfterTheListOfKeys) {
    StartNewParty();
    Tap(platform::SCAN_F1);
    Frames(OPENS);
    ASSERT_NE(GetGameState()->gameMode, GAME_MODE_PLAY) << "the list is open";
    // Its close button (at 312, 498, 182 x 75).
    ClickAt(312 + 91, 498 + 37);
    Frames(OPENS);
    ASSERT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY);
    EXPECT_GT(LeaderWalks(), MOVED);
}

}  // namespace
