#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/cMessageManager.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CScene.h"
#include "rules/CBrelActor.h"
#include "rules/CObstructionItem.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/PathWorlds.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldDisplay.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "tools/forge/demo/DemoWorld.h"
#include "tools/forge/level/WmcWriter.h"
#include "world/CCameraman.h"
#include "world/CCollisionMap.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/FastSqrt.h"

namespace {

// The figure of the blocking creatures: a block 40 across and 80 high.
constexpr int32_t BLOCK_FIGURE = 22;
constexpr float EYE = 40.0f;

// Two watchers 200 apart on the x axis and the things a test puts between
// them, on a world whose level is initialised.
class LineOfSightTest : public testing::Test {
protected:
    void SetUp() override {
        BuildFastSqrtTables();
        scope.state.world = &world;
        ASSERT_TRUE(world.GetLevel().Init(&world));
        figuretest::WriteFigure("6mm/6mm.nat", figuretest::BlockFigure(20.0f, 80.0f));
        figuretest::WriteBank("6mm/6mm.cnb", {"6mmidle.nab"});
        from = Box(THING_TYPE_SCENERY, Vector3(0, 0, 0), 5.0f)->id;
        to = Box(THING_TYPE_SCENERY, Vector3(200, 0, 0), 5.0f)->id;
    }
    void TearDown() override { world.GetActorList().Clear(); }

    // A thing without a figure whose box is a block of the half-width and
    // height.
    template <class Thing = cRenderedThing>
    Thing* Box(int32_t type, const Vector3& at, float half, float height = 100.0f) {
        auto thing = std::make_unique<Thing>();
        thing->Create("box", type, nullptr, &world, at);
        thing->worldBox.SetExtents(at.x - half, at.y - half, at.z, at.x + half, at.y + half, at.z + height);
        thing->boundsValid = 1;
        Thing* raw = thing.get();
        EXPECT_TRUE(world.GetActorList().Add(std::move(thing)));
        return raw;
    }
    // A rules actor of the type shown as the block figure.
    template <class Actor = CBrelActor>
    Actor* Figure(int32_t type, const Vector3& at) {
        auto actor = std::make_unique<Actor>();
        EXPECT_TRUE(actor->Spawn("actor", type, BLOCK_FIGURE, &world, at));
        Actor* raw = actor.get();
        EXPECT_TRUE(world.GetActorList().Add(std::move(actor)));
        return raw;
    }
    uint8_t Sight(uint8_t includeActors, float eye = EYE, uint8_t levelOnly = 0) {
        return world.LineOfSight(static_cast<int32_t>(from), static_cast<int32_t>(to), includeActors, eye,
                                 levelOnly);
    }

    testsupport::TempDir dir{true};
    testsupport::GameStateScope scope;
    figuretest::RecordingTextures textures;
    CWorld world;
    ThingId from = 0;
    ThingId to = 0;
};

TEST_F(LineOfSightTest, NothingBetweenIsClearAndAMissingThingSeesNothing) {
    EXPECT_EQ(Sight(1), 1);
    EXPECT_EQ(world.LineOfSight(static_cast<int32_t>(from), 12345, 1, EYE, 0), 0);
    EXPECT_EQ(world.LineOfSight(0, static_cast<int32_t>(to), 1, EYE, 0), 0);
}

TEST_F(LineOfSightTest, ActorsBlockOnlyWhenIncludedAndTheirBonesAreMet) {
    CBrelActor* creature = Figure(THING_TYPE_CREATURE, Vector3(100, 0, 0));
    EXPECT_EQ(Sight(0), 1);
    EXPECT_EQ(Sight(1), 0);
    // Above the bones (which end at 80) the line is clear.
    EXPECT_EQ(Sight(1, 90.0f), 1);
    // A dead player character never blocks.
    creature->thingType = THING_TYPE_PLAYER_CHARACTER;
    creature->hitPoints = 0;
    EXPECT_EQ(Sight(1), 1);
    creature->tempHitPoints = 1;
    EXPECT_EQ(Sight(1), 0);
}

TEST_F(LineOfSightTest, TheFirstBoxMetDecidesEvenWhenItsBonesAreMissed) {
    // The creature's box reaches over the sight line, its bones do not; a
    // solid block later in the registry (a thing of a later type) is not
    // looked at.
    CBrelActor* creature = Figure(THING_TYPE_CREATURE, Vector3(80, 0, 0));
    creature->worldBox.SetExtents(60, -20, 0, 100, 20, 200);
    creature->boundsValid = 1;
    Box(THING_TYPE_INTERACTIVE_ITEM, Vector3(150, 0, 0), 10.0f, 200.0f);
    EXPECT_EQ(Sight(1, 120.0f), 1);
    // Without the creature the block stands in the way.
    creature->collides = 0;
    EXPECT_EQ(Sight(1, 120.0f), 0);
}

TEST_F(LineOfSightTest, ThingsThatNeverBlock) {
    cRenderedThing* thing = Box(THING_TYPE_SCENERY, Vector3(100, 0, 0), 10.0f);
    EXPECT_EQ(Sight(0), 0);  // a box without a figure blocks
    struct Case {
        int32_t type;
        int32_t figure;
        uint8_t collides;
        uint8_t clear;
    };
    const Case cases[] = {
        {THING_TYPE_EQUIPMENT, 1, 1, 1}, {THING_TYPE_TREASURE, 1, 1, 1}, {THING_TYPE_CACHE, 1, 1, 1},
        {THING_TYPE_SCENERY, 72, 1, 1},  {THING_TYPE_SCENERY, 77, 1, 1}, {THING_TYPE_SCENERY, 78, 1, 1},
        {THING_TYPE_SCENERY, 79, 1, 1},  {THING_TYPE_SCENERY, 115, 1, 1}, {THING_TYPE_SCENERY, 1, 0, 1},
        {THING_TYPE_SCENERY, 76, 1, 0},  {THING_TYPE_SCENERY, 116, 1, 0},
    };
    for (const Case& c : cases) {
        thing->thingType = c.type;
        thing->figureTypeId = c.figure;
        thing->collides = c.collides;
        EXPECT_EQ(Sight(1), c.clear) << c.type << " " << c.figure;
    }
}

TEST_F(LineOfSightTest, WithTheLevelOnlyByteOnlyTheCollisionMapCounts) {
    Box(THING_TYPE_SCENERY, Vector3(100, 0, 0), 10.0f);
    EXPECT_EQ(Sight(0, EYE, 1), 1);
    // A wall across x 100 from the floor up.
    forge::WmcDesc unit = testsupport::OpenGroundUnit();
    forge::AddWallX(unit, 100.0f, -300.0f, 300.0f, 0.0f, 200.0f);
    ASSERT_TRUE(testsupport::BuildCollisionMap({{"level", unit}}, "1 level 0 0 0", 0, *world.GetCollisionMap()));
    EXPECT_EQ(Sight(0, EYE, 1), 0);
    const int32_t id = static_cast<int32_t>(from);
    EXPECT_EQ(world.LineOfSightFromPoint(id, Vector3(0, 0, EYE), Vector3(150, 0, EYE), 0), 0);
    EXPECT_EQ(world.LineOfSightFromPoint(id, Vector3(0, 0, EYE), Vector3(80, 0, EYE), 0), 1);
    // The thing skipped is the only one passed over.
    EXPECT_EQ(world.LineOfSightFromPoint(-1, Vector3(0, 0, EYE), Vector3(80, 0, EYE), 0), 0);
}

TEST_F(LineOfSightTest, AnOpenDoorBesideTheSourceDoorDoesNotBlock) {
    world.GetActorList().Clear();
    auto* door = Box<CObstructionItem>(THING_TYPE_INTERACTIVE_ITEM, Vector3(0, 0, 0), 5.0f);
    auto* other = Box<CObstructionItem>(THING_TYPE_INTERACTIVE_ITEM, Vector3(150, 0, 0), 10.0f);
    auto* target = Box(THING_TYPE_SCENERY, Vector3(200, 0, 0), 5.0f);
    from = door->id;
    to = target->id;
    // A closed door (state 0) without a figure stands in the way.
    other->isFigure = 0;
    EXPECT_EQ(Sight(0), 0);
    for (CObstructionItem* item : {door, other}) {
        item->isFigure = 0;
        item->secondAction = 1;
    }
    // From an open door, another open door within 120 of the target does
    // not block.
    EXPECT_EQ(Sight(0), 1);
    door->secondAction = 0;
    EXPECT_EQ(Sight(0), 0);
}

TEST_F(LineOfSightTest, ToAPointTheThingsBoundsAndActorsDecide) {
    // The point lies short of the watcher at 200.
    CBrelActor* creature = Figure(THING_TYPE_MONSTER, Vector3(100, 0, 0));
    const int32_t id = static_cast<int32_t>(from);
    EXPECT_EQ(world.LineOfSightToPoint(id, 180, 0, 0, 0, 0, EYE), 1);
    // With actors included a figure of an actor blocks at once.
    EXPECT_EQ(world.LineOfSightToPoint(id, 180, 0, 0, 0, 1, EYE), 0);
    EXPECT_EQ(world.LineOfSightToPoint(id, 180, 0, 0, 0, 1, 150.0f), 1);
    // An item's bones block; a door open with its state at 16 is seen
    // through.
    world.GetActorList().Remove(creature->id, true);
    auto* item = Figure<cItem>(THING_TYPE_INTERACTIVE_ITEM, Vector3(140, 0, 0));
    EXPECT_EQ(world.LineOfSightToPoint(id, 180, 0, 0, 0, 0, EYE), 0);
    item->state = 16;
    EXPECT_EQ(world.LineOfSightToPoint(id, 180, 0, 0, 0, 0, EYE), 0);
    item->interactiveType = INTERACTIVE_ITEM_OBSTRUCTION;
    EXPECT_EQ(world.LineOfSightToPoint(id, 180, 0, 0, 0, 0, EYE), 1);
    item->state = 15;
    EXPECT_EQ(world.LineOfSightToPoint(id, 180, 0, 0, 0, 0, EYE), 0);
    EXPECT_EQ(world.LineOfSightToPoint(999, 180, 0, 0, 0, 0, EYE), 0);
}

TEST(WalkThingToTest, AWalkToATreasurePileStopsTwelveShortAndTwoUp) {
    testsupport::PathWorld world;
    ASSERT_TRUE(world.BuildLevel(testsupport::OpenGroundUnit()));
    cMessageManager queue;
    SetMessageManager(&queue);
    world.State().runMode = 1;
    CBrelActor* mover = world.AddActor(THING_TYPE_MONSTER, Vector3(0, 0, 0), 10.0f);
    CBrelActor* pile = world.AddActor(THING_TYPE_TREASURE, Vector3(0, 100, 0), 10.0f);
    CWorld& w = world.World();
    const int32_t moverId = static_cast<int32_t>(mover->id);
    const int32_t pileId = static_cast<int32_t>(pile->id);
    ASSERT_TRUE(w.WalkThingTo(moverId, pileId, 60));
    sGameMessage message;
    ASSERT_EQ(queue.GetMessage(message, ADDRESS_GAME_MASTER, 0), GAMEMESSAGE_MOVE_TO);
    EXPECT_EQ(message.senderType, ADDRESS_THING);
    EXPECT_EQ(message.senderId, moverId);
    EXPECT_EQ(message.p1, 0);
    EXPECT_EQ(message.p2, 88);
    EXPECT_EQ(message.p3, 2);
    EXPECT_EQ(message.p4, 1);
    EXPECT_EQ(message.p5, pileId);
    // Any other target is walked to where it stands.
    pile->thingType = THING_TYPE_MONSTER;
    ASSERT_TRUE(w.WalkThingTo(moverId, pileId, 60));
    ASSERT_EQ(queue.GetMessage(message, ADDRESS_GAME_MASTER, 0), GAMEMESSAGE_MOVE_TO);
    EXPECT_EQ(message.p2, 100);
    EXPECT_EQ(message.p3, 2);
    EXPECT_FALSE(w.WalkThingTo(moverId, 4242, 60));
    EXPECT_EQ(queue.GetCount(), 0);
    SetMessageManager(nullptr);
}

TEST(WalkThingToTest, APartyMovingAsAGroupPlansThroughItsLeader) {
    testsupport::PathWorld world;
    ASSERT_TRUE(world.BuildLevel(testsupport::OpenGroundUnit()));
    cMessageManager queue;
    SetMessageManager(&queue);
    CBrelActor* hero = world.AddActor(THING_TYPE_PLAYER_CHARACTER, Vector3(0, 0, 0), 10.0f);
    CBrelActor* beast = world.AddActor(THING_TYPE_MONSTER, Vector3(50, 0, 0), 10.0f);
    CBrelActor* chest = world.AddActor(THING_TYPE_TREASURE, Vector3(0, 100, 0), 10.0f);
    CWorld& w = world.World();
    cGroup& group = w.GetGroup();
    // The group's leader has left the level: the group plans no way.
    group.SetLeader(4242);
    const int32_t heroId = static_cast<int32_t>(hero->id);
    const int32_t beastId = static_cast<int32_t>(beast->id);
    const int32_t chestId = static_cast<int32_t>(chest->id);
    struct Case {
        bool groupMode;
        int32_t mover;
        bool walks;
    };
    const Case cases[] = {{false, heroId, true}, {true, heroId, false}, {true, beastId, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mover * 2 + (c.groupMode ? 1 : 0));
        group.SetActive(c.groupMode);
        EXPECT_EQ(w.WalkThingTo(c.mover, chestId, 60), c.walks);
        sGameMessage message;
        EXPECT_EQ(queue.GetMessage(message, ADDRESS_GAME_MASTER, 0), c.walks ? GAMEMESSAGE_MOVE_TO : 0);
    }
    // With the character leading, the group's plan takes it there.
    group.SetLeader(heroId);
    group.SetActive(true);
    EXPECT_TRUE(w.WalkThingTo(heroId, chestId, 60));
    group.SetActive(false);
    SetMessageManager(nullptr);
}

// A camera 1000 above (300, 200) looking straight down, x to the right of
// the screen and y up it.
class ScreenTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(forge::WriteDemoWorld(dir.Path()));
        scope.state.world = &world;
        ASSERT_TRUE(world.Init());
        const float local[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 300, 200, 1000, 1};
        camera.SetLocalMatrix(local);
        camera.fieldOfView = 1.0f;
        camera.nearPlane = 10.0f;
        camera.farPlane = 5000.0f;
        camera.UpdateProjection();
    }

    testsupport::TempDir dir{true};
    testsupport::WorldDisplay display;
    testsupport::GameStateScope scope;
    CWorld world;
    CCamera camera;
};

TEST_F(ScreenTest, WithoutACameraTheRayStaysAndTheGroundIsTheOrigin) {
    Vector3 ray[2] = {Vector3(1, 2, 3), Vector3(4, 5, 6)};
    world.ScreenToRay(400, 300, ray);
    EXPECT_EQ(ray[0], Vector3(1, 2, 3));
    EXPECT_EQ(ray[1], Vector3(4, 5, 6));
    Vector3 ground(9, 9, 9);
    world.ScreenToGround(ground, 10, 10);
    EXPECT_EQ(ground, Vector3(0, 0, 0));
    world.screenMatrix[3].x = 7.0f;
    world.UpdateVisibleArea();
    EXPECT_EQ(world.screenMatrix[3].x, 7.0f);
}

TEST_F(ScreenTest, TheGroundUnderAPixelComesBackToThatPixel) {
    // A perspective camera sees the point under it at the screen's centre.
    world.GetCameraman()->SetCamera(&camera);
    world.UpdateVisibleArea();
    Vector3 centre;
    world.ScreenToGround(centre, 400, 300);
    EXPECT_NEAR(centre.x, 300.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 200.0f, 1e-2f);
    // The view-window camera the levels use maps screen and ground both ways.
    {
        const uint32_t kind = 1;
        camera.cameraWord = kind;
        world.UpdateVisibleArea();
        Vector3 ground;
        world.ScreenToGround(ground, 400, 300);
        EXPECT_NEAR(ground.x, 300.0f, 1e-2f) << kind;
        EXPECT_NEAR(ground.y, 200.0f, 1e-2f) << kind;
        EXPECT_NEAR(ground.z, 0.0f, 1e-3f) << kind;
        for (const auto& [x, y] : {std::pair{100, 50}, std::pair{700, 580}, std::pair{400, 10}}) {
            world.ScreenToGround(ground, x, y);
            Vector3 view;
            world.WorldToView(ground, view);
            EXPECT_NEAR(view.x, static_cast<float>(x), 1e-2f) << kind << " " << x;
            EXPECT_NEAR(view.y, static_cast<float>(y), 1e-2f) << kind << " " << y;
        }
        // Screen x grows along world x, screen y downward along world -y.
        world.ScreenToGround(ground, 500, 400);
        EXPECT_GT(ground.x, 300.0f);
        EXPECT_LT(ground.y, 200.0f);
    }
}

TEST_F(ScreenTest, ThingsOnScreenAreThoseWhoseViewBoxesOverlapTheDisplay) {
    auto add = [&](float minX, float minY, float maxX, float maxY) {
        auto thing = std::make_unique<cRenderedThing>();
        thing->viewBox.SetExtents(minX, minY, 0.0f, maxX, maxY, 1.0f);
        cRenderedThing* raw = thing.get();
        EXPECT_TRUE(world.GetActorList().Add(std::move(thing)));
        return raw;
    };
    cRenderedThing* acrossLeft = add(-30, 100, 20, 200);
    cRenderedThing* right = add(801, 100, 900, 200);
    cRenderedThing* left = add(-100, 100, -10, 150);
    cRenderedThing* hidden = add(-100, 100, -10, 150);
    hidden->visible = 0;
    hidden->offScreen = 7;
    world.UpdateScreenBounds();
    EXPECT_EQ(acrossLeft->offScreen, 0);
    EXPECT_EQ(right->offScreen, 1);
    EXPECT_EQ(left->offScreen, 1);
    EXPECT_EQ(hidden->offScreen, 7);
    // A projected shadow as long as the box is high reaches onto the screen.
    scope.state.shadowDetail = 2;
    world.UpdateScreenBounds();
    EXPECT_EQ(left->offScreen, 0);
    left->castsShadow = 0;
    world.UpdateScreenBounds();
    EXPECT_EQ(left->offScreen, 1);
    world.GetActorList().Clear();
}

}  // namespace
