/*
 * Checks when activating an exit asks the game to load a level, and with which parameters. Apart
 * from the menu test, the tests place an exit in an ItemWorld, call Activate and read what was
 * posted to ADDRESS_GAME through Loads. The exit's state matters as much as the message: a refused
 * exit has to stay inactive, while a used one turns active.
 */
#include "rules/CTransporterItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameMessageAddress.h"
#include "core/GameMessageCode.h"
#include "core/LevelInfo.h"
#include "core/SystemTime.h"
#include "rules/CBrelActor.h"
#include "tests/support/ItemWorlds.h"
#include "things/ThingTypes.h"

namespace {

// A stair without animation and a well with one.
constexpr int32_t STILL_EXIT = 150;
constexpr int32_t ANIMATED_EXIT = 143;

class CTransporterItemTest : public testing::Test {
protected:
    CTransporterItem* PlaceExit(int32_t destination, int32_t model = STILL_EXIT) {
        auto exit = std::make_unique<CTransporterItem>();
        exit->destinationLevel = destination;
        // Expected back as p2 of the load message; a value other than 0 shows that it is really
        // passed on.
        exit->entryMarker = 3;
        exit->breakable = 0;
        exit->state = cItem::STATE_INACTIVE;
        return world_.Place(std::move(exit), model);
    }
    // Takes the messages out of the queue, so a second call sees just what was posted since the
    // first. Tests that activate more than once in one world rely on this.
    std::vector<sGameMessage> Loads() { return world_.Take(ADDRESS_GAME, 0); }

    testsupport::ItemWorld world_;
};

TEST_F(CTransporterItemTest, ADestinationOf1To45ChangesTheLevel) {
    struct Case {
        int32_t destination;
        bool loads;
    };
    // The cases sit on both sides of each bound. With 0 and 46 the exit still turns active, yet it
    // posts nothing.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{45, true}, Case{46, false}}) {
        CTransporterItem* exit = PlaceExit(c.destination);
        exit->Activate();
        EXPECT_EQ(exit->state, cItem::STATE_ACTIVE) << c.destination;
        const std::vector<sGameMessage> loads = Loads();
        ASSERT_EQ(loads.size(), c.loads ? 1u : 0u) << c.destination;
        if (!c.loads) continue;
        EXPECT_EQ(loads[0].code, GAMEMESSAGE_LEVEL_LOAD);
        EXPECT_EQ((std::vector<int32_t>{loads[0].p1, loads[0].p2, loads[0].p3, loads[0].p4}),
                  (std::vector<int32_t>{c.destination, 3, 0, 0}));
        EXPECT_EQ(loads[0].delay, 0u);
    }
}

TEST_F(CTransporterItemTest, AnAnimatedExitWaitsForItsAnimation) {
    PlaceExit(7, ANIMATED_EXIT)->Activate();
    // One unit short of the delay nothing may be delivered; the next step completes it.
    world_.Advance(CTransporterItem::ANIMATED_DELAY - 1);
    EXPECT_TRUE(Loads().empty());
    world_.Advance(1);
    const std::vector<sGameMessage> loads = Loads();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].delay, CTransporterItem::ANIMATED_DELAY);
}

TEST_F(CTransporterItemTest, TheRandomDungeonTakesTheClockAndNotFromAnOpenPortal) {
    CTransporterItem* exit = PlaceExit(RANDOM_LEVEL);
    exit->Activate();
    std::vector<sGameMessage> loads = Loads();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(loads[0].p4), GetSystemTime());
    // The portal is active by now, so using it again posts nothing.
    exit->Activate();
    EXPECT_TRUE(Loads().empty());
}

TEST_F(CTransporterItemTest, NobodyLeavesWhileACharacterCasts) {
    CBrelActor* caster = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(300, 0, 0));
    // The qualified name runs cAnimatingThing's own SetState, not an override of it.
    caster->cAnimatingThing::SetState(7, true);
    CTransporterItem* exit = PlaceExit(5);
    exit->Activate();
    EXPECT_TRUE(Loads().empty());
    EXPECT_EQ(exit->state, cItem::STATE_INACTIVE);
}

TEST_F(CTransporterItemTest, ANetworkGameSendsThePartyLevel) {
    world_.game.state.networkGame = 1;
    PlaceExit(5)->Activate();
    std::vector<sGameMessage> loads = Loads();
    ASSERT_EQ(loads.size(), 1u);
    // No character with a level: the least party level.
    EXPECT_EQ(loads[0].p3, 6);
    world_.localControl = false;
    // Without local control the activation leaves no trace, neither a message nor a changed state.
    CTransporterItem* exit = PlaceExit(5);
    exit->Activate();
    EXPECT_TRUE(Loads().empty());
    EXPECT_EQ(exit->state, cItem::STATE_INACTIVE);
}

TEST_F(CTransporterItemTest, TheMenuNamesTheWayOut) {
    EXPECT_EQ(PlaceExit(5)->GetMenuEntry(0), "T6");
    EXPECT_EQ(PlaceExit(5, ANIMATED_EXIT)->GetMenuEntry(0), "T717");
    // The text for model 177 depends on the indoor flag of level 1, so the expectation reads the
    // level table instead of fixing one answer.
    EXPECT_EQ(PlaceExit(5, 177)->GetMenuEntry(0), GetLevelInfo(1)->indoor != 0 ? "T714" : "T715");
    EXPECT_EQ(PlaceExit(5, 75)->GetMenuEntry(0), "T943");
}

}  // namespace
