#include "engine/display/CD3DRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/sGameState.h"
#include "engine/scene/CLight.h"
#include "engine/scene/CMesh.h"
#include "engine/scene/CScene.h"
#include "engine/textures/CBackdropTiles.h"
#include "platform/gfx/RenderDevice.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/MeshModels.h"
#include "tests/support/StripBackdrop.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturedRenderer.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/scene/WsmWriter.h"
#include "tools/forge/textures/InkWriter.h"
#include "world/CLevel.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"

namespace {

namespace gfx = platform::gfx;

constexpr uint32_t WIDTH = 800;
constexpr uint32_t HEIGHT = 600;

TEST(CD3DRendererBackdropTest, AMeshBehindThePaintedDepthShowsOnlyWhereTheBackdropIsFarther) {
    testsupport::TempDir dir(true);
    testsupport::GameStateScope scope;
    scope.state.gameMode = GAME_MODE_PLAY;
    ASSERT_TRUE(forge::WriteInk("data/ink/stripe.ink",
                                forge::MakeRawInk(g1555PixelFormat, 4, 1, {0xFC00, 0xFC00, 0x83E0, 0x83E0})));
    // A square in the plane z = 500, its left half red and its right half
    // green.
    ASSERT_TRUE(forge::WriteWsm("data/wsm/square.wsm", testsupport::SquareModel("stripe.bmp", 500)));

    // The backdrop's near columns end at screen x 344, across the square's
    // red half.
    testsupport::HeadlessScreen screen(WIDTH, HEIGHT);
    testsupport::TexturedRenderer rig(screen);
    ASSERT_TRUE(rig.Open());
    CD3DRenderer& renderer = rig.renderer;
    ASSERT_TRUE(renderer.Init());
    testsupport::StripBackdrop backdrop(screen);
    ASSERT_TRUE(backdrop.Load(renderer.GetDepthTable()));

    CWorld world;
    backdrop.ShowIn(world);
    world.backdropLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    auto thing = std::make_unique<cRenderedThing>();
    thing->modelId = rig.models.Load("square.wsm", 0);
    ASSERT_NE(thing->modelId, 0);
    thing->lightingMode = LIGHTING_FLAT;
    ASSERT_TRUE(world.GetActorList().Add(std::move(thing)));

    // Through the view-window camera at the origin looking along +z: the square
    // covers x 330.7 to 469.3 and y 230.7 to 369.3 at depth 0.5.
    rig.RenderClearedFrame(world);

    constexpr uint16_t BLUE = 0x001F;
    constexpr uint16_t RED = 0xF800;
    constexpr uint16_t GREEN = 0x07E0;
    // Where the backdrop is nearer, it hides the square.
    EXPECT_EQ(screen.Pixel(335, 300), BLUE);
    EXPECT_EQ(screen.Pixel(343, 240), BLUE);
    EXPECT_EQ(screen.Pixel(343, 360), BLUE);
    // Where it is farther, the square shows (the texture's halves are
    // sampled away from its filtered edges).
    EXPECT_EQ(screen.Pixel(355, 300), RED);
    EXPECT_EQ(screen.Pixel(375, 240), RED);
    EXPECT_EQ(screen.Pixel(440, 300), GREEN);
    EXPECT_EQ(screen.Pixel(450, 365), GREEN);
    // Outside the square the backdrop shows everywhere.
    EXPECT_EQ(screen.Pixel(320, 300), BLUE);
    EXPECT_EQ(screen.Pixel(480, 300), BLUE);
    EXPECT_EQ(screen.Pixel(400, 380), BLUE);
    EXPECT_EQ(screen.Pixel(0, 0), BLUE);
    EXPECT_EQ(screen.Pixel(799, 599), BLUE);
    // The painted depth went through the renderer's table; the square wrote
    // its own depth only where it was drawn.
    const uint16_t* table = renderer.GetDepthTable();
    EXPECT_EQ(screen.Depth(100, 100), table[0]);
    EXPECT_EQ(screen.Depth(343, 300), table[0]);
    EXPECT_EQ(screen.Depth(700, 100), table[0xFFFF]);
    EXPECT_GT(screen.Depth(344, 300), table[0]);
    EXPECT_LT(screen.Depth(344, 300), table[0xFFFF]);

    // Without the backdrop flag the square shows whole.
    world.GetLevel().showBackdrop = 0;
    rig.RenderClearedFrame(world);
    EXPECT_EQ(screen.Pixel(343, 300), screen.Pixel(343, 240));
    EXPECT_NE(screen.Pixel(343, 300), BLUE);
    EXPECT_EQ(screen.Pixel(355, 300), RED);
    EXPECT_EQ(screen.Pixel(100, 100), 0x0000);
}

TEST(CD3DRendererBackdropTest, OnlyPointLightsMarkedForTheBackdropLightIt) {
    BackdropDevice device;
    CBackdropTiles tiles(device);
    BackdropLevelData level;
    level.unitIndices = {-1};
    tiles.SetLevelData(level);
    ASSERT_TRUE(tiles.LoadLevel(0, 0, 13, 10, 13, 10, 14));
    tiles.SetViewCentre(0, 0);
    tiles.Update();

    CWorld world;
    ASSERT_TRUE(world.GetLevel().Init(&world));
    CScene& scene = *world.GetScene();
    world.GetWorldMapData()->backdropTiles = &tiles;
    world.backdropLightColour = ColorValue{1.0f, 0.2f, 0.2f, 0.2f};
    // Screen = world x 0.5 + (100, 50).
    world.screenMatrix.Identity();
    world.screenMatrix[0].x = 0.5f;
    world.screenMatrix[1].y = 0.5f;
    world.screenMatrix[3].x = 100.0f;
    world.screenMatrix[3].y = 50.0f;

    struct Light {
        int32_t type;
        uint8_t backdrop;
    };
    // Only the first lights the backdrop: the others lack the flag or are
    // not point lights.
    for (const Light& l : {Light{1, 1}, Light{1, 0}, Light{2, 1}, Light{0, 1}}) {
        CLight* light = scene.AddDynamicLight();
        light->lightType = l.type;
        light->lightsBackdrop = l.backdrop;
        light->range = 50.0f;
        light->colour = ColorValue{1.0f, 1.0f, 0.5f, 0.0f};
        light->SetPosition(312.0f, 156.0f, 0.0f);  // screen (256, 128)
    }
    CD3DRenderer renderer(nullptr, WIDTH, HEIGHT);
    renderer.LightBackdrop(&world);

    // The slot of row 1, column 2 has its top-left corner at (256, 128).
    const ScreenVertex* lit = tiles.GetSlotQuad(tiles.GetSlotColumns() + 2);
    ASSERT_FLOAT_EQ(lit[0].x, 256.0f);
    ASSERT_FLOAT_EQ(lit[0].y, 128.0f);
    EXPECT_EQ(lit[0].colour, 0xFFFFB233u);
    EXPECT_EQ(lit[2].colour, 0xFF333333u);  // 128 pixels away
    EXPECT_EQ(tiles.GetSlotQuad(0)[0].colour, 0xFF333333u);
}

}  // namespace
