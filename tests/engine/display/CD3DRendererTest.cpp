/*
 * Exercises the renderer from its depth table up to whole frames, with no real display: a headless
 * screen gives pixels and depths to read back, a recording device keeps the draw calls, and a null
 * device serves where the work stays on the processor. Recording things placed in a world log what
 * they are asked to draw, so pass order can be compared as a list of strings. The lighting tests
 * read vertex colours straight from the cached mesh. Several tests install process-wide pointers
 * or write files to load, so those steps come before the frame, and the pointers are cleared
 * before their targets die.
 */
#include "engine/display/CD3DRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/math/Matrix4.h"
#include "core/sGameState.h"
#include "engine/display/CD3DDisplay.h"
#include "engine/display/DisplayDeviceList.h"
#include "engine/display/RenderMatrix.h"
#include "engine/scene/CCamera.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CMesh.h"
#include "engine/scene/CModelCache.h"
#include "engine/scene/NodeListElement.h"
#include "engine/textures/CTextureManager.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/input/ScanCodes.h"
#include "platform/keys/KeyState.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/CollisionMaps.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/MeshModels.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/Surfaces.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturedRenderer.h"
#include "things/cActor.h"
#include "things/cActorList.h"
#include "things/cGroup.h"
#include "tools/forge/scene/WsmWriter.h"
#include "tools/forge/textures/InkWriter.h"
#include "world/CCollisionMap.h"
#include "world/CLevel.h"
#include "world/CPath.h"
#include "world/CWorld.h"
#include "world/FastSqrt.h"

namespace {

namespace gfx = platform::gfx;

constexpr uint32_t WIDTH = 800;
constexpr uint32_t HEIGHT = 600;

// Records what the renderer asks of it, in order.
class RecordingThing : public cActor {
public:
    // Keeps a reference to the caller's log, so the log has to be alive whenever the thing is
    // drawn. The base class supplies the placement and flags that the tests change afterwards.
    RecordingThing(std::vector<std::string>& log, std::string label, int32_t type, float y)
        : log_(log), label_(std::move(label)) {
        thingType = type;
        SetPosition(Vector3(0.0f, y, 0.0f));
        // Seen where it stood at its last update.
        framePosition = Vector3(0.0f, y, 0.0f);
    }
    // The same call serves the shadow pass and the visible pass; the inherited shadowPass flag,
    // read at the moment of the call, tells them apart. A thing "A" therefore logs "A:shadow" and
    // later "A".
    void Draw(CD3DRenderer&) override { log_.push_back(label_ + (shadowPass ? ":shadow" : "")); }
    void DrawIndicatorRing(CD3DRenderer&) override { log_.push_back(label_ + ":ring"); }
    void DrawPulsingMarker(CD3DRenderer&, const Vector3&) override { log_.push_back(label_ + ":marker"); }

private:
    std::vector<std::string>& log_;
    std::string label_;
};

// Hands ownership to the world's actor list and returns a borrowed pointer, which the tests use to
// set flags such as transparent or alpha before the scene is drawn.
RecordingThing* AddRecording(CWorld& world, std::vector<std::string>& log, const std::string& label, int32_t type,
                             float y) {
    auto thing = std::make_unique<RecordingThing>(log, label, type, y);
    // Taken before the move, since the unique_ptr is null afterwards.
    RecordingThing* raw = thing.get();
    EXPECT_TRUE(world.GetActorList().Add(std::move(thing)));
    return raw;
}

// Walks the links rather than the elements, so an empty list needs no special case: link then
// still points at head itself, and the new element lands there. Nodes keep the order in which they
// were added.
NodeListElement* Append(std::unique_ptr<NodeListElement>& head, std::unique_ptr<CSceneNode> node) {
    std::unique_ptr<NodeListElement>* link = &head;
    while (*link) link = &(*link)->next;
    *link = std::make_unique<NodeListElement>();
    (*link)->node = std::move(node);
    return link->get();
}

// The lighting tests use type 0 for directional, 1 for point and 2 for ambient lights. The range
// matters to point lights; the others are added with the default of 0.
CLight* AddLight(std::unique_ptr<NodeListElement>& head, int32_t type, ColorValue colour, float range = 0.0f) {
    auto light = std::make_unique<CLight>();
    light->lightType = type;
    light->colour = colour;
    light->range = range;
    CLight* raw = light.get();
    Append(head, std::move(light));
    return raw;
}

// A renderer on a headless screen and a world whose level is initialised
// but holds nothing: enough for a frame that draws nothing.
struct BareFrame {
    // Runs after the members below are built. Their order counts: the renderer takes the screen's
    // device, so the screen is declared before it and destroyed after it.
    BareFrame() { world.GetLevel().Init(&world); }

    testsupport::GameStateScope scope;
    testsupport::HeadlessScreen screen{WIDTH, HEIGHT};
    CD3DRenderer renderer{screen.device.get(), WIDTH, HEIGHT};
    CWorld world;
};

}  // namespace

TEST(CD3DRendererDepthTest, FormulaValuesRiseFromTheNearPlane) {
    // With no device there is nothing to draw on and measure, so Init fills the table by formula.
    CD3DRenderer renderer(nullptr, WIDTH, HEIGHT);
    ASSERT_TRUE(renderer.Init());
    const uint16_t* table = renderer.GetDepthTable();
    ASSERT_NE(table, nullptr);
    // The table starts well above zero because step 0 lies on the near plane of the table, not at
    // depth 0: 3449 / 65535 is about 0.0526, the near distance divided by the far one.
    EXPECT_EQ(table[0], 3449);
    EXPECT_EQ(table[1], 3450);
    EXPECT_GE(table[65535], 65533);
    // Neighbouring entries may be equal: the slope is below one word per step, so truncation
    // sometimes gives the same word twice. Falling values are what must not occur.
    for (uint32_t i = 1; i < 65536; ++i) ASSERT_GE(table[i], table[i - 1]) << i;
    // The range left above the near plane is spread over all steps: (65533 - 3449) / 65535 is
    // about 0.947 words per step.
    const double slope = (table[60000] - table[0]) / 60000.0;
    EXPECT_NEAR(slope, 0.947, 0.001);
}

TEST(CD3DRendererDepthTest, TheNamedDeviceTakesTheFormulaWithoutDrawing) {
    testsupport::HeadlessScreen screen(WIDTH, HEIGHT);
    // Fills the depth buffer with a recognisable value, so that a measurement drawn during Init
    // would show up as a change.
    screen.device->Clear(0, nullptr, gfx::CLEAR_DEPTH, 0, 0.25f);
    // The last two arguments identify the device. For this pair the renderer takes the formula
    // even though it has a device and a depth surface to measure with.
    CD3DRenderer renderer(screen.device.get(), WIDTH, HEIGHT, screen.depth, 0x104A, 0x0010);
    ASSERT_TRUE(renderer.Init());
    EXPECT_EQ(renderer.GetDepthTable()[0], 3449);
    // The expected word uses the device's rounding: 0.25 x 65535 + 0.5 = 16384.25, stored as
    // 16384. The middle of the screen is where the measured points begin, so it is the place to
    // look.
    EXPECT_EQ(screen.Depth(WIDTH / 2, HEIGHT / 2), static_cast<uint16_t>(0.25f * 65535.0f + 0.5f));
}

TEST(CD3DRendererDepthTest, TheMeasuredTableOnTheCpuDeviceMatchesTheFormula) {
    testsupport::HeadlessScreen screen(WIDTH, HEIGHT);
    // Passing the depth surface without device identifiers makes Init draw the points and read
    // their depths back.
    CD3DRenderer measured(screen.device.get(), WIDTH, HEIGHT, screen.depth);
    ASSERT_TRUE(measured.Init());
    CD3DRenderer formula(nullptr, WIDTH, HEIGHT);
    ASSERT_TRUE(formula.Init());
    // The device rounds the depth to the nearest word, the formula truncates.
    int exact = 0;
    for (uint32_t i = 0; i < 65536; ++i) {
        // Both operands are 16-bit and promote to int, so a negative difference stays negative and
        // is caught by the check below instead of wrapping.
        const int difference = measured.GetDepthTable()[i] - formula.GetDepthTable()[i];
        ASSERT_GE(difference, 0) << i;
        ASSERT_LE(difference, 1) << i;
        if (difference == 0) ++exact;
    }
    // Rules out a constant offset of one: rounding and truncating agree whenever the fraction is
    // below one half, so some entries have to match.
    EXPECT_GT(exact, 0);
}

TEST(CD3DRendererDepthTest, TheMeasuredTableIsWhatDrawingThePointsOneByOneLeavesInTheDepthBuffer) {
    testsupport::HeadlessScreen screen(WIDTH, HEIGHT);
    CD3DRenderer measured(screen.device.get(), WIDTH, HEIGHT, screen.depth);
    ASSERT_TRUE(measured.Init());
    // Copied before anything else is drawn, so the comparison uses the values Init measured.
    const std::vector<uint16_t> table(measured.GetDepthTable(), measured.GetDepthTable() + CD3DRenderer::DEPTH_TABLE_SIZE);

    // The same points, a draw call each: point i at (W/2 + i % 256, H/2 +
    // i / 256) with the depth of step i between the table's planes.
    struct Point {
        // The field order has to match the vertex flags given to DrawPrimitive: position, normal,
        // diffuse, specular, then one pair of texture coordinates. The device reads the struct as
        // raw memory.
        float x, y, z, nx, ny, nz;
        uint32_t diffuse, specular;
        float u, v;
    };
    constexpr float STEP = 1.5259022e-05f;  // 1 / 65535
    constexpr float NEAR = CD3DRenderer::DEPTH_TABLE_NEAR, FAR = CD3DRenderer::DEPTH_TABLE_FAR;
    gfx::RenderDevice& device = *screen.device;
    const gfx::Matrix4x4 identity;
    gfx::Matrix4x4 projection;
    // Maps one unit to one pixel with the origin at the screen centre. The negative y scale makes
    // y grow downwards, as the rows of the depth buffer do.
    projection.m[0][0] = 2.0f / WIDTH;
    projection.m[1][1] = -2.0f / HEIGHT;
    // Depth becomes z / FAR. The rest of the matrix stays as in the identity, so w is 1 and there
    // is no perspective division: equal steps in z give equal steps in depth.
    projection.m[2][2] = 1.0f / FAR;
    device.SetTransform(gfx::TransformKind::World, identity);
    device.SetTransform(gfx::TransformKind::View, identity);
    device.SetTransform(gfx::TransformKind::Projection, projection);
    // Depth 1.0 is the farthest value, so the points, which lie at or in front of it, are not
    // hidden by what Init left behind.
    device.Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_DEPTH, 0, 1.0f);
    ASSERT_EQ(device.BeginScene(), gfx::RESULT_OK);
    for (uint32_t i = 0; i < CD3DRenderer::DEPTH_TABLE_SIZE; ++i) {
        Point point{};
        point.diffuse = 0x00FFFFFF;
        // Lays the 65536 steps out as a 256 x 256 block, one pixel for each, so no point
        // overwrites another. Step 300 goes to column 44, row 1. The block ends at pixel (655,
        // 555), inside the 800 x 600 screen.
        point.x = static_cast<float>(i % 256);
        point.y = static_cast<float>(i / 256);
        // Step 0 gives NEAR and step 65535 gives FAR, the two ends of the table.
        point.z = NEAR + static_cast<float>(i) * STEP * (FAR - NEAR);
        ASSERT_EQ(device.DrawPrimitive(gfx::PrimitiveType::PointList,
                                       gfx::VERTEX_XYZ | gfx::VERTEX_NORMAL | gfx::VERTEX_DIFFUSE | gfx::VERTEX_SPECULAR |
                                           gfx::VERTEX_TEX1,
                                       &point, 1, 0),
                  gfx::RESULT_OK);
    }
    device.EndScene();
    // Mismatches are counted and checked once, so a broken table gives one failure with a total
    // instead of thousands of messages.
    size_t differing = 0;
    for (uint32_t i = 0; i < CD3DRenderer::DEPTH_TABLE_SIZE; ++i)
        differing += screen.Depth(WIDTH / 2 + i % 256, HEIGHT / 2 + i / 256) != table[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // Guards against a hollow match, in which nothing was drawn and both sides hold the same
    // cleared value throughout.
    EXPECT_NE(table.front(), table.back());
}

// A renderer on a headless screen drawing one world through a default
// camera; the things added record what they are asked to draw in log_.
class CD3DRendererPassTest : public testing::Test {
protected:
    // Members are built from top to bottom: the game state scope first, then the screen, then the
    // renderer that uses the screen's device.
    testsupport::GameStateScope scope_;
    testsupport::HeadlessScreen screen_{WIDTH, HEIGHT};
    CD3DRenderer renderer_{screen_.device.get(), WIDTH, HEIGHT};
    CWorld world_;
    CCamera camera_;
    std::vector<std::string> log_;
};

TEST_F(CD3DRendererPassTest, ThingsAreDrawnInTheSixPassesInOrder) {
    // The shadow pass depends on this setting; left alone, it does not run, as the next test
    // shows.
    scope_.state.shadowDetail = 1;
    AddRecording(world_, log_, "A", THING_TYPE_SCENERY, 5);
    AddRecording(world_, log_, "B", THING_TYPE_SCENERY, 1);
    AddRecording(world_, log_, "C", THING_TYPE_PLAYER_CHARACTER, 0);
    AddRecording(world_, log_, "D", THING_TYPE_MONSTER, 3);
    AddRecording(world_, log_, "E", THING_TYPE_EQUIPMENT, 2);
    // Transparency takes F and G out of the passes for their types and into the last pass,
    // whatever kind of thing they are.
    AddRecording(world_, log_, "F", THING_TYPE_SCENERY, 0)->transparent = 1;
    AddRecording(world_, log_, "G", THING_TYPE_TREASURE, 7)->transparent = 1;
    // A fully faded thing is still collected and still casts its shadow, but is left out of the
    // visible passes.
    AddRecording(world_, log_, "H", THING_TYPE_SCENERY, 4)->alpha = 0.0f;
    AddRecording(world_, log_, "I", THING_TYPE_SCENERY, 6)->offScreen = 1;
    AddRecording(world_, log_, "J", THING_TYPE_SCENERY, 6)->visible = 0;

    renderer_.DrawScene(world_, camera_);
    // The y given to each thing decides its place within a pass. Shadows run nearest first within
    // three groups: scenery (1, 4, 5), other opaque things (0, 2, 3), transparent ones (0, 7).
    // Then come scenery nearest first, the rings, the characters farthest first (D at 3, C at 0),
    // equipment, and the transparent things farthest first (G at 7, F at 0), so that blending lies
    // over what is behind.
    const std::vector<std::string> expected = {
        "B:shadow", "H:shadow", "A:shadow", "C:shadow", "E:shadow", "D:shadow", "F:shadow", "G:shadow",
        "B",        "A",        "C:ring",   "D:ring",   "D",        "C",        "E",        "G",
        "F"};
    EXPECT_EQ(log_, expected);
    // A to H count, including H, which is collected but drawn as a shadow alone. The count is of
    // things, not of draw calls.
    EXPECT_EQ(renderer_.GetDrawCount(), 8);
}

TEST_F(CD3DRendererPassTest, NoShadowPassWithoutShadowDetail) {
    AddRecording(world_, log_, "A", THING_TYPE_SCENERY, 5);
    renderer_.DrawScene(world_, camera_);
    EXPECT_EQ(log_, std::vector<std::string>{"A"});
}

TEST_F(CD3DRendererPassTest, TheHundredAndFirstThingIsNotDrawnWhateverItsKey) {
    for (int i = 0; i < 100; ++i) AddRecording(world_, log_, "T" + std::to_string(i), THING_TYPE_SCENERY, 10.0f + i);
    // Its key would sort it ahead of all the others. That it is still missing shows the limit of
    // 100 is applied in list order while collecting, before sorting.
    AddRecording(world_, log_, "last", THING_TYPE_SCENERY, -1000.0f);
    renderer_.DrawScene(world_, camera_);
    EXPECT_EQ(renderer_.GetDrawCount(), 100);
    ASSERT_EQ(log_.size(), 100u);
    EXPECT_EQ(log_.front(), "T0");
    for (const std::string& entry : log_) EXPECT_NE(entry, "last");
}

// Equal keys come out in reverse of the order of insertion. Overlapping things at the same depth
// depend on this for which one ends up on top.
TEST_F(CD3DRendererPassTest, ALaterThingWithAnEqualKeyIsDrawnFirst) {
    AddRecording(world_, log_, "earlier", THING_TYPE_SCENERY, 3);
    AddRecording(world_, log_, "later", THING_TYPE_SCENERY, 3);
    renderer_.DrawScene(world_, camera_);
    EXPECT_EQ(log_, (std::vector<std::string>{"later", "earlier"}));
}

TEST_F(CD3DRendererPassTest, TheDestinationMarkerBrightensWithTheDistanceLeft) {
    // The walker stands at y = 20, halfway along the 40-unit path set up below, so 20 units
    // remain.
    RecordingThing* walker = AddRecording(world_, log_, "W", THING_TYPE_PLAYER_CHARACTER, 20);
    walker->path = std::make_unique<CPath>();
    walker->path->AddWaypoint(Vector3(0, 0, 0));
    walker->path->AddWaypoint(Vector3(0, 40, 0));
    renderer_.DrawScene(world_, camera_);
    // Half the path is left: 20 / 40 + 0.3 = 0.8. The 0.3 is a floor that keeps the marker visible
    // close to the destination.
    EXPECT_NEAR(walker->markerOpacity, 20.0f / 40.0f + 0.3f, 1e-6f);
    EXPECT_EQ(log_, (std::vector<std::string>{"W:ring", "W:marker", "W"}));

    // A path of one waypoint has no length: full brightness, not a division
    // by zero.
    log_.clear();
    walker->path->Reset();
    walker->path->AddWaypoint(Vector3(0, 20, 0));
    renderer_.DrawScene(world_, camera_);
    EXPECT_FLOAT_EQ(walker->markerOpacity, 1.0f);
    // Gives the path a length again, so that the missing marker below is due to the group and not
    // to the path.
    walker->path->AddWaypoint(Vector3(0, 60, 0));

    // A follower of an active group shows no marker.
    log_.clear();
    world_.GetGroup().SetActive(true);
    // The leader is set to an id other than the walker's, which makes the walker a follower.
    world_.GetGroup().SetLeader(12345);
    renderer_.DrawScene(world_, camera_);
    EXPECT_FLOAT_EQ(walker->markerOpacity, 1.0f);
    EXPECT_EQ(log_, (std::vector<std::string>{"W:ring", "W"}));
}

class CD3DRendererLightTest : public testing::Test {
protected:
    void SetUp() override {
        // The model has to be on disk before the cache is asked for it. It has no texture, and its
        // corners lie at +-100 in x and y, at height 10.
        ASSERT_TRUE(forge::WriteWsm("data/wsm/square.wsm", testsupport::SquareModel("", 10)));
        renderer_.SetModelCache(&cache_);
        thing_.modelId = cache_.Load("square.wsm", 0);
        ASSERT_NE(thing_.modelId, 0);
        // Borrowed from the cache, which keeps owning the mesh. Lighting writes into this shared
        // mesh, so the tests can read the results here.
        mesh_ = cache_.Get(thing_.modelId);
    }

    testsupport::TempDir dir_{true};
    CModelCache cache_;
    // Lighting and normals are worked out on the processor, so no device is needed.
    CD3DRenderer renderer_{nullptr, WIDTH, HEIGHT};
    cRenderedThing thing_;
    CMesh* mesh_ = nullptr;
    std::unique_ptr<NodeListElement> lights_;
};

TEST_F(CD3DRendererLightTest, AmbientLightsAddTheirColourAndTheAlphaIsTheThings) {
    AddLight(lights_, 2, ColorValue{1.0f, 0.2f, 0.3f, 0.4f});
    AddLight(lights_, 2, ColorValue{1.0f, 0.1f, 0.0f, 0.0f});
    thing_.alpha = 0.5f;
    renderer_.LightThingModel(thing_, lights_.get());
    EXPECT_NEAR(mesh_->colourAccumulators[2].r, 0.3f, 1e-6f);
    EXPECT_NEAR(mesh_->colourAccumulators[2].g, 0.3f, 1e-6f);
    // Both lights carry an alpha of 1.0, yet the result is the thing's 0.5: light alpha takes no
    // part in the sum. Red, by contrast, is 0.2 + 0.1 = 0.3.
    EXPECT_FLOAT_EQ(mesh_->colourAccumulators[2].a, 0.5f);
    EXPECT_EQ(mesh_->vertices[2].diffuse, ColorToARGB(0.5f, 0.3f, 0.3f, 0.4f));
}

TEST_F(CD3DRendererLightTest, AmbientModeIgnoresPointAndDirectionalLights) {
    CLight* point = AddLight(lights_, 1, ColorValue{0, 1, 1, 1}, 1000.0f);
    point->SetPosition(0, 0, 50);
    AddLight(lights_, 0, ColorValue{0, 1, 1, 1});
    AddLight(lights_, 2, ColorValue{0, 0.25f, 0.25f, 0.25f});
    thing_.lightingMode = LIGHTING_AMBIENT;
    renderer_.LightThingModel(thing_, lights_.get());
    for (const ColorValue& c : mesh_->colourAccumulators) EXPECT_FLOAT_EQ(c.r, 0.25f);
    thing_.lightingMode = LIGHTING_LIT;
    renderer_.LightThingModel(thing_, lights_.get());
    // The same lights now add to the ambient 0.25, which proves that it was the mode, and not
    // their placement, that kept them out before.
    EXPECT_GT(mesh_->colourAccumulators[0].r, 0.25f);
}

TEST_F(CD3DRendererLightTest, APointLightLightsByAngleAndDistance) {
    CLight* point = AddLight(lights_, 1, ColorValue{0, 1, 0.5f, 0}, 400.0f);
    // Above vertex 2 (100, 100, 10), 100 units up along its normal.
    point->SetPosition(100, 100, 110);
    renderer_.LightThingModel(thing_, lights_.get());
    // The light is straight along the normal, so the angle costs nothing and the falloff alone
    // remains: 1 - 100 / 400 = 0.75.
    EXPECT_NEAR(mesh_->colourAccumulators[2].r, 1.0f - 100.0f / 400.0f, 1e-5f);
    EXPECT_NEAR(mesh_->colourAccumulators[2].g, 0.5f * 0.75f, 1e-5f);
    // Vertex 0 is farther and at a slant: less light.
    EXPECT_LT(mesh_->colourAccumulators[0].r, mesh_->colourAccumulators[2].r);
    // Vertex 0, at (-100, -100, 10), is 200, 200 and 100 units away along the axes: a distance of
    // 300, still inside the range of 400, with a cosine of 1/3.
    EXPECT_GT(mesh_->colourAccumulators[0].r, 0.0f);
}

TEST_F(CD3DRendererLightTest, APointLightOnAVertexLeavesThatVertexUnlitAndTheColoursFinite) {
    CLight* point = AddLight(lights_, 1, ColorValue{0, 1, 1, 1}, 1000.0f);
    // Exactly on vertex 0. The distance is zero, so the direction to the light cannot be
    // normalised; the vertex must get no light instead of a NaN.
    point->SetPosition(-100, -100, 10);
    renderer_.LightThingModel(thing_, lights_.get());
    EXPECT_FLOAT_EQ(mesh_->colourAccumulators[0].r, 0.0f);
    for (const ColorValue& c : mesh_->colourAccumulators) EXPECT_FALSE(std::isnan(c.r));
}

TEST_F(CD3DRendererLightTest, APointLightOutOfRangeOfTheFirstVertexLightsNothing) {
    CLight* point = AddLight(lights_, 1, ColorValue{0, 1, 1, 1}, 150.0f);
    // 10 units above vertex 2, but 282 from vertex 0.
    point->SetPosition(100, 100, 20);
    renderer_.LightThingModel(thing_, lights_.get());
    // Even vertex 2, well within the range of 150, stays dark: the range is tested once against
    // the first vertex, and failing it drops the light for the whole mesh.
    for (const ColorValue& c : mesh_->colourAccumulators) EXPECT_FLOAT_EQ(c.r, 0.0f);
}

TEST_F(CD3DRendererLightTest, ADirectionalLightShinesAlongItsForwardAxis) {
    CLight* sun = AddLight(lights_, 0, ColorValue{0, 0.5f, 0.5f, 0.5f});
    // Forward axis (row 2) pointing down -z: the light falls on +z faces.
    const float down[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    sun->SetLocalMatrix(down);
    renderer_.LightThingModel(thing_, lights_.get());
    EXPECT_NEAR(mesh_->colourAccumulators[1].b, 0.5f, 1e-6f);
    // From below, nothing.
    const float up[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    sun->SetLocalMatrix(up);
    renderer_.LightThingModel(thing_, lights_.get());
    // The second call gives exactly 0 and not the earlier 0.5, so the accumulators start afresh
    // with each call and a mesh can be relit without clearing it by hand.
    EXPECT_FLOAT_EQ(mesh_->colourAccumulators[1].b, 0.0f);
}

TEST_F(CD3DRendererLightTest, BrightnessNeverLiftsAChannelAboveOne) {
    AddLight(lights_, 2, ColorValue{0, 0.6f, 0.2f, 0.0f});
    thing_.brightness = 3.0f;
    renderer_.LightThingModel(thing_, lights_.get());
    // Red would be 0.6 x 3 = 1.8 and is held at 1, while green reaches 0.2 x 3 = 0.6 unclamped.
    // Without the limit, red would overflow its byte when packed into the vertex colour.
    EXPECT_FLOAT_EQ(mesh_->colourAccumulators[0].r, 1.0f);
    EXPECT_NEAR(mesh_->colourAccumulators[0].g, 0.6f, 1e-6f);
    EXPECT_EQ(mesh_->vertices[0].diffuse & 0x00FF0000u, 0x00FF0000u);
}

TEST_F(CD3DRendererLightTest, FlatColourKeepsTheThingsAlpha) {
    thing_.alpha = 0.5f;
    SetThingModelColour(renderer_, thing_, 0xAA123456);
    // The alpha byte 0xAA of the argument is discarded. The thing's 0.5 gives 0.5 x 255 = 127.5,
    // truncated to 0x7F.
    EXPECT_EQ(mesh_->vertices[3].diffuse, 0x7F123456u);
    // A model id that names no mesh colours nothing.
    thing_.modelId = 999;
    SetThingModelColour(renderer_, thing_, 0);
    for (const MeshVertex& vertex : mesh_->vertices) EXPECT_EQ(vertex.diffuse, 0x7F123456u);
}

TEST_F(CD3DRendererLightTest, NormalsFollowTheThingsPlacement) {
    // The square's normals point along z; placed with its forward axis
    // along x, they point along x, while the model's own normals stay.
    thing_.SetOrientation(Vector3(1, 0, 0), Vector3(0, 0, 1));
    const Vector3 modelNormal = mesh_->modelNormals[0];
    ASSERT_NEAR(std::fabs(modelNormal.z), 1.0f, 1e-6f);
    UpdateThingModelNormals(renderer_, thing_);
    for (size_t i = 0; i < mesh_->vertices.size(); ++i) {
        EXPECT_NEAR(mesh_->vertices[i].nx, modelNormal.z, 1e-6f) << i;
        EXPECT_NEAR(mesh_->vertices[i].ny, 0.0f, 1e-6f) << i;
        EXPECT_NEAR(mesh_->vertices[i].nz, 0.0f, 1e-6f) << i;
        // The model's normals are the source for each update. Were they overwritten, a second
        // update would turn them again from the already turned state.
        EXPECT_NEAR(mesh_->modelNormals[i].z, modelNormal.z, 1e-6f) << i;
    }
    // No mesh: nothing changes.
    thing_.SetOrientation(Vector3(0, 0, 1), Vector3(0, 1, 0));
    thing_.modelId = 999;
    UpdateThingModelNormals(renderer_, thing_);
    EXPECT_NEAR(mesh_->vertices[0].nx, modelNormal.z, 1e-6f);
}

// The occluded draw of a square filling an 8 x 8 screen through identity
// transforms, over a depth buffer nearer than the square on the left half
// and farther on the right.
class CD3DRendererOccludedTest : public testing::Test {
protected:
    void SetUp() override {
        // Height 0.5 becomes the depth under identity transforms, between the 0.25 and 0.75
        // cleared below. The corners at +-100 reach far outside the clip range of -1 to 1, so the
        // square covers the screen.
        ASSERT_TRUE(forge::WriteWsm("data/wsm/square.wsm", testsupport::SquareModel("", 0.5f)));
        ASSERT_TRUE(rig_.Open());
        thing_.modelId = rig_.models.Load("square.wsm", 0);
        ASSERT_NE(thing_.modelId, 0);
        mesh_ = rig_.models.Get(thing_.modelId);
        SetThingModelColour(rig_.renderer, thing_, 0x808080);
        gfx::RenderDevice& device = *screen_.device;
        // With culling off, the winding of the square does not matter.
        device.SetRenderState(gfx::RenderState::Cull, gfx::CullMode::None);
        device.Clear(0, nullptr, gfx::CLEAR_TARGET, BACKGROUND, 1.0f);
        // Each half is cleared through its own rectangle, given as left, top, right and bottom.
        const gfx::Rect left{0, 0, 4, 8};
        const gfx::Rect right{4, 0, 8, 8};
        device.Clear(1, &left, gfx::CLEAR_DEPTH, 0, 0.25f);
        device.Clear(1, &right, gfx::CLEAR_DEPTH, 0, 0.75f);
    }

    uint32_t State(gfx::RenderState state) const {
        uint32_t value = 0;
        screen_.device->GetRenderState(state, value);
        return value;
    }

    static constexpr uint32_t BACKGROUND = 0xFF404040;
    testsupport::TempDir dir_{true};
    testsupport::GameStateScope scope_;
    testsupport::HeadlessScreen screen_{8, 8};
    testsupport::TexturedRenderer rig_{screen_};
    cRenderedThing thing_;
    CMesh* mesh_ = nullptr;
};

TEST_F(CD3DRendererOccludedTest, DrawsOnlyBehindWhatIsDrawnBlendingSourceTimesSourcePlusDestination) {
    // Read before the draw, so the later checks compare with what the 16-bit surfaces really hold
    // after conversion.
    const uint16_t background = screen_.Pixel(6, 4);
    const uint16_t depthLeft = screen_.Depth(1, 4), depthRight = screen_.Depth(6, 4);
    mesh_->owner = nullptr;
    ASSERT_EQ(screen_.device->BeginScene(), gfx::RESULT_OK);
    rig_.renderer.DrawModelOccluded(thing_);
    screen_.device->EndScene();

    // Left, the square lies behind the depth buffer: source 0x80 on 0x40
    // gives 0x80 x (0x80 + 0x40) / 255, about 0x60 in each channel.
    const uint16_t hidden = screen_.Pixel(1, 4);
    // The pixel is 16 bits with 5 for red, 6 for green and 5 for blue, hence the shifts. 0x60
    // becomes 12 in five bits and 24 in six; the tolerance of 1 covers rounding.
    EXPECT_NEAR((hidden >> 11) & 31, 0x60 >> 3, 1);
    EXPECT_NEAR((hidden >> 5) & 63, 0x60 >> 2, 1);
    EXPECT_NEAR(hidden & 31, 0x60 >> 3, 1);
    // Right, it lies in front: untouched.
    EXPECT_EQ(screen_.Pixel(6, 4), background);
    // No depth is written, and the mesh keeps its owner.
    EXPECT_EQ(screen_.Depth(1, 4), depthLeft);
    EXPECT_EQ(screen_.Depth(6, 4), depthRight);
    EXPECT_EQ(mesh_->owner, nullptr);

    // Afterwards depth testing is back to normal; blending stays on.
    EXPECT_EQ(State(gfx::RenderState::DepthEnable), 1u);
    EXPECT_EQ(State(gfx::RenderState::DepthWrite), 1u);
    EXPECT_EQ(State(gfx::RenderState::DepthFunc), static_cast<uint32_t>(gfx::CompareFunc::LessEqual));
    EXPECT_EQ(State(gfx::RenderState::BlendEnable), 1u);
    // Source colour as both factors gives source x source + destination x source. A later draw
    // that wants other blending has to set it, since these states are not restored.
    EXPECT_EQ(State(gfx::RenderState::SourceBlend), static_cast<uint32_t>(gfx::BlendFactor::SourceColor));
    EXPECT_EQ(State(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::BlendFactor::SourceColor));
}

TEST_F(CD3DRendererOccludedTest, AFailedDrawLeavesTheOccludedStates) {
    // Outside a scene the device refuses the draw.
    rig_.renderer.DrawModelOccluded(thing_);
    // Without a draw both halves still show the background, although their depths differ.
    EXPECT_EQ(screen_.Pixel(1, 4), screen_.Pixel(6, 4));
    // The states are set before the draw and put back after a successful one. A failure returns in
    // between, so depth writes stay off and the comparison stays inverted.
    EXPECT_EQ(State(gfx::RenderState::DepthWrite), 0u);
    EXPECT_EQ(State(gfx::RenderState::DepthFunc), static_cast<uint32_t>(gfx::CompareFunc::Greater));
    EXPECT_EQ(State(gfx::RenderState::BlendEnable), 1u);

    // A hidden thing, or one without a mesh, sets no state at all.
    screen_.device->SetRenderState(gfx::RenderState::DepthFunc, gfx::CompareFunc::Always);
    thing_.visible = 0;
    rig_.renderer.DrawModelOccluded(thing_);
    thing_.visible = 1;
    thing_.modelId = 999;
    rig_.renderer.DrawModelOccluded(thing_);
    EXPECT_EQ(State(gfx::RenderState::DepthFunc), static_cast<uint32_t>(gfx::CompareFunc::Always));
}

class CD3DRendererFrameTest : public testing::TestWithParam<int32_t> {};

// Runs the frame test once for each mode, which holds both drawing paths to the same expected
// pixels.
INSTANTIATE_TEST_SUITE_P(PlayAndFrontEnd, CD3DRendererFrameTest, testing::Values(GAME_MODE_PLAY, GAME_MODE_FRONT_END));

TEST_P(CD3DRendererFrameTest, AHeadlessFrameDrawsATexturedMeshWhereTheCameraSeesIt) {
    testsupport::TempDir dir(true);
    testsupport::GameStateScope scope;
    // Play projects the model on the processor; the front end draws it
    // through the device's transforms. Both land on the same pixels.
    scope.state.gameMode = GetParam();
    // Four texels across: red, red, green, green (opaque 1555).
    ASSERT_TRUE(forge::WriteInk("data/ink/stripe.ink",
                                forge::MakeRawInk(g1555PixelFormat, 4, 1, {0xFC00, 0xFC00, 0x83E0, 0x83E0})));
    ASSERT_TRUE(forge::WriteWsm("data/wsm/square.wsm", testsupport::SquareModel("stripe.bmp", 10)));

    testsupport::HeadlessScreen screen(WIDTH, HEIGHT);
    testsupport::TexturedRenderer rig(screen);
    ASSERT_TRUE(rig.Open());
    CD3DRenderer& renderer = rig.renderer;
    CModelCache& cache = rig.models;
    ASSERT_TRUE(renderer.Init());

    CWorld world;
    world.GetLevel().Init(&world);
    auto thing = std::make_unique<cRenderedThing>();
    thing->modelId = cache.Load("square.wsm", 0);
    ASSERT_NE(thing->modelId, 0);
    // Checks that the texture was found, so that a missing file fails here and not as a puzzling
    // colour further down.
    ASSERT_NE(cache.Get(thing->modelId)->commands[0].textureId, -1);
    thing->lightingMode = LIGHTING_FLAT;
    // The list takes ownership and leaves thing null, so the model id is checked before this
    // point.
    ASSERT_TRUE(world.GetActorList().Add(std::move(thing)));

    // Through the view-window camera at the origin looking along +z.
    rig.RenderClearedFrame(world);

    // The square spans 200 of a 1154.7-wide window: x 330.7 to 469.3, y
    // 230.7 to 369.3.
    EXPECT_EQ(screen.Pixel(365, 300), 0xF800);  // left half: red
    EXPECT_EQ(screen.Pixel(435, 300), 0x07E0);  // right half: green
    EXPECT_EQ(screen.Pixel(365, 240), 0xF800);
    EXPECT_EQ(screen.Pixel(320, 300), 0x0000);  // left of the square
    EXPECT_EQ(screen.Pixel(400, 380), 0x0000);  // below it
    EXPECT_EQ(screen.Pixel(100, 100), 0x0000);
    // A depth below the cleared 0xFFFF shows that the square wrote to the depth buffer as well as
    // to the colours.
    EXPECT_LT(screen.Depth(400, 300), 0xFFFF);

    // Without a level the frame stops before drawing anything.
    world.GetLevel().Unload();
    // Wipes the square of the previous frame, so a coloured centre pixel could come only from the
    // frame below.
    screen.device->Clear(0, nullptr, gfx::CLEAR_TARGET, 0x00000000, 1.0f);
    renderer.RenderFrame(&world, &rig.camera);
    EXPECT_EQ(screen.Pixel(400, 300), 0x0000);
}

TEST(CD3DRendererProjectionTest, PerspectiveCamerasGetTheirProjectionOrTheIdentity) {
    BareFrame frame;
    struct Case {
        float fieldOfView;
        float nearPlane;
        float farPlane;
        bool identity;
    };
    // The first case is a 60 degree view. The other two cannot be projected: equal planes would
    // make far / (far - near) divide by zero, and a zero field of view has an infinite cotangent.
    const Case cases[] = {{1.0471967f, 10.0f, 1000.0f, false}, {1.0471967f, 50.0f, 50.0f, true}, {0.0f, 10.0f, 1000.0f, true}};
    for (const Case& c : cases) {
        CCamera camera;
        camera.fieldOfView = c.fieldOfView;
        camera.nearPlane = c.nearPlane;
        camera.farPlane = c.farPlane;
        frame.renderer.RenderFrame(&frame.world, &camera);
        Matrix4 projection;
        // Index 2 selects the projection.
        frame.renderer.GetTransform(2, projection);
        if (c.identity) {
            Matrix4 identity;
            identity.Identity();
            EXPECT_EQ(projection, identity) << c.nearPlane << " " << c.fieldOfView;
            continue;
        }
        const float cotangent = 1.0f / std::tan(c.fieldOfView / 2.0f);
        // For planes 10 and 1000, q = 1000 / 990, about 1.0101, and the offset -q x near is about
        // -10.101. A point on the near plane then gets depth 0.
        const float q = c.farPlane / (c.farPlane - c.nearPlane);
        EXPECT_NEAR(projection[0].x, (800.0f / 600.0f) * cotangent, 1e-4f);
        EXPECT_NEAR(projection[1].y, cotangent, 1e-4f);
        EXPECT_NEAR(projection[2].z, q, 1e-5f);
        EXPECT_FLOAT_EQ(projection[2].w, 1.0f);
        EXPECT_NEAR(projection[3].z, -q * c.nearPlane, 1e-3f);
        EXPECT_FLOAT_EQ(projection[3].w, 1.0f);
    }
}

TEST(CD3DRendererDisplayTest, DrawsIntoAnOpenedDisplaysBackBuffer) {
    testsupport::TempDir dir(true);
    testsupport::GameStateScope scope;
    scope.state.gameMode = GAME_MODE_PLAY;
    ASSERT_TRUE(forge::WriteWsm("data/wsm/square.wsm", testsupport::SquareModel("", 10)));
    gfx::DrawSystem system(nullptr);
    // Installs a pointer to a local object for the displays to use; it is cleared at the end,
    // before system goes out of scope.
    SetDisplayDrawSystem(&system);
    platform::HeadlessWindow window;
    {
        CD3DDisplay display;
        // A window with a back buffer and a depth buffer.
        ASSERT_EQ(display.Initialize(&window, nullptr, &system.Devices(0)[0].id, nullptr, 6), 0u);
        CD3DRenderer renderer(&display);
        ASSERT_TRUE(renderer.Init());
        CD3DRenderer formula(nullptr, display.GetWidth(), display.GetHeight());
        ASSERT_TRUE(formula.Init());
        // A few entries from both ends and the middle suffice here. The difference is at most one,
        // the gap between rounding and truncating.
        for (uint32_t i : {0u, 1u, 30000u, 65535u}) {
            EXPECT_LE(std::abs(renderer.GetDepthTable()[i] - formula.GetDepthTable()[i]), 1) << i;
        }

        CModelCache cache;
        renderer.SetModelCache(&cache);
        CWorld world;
        world.GetLevel().Init(&world);
        auto thing = std::make_unique<cRenderedThing>();
        thing->modelId = cache.Load("square.wsm", 0);
        thing->lightingMode = LIGHTING_FLAT;
        // The order is alpha, red, green, blue, so this is opaque blue, which a 565 surface stores
        // as 0x001F.
        thing->tint = ColorValue{1.0f, 0.0f, 0.0f, 1.0f};
        ASSERT_TRUE(world.GetActorList().Add(std::move(thing)));
        CCamera camera;
        camera.cameraWord = 1;
        camera.UpdateProjection();

        display.GetDevice()->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_DEPTH, 0, 1.0f);
        renderer.RenderFrame(&world, &camera);
        const uint16_t centre = testsupport::SurfaceWord(*display.GetBackBuffer(), 400, 300);
        EXPECT_EQ(centre, 0x001F);  // untextured: the flat blue vertex colour
    }
    SetDisplayDrawSystem(nullptr);
}

TEST(CD3DRendererDebugKeyTest, ChordsFlipTheirTogglesOnEveryFrameTheyAreDown) {
    BareFrame frame;
    CCamera camera;
    platform::KeyState keys;
    // The renderer reads the keys through this shared pointer, so it is reset at the end of the
    // test, before keys is destroyed.
    platform::SetKeyState(&keys);
    keys.HandleKey(platform::SCAN_LALT, true);
    keys.HandleKey(platform::SCAN_G, true);
    keys.HandleKey(platform::SCAN_M, true);
    frame.renderer.RenderFrame(&frame.world, &camera);
    // The collision display flips without the render-debug keys; the node
    // display needs them.
    EXPECT_TRUE(frame.renderer.IsCollisionDisplayOn());
    EXPECT_FALSE(frame.renderer.IsNodeAndMarkerDisplayOn());
    frame.scope.state.renderDebugKeys = 1;
    // The keys are still held, so G flips a second time and turns the collision display off again,
    // while M now takes effect for the first time. A toggle follows the frames a chord is down,
    // not the presses.
    frame.renderer.RenderFrame(&frame.world, &camera);
    EXPECT_FALSE(frame.renderer.IsCollisionDisplayOn());
    EXPECT_TRUE(frame.renderer.IsNodeAndMarkerDisplayOn());
    keys.HandleKey(platform::SCAN_G, false);
    keys.HandleKey(platform::SCAN_M, false);
    // Alt alone is no chord, so both displays keep their state.
    frame.renderer.RenderFrame(&frame.world, &camera);
    EXPECT_FALSE(frame.renderer.IsCollisionDisplayOn());
    EXPECT_TRUE(frame.renderer.IsNodeAndMarkerDisplayOn());
    EXPECT_FALSE(frame.renderer.IsCollisionCandidatesOn());
    EXPECT_FALSE(frame.renderer.IsCollisionDepthTestOn());
    platform::SetKeyState(nullptr);
}

TEST(RenderMatrixTest, ProductsApplyTheFirstMatrixFirstAndTheFrameSharesItsView) {
    Matrix4 turn;
    MakeRotationZ(turn, static_cast<float>(M_PI / 2));
    Matrix4 shift;
    shift.Identity();
    shift.PreTranslate(10, 0, 0);
    Matrix4 product;
    // Turn first, then shift: (1, 0, 0) -> (0, 1, 0) -> (10, 1, 0).
    MultiplyMatrix4(product, shift, turn);
    Vector3 p;
    product.TransformPoint(p, 1, 0, 0);
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    MultiplyMatrix4(product, product, product);  // operands may be the destination
    Matrix4 copy;
    CopyMatrix4(copy, product);
    EXPECT_EQ(copy, product);

    BareFrame frame;
    CCamera camera;
    // The translation sits in the last row, which puts the camera at (5, 6, 7) with its axes
    // unturned.
    const float placed[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    camera.SetLocalMatrix(placed);
    frame.renderer.RenderFrame(&frame.world, &camera);
    // The view matrix brings the camera's own position to the origin, and the inverse below takes
    // the origin back to it. RenderFrame has to run first, since it sets both shared matrices.
    SharedViewMatrix.TransformPoint(p, 5, 6, 7);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    SharedInverseViewMatrix.TransformPoint(p, 0, 0, 0);
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, 7.0f, 1e-5f);
}

TEST(CD3DRendererDebugKeyTest, TheCollisionDisplayDrawsTheLevelsCollisionMap) {
    testsupport::TempDir dir(true);
    BuildFastSqrtTables();
    CWorld world;
    ASSERT_TRUE(world.GetLevel().Init(&world));
    ASSERT_TRUE(
        testsupport::BuildCollisionMap({{"t", forge::MakeRoomUnit()}}, "1 1 t", 1, *world.GetCollisionMap()));
    testsupport::GameStateScope scope;
    scope.state.renderDebugKeys = 1;
    testsupport::RecordingDevice device;
    CD3DRenderer renderer(&device, WIDTH, HEIGHT);
    CCamera camera;
    platform::KeyState keys;
    platform::SetKeyState(&keys);

    renderer.RenderFrame(&world, &camera);
    // The frame with no key held is the baseline: draws that appear later come from the toggles
    // and not from the empty level.
    EXPECT_TRUE(device.draws.empty());

    // Alt+G: the whole geometry as lines.
    keys.HandleKey(platform::SCAN_LALT, true);
    keys.HandleKey(platform::SCAN_G, true);
    renderer.RenderFrame(&world, &camera);
    // Released at once, because another frame with G down would switch the display off again. Alt
    // stays down for the next chord.
    keys.HandleKey(platform::SCAN_G, false);
    ASSERT_FALSE(device.draws.empty());
    EXPECT_EQ(device.draws.back().type, gfx::PrimitiveType::LineList);
    // A line list takes two vertices a line, so 72 vertices are 36 lines.
    EXPECT_EQ(device.draws.back().vertexCount, 72u);

    // Alt+W: the cells of the last query as triangles.
    Vector3 hit;
    // Runs straight down through z = 0 at (100, 100). It has to come before the frame, since the
    // display shows the cells visited by the most recent query.
    ASSERT_TRUE(world.GetCollisionMap()->IntersectRay(100, 100, 50, 100, 100, -50, hit));
    // Emptied so that back() below refers to the coming frame. The line display is still on, and
    // the triangles are expected as the last draw after it.
    device.draws.clear();
    keys.HandleKey(platform::SCAN_W, true);
    renderer.RenderFrame(&world, &camera);
    keys.HandleKey(platform::SCAN_W, false);
    ASSERT_FALSE(device.draws.empty());
    EXPECT_EQ(device.draws.back().type, gfx::PrimitiveType::TriangleList);
    // Three vertices a triangle: the query leaves two triangles to show, against the whole map
    // drawn above.
    EXPECT_EQ(device.draws.back().vertexCount, 6u);
    platform::SetKeyState(nullptr);
}
