/*
 * Renders the particle engine's draw list through a recording device and checks the vertices,
 * indices, render states and matrices that arrive there. A drawable particle needs two updates:
 * the one that Start runs gives birth to it, and a further one, often of zero length so that
 * nothing moves, puts it in the draw list. RenderParticleEngine then sorts the list, draws it and
 * empties it. The list, the view matrices, the mesh table and the registered particle pass are
 * global, so the tests reset or check them around the drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "effects/CParticleSystem.h"
#include "effects/ParticleEngine.h"
#include "effects/ParticleResource.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/display/ParticlePass.h"
#include "engine/display/RenderMatrix.h"
#include "engine/scene/CMesh.h"
#include "engine/scene/CModelCache.h"
#include "tests/effects/EffectsTestSupport.h"
#include "tests/support/MeshModels.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/TempDir.h"
#include "tools/forge/scene/WsmWriter.h"

namespace {

namespace gfx = platform::gfx;
using effectstest::EngineScope;
using effectstest::MakeTemplate;
using testsupport::RecordingDevice;

// Vertex floats: x, y, z, colour, u, v.
constexpr int X = 0;
constexpr int Y = 1;
constexpr int Z = 2;
// Read with Word and not with Float, since it holds four packed bytes with the alpha on top.
constexpr int COLOUR = 3;

// Owns everything a drawing test needs. Members are destroyed in reverse order, so the emitters go
// first, while the engine and the device still exist.
class ParticleDrawingTest : public ::testing::Test {
protected:
    // Identity view matrices let the billboard corners come out directly in world axes, and the
    // distance used for sorting grows with y.
    ParticleDrawingTest() : renderer_(&device_, 800, 600) {
        SharedViewMatrix.Identity();
        SharedInverseViewMatrix.Identity();
    }

    // An emitter of still sprites whose one particle is born at the point and
    // listed in the next step.
    CParticleSystem& Sprite(const Vector3& at, uint8_t additive = 1, float maxAlpha = 1.0f) {
        ParticleTemplate t = MakeTemplate(EMITTER_FOUNTAIN, 1, 1.0f);
        t.Speed = 0.0f;
        t.Additive = additive;
        t.MaxAlpha = maxAlpha;
        t.Position = at;
        return Start(t);
    }
    // Emitters are held by pointer because tests keep the returned references while further calls
    // make the vector grow. The step of 1 s matches the rate of 1 per second, so exactly one birth
    // is due.
    CParticleSystem& Start(const ParticleTemplate& t) {
        emitters_.push_back(std::make_unique<CParticleSystem>());
        EXPECT_TRUE(emitters_.back()->Start(t));
        emitters_.back()->Update(1.0f);
        return *emitters_.back();
    }
    // Reads the log of state changes, in order and with repeats; the device's state map would show
    // just the last value.
    std::vector<gfx::BlendFactor> DestBlends() const {
        std::vector<gfx::BlendFactor> blends;
        for (const auto& [state, value] : device_.stateLog) {
            if (state == gfx::RenderState::DestBlend) blends.push_back(static_cast<gfx::BlendFactor>(value));
        }
        return blends;
    }

    EngineScope engine_;
    RecordingDevice device_;
    CD3DRenderer renderer_;
    std::vector<std::unique_ptr<CParticleSystem>> emitters_;
};

// A failed call must leave the entries in the list, so that the next call with a working device
// still draws them.
TEST_F(ParticleDrawingTest, WithoutADeviceNothingIsDrawnAndTheListStays) {
    Sprite(Vector3()).Update(0.0f);
    ASSERT_EQ(gParticleDrawCount, 1);
    CD3DRenderer bare(nullptr, 800, 600);
    EXPECT_FALSE(RenderParticleEngine(bare));
    EXPECT_EQ(gParticleDrawCount, 1);
    EXPECT_TRUE(RenderParticleEngine(renderer_));
    EXPECT_EQ(gParticleDrawCount, 0);
    EXPECT_EQ(device_.draws.size(), 1u);
    // An empty list draws nothing and touches no state.
    device_.stateLog.clear();
    EXPECT_TRUE(RenderParticleEngine(renderer_));
    EXPECT_TRUE(device_.stateLog.empty());
}

TEST_F(ParticleDrawingTest, TheRunningEngineDrawsAsTheRenderersParticlePass) {
    Sprite(Vector3()).Update(0.0f);
    ASSERT_EQ(gParticleDrawCount, 1);
    // Goes through the pass the engine has registered, without calling RenderParticleEngine
    // directly.
    renderer_.DrawParticles();
    EXPECT_EQ(device_.draws.size(), 1u);
    EXPECT_EQ(gParticleDrawCount, 0);
    // A stopped engine takes its pass back: the renderer's particle pass then
    // sets its states and draws nothing.
    ShutdownParticleEngine();
    EXPECT_EQ(GetParticlePass(), nullptr);
    device_.stateLog.clear();
    renderer_.DrawParticles();
    EXPECT_EQ(device_.draws.size(), 1u);
    EXPECT_FALSE(device_.stateLog.empty());
}

// The x coordinates 1 to 4 serve as names for the sprites and play no part in the order. By
// distance, 50 comes first and 10 last; of the two at 30, the one listed later is drawn earlier,
// which gives 2, 4, 3, 1.
TEST_F(ParticleDrawingTest, ParticlesAreDrawnFarToNearAndEqualKeysInReverse) {
    CParticleSystem& near = Sprite(Vector3(1.0f, 10.0f, 0.0f));
    CParticleSystem& far = Sprite(Vector3(2.0f, 50.0f, 0.0f));
    CParticleSystem& firstTie = Sprite(Vector3(3.0f, 30.0f, 0.0f));
    CParticleSystem& secondTie = Sprite(Vector3(4.0f, 30.0f, 0.0f));
    for (CParticleSystem* e : {&near, &far, &firstTie, &secondTie}) e->Update(0.0f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 4u);
    std::vector<float> xs;
    // Vertex 0 lies 4 to the right of the sprite's centre.
    for (const RecordingDevice::Draw& draw : device_.draws) xs.push_back(draw.Float(0, X) - 4.0f);
    EXPECT_EQ(xs, (std::vector<float>{2.0f, 4.0f, 3.0f, 1.0f}));
}

// Drawn in the order a, b, c. The first sets additive blending, the second finds it already set
// and logs nothing, and the third switches to alpha blending and turns the depth test off. The
// global flags that remember the current state must be 0 again afterwards, or the next pass would
// skip a change it needs.
TEST_F(ParticleDrawingTest, BlendAndDepthStatesChangeOnlyWhenTheyDiffer) {
    CParticleSystem& a = Sprite(Vector3(0.0f, 30.0f, 0.0f), 1);
    CParticleSystem& b = Sprite(Vector3(0.0f, 20.0f, 0.0f), 1);
    CParticleSystem& c = Sprite(Vector3(0.0f, 10.0f, 0.0f), 0);
    c.Template.NoDepthTest = 1;
    for (CParticleSystem* e : {&a, &b, &c}) e->Update(0.0f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    // Two changes in the pass, then the state the renderer expects again.
    EXPECT_EQ(DestBlends(), (std::vector<gfx::BlendFactor>{gfx::BlendFactor::One, gfx::BlendFactor::InverseSourceAlpha,
                                                          gfx::BlendFactor::InverseSourceAlpha}));
    ASSERT_EQ(device_.draws.size(), 3u);
    EXPECT_EQ(device_.draws[0].states.at(gfx::RenderState::DestBlend), static_cast<uint32_t>(gfx::BlendFactor::One));
    EXPECT_EQ(device_.draws[2].states.at(gfx::RenderState::DepthEnable), 0u);
    EXPECT_EQ(device_.states.at(gfx::RenderState::DepthEnable), 1u);
    EXPECT_EQ(device_.states.at(gfx::RenderState::Cull), static_cast<uint32_t>(gfx::CullMode::CounterClockwise));
    EXPECT_EQ(gParticleAdditiveSet, 0);
    EXPECT_EQ(gParticleDepthTestOff, 0);
}

// Half extents are 4 in x and 8 in y around (100, 200). The two triangles share the diagonal from
// vertex 0 to vertex 3.
TEST_F(ParticleDrawingTest, SpritesAreQuadsTwiceAsLongAlongY) {
    CParticleSystem& e = Sprite(Vector3(100.0f, 200.0f, 5.0f));
    e.Update(0.0f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    const RecordingDevice::Draw& quad = device_.draws[0];
    ASSERT_EQ(quad.vertexCount, 4u);
    EXPECT_EQ(quad.indices, (std::vector<uint16_t>{1, 0, 3, 3, 0, 2}));
    const float corners[4][2] = {{104, 208}, {96, 208}, {104, 192}, {96, 192}};
    for (uint32_t v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(quad.Float(v, X), corners[v][0]) << v;
        EXPECT_FLOAT_EQ(quad.Float(v, Y), corners[v][1]) << v;
        EXPECT_EQ(quad.Float(v, Z), 5.0f);
        EXPECT_EQ(quad.Word(v, COLOUR), 0xFFFFFFFFu);
    }
    EXPECT_EQ(quad.texture, nullptr);
}

// 1.5 x 255 is 382, or 0x17E, which does not fit in a byte; cut to eight bits it would leave a
// half transparent 0x7E. The alpha has to be limited to 1 before it is packed.
TEST_F(ParticleDrawingTest, AnAlphaAboveOneStaysOpaqueInTheColourWord) {
    CParticleSystem& e = Sprite(Vector3(), 1, 1.5f);
    e.Update(0.0f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    EXPECT_EQ(device_.draws[0].Word(0, COLOUR), 0xFFFFFFFFu);
}

TEST_F(ParticleDrawingTest, AFastSpriteWithMotionBlurIsDrawnAsCopiesAlongItsPath) {
    CParticleSystem& e = Sprite(Vector3(50.0f, 0.0f, 0.0f));
    e.Template.MotionBlur = 1;
    // Set by hand on a particle born without speed; the zero-length step below lists it without
    // moving it.
    e.Particles[0].Vel = Vector3(100.0f, 0.0f, 0.0f);
    e.Update(0.0f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    const RecordingDevice::Draw& draw = device_.draws[0];
    ASSERT_EQ(draw.vertexCount, 16u);
    ASSERT_EQ(draw.indices.size(), 24u);
    // Four copies go into one draw, each one unit further back against the velocity: right edges
    // at 54, 53, 52 and 51.
    for (uint32_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(draw.Float(4 * k, X), 54.0f - static_cast<float>(k)) << k;
    // The second quad repeats the index pattern shifted by its four vertices, so it starts with 1
    // + 4.
    EXPECT_EQ(draw.indices[6], 5);
}

// Unlinking leaves the list's entries where they are, so the count stays at 2; the drawing is what
// passes over them. The vertex at 7 + 4 = 11 shows that the kept emitter was drawn.
TEST_F(ParticleDrawingTest, EntriesOfAnUnlinkedEmitterAreSkipped) {
    CParticleSystem& kept = Sprite(Vector3(7.0f, 0.0f, 0.0f));
    CParticleSystem& gone = Sprite(Vector3(9.0f, 5.0f, 0.0f));
    kept.Update(0.0f);
    gone.Update(0.0f);
    gone.Unlink();
    EXPECT_EQ(gParticleDrawCount, 2);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    EXPECT_FLOAT_EQ(device_.draws[0].Float(0, X), 11.0f);
}

// A bolt of the chain length whose segments make the chain count.
void StartBolt(CParticleSystem& bolt, int32_t chain, float distance) {
    ParticleTemplate t = MakeTemplate(EMITTER_BOLT, chain, 1.0f);
    t.ChainLength = chain;
    t.RenderKind = RENDER_BOLT;
    t.Target = Vector3(distance, 0.0f, 0.0f);
    // One unit per segment, so the distance is also the number of segments asked for.
    t.TypeParams.SetF(3, 1.0f);
    t.TypeParams.SetI(6, 6);
    EXPECT_TRUE(bolt.Start(t));
    bolt.Update(1.0f);
    // Puts the bolt in the draw list without letting time pass.
    bolt.Update(0.0f);
}

// 300 segments need 301 points, just what the chain has. Each point gives two vertices, 602 in
// all, and each segment two triangles, so 1800 indices.
TEST_F(ParticleDrawingTest, ABoltOfThreeHundredSegmentsFillsItsStrip) {
    CParticleSystem bolt;
    StartBolt(bolt, 301, 300.0f);
    EXPECT_EQ(bolt.Template.TypeParams.I(4), 300);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    EXPECT_EQ(device_.draws[0].vertexCount, 602u);
    EXPECT_EQ(device_.draws[0].indices.size(), 1800u);
    // Strip pairs lie a width apart across the bolt.
    EXPECT_NEAR(std::fabs(device_.draws[0].Float(0, Y) - device_.draws[0].Float(1, Y)), 8.0f, 1e-3f);
}

// The distance again asks for 300 segments, but 300 members supply points for 299. The strip stops
// at the last member with 600 vertices, although parameter 4 still says 300.
TEST_F(ParticleDrawingTest, ABoltNeverReachesPastTheEndOfItsChain) {
    CParticleSystem bolt;
    StartBolt(bolt, 300, 300.0f);
    ASSERT_EQ(bolt.Template.TypeParams.I(4), 300);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    EXPECT_EQ(device_.draws[0].vertexCount, 600u);
}

ParticleTemplate RingTemplate(int32_t segments) {
    ParticleTemplate t = MakeTemplate(EMITTER_RING, 1, 1.0f);
    t.RenderKind = RENDER_RING;
    t.TypeParams.SetI(1, segments);
    t.TypeParams.SetF(3, 100.0f);
    t.TypeParams.SetF(4, 10.0f);
    t.TypeParams.SetF(6, 20.0f);
    t.TypeParams.SetF(14, 30.0f);
    t.TypeParams.SetF(30, 2.0f);
    return t;
}

// Even vertices are on the inner edge and odd ones on the outer. Eight segments take nine pairs,
// as the last pair closes the circle at the place of the first but with its own texture
// coordinate, 2 instead of 0. The outer edge lies 30 above the ring's position, hence 5 + 30 = 35,
// and the fading tip makes it fully transparent.
TEST_F(ParticleDrawingTest, RingBandsPairInnerAndOuterVertices) {
    ParticleTemplate t = RingTemplate(8);
    t.Flags |= EMF_FADE_TIP;
    t.Position = Vector3(0.0f, 0.0f, 5.0f);
    CParticleSystem& ring = Start(t);
    // Fixed by hand so that the first pair lies along the y axis and its radii can be read from Y.
    ring.Particles[0].TypeState[8] = 0.0f;
    ring.Update(0.0f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    const RecordingDevice::Draw& band = device_.draws[0];
    ASSERT_EQ(band.vertexCount, 18u);
    EXPECT_EQ(band.indices.size(), 48u);
    EXPECT_FLOAT_EQ(band.Float(0, Y), 10.0f);
    EXPECT_FLOAT_EQ(band.Float(1, Y), 20.0f);
    EXPECT_FLOAT_EQ(band.Float(1, Z), 35.0f);
    EXPECT_EQ(band.Word(0, COLOUR), 0xFFFFFFFFu);
    EXPECT_EQ(band.Word(1, COLOUR), 0u);
    EXPECT_FLOAT_EQ(band.Float(16, 4), 2.0f);
}

// The first count gives the eight segments of the circle, even though the template asks for 0, and
// the others give the lengths of the drawn runs, 3 and 2. All 18 vertices are written; the gap is
// made by leaving out indices, so 5 segments x 6 = 30 remain.
TEST_F(ParticleDrawingTest, ADashedRingDrawsItsRunsAndPutsTheWorldMatrixBack) {
    RingDashPattern dashes;
    dashes.counts[0] = 8;
    dashes.counts[1] = 3;
    dashes.counts[2] = 2;
    ParticleTemplate t = RingTemplate(0);
    // The template holds just the address, so the pattern must outlive the updates and the
    // drawing.
    t.DashPattern = &dashes;
    t.Position = Vector3(40.0f, 50.0f, 60.0f);
    CParticleSystem& ring = Start(t);
    ring.Update(0.0f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    const RecordingDevice::Draw& band = device_.draws[0];
    EXPECT_EQ(band.vertexCount, 18u);
    // Segments 0 to 2, a gap, then 4 and 5.
    ASSERT_EQ(band.indices.size(), 30u);
    // The second run begins at segment 4, whose first vertex is 2 x 4 = 8; the three segments
    // before the gap took 18 indices.
    EXPECT_EQ(band.indices[18], 8);
    EXPECT_EQ(band.world.m[3][0], 40.0f);
    EXPECT_EQ(band.world.m[3][2], 60.0f);
    gfx::Matrix4x4 after;
    // The ring's place is in the world matrix, which has to be identity again or later draws would
    // be shifted by it.
    device_.GetTransform(gfx::TransformKind::World, after);
    EXPECT_EQ(after.m[3][0], 0.0f);
    EXPECT_EQ(after.m[0][0], 1.0f);
}

// A strip needs two points, so a ribbon with just its head set draws nothing. The second step
// still starts from age 0 and passes nothing on; after the third there are two members and four
// vertices. The upper edge is at 10, the z of the direction.
TEST_F(ParticleDrawingTest, ARibbonDrawsOnlyTheMembersItHasReached) {
    ParticleTemplate t = MakeTemplate(EMITTER_RIBBON, 30, 1.0f);
    t.ChainLength = 30;
    t.RenderKind = RENDER_RIBBON;
    t.Direction = Vector3(0.0f, 0.0f, 10.0f);
    CParticleSystem& ribbon = Start(t);
    ribbon.Update(0.0f);  // only the head is set
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    EXPECT_TRUE(device_.draws.empty());
    ribbon.Update(0.1f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    EXPECT_TRUE(device_.draws.empty());
    ribbon.Update(0.1f);  // the first step with an age passes the head's points down
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_EQ(device_.draws.size(), 1u);
    EXPECT_EQ(device_.draws[0].vertexCount, 4u);
    EXPECT_EQ(device_.draws[0].Float(1, Z), 10.0f);
    // The alpha falls along the ribbon.
    EXPECT_GT(device_.draws[0].Word(0, COLOUR) >> 24, device_.draws[0].Word(2, COLOUR) >> 24);
}

TEST_F(ParticleDrawingTest, MeshParticlesDrawTheirModelUnderTheirOwnWorldMatrix) {
    testsupport::TempDir dir(true);
    ASSERT_TRUE(forge::WriteWsm("data/wsm/Sphere.wsm", testsupport::SquareModel("", 0.0f)));
    CModelCache models;
    renderer_.SetModelCache(&models);
    const int32_t id = models.Load("Sphere.wsm", 1);
    ASSERT_NE(id, 0);
    // The template names a row of the mesh table, and the row's handle leads to the loaded model.
    gParticleMeshes[1].handle = id;
    ParticleTemplate t = MakeTemplate(EMITTER_ORBIT, 1, 1.0f);
    t.RenderKind = RENDER_MESH;
    t.MeshIndex = 1;
    t.Flags |= EMF_MESH_CULL;
    t.Position = Vector3(5.0f, 6.0f, 7.0f);
    t.StartSize = 2.0f;
    CParticleSystem& mesh = Start(t);
    mesh.Update(0.0f);
    ASSERT_TRUE(RenderParticleEngine(renderer_));
    ASSERT_FALSE(device_.draws.empty());
    const gfx::Matrix4x4& world = device_.draws[0].world;
    // The start size of 2 becomes the scale, and the emitter's position the translation.
    EXPECT_EQ(world.m[0][0], 2.0f);
    EXPECT_EQ(world.m[3][0], 5.0f);
    EXPECT_EQ(world.m[3][2], 7.0f);
    gfx::Matrix4x4 after;
    device_.GetTransform(gfx::TransformKind::World, after);
    EXPECT_EQ(after.m[3][0], 0.0f);
    // The mesh flag changes culling during the draw; the renderer's usual mode must be back
    // afterwards.
    EXPECT_EQ(device_.states.at(gfx::RenderState::Cull), static_cast<uint32_t>(gfx::CullMode::CounterClockwise));
    // The table is global and would otherwise keep an id from a model cache that ends with this
    // test.
    gParticleMeshes[1].handle = -1;
}

}  // namespace
