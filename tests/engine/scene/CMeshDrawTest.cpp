/*
 * Loads small models built in memory into CMesh, draws them on a CPU device and reads back what
 * the draw left behind. The results show up in four places: the owner's fields, the device's
 * render states, the mesh's scratch vertices and the texture manager's counts and log.
 * DrawProjected works through an owner, while DrawWithMatrix is steered by a flag word and a
 * colour. The fixture supplies the open scene and the textures, which have to exist before a model
 * that names them is loaded.
 */
#include "engine/scene/CMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/math/Matrix4.h"
#include "engine/textures/CTextureManager.h"
#include "platform/fs/File.h"
#include "platform/gfx/RenderDevice.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/MeshModels.h"
#include "tests/support/TempDir.h"
#include "things/cRenderedThing.h"
#include "tools/forge/scene/WsmWriter.h"
#include "tools/forge/textures/InkWriter.h"

namespace {

namespace gfx = platform::gfx;

using testsupport::MeshPoint;

constexpr uint32_t WHITE = 0xFFFFFFFF;

// A unit square at z 0.5. Tests rely on the order of its commands: 0 sets the texture and 1 draws
// two triangles. Each corner has a vertex index and a texture-coordinate index, which are equal
// here.
forge::WsmModel Quad(const char* name, const char* texture) {
    forge::WsmModel model;
    model.name = name;
    model.vertices = {MeshPoint(0, 0, 0.5f, WHITE), MeshPoint(1, 0, 0.5f, WHITE), MeshPoint(1, 1, 0.5f, WHITE),
                      MeshPoint(0, 1, 0.5f, WHITE)};
    model.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    model.commands.push_back(forge::WsmCommand{MESH_COMMAND_SET_TEXTURE, 0, 0, texture, {}, {}});
    model.commands.push_back(
        forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 2, 1, 0, 3, 2}, {0, 2, 1, 0, 3, 2}});
    return model;
}

// A small target with a depth buffer, the CPU device in a scene, and a
// texture manager on it.
class CMeshDrawTest : public testing::Test {
protected:
    // The order matters: the manager needs the open device to find its formats. An ASSERT that
    // fails leaves the function at once, which is why TearDown checks for a device before using
    // it.
    void SetUp() override {
        ASSERT_TRUE(screen_.Open(64, 64));
        ASSERT_EQ(screen_.device->BeginScene(), gfx::RESULT_OK);
        textures_ = std::make_unique<CTextureManager>();
        ASSERT_TRUE(textures_->FindTextureFormats(screen_.device.get(), &screen_.system));
        ASSERT_TRUE(forge::WriteInk("data/ink/wood.ink", forge::MakeRawInk(g565PixelFormat, 2, 2, {1, 2, 3, 4})));
        ASSERT_TRUE(forge::WriteInk("data/ink/other.ink", forge::MakeRawInk(g565PixelFormat, 2, 2, {1, 2, 3, 4})));
        identity_.Identity();
    }

    void TearDown() override {
        // The manager was set up with the device, so it goes before the screen is closed.
        // FinishLog may have reset it already; a second reset does nothing.
        textures_.reset();
        if (screen_.device) screen_.device->EndScene();
        screen_.Close();
    }

    bool Load(CMesh& mesh, const forge::WsmModel& model) {
        const std::vector<uint8_t> bytes = forge::BuildWsm(model);
        return mesh.LoadWSM(bytes, textures_.get());
    }

    // The texture log, complete once the manager is gone.
    std::string FinishLog() {
        textures_.reset();
        std::string text;
        platform::ReadWholeFile("texture.err", text);
        return text;
    }

    // Members are destroyed in reverse order, so the directory outlives the screen and the texture
    // manager.
    testsupport::TempDir dir_{true};
    testsupport::HeadlessScreen screen_;
    std::unique_ptr<CTextureManager> textures_;
    Matrix4 identity_;
};

}  // namespace

TEST_F(CMeshDrawTest, FreeGivesBackTheTextureReferenceTheLoadTook) {
    const int other = textures_->AddTextureRef("other.ink", 1);
    ASSERT_NE(other, -1);
    {
        CMesh mesh;
        // The model asks for wood.bmp while the file on disk is wood.ink; the load swaps the
        // extension.
        ASSERT_TRUE(Load(mesh, Quad("quad", "wood.bmp")));
        const int wood = mesh.commands[0].textureId;
        ASSERT_NE(wood, -1);
        EXPECT_EQ(textures_->GetRefCount(wood), 1);
        // A texture animation puts another texture into the command.
        mesh.commands[0].textureId = other;
        // Free has to release the texture that the load took, not the id the command holds now.
        // Going by the command would drop other from 1 to 0 and leave wood at 1.
        mesh.Free();
        EXPECT_FALSE(textures_->IsKnownTexture(wood));
        EXPECT_EQ(textures_->GetRefCount(other), 1);
    }
    // The mesh's destructor has run by now, after Free, and must not have released anything a
    // second time.
    EXPECT_EQ(textures_->GetRefCount(other), 1);
}

TEST_F(CMeshDrawTest, AFailedLoadKeepsNoTextureReference) {
    forge::WsmModel model = Quad("quad", "wood.bmp");
    // The model has 4 vertices, so 40 is out of range. It sits in the second command, which is
    // read after the texture command.
    model.commands[1].indices[0] = 40;
    CMesh mesh;
    EXPECT_FALSE(Load(mesh, model));
    // The texture command took id 1 before the bad index was met.
    EXPECT_EQ(textures_->GetLastId(), 1);
    EXPECT_FALSE(textures_->IsKnownTexture(1));
}

TEST_F(CMeshDrawTest, ALidModelSwitchesDepthTestingOnAfterEachTriangleCommand) {
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, Quad("lid_chest", "wood.bmp")));
    cRenderedThing owner;
    mesh.owner = &owner;
    // Switched off first, so that the 1 read back below can only come from the draw.
    screen_.device->SetRenderState(gfx::RenderState::DepthEnable, 0);
    ASSERT_TRUE(mesh.DrawProjected(*screen_.device, textures_.get(), identity_, 0, 0));
    EXPECT_EQ(owner.lidDrawn, 1);
    uint32_t depthEnable = 0;
    screen_.device->GetRenderState(gfx::RenderState::DepthEnable, depthEnable);
    EXPECT_EQ(depthEnable, 1u);
    EXPECT_EQ(owner.screenSpaceDraw, 0);

    // The same quad without the lid_ part in its name leaves the owner's mark at 0.
    CMesh plain;
    ASSERT_TRUE(Load(plain, Quad("chest", "wood.bmp")));
    cRenderedThing other;
    plain.owner = &other;
    ASSERT_TRUE(plain.DrawProjected(*screen_.device, textures_.get(), identity_, 0, 0));
    EXPECT_EQ(other.lidDrawn, 0);
}

TEST_F(CMeshDrawTest, TriangleCommandsBeforeAnyTextureAreLoggedUnlessModelNumber177) {
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, Quad("bare", "")));
    cRenderedThing owner;
    mesh.owner = &owner;
    ASSERT_TRUE(mesh.DrawProjected(*screen_.device, textures_.get(), identity_, 0, 0));
    // Only the owner's number changes between the two draws, so the single line in the log belongs
    // to the first.
    owner.figureTypeId = 177;
    ASSERT_TRUE(mesh.DrawProjected(*screen_.device, textures_.get(), identity_, 0, 0));
    const std::string log = FinishLog();
    EXPECT_NE(log.find("Model bare : no texture set\n"), std::string::npos);
    // The first and the last match lie at the same place, so the line was written exactly once.
    EXPECT_EQ(log.find("Model bare : no texture set\n"), log.rfind("Model bare : no texture set\n"));
}

TEST_F(CMeshDrawTest, ProjectedDrawMarksTheOwnerTranslucentForAlphaTexturesOrAlpha) {
    ASSERT_TRUE(forge::WriteInk("data/ink/glass.ink", forge::MakeRawInk(g4444PixelFormat, 2, 2, {1, 2, 3, 4})));
    struct Case {
        const char* texture;
        float alpha;
        uint8_t translucent;
    };
    // A 565 texture has no alpha bits and a 4444 texture has four. Wood is therefore opaque until
    // the owner's alpha drops below 1, while glass is translucent even at 1.
    const Case cases[] = {{"wood.bmp", 1.0f, 0}, {"wood.bmp", 0.5f, 1}, {"glass.bmp", 1.0f, 1}};
    for (const Case& c : cases) {
        CMesh mesh;
        ASSERT_TRUE(Load(mesh, Quad("quad", c.texture)));
        cRenderedThing owner;
        owner.alpha = c.alpha;
        mesh.owner = &owner;
        ASSERT_TRUE(mesh.DrawProjected(*screen_.device, textures_.get(), identity_, 0, 0));
        EXPECT_EQ(owner.transparent, c.translucent) << c.texture << " " << c.alpha;
        uint32_t blend = 0;
        screen_.device->GetRenderState(gfx::RenderState::BlendEnable, blend);
        EXPECT_EQ(blend, c.translucent) << c.texture << " " << c.alpha;
    }
}

TEST_F(CMeshDrawTest, FlagDrivenDrawHalvesUAndScrollsV) {
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, Quad("quad", "wood.bmp")));
    // The scroll does not belong to the mesh and may have moved before this point, so the checks
    // below are relative to this value.
    const float scrollBefore = GetMeshTextureScroll();
    ASSERT_TRUE(mesh.DrawWithMatrix(*screen_.device, textures_.get(), 0x800000, identity_, 0xFF102030));
    // Corner 1 uses texture coordinate 2 (u 1), corner 0 coordinate 0 (u 0).
    EXPECT_FLOAT_EQ(mesh.scratchVertices[1].u, 0.75f);
    // u is mapped to 0.25 + u / 2, so 1 gives 0.75 and 0 gives 0.25.
    EXPECT_FLOAT_EQ(mesh.scratchVertices[0].u, 0.25f);
    EXPECT_FLOAT_EQ(mesh.scratchVertices[1].v, 1.0f + scrollBefore);
    EXPECT_EQ(mesh.scratchVertices[0].diffuse, 0xFF102030u);

    // Two draws with 0x40000 move the scroll by 0.012, or 0.006 a draw. The later draw without
    // flags still uses the moved value.
    ASSERT_TRUE(mesh.DrawWithMatrix(*screen_.device, textures_.get(), 0x40000, identity_, 0xFF102030));
    ASSERT_TRUE(mesh.DrawWithMatrix(*screen_.device, textures_.get(), 0x40000, identity_, 0xFF102030));
    EXPECT_NEAR(GetMeshTextureScroll() - scrollBefore, 0.012f, 1e-6f);
    ASSERT_TRUE(mesh.DrawWithMatrix(*screen_.device, textures_.get(), 0, identity_, 0xFF102030));
    EXPECT_NEAR(mesh.scratchVertices[1].v, 1.0f + scrollBefore + 0.012f, 1e-6f);
}

TEST_F(CMeshDrawTest, FlatShadingColoursEachTriangleByItsFacing) {
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, Quad("quad", "wood.bmp")));
    // Both triangles' normals, (p1 - p0) x (p2 - p0), are -z: the fixed
    // light (-1, 0.5, -1) gives k = 1 after clamping.
    ASSERT_TRUE(mesh.DrawWithMatrix(*screen_.device, textures_.get(), 0x1000000, identity_, 0x80FF8040));
    // Six corners, three for each triangle. At k = 1 the colour passes through unchanged.
    for (int corner = 0; corner < 6; ++corner) EXPECT_EQ(mesh.scratchVertices[corner].diffuse, 0x80FF8040u);
    // Turned half about x, the light comes from behind the faces: k = 0.
    Matrix4 turned;
    turned.Identity();
    // Negating both y and z is a half turn and not a mirror image, so the winding is kept and the
    // normals go from -z to +z.
    turned[1] = Vector4(0.0f, -1.0f, 0.0f, 0.0f);
    turned[2] = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    ASSERT_TRUE(mesh.DrawWithMatrix(*screen_.device, textures_.get(), 0x1000000, turned, 0x80FF8040));
    // Only red, green and blue are scaled by k; the alpha of 0x80 stays.
    EXPECT_EQ(mesh.scratchVertices[4].diffuse, 0x80000000u);
}

TEST_F(CMeshDrawTest, FlatShadingOfFacesTooLargeForTheirNormalIsBlack) {
    // Finite corners about 3e38 apart overflow the cross product: the
    // normal and the shade factor are NaN, and the face is shaded black.
    forge::WsmModel model = Quad("quad", "wood.bmp");
    // 3e38 is below the float limit of about 3.4e38, so the load accepts the corners as finite.
    // The cross product needs 3e38 * 3e38 = 9e76, which becomes infinity, and infinity divided by
    // infinity is NaN.
    model.vertices[1].x = 3e38f;
    model.vertices[3].y = -3e38f;
    model.vertices[2].x = 3e38f;
    model.vertices[2].y = -3e38f;
    CMesh mesh;
    ASSERT_TRUE(Load(mesh, model));
    ASSERT_TRUE(mesh.DrawWithMatrix(*screen_.device, textures_.get(), 0x1000000, identity_, 0x80FF8040));
    for (int corner = 0; corner < 6; ++corner) EXPECT_EQ(mesh.scratchVertices[corner].diffuse, 0x80000000u) << corner;
}
