// The wolves' fight in the demo's den as a player plays it, through the game
// object's own frames on the demo folder: the party of four ready-made
// characters opens the gate, its leader walks into the den and the wolves
// notice the party.
#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

#include "core/sGameState.h"
#include "rules/CMonster.h"
#include "rules/MonsterTables.h"
#include "rules/cItem.h"
#include "screens/ingame/CInitiativeInterface.h"
#include "tests/game/DemoRoadFixture.h"
#include "tests/game/DemoMemberScreenPoint.h"
#include "things/ThingTypes.h"
#include "tools/forge/demo/DemoFigures.h"
#include "tools/forge/demo/DemoLevels.h"
#include "tools/forge/demo/DemoModels.h"
#include "tools/forge/demo/DemoWorld.h"
#include "ui/cInterfaceArt.h"
#include "ui/cInterfaceManager.h"

namespace {

// Frames enough for a walk across the field and the gate's swing.
constexpr int WALK = 900;
// Inside the den, where the wolves notice whoever comes.
const Vector3 IN_THE_DEN(620.0f, 400.0f, 0.0f);

class DemoFightEndToEndTest : public testsupport::DemoRoadFixture {
protected:
    cItem* Gate() {
        for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirstOfType(THING_TYPE_INTERACTIVE_ITEM);
             thing != nullptr && thing->thingType == THING_TYPE_INTERACTIVE_ITEM; thing = thing->next) {
            auto* item = dynamic_cast<cItem*>(thing);
            if (item != nullptr && item->interactiveType == INTERACTIVE_ITEM_OBSTRUCTION) return item;
        }
        return nullptr;
    }
    std::vector<CBrelActor*> Wolves() {
        std::vector<CBrelActor*> wolves;
        for (cRenderedThing* thing = game.GetWorld()->GetActorList().GetFirstOfType(THING_TYPE_MONSTER);
             thing != nullptr && thing->thingType == THING_TYPE_MONSTER; thing = thing->next) {
            auto* wolf = dynamic_cast<CMonster*>(thing);
            if (wolf != nullptr && wolf->GetRecord() != nullptr && wolf->GetRecord()->monsterId == forge::DEMO_WOLF_MONSTER) {
                wolves.push_back(wolf);
            }
        }
        return wolves;
    }
    bool InFight() {
        const CInitiativeInterface* strip = game.GetInitiativeStrip();
        return GetGameState()->combatState == COMBAT_STATE_COMBAT && strip != nullptr && strip->IsActive();
    }
    // The leader opens the gate and walks into the den; when the wolves do not
    // notice the party, a click on one of them starts the fight.
    void EnterTheDen() {
        cItem* gate = Gate();
        ASSERT_NE(gate, nullptr);
        const Vector3 middle = forge::DEMO_RUINS_DOOR_AT +
                               Vector3(forge::DEMO_DOOR_LENGTH / 2.0f, 0.0f, forge::DEMO_WALL_HEIGHT / 2.0f);
        ASSERT_TRUE(ClickWorld(middle));
        ASSERT_TRUE(FramesUntil(WALK, [&] { return gate->StandsOpen(); }));
        Frames(100);
        ASSERT_TRUE(ClickWorld(IN_THE_DEN));
        if (!FramesUntil(WALK, [&] { return InFight(); })) {
            const std::vector<CBrelActor*> wolves = Wolves();
            ASSERT_FALSE(wolves.empty()) << "the wolves came out";
            ASSERT_TRUE(ClickWorld(PositionOf(*wolves[0]) + Vector3(0.0f, 0.0f, 20.0f)));

        }
        ASSERT_TRUE(FramesUntil(WALK, [&] { return InFight(); })) << "the fight with the wolves begins";
    }
    // The picture a slot of the strip shows when it is not the one whose turn
    // it is.
    std::string SlotPicture(const CInitiativeInterface& strip, int slot) {
        const auto* art = dynamic_cast<const cInterfaceArt*>(
            system.interfaceManager->GetObject(strip.normalIds[static_cast<size_t>(slot)]));
        return art != nullptr && art->GetBitmapName() != nullptr ? art->GetBitmapName() : "";
    }
};

TEST_F(DemoFightEndToEndTest, TheStripShowsEveryMemberInItsColourAfterThePointerPassedOverThem) {
    StartNewParty();
    // The pointer crosses the party on its way, as a player's does.
    for (int slot = 0; slot < 4; ++slot) {
        CPlayerCharacter* member = Member(slot);
        ASSERT_NE(member, nullptr);
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(testsupport::DemoMemberScreenPoint(*game.GetWorld(), *member, x, y));
        MoveTo(x, y);
        Frames(5);
    }
    MoveTo(400, 80);
    Frames(5);
    EnterTheDen();

    const CInitiativeInterface& strip = *game.GetInitiativeStrip();
    const CParty& party = game.GetGameMaster()->GetParty();
    std::set<std::string> expected;
    for (int slot = 0; slot < party.GetMemberCount(); ++slot) {
        expected.insert(CInitiativeInterface::NormalPicture(party.slotColours[static_cast<size_t>(slot)]));
    }
    std::set<std::string> shown;
    int monsterSlots = 0;
    for (int slot = 0; slot < strip.slotCount; ++slot) {
        const std::string picture = SlotPicture(strip, slot);
        if (picture == CInitiativeInterface::NormalPicture(0)) {
            ++monsterSlots;
        } else {
            shown.insert(picture);
        }
    }
    EXPECT_EQ(shown, expected) << "each member in its party colour";
    EXPECT_GE(monsterSlots, 1);
    EXPECT_LE(monsterSlots, 2) << "two wolves: one slot, or two with members between them";
    EXPECT_EQ(strip.slotCount, 4 + monsterSlots);
}

}  // namespace
