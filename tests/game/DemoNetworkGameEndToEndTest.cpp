// A network game on the demo folder's content through the game object's
// own frames: the host creates a game on the create-game screen, gives its
// first slot one of the demo's network characters from the lobby's
// character list, locks it and starts; the new game loads the network
// level with that character leading the party at the level's start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/sGameState.h"
#include "game/CGame.h"
#include "rules/CPlayerCharacter.h"
#include "screens/frontend/CMainMenuInterface.h"
#include "screens/frontend/ScreenWidgets.h"
#include "screens/multiplayer/CArbitrateInterface.h"
#include "screens/multiplayer/CNetSelectItemInterface.h"
#include "tests/game/DemoGameFixture.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tests/game/WiredHostingSystem.h"
#include "tests/support/LogCapture.h"
#include "things/ThingTypes.h"
#include "things/cAnimatingThing.h"
#include "things/cActorList.h"
#include "world/CWorld.h"

namespace {

// Where the network level's party arrives.
constexpr float START_X = 100.0f;
constexpr float START_Y = 100.0f;
// The party stands in its formation about the start point.
constexpr float START_REACH = 100.0f;
// The pack of two wolves stands by the start, within this of it.
constexpr size_t PACK_SIZE = 2;
constexpr float PACK_REACH = 250.0f;
// A door stands on the field.
constexpr size_t FIELD_ITEMS = 1;

class DemoNetworkGameEndToEndTest : public testsupport::DemoGameFixture<testsupport::WiredHostingSystem> {
protected:
    void SetUp() override {
        testsupport::DemoGameFixture<testsupport::WiredHostingSystem>::SetUp();
        // The creatures' figures, which the level's wolves wear.
        ASSERT_TRUE(forge::WriteDemoFigures("."));
        Frames(10);
    }
    std::vector<const CPlayerCharacter*> Party() {
        std::vector<const CPlayerCharacter*> party;
        const cActorList& actors = game.GetWorld()->GetActorList();
        for (const cRenderedThing* thing = actors.GetFirstOfType(THING_TYPE_PLAYER_CHARACTER);
             thing != nullptr && thing->thingType == THING_TYPE_PLAYER_CHARACTER; thing = thing->next) {
            party.push_back(dynamic_cast<const CPlayerCharacter*>(thing));
        }
        return party;
    }
    std::vector<const cRenderedThing*> OfType(int32_t type) {
        std::vector<const cRenderedThing*> things;
        const cActorList& actors = game.GetWorld()->GetActorList();
        for (const cRenderedThing* thing = actors.GetFirstOfType(type); thing != nullptr && thing->thingType == type;
             thing = thing->next) {
            things.push_back(thing);
        }
        return things;
    }
};

TEST_F(DemoNetworkGameEndToEndTest, TheHostStartsANewGameWithADemoNetworkCharacterOnTheNetworkLevel) {
    CMainMenuInterface* menu = game.GetMainMenu();
    ASSERT_NE(menu, nullptr);
    // Multiplayer, Create, the game's and the player's names, New.
    PlayScript("0 click left 89 345\n+5 click left 311 287\n"
               "+5 click left 300 250\n+2 text Deep Halls\n"
               "+5 click left 300 297\n+2 text Ann\n+5 click left 255 409\n");
    Frames(5);
    CArbitrateInterface* lobby = menu->GetLobby();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->IsActive());

    // The first slot unlocked, its character chosen from the list: the
    // ready-made characters first, then the demo's network characters.
    ClickWidget(lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON));
    ASSERT_EQ(lobby->GetSlot(0).locked, 0);
    ClickWidget(lobby->GetCharacterButtonId(0));
    const CNetSelectItemInterface* list = lobby->GetCharacterList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsActive());
    const std::vector<std::string>& lines = list->GetLines();
    ASSERT_EQ(lines.size(), 9u);
    const char* demoNames[] = {"Brenna", "Corvin", "Dagny"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[6 + i].rfind(demoNames[i], 0), 0u) << lines[6 + i];
    testsupport::LogCapture log;
    ClickRow(list->GetWindow().listId, 6);
    ClickWidget(list->GetWindow().acceptId);
    EXPECT_FALSE(list->IsActive());
    EXPECT_EQ(lobby->GetSlot(0).characterName, "Brenna");
    EXPECT_TRUE(log.Contains("MPLAYER: slot 1 takes the character Brenna.\n"));
    ClickWidget(lobby->GetButtonId(CArbitrateInterface::LOCK_BUTTON));
    ASSERT_EQ(lobby->GetSlot(0).locked, 1);

    const uint32_t brenna = lobby->GetSlot(0).characterId;

    // Start: the new game loads the network level (the front end and its
    // lobby go).
    const int32_t start = lobby->GetButtonId(CArbitrateInterface::START_BUTTON);
    ASSERT_FALSE(IsButtonDisabled(start));
    ClickWidget(start);
    for (int frame = 0; frame < 600 && game.GetWorld()->GetLevelId() != CArbitrateInterface::NEW_GAME_LEVEL; ++frame) {
        Frame();
    }
    ASSERT_EQ(game.GetWorld()->GetLevelId(), CArbitrateInterface::NEW_GAME_LEVEL);
    EXPECT_TRUE(log.Contains("MPLAYER: a new game starts on level 45 with the party strength"));
    EXPECT_TRUE(log.Contains("MPLAYER: the game starts with " + std::to_string(brenna) + " Brenna, 200000002 Borin, "))
        << "the chosen character leads; the other slots keep their ready-made characters";
    const std::vector<const CPlayerCharacter*> party = Party();
    ASSERT_EQ(party.size(), static_cast<size_t>(CArbitrateInterface::SLOT_COUNT));
    EXPECT_EQ(party[0]->name, "Brenna");
    EXPECT_EQ(party[0]->id, brenna);
    for (const CPlayerCharacter* member : party) {
        SCOPED_TRACE(member->name);
        Vector3 at;
        member->GetPosition(at);
        EXPECT_LT(std::hypot(at.x - START_X, at.y - START_Y), START_REACH);
    }
    EXPECT_FALSE(log.Contains("has no model")) << "every monster of the level's encounters has its figure";
    const std::vector<const cRenderedThing*> pack = OfType(THING_TYPE_MONSTER);
    ASSERT_EQ(pack.size(), PACK_SIZE) << "the wolves are placed";
    for (const cRenderedThing* wolf : pack) {
        SCOPED_TRACE(wolf->name);
        Vector3 at;
        wolf->GetPosition(at);
        EXPECT_LT(std::hypot(at.x - START_X, at.y - START_Y), PACK_REACH);
        const auto* animated = dynamic_cast<const cAnimatingThing*>(wolf);
        ASSERT_NE(animated, nullptr);
        EXPECT_EQ(animated->GetModelNumber(), static_cast<int>(forge::DEMO_WOLF_FIGURE)) << "a wolf wears the wolf's figure";
    }
    // The field's door stands from the party's arrival on, however far from
    // it the party stands, in its own colours (not black).
    const std::vector<const cRenderedThing*> items = OfType(THING_TYPE_INTERACTIVE_ITEM);
    EXPECT_EQ(items.size(), FIELD_ITEMS);
    for (const cRenderedThing* item : items) {
        SCOPED_TRACE(item->name);
        EXPECT_EQ(item->tint.r, 1.0f);
        EXPECT_EQ(item->tint.g, 1.0f);
        EXPECT_EQ(item->tint.b, 1.0f);
    }
}

}  // namespace
