#include <gtest/gtest.h>

#include <cmath>

#include "rules/CBrelActor.h"
#include "rules/CContainerItem.h"
#include "rules/CObstructionItem.h"
#include "rules/CTransporterItem.h"
#include "tests/support/PathWorlds.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "things/cRenderedThing.h"
#include "world/CLevel.h"
#include "world/paths/CPathOptions.h"
#include "world/paths/ClearWalk.h"

namespace {

const Vector3 LIFT(0.0f, 0.0f, 24.0f);
constexpr float RADIUS = 16.0f;

class ClearWalkTest : public testing::Test {
protected:
    // Open ground with a wall in the plane x = 300 and, at x = -300, a wall
    // with a gap 30 wide about y = 0.
    ClearWalkTest() {
        forge::WmcDesc unit = testsupport::OpenGroundUnit();
        forge::AddWallX(unit, 300.0f, -300.0f, 300.0f, 0.0f, 100.0f);
        forge::AddWallX(unit, -300.0f, 15.0f, 300.0f, 0.0f, 100.0f);
        forge::AddWallX(unit, -300.0f, -300.0f, -15.0f, 0.0f, 100.0f);
        EXPECT_TRUE(world_.BuildLevel(unit));
        mover_ = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0), RADIUS);
    }

    int32_t MoverId() const { return static_cast<int32_t>(mover_->id); }
    static int32_t IdOf(const cRenderedThing* thing) { return static_cast<int32_t>(thing->id); }

    // The walk between two ground points, both raised 24.0.
    bool Walk(const Vector3& from, const Vector3& to, int32_t targetId = -1,
              const CPathOptions& options = CPathOptions()) {
        return HasClearLOSPath2(MoverId(), from + LIFT, to + LIFT, RADIUS, hitWall_, hitThing_, targetId, hitPoint_,
                                options);
    }

    testsupport::PathWorld world_;
    CBrelActor* mover_ = nullptr;
    bool hitWall_ = false;
    int32_t hitThing_ = -1;
    Vector3 hitPoint_;
};

TEST_F(ClearWalkTest, OpenGroundIsClear) {
    EXPECT_FLOAT_EQ(world_.World().GetLevel().GetGroundHeight(100, 100, 0), 0.0f);
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(200, 100, 0)));
    EXPECT_FALSE(hitWall_);
    EXPECT_EQ(hitThing_, -1);
}

TEST_F(ClearWalkTest, AGapNarrowerThanTheMoverStopsItsSideLines) {
    // The centre line goes through the gap; the lines 16 to either side
    // meet the wall.
    EXPECT_FALSE(Walk(Vector3(-400, 0, 0), Vector3(-200, 0, 0)));
    EXPECT_TRUE(hitWall_);
    EXPECT_EQ(hitThing_, -1);
    EXPECT_FLOAT_EQ(hitPoint_.x, -300.0f);
    EXPECT_NEAR(std::fabs(hitPoint_.y), RADIUS, 1e-3f);
    // The centre line alone (a body of no width) passes.
    EXPECT_TRUE(HasClearLOSPath2(MoverId(), Vector3(-400, 0, 24), Vector3(-200, 0, 24), 0.0f, hitWall_, hitThing_, -1,
                                 hitPoint_, CPathOptions()));
}

TEST_F(ClearWalkTest, AnEndNearerAWallThanTheRadiusIsNoPlaceToStand) {
    // All three lines stop short of the wall at x = 300; the end does not.
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(290, 0, 0)));
    EXPECT_TRUE(hitWall_);
    EXPECT_EQ(hitPoint_, Vector3(290, 0, 24));
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(280, 0, 0)));
    // Without the level test nothing is in the way.
    CPathOptions options;
    options.skipLevel = 1;
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(290, 0, 0), -1, options));
}

TEST_F(ClearWalkTest, WallsMetInsideTheTargetAreExcused) {
    // A door standing in the wall is walked up to: the wall behind it does
    // not count, nor does the door itself.
    cRenderedThing* door = world_.AddActor(THING_TYPE_INTERACTIVE_ITEM, Vector3(300, 0, 0), 30.0f);
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(300, 0, 0), IdOf(door)));
    EXPECT_FALSE(hitWall_);
    // Without the target the wall blocks, and so does the door.
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(300, 0, 0)));
    EXPECT_TRUE(hitWall_);
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(280, 0, 0)));
    EXPECT_EQ(hitThing_, IdOf(door));
    // A wall met outside the target is not excused.
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(300, 100, 0), IdOf(door)));
    EXPECT_TRUE(hitWall_);
    // With the target counted like any thing, it blocks the walk to it.
    CPathOptions options;
    options.targetBlocks = 1;
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(270, 0, 0), IdOf(door), options));
    EXPECT_EQ(hitThing_, IdOf(door));
    EXPECT_FALSE(hitWall_);
}

TEST_F(ClearWalkTest, TheNearestThingInTheWayIsReported) {
    cRenderedThing* far = world_.AddActor(THING_TYPE_MONSTER, Vector3(200, 0, 0), 20.0f);
    cRenderedThing* near = world_.AddActor(THING_TYPE_MONSTER, Vector3(100, 10, 0), 20.0f);
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(250, 0, 0)));
    EXPECT_FALSE(hitWall_);
    EXPECT_EQ(hitThing_, IdOf(near));
    // It is met where the walk first comes within both radii of it.
    EXPECT_NEAR(hitPoint_.x, 100.0f - std::sqrt(36.0f * 36.0f - 10.0f * 10.0f), 1e-3f);
    EXPECT_NEAR(hitPoint_.y, 0.0f, 1e-4f);
    near->SetPosition(Vector3(100, 40, 0));
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(250, 0, 0)));
    EXPECT_EQ(hitThing_, IdOf(far));
    // A thing beside the walk, farther than both radii, is no obstacle.
    far->SetPosition(Vector3(200, 37, 0));
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(250, 0, 0)));
}

TEST_F(ClearWalkTest, ThingsThatNeverBlock) {
    struct Case {
        const char* what;
        int32_t type;
        int32_t hitPoints;
        int32_t temporary;
        int32_t figure;
        bool blocks;
    };
    const Case cases[] = {
        {"living monster", THING_TYPE_MONSTER, 5, 0, 1, true},
        {"dead monster", THING_TYPE_MONSTER, 0, 0, 1, false},
        {"down with temporary points", THING_TYPE_CREATURE, -2, 2, 1, false},
        {"kept up by temporary points", THING_TYPE_CREATURE, -2, 3, 1, true},
        {"broken item", THING_TYPE_INTERACTIVE_ITEM, 0, 0, 1, false},
        {"treasure pile", THING_TYPE_TREASURE, 5, 0, 1, false},
        {"equipment object", THING_TYPE_EQUIPMENT, 5, 0, 1, false},
        {"kept thing", THING_TYPE_CACHE, 5, 0, 1, false},
        {"floor figure", THING_TYPE_MONSTER, 5, 0, 136, false},
        {"negative figure", THING_TYPE_MONSTER, 5, 0, -1, false},
        {"figure -13", THING_TYPE_MONSTER, 5, 0, -13, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBrelActor* thing = world_.AddActor(c.type, Vector3(100, 0, 0), 20.0f);
        thing->hitPoints = c.hitPoints;
        thing->tempHitPoints = c.temporary;
        thing->figureTypeId = c.figure;
        EXPECT_EQ(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0)), !c.blocks);
        world_.World().GetActorList().Remove(thing->id, true);
    }
}

TEST_F(ClearWalkTest, OptionsThatLetThingsPass) {
    CBrelActor* friendCharacter = world_.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(100, 0, 0), 20.0f);
    friendCharacter->hitPoints = 5;
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0)));
    CPathOptions party;
    party.partyPasses = 1;
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0), -1, party));
    CPathOptions creatures;
    creatures.creaturesPass = 1;
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0), -1, creatures));
    CPathOptions noThings;
    noThings.skipThings = 1;
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0), -1, noThings));
    // The target itself is never in the way.
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0), static_cast<int32_t>(friendCharacter->id)));
    // A character on the move is not in the way either.
    friendCharacter->SetState(STATE_WALK, true);
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0)));
    // Party members block a monster whatever the option.
    friendCharacter->SetState(STATE_WALK, false);
    mover_->thingType = THING_TYPE_MONSTER;
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0), -1, party));
}

TEST_F(ClearWalkTest, AMoverInsideAThingsReachMayWalkOutOfIt) {
    // The creature's edge is 10 from the mover's centre, closer than the
    // mover's radius: walking away is free, walking into it is not.
    cRenderedThing* creature = world_.AddActor(THING_TYPE_MONSTER, Vector3(30, 0, 0), 20.0f);
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(-200, 0, 0)));
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(0, 200, 0)));
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0)));
    EXPECT_EQ(hitThing_, IdOf(creature));
    // Without the relief the creature blocks every way.
    CPathOptions options;
    options.noStartRelief = 1;
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(-200, 0, 0), -1, options));
    // A mover standing inside the creature's body ignores it altogether.
    creature->SetPosition(Vector3(5, 0, 0));
    EXPECT_TRUE(Walk(Vector3(0, 0, 0), Vector3(200, 0, 0)));
}

TEST_F(ClearWalkTest, AWallThingSetsTheWallFlagBehindANearerThing) {
    cRenderedThing* monster = world_.AddActor(THING_TYPE_MONSTER, Vector3(80, 0, 0), 20.0f);
    cRenderedThing* pillar = world_.AddBlock(THING_TYPE_SCENERY, Vector3(180, 0, 0), 20.0f, 20.0f, 60.0f);
    pillar->figureTypeId = 71;
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(250, 0, 0)));
    EXPECT_TRUE(hitWall_);
    EXPECT_EQ(hitThing_, IdOf(monster));
    EXPECT_FALSE(IsWallOnlyHit(hitWall_, hitThing_));
    // Alone it is a wall hit that names the pillar.
    world_.World().GetActorList().Remove(monster->id, true);
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(250, 0, 0)));
    EXPECT_TRUE(hitWall_);
    EXPECT_EQ(hitThing_, IdOf(pillar));
    EXPECT_NEAR(hitPoint_.x, 180.0f - 20.0f - RADIUS, 1e-3f);
    // Other scenery blocks without being a wall.
    pillar->figureTypeId = 70;
    EXPECT_FALSE(Walk(Vector3(0, 0, 0), Vector3(250, 0, 0)));
    EXPECT_FALSE(hitWall_);
}

TEST_F(ClearWalkTest, WhichThingsStandLikeWalls) {
    cRenderedThing scenery;
    for (int32_t figure : {66, 67, 71, 73, 77}) {
        scenery.figureTypeId = figure;
        EXPECT_TRUE(IsWallThing(scenery)) << figure;
    }
    scenery.figureTypeId = 68;
    EXPECT_FALSE(IsWallThing(scenery));
    // A closed door stands like a wall; an open one, a closed portal or a
    // chest does not.
    CObstructionItem door;
    door.state = cItem::STATE_INACTIVE;
    EXPECT_TRUE(IsWallThing(door));
    door.state = cItem::STATE_ACTIVE;
    EXPECT_FALSE(IsWallThing(door));
    CTransporterItem portal;
    portal.state = cItem::STATE_INACTIVE;
    EXPECT_FALSE(IsWallThing(portal));
    CContainerItem chest;
    EXPECT_FALSE(IsWallThing(chest));
}

TEST_F(ClearWalkTest, HeightsOfThingsAndSegments) {
    cRenderedThing* block = world_.AddBlock(THING_TYPE_SCENERY, Vector3(0, 300, 0), 10.0f, 10.0f, 30.0f);
    EXPECT_TRUE(BlocksAtHeight(*block, nullptr, 66.0f));
    EXPECT_FALSE(BlocksAtHeight(*block, nullptr, 67.0f));
    cRenderedThing* flat = world_.AddBlock(THING_TYPE_SCENERY, Vector3(0, 400, 0), 10.0f, 10.0f, 4.0f);
    EXPECT_FALSE(BlocksAtHeight(*flat, nullptr, 0.0f));

    EXPECT_FALSE(IsElevatedSegment(Vector3(0, 0, 26), Vector3(100, 0, 26)));
    EXPECT_TRUE(IsElevatedSegment(Vector3(0, 0, 27), Vector3(100, 0, 0)));
    EXPECT_TRUE(IsElevatedSegment(Vector3(0, 0, 0), Vector3(100, 0, 27)));
}

}  // namespace
