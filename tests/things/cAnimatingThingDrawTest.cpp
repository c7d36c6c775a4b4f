#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "core/math/Vector3.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/figure/CTextureManagerFigureSource.h"
#include "engine/figure/FigureDrawDevice.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/GameStateScope.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/StripBackdrop.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturedRenderer.h"
#include "things/cActorList.h"
#include "things/cAnimatingThing.h"
#include "tools/forge/textures/InkWriter.h"
#include "world/CWorld.h"
#include "world/CWorldMapData.h"

namespace {

constexpr uint32_t WIDTH = 800;
constexpr uint32_t HEIGHT = 600;
constexpr int32_t DOOR = 72;  // "objects/Door6.nat", a model without animation
constexpr uint16_t BLUE = 0x001F;
constexpr uint16_t RED = 0xF800;

// Counts the draws the renderer's passes make of the thing.
class CountedFigure : public cAnimatingThing {
public:
    void Draw(CD3DRenderer& renderer) override {
        ++draws;
        cAnimatingThing::Draw(renderer);
    }
    int draws = 0;
};

// A renderer over a headless screen with the strip backdrop, and a world
// lit white holding one flat-lit figure of the square at the origin.
class cAnimatingThingDrawTest : public testing::Test {
protected:
    void SetUp() override {
        game.state.gameMode = GAME_MODE_PLAY;
        ASSERT_TRUE(forge::WriteInk("data/ink/red.ink", forge::MakeRawInk(g565PixelFormat, 2, 2,
                                                                          {0xF800, 0xF800, 0xF800, 0xF800})));
        figuretest::WriteFigure("objects/Door6.nat", figuretest::SquareFigure());
        ASSERT_TRUE(rig.Open());
        SetFigureTextureSource(&figureTextures);
        ASSERT_TRUE(rig.renderer.Init());
        ASSERT_TRUE(backdrop.Load(rig.renderer.GetDepthTable()));
        world = std::make_unique<CWorld>();
        game.state.world = world.get();
        backdrop.ShowIn(*world);
        world->figureLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
        world->backdropLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
        auto owned = std::make_unique<CountedFigure>();
        figure = owned.get();
        ASSERT_TRUE(figure->Spawn("monster", THING_TYPE_MONSTER, DOOR, world.get(), Vector3(0, 0, 0)));
        figure->lightingMode = LIGHTING_FLAT;
        ASSERT_TRUE(world->GetActorList().Add(std::move(owned)));
        world->GetActorList().Update(16.0f);
    }
    void TearDown() override {
        if (world) world->GetActorList().Clear();
        world.reset();
        game.state.world = nullptr;
        SetFigureTextureSource(nullptr);
        SetFigureDrawDevice(nullptr);
    }
    // The red pixels' box on the screen: left, top, right, bottom.
    std::array<int32_t, 4> RedBox() const {
        std::array<int32_t, 4> box = {static_cast<int32_t>(WIDTH), static_cast<int32_t>(HEIGHT), -1, -1};
        for (uint32_t y = 0; y < HEIGHT; ++y) {
            for (uint32_t x = 0; x < WIDTH; ++x) {
                if (screen.Pixel(x, y) != RED) continue;
                box[0] = std::min(box[0], static_cast<int32_t>(x));
                box[1] = std::min(box[1], static_cast<int32_t>(y));
                box[2] = std::max(box[2], static_cast<int32_t>(x));
                box[3] = std::max(box[3], static_cast<int32_t>(y));
            }
        }
        return box;
    }

    testsupport::TempDir dir{true};
    testsupport::GameStateScope game;
    testsupport::HeadlessScreen screen{WIDTH, HEIGHT};
    testsupport::TexturedRenderer rig{screen};
    CTextureManagerFigureSource figureTextures{&rig.textures};
    testsupport::StripBackdrop backdrop{screen};
    std::unique_ptr<CWorld> world;
    CountedFigure* figure = nullptr;
};

TEST_F(cAnimatingThingDrawTest, TheRenderersPassesDrawTheFigureThroughItsOwnDraw) {
    // Through the view-window camera at the origin looking along +z the
    // square covers the middle of the screen.
    rig.RenderClearedFrame(*world);
    EXPECT_EQ(screen.Pixel(400, 300), RED);
    EXPECT_EQ(screen.Pixel(460, 360), RED);
    EXPECT_EQ(screen.Pixel(480, 300), BLUE);
    EXPECT_EQ(figure->draws, 1);

    // An invisible thing is left out of the passes.
    figure->visible = 0;
    rig.RenderClearedFrame(*world);
    EXPECT_EQ(screen.Pixel(400, 300), BLUE);
    EXPECT_EQ(figure->draws, 1);
}

TEST_F(cAnimatingThingDrawTest, AnIdleFigureMovesWithTheScrollOfTheBackdropView) {
    rig.RenderClearedFrame(*world);
    const std::array<int32_t, 4> before = RedBox();
    ASSERT_GE(before[2], 0);
    // The view scrolls 40 pixels right and 20 down while the figure stands
    // still: it is drawn as far to the left and up (its left edge stays
    // hidden behind the near part of the backdrop).
    CWorldMapData& map = *world->GetWorldMapData();
    map.viewLeft += 40.0f;
    map.viewTop += 20.0f;
    ASSERT_FALSE(figure->IsBusy());
    rig.RenderClearedFrame(*world);
    EXPECT_EQ(RedBox(), (std::array<int32_t, 4>{before[0], before[1] - 20, before[2] - 40, before[3] - 20}));
    // The second frame's world is signed against the first frame's kept
    // picture first, then, having moved, drawn.
    EXPECT_EQ(figure->draws, 3);
}

}  // namespace
