// The party panel's rest button as a player meets it in the demo folder,
// through the game object's own frames: out of doors, away from the den,
// the party cannot rest, and the game says why.
#include <gtest/gtest.h>

#include <string>

#include "core/StringTable.h"
#include "screens/ingame/CPlayerInterface.h"
#include "tests/game/DemoRoadFixture.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceObject.h"

namespace {

constexpr int32_t TEXT_NO_REST_HERE = 262;

class DemoRestEndToEndTest : public testsupport::DemoRoadFixture {
protected:
    // The rest button the panel shows (it has one for each state of the
    // party's rest).
    int32_t ShownRestButton() {
        const CPlayerInterface* panel = game.GetPartyPanel();
        if (panel == nullptr) return -1;
        for (const int32_t id : panel->restButtonIds) {
            const cInterfaceObject* button = system.interfaceManager->GetObject(id);
            if (button != nullptr && button->IsVisible()) return id;
        }
        return -1;
    }
};

TEST_F(DemoRestEndToEndTest, TheRestButtonOutOfDoorsSaysWhyThePartyCannotRest) {
    StartNewParty();
    char text[512] = {};
    GetString(TEXT_NO_REST_HERE, text, static_cast<int>(sizeof text));
    ASSERT_NE(std::string(text), "") << "the demo tells why";
    const float hour = game.GetWorld()->clock;

    const int32_t button = ShownRestButton();
    ASSERT_NE(button, -1);
    ClickWidget(button);
    WatchedFrames(20);
    // The panel breaks a long line; its first words show.
    EXPECT_TRUE(PanelShowed(std::string(text).substr(0, 20))) << "the panel tells that the party cannot rest here";
    EXPECT_EQ(GetGameState()->gameMode, GAME_MODE_PLAY) << "no rest picture";
    EXPECT_NEAR(game.GetWorld()->clock, hour, 0.5f) << "no hours passed";
}

}  // namespace
