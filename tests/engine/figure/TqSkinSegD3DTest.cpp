#include "engine/figure/TqSkinSegD3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/figure/CFigureCache.h"
#include "engine/figure/FigureGeometry.h"
#include "engine/figure/FigureSkinSet.h"
#include "tests/engine/figure/CountingTextures.h"
#include "tests/engine/figure/SkinFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using figuretest::CountingTextures;
using testsupport::RecordingDevice;
using figuretest::SkinOwner;
using figuretest::SkinScene;
using platform::gfx::BlendFactor;
using platform::gfx::CompareFunc;
using platform::gfx::RenderState;

SegmentVertex SegVertex(float x, float y, float z, float nx, float ny, float nz) {
    SegmentVertex vertex;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    vertex.normal[0] = nx;
    vertex.normal[1] = ny;
    vertex.normal[2] = nz;
    return vertex;
}

// A textured triangle on a part: vertex 0 faces the bake light, vertex 1
// faces away from it, vertex 2 faces +x.
std::unique_ptr<SegmentGeometry> Segment(int part, int textureId) {
    auto segment = std::make_unique<SegmentGeometry>();
    segment->partIndex = part;
    const float l = std::sqrt(0.7f * 0.7f + 1.0f + 0.25f);
    segment->vertices = {SegVertex(0, 0, 0, 0.7f / l, 1.0f / l, -0.5f / l),
                         SegVertex(2, 0, 4, -0.7f / l, -1.0f / l, 0.5f / l), SegVertex(0, 3, 1, 1, 0, 0)};
    segment->texCoords = {{0, 0}, {1, 0}, {0, 1}};
    SkinCommand texture;
    texture.kind = SKIN_COMMAND_TEXTURE;
    texture.textureName = "wood.ink";
    texture.textureId = textureId;
    SkinCommand list;
    list.kind = SKIN_COMMAND_LIST;
    list.corners.vertexIndices = {0, 1, 2};
    list.corners.textureIndices = {0, 1, 2};
    segment->commands = {texture, list};
    return segment;
}

class TqSkinSegD3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        figuretest::MakeTwoPartFigure(figure);
        const int id = textures.AddTextureRef("wood.ink");  // the cache's reference
        for (int n = 0; n < 3; ++n) {
            segments.push_back(Segment(n == 0 ? 0 : 1, id));
        }
        skin = MakeSkin();
        ASSERT_NE(skin, nullptr);
    }
    std::unique_ptr<TqSkinSegD3D> MakeSkin() {
        auto made = std::make_unique<TqSkinSegD3D>();
        if (!made->AllocateBuffers()) {
            return nullptr;
        }
        for (size_t n = 0; n < segments.size(); ++n) {
            made->SetSegmentGeometry(static_cast<int>(n), segments[n].get());
        }
        if (!made->SetSegmentCount(static_cast<int>(segments.size()))) {
            return nullptr;
        }
        made->AttachFigure(&figure);
        made->SetOwner(&owner);
        return made;
    }

    SkinScene scene;
    CountingTextures textures;
    NmFigure figure;
    SkinOwner owner;
    std::vector<std::unique_ptr<SegmentGeometry>> segments;
    std::unique_ptr<TqSkinSegD3D> skin;
};

TEST_F(TqSkinSegD3DTest, BakedLightingKeepsItsFirstPoseAndFloorsAtThreeTenths) {
    owner.lightingMode = 3;
    owner.ambient = {1.0f, 0.5f, 0.5f, 0.5f};
    skin->Draw();
    EXPECT_TRUE(skin->IsBaked());
    // The last segment drawn is the third: full light facing the bake light,
    // 0.3 of it facing away, each times the ambient colour.
    EXPECT_EQ(skin->GetVertex(0).colour, 0xFF7F7F7Fu);
    EXPECT_EQ(skin->GetVertex(1).colour, 0xFF262626u);
    // Turning the bone changes nothing: the pattern was baked.
    figuretest::PlacePart(figure.GetPart(1), 2, 0.0f, 0.0f, 0.0f);
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(0).colour, 0xFF7F7F7Fu);
    EXPECT_EQ(skin->GetVertex(1).colour, 0xFF262626u);
    // The ambient colour and the brightness still show.
    owner.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    owner.brightness = 0.5f;
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(1).colour, 0xFF262626u);
    owner.brightness = 1.0f;
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(1).colour, 0xFF4C4C4Cu);
}

TEST_F(TqSkinSegD3DTest, ShadowDetailOneDrawsTheOwnersBlobOncePerFigure) {
    scene.state.shadowDetail = 1;
    owner.shadowPass = true;
    skin->Draw();
    EXPECT_EQ(owner.ownShadows, 1);
    EXPECT_TRUE(scene.device.draws.empty());
    scene.state.shadowDetail = 2;
    skin->Draw();
    EXPECT_EQ(owner.ownShadows, 1);
    EXPECT_EQ(scene.device.draws.size(), 3u);  // one projected shadow per segment
}

TEST_F(TqSkinSegD3DTest, ProjectedSegmentShadowLiesThreeUnitsAboveTheFeet) {
    // Identity view and projection: clip x, y map to the 800 x 600 screen.
    figuretest::PlacePart(figure.GetPart(0), 0, 0.0f, 0.0f, 0.0f);
    skin->Draw();  // the screen-space draw makes the segment matrices
    scene.device.draws.clear();
    scene.state.shadowDetail = 2;
    owner.shadowPass = true;
    owner.footHeight = -8.0f;
    skin->Draw();
    ASSERT_EQ(scene.device.draws.size(), 3u);
    const RecordingDevice::Draw& shadow = scene.device.draws[0];
    EXPECT_EQ(shadow.layout, 0x044u);
    // Vertex 1 at z 4 is 9 above the plane at -5: shifted 3.75 in x and y.
    EXPECT_FLOAT_EQ(shadow.Float(1, 0), (2.0f + 3.75f + 1.0f) * 400.0f);
    EXPECT_FLOAT_EQ(shadow.Float(1, 1), (1.0f - 3.75f) * 300.0f);
    EXPECT_FLOAT_EQ(shadow.Float(1, 2), -5.0f);
    EXPECT_EQ(shadow.Word(1, 4), 0xF0F0Fu);
}

TEST_F(TqSkinSegD3DTest, SceneLightsAddWholeAmbientAndNothingFromBehind) {
    owner.lightingMode = 1;
    owner.brightness = 1.0f;
    owner.alpha = 0.5f;
    owner.AddLight(2, {0.0f, 0.2f, 0.0f, 0.0f}, 0, 0, 0, 100);
    // A point light in front of vertex 2 (facing +x) on its +x side: its
    // light travels toward -x, against the normal, and adds nothing.
    owner.AddLight(1, {0.0f, 1.0f, 1.0f, 1.0f}, 10, 3, 1, 100);
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(2).colour, 0x7F330000u);
    // From the -x side at half range it lights the vertex by half.
    owner.lights.reset();
    owner.AddLight(1, {0.0f, 1.0f, 1.0f, 1.0f}, -50, 3, 1, 100);
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(2).colour, 0x7F7F7F7Fu);
    // Without a light list every vertex is white with alpha 0.
    owner.lights.reset();
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(2).colour, 0x00FFFFFFu);
}

TEST_F(TqSkinSegD3DTest, FirstDrawStoresTheFootprintOfTheFirstSegment) {
    skin->Draw();
    EXPECT_EQ(owner.skinMemo.footprintStored, 1);
    const float expected[4][3] = {{0, 3, 0}, {2, 3, 0}, {2, 0, 0}, {0, 0, 0}};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(owner.skinMemo.footprint[c][i], expected[c][i]);
        }
    }
}

TEST_F(TqSkinSegD3DTest, HiddenFigureDrawsNothing) {
    skin->SetVisible(false);
    skin->Draw();
    scene.state.shadowDetail = 1;
    owner.shadowPass = true;
    skin->Draw();
    EXPECT_TRUE(scene.device.draws.empty());
    EXPECT_EQ(owner.ownShadows, 0);
}

TEST_F(TqSkinSegD3DTest, DestroyingOneSkinLeavesTheTexturesOfAnother) {
    // The texture failed to load when the set was built and loads now: the
    // shared command holds an id that the first skin never referenced.
    skin.reset();
    textures.textures.clear();
    textures.missing.insert("wood.ink");
    for (auto& segment : segments) {
        segment->commands[0].textureId = -1;
    }
    auto first = MakeSkin();
    ASSERT_NE(first, nullptr);
    textures.missing.clear();
    const int id = textures.AddTextureRef("wood.ink");  // the cache looks it up again
    for (auto& segment : segments) {
        segment->commands[0].textureId = id;
    }
    auto second = MakeSkin();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTextureId(0, 0), id);
    EXPECT_EQ(textures.References("wood.ink"), 4);  // the cache's and three segments'
    first.reset();
    EXPECT_EQ(textures.References("wood.ink"), 4);
    second.reset();
    EXPECT_EQ(textures.References("wood.ink"), 1);
    EXPECT_EQ(textures.badReleases, 0);
}

TEST_F(TqSkinSegD3DTest, SegmentCountAndGeometryAreCheckedBeforeUse) {
    testsupport::LogCapture log;
    TqSkinSegD3D bad;
    ASSERT_TRUE(bad.AllocateBuffers());
    EXPECT_FALSE(bad.SetSegmentGeometry(64, segments[0].get()));
    EXPECT_FALSE(bad.SetSegmentCount(65));
    EXPECT_FALSE(bad.SetSegmentCount(1));  // segment 0 missing
    bad.SetSegmentGeometry(0, segments[0].get());
    segments[0]->commands[1].corners.vertexIndices[1] = 3;
    EXPECT_FALSE(bad.SetSegmentCount(1));
    segments[0]->commands[1].corners.vertexIndices[1] = 1;
    segments[0]->partIndex = 128;
    EXPECT_FALSE(bad.SetSegmentCount(1));
    segments[0]->partIndex = 0;
    segments[0]->vertices.resize(1001);
    EXPECT_FALSE(bad.SetSegmentCount(1));
    EXPECT_EQ(bad.GetSegmentCount(), 0);
    EXPECT_TRUE(log.Contains("TqSkinSegD3D::SetSegmentCount : (ERROR)"));
    bad.SetOwner(&owner);
    bad.Draw();
    EXPECT_TRUE(scene.device.draws.empty());
}

TEST_F(TqSkinSegD3DTest, CacheRefusesASkinItsSegmentsCannotMake) {
    FigureSkinSet set;
    set.segmentGeometries.push_back(Segment(0, -1));
    set.segmentGeometries[0]->commands[1].corners.textureIndices[0] = 7;
    CFigureCache cache;
    testsupport::LogCapture log;
    EXPECT_EQ(cache.CreateSegmentSkin(&set), nullptr);
    set.segmentGeometries[0]->commands[1].corners.textureIndices[0] = 0;
    EXPECT_NE(cache.CreateSegmentSkin(&set), nullptr);
    for (int n = 0; n < 64; ++n) {
        set.segmentGeometries.push_back(Segment(0, -1));
    }
    EXPECT_EQ(cache.CreateSegmentSkin(&set), nullptr);
}

TEST_F(TqSkinSegD3DTest, SegmentsAreProjectedAnewOnlyWhenTheirBoneMovedOrTheFigureWasPosed) {
    // Projection scales by 0.1; the viewport maps clip x, y to the 800 x
    // 600 screen. Segment 0 lies on part 0, segments 1 and 2 on part 1.
    platform::gfx::Matrix4x4 tenth;
    tenth.m[0][0] = tenth.m[1][1] = tenth.m[2][2] = 0.1f;
    scene.device.transforms[platform::gfx::TransformKind::Projection] = tenth;
    figuretest::PlacePart(figure.GetPart(0), 0, 0.0f, 0.0f, 0.0f);
    figuretest::PlacePart(figure.GetPart(1), 0, 10.0f, -5.0f, 0.0f);
    skin->Draw();
    ASSERT_EQ(scene.device.draws.size(), 3u);
    // Vertex 1 of a segment lies at (2, 0, 4) on its part.
    EXPECT_FLOAT_EQ(scene.device.draws[0].Float(1, 0), (0.2f + 1.0f) * 400.0f);
    EXPECT_FLOAT_EQ(scene.device.draws[0].Float(1, 1), (1.0f - 0.0f) * 300.0f);
    EXPECT_FLOAT_EQ(scene.device.draws[0].Float(1, 2), 0.4f);
    EXPECT_FLOAT_EQ(scene.device.draws[1].Float(1, 0), (1.2f + 1.0f) * 400.0f);
    EXPECT_FLOAT_EQ(scene.device.draws[1].Float(1, 1), (1.0f + 0.5f) * 300.0f);
    EXPECT_FLOAT_EQ(scene.device.draws[1].Float(1, 3), 1.0f);

    // Zoomed and scrolled by 10.5 pixels, with nothing moved: the stored
    // matrices stay, shifted by the whole pixels of the scroll.
    platform::gfx::Matrix4x4 fifth;
    fifth.m[0][0] = fifth.m[1][1] = fifth.m[2][2] = 0.2f;
    scene.device.transforms[platform::gfx::TransformKind::Projection] = fifth;
    owner.posed = false;
    owner.viewX = 10.5f;
    scene.device.draws.clear();
    skin->Draw();
    ASSERT_EQ(scene.device.draws.size(), 3u);
    EXPECT_FLOAT_EQ(scene.device.draws[0].Float(1, 0), 1.2f * 400.0f - 10.0f);
    EXPECT_FLOAT_EQ(scene.device.draws[2].Float(1, 0), 2.2f * 400.0f - 10.0f);

    // The figure's part 1 moves: its segments take the new matrix, segment 0
    // keeps its own; the owner keeps the last matrix made.
    figuretest::PlacePart(figure.GetPart(1), 0, 20.0f, -5.0f, 0.0f);
    scene.device.draws.clear();
    skin->Draw();
    EXPECT_FLOAT_EQ(scene.device.draws[0].Float(1, 0), 1.2f * 400.0f - 10.0f);
    EXPECT_FLOAT_EQ(scene.device.draws[1].Float(1, 0), (4.4f + 1.0f) * 400.0f);
    EXPECT_FLOAT_EQ(scene.device.draws[1].Float(1, 1), (1.0f + 1.0f) * 300.0f);
    EXPECT_FLOAT_EQ(owner.skinMemo.screenMatrix[0], 0.2f);
    EXPECT_FLOAT_EQ(owner.skinMemo.screenViewX, 10.5f);

    // A posed figure is projected anew, every segment.
    owner.posed = true;
    scene.device.draws.clear();
    skin->Draw();
    EXPECT_FLOAT_EQ(scene.device.draws[0].Float(1, 0), (0.4f + 1.0f) * 400.0f);
}

TEST_F(TqSkinSegD3DTest, AtDetailTwoASilhouetteFollowsEachSegmentTwice) {
    scene.state.actorDetail = 2;
    owner.silhouette = true;
    skin->Draw();
    // Per segment: the segment, the same primitive again where it lies
    // behind what is drawn, then the see-through silhouette.
    ASSERT_EQ(scene.device.draws.size(), 9u);
    for (size_t n = 0; n < 3; ++n) {
        const RecordingDevice::Draw& plain = scene.device.draws[3 * n];
        const RecordingDevice::Draw& behind = scene.device.draws[3 * n + 1];
        const RecordingDevice::Draw& silhouette = scene.device.draws[3 * n + 2];
        EXPECT_EQ(plain.layout, 0x144u);
        if (n > 0) {
            // The states the silhouette of the segment before restored.
            EXPECT_EQ(plain.states.at(RenderState::DepthFunc), static_cast<uint32_t>(CompareFunc::LessEqual));
            EXPECT_EQ(plain.states.at(RenderState::DepthWrite), 1u);
        }
        EXPECT_EQ(behind.vertices, plain.vertices);
        EXPECT_EQ(behind.states.at(RenderState::SourceBlend), static_cast<uint32_t>(BlendFactor::SourceColor));
        EXPECT_EQ(behind.states.at(RenderState::DestBlend), static_cast<uint32_t>(BlendFactor::InverseSourceColor));
        EXPECT_EQ(behind.states.at(RenderState::DepthWrite), 0u);
        EXPECT_EQ(behind.states.at(RenderState::DepthFunc), static_cast<uint32_t>(CompareFunc::Greater));
        EXPECT_EQ(silhouette.layout, 0x142u);
        EXPECT_EQ(silhouette.indices, std::vector<uint16_t>({0, 1, 2}));
        EXPECT_EQ(silhouette.states.at(RenderState::DepthFunc), static_cast<uint32_t>(CompareFunc::Greater));
    }
    EXPECT_EQ(scene.device.states.at(RenderState::DepthFunc), static_cast<uint32_t>(CompareFunc::LessEqual));
    EXPECT_EQ(scene.device.states.at(RenderState::DepthWrite), 1u);

    // At detail 1 a segmented figure has no silhouette.
    scene.state.actorDetail = 1;
    scene.device.draws.clear();
    skin->Draw();
    EXPECT_EQ(scene.device.draws.size(), 3u);
}

TEST_F(TqSkinSegD3DTest, InTheFrontEndSegmentsDrawThroughTheDeviceTransforms) {
    scene.state.gameMode = GAME_MODE_FRONT_END;
    scene.state.actorDetail = 2;
    owner.silhouette = true;
    owner.tint = {1.0f, 0.0f, 0.0f, 1.0f};
    figuretest::PlacePart(figure.GetPart(1), 1, 10.0f, 0.0f, 0.0f);  // quarter turn about z
    skin->Draw();
    ASSERT_EQ(scene.device.draws.size(), 3u);
    const RecordingDevice::Draw& last = scene.device.draws[2];
    EXPECT_EQ(last.layout, 0x142u);
    EXPECT_EQ(last.texture, textures.SurfaceOf(skin->GetTextureId(2, 0)));
    // Vertex 1 (2, 0, 4) turned to (0, 2, 4) and moved by (10, 0, 0).
    EXPECT_FLOAT_EQ(last.Float(1, 0), 10.0f);
    EXPECT_FLOAT_EQ(last.Float(1, 1), 2.0f);
    EXPECT_FLOAT_EQ(last.Float(1, 2), 4.0f);
    EXPECT_EQ(last.Word(1, 3), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(last.Float(2, 5), 1.0f);  // v of texture coordinate 2
}

TEST_F(TqSkinSegD3DTest, DirectionalLightsFollowTheBoneAndLightWhatFacesTheirWay) {
    // Vertex 2 faces +x on its part; part 1 turned a quarter about z faces
    // it along +y.
    owner.lightingMode = 1;
    CLight* sun = owner.AddLight(0, {0.0f, 1.0f, 0.5f, 0.25f}, 0, 0, 0, 0);
    figuretest::AimLight(sun, 0, 1, 0);
    figuretest::PlacePart(figure.GetPart(1), 1, 0.0f, 0.0f, 0.0f);
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(2).colour, 0xFFFF7F3Fu);
    figuretest::AimLight(sun, 0, -1, 0);
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(2).colour, 0xFF000000u);
    // Outside scene-light mode directional lights add nothing.
    figuretest::AimLight(sun, 0, 1, 0);
    owner.lightingMode = 2;
    skin->Draw();
    EXPECT_EQ(skin->GetVertex(2).colour, 0xFF000000u);
}

}  // namespace
