/*
 * Takes CVisualEffect through start, update, stop and terminate on a headless screen, and checks
 * what each step leaves behind. A test starts an effect by table id or from a hand-built
 * definition, advances it with Update in milliseconds, then reads the effect's own copy of the
 * definition, its emitters, the scene's lights or the texture reference counts. Texture handles,
 * the texture cache and the effect table are global, so the fixture fills them before each test
 * and clears them after it. An effect accepts only one successful start, which is why most cases
 * build a new one.
 */
#include "effects/CVisualEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/CParticleSystem.h"
#include "effects/ParticleResource.h"
#include "effects/ParticleTemplateTable.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CScene.h"
#include "engine/textures/ImagePixelFormat.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturedRenderer.h"
#include "things/cRenderedThing.h"
#include "tools/forge/textures/InkWriter.h"
#include "world/CLevel.h"
#include "world/CWorld.h"

namespace {

using effectstest::MakeTemplate;

// Texture records of the templates used here.
constexpr int RESISTP = 25;  // template 16, effect 8
constexpr int CUREP = 36;
constexpr int BLESSP = 77;
constexpr int DETECT = 94;

class CVisualEffectTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not in the order of this list. rig_ is
    // made from screen_, so screen_ has to stay declared before it.
    CVisualEffectTest() : dir_(true), screen_(16, 16), rig_(screen_) {
        rig_.Open();
        SetParticleResourceManagers(&rig_.textures, &rig_.models);
        CVisualEffect::InitVisualEffectData();
        // Init makes the level's scene. Scene() dereferences it, and lit components put their
        // lights there.
        world_.GetLevel().Init(&world_);
        game_.state.world = &world_;
    }
    ~CVisualEffectTest() override {
        // Frees the cached textures while the managers are still set; after the next call there
        // would be no texture manager to give them back to. Members are destroyed only after this
        // body, so rig_ is still alive here.
        CVisualEffect::FreeVisualEffectData();
        SetParticleResourceManagers(nullptr, nullptr);
        // The handles are global and would otherwise carry ids of this test's texture manager into
        // the next test, which has a new one.
        effectstest::ResetParticleHandles();
    }

    // A failed ASSERT leaves only this helper, not the calling test. Tests that need a texture to
    // load must call this before they start the effect.
    static void WriteTexture(const char* name) {
        ASSERT_TRUE(forge::WriteInk(std::string("data/ink/") + name,
                                    forge::MakeRawInk(g565PixelFormat, 2, 2, {0xF800, 0xF800, 0xF800, 0xF800})));
    }
    // Looks the handle up at each call, so the record must hold a loaded texture at that moment; a
    // record that is not loaded holds -1.
    int RefsOf(int record) const { return rig_.textures.GetRefCount(gParticleTextures[record].handle); }

    // A definition of one component of the template.
    static VisualEffectDef OneComponent(const ParticleTemplate& t, float start, float duration, float effectDuration) {
        VisualEffectDef d;
        d.duration = effectDuration;
        d.componentCount = 1;
        d.components = std::make_unique<VisualEffectComponent[]>(1);
        d.components[0].particleTemplate = &t;
        d.components[0].startTime = start;
        d.components[0].duration = duration;
        return d;
    }
    int SceneLights(const CScene& scene) const { return scene.GetLightCount(); }
    // The scene of the world's level.
    CScene& Scene() { return *world_.GetScene(); }

    testsupport::TempDir dir_;
    effectstest::EngineScope engine_;
    testsupport::HeadlessScreen screen_;
    testsupport::TexturedRenderer rig_;
    testsupport::GameStateScope game_;
    CWorld world_;
    // A member, so that definitions pointing at it stay valid for the whole test. Tests that need
    // other values change a copy.
    ParticleTemplate plain_ = MakeTemplate(EMITTER_FOUNTAIN, 4, 10.0f);
};

TEST_F(CVisualEffectTest, IdsOutsideTheTableAreRefusedAndChangeNothing) {
    for (int id : {-1, 308}) {
        CVisualEffect effect;
        EXPECT_FALSE(effect.Start(id, Vector3(), nullptr)) << id;
        EXPECT_EQ(effect.effectId, 0);
        EXPECT_EQ(effect.emitters, nullptr);
        EXPECT_EQ(effect.definition.componentCount, 0);
        // The same object can still be started, which shows that a refused id does not use up its
        // single start.
        EXPECT_TRUE(effect.Start(0, Vector3(), nullptr)) << id;
    }
}

// A duration of 0 means the effect is over before its first Update. StartEmitters still reports
// success.
TEST_F(CVisualEffectTest, AnEmptyEffectIsFinishedAtOnce) {
    CVisualEffect effect;
    ASSERT_TRUE(effect.Start(0, Vector3(), nullptr));
    EXPECT_EQ(effect.duration, 0.0f);
    EXPECT_FALSE(effect.IsRunning());
    EXPECT_TRUE(effect.IsFinished());
    EXPECT_TRUE(effect.StartEmitters());
}

TEST_F(CVisualEffectTest, DurationsAreWorkedOutFromTheComponents) {
    struct Case {
        int id;
        float duration;
    };
    // The durations are those the effect holds after Start. The -1 of effect 127 is no length but
    // marks an open end.
    const Case cases[] = {{7, 1000.0f},  {12, 1250.0f}, {195, 399.0f}, {249, 0.0f},
                          {301, 11750.0f}, {224, 666.6f}, {10, 3000.0f}, {127, -1.0f}};
    for (const Case& c : cases) {
        CVisualEffect effect;
        ASSERT_TRUE(effect.Start(c.id, Vector3(), nullptr)) << c.id;
        EXPECT_NEAR(effect.duration, c.duration, 0.01f) << c.id;
    }
    // The table keeps its own component durations.
    EXPECT_EQ(gVisualEffectTable[7].components[0].duration, 0.0f);
}

TEST_F(CVisualEffectTest, APersistentEffectStopsRunningButNeverStopsItself) {
    CVisualEffect effect;
    ASSERT_TRUE(effect.Start(195, Vector3(), nullptr));
    EXPECT_TRUE(effect.IsRunning());
    // 398 of 399 ms have passed. The next millisecond reaches the duration exactly and already
    // ends the running state, so the end itself is excluded.
    effect.Update(398.0f);
    EXPECT_TRUE(effect.IsRunning());
    EXPECT_TRUE(effect.definition.components[0].pending);
    effect.Update(1.0f);
    EXPECT_FALSE(effect.IsRunning());
    // Another 10,000 ms pass and the emitter stays active. IsFinished needs more than the duration
    // to have run out, so an owner has to call StopEmitters to end such an effect.
    for (int frame = 0; frame < 100; ++frame) effect.Update(100.0f);
    EXPECT_FALSE(effect.definition.components[0].pending);
    EXPECT_EQ(effect.emitters[0]->Active, 1);
    EXPECT_FALSE(effect.IsFinished());
    effect.StopEmitters();
    EXPECT_EQ(effect.emitters[0]->Active, 0);
}

TEST_F(CVisualEffectTest, AComponentStartsAtItsTimeAndStopsAtTheFirstFramePastItsEnd) {
    // The component runs from 500 to 1500 ms inside an effect of 5000 ms, so its emitter can stop
    // while the effect still runs.
    const VisualEffectDef d = OneComponent(plain_, 500.0f, 1000.0f, 5000.0f);
    CVisualEffect effect;
    ASSERT_TRUE(effect.StartFromDefinition(d, Vector3()));
    effect.Update(499.0f);
    EXPECT_TRUE(effect.definition.components[0].pending);
    EXPECT_EQ(effect.emitters[0]->Age, 0.0f);
    effect.Update(1.0f);
    EXPECT_FALSE(effect.definition.components[0].pending);
    // The frame that reaches 500 ms both starts the emitter and advances it by its whole length: 1
    // ms, held as 0.001 seconds.
    EXPECT_FLOAT_EQ(effect.emitters[0]->Age, 0.001f);
    effect.Update(999.0f);
    EXPECT_EQ(effect.emitters[0]->Active, 1);
    // The total goes from 1499 to 1500 ms. Reaching the end is enough to stop the emitter; it need
    // not be passed.
    effect.Update(1.0f);
    EXPECT_EQ(effect.emitters[0]->Active, 0);
    EXPECT_TRUE(effect.IsRunning());
}

TEST_F(CVisualEffectTest, AnEffectIsStartedOnceAndTerminatedSafelyTwice) {
    WriteTexture("resistp.ink");
    CVisualEffect effect;
    ASSERT_TRUE(effect.Start(8, Vector3(), nullptr));
    // Both ways of starting are refused once the effect has started, and the first effect's id and
    // texture reference stay as they were.
    EXPECT_FALSE(effect.Start(7, Vector3(), nullptr));
    EXPECT_FALSE(effect.StartFromDefinition(gVisualEffectTable[7], Vector3()));
    EXPECT_EQ(effect.effectId, 8);
    EXPECT_EQ(RefsOf(RESISTP), 2);  // the effect's and the cache's
    effect.Terminate();
    EXPECT_EQ(RefsOf(RESISTP), 1);
    // The second call must not give the reference back again, or the count would lose the one that
    // belongs to the cache.
    effect.Terminate();
    EXPECT_EQ(RefsOf(RESISTP), 1);
    EXPECT_TRUE(effect.IsFinished());
    // Nothing is checked after this call; it only has to return on an effect whose emitters are
    // gone.
    effect.Update(100.0f);
}

TEST_F(CVisualEffectTest, ATextureUsedByTwoEffectsStaysWhileTheCacheListsIt) {
    WriteTexture("resistp.ink");
    auto first = std::make_unique<CVisualEffect>();
    auto second = std::make_unique<CVisualEffect>();
    ASSERT_TRUE(first->Start(8, Vector3(), nullptr));
    ASSERT_TRUE(second->Start(8, Vector3(), nullptr));
    const int id = gParticleTextures[RESISTP].handle;
    // One reference for each of the two effects and one for the cache, which lists a texture once
    // however many effects use it.
    EXPECT_EQ(rig_.textures.GetRefCount(id), 3);
    EXPECT_EQ(EffectTextureCache[0], id);
    EXPECT_EQ(EffectTextureCache[1], -1);
    first.reset();
    second.reset();
    EXPECT_TRUE(rig_.textures.IsKnownTexture(id));
    EXPECT_EQ(gParticleTextures[RESISTP].handle, id);
    // Drops the last reference, the cache's. The fixture's destructor calls this again, so it also
    // has to work on an emptied cache.
    CVisualEffect::FreeVisualEffectData();
    EXPECT_FALSE(rig_.textures.IsKnownTexture(id));
    for (int32_t place : EffectTextureCache) EXPECT_EQ(place, -1);
}

TEST_F(CVisualEffectTest, ATextureThatFailedToLoadIsNeverGivenBackForAnother) {
    testsupport::LogCapture log;
    auto failed = std::make_unique<CVisualEffect>();
    // The texture file does not exist yet. A failed load does not fail the start: the record stays
    // at -1 and the cache takes no entry, so a later start can try again.
    ASSERT_TRUE(failed->Start(8, Vector3(), nullptr));
    EXPECT_EQ(gParticleTextures[RESISTP].handle, -1);
    EXPECT_TRUE(log.Contains("CVisualEffect::InitParticleSystem : failed to load texture resistp.ink\n"));
    for (int32_t place : EffectTextureCache) EXPECT_EQ(place, -1);

    WriteTexture("resistp.ink");
    CVisualEffect loaded;
    ASSERT_TRUE(loaded.Start(8, Vector3(), nullptr));
    const int id = gParticleTextures[RESISTP].handle;
    ASSERT_NE(id, -1);
    EXPECT_EQ(rig_.textures.GetRefCount(id), 2);
    // This effect never got a reference, although the record now holds a valid handle. Releasing
    // by that handle would lower the count from 2 to 1 and take away a reference that the loaded
    // effect or the cache still counts on.
    failed.reset();
    EXPECT_TRUE(log.Contains("CVisualEffect::Terminate : texture resistp.ink not loaded\n"));
    EXPECT_EQ(rig_.textures.GetRefCount(id), 2);
}

TEST_F(CVisualEffectTest, AFailedStartKeepsTheReferencesOfTheComponentsBeforeIt) {
    for (const char* name : {"curep.ink", "blessp.ink", "detect.ink"}) WriteTexture(name);
    ParticleTemplate first = plain_;
    first.Texture = CUREP;
    ParticleTemplate broken = plain_;
    broken.Texture = BLESSP;
    // No room for particles makes the second emitter fail, but only after its texture was taken.
    // The third component is never reached, so its record stays at -1.
    broken.MaxParticles = 0;
    ParticleTemplate third = plain_;
    third.Texture = DETECT;
    VisualEffectDef d;
    d.componentCount = 3;
    d.components = std::make_unique<VisualEffectComponent[]>(3);
    d.components[0].particleTemplate = &first;
    d.components[1].particleTemplate = &broken;
    d.components[2].particleTemplate = &third;
    auto effect = std::make_unique<CVisualEffect>();
    EXPECT_FALSE(effect->StartFromDefinition(d, Vector3()));
    ASSERT_NE(effect->emitters[0], nullptr);
    EXPECT_EQ(effect->emitters[1], nullptr);
    EXPECT_EQ(effect->emitters[2], nullptr);
    EXPECT_EQ(RefsOf(CUREP), 2);
    EXPECT_EQ(RefsOf(BLESSP), 2);
    EXPECT_EQ(gParticleTextures[DETECT].handle, -1);
    // Cleaning up after a failed start has to cope with null emitters and still return the broken
    // component's texture. One reference each remains, the cache's.
    effect.reset();
    EXPECT_EQ(RefsOf(CUREP), 1);
    EXPECT_EQ(RefsOf(BLESSP), 1);
}

TEST_F(CVisualEffectTest, TheTwoBoltTextureRecordsKeepTheirOwnHandles) {
    WriteTexture("bolt.ink");
    CVisualEffect effect;
    ASSERT_TRUE(effect.Start(39, Vector3(), nullptr));
    EXPECT_NE(gParticleTextures[2].handle, -1);
    // Loading through record 2 leaves record 446 alone: a handle belongs to the record, not to the
    // texture file.
    EXPECT_EQ(gParticleTextures[446].handle, -1);
}

TEST_F(CVisualEffectTest, ALitComponentMakesItsLightWhenItStarts) {
    VisualEffectDef d = OneComponent(plain_, 0.0f, -1.0f, 5000.0f);
    VisualEffectComponent& c = d.components[0];
    c.lightFlag = 1;
    c.lightColour = ColorValue{0.0f, 1.0f, 0.5f, 0.2f};
    c.fadeOutRate = 2.0f;
    CVisualEffect effect;
    ASSERT_TRUE(effect.StartFromDefinition(d, Vector3(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(SceneLights(Scene()), 0);
    // A frame of no length is enough to start a component whose time is 0. The light is made here
    // and not by the start, hence the count of 0 before it.
    effect.Update(0.0f);
    ASSERT_EQ(SceneLights(Scene()), 1);
    CLight* light = effect.definition.components[0].light;
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->lightType, 1);
    EXPECT_EQ(light->state, CLight::STATE_ON);
    // The definition sets no lightRange, and the light gets 160.
    EXPECT_EQ(light->range, 160.0f);
    EXPECT_EQ(light->lightsBackdrop, 1);
    EXPECT_EQ(light->lightFlag, 0);
    // The colour passes through whole bytes, rounded down: 0.5 * 255 = 127.5 becomes 127, and 0.2
    // * 255 gives 51.
    EXPECT_FLOAT_EQ(light->colour.g, 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(light->colour.b, 51.0f / 255.0f);
    float m[16];
    light->GetWorldMatrix(m);
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[14], 3.0f);
    // The fade-out rate turns the stop into a fade, so the light stays in the scene until
    // Terminate removes it.
    effect.StopEmitters();
    EXPECT_EQ(light->state, CLight::STATE_FADING_DOWN);
    effect.Terminate();
    EXPECT_EQ(SceneLights(Scene()), 0);
}

TEST_F(CVisualEffectTest, ALightWithAFadeInStartsBlack) {
    VisualEffectDef d = OneComponent(plain_, 0.0f, -1.0f, 5000.0f);
    d.components[0].lightFlag = 1;
    d.components[0].lightColour = ColorValue{0.0f, 1.0f, 1.0f, 1.0f};
    d.components[0].fadeInRate = 1.5f;
    d.components[0].lightRange = 300.0f;
    CVisualEffect effect;
    ASSERT_TRUE(effect.StartFromDefinition(d, Vector3()));
    // With no time passing the fade cannot advance, so the red of 1.0 can be checked as exactly 0.
    effect.Update(0.0f);
    CLight* light = effect.definition.components[0].light;
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->state, CLight::STATE_FADING_UP);
    EXPECT_EQ(light->colour.r, 0.0f);
    EXPECT_EQ(light->range, 300.0f);
    // Without a fade-out rate the light stays lit after the stop.
    effect.StopEmitters();
    EXPECT_EQ(light->state, CLight::STATE_FADING_UP);
}

TEST_F(CVisualEffectTest, ALevelChangeLeavesNoLightBehindAndMakesTheLightAgain) {
    VisualEffectDef d = OneComponent(plain_, 0.0f, -1.0f, 5000.0f);
    d.components[0].lightFlag = 1;
    CVisualEffect effect;
    ASSERT_TRUE(effect.StartFromDefinition(d, Vector3()));
    effect.Update(10.0f);
    ASSERT_EQ(SceneLights(Scene()), 1);
    // The next level: the old scene is deleted with its lights, and a new
    // one made.
    // The new scene may well be made where the old one stood: it is told
    // apart by its serial, not its address.
    const uint64_t old = world_.GetScene()->GetSerial();
    // References and light pointers taken from the old scene are dead from here on, including the
    // one the effect holds. The next Update must notice the new scene before it touches that
    // light.
    world_.GetLevel().Unload();
    world_.GetLevel().Init(&world_);
    CScene& next = Scene();
    ASSERT_NE(next.GetSerial(), old);
    effect.Update(10.0f);
    EXPECT_EQ(SceneLights(next), 1);
    EXPECT_EQ(effect.definition.components[0].lightScene, &next);
    // An owner that knows of the change makes the effect forget its lights.
    effect.ForgetLights();
    EXPECT_EQ(effect.definition.components[0].light, nullptr);
    effect.Update(10.0f);
    // ForgetLights drops the pointer without removing the light, so the next Update adds a second
    // one. Terminate then removes only the light the effect knows. That suits an owner whose old
    // scene is already gone.
    EXPECT_EQ(SceneLights(next), 2);
    effect.Terminate();
    EXPECT_EQ(SceneLights(next), 1);
}

TEST_F(CVisualEffectTest, RisingAboveTheTargetWinsOverFollowingIt) {
    cRenderedThing target;
    target.SetPosition(Vector3(10.0f, 20.0f, 30.0f));
    target.collisionRadius = 5.0f;
    VisualEffectDef d = OneComponent(plain_, 0.0f, -1.0f, 5000.0f);
    d.components[0].followTarget = 1;
    CVisualEffect follows;
    // StartFromDefinition takes no target, unlike Start, so it is set by hand beforehand.
    follows.target = &target;
    ASSERT_TRUE(follows.StartFromDefinition(d, Vector3()));
    follows.Update(1.0f);
    EXPECT_EQ(follows.emitters[0]->Template.Position, Vector3(10.0f, 20.0f, 30.0f));
    d.components[0].riseAboveTarget = 1;
    CVisualEffect rises;
    rises.target = &target;
    ASSERT_TRUE(rises.StartFromDefinition(d, Vector3()));
    rises.Update(1.0f);
    // followTarget is still set, yet the emitter stands above the target: z is 30 plus twice the
    // radius of 5, so 40.
    EXPECT_EQ(rises.emitters[0]->Template.Position, Vector3(10.0f, 20.0f, 40.0f));
}

TEST_F(CVisualEffectTest, TheCasterLevelGrowsTheFireField) {
    CVisualEffect none;
    ASSERT_TRUE(none.Start(127, Vector3(), nullptr));
    for (int k = 0; k < 32; ++k) EXPECT_EQ(none.emitters[k]->Template.PositionOffset, Vector3()) << k;

    CVisualEffect twice;
    // Has to be set before Start, which works the level into the emitters' own templates.
    twice.casterLevel = 2;
    ASSERT_TRUE(twice.Start(127, Vector3(), nullptr));
    EXPECT_FLOAT_EQ(twice.emitters[1]->Template.PositionOffset.x, 2.0f * 22.5506f);
    EXPECT_FLOAT_EQ(twice.emitters[17]->Template.PositionOffset.x, 2.0f * 22.5506f);
    // Each emitter is aimed at the point plus its own offset.
    twice.AimAt(Vector3(100.0f, 0.0f, 0.0f), nullptr);
    EXPECT_FLOAT_EQ(twice.emitters[1]->Template.Target.x, 100.0f + 2.0f * 22.5506f);
    EXPECT_FLOAT_EQ(twice.emitters[0]->Template.Target.x, 100.0f);

    const ParticleTemplate& shell = gParticleTemplates[267];
    ASSERT_EQ(shell.EmitterType, EMITTER_SHELL);
    CVisualEffect impact;
    impact.casterLevel = 3;
    ASSERT_TRUE(impact.Start(128, Vector3(), nullptr));
    const ParticleTypeParams& grown = impact.emitters[1]->Template.TypeParams;
    // Each grown parameter is the table's value plus the level times its growth: F(7) feeds F(0),
    // and F(9) feeds F(2).
    EXPECT_EQ(grown.F(0), shell.TypeParams.F(0) + 3.0f * shell.TypeParams.F(7));
    EXPECT_EQ(grown.F(2), shell.TypeParams.F(2) + 3.0f * shell.TypeParams.F(9));
}

TEST_F(CVisualEffectTest, EmittersAreFittedToTheTargetsSize) {
    cRenderedThing target;
    // A radius of 96 doubles the sizes, so the scale would be 1 at 48. The wound effect reaches 1
    // at a radius of 55, so the reference size is not the same for all effects.
    target.collisionRadius = 96.0f;
    CVisualEffect effect;
    ASSERT_TRUE(effect.Start(34, Vector3(), &target));
    const ParticleTemplate& sphere = effect.emitters[0]->Template;
    EXPECT_EQ(sphere.MeshUniformScale, 2.0f);
    EXPECT_EQ(sphere.StartSize, 2.0f * gParticleTemplates[75].StartSize);
    const ParticleTemplate& glow = effect.emitters[1]->Template;
    EXPECT_EQ(glow.PositionOffset.z, 2.0f * gParticleTemplates[76].PositionOffset.z);
    EXPECT_EQ(glow.StartSize, 2.0f * gParticleTemplates[76].StartSize);
}

TEST_F(CVisualEffectTest, AnOpenEndedEffectRunsUntilAFlyingComponentArrives) {
    CVisualEffect effect;
    ASSERT_TRUE(effect.Start(229, Vector3(), nullptr));
    EXPECT_TRUE(effect.IsRunning());
    // Set by hand in place of a real flight. IsRunning sees it at once, without an Update.
    effect.emitters[1]->Template.Arrived = 1;
    EXPECT_FALSE(effect.IsRunning());

    VisualEffectDef d = OneComponent(plain_, 0.0f, 100.0f, -1.0f);
    CVisualEffect unflagged;
    ASSERT_TRUE(unflagged.StartFromDefinition(d, Vector3()));
    unflagged.emitters[0]->Template.Arrived = 1;
    // This component is not marked as one whose arrival ends the effect, so the same arrival
    // changes nothing.
    EXPECT_TRUE(unflagged.IsRunning());
}

TEST_F(CVisualEffectTest, AnArrivalTimedComponentStopsItsDurationAfterArriving) {
    VisualEffectDef d = OneComponent(plain_, 0.0f, 100.0f, 5000.0f);
    d.components[0].arrivalTimed = 1;
    // An arrival in the frame at time 0 is recorded by the next frame.
    CVisualEffect early;
    ASSERT_TRUE(early.StartFromDefinition(d, Vector3()));
    early.emitters[0]->Template.Arrived = 1;
    early.Update(0.0f);
    EXPECT_EQ(early.definition.components[0].arrivalTime, 0.0f);
    // An arrivalTime of 0 also means not yet arrived, so the frame at time 0 cannot record it.
    // This frame stores 500, and the 100 ms count from there, which keeps the emitter active.
    early.Update(500.0f);
    EXPECT_EQ(early.definition.components[0].arrivalTime, 500.0f);
    EXPECT_EQ(early.emitters[0]->Active, 1);

    CVisualEffect timed;
    ASSERT_TRUE(timed.StartFromDefinition(d, Vector3()));
    timed.Update(50.0f);
    timed.emitters[0]->Template.Arrived = 1;
    // Arrival is recorded as 100 ms, the time at the end of this frame, so the component ends at
    // 200: still active at 199, stopped one millisecond later.
    timed.Update(50.0f);
    EXPECT_EQ(timed.definition.components[0].arrivalTime, 100.0f);
    timed.Update(99.0f);
    EXPECT_EQ(timed.emitters[0]->Active, 1);
    timed.Update(1.0f);
    EXPECT_EQ(timed.emitters[0]->Active, 0);
}

TEST_F(CVisualEffectTest, TheWoundEffectTakesItsTargetsTranslucency) {
    cRenderedThing target;
    target.alpha = 0.4f;
    target.collisionRadius = 55.0f;
    CVisualEffect effect;
    ASSERT_TRUE(effect.Start(301, Vector3(), &target));
    effect.Update(1000.0f);
    EXPECT_TRUE(effect.definition.components[0].pending);
    // The component is pending at 1000 ms and has started by 1750, when the target's alpha of 0.4
    // shows in the emitter.
    effect.Update(750.0f);
    EXPECT_FALSE(effect.definition.components[0].pending);
    EXPECT_EQ(effect.emitters[0]->Template.FixedAlpha, 0.4f);
    EXPECT_EQ(effect.emitters[0]->Template.MeshUniformScale, 1.0f);
}

}  // namespace
