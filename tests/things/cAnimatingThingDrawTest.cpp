#include <gtest/gtest.h>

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

TEST(cAnimatingThingDrawTest, TheRenderersPassesDrawTheFigureThroughItsOwnDraw) {
    testsupport::TempDir dir(true);
    testsupport::GameStateScope game;
    game.state.gameMode = GAME_MODE_PLAY;
    ASSERT_TRUE(forge::WriteInk("data/ink/red.ink", forge::MakeRawInk(g565PixelFormat, 2, 2,
                                                                      {0xF800, 0xF800, 0xF800, 0xF800})));
    figuretest::WriteFigure("objects/Door6.nat", figuretest::SquareFigure());
    testsupport::HeadlessScreen screen(WIDTH, HEIGHT);
    testsupport::TexturedRenderer rig(screen);
    ASSERT_TRUE(rig.Open());
    CTextureManagerFigureSource figureTextures(&rig.textures);
    SetFigureTextureSource(&figureTextures);
    ASSERT_TRUE(rig.renderer.Init());
    testsupport::StripBackdrop backdrop(screen);
    ASSERT_TRUE(backdrop.Load(rig.renderer.GetDepthTable()));
    {
        CWorld world;
        game.state.world = &world;
        backdrop.ShowIn(world);
        world.figureLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
        world.backdropLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};

        auto owned = std::make_unique<CountedFigure>();
        CountedFigure* monster = owned.get();
        ASSERT_TRUE(monster->Spawn("monster", THING_TYPE_MONSTER, DOOR, &world, Vector3(0, 0, 0)));
        monster->lightingMode = LIGHTING_FLAT;
        ASSERT_TRUE(world.GetActorList().Add(std::move(owned)));
        world.GetActorList().Update(16.0f);

        // Through the view-window camera at the origin looking along +z the
        // square covers the middle of the screen.
        rig.RenderClearedFrame(world);
        EXPECT_EQ(screen.Pixel(400, 300), RED);
        EXPECT_EQ(screen.Pixel(460, 360), RED);
        EXPECT_EQ(screen.Pixel(480, 300), BLUE);
        EXPECT_EQ(monster->draws, 1);

        // An invisible thing is left out of the passes.
        monster->visible = 0;
        rig.RenderClearedFrame(world);
        EXPECT_EQ(screen.Pixel(400, 300), BLUE);
        EXPECT_EQ(monster->draws, 1);
        world.GetActorList().Clear();
        game.state.world = nullptr;
    }
    SetFigureTextureSource(nullptr);
    SetFigureDrawDevice(nullptr);
}

}  // namespace
