/*
 * Draws the renderer's debug overlays, path nodes with their links and level markers with their
 * circles, and checks single pixels of a headless screen. The projection maps one world unit to
 * one pixel, so each expected position can be worked out from the coordinates in the test. Model
 * and texture files are written to a temporary directory first, then loaded through the renderer's
 * caches while drawing. Markers take a longer way: they are built into an LMM file, loaded by the
 * world's marker manager and gathered around a character. The game state's debug flag and the
 * keyboard decide what is shown.
 */
#include "engine/display/CD3DRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/cInputManager.h"
#include "core/math/Matrix4.h"
#include "core/sGameState.h"
#include "engine/scene/CMesh.h"
#include "engine/scene/CModelCache.h"
#include "engine/textures/CTextureManager.h"
#include "platform/fs/FileSystem.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/input/InputDevices.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/MeshModels.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturedRenderer.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/scene/WsmWriter.h"
#include "tools/forge/textures/InkWriter.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/MakeLMMFile.h"
#include "world/markers/CMarkerManager.h"
#include "world/markers/CMarkerPartitionManager.h"
#include "world/markers/sMarkerRecord.h"
#include "world/markers/MarkerMapLayout.h"
#include "world/paths/CPathNode.h"
#include "world/paths/CPathNodeList.h"

namespace {

namespace gfx = platform::gfx;

// These are 5-6-5 words: five bits of red at the top, six of green, five of blue. Magenta is red
// and blue together, 0xF800 + 0x001F.
constexpr uint16_t BLACK = 0x0000;
constexpr uint16_t GREEN = 0x07E0;
constexpr uint16_t MAGENTA = 0xF81F;
constexpr uint16_t RED = 0xF800;
constexpr uint16_t BLUE = 0x001F;

// An untextured square of side 20 about the origin: the marker model.
forge::WsmModel MarkerModel() {
    forge::WsmModel model;
    model.name = "marker1";
    forge::SetWsmBox(model, -10, -10, 1, 10, 10, 1);
    model.vertices = {testsupport::MeshPoint(-10, -10, 1), testsupport::MeshPoint(10, -10, 1),
                      testsupport::MeshPoint(10, 10, 1), testsupport::MeshPoint(-10, 10, 1)};
    model.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles, 0-2-1 and 0-3-2, share the diagonal from corner 0 to corner 2. Points and
    // texture coordinates are listed in the same corner order, so both index lists are equal.
    model.commands.push_back(
        forge::WsmCommand{MESH_COMMAND_TRIANGLE_LIST, 0, 0, "", {0, 2, 1, 0, 3, 2}, {0, 2, 1, 0, 3, 2}});
    return model;
}

sMarkerRecord Marker(float x, float y, float z, uint8_t type, uint32_t radius) {
    sMarkerRecord record;
    record.SetPosition(Vector3(x, y, z));
    record.SetType(type);
    record.SetU32(marker_map_layout::MARKER_RADIUS, radius);
    return record;
}

// An 800 x 600 screen seen through an orthographic projection: world (x, y)
// lands on pixel (400 + x, 300 - y).
class CD3DRendererOverlayTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Open(800, 600));

        ASSERT_TRUE(forge::WriteWsm("data/wsm/marker1.wsm", MarkerModel()));
        // An opaque white circle texture.
        ASSERT_TRUE(forge::WriteInk("data/ink/circle.ink",
                                    forge::MakeRawInk(g1555PixelFormat, 2, 2, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})));
        // Comes after the files are written, as the rig's caches read them. renderer_ only borrows
        // from the rig and is cleared before the rig goes.
        rig_ = std::make_unique<testsupport::TexturedRenderer>(screen_);
        ASSERT_TRUE(rig_->Open());
        renderer_ = &rig_->renderer;

        Matrix4 identity;
        identity.Identity();
        Matrix4 projection = identity;
        // Scales 400 units to 1 across and 300 units to 1 upwards: x = -200 becomes -0.5 and lands
        // on pixel 200, y = 200 becomes 0.667 and lands on pixel 100. Depth 0 to 1000 becomes 0 to
        // 1.
        projection[0].x = 2.0f / 800.0f;
        projection[1].y = 2.0f / 600.0f;
        projection[2].z = 1.0f / 1000.0f;
        renderer_->SetTransform(1, identity);
        renderer_->SetTransform(2, projection);
        gfx::ViewportDesc viewport;
        viewport.width = 800;
        viewport.height = 600;
        screen_.device->SetViewport(viewport);
        // Colour 0 is the BLACK that the tests expect wherever nothing is drawn, and depth 1.0 is
        // the farthest, so that anything in view passes the depth test.
        screen_.device->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_DEPTH, 0, 1.0f);

        state_.renderDebugKeys = 1;
        SetGameState(&state_);
        platform::SetInputDevices(&devices_);
        ASSERT_TRUE(window_.Open({"test", false}));
        ASSERT_TRUE(input_.Init(&window_));
        SetInputManager(&input_);
    }
    // Global pointers are withdrawn before their objects are shut down, and the rig is released
    // before the screen closes because it draws with the screen's device.
    void TearDown() override {
        SetInputManager(nullptr);
        input_.Shutdown();
        platform::SetInputDevices(nullptr);
        SetGameState(nullptr);
        renderer_ = nullptr;
        rig_.reset();
        screen_.Close();
    }

    // A key stays down until a second call with false. The messages must be delivered before Poll,
    // which then picks up the new state.
    void Press(int scanCode, bool down) {
        window_.InjectEvent(platform::InputEvent::Key(scanCode, down));
        platform::WindowMessage message;
        while (window_.PeekMessage(message)) {
            window_.RemoveMessage(message);
            window_.DispatchMessage(message);
        }
        input_.Poll();
    }

    // Drawing calls are valid only between BeginScene and EndScene, so each overlay is passed in
    // as a function and run between the two.
    void Draw(const std::function<void()>& draw) {
        ASSERT_EQ(screen_.device->BeginScene(), gfx::RESULT_OK);
        draw();
        ASSERT_EQ(screen_.device->EndScene(), gfx::RESULT_OK);
    }

    uint16_t Pixel(int x, int y) const { return screen_.Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)); }

    // Declared first and therefore destroyed last, so the directory outlasts the screen and the
    // caches that use its files.
    testsupport::TempDir dir_{true};
    testsupport::HeadlessScreen screen_;
    std::unique_ptr<testsupport::TexturedRenderer> rig_;
    CD3DRenderer* renderer_ = nullptr;
    sGameState state_;
    platform::HeadlessWindow window_;
    platform::InputDevices devices_;
    cInputManager input_;
};

TEST_F(CD3DRendererOverlayTest, PathNodesShowAsMarkersWithTheMarkedNodeInItsOwnColourAndLinesBetween) {
    CPathNodeList list;
    // These land on pixels (200, 300), (600, 300) and (400, 100).
    const float places[3][2] = {{-200, 0}, {200, 0}, {0, 200}};
    std::vector<CPathNode*> nodes;
    for (int i = 0; i < 3; ++i) {
        auto node = std::make_unique<CPathNode>();
        node->id = 10 + i;
        node->position = Vector3(places[i][0], places[i][1], 0.0f);
        // The plain pointer is kept because the list takes ownership on the next line; it is
        // needed afterwards to link the nodes.
        nodes.push_back(node.get());
        ASSERT_TRUE(list.Add(std::move(node)));
    }
    ASSERT_TRUE(nodes[0]->AddLink(nodes[1]));
    // The ids are 10, 11 and 12, so the marked node is the second one, at x = 200.
    list.markedNodeId = 11;

    Draw([&] { renderer_->DrawPathNodes(list); });
    // Probes 5 pixels above the centre: still inside a square that reaches 10 to each side, but
    // clear of the link line at y = 300.
    EXPECT_EQ(Pixel(200, 295), GREEN);
    EXPECT_EQ(Pixel(600, 295), MAGENTA);
    EXPECT_EQ(Pixel(400, 100), GREEN);
    // The link: a green line from the first node to the second.
    bool line = false;
    // Half way between the nodes the line should be at y = 300; two rows either way allow for how
    // it is rasterised.
    for (int y = 298; y <= 302; ++y) line = line || Pixel(400, y) == GREEN;
    EXPECT_TRUE(line);
    EXPECT_EQ(Pixel(400, 250), BLACK);  // no link to the third node
    EXPECT_EQ(Pixel(100, 500), BLACK);

    // Nothing without the render-debug flag.
    screen_.device->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_DEPTH, 0, 1.0f);
    state_.renderDebugKeys = 0;
    Draw([&] { renderer_->DrawPathNodes(list); });
    EXPECT_EQ(Pixel(200, 295), BLACK);
}

// Puts a world with one player character and five markers on top of the overlay screen.
// partitions_ is declared before world_, so it outlives the marker manager that points to it.
class CD3DRendererMarkerTest : public CD3DRendererOverlayTest {
protected:
    void SetUp() override {
        CD3DRendererOverlayTest::SetUp();
        auto character = std::make_unique<cRenderedThing>();
        character->thingType = THING_TYPE_PLAYER_CHARACTER;
        ASSERT_TRUE(world_.GetActorList().Add(std::move(character)));
        // Partitions of 100 units: the last marker lies three cells below
        // the character, beyond the two cells the display gathers.
        const sMarkerRecord records[] = {Marker(-200, 0, 0, MARKER_TYPE_ENCOUNTER, 50),
                                         Marker(0, 0, 0, MARKER_TYPE_PATH_NODE, 50),
                                         Marker(200, 0, 0, MARKER_TYPE_DIALOGUE, 60), Marker(0, 150, 0, 1, 40),
                                         Marker(0, -250, 0, MARKER_TYPE_ENCOUNTER, 50)};
        platform::MakeDirectory("data");
        ASSERT_TRUE(platform::MakeDirectory("data/lmm"));
        SetMarkerPartitionSize(100, 100, 100);
        const bool built = MakeLMMFile("data/lmm/overlay.lmm", records, 5, nullptr, 0, 0, 0, 0);
        // The partition size is a global setting. It is put back before the result is checked, so
        // a failed build cannot leave 100 behind for later tests.
        SetMarkerPartitionSize(240, 240, 240);
        ASSERT_TRUE(built);
        ASSERT_TRUE(partitions_.Create(600));
        ASSERT_TRUE(world_.GetLevel().Init(&world_));
        CMarkerManager& markers = *world_.GetMarkerManager();
        markers.SetPartitionManager(&partitions_);
        ASSERT_TRUE(markers.LoadLmm("overlay.lmm"));
    }

    CMarkerPartitionManager partitions_;
    CWorld world_;
};

TEST_F(CD3DRendererMarkerTest, MarkersNearCharactersShowByTypeAndSpin) {
    Draw([&] { renderer_->DrawMarkers(world_); });
    EXPECT_EQ(Pixel(200, 300), RED);     // encounter
    EXPECT_EQ(Pixel(400, 300), BLACK);   // path node: no model here
    EXPECT_EQ(Pixel(600, 300), BLUE);    // dialogue
    EXPECT_EQ(Pixel(400, 150), BLUE);    // any other type
    EXPECT_EQ(Pixel(400, 550), BLACK);   // not gathered
    // This pixel is 35 left of the encounter marker: outside its square but inside its radius of
    // 50, so a circle would colour it.
    EXPECT_EQ(Pixel(165, 300), BLACK);   // no circles without Alt or Control
    // One call of DrawMarkers turns the markers by 0.02, however many of them are drawn.
    EXPECT_FLOAT_EQ(renderer_->GetMarkerSpin(), 0.02f);
    // The depth states are back on afterwards.
    uint32_t value = 0;
    screen_.device->GetRenderState(gfx::RenderState::DepthEnable, value);
    EXPECT_EQ(value, 1u);
    screen_.device->GetRenderState(gfx::RenderState::DepthWrite, value);
    EXPECT_EQ(value, 1u);
}

TEST_F(CD3DRendererMarkerTest, CirclesShowWhileTheirKeyIsHeldAndShareOneTextureReference) {
    struct Case {
        const char* what;
        int key;
        uint16_t left;   // under the encounter marker
        uint16_t right;  // under the dialogue marker
    };
    const Case cases[] = {
        {"Alt: encounter circles", platform::SCAN_LALT, RED, BLACK},
        {"Control: dialogue circles", platform::SCAN_LCONTROL, BLACK, BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen_.device->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_DEPTH, 0, 1.0f);
        Press(c.key, true);
        // Three frames for each of the two keys make the six that the checks after the loop rely
        // on.
        for (int frame = 0; frame < 3; ++frame) Draw([&] { renderer_->DrawMarkers(world_); });
        // Releasing the key keeps the cases apart; otherwise Alt would still be down when Control
        // is tested.
        Press(c.key, false);
        // The probe is 40 left of the encounter marker, within its radius of 50. The one below is
        // 45 right of the dialogue marker, within 60. Both lie beyond the spinning square, whose
        // corners reach about 14.
        EXPECT_EQ(Pixel(160, 300), c.left);
        EXPECT_EQ(Pixel(645, 300), c.right);
    }
    // Six frames drew circles; the texture was referenced once.
    const int circle = rig_->textures.GetLastId();
    ASSERT_TRUE(rig_->textures.IsKnownTexture(circle));
    EXPECT_EQ(rig_->textures.GetRefCount(circle), 1);
    EXPECT_FLOAT_EQ(renderer_->GetMarkerSpin(), 6 * 0.02f);
}

}  // namespace
