/*
 * Tests a skin that moves mesh vertices with the parts of a figure, lights them and draws them on
 * a device that records each draw. The fixture stretches one triangle over two parts; a test then
 * changes the owner, the game state, the parts or the geometry, calls Deform, LightVertices or
 * Draw, and reads the deformed vertices or the recorded draws. A skin needs Setup with its
 * geometry first, then a figure and an owner. It reads all of them again while working, so changes
 * made after Setup take effect on the next call.
 */
#include "engine/figure/TqSkinMeshD3D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/figure/FigureGeometry.h"
#include "engine/figure/NatData.h"
#include "engine/figure/NmPart.h"
#include "engine/figure/NmSkinPart.h"
#include "engine/figure/NmFigureSkin.h"
#include "tests/engine/figure/CountingTextures.h"
#include "tests/engine/figure/SkinFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using figuretest::CountingTextures;
using testsupport::RecordingDevice;
using figuretest::SkinOwner;
using figuretest::SkinScene;
using platform::gfx::CompareFunc;
using platform::gfx::PrimitiveType;
using platform::gfx::RenderState;

// The slot names an entry in the skin's own texture table. Later commands draw with that texture,
// so this command must stand before them.
SkinCommand TextureCommand(const std::string& name, int id, uint32_t slot) {
    SkinCommand command;
    command.kind = SKIN_COMMAND_TEXTURE;
    command.textureName = name;
    command.textureId = id;
    command.textureSlot = slot;
    return command;
}

// One index list serves for both positions and texture coordinates. It is copied first and moved
// second; the other way round the texture indices would come out empty.
SkinCommand ListCommand(std::vector<int32_t> vertices) {
    SkinCommand command;
    command.kind = SKIN_COMMAND_LIST;
    command.corners.textureIndices = vertices;
    command.corners.vertexIndices = std::move(vertices);
    return command;
}

// Position and normal are given in the space of the part, whose matrix later carries them into the
// world.
SkinVertex Vertex(float x, float y, float z, float nx, float ny, float nz, int16_t part) {
    SkinVertex vertex;
    vertex.position[0] = x;
    vertex.position[1] = y;
    vertex.position[2] = z;
    vertex.normal[0] = nx;
    vertex.normal[1] = ny;
    vertex.normal[2] = nz;
    vertex.partIndex = part;
    return vertex;
}

// One textured triangle: vertex 0 on part 0 facing +x, vertices 1 and 2 on
// part 1 facing +z and +y.
SkinMeshGeometry Triangle(int textureId) {
    SkinMeshGeometry geometry;
    geometry.vertices = {Vertex(1, 0, 0, 1, 0, 0, 0), Vertex(0, 1, 0, 0, 0, 1, 1), Vertex(1, 1, 0, 0, 1, 0, 1)};
    geometry.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    geometry.commands = {TextureCommand("skin01.ink", textureId, 0), ListCommand({0, 1, 2})};
    return geometry;
}

class TqSkinMeshD3DTest : public ::testing::Test {
protected:
    // The texture must exist before the geometry can name its id. AttachFigure compares the
    // vertices' part numbers with the figure, so it has to follow Setup.
    void SetUp() override {
        figuretest::MakeTwoPartFigure(figure);
        textureId = textures.AddTextureRef("skin01.ink");  // the cache's reference
        geometry = Triangle(textureId);
        ASSERT_TRUE(skin.Setup(&geometry, 3));
        skin.AttachFigure(&figure);
        skin.SetOwner(&owner);
    }
    // The colour is packed as alpha, red, green and blue, from the highest byte down.
    uint32_t Colour(int vertex) const { return skin.GetDeformedVertex(vertex).colour; }

    SkinScene scene;
    CountingTextures textures;
    NmFigure figure;
    SkinOwner owner;
    SkinMeshGeometry geometry;
    int textureId = -1;
    // Declared last and so destroyed first: it gives its texture references back while the
    // textures still exist.
    TqSkinMeshD3D skin;
};

TEST_F(TqSkinMeshD3DTest, DeformMovesEachVertexWithItsBone) {
    figuretest::PlacePart(figure.GetPart(0), 0, 10.0f, 0.0f, 0.0f);
    figuretest::PlacePart(figure.GetPart(1), 1, 0.0f, 0.0f, 5.0f);  // quarter turn about z
    skin.Deform();
    // Part 0 only moves, so x becomes 1 + 10. Part 1 turns (0, 1, 0) to (-1, 0, 0) and then adds 5
    // in z. Normals turn but never move, so +y becomes -x and +z stays.
    const float expected[3][6] = {{11, 0, 0, 1, 0, 0}, {-1, 0, 5, 0, 0, 1}, {-1, 1, 5, -1, 0, 0}};
    for (int v = 0; v < 3; ++v) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(skin.GetDeformedVertex(v).position[i], expected[v][i], 1e-5f) << v << " " << i;
            EXPECT_NEAR(skin.GetDeformedVertex(v).normal[i], expected[v][3 + i], 1e-5f) << v << " " << i;
        }
    }
    // An owner that was not posed this frame keeps its vertices.
    figuretest::PlacePart(figure.GetPart(0), 0, 50.0f, 0.0f, 0.0f);
    owner.posed = false;
    skin.Draw();
    EXPECT_NEAR(skin.GetDeformedVertex(0).position[0], 11.0f, 1e-5f);
    owner.posed = true;
    skin.Draw();
    EXPECT_NEAR(skin.GetDeformedVertex(0).position[0], 51.0f, 1e-5f);
}

TEST_F(TqSkinMeshD3DTest, LightingIsRecomputedOnEveryOtherCallUnlessRefreshed) {
    owner.lightingMode = 2;
    // With the flag at 0, only the count of calls decides whether the lights are read again.
    owner.skinMemo.refreshScreenMatrix = 0;
    CLight* ambient = owner.AddLight(2, {0.0f, 0.2f, 0.4f, 0.6f}, 0, 0, 0, 100);
    skin.LightVertices();
    // ColorValue starts with alpha, so 0.2, 0.4 and 0.6 are red, green and blue: 51, 102 and 153,
    // or 33, 66 and 99 in hex. The top byte comes from the owner's alpha of 1, not from the
    // light's 0.
    EXPECT_EQ(Colour(0), 0xFF336699u);
    ambient->colour = {0.0f, 1.0f, 1.0f, 1.0f};
    skin.LightVertices();  // odd call: the colours of the last computation stay
    EXPECT_EQ(Colour(0), 0xFF336699u);
    skin.LightVertices();
    EXPECT_EQ(Colour(0), 0xFFFFFFFFu);
    ambient->colour = {0.0f, 0.2f, 0.4f, 0.6f};
    owner.skinMemo.refreshScreenMatrix = 1;
    skin.LightVertices();  // odd, but the owner asks for a refresh
    EXPECT_EQ(Colour(0), 0xFF336699u);
    // The call that kept the old colours was counted as well, so the rhythm does not depend on
    // what a call did.
    EXPECT_EQ(owner.skinMemo.lightingFrame, 4u);
}

TEST_F(TqSkinMeshD3DTest, PointLightAtHalfRangeGivesHalfItsColourTimesTheNormalTerm) {
    owner.lightingMode = 1;
    owner.alpha = 0.5f;
    // From the light toward the figure is +x: vertex 0 faces along it, the
    // others across it.
    owner.AddLight(1, {0.0f, 1.0f, 0.5f, 0.25f}, -50, 0, 0, 100);
    owner.AddLight(1, {0.0f, 1.0f, 1.0f, 1.0f}, -150, 0, 0, 100);  // out of range
    skin.Deform();
    skin.LightVertices();
    // Rounded to the nearest byte: 127.5 gives 80, 63.75 gives 40 and 31.9 gives 20 in hex. The
    // alpha of 0.5 also gives 80.
    EXPECT_EQ(Colour(0), 0x80804020u);
    EXPECT_EQ(Colour(1), 0x80000000u);
    EXPECT_EQ(Colour(2), 0x80000000u);
    // Lighting mode 2 counts ambient lights only.
    owner.lightingMode = 2;
    owner.AddLight(2, {0.0f, 0.0f, 0.0f, 0.2f}, 0, 0, 0, 100);
    // This is the second call, which would otherwise keep the colours of lighting mode 1.
    owner.skinMemo.refreshScreenMatrix = 1;
    skin.LightVertices();
    EXPECT_EQ(Colour(0), 0x80000033u);
}

TEST_F(TqSkinMeshD3DTest, FlatTintTakesTheOwnersAlpha) {
    owner.tint = {1.0f, 1.0f, 0.5f, 0.0f};
    owner.alpha = 0.25f;
    skin.Draw();
    // The flat tint cuts fractions off where the lights round: 0.25 * 255 = 63.75 becomes 3F and
    // 127.5 becomes 7F. The tint's own alpha of 1 is not used.
    EXPECT_EQ(Colour(1), 0x3FFF7F00u);
}

struct SilhouetteCase {
    float alpha;
    uint32_t alphaByte;
};

class SilhouetteAlphaTest : public TqSkinMeshD3DTest, public ::testing::WithParamInterface<SilhouetteCase> {};

TEST_P(SilhouetteAlphaTest, SeeThroughMeshAlphaIsCappedAtHalf) {
    // Detail 2 draws the silhouette from the whole mesh; detail 1 uses ribbons instead, and detail
    // 0 draws none.
    scene.state.actorDetail = 2;
    owner.silhouette = true;
    owner.alpha = GetParam().alpha;
    skin.Draw();
    ASSERT_GE(scene.device.draws.size(), 2u);
    const RecordingDevice::Draw& silhouette = scene.device.draws[0];
    EXPECT_EQ(silhouette.layout, 0x142u);
    // Greater passes only where something nearer has been drawn already, so the silhouette shows
    // where the figure is hidden. It must leave the depth buffer alone, because the figure is
    // tested against that buffer next.
    EXPECT_EQ(silhouette.states.at(RenderState::DepthFunc), static_cast<uint32_t>(CompareFunc::Greater));
    EXPECT_EQ(silhouette.states.at(RenderState::DepthWrite), 0u);
    for (uint32_t v = 0; v < silhouette.vertexCount; ++v) {
        EXPECT_EQ(silhouette.Word(v, 3) >> 24, GetParam().alphaByte);
    }
    EXPECT_EQ(TqSkinMeshD3D::SilhouetteAlpha(GetParam().alpha), GetParam().alphaByte);
    // The figure itself follows, projected on the processor.
    EXPECT_EQ(scene.device.draws[1].layout, 0x144u);
    // The device's current state must be back to normal, or whatever is drawn next would appear
    // only behind other things.
    EXPECT_EQ(scene.device.states.at(RenderState::DepthFunc), static_cast<uint32_t>(CompareFunc::LessEqual));
}

INSTANTIATE_TEST_SUITE_P(Alphas, SilhouetteAlphaTest,
                         ::testing::Values(SilhouetteCase{0.3f, 76}, SilhouetteCase{0.8f, 127},
                                           SilhouetteCase{0.5f, 127}, SilhouetteCase{0.0f, 0}));

TEST_F(TqSkinMeshD3DTest, ProjectedShadowLeansPointsByTheirHeightAboveTheFeet) {
    geometry.vertices = {Vertex(1, 0, 2, 1, 0, 0, 0), Vertex(0, 1, 26, 0, 0, 1, 0), Vertex(1, 1, 14, 0, 1, 0, 0)};
    // Shadow detail 2 projects the mesh itself onto the ground; detail 1 draws a simple blob.
    scene.state.shadowDetail = 2;
    owner.shadowPass = true;
    owner.footHeight = 2.0f;
    skin.Draw();
    ASSERT_EQ(scene.device.draws.size(), 1u);
    const RecordingDevice::Draw& shadow = scene.device.draws[0];
    EXPECT_EQ(shadow.layout, 0x042u);
    // The heights above the feet are 0, 24 and 12. Each point shifts by 10/24 of its height in
    // both x and y, so by 0, 10 and 5, and all of them land on the same z of 7.
    const float expected[3][3] = {{1, 0, 7}, {10, 11, 7}, {6, 6, 7}};
    for (uint32_t v = 0; v < 3; ++v) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(shadow.Float(v, i), expected[v][i]) << v << " " << i;
        }
        EXPECT_EQ(shadow.Word(v, 3), 0xF0F0Fu);
    }
    EXPECT_EQ(shadow.indices, std::vector<uint16_t>({0, 1, 2}));
}

TEST_F(TqSkinMeshD3DTest, BlobShadowOnlyForCharactersAndMonsters) {
    scene.state.shadowDetail = 1;
    owner.shadowPass = true;
    // Thing type 3 gets no blob and so no draw at all, while type 2 below gets one.
    owner.thingType = 3;
    skin.Draw();
    EXPECT_TRUE(scene.device.draws.empty());
    owner.thingType = 2;
    owner.position[0] = 100.0f;
    owner.footHeight = 4.0f;
    skin.Draw();
    ASSERT_EQ(scene.device.draws.size(), 1u);
    const RecordingDevice::Draw& blob = scene.device.draws[0];
    EXPECT_EQ(blob.type, PrimitiveType::TriangleStrip);
    EXPECT_EQ(blob.indices, std::vector<uint16_t>({0, 1, 3, 2}));
    // A radius of 20 gives a half width of 10, so the square starts at 100 - 10 in x and 0 - 10 in
    // y. It lies at z 6, which is 2 above the feet at 4.
    EXPECT_FLOAT_EQ(blob.Float(0, 0), 90.0f);  // half the collision radius
    EXPECT_FLOAT_EQ(blob.Float(2, 1), -10.0f);
    EXPECT_FLOAT_EQ(blob.Float(0, 2), 6.0f);
    EXPECT_EQ(blob.Word(1, 3), 0x80000000u);
    EXPECT_EQ(textures.References("shadow02.ink"), 1);
}

TEST_F(TqSkinMeshD3DTest, ScreenSpaceDrawProjectsAndReusesTheMatrixOfAnIdleFigure) {
    geometry.vertices = {Vertex(0.5f, 0.5f, 0.25f, 1, 0, 0, 0), Vertex(-1, -1, 0, 0, 0, 1, 0),
                         Vertex(0, 0, 1, 0, 1, 0, 0)};
    owner.viewX = 30.0f;
    skin.Draw();
    ASSERT_EQ(scene.device.draws.size(), 1u);
    const RecordingDevice::Draw& first = scene.device.draws[0];
    EXPECT_EQ(first.layout, 0x144u);
    EXPECT_EQ(first.texture, textures.SurfaceOf(textureId));
    // On a screen of 800 by 600, x is (0.5 + 1) * 400 = 600. Screen y runs downward, so it is (1 -
    // 0.5) * 300 = 150. The first draw takes the view offset of 30 as its starting point and does
    // not shift anything by it.
    EXPECT_FLOAT_EQ(first.Float(0, 0), 600.0f);
    EXPECT_FLOAT_EQ(first.Float(0, 1), 150.0f);
    EXPECT_FLOAT_EQ(first.Float(0, 2), 0.25f);
    EXPECT_FLOAT_EQ(first.Float(0, 3), 1.0f);
    EXPECT_FLOAT_EQ(first.Float(1, 0), 0.0f);
    EXPECT_FLOAT_EQ(first.Float(1, 1), 600.0f);
    EXPECT_FLOAT_EQ(first.Float(2, 5), 0.0f);
    EXPECT_FLOAT_EQ(first.Float(2, 6), 1.0f);
    // Draw clears the flag, so the next draw treats the figure as idle unless somebody sets it
    // again.
    EXPECT_EQ(owner.skinMemo.refreshScreenMatrix, 0);

    // The camera scrolls by 10.5 pixels and zooms: an idle figure only moves
    // by the whole pixels of the scroll.
    platform::gfx::Matrix4x4 zoom;
    zoom.m[0][0] = 2.0f;
    scene.device.transforms[platform::gfx::TransformKind::Projection] = zoom;
    owner.viewX = 40.5f;
    skin.Draw();
    // The kept matrix knows nothing of the zoom. The scroll of 40.5 - 30 = 10.5 is cut to 10 and
    // taken off 600.
    EXPECT_FLOAT_EQ(scene.device.draws[1].Float(0, 0), 590.0f);
    // A busy figure is projected anew.
    owner.viewX = 40.5f;
    owner.skinMemo.refreshScreenMatrix = 1;
    skin.Draw();
    // Now the zoom counts: 0.5 * 2 = 1 lies at the right edge, 800. The scroll starts anew from
    // the current view, so nothing is taken off.
    EXPECT_FLOAT_EQ(scene.device.draws[2].Float(0, 0), 800.0f);
}

TEST_F(TqSkinMeshD3DTest, HiddenFigureDrawsNothingButKeepsPosing) {
    skin.SetVisible(false);
    figuretest::PlacePart(figure.GetPart(0), 0, 7.0f, 0.0f, 0.0f);
    skin.Draw();
    owner.shadowPass = true;
    scene.state.shadowDetail = 2;
    skin.Draw();
    EXPECT_TRUE(scene.device.draws.empty());
    // The vertices still follow the part, 1 + 7 = 8, so a figure shown again does not appear in an
    // old pose.
    EXPECT_NEAR(skin.GetDeformedVertex(0).position[0], 8.0f, 1e-5f);
    skin.SetVisible(true);
    owner.shadowPass = false;
    skin.Draw();
    EXPECT_EQ(scene.device.draws.size(), 1u);
}

TEST_F(TqSkinMeshD3DTest, CommandBeforeAnyTextureIsLoggedAndStillDrawn) {
    // The list now runs before its texture command, so no texture is chosen when the triangle is
    // drawn.
    geometry.commands = {ListCommand({0, 1, 2}), TextureCommand("skin01.ink", textureId, 0)};
    TqSkinMeshD3D other;
    ASSERT_TRUE(other.Setup(&geometry, 3));
    other.AttachFigure(&figure);
    other.SetOwner(&owner);
    other.Draw();
    EXPECT_EQ(scene.device.draws.size(), 1u);
    ASSERT_FALSE(textures.log.empty());
    // The model number in the message is the one the owner reports.
    EXPECT_EQ(textures.log[0], "Model 5 : no texture set\n");
}

TEST_F(TqSkinMeshD3DTest, AlphaTextureMakesTheOwnerTranslucentForGood) {
    textures.alphaTextures.insert("skin01.ink");
    skin.Draw();
    // The result is kept with the owner, not with the texture. The second draw blends although the
    // texture no longer counts as one with alpha, since nothing in a draw sets the flag back.
    EXPECT_EQ(owner.skinMemo.translucent, 1);
    EXPECT_EQ(scene.device.draws[0].states.at(RenderState::AlphaTestEnable), 1u);
    EXPECT_EQ(scene.device.draws[0].states.at(RenderState::BlendEnable), 1u);
    textures.alphaTextures.clear();
    skin.Draw();
    EXPECT_EQ(scene.device.draws[1].states.at(RenderState::BlendEnable), 1u);
}

struct VariantCase {
    const char* name;
    int variant;
    int modelId;
    const char* result;  // null: the name stays
};

class VariantNameTest : public ::testing::TestWithParam<VariantCase> {};

// The digits right before the first dot give way to the variant number without leading zeros, and
// the rest becomes .ink: a1.b.tga with variant 3 turns into a3.ink. A name without such digits or
// without a dot is refused, and so are the variants -1 and 100.
TEST_P(VariantNameTest, DigitsBeforeTheFirstDotBecomeTheVariant) {
    const VariantCase& c = GetParam();
    std::string out = "unchanged";
    testsupport::LogCapture log;
    const bool made = TqSkinMeshD3D::MakeVariantName(c.name, c.variant, c.modelId, out);
    if (c.result == nullptr) {
        EXPECT_FALSE(made);
        // A refused name must leave the caller's string alone.
        EXPECT_EQ(out, "unchanged");
    } else {
        EXPECT_TRUE(made);
        EXPECT_EQ(out, c.result);
        EXPECT_LE(out.size(), TqSkinMeshD3D::MAX_TEXTURE_NAME);
    }
}

// Model 32 has a numbering of its own: 63 becomes 03 and 4 becomes 0, while 71 stays. On the
// length limit, abcdefghij12.ink has 16 characters and leaves no room for a closing zero, while
// abcdefghij2.ink has 15 and fits.
INSTANTIATE_TEST_SUITE_P(
    Names, VariantNameTest,
    ::testing::Values(VariantCase{"skin01.ink", 7, 0, "skin7.ink"}, VariantCase{"skin1.ink", 98, 0, "skin98.ink"},
                      VariantCase{"skin12.ink", 5, 0, "skin5.ink"}, VariantCase{"skin3.tga", 4, 0, "skin4.ink"},
                      VariantCase{"a1.b.tga", 3, 0, "a3.ink"}, VariantCase{"1.ink", 42, 0, "42.ink"},
                      VariantCase{"robe05.ink", 63, 32, "robe03.ink"}, VariantCase{"robe05.ink", 4, 32, "robe0.ink"},
                      VariantCase{"robe5.ink", 71, 32, "robe71.ink"}, VariantCase{"skin.ink", 3, 0, nullptr},
                      VariantCase{"skin", 3, 0, nullptr}, VariantCase{".ink", 3, 0, nullptr},
                      VariantCase{"skin1.ink", -1, 0, nullptr}, VariantCase{"skin1.ink", 100, 0, nullptr},
                      // Two digits after one, with the extension, would not fit the 16-byte name field.
                      VariantCase{"abcdefghij1.ink", 12, 0, nullptr},
                      VariantCase{"abcdefghij1.ink", 2, 0, "abcdefghij2.ink"}));

TEST_F(TqSkinMeshD3DTest, LoadTextureSwapsToTheVariantAndKeepsTheOldOneOnFailure) {
    EXPECT_EQ(textures.References("skin01.ink"), 2);  // the cache's and the skin's
    skin.LoadTexture(7);
    EXPECT_EQ(skin.GetTextureName(0), "skin7.ink");
    EXPECT_EQ(textures.References("skin7.ink"), 1);
    // The skin's reference went over to the variant, so only the cache's is left on the old
    // texture.
    EXPECT_EQ(textures.References("skin01.ink"), 1);
    const int variantId = skin.GetTextureId(0);
    // The variant name for 8 is valid but its texture cannot be loaded, so the skin must keep what
    // it has, both name and id.
    textures.missing.insert("skin8.ink");
    skin.LoadTexture(8);
    EXPECT_EQ(skin.GetTextureId(0), variantId);
    EXPECT_EQ(skin.GetTextureName(0), "skin7.ink");
    // Each LoadTexture call opens a bank and has to close it again, also when the texture is
    // missing.
    EXPECT_EQ(textures.openBanks, 2);
    EXPECT_EQ(textures.closedBanks, 2);
}

TEST_F(TqSkinMeshD3DTest, EachSkinHoldsItsOwnTextureReferences) {
    {
        TqSkinMeshD3D second;
        ASSERT_TRUE(second.Setup(&geometry, 3));
        second.LoadTexture(2);
        // The second skin took a reference in Setup and traded it for skin2.ink, so the count is
        // back at the cache's and the first skin's.
        EXPECT_EQ(textures.References("skin01.ink"), 2);
    }
    // The second skin gave back only what it took.
    EXPECT_EQ(textures.References("skin01.ink"), 2);
    EXPECT_EQ(textures.References("skin2.ink"), 0);
    EXPECT_EQ(textures.badReleases, 0);
}

// The function damages a good triangle in a single respect, so a refusal can only come from that.
struct BadGeometryCase {
    const char* name;
    std::function<void(SkinMeshGeometry&)> damage;
};

class BadMeshGeometryTest : public ::testing::TestWithParam<BadGeometryCase> {};

TEST_P(BadMeshGeometryTest, SetupRefusesIndicesOutsideTheirLists) {
    SkinScene scene;
    CountingTextures textures;
    SkinMeshGeometry geometry = Triangle(textures.AddTextureRef("skin01.ink"));
    GetParam().damage(geometry);
    testsupport::LogCapture log;
    TqSkinMeshD3D skin;
    EXPECT_FALSE(skin.Setup(&geometry, 3));
    EXPECT_TRUE(log.Contains("TqSkinMeshD3D::Setup : (ERROR)"));
    // A refused Setup leaves the skin without geometry. Draw then has nothing to do even with an
    // owner set, and no texture reference was taken that would have to be given back.
    EXPECT_EQ(skin.GetGeometry(), nullptr);
    SkinOwner owner;
    skin.SetOwner(&owner);
    skin.Draw();
    EXPECT_TRUE(scene.device.draws.empty());
    EXPECT_EQ(textures.References("skin01.ink"), 1);  // no reference taken
}

// The good triangle has vertices and texture coordinates 0 to 2 and one texture slot, 0, so 3, 9
// and slot 1 lie outside. Part 128 is refused because of the general limit on parts, whatever
// figure is attached later.
INSTANTIATE_TEST_SUITE_P(
    Damages, BadMeshGeometryTest,
    ::testing::Values(
        BadGeometryCase{"VertexPastTheEnd", [](SkinMeshGeometry& g) { g.commands[1].corners.vertexIndices[2] = 3; }},
        BadGeometryCase{"NegativeVertex", [](SkinMeshGeometry& g) { g.commands[1].corners.vertexIndices[0] = -1; }},
        BadGeometryCase{"TexCoordPastTheEnd",
                        [](SkinMeshGeometry& g) { g.commands[1].corners.textureIndices[1] = 9; }},
        BadGeometryCase{"UnevenCornerLists", [](SkinMeshGeometry& g) { g.commands[1].corners.textureIndices.pop_back(); }},
        BadGeometryCase{"PartOutsideTheFigureLimit", [](SkinMeshGeometry& g) { g.vertices[1].partIndex = 128; }},
        BadGeometryCase{"NegativePart", [](SkinMeshGeometry& g) { g.vertices[1].partIndex = -2; }},
        BadGeometryCase{"TextureSlotPastTheTable", [](SkinMeshGeometry& g) { g.commands[0].textureSlot = 1; }},
        BadGeometryCase{"MoreCornersThanTheBuffer",
                        [](SkinMeshGeometry& g) {
                            // 2001 divides by three and index 0 is valid, so the list is sound in
                            // every way but its length. Both lists grow together, or the check for
                            // uneven lists would refuse them instead.
                            g.commands[1].corners.vertexIndices.assign(2001, 0);
                            g.commands[1].corners.textureIndices.assign(2001, 0);
                        }},
        BadGeometryCase{"MoreVerticesThanTheBuffer",
                        [](SkinMeshGeometry& g) { g.vertices.resize(2001, g.vertices[0]); }}),
    [](const ::testing::TestParamInfo<BadGeometryCase>& info) { return info.param.name; });

TEST_F(TqSkinMeshD3DTest, VerticesOnPartsTheFigureLacksAreNotMoved) {
    // Part 5 is within the limit that Setup checks, so the mesh is accepted. Only AttachFigure can
    // see that this figure has just the parts 0 and 1.
    geometry.vertices[2].partIndex = 5;
    TqSkinMeshD3D other;
    ASSERT_TRUE(other.Setup(&geometry, 3));
    testsupport::LogCapture log;
    other.AttachFigure(&figure);
    EXPECT_TRUE(log.Contains("TqSkinMeshD3D::AttachFigure : (ERROR)"));
    figuretest::PlacePart(figure.GetPart(1), 0, 3.0f, 0.0f, 0.0f);
    other.Deform();
    EXPECT_NEAR(other.GetDeformedVertex(1).position[0], 3.0f, 1e-5f);
    // The vertex has x 1 in the geometry, but its deformed position was never written and still
    // holds 0. The other vertices are moved as usual.
    EXPECT_EQ(other.GetDeformedVertex(2).position[0], 0.0f);
}

TEST_F(TqSkinMeshD3DTest, DirectionalLightsLightTheVerticesFacingTheWayTheyShine) {
    // Vertex 0 faces +x, vertex 1 +z, vertex 2 +y.
    owner.lightingMode = 1;
    CLight* sun = owner.AddLight(0, {0.0f, 1.0f, 0.5f, 0.0f}, 0, 0, 0, 0);
    figuretest::AimLight(sun, 1, 0, 0);
    skin.Deform();
    skin.LightVertices();
    // The strength is the dot product of the vertex normal and the light's direction: 1 for vertex
    // 0 and 0 for the other two. Green is 0.5 * 255 = 127.5, rounded to 80 in hex.
    EXPECT_EQ(Colour(0), 0xFFFF8000u);
    EXPECT_EQ(Colour(1), 0xFF000000u);
    EXPECT_EQ(Colour(2), 0xFF000000u);
    // Shining the other way lights nothing; only scene-light mode takes it.
    figuretest::AimLight(sun, -1, 0, 0);
    // Called twice because every other call keeps the old colours; one of the two is sure to read
    // the turned light.
    skin.LightVertices();
    skin.LightVertices();
    EXPECT_EQ(Colour(0), 0xFF000000u);
    figuretest::AimLight(sun, 0, 0.6f, 0.8f);
    skin.LightVertices();
    skin.LightVertices();
    // Vertex 1 gets 0.8 of the light: 204 and 102, or CC and 66 in hex. Vertex 2 gets 0.6: 153 and
    // 76.5, rounded to 99 and 4D.
    EXPECT_EQ(Colour(1), 0xFFCC6600u);
    EXPECT_EQ(Colour(2), 0xFF994D00u);
    owner.lightingMode = 2;
    skin.LightVertices();
    skin.LightVertices();
    EXPECT_EQ(Colour(1), 0xFF000000u);
}

TEST_F(TqSkinMeshD3DTest, InTheFrontEndTheFigureDrawsThroughTheDeviceTransforms) {
    scene.state.gameMode = GAME_MODE_FRONT_END;
    // In play these two settings would add a silhouette draw; the front end must ignore them.
    scene.state.actorDetail = 2;
    owner.silhouette = true;
    owner.tint = {1.0f, 0.0f, 1.0f, 0.0f};
    figuretest::PlacePart(figure.GetPart(0), 0, 10.0f, 0.0f, 0.0f);
    figuretest::PlacePart(figure.GetPart(1), 0, 0.0f, 0.0f, 5.0f);
    skin.Draw();
    // One draw of world positions, no silhouette: the device projects it.
    ASSERT_EQ(scene.device.draws.size(), 1u);
    const RecordingDevice::Draw& draw = scene.device.draws[0];
    EXPECT_EQ(draw.layout, 0x142u);
    EXPECT_EQ(draw.type, PrimitiveType::TriangleList);
    EXPECT_EQ(draw.texture, textures.SurfaceOf(textureId));
    const float expected[3][3] = {{11, 0, 0}, {0, 1, 5}, {1, 1, 5}};
    for (uint32_t v = 0; v < 3; ++v) {
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(draw.Float(v, i), expected[v][i]) << v << " " << i;
        // The flat colour comes from the tint, which is pure green here, with the owner's alpha of
        // 1.
        EXPECT_EQ(draw.Word(v, 3), 0xFF00FF00u);
    }
    EXPECT_FLOAT_EQ(draw.Float(1, 4), 1.0f);  // u of texture coordinate 1
    // The texture is taken off the device again after the draw.
    EXPECT_EQ(scene.device.texture, nullptr);
}

TEST_F(TqSkinMeshD3DTest, AtDetailOneTheSilhouetteIsARibbonPerBone) {
    // root (0, 0, 0) -> spine (0, 0, 10) -> arm (5, 0, 10); root -> leg
    // (0, 2, -10); root -> tail; root -> late. The pair root-spine draws no
    // ribbon, the tail ends the walk over root's children.
    auto root = std::make_unique<NmSkinPart>(1u);
    auto spine = std::make_unique<NmPart>(BoneNameHash("Bip01_Spine"));
    auto arm = std::make_unique<NmPart>(7u);
    auto leg = std::make_unique<NmPart>(8u);
    auto tail = std::make_unique<NmPart>(BoneNameHash("Bip01_Tail"));
    auto late = std::make_unique<NmPart>(9u);
    figuretest::PlacePart(root.get(), 0, 0, 0, 0);
    figuretest::PlacePart(spine.get(), 0, 0, 0, 10);
    figuretest::PlacePart(arm.get(), 0, 5, 0, 10);
    figuretest::PlacePart(leg.get(), 0, 0, 2, -10);
    figuretest::PlacePart(tail.get(), 0, 0, -3, 0);
    figuretest::PlacePart(late.get(), 0, 9, 9, 9);
    // The chain is linked from its end, because each call moves the pointer away. Once a part has
    // been handed over, its local pointer is empty and could not take a sibling or child any more.
    tail->SetNextSibling(std::move(late));
    leg->SetNextSibling(std::move(tail));
    spine->SetNextSibling(std::move(leg));
    spine->SetFirstChild(std::move(arm));
    root->SetFirstChild(std::move(spine));
    NmFigureSkin ribbons(&skin, nullptr);
    ribbons.SetRoot(std::move(root));
    skin.SetFigure(&ribbons);

    scene.state.actorDetail = 1;
    owner.silhouette = true;
    skin.Draw();
    ASSERT_EQ(scene.device.draws.size(), 3u);  // two ribbons, then the figure
    struct Ribbon {
        float upper[3], lower[3];
    };
    // Spine and arm at equal heights: the parent is the upper end.
    const Ribbon expected[2] = {{{0, 0, 10}, {5, 0, 10}}, {{0, 0, 0}, {0, 2, -10}}};
    for (int r = 0; r < 2; ++r) {
        const RecordingDevice::Draw& ribbon = scene.device.draws[static_cast<size_t>(r)];
        EXPECT_EQ(ribbon.layout, 0x042u);
        EXPECT_EQ(ribbon.type, PrimitiveType::TriangleList);
        EXPECT_EQ(ribbon.indices, std::vector<uint16_t>({0, 1, 2, 2, 1, 3}));
        EXPECT_EQ(ribbon.states.at(RenderState::DepthFunc), static_cast<uint32_t>(CompareFunc::Greater));
        EXPECT_EQ(ribbon.states.at(RenderState::DepthWrite), 0u);
        EXPECT_EQ(ribbon.texture, nullptr);
        // Corners 0 and 1 sit at the upper end and 2 and 3 at the lower. Even ones move 0.5 to the
        // left in x and odd ones 0.5 to the right, so the ribbon is 1 wide whatever way the bone
        // points.
        const float* ends[4] = {expected[r].upper, expected[r].upper, expected[r].lower, expected[r].lower};
        for (uint32_t v = 0; v < 4; ++v) {
            EXPECT_FLOAT_EQ(ribbon.Float(v, 0), ends[v][0] + (v % 2 == 0 ? -0.5f : 0.5f)) << r << " " << v;
            EXPECT_FLOAT_EQ(ribbon.Float(v, 1), ends[v][1]) << r << " " << v;
            EXPECT_FLOAT_EQ(ribbon.Float(v, 2), ends[v][2]) << r << " " << v;
            EXPECT_EQ(ribbon.Word(v, 3), 0x20E0E0E0u);
        }
    }
    EXPECT_EQ(scene.device.draws[2].layout, 0x144u);
    EXPECT_EQ(scene.device.states.at(RenderState::DepthFunc), static_cast<uint32_t>(CompareFunc::LessEqual));
    // The ribbons turned depth writes off; the figure needs them on again to hide what lies behind
    // it.
    EXPECT_EQ(scene.device.states.at(RenderState::DepthWrite), 1u);

    // At detail 0 there is no silhouette at all.
    scene.device.draws.clear();
    scene.state.actorDetail = 0;
    skin.Draw();
    EXPECT_EQ(scene.device.draws.size(), 1u);
}

}  // namespace
