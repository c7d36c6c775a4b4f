// The gate in the ruins' wall as a player meets it in the demo folder,
// through the game object's own frames: a click on the closed gate from the
// party's start walks the leader up to it and opens it; a right click on it
// names it and what can be done with it.
#include <gtest/gtest.h>

#include <string>

#include "core/StringTable.h"
#include "rules/cItem.h"
#include "tests/game/DemoRoadFixture.h"
#include "tests/support/LogCapture.h"
#include "things/ThingTypes.h"
#include "things/cGroup.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoModels.h"
#include "ui/cInterfaceManager.h"
#include "ui/cInterfaceMenu.h"
#include "world/VectorHelpers.h"

namespace {

constexpr int32_t TEXT_OUT_OF_RANGE = 279;
constexpr int32_t TEXT_OPEN = 69;
constexpr int32_t TEXT_DOOR_BLOCKED = 268;
constexpr float REACH = 108.0f;
// Frames enough for the walk across the field and the gate's swing.
constexpr int WALK_AND_OPEN = 900;

class DemoGateEndToEndTest : public testsupport::DemoRoadFixture {
protected:
    cItem* Gate() {
        for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
             thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
            auto* item = dynamic_cast<cItem*>(thing);
            if (item != nullptr && item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION) return item;
        }
        return nullptr;
    }
    static Vector3 GateMiddle() {
        return forge::DEMO_RUINS_DOOR_AT + Vector3(forge::DEMO_DOOR_LENGTH / 2.0f, 0.0f, forge::DEMO_WALL_HEIGHT / 2.0f);
    }
    static std::string Text(int32_t number) {
        char text[256] = {};
        GetString(number, text, static_cast<int>(sizeof text));
        return text;
    }
};

TEST_F(DemoGateEndToEndTest, OneClickFromTheStartWalksTheLeaderUpAndOpensTheGate) {
    StartNewParty();
    cItem* gate = Gate();
    ASSERT_NE(gate, nullptr);
    ASSERT_FALSE(gate->StandsOpen());
    CPlayerCharacter* leader = Member(0);
    ASSERT_NE(leader, nullptr);
    ASSERT_GT(Distance3D(PositionOf(*leader), PositionOf(*gate)), 3.0f * REACH) << "the party starts far from it";
    testsupport::LogCapture log;

    ASSERT_TRUE(ClickWorld(GateMiddle()));
    EXPECT_TRUE(FramesUntil(WALK_AND_OPEN, [&] { return gate->StandsOpen(); })) << "one click opens the gate";
    EXPECT_TRUE(gate->IsWithinReach(PositionOf(*leader))) << "the leader walked up to it";
    EXPECT_FALSE(PanelShowed(Text(TEXT_OUT_OF_RANGE))) << "nobody is told the gate is out of range";
    EXPECT_FALSE(log.Contains("move-and-act aborted"));
}

TEST_F(DemoGateEndToEndTest, OneClickFromAfarOpensTheGateForThePartyWalkingAsAGroup) {
    StartNewParty();
    ASSERT_TRUE(game.GetWorld()->GetGroup().IsActive()) << "the party walks as a group";
    cItem* gate = Gate();
    ASSERT_NE(gate, nullptr);
    ASSERT_FALSE(gate->StandsOpen());

    ASSERT_TRUE(ClickWorld(GateMiddle()));
    EXPECT_TRUE(FramesUntil(WALK_AND_OPEN, [&] { return gate->StandsOpen(); })) << "one click opens the gate";
    EXPECT_FALSE(PanelShowed(Text(TEXT_OUT_OF_RANGE)));
    EXPECT_FALSE(PanelShowed(Text(TEXT_DOOR_BLOCKED))) << "nobody stands in the doorway";
    // Nobody walked through the gate while it was closed.
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_NE(Member(slot), nullptr);
        EXPECT_LT(PositionOf(*Member(slot)).y, forge::DEMO_RUINS_DOOR_AT.y) << "member " << slot;
    }
}

TEST_F(DemoGateEndToEndTest, ARightClickOnTheGateNamesItAndOffersToOpenIt) {
    StartNewParty();
    cItem* gate = Gate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(RightClickWorld(GateMiddle()));
    Frames(40);
    const auto* bubble = dynamic_cast<const cInterfaceMenu*>(system.interfaceManager->GetObject(gate->bubbleWidget));
    ASSERT_NE(bubble, nullptr) << "the gate's bubble opens";
    EXPECT_TRUE(bubble->IsVisible());
    EXPECT_GT(bubble->GetTitleHeight(), 0) << "its title names the gate";
    ASSERT_EQ(bubble->GetItemCount(), 1);
    EXPECT_EQ(bubble->GetItemText(0), Text(TEXT_OPEN));
    EXPECT_FALSE(bubble->GetItemText(0).empty()) << "it offers to open the gate";

    // The choice walks the leader up and opens it.
    const int32_t row = bubble->GetTextArt()->GetY() + bubble->GetLineHeight() / 2;
    ClickAt(bubble->GetX() + bubble->GetWidth() / 2, row);
    EXPECT_TRUE(FramesUntil(WALK_AND_OPEN, [&] { return gate->StandsOpen(); }));
}

}  // namespace
