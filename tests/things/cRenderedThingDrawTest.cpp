/*
 * Checks what cRenderedThing sends to the renderer when it draws its shadow, model, silhouette,
 * ring, marker and path. Most tests draw through a real CD3DRenderer into a recording device, then
 * read back the vertices, render states and textures of each draw, often as a text trace. The
 * switches that choose what is drawn sit partly in the thing and partly in the shared game state,
 * so a test sets both before it draws. The last test renders a whole frame of a world on a
 * headless screen and reads its pixels instead.
 */
#include "things/cRenderedThing.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/SystemTime.h"
#include "core/math/Matrix4.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/scene/CMesh.h"
#include "engine/scene/CModelCache.h"
#include "engine/textures/CTextureManager.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/time/TestClock.h"
#include "tests/support/DrawTrace.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/MeshModels.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/StripBackdrop.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturedRenderer.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "tools/forge/scene/WsmWriter.h"
#include "tools/forge/textures/InkWriter.h"
#include "world/CPath.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"

namespace {

namespace gfx = platform::gfx;

// The first three entries double as the ring textures of styles 0 to 2, so their order matters to
// the ring test.
constexpr const char* TEXTURES[] = {"circle.ink", "circle2.ink", "circle3.ink", "xmarker.ink", "shadow02.ink"};

// Counts the texture rebinds of its draws.
class CountedThing : public cRenderedThing {
public:
    bool RebindTextureAnims() override {
        ++rebinds;
        return cRenderedThing::RebindTextureAnims();
    }
    int rebinds = 0;
};

// A recording device behind a renderer whose model cache and texture
// manager are real: the crate model and the ring, marker and shadow
// textures load from a temporary data folder. The view is the identity and
// the projection shrinks world units a hundredfold, so world (x, y) lands
// on the screen at ((x / 100 + 1) x 400, (1 - y / 100) x 300).
class RenderedThingDrawTest : public testing::Test {
protected:
    // The files are written before anything loads them, and the texture formats are looked up
    // before the first texture is added. A failed ASSERT in SetUp makes the test body be skipped,
    // so no test draws with half of its resources.
    void SetUp() override {
        game_.state.gameMode = GAME_MODE_PLAY;
        game_.state.world = &world_;
        for (const char* name : TEXTURES) {
            ASSERT_TRUE(forge::WriteInk(std::string("data/ink/") + name,
                                        forge::MakeRawInk(g4444PixelFormat, 2, 2, {0xF00F, 0xF00F, 0xF00F, 0xF00F})));
        }
        ASSERT_TRUE(forge::WriteWsm("data/wsm/crate.wsm", testsupport::CrateModel()));
        ASSERT_TRUE(textures_.FindTextureFormats(screen_.device.get(), &screen_.system));
        // Keeps the file name of each loaded surface, so that a trace can print a readable texture
        // name instead of a pointer that differs from run to run.
        for (const char* name : TEXTURES) names_[textures_.getD3DTexture(textures_.AddTextureRef(name, 0))] = name;
        models_.SetTextureManager(&textures_);
        renderer_.SetModelCache(&models_);
        renderer_.SetTextureManager(&textures_);
        services_.modelCache = &models_;
        services_.textureManager = &textures_;
        gfx::Matrix4x4 projection;
        projection.m[0][0] = 0.01f;
        projection.m[1][1] = 0.01f;
        // Depth shrinks a thousandfold: the crate's top, 30 units up, shows as 0.03 in the traces.
        projection.m[2][2] = 0.001f;
        device_.SetTransform(gfx::TransformKind::Projection, projection);
    }
    void TearDown() override {
        // The actors go while the services and the model cache still exist. The world pointer is
        // cleared because world_ is declared after game_ and so is destroyed before it, which
        // would leave the game state pointing at a dead world.
        world_.GetActorList().Clear();
        game_.state.world = nullptr;
    }

    // A thing of the type with the crate model at (100, 50, 0), as a
    // marker would make it.
    template <class Thing = cRenderedThing>
    std::unique_ptr<Thing> MakeCrate(int32_t type) {
        auto thing = std::make_unique<Thing>();
        // ASSERT cannot be used in a function that returns a value, so a failure here is recorded
        // and the test goes on with the thing as it is.
        EXPECT_TRUE(thing->Create("crate", type, "crate.wsm", &world_, Vector3(100, 50, 0)));
        EXPECT_NE(thing->modelId, 0);
        return thing;
    }
    // Both of the renderer's calls: the shadow pass, then a plain pass.
    void DrawBothPasses(cRenderedThing& thing) {
        thing.shadowPass = 1;
        thing.Draw(renderer_);
        thing.shadowPass = 0;
        thing.Draw(renderer_);
    }
    std::string Trace() { return testsupport::DrawTrace(device_, names_); }
    int CountDraws(gfx::RenderState state, uint32_t value) const {
        int count = 0;
        for (const auto& draw : device_.draws) {
            // A draw for which the state was never recorded is not counted, whatever value is
            // asked for.
            auto it = draw.states.find(state);
            if (it != draw.states.end() && it->second == value) ++count;
        }
        return count;
    }

    // Members are built from top to bottom and destroyed in reverse, so the data folder is there
    // first and goes last. Things made by MakeCrate belong to the test body and are gone before
    // any of these, while services_ can still take their models back.
    testsupport::TempDir dir_{true};
    testsupport::GameStateScope game_;
    testsupport::HeadlessScreen screen_{800, 600};
    testsupport::RecordingServices services_;
    CTextureManager textures_;
    CModelCache models_;
    testsupport::RecordingDevice device_;
    CD3DRenderer renderer_{&device_, 800, 600};
    CWorld world_;
    std::map<const gfx::Surface*, std::string> names_;
};

// Reviewed by hand: the crate's footprint is x -30..30, y -20..20, so the
// quad reaches 15 beyond it (0.3 x the mean half size 50), placed at
// (100, 50) and 2 above the ground; the model's one triangle follows,
// drawn opaque through the cached transform.
TEST_F(RenderedThingDrawTest, BlobShadowThenTheModelGolden) {
    game_.state.shadowDetail = 1;
    auto crate = MakeCrate(THING_TYPE_SCENERY);
    // Flat lighting keeps the vertex colours white without any lights. A mode lit by the scene
    // would turn them black here, since the world has none.
    crate->SetLightingMode(LIGHTING_FLAT);
    DrawBothPasses(*crate);
    // The quad's left edge is 100 - 45 = 55, which lands at (0.55 + 1) x 400 = 620, and its upper
    // edge is 50 + 35 = 85, at (1 - 0.85) x 300 = 45. The shadow comes first in the trace, so the
    // model is drawn over it.
    EXPECT_EQ(Trace(), R"(triangle-strip 0x144 v4 i4 tex=shadow02.ink z=-/0 blend=1:5/6 atest=1:1 cull=-
  620.00 45.00 0.00 1.00 #00ffffff uv 0.00 0.00
  980.00 45.00 0.00 1.00 #00ffffff uv 1.00 0.00
  980.00 255.00 0.00 1.00 #00ffffff uv 1.00 1.00
  620.00 255.00 0.00 1.00 #00ffffff uv 0.00 1.00
  indices 0 1 3 2
triangles 0x144 v3 i0 tex=none z=1/1 blend=0:5/6 atest=1:1 cull=-
  680.00 210.00 0.00 1.00 #ffffffff uv 0.00 0.00
  920.00 210.00 0.00 1.00 #ffffffff uv 0.00 0.00
  920.00 90.00 0.03 1.00 #ffffffff uv 0.00 0.00
)");
}

TEST_F(RenderedThingDrawTest, ProjectedShadowLeansTheModelOntoTheGround) {
    game_.state.shadowDetail = 2;
    auto crate = MakeCrate(THING_TYPE_CREATURE);
    crate->shadowPass = 1;
    crate->Draw(renderer_);
    // The two vertices on the ground stay where the plain model has them. The third, 30 units up,
    // moves from (920, 90) to (969.17, 53.12), about 12.29 world units along both x and y, and its
    // depth drops from 0.03 to 0: the higher a point, the further it slides.
    EXPECT_EQ(Trace(), R"(triangles 0x144 v3 i0 tex=none z=-/- blend=-:-/- atest=-:- cull=-
  680.00 210.00 0.00 1.00 #000f0f0f uv 0.00 0.00
  920.00 210.00 0.00 1.00 #000f0f0f uv 0.00 0.00
  969.17 53.12 0.00 1.00 #000f0f0f uv 0.00 0.00
)");
}

TEST_F(RenderedThingDrawTest, AnInvisibleThingDrawsNothingButStillRebindsOutsideTheShadowPass) {
    game_.state.shadowDetail = 1;
    auto crate = MakeCrate<CountedThing>(THING_TYPE_TREASURE);
    crate->visible = 0;
    crate->shadowPass = 1;
    crate->Draw(renderer_);
    // The shadow pass leaves the texture animations alone, so a thing drawn in both passes rebinds
    // them once a frame and not twice.
    EXPECT_EQ(crate->rebinds, 0);
    crate->shadowPass = 0;
    crate->Draw(renderer_);
    EXPECT_EQ(crate->rebinds, 1);
    EXPECT_TRUE(device_.draws.empty());
    // The transforms were not cached either, so the first draw after the thing becomes visible
    // still has to compute them.
    EXPECT_EQ(crate->placementCached, 0);
}

// With shadow detail 1 only scenery, player characters and monsters get a
// blob; a thing that casts no shadow gets none.
TEST_F(RenderedThingDrawTest, BlobShadowsOnlyForSceneryCharactersAndMonsters) {
    game_.state.shadowDetail = 1;
    struct Case {
        int32_t type;
        uint8_t castsShadow;
        size_t draws;
    };
    // The last case repeats the monster, which does get a blob, with only castsShadow changed, so
    // the missing blob can be put down to that flag.
    for (const Case& c : {Case{THING_TYPE_SCENERY, 1, 1}, Case{THING_TYPE_PLAYER_CHARACTER, 1, 1},
                          Case{THING_TYPE_MONSTER, 1, 1}, Case{THING_TYPE_CREATURE, 1, 0},
                          Case{THING_TYPE_TREASURE, 1, 0}, Case{THING_TYPE_INTERACTIVE_ITEM, 1, 0},
                          Case{THING_TYPE_MONSTER, 0, 0}}) {
        device_.draws.clear();
        auto crate = MakeCrate(c.type);
        crate->castsShadow = c.castsShadow;
        crate->silhouette = 0;
        crate->shadowPass = 1;
        crate->Draw(renderer_);
        size_t blobs = 0;
        // Blobs are recognised by their texture and not by the number of draws, so other draws of
        // the same pass would not upset the count.
        for (const auto& draw : device_.draws) blobs += names_[draw.texture] == "shadow02.ink" ? 1 : 0;
        EXPECT_EQ(blobs, c.draws) << c.type;
    }
}

// The occluded pass draws with the depth test reversed.
TEST_F(RenderedThingDrawTest, TreasureIsAlwaysDrawnAsASilhouetteOthersOnlyAtActorDetailTwo) {
    struct Case {
        int32_t type;
        uint8_t silhouette;
        int32_t actorDetail;
        int32_t gameMode;
        int silhouettes;
    };
    // Treasure needs neither the flag nor the detail level. A player character needs both: the
    // flag alone at detail 0 gives nothing, nor does detail 2 without the flag. The last case
    // shows that the front end suppresses the silhouette even when everything else asks for it.
    for (const Case& c : {Case{THING_TYPE_TREASURE, 0, 0, GAME_MODE_PLAY, 1},
                          Case{THING_TYPE_PLAYER_CHARACTER, 1, 0, GAME_MODE_PLAY, 0},
                          Case{THING_TYPE_PLAYER_CHARACTER, 1, 2, GAME_MODE_PLAY, 1},
                          Case{THING_TYPE_PLAYER_CHARACTER, 0, 2, GAME_MODE_PLAY, 0},
                          Case{THING_TYPE_TREASURE, 1, 2, GAME_MODE_FRONT_END, 0}}) {
        // The cases share one device, so the draws of the case before have to go first. A reversed
        // depth test left switched on would still show up in the next case that expects none.
        device_.draws.clear();
        game_.state.actorDetail = c.actorDetail;
        game_.state.gameMode = c.gameMode;
        auto crate = MakeCrate(c.type);
        crate->silhouette = c.silhouette;
        crate->Draw(renderer_);
        // With Greater a pixel passes only where something nearer has already been drawn, which is
        // how just the hidden part of a thing shows.
        EXPECT_EQ(CountDraws(gfx::RenderState::DepthFunc, static_cast<uint32_t>(gfx::CompareFunc::Greater)),
                  c.silhouettes)
            << c.type << " " << static_cast<int>(c.silhouette) << " " << c.actorDetail;
    }
}

TEST_F(RenderedThingDrawTest, TheTransformCachesFollowOnlyAMovedPlacement) {
    ASSERT_TRUE(world_.GetLevel().Init(&world_));
    CWorldMapData& map = *world_.GetWorldMapData();
    map.viewLeft = 300.0f;
    map.viewTop = 200.0f;
    auto crate = MakeCrate(THING_TYPE_SCENERY);
    crate->Draw(renderer_);
    ASSERT_EQ(crate->placementCached, 1);
    // The view is the identity, so the first entry is the projection's own 0.01. With the thing at
    // x = 100 the combined translation is 100 x 0.01 = 1.
    EXPECT_FLOAT_EQ(crate->viewProjection[0].x, 0.01f);
    EXPECT_FLOAT_EQ(crate->worldViewProjection[3].x, 1.0f) << "placement x view x projection";

    // The view scrolls and the camera's matrices change: a thing that did
    // not move keeps its caches, and the renderer learns the scroll.
    map.viewLeft = 310.9f;
    map.viewTop = 195.0f;
    gfx::Matrix4x4 projection;
    projection.m[0][0] = 0.02f;
    device_.SetTransform(gfx::TransformKind::Projection, projection);
    crate->Draw(renderer_);
    EXPECT_FLOAT_EQ(crate->viewProjection[0].x, 0.01f);
    // The view moved from 300 to 310.9, so the thing shifts left by 10.9, and the fraction is
    // dropped: -10, where rounding would give -11. Vertically it is 200 - 195 = 5.
    EXPECT_EQ(crate->GetScreenX(), -10);
    EXPECT_EQ(crate->GetScreenY(), 5);

    // A new position makes the draw rebuild both matrices from the current projection. The current
    // view becomes the one the scroll is measured from, so the offset returns to 0.
    crate->SetPosition(Vector3(101, 50, 0));
    crate->Draw(renderer_);
    EXPECT_FLOAT_EQ(crate->viewProjection[0].x, 0.02f);
    EXPECT_EQ(crate->GetScreenX(), 0);
    world_.GetLevel().Unload();
}

TEST_F(RenderedThingDrawTest, AmbientTintTakesBrightnessFigureLightAndTheBakedLight) {
    auto crate = MakeCrate(THING_TYPE_SCENERY);
    CMesh* mesh = models_.Get(crate->modelId);
    ASSERT_NE(mesh, nullptr);
    // ColorValue lists alpha first, then red, green and blue. The alpha of 0 here does not reach
    // the result, which takes its alpha from the thing.
    mesh->prelightColours[0] = ColorValue{0.0f, 1.0f, 0.5f, 0.25f};
    world_.figureLightColour = ColorValue{1.0f, 0.8f, 1.0f, 0.4f};
    crate->brightness = 1.5f;
    crate->alpha = 0.5f;
    crate->SetLightingMode(LIGHTING_TINT);
    crate->Draw(renderer_);
    // Red 1.5 x 0.8 x 1 clamps to 1; green 1.5 x 0.5 = 0.75; blue 1.5 x 0.4 x
    // 0.25 = 0.15.
    EXPECT_EQ(mesh->vertices[0].diffuse, 0x7FFFBF26u);

    // Lit modes, and any other value, light the model by the scene instead.
    for (int32_t mode : {static_cast<int32_t>(LIGHTING_AMBIENT), 7}) {
        // Cleared so that a colour left by the draw before cannot pass for the result of this one.
        mesh->vertices[0].diffuse = 0;
        crate->SetLightingMode(mode);
        crate->Draw(renderer_);
        EXPECT_EQ(mesh->vertices[0].diffuse, 0x7F000000u) << mode << ": no lights, black";
    }
}

TEST_F(RenderedThingDrawTest, TheRingFollowsItsStyleScaleAndPulse) {
    auto thing = std::make_unique<cRenderedThing>();
    thing->SetThingType(THING_TYPE_CREATURE);
    for (int style = 0; style < 3; ++style) thing->ringTextures[style] = textures_.AddTextureRef(TEXTURES[style], 0);
    thing->ringColour = ColorValue{1.0f, 0.0f, 1.0f, 0.0f};
    thing->ringScale = 2.0f;
    thing->pulseScale = 1.1f;

    // A ring needs ringShown or the indicators setting, and neither is on yet.
    thing->DrawIndicatorRing(renderer_);
    EXPECT_TRUE(device_.draws.empty()) << "not shown, indicators off";
    game_.state.indicators = 1;
    thing->ringStyle = 3;
    thing->DrawIndicatorRing(renderer_);
    EXPECT_TRUE(device_.draws.empty()) << "a style outside 0-2 has no ring";

    struct Case {
        uint8_t pulseOn;
        float half;
    };
    thing->ringStyle = 1;
    // The half size is 20 x ringScale 2 = 40, and pulseScale 1.1 takes it to 44. Only a pulseOn of
    // exactly 1 applies the pulse; 2 counts as off.
    for (const Case& c : {Case{0, 40.0f}, Case{1, 44.0f}, Case{2, 40.0f}}) {
        device_.draws.clear();
        thing->pulseOn = c.pulseOn;
        thing->DrawIndicatorRing(renderer_);
        ASSERT_EQ(device_.draws.size(), 1u);
        const auto& ring = device_.draws[0];
        EXPECT_EQ(ring.texture, textures_.getD3DTexture(thing->ringTextures[1]));
        EXPECT_FLOAT_EQ(ring.Float(1, 0), c.half) << static_cast<int>(c.pulseOn);
        EXPECT_EQ(ring.Word(1, 3), 0xFF00FF00u);
    }
    // The 73 characters are the first line of the trace with its line break, so the number has to
    // change along with the length of the text.
    EXPECT_EQ(Trace().substr(0, 73), "triangles 0x142 v4 i6 tex=circle2.ink z=0/0 blend=1:5/6 atest=-:- cull=1\n");

    // Indicators show the rings of characters, creatures and monsters only.
    device_.draws.clear();
    thing->SetThingType(THING_TYPE_TREASURE);
    thing->DrawIndicatorRing(renderer_);
    EXPECT_TRUE(device_.draws.empty());
    // ringShown overrides the choice by type, so even treasure gets its ring.
    thing->ringShown = 1;
    thing->DrawIndicatorRing(renderer_);
    EXPECT_EQ(device_.draws.size(), 1u);
}

TEST_F(RenderedThingDrawTest, ThePulsingMarkerStaysBetweenFifteenAndEighteen) {
    platform::ScopedTestClock clock(0);
    auto thing = std::make_unique<cRenderedThing>();
    thing->markerTexture = textures_.AddTextureRef("xmarker.ink", 0);
    thing->ringColour = ColorValue{1.0f, 1.0f, 0.0f, 0.0f};
    thing->markerOpacity = 0.5f;
    float smallest = 100.0f;
    float largest = 0.0f;
    for (uint32_t t = 0; t < 3000; t += 7) {
        // The clock is set and the system time stamped before each draw, so the pulse is taken at
        // t. Steps of 7 are fine enough to come within 0.01 of both ends.
        clock->Set(t);
        StampSystemTime();
        device_.draws.clear();
        thing->DrawPulsingMarker(renderer_, Vector3(10, 20, 30));
        ASSERT_EQ(device_.draws.size(), 1u);
        // The vertices are relative to the marker's centre, so the x of a corner is the half size.
        // The place itself is in the world transform, checked below.
        const float half = device_.draws[0].Float(1, 0);
        smallest = std::min(smallest, half);
        largest = std::max(largest, half);
    }
    EXPECT_GE(smallest, 15.0f);
    EXPECT_LE(largest, 18.0f);
    // The two bounds above would also hold for a marker that never changes; these two prove that
    // it swings over the whole range.
    EXPECT_LT(smallest, 15.01f);
    EXPECT_GT(largest, 17.99f);
    const auto& marker = device_.draws[0];
    // An opacity of 0.5 gives 0x7F. The ring colour's own alpha of 1 is not used.
    EXPECT_EQ(marker.Word(0, 3), 0x7FFF0000u) << "the marker opacity as alpha, the ring colour";
    EXPECT_EQ(marker.texture, textures_.getD3DTexture(thing->markerTexture));
    const gfx::Matrix4x4& placed = device_.transforms[gfx::TransformKind::World];
    EXPECT_EQ(placed.m[3][0], 10.0f);
    EXPECT_EQ(placed.m[3][2], 30.0f);
}

TEST_F(RenderedThingDrawTest, ThePathIsDrawnAsWhiteLinesOnlyWithTheRenderDebugKeys) {
    auto thing = std::make_unique<cRenderedThing>();
    CPath path(7);
    for (int i = 0; i < 3; ++i) path.AddWaypoint(Vector3(10.0f * i, 5.0f, 2.0f));
    thing->DebugDrawPath(renderer_, path);
    EXPECT_TRUE(device_.draws.empty());
    game_.state.renderDebugKeys = 1;
    thing->DebugDrawPath(renderer_, path);
    // The vertices are the waypoints in world units, not screen positions like those in the traces
    // of the models.
    EXPECT_EQ(Trace(), R"(line-strip 0x042 v3 i0 tex=none z=-/- blend=-:-/- atest=-:- cull=-
  0.00 5.00 2.00 #00ffffff
  10.00 5.00 2.00 #00ffffff
  20.00 5.00 2.00 #00ffffff
)");
}

// Alt and P flip the path display of the animating things, which then draw
// the paths of actors that have one.
TEST_F(RenderedThingDrawTest, AltPShowsTheActorsPath) {
    game_.state.renderDebugKeys = 1;
    platform::KeyState keys;
    platform::SetKeyState(&keys);
    cActor walker;
    walker.path = std::make_unique<CPath>();
    walker.path->AddWaypoint(Vector3(0, 0, 0));
    walker.path->AddWaypoint(Vector3(0, 60, 0));
    // The walker has a path but no model, so whatever it draws comes from the path display.
    walker.Draw(renderer_);
    EXPECT_TRUE(device_.draws.empty());
    keys.HandleKey(platform::SCAN_LALT, true);
    keys.HandleKey(platform::SCAN_P, true);
    walker.Draw(renderer_);
    keys.ReleaseAll();
    walker.Draw(renderer_);
    // One draw comes from the frame with the keys held and one from the frame after their release:
    // the display starts at once and stays on without the keys.
    ASSERT_EQ(device_.draws.size(), 2u);
    EXPECT_EQ(device_.draws[1].type, gfx::PrimitiveType::LineStrip);
    // Held again, the display goes off.
    keys.HandleKey(platform::SCAN_LALT, true);
    keys.HandleKey(platform::SCAN_P, true);
    walker.Draw(renderer_);
    keys.ReleaseAll();
    device_.draws.clear();
    walker.Draw(renderer_);
    EXPECT_TRUE(device_.draws.empty());
    // The registered key state is a local of this test, so it is taken out before it goes out of
    // scope.
    platform::SetKeyState(nullptr);
}

}  // namespace

namespace headless {

// Screen pixels have five bits of red, six of green and five of blue, with blue lowest.
constexpr uint16_t BLUE = 0x001F;
constexpr uint16_t GREEN = 0x07E0;

// One frame of the renderer on the headless screen: a monster standing on
// the strip backdrop, its ring shown and blob shadows on.
TEST(RenderedThingFrameTest, AMonsterShowsItsRingAndItsBlobShadow) {
    testsupport::TempDir dir(true);
    testsupport::GameStateScope game;
    game.state.gameMode = GAME_MODE_PLAY;
    game.state.shadowDetail = 1;
    ASSERT_TRUE(forge::WriteInk("data/ink/circle.ink",
                                forge::MakeRawInk(g4444PixelFormat, 2, 2, {0xF0F0, 0xF0F0, 0xF0F0, 0xF0F0})));
    ASSERT_TRUE(forge::WriteInk("data/ink/shadow02.ink",
                                forge::MakeRawInk(g4444PixelFormat, 2, 2, {0x8000, 0x8000, 0x8000, 0x8000})));
    ASSERT_TRUE(forge::WriteWsm("data/wsm/crate.wsm", testsupport::CrateModel()));
    testsupport::HeadlessScreen screen(800, 600);
    testsupport::TexturedRenderer rig(screen);
    ASSERT_TRUE(rig.Open());
    ASSERT_TRUE(rig.renderer.Init());
    testsupport::StripBackdrop backdrop(screen);
    // The backdrop is loaded with the renderer's depth table, so the renderer is initialised
    // first.
    ASSERT_TRUE(backdrop.Load(rig.renderer.GetDepthTable()));
    testsupport::RecordingServices services;
    services.modelCache = &rig.models;
    services.textureManager = &rig.textures;

    CWorld world;
    game.state.world = &world;
    backdrop.ShowIn(world);
    world.backdropLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    auto owned = std::make_unique<cRenderedThing>();
    ASSERT_TRUE(owned->Create("crate", THING_TYPE_MONSTER, "crate.wsm", &world, Vector3(0, 0, 500)));
    // Models without a figure take no ring textures of their own.
    owned->ringTextures[0] = rig.textures.AddTextureRef("circle.ink", 0);
    owned->ringShown = 1;
    owned->SetLightingMode(LIGHTING_FLAT);
    // The list takes over the thing and leaves the local pointer empty, so everything set on it
    // comes before this line.
    ASSERT_TRUE(world.GetActorList().Add(std::move(owned)));
    rig.RenderClearedFrame(world);

    // The ring (20 units across each way) in its texture's green over the
    // shadow; the blob (45 by 35 units each way) darkens the blue backdrop
    // by its texture's half alpha; beyond it the backdrop.
    EXPECT_EQ(screen.Pixel(400, 300), GREEN);
    EXPECT_EQ(screen.Pixel(392, 292), GREEN);
    for (const auto& [x, y] : {std::pair{375, 300}, std::pair{425, 300}, std::pair{400, 280}, std::pair{400, 320}}) {
        const uint16_t shade = screen.Pixel(x, y);
        // The mask covers red and green, which must be absent. What remains is blue from 5 to 19
        // out of 31, and half of 31 falls well inside that.
        EXPECT_EQ(shade & 0xFFE0, 0) << x << "," << y;
        EXPECT_GT(shade, 0x0004) << x << "," << y;
        EXPECT_LT(shade, 0x0014) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{360, 300}, std::pair{440, 300}, std::pair{400, 268}, std::pair{400, 332}}) {
        EXPECT_EQ(screen.Pixel(x, y), BLUE) << x << "," << y;
    }
    world.GetActorList().Clear();
    game.state.world = nullptr;
}

}  // namespace headless
