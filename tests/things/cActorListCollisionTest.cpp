#include <gtest/gtest.h>

#include <memory>

#include "core/math/Vector3.h"
#include "engine/scene/CModelCache.h"
#include "rules/CBrelActor.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/MeshModels.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "rules/CObstructionItem.h"
#include "things/cThingRelations.h"
#include "tools/forge/scene/WsmWriter.h"
#include "world/CCollisionMap.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/FastSqrt.h"

namespace {

// A main world with a registry, things made from the crate model, and the
// game's judgement of enemies.
class ThingCollisionTest : public testing::Test, public cThingRelations {
protected:
    ThingCollisionTest() {
        BuildFastSqrtTables();
        services_.modelCache = &cache_;
        EXPECT_TRUE(forge::WriteWsm("data/wsm/crate.wsm", testsupport::CrateModel()));
        game_.state.world = &world_;
        SetThingRelations(this);
    }
    ~ThingCollisionTest() override {
        SetThingRelations(nullptr);
        world_.GetActorList().Clear();
        game_.state.world = nullptr;
    }

    bool AreEnemies(int32_t, int32_t b) const override { return b == enemy_; }

    // A thing of the type; with the crate model when boxed, else a cylinder
    // of the radius with no model.
    template <class Thing = cRenderedThing>
    Thing* Add(int32_t type, const Vector3& where, float radius, bool boxed = false) {
        auto thing = std::make_unique<Thing>();
        thing->Create("thing", type, boxed ? "crate.wsm" : nullptr, &world_, where);
        thing->collisionRadius = radius;
        Thing* raw = thing.get();
        EXPECT_TRUE(registry().Add(std::move(thing)));
        return raw;
    }
    cActorList& registry() { return world_.GetActorList(); }

    testsupport::TempDir dir_{true};
    CModelCache cache_;
    testsupport::RecordingServices services_;
    testsupport::GameStateScope game_;
    CWorld world_;
    int32_t enemy_ = -1;
};

void ExpectPush(const Vector3& push, float x, float y) {
    EXPECT_NEAR(push.x, x, 1e-4f);
    EXPECT_NEAR(push.y, y, 1e-4f);
    EXPECT_EQ(push.z, 0.0f);
}

TEST_F(ThingCollisionTest, CylindersTouchingDoNotIntersect) {
    cRenderedThing* post = Add(THING_TYPE_SCENERY, Vector3(0, 0, 0), 20.0f);
    cRenderedThing* walker = Add(THING_TYPE_SCENERY, Vector3(100, 0, 0), 10.0f);
    Vector3 push;
    ExpectPush(post->ComputePushOut(push, *walker, Vector3(30, 0, 0)), 0, 0);
    ExpectPush(post->ComputePushOut(push, *walker, Vector3(29, 0, 0)), 3, 0);
    ExpectPush(post->ComputePushOut(push, *walker, Vector3(0, -29, 0)), 0, -3);
    // Standing on the centre gives no direction: a fixed push along +x.
    ExpectPush(post->ComputePushOut(push, *walker, Vector3(0, 0, 0)), 32, 0);

    EXPECT_FALSE(post->IntersectsSphere(30, 0, 0, 10));
    EXPECT_TRUE(post->IntersectsSphere(29, 0, 500, 10));
}

TEST_F(ThingCollisionTest, ABoxThingIgnoresTheHeightAskedOf) {
    cRenderedThing* crate = Add(THING_TYPE_SCENERY, Vector3(0, 0, 0), -1.0f, true);
    EXPECT_TRUE(crate->IntersectsSphere(35, 0, 5000, 10));
    EXPECT_TRUE(crate->IntersectsSphere(40, 30, -800, 10));
    EXPECT_FALSE(crate->IntersectsSphere(45, 0, 15, 10));
    // A collision radius of exactly 0 is also tested through the box.
    crate->collisionRadius = 0.0f;
    EXPECT_TRUE(crate->IntersectsSphere(35, 0, 15, 10));
}

TEST_F(ThingCollisionTest, AMoverAgainstABoxIsPushedOutOfTheNearestSide) {
    cRenderedThing* crate = Add(THING_TYPE_SCENERY, Vector3(0, 0, 0), -1.0f, true);
    cRenderedThing* walker = Add(THING_TYPE_SCENERY, Vector3(100, 0, 0), 10.0f);
    Vector3 push;
    // 5 units into the box from its +x side: out by the depth and the
    // clearance along +x.
    crate->ComputePushOut(push, *walker, Vector3(35, 0, 5));
    EXPECT_GT(push.x, 0.0f);
    EXPECT_NEAR(push.y, 0.0f, 1e-4f);
    // On the widened rectangle's edge still counts as inside.
    crate->ComputePushOut(push, *walker, Vector3(40, 0, 5));
    EXPECT_GT(push.x, 0.0f);
    ExpectPush(crate->ComputePushOut(push, *walker, Vector3(41, 0, 5)), 0, 0);
}

TEST_F(ThingCollisionTest, AccumulatedPushesKeepTheLargerAndDropConflicts) {
    struct Case {
        Vector3 push;
        Vector3 before;
        Vector3 after;
        bool result;
    };
    const Case cases[] = {
        {{3, 0, 9}, {1, 0, 5}, {3, 0, 5}, true},
        {{-3, 2, 0}, {1, 0, 0}, {1, 2, 0}, true},
        {{-3, -2, 0}, {1, 1, 0}, {1, 1, 0}, false},
        {{0, 0, 0}, {-4, 0, 0}, {-4, 0, 0}, true},
        {{-6, 0, 0}, {-4, 0, 0}, {-6, 0, 0}, true},
    };
    for (const Case& c : cases) {
        Vector3 accumulated = c.before;
        EXPECT_EQ(cActorList::AccumulatePush(c.push, accumulated), c.result);
        EXPECT_EQ(accumulated, c.after);
    }
}

TEST_F(ThingCollisionTest, WhatBlocksAWalker) {
    cRenderedThing* walker = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0), 10.0f, true);
    walker->collisionRadius = 10.0f;
    const Vector3 wanted(0, 0, 0);
    Vector3 push;

    cRenderedThing* post = Add(THING_TYPE_SCENERY, Vector3(25, 0, 0), 20.0f);
    registry().CollideThing(push, *walker, wanted, false);
    ExpectPush(push, -7, 0);

    // Radius 0 never blocks; nor does a thing that does not collide.
    post->collisionRadius = 0.0f;
    registry().CollideThing(push, *walker, wanted, false);
    ExpectPush(push, 0, 0);
    post->collisionRadius = 20.0f;
    post->collides = 0;
    registry().CollideThing(push, *walker, wanted, false);
    ExpectPush(push, 0, 0);
    post->collides = 1;

    // Equipment, treasure, missiles and things kept at a level change never
    // block.
    for (int32_t type : {THING_TYPE_EQUIPMENT, THING_TYPE_TREASURE, THING_TYPE_MISSILE, THING_TYPE_CACHE}) {
        SCOPED_TRACE(type);
        post->thingType = type;
        registry().CollideThing(push, *walker, wanted, false);
        ExpectPush(push, 0, 0);
    }
    post->thingType = THING_TYPE_SCENERY;

    // A box thing blocks through its box: its side at x 15 is 5 into a
    // walker of radius 10 at x 10.
    post->collisionRadius = -1.0f;
    post->SetPosition(Vector3(45, 0, 0));
    post->modelId = cache_.Load("crate.wsm", 0);
    post->modelRadius = post->ComputeModelRadius();
    post->InvalidateBounds();
    walker->SetPosition(Vector3(10, 0, 0));
    registry().CollideThing(push, *walker, Vector3(10, 0, 0), false);
    ExpectPush(push, -7, 0);
}

TEST_F(ThingCollisionTest, DeadActorsNeitherBlockNorOverlap) {
    cRenderedThing* walker = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0), 10.0f, true);
    CBrelActor* monster = Add<CBrelActor>(THING_TYPE_MONSTER, Vector3(25, 0, 0), 20.0f);
    walker->SetGroundHeight(0.0f);
    monster->SetGroundHeight(0.0f);
    Vector3 push;
    struct Case {
        int32_t hitPoints;
        int32_t temporary;
        bool ignoreActors;
        bool blocks;
    };
    for (const Case& c : {Case{1, 0, false, true}, Case{0, 0, false, false}, Case{-3, 3, false, false},
                          Case{-3, 4, false, true}, Case{5, 0, true, false}}) {
        SCOPED_TRACE(c.hitPoints + c.temporary);
        monster->hitPoints = c.hitPoints;
        monster->tempHitPoints = c.temporary;
        registry().CollideThing(push, *walker, Vector3(0, 0, 0), c.ignoreActors);
        EXPECT_EQ(push.x != 0.0f, c.blocks);
        if (!c.ignoreActors) {
            EXPECT_EQ(registry().IsOverlappingAny(*walker), c.blocks);
        }
    }
}

TEST_F(ThingCollisionTest, WallsPushTheBodyBackIntoTheRoom) {
    CCollisionMap map;
    ASSERT_TRUE(testsupport::BuildCollisionMap({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1, map));
    registry().SetCollisionMap(&map);
    Vector3 push;
    // The wall stands in the plane x = 300: a body of radius 16 at x 290 is
    // 10 into it and goes back by 16 - 10 + 1.
    ExpectPush(registry().CollideWithWorld(push, Vector3(290, 200, 0), 16), -7, 0);
    ExpectPush(registry().CollideWithWorld(push, Vector3(200, 200, 0), 16), 0, 0);
    cRenderedThing* walker = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(280, 200, 0), 16.0f, true);
    registry().CollideThing(push, *walker, Vector3(290, 200, 0), false);
    ExpectPush(push, -7, 0);
    registry().SetCollisionMap(nullptr);
}

TEST_F(ThingCollisionTest, IsFarApartComparesSquares) {
    cRenderedThing* a = Add(THING_TYPE_SCENERY, Vector3(0, 0, 0), 10.0f);
    cRenderedThing* b = Add(THING_TYPE_SCENERY, Vector3(25, 25, 0), 10.0f);
    EXPECT_TRUE(cActorList::IsFarApart(*a, *b));
    b->SetPosition(Vector3(20, 19, 0));
    EXPECT_FALSE(cActorList::IsFarApart(*a, *b));
    // A box thing counts with its model radius.
    b->SetPosition(Vector3(35, 0, 0));
    a->collisionRadius = -1.0f;
    a->modelRadius = 30.0f;
    EXPECT_FALSE(cActorList::IsFarApart(*a, *b));
}

TEST_F(ThingCollisionTest, PlacementIsFreeWhereNoCreatureStands) {
    cRenderedThing* crate = Add(THING_TYPE_SCENERY, Vector3(0, 0, 0), -1.0f, true);
    EXPECT_TRUE(crate->IsPlacementFree());
    cRenderedThing* monster = Add(THING_TYPE_MONSTER, Vector3(38, 0, 0), 10.0f);
    EXPECT_FALSE(crate->IsPlacementFree());
    monster->SetPosition(Vector3(41, 0, 0));
    EXPECT_TRUE(crate->IsPlacementFree());
}

// Picking looks down from above along -z, onto things standing at (1000,
// 1000).
const Vector3 EYE(1000, 1000, 1000);
const Vector3 DOWN(0, 0, -1);

TEST_F(ThingCollisionTest, CreaturesRankTwoHundredAndFiftyUnitsNearer) {
    // The item is 300 units nearer the eye than the monster.
    cRenderedThing* item = Add(THING_TYPE_INTERACTIVE_ITEM, Vector3(1000, 1000, 300), -1.0f, true);
    cRenderedThing* monster = Add(THING_TYPE_MONSTER, Vector3(1000, 1000, 0), 10.0f, true);
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), static_cast<int32_t>(item->id));
    monster->SetPosition(Vector3(1000, 1000, 60));
    monster->InvalidateBounds();
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), static_cast<int32_t>(monster->id));
    // Invisible things are not picked, but for monsters in combat.
    monster->visible = 0;
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), static_cast<int32_t>(item->id));
    game_.state.combatState = COMBAT_STATE_COMBAT;
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), static_cast<int32_t>(monster->id));
}

TEST_F(ThingCollisionTest, AHiddenBlockerCanStillBeClicked) {
    // Rubble hides behind the blocker standing in it; the player must still
    // click it to clear the way. Any other hidden item is not picked.
    struct Rubble : CObstructionItem {
        void GetBoundsCopy(CBoundingBox& out) override { out.SetExtents(990, 990, 0, 1010, 1010, 100); }
    };
    Rubble* rubble = Add<Rubble>(THING_TYPE_INTERACTIVE_ITEM, Vector3(1000, 1000, 0), 0.0f);
    rubble->isFigure = 0;
    rubble->visible = 0;
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), -1);
    rubble->blocking = 1;
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), static_cast<int32_t>(rubble->id));
}

TEST_F(ThingCollisionTest, SceneryEquipmentAndKeptThingsAreNeverPicked) {
    for (int32_t type : {THING_TYPE_SCENERY, THING_TYPE_EQUIPMENT, THING_TYPE_CACHE}) {
        SCOPED_TRACE(type);
        cRenderedThing* thing = Add(type, Vector3(1000, 1000, 0), -1.0f, true);
        EXPECT_EQ(registry().PickThing(EYE, DOWN, false), -1);
        registry().Remove(thing->id, true);
    }
    // Nor the figures that only look like things to click.
    cRenderedThing* ramp = Add(THING_TYPE_TREASURE, Vector3(1000, 1000, 0), -1.0f, true);
    ramp->figureTypeId = 186;
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), -1);
    ramp->figureTypeId = -1;
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), static_cast<int32_t>(ramp->id));
    // A ray that misses picks nothing.
    EXPECT_EQ(registry().PickThing(EYE, Vector3(1, 0, 0), false), -1);
}

TEST_F(ThingCollisionTest, AnAttackPrefersTheEnemyBehindAFriend) {
    CBrelActor* chooser = Add<CBrelActor>(THING_TYPE_PLAYER_CHARACTER, Vector3(500, 500, 0), 10.0f);
    registry().SelectById(static_cast<int32_t>(chooser->id));
    chooser->pendingAction = 0;
    cRenderedThing* friendly = Add(THING_TYPE_PLAYER_CHARACTER, Vector3(1000, 1000, 100), 10.0f, true);
    cRenderedThing* hostile = Add(THING_TYPE_MONSTER, Vector3(1000, 1000, 0), 10.0f, true);
    enemy_ = static_cast<int32_t>(hostile->id);
    EXPECT_EQ(registry().PickThing(EYE, DOWN, true), static_cast<int32_t>(hostile->id));
    // Without the preference the nearer one is taken.
    EXPECT_EQ(registry().PickThing(EYE, DOWN, false), static_cast<int32_t>(friendly->id));
    // The friend is the fallback when no enemy is hit.
    hostile->SetPosition(Vector3(900, 900, 0));
    hostile->InvalidateBounds();
    EXPECT_EQ(registry().PickThing(EYE, DOWN, true), static_cast<int32_t>(friendly->id));

    // Outside combat with no pending action friends are wanted.
    hostile->SetPosition(Vector3(1000, 1000, 150));
    hostile->InvalidateBounds();
    chooser->pendingAction = -1;
    EXPECT_EQ(registry().PickThing(EYE, DOWN, true), static_cast<int32_t>(friendly->id));
    game_.state.combatState = COMBAT_STATE_COMBAT;
    EXPECT_EQ(registry().PickThing(EYE, DOWN, true), static_cast<int32_t>(hostile->id));
    // Kinds 1 and 2 and above 6 want friends.
    for (int32_t action : {1, 2, 7}) {
        chooser->pendingAction = action;
        EXPECT_EQ(registry().PickThing(EYE, DOWN, true), static_cast<int32_t>(friendly->id)) << action;
    }
}

TEST_F(ThingCollisionTest, NothingBehindTheFloorIsPickedButCreatures) {
    ASSERT_TRUE(world_.GetLevel().Init(&world_));
    ASSERT_TRUE(testsupport::BuildCollisionMap({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1, *world_.GetCollisionMap()));
    const Vector3 eye(100, 100, 1000);
    cRenderedThing* buried = Add(THING_TYPE_INTERACTIVE_ITEM, Vector3(100, 100, -100), -1.0f, true);
    EXPECT_EQ(registry().PickThing(eye, DOWN, false), -1);
    buried->thingType = THING_TYPE_MONSTER;
    EXPECT_EQ(registry().PickThing(eye, DOWN, false), static_cast<int32_t>(buried->id));
    world_.GetLevel().Unload();
}

}  // namespace
