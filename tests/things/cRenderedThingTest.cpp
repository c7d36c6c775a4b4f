/*
 * Covers what cRenderedThing does apart from drawing: holding a model, placement and bounds,
 * collision radius, tint, pulse, foot height, floating text and texture animations. The things
 * reach the model cache and the server flag through a RecordingServices object, which also notes
 * each model loaded and given back. Time comes from a test clock and files from a scratch folder,
 * so results do not depend on the machine. Because a thing gives its model back when it is
 * destroyed, the services have to outlive it in each test.
 */
#include "things/cRenderedThing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/SystemTime.h"
#include "core/math/Vector3.h"
#include "engine/scene/CModelCache.h"
#include "platform/time/TestClock.h"
#include "rules/CEquipment.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MeshModels.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/TempDir.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "engine/scene/CMesh.h"
#include "engine/textures/CTextureAnimSet.h"
#include "tools/forge/scene/WsmWriter.h"
#include "tools/forge/textures/AnmWriter.h"
#include "ui/cInterfaceManager.h"
#include "world/CWorld.h"

namespace {

using testsupport::RecordingServices;

// Loads models through a real model cache in a scratch folder.
struct ModelFixture {
    // The constructor body runs after all the members exist, so the scratch folder is there when
    // the model is written. On the way out the services go first, then the cache, then the folder.
    // A thing declared after the fixture is destroyed before it and can still give its model back.
    ModelFixture() {
        services.modelCache = &cache;
        EXPECT_TRUE(forge::WriteWsm("data/wsm/crate.wsm", testsupport::CrateModel()));
    }
    testsupport::TempDir dir{true};
    CModelCache cache;
    RecordingServices services;
};

void ExpectVector(const Vector3& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x, x, 1e-5f);
    EXPECT_NEAR(actual.y, y, 1e-5f);
    EXPECT_NEAR(actual.z, z, 1e-5f);
}

TEST(cRenderedThingTest, LoadsItsModelThroughTheServicesAndGivesItBackOnce) {
    RecordingServices services;
    services.nextModelId = 7;
    {
        cRenderedThing thing;
        ASSERT_TRUE(thing.Create("chest", THING_TYPE_TREASURE, "chest.wsm", nullptr, Vector3(1, 2, 3)));
        EXPECT_EQ(thing.modelId, 7);
        ASSERT_EQ(services.loaded.size(), 1u);
        EXPECT_EQ(services.loaded[0], "chest.wsm");
        EXPECT_TRUE(services.released.empty());
    }
    // The inner block has ended the thing's life, so this is the release made by its destructor.
    // Exactly one entry means that the model was not given back twice.
    ASSERT_EQ(services.released.size(), 1u);
    EXPECT_EQ(services.released[0], 7);
}

TEST(cRenderedThingTest, HoldsNoModelWhenNoneCanBeLoaded) {
    struct Case {
        const char* what;
        bool installed;
        bool hasModelCache;
        const char* modelFile;
        int32_t loadedId;
        size_t loads;
    };
    const Case cases[] = {
        {"no system object", false, true, "rock.wsm", 5, 0},
        {"no model cache", true, false, "rock.wsm", 5, 0},
        {"no model file", true, true, nullptr, 5, 0},
        {"the model cannot be loaded", true, true, "rock.wsm", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<RecordingServices> installed;
        if (c.installed) {
            installed = std::make_unique<RecordingServices>();
            installed->hasModelCache = c.hasModelCache;
            installed->nextModelId = c.loadedId;
        }
        auto thing = std::make_unique<cRenderedThing>();
        // Create succeeds even without a model: the thing exists, with model id 0 and a radius of
        // 0.
        ASSERT_TRUE(thing->Create("rock", THING_TYPE_SCENERY, c.modelFile, nullptr, Vector3(0, 0, 0)));
        EXPECT_EQ(thing->modelId, 0);
        EXPECT_EQ(thing->ComputeModelRadius(), 0.0f);
        // Destroyed while the services are still there to record it, so giving back id 0 would be
        // noticed below.
        thing.reset();
        if (installed) {
            EXPECT_EQ(installed->loaded.size(), c.loads);
            EXPECT_TRUE(installed->released.empty());
        }
    }
}

TEST(cRenderedThingTest, ThingsWithoutAFigureAnswerTheBaseDefaults) {
    cRenderedThing scenery;
    CEquipment equipment;
    equipment.SetOwnerId(200000001);
    cAnimatingThing figure;
    struct Case {
        const char* what;
        cRenderedThing* thing;
        int32_t hasFigure;
        int32_t ownerId;
        // An equipment object writes a save record of its own, which needs
        // a file.
        bool savesWithoutFile;
    };
    const Case cases[] = {
        {"scenery", &scenery, 0, -1, true},
        {"equipment", &equipment, 0, 200000001, false},
        {"animating thing", &figure, 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.thing->HasFigure(), c.hasFigure);
        EXPECT_EQ(c.thing->GetOwnerId(), c.ownerId);
        EXPECT_FALSE(c.thing->IsDown());
        EXPECT_FALSE(c.thing->IsNonBlocking());
        EXPECT_FALSE(c.thing->BlocksPathNodes());
        // Without a file the base has nothing to write and reports success, whereas equipment
        // reports failure.
        EXPECT_EQ(c.thing->SaveFile(nullptr), c.savesWithoutFile);
        EXPECT_TRUE(c.thing->LoadFile(nullptr, nullptr));
        EXPECT_EQ(c.thing->SetLightingMode(3), 3);
        EXPECT_EQ(c.thing->lightingMode, 3);
    }
}

TEST(cRenderedThingTest, ConstructionGivesTheRecordedInitialValues) {
    cRenderedThing thing;
    EXPECT_EQ(thing.id, 0u);
    EXPECT_EQ(thing.lightingMode, LIGHTING_LIT);
    EXPECT_EQ(thing.alpha, 1.0f);
    EXPECT_EQ(thing.visible, 1);
    EXPECT_EQ(thing.collides, 1);
    EXPECT_EQ(thing.collisionRadius, 0.0f);
    EXPECT_EQ(thing.figureTypeId, -1);
    EXPECT_EQ(thing.tag, -1);
    EXPECT_EQ(thing.figureRefresh, 1);
    EXPECT_EQ(thing.packedTint, 0xFFFFFFFFu);
    EXPECT_EQ(thing.authority, 1);
    // The box starts out stale and is computed when it is first asked for.
    EXPECT_FALSE(thing.AreBoundsValid());
}

TEST(cRenderedThingTest, AuthorityBelongsToTheServerOfANetworkGame) {
    testsupport::GameStateScope game;
    game.state.networkGame = 1;
    RecordingServices services;
    // The authority is settled during construction, so each check builds a new thing. In a network
    // game it is 0 unless the services say that this is the server.
    EXPECT_EQ(cRenderedThing().authority, 0);
    services.server = true;
    EXPECT_EQ(cRenderedThing().authority, 1);
}

TEST(cRenderedThingTest, SetForwardPutsTheFacingInTheSecondRow) {
    cRenderedThing thing;
    // The vector is brought to length 1, so (2, 0, 0) becomes (1, 0, 0). The facing is what
    // GetUpVector returns, while GetForwardVector gives the vertical (0, 0, 1). GetRightVector is
    // the cross product of the two in that order, (0, -1, 0).
    thing.SetForward(Vector3(2, 0, 0));
    Vector3 v;
    ExpectVector(thing.GetUpVector(v), 1, 0, 0);
    ExpectVector(thing.GetForwardVector(v), 0, 0, 1);
    ExpectVector(thing.GetRightVector(v), 0, -1, 0);
    thing.SetPosition(Vector3(5, 6, 7));
    Matrix4 placement;
    thing.GetPlacement(placement);
    // The rows of the placement are the right vector, the facing, the vertical and the position,
    // the last with w = 1. Code that swaps the second and third rows would lay the thing on its
    // side.
    EXPECT_EQ(placement[0].y, -1.0f);
    EXPECT_EQ(placement[1].x, 1.0f);
    EXPECT_EQ(placement[2].z, 1.0f);
    EXPECT_EQ(placement[3].x, 5.0f);
    EXPECT_EQ(placement[3].w, 1.0f);

    // A matrix laid out the same way places the thing again.
    cRenderedThing copy;
    copy.SetTransform(placement);
    Matrix4 again;
    copy.GetPlacement(again);
    // Compared without a tolerance: the matrix must come back exactly as it was given.
    EXPECT_EQ(again, placement);

    // The figure-bearing class keeps the world's up whatever it is told.
    cAnimatingThing figure;
    figure.SetForward(Vector3(1, 0, 0));
    ExpectVector(figure.GetUpVector(v), 0, 0, 1);
}

TEST(cRenderedThingTest, SetPositionKeepsThePreviousPosition) {
    cRenderedThing thing;
    thing.SetPosition(Vector3(1, 2, 3));
    // Each call first moves the current position into the previous one. Only one step is kept, so
    // whatever was there before (1, 2, 3) is lost.
    thing.SetPosition(Vector3(4, 5, 6));
    Vector3 now;
    thing.GetPosition(now);
    ExpectVector(now, 4, 5, 6);
    ExpectVector(thing.GetPreviousPosition(), 1, 2, 3);
    ExpectVector(thing.GetVisualPosition(now), 4, 5, 6);
}

TEST(cRenderedThingTest, BoundsFollowThePlacementLazily) {
    ModelFixture fixture;
    cRenderedThing thing;
    ASSERT_TRUE(thing.Create("crate", THING_TYPE_SCENERY, "crate.wsm", nullptr, Vector3(100, 200, 10)));
    ASSERT_NE(thing.modelId, 0);
    EXPECT_FALSE(thing.AreBoundsValid());
    // The first height asked for computes the box. The crate is 30 high and stands at z = 10, so
    // its top is 40, its bottom 10 and its centre 25.
    EXPECT_FLOAT_EQ(thing.GetTopHeight(), 40.0f);
    EXPECT_FLOAT_EQ(thing.GetBottomHeight(), 10.0f);
    EXPECT_FLOAT_EQ(thing.GetCentreHeight(), 25.0f);
    EXPECT_TRUE(thing.AreBoundsValid());
    Vector3 minimum;
    Vector3 maximum;
    thing.GetExtents(minimum, maximum);
    // The footprint of 30 by 20 each way is added to the position: 100 - 30 = 70 and 200 - 20 =
    // 180 at the low corner.
    ExpectVector(minimum, 70, 180, 10);
    ExpectVector(maximum, 130, 220, 40);
    EXPECT_FLOAT_EQ(thing.ComputeModelRadius(), 30.0f);

    // Moving does not refresh the box; the update marks it stale.
    thing.SetPosition(Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(thing.GetTopHeight(), 40.0f);
    thing.Update(16.0f);
    EXPECT_FALSE(thing.AreBoundsValid());
    // The crate now stands at 0, so the recomputed top is 0 + 30. A height read between a move and
    // the next Update still belongs to the old place.
    EXPECT_FLOAT_EQ(thing.GetTopHeight(), 30.0f);

    CBoundingBox grown;
    EXPECT_TRUE(thing.GetExpandedBounds(grown, 5.0f));
    // The box's GetExtents takes the maximum first, the reverse of the thing's own GetExtents
    // above. Both arguments have the same type, so the compiler does not notice a swap.
    grown.GetExtents(maximum, minimum);
    ExpectVector(minimum, -35, -25, -5);
    ExpectVector(maximum, 35, 25, 35);
}

TEST(cRenderedThingTest, CreateTurnsTheSilhouetteOffButForCharactersMonstersAndTreasure) {
    RecordingServices services;
    // The loop includes THING_TYPE_CACHE itself. A type numbered after it would not be covered
    // until the bound is raised.
    for (int32_t type = 0; type <= THING_TYPE_CACHE; ++type) {
        SCOPED_TRACE(type);
        cRenderedThing thing;
        thing.Create("thing", type, "x.wsm", nullptr, Vector3(0, 0, 12));
        const bool keeps = type == THING_TYPE_PLAYER_CHARACTER || type == THING_TYPE_MONSTER ||
                           type == THING_TYPE_TREASURE;
        EXPECT_EQ(thing.silhouette, keeps ? 1 : 0);
        EXPECT_EQ(thing.thingType, type);
        // Create also takes the ground height from the z of the position.
        EXPECT_EQ(thing.groundHeight, 12.0f);
        EXPECT_STREQ(thing.GetKindName(), "thing");
    }
}

TEST(cRenderedThingTest, CollisionRadiusComesFromTheFigureTypeTable) {
    ModelFixture fixture;
    // A barrel's record asks for the radius of its model.
    ASSERT_TRUE(forge::WriteWsm("data/anims/objects/barrel.nat", testsupport::CrateModel()));
    testsupport::LogCapture log;
    struct Case {
        const char* what;
        int32_t figureType;
        bool spawns;
        float radius;
    };
    const Case cases[] = {
        {"a box collider keeps -1", 67, true, -1.0f},
        {"-2 is computed from the model", 80, true, 30.0f},
        {"a plain radius", 7, true, 24.0f},
        {"an id the table does not hold", 400, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        cRenderedThing thing;
        // A value that none of the cases gives, so the result must have been set by Spawn. The
        // unknown id shows that a failed Spawn also replaces it, with 0.
        thing.collisionRadius = 99.0f;
        EXPECT_EQ(thing.Spawn("thing", THING_TYPE_SCENERY, c.figureType, nullptr, Vector3(0, 0, 0)), c.spawns);
        EXPECT_FLOAT_EQ(thing.collisionRadius, c.radius);
        // The log is cleared for each case, so the message belongs to this Spawn. It appears only
        // where the record holds -2 and the radius has to be taken from the model.
        EXPECT_EQ(log.Contains("lookUp -2.000000"), c.figureType == 80);
    }

    cRenderedThing scenery;
    // The argument is a figure type id and not a radius: 67 looks up the record holding -1, and a
    // negative id gives 0.
    scenery.SetCollisionRadius(0);
    EXPECT_EQ(scenery.collisionRadius, 0.0f);
    scenery.SetCollisionRadius(67);
    EXPECT_EQ(scenery.collisionRadius, -1.0f);
    scenery.SetCollisionRadius(-3);
    EXPECT_EQ(scenery.collisionRadius, 0.0f);
}

TEST(cRenderedThingTest, RestoredTintIsRoundedDownToWholeSteps) {
    cRenderedThing thing;
    thing.tint = ColorValue{0.5f, 0.3f, 1.0f, 0.0f};
    thing.lightingMode = LIGHTING_TINT;
    thing.SaveTint();
    // Packed as alpha, red, green and blue from the highest byte down. Alpha 0.5 x 255 = 127.5
    // becomes 0x7F and red 0.3 x 255 = 76.5 becomes 0x4C.
    EXPECT_EQ(thing.packedTint, 0x7F4CFF00u);
    // Both the tint and the mode are changed in between, so that the values checked below can only
    // come from RestoreTint.
    thing.tint = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    thing.SetLightingMode(LIGHTING_FLAT);
    thing.RestoreTint();
    EXPECT_EQ(thing.lightingMode, LIGHTING_TINT);
    // The fraction lost in packing does not return: 0.5 comes back as 127 / 255, about 0.498.
    EXPECT_FLOAT_EQ(thing.tint.a, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(thing.tint.r, 76.0f / 255.0f);
    EXPECT_FLOAT_EQ(thing.tint.g, 1.0f);
    EXPECT_FLOAT_EQ(thing.tint.b, 0.0f);
}

TEST(cRenderedThingTest, PulseScaleStaysBetweenOneAndOnePointTwo) {
    platform::ScopedTestClock clock;
    cRenderedThing thing;
    thing.pulseOn = 1;
    float lowest = 2.0f;
    float highest = 0.0f;
    for (uint32_t t = 0; t < 4000; t += 7) {
        clock->Set(t);
        StampSystemTime();
        // Update takes the pulse from the stamped system time, so the clock is set and stamped
        // first. The elapsed time passed in matches the step of the loop.
        thing.Update(7.0f);
        lowest = std::min(lowest, thing.pulseScale);
        highest = std::max(highest, thing.pulseScale);
    }
    EXPECT_GE(lowest, 1.0f);
    EXPECT_LE(highest, 1.2f);
    // Staying within the range is not enough, since a constant scale would do that too. The
    // samples must also come within 0.001 of each end.
    EXPECT_LT(lowest, 1.001f);
    EXPECT_GT(highest, 1.199f);

    thing.pulseOn = 0;
    thing.pulseScale = 1.0f;
    thing.Update(7.0f);
    EXPECT_EQ(thing.pulseScale, 1.0f);

    // The destination marker of half-size 15 pulses between 15 and 18, also
    // where the clock wraps.
    for (uint32_t t : {0u, 392u, 1178u, 0xFFFFFFFFu, 0x80000000u}) {
        // The times include 0x80000000, the first that does not fit a signed 32-bit number, and
        // 0xFFFFFFFF, the last before the clock returns to 0.
        const float halfSize = 15.0f * cRenderedThing::PulseScaleAt(t);
        EXPECT_GE(halfSize, 15.0f) << t;
        EXPECT_LE(halfSize, 18.0f) << t;
    }
}

TEST(cRenderedThingTest, FootHeightFollowsTheChainOfCarriers) {
    cActorList registry;
    auto owner = std::make_unique<cRenderedThing>();
    owner->thingType = THING_TYPE_PLAYER_CHARACTER;
    owner->SetPosition(Vector3(0, 0, 50));
    owner->SetGroundHeight(12.0f);
    // The list takes over each object, so a plain pointer is kept for the checks. It stays usable
    // as long as the registry holds the object.
    cRenderedThing* character = owner.get();
    ASSERT_TRUE(registry.Add(std::move(owner)));
    auto bag = std::make_unique<CEquipment>();
    bag->SetPosition(Vector3(0, 0, 70));
    // A newly built thing has id 0, so the id is read after the thing has been added to the list.
    bag->SetOwnerId(static_cast<int32_t>(character->id));
    CEquipment* carried = bag.get();
    ASSERT_TRUE(registry.Add(std::move(bag)));
    auto ring = std::make_unique<CEquipment>();
    ring->SetPosition(Vector3(0, 0, 90));
    ring->SetOwnerId(static_cast<int32_t>(carried->id));
    CEquipment* inBag = ring.get();
    ASSERT_TRUE(registry.Add(std::move(ring)));

    EXPECT_EQ(character->GetFootHeight(), 12.0f);
    // The walk goes from the ring to the bag to the character, and a player character answers with
    // its ground height of 12 instead of its own z of 50.
    EXPECT_EQ(inBag->GetFootHeight(), 12.0f);
    // A carrier that is gone: the last equipment object reached.
    carried->SetOwnerId(12345);
    // No actor has the id 12345, so the walk stops at the bag and gives the bag's own z.
    EXPECT_EQ(inBag->GetFootHeight(), 70.0f);
    // Two objects carrying each other end the walk instead of looping.
    carried->SetOwnerId(static_cast<int32_t>(inBag->id));
    const float foot = inBag->GetFootHeight();
    // Which of the two it stops at depends on how many steps the walk takes, so either height is
    // accepted. What counts is that the call returns.
    EXPECT_TRUE(foot == 70.0f || foot == 90.0f);
    // Scenery stands at its own height.
    cRenderedThing rock;
    rock.SetPosition(Vector3(0, 0, 33));
    rock.SetGroundHeight(1.0f);
    EXPECT_EQ(rock.GetFootHeight(), 33.0f);
}

// Records the messages shown.
class RecordingInterface final : public cInterfaceManager {
public:
    struct Shown {
        std::string text;
        int32_t x, y;
        float life, red, green, blue;
        bool first, second;
    };
    // Only records the call. The first and second flags are kept as they arrive, so a test can
    // check each by itself.
    int32_t ShowMessage(const char* text, int32_t x, int32_t y, float life, float red, float green, float blue,
                        bool first, bool second) override {
        shown.push_back({text, x, y, life, red, green, blue, first, second});
        return -1;
    }
    std::vector<Shown> shown;
};

TEST(cRenderedThingTest, FloatingTextStandsAboveTheThingAndIsPlainOnlyInWhite) {
    testsupport::GameStateScope game;
    CWorld world;
    game.state.world = &world;
    // The screen matrix moves points by (100, 50) and drops z.
    world.screenMatrix.Identity();
    world.screenMatrix[2] = Vector4(0, 0, 0, 0);
    world.screenMatrix[3] = Vector4(100, 50, 0, 1);
    RecordingInterface interface;
    // Constructing the recorder makes it the current interface manager. If that had not happened
    // the messages would go elsewhere, so the test stops here.
    ASSERT_EQ(GetInterfaceManager(), &interface);
    cRenderedThing thing;
    thing.SetPosition(Vector3(10.7f, 20.2f, 5.0f));
    struct Case {
        int32_t red, green, blue;
        bool first;
    };
    // White is the one colour that leaves the first flag false; a single step less in blue already
    // sets it.
    for (const Case& c : {Case{255, 255, 255, false}, Case{255, 255, 254, true}, Case{0, 0, 0, true}}) {
        interface.shown.clear();
        thing.ShowFloatingText("Ouch", c.red, c.green, c.blue, true);
        ASSERT_EQ(interface.shown.size(), 1u);
        const RecordingInterface::Shown& shown = interface.shown[0];
        EXPECT_EQ(shown.text, "Ouch");
        // The matrix takes (10.7, 20.2) to (110.7, 70.2), and the fractions are dropped, giving
        // 110 and 70.
        EXPECT_EQ(shown.x, 110);
        EXPECT_EQ(shown.y, 70);
        EXPECT_EQ(shown.life, 1000.0f);
        // The colour parts arrive in the range 0 to 255, not scaled down to 0 to 1.
        EXPECT_EQ(shown.blue, static_cast<float>(c.blue));
        EXPECT_EQ(shown.first, c.first);
        EXPECT_TRUE(shown.second);
    }
    game.state.world = nullptr;
}

TEST(cRenderedThingTest, TextureAnimationsStepAndRetextureTheModel) {
    ModelFixture fixture;
    ASSERT_TRUE(forge::WriteWsm("data/wsm/torch.wsm", testsupport::SquareModel("wall", 0.0f)));
    ASSERT_TRUE(forge::WriteAnm("data/anm/torch.anm", {"flame1", "flame2"}, {{"a", 0, 100}, {"b", 1, 80}}));
    cRenderedThing torch;
    ASSERT_TRUE(torch.Create("torch", THING_TYPE_SCENERY, "torch.wsm", nullptr, Vector3(0, 0, 0)));
    testsupport::LogCapture log;
    EXPECT_FALSE(torch.LoadTextureAnimSet("missing.anm"));
    EXPECT_EQ(torch.GetTextureAnimSet(), nullptr);
    // Rebinding without an animation set is no failure.
    EXPECT_TRUE(torch.RebindTextureAnims());

    ASSERT_TRUE(torch.LoadTextureAnimSet("torch.anm"));
    ASSERT_NE(torch.GetTextureAnimSet(), nullptr);
    EXPECT_EQ(torch.GetTextureAnimSet()->GetCurrentFrame(), 0);
    // The first frame lasts 100, so 101 steps just past it and stays well within the 80 of the
    // second.
    torch.Update(101.0f);
    EXPECT_EQ(torch.GetTextureAnimSet()->GetCurrentFrame(), 1);
    // The animated parts take the texture of the current frame (no texture
    // manager here, so none).
    CMesh* mesh = fixture.cache.Get(torch.modelId);
    ASSERT_NE(mesh, nullptr);
    // Every command gets a texture id that rebinding would not produce here, which shows the ones
    // it touches: the first is replaced and the second keeps its 55.
    for (MeshCommand& command : mesh->commands) command.textureId = 55;
    EXPECT_TRUE(torch.RebindTextureAnims());
    EXPECT_EQ(mesh->commands[0].textureId, -1);
    EXPECT_EQ(mesh->commands[1].textureId, 55);
    torch.Release();
    EXPECT_EQ(torch.GetTextureAnimSet(), nullptr);
}

TEST(cRenderedThingTest, BothPlayerCharacters) {
    cRenderedThing a;
    cRenderedThing b;
    a.thingType = THING_TYPE_PLAYER_CHARACTER;
    b.thingType = THING_TYPE_MONSTER;
    EXPECT_FALSE(a.BothPlayerCharacters(&b));
    b.thingType = THING_TYPE_PLAYER_CHARACTER;
    EXPECT_TRUE(a.BothPlayerCharacters(&b));
    // A null partner gives false, so a caller need not test for it first.
    EXPECT_FALSE(a.BothPlayerCharacters(nullptr));
}

}  // namespace
