// The gate in the ruins' wall as a player meets it in the demo folder,
// through the game object's own frames: a click on the closed gate from the
// party's start walks the leader up to it and opens it; no follower is
// placed in its doorway; a right click on it names it and what can be done
// with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/StringTable.h"
#include "core/math/CBoundingBox.h"
#include "engine/figure/CFigureBoneBoxes.h"
#include "engine/figure/CFigureInstance.h"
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
// How far in front of the gate's line a member stands out of its doorway.
constexpr float IN_FRONT = 70.0f;
// Frames enough for the walk across the field and the gate's swing.
constexpr int WALK_AND_OPEN = 900;
constexpr int WALK = 500;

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
    // The middle of the gate's leaf where its posed figure stands now,
    // swinging or still: where a click on it lands.
    static Vector3 LeafMiddle(cItem& gate) {
        CFigureBoneBoxes* boxes = gate.figure ? gate.figure->GetBoneBoxes() : nullptr;
        if (boxes == nullptr) return GateMiddle();
        boxes->ComputeBounds();
        const float* low = boxes->GetCurrentMin();
        const float* high = boxes->GetCurrentMax();
        return Vector3((low[0] + high[0]) / 2.0f, (low[1] + high[1]) / 2.0f, (low[2] + high[2]) / 2.0f);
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

// A player who clicks the gate again while it still swings open, out of
// impatience, leaves it opening; once it stands still open, a click on it
// closes it as before. The leader clicks from where she stands in front of
// it, out of its doorway.
TEST_F(DemoGateEndToEndTest, ASecondClickWhileTheGateSwingsOpenLeavesItOpening) {
    StartNewParty();
    cItem* gate = Gate();
    CPlayerCharacter* leader = Member(0);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(leader, nullptr);
    const Vector3 inFront(GateMiddle().x, forge::DEMO_RUINS_DOOR_AT.y - IN_FRONT, 0.0f);
    ASSERT_TRUE(ClickWorld(inFront));
    ASSERT_TRUE(FramesUntil(WALK_AND_OPEN, [&] { return Distance3D(PositionOf(*leader), inFront) < 30.0f; }));
    Frames(60);
    ASSERT_TRUE(gate->IsWithinReach(PositionOf(*leader))) << "she stands at the gate";

    // High on the gate's far half, clear of her figure.
    ASSERT_TRUE(ClickWorld(forge::DEMO_RUINS_DOOR_AT +
                           Vector3(forge::DEMO_DOOR_LENGTH * 0.75f, 0.0f, forge::DEMO_WALL_HEIGHT * 0.8f)));
    ASSERT_TRUE(FramesUntil(100, [&] { return gate->StandsOpen(); })) << "a click opens it";
    Frames(10);
    ASSERT_TRUE(gate->IsSwinging()) << "the gate is still swinging open";
    ASSERT_TRUE(ClickWorld(LeafMiddle(*gate)));
    EXPECT_TRUE(FramesUntil(WALK_AND_OPEN, [&] { return !gate->IsSwinging(); })) << "the swing ends";
    Frames(20);
    EXPECT_TRUE(gate->StandsOpen()) << "the second click did not shut it";
    EXPECT_FALSE(gate->IsInState(STATE_ITEM_CLOSE));

    ASSERT_TRUE(ClickWorld(LeafMiddle(*gate)));
    EXPECT_TRUE(FramesUntil(WALK_AND_OPEN, [&] { return !gate->StandsOpen(); })) << "a click on the still gate closes it";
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

// The party walks east along the wall and comes back west to stand in front
// of the gate: the formation behind the leader would put a follower in the
// doorway, so that follower stays where it was, and the leader's click on
// the gate opens it.
TEST_F(DemoGateEndToEndTest, NoFollowerTakesAPlaceInTheDoorwayAndTheGateOpensAtOnce) {
    StartNewParty();
    cItem* gate = Gate();
    ASSERT_NE(gate, nullptr);
    for (const Vector3& point : {Vector3(500.0f, 150.0f, 0.0f), Vector3(760.0f, 240.0f, 0.0f),
                                 Vector3(660.0f, 240.0f, 0.0f)}) {
        ASSERT_TRUE(ClickWorld(point));
        Frames(WALK);
    }
    CBoundingBox bounds;
    gate->GetBoundsCopy(bounds);
    Vector3 maximum;
    Vector3 minimum;
    bounds.GetExtents(maximum, minimum);
    for (int slot = 1; slot < 4; ++slot) {
        ASSERT_NE(Member(slot), nullptr);
        const Vector3 at = PositionOf(*Member(slot));
        const float dx = std::max({minimum.x - at.x, 0.0f, at.x - maximum.x});
        const float dy = std::max({minimum.y - at.y, 0.0f, at.y - maximum.y});
        EXPECT_GT(std::sqrt(dx * dx + dy * dy), Member(slot)->modelRadius) << "member " << slot << " stands clear";
    }

    ASSERT_TRUE(ClickWorld(GateMiddle()));
    EXPECT_TRUE(FramesUntil(WALK_AND_OPEN, [&] { return gate->StandsOpen(); })) << "one click opens the gate";
    EXPECT_FALSE(PanelShowed(Text(TEXT_DOOR_BLOCKED))) << "nobody stands in the doorway";
}

}  // namespace
