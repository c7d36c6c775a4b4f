#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/math/Vector3.h"
#include "core/sGameState.h"
#include "engine/display/CD3DRenderer.h"
#include "engine/figure/CFigureCache.h"
#include "engine/figure/CFigureInstance.h"
#include "engine/figure/CFigureOwner.h"
#include "engine/figure/CTextureManagerFigureSource.h"
#include "engine/figure/FigureDrawDevice.h"
#include "engine/figure/NmFigureSkin.h"
#include "engine/textures/CImage.h"
#include "platform/gfx/RenderDevice.h"
#include "tests/support/FigureTestFiles.h"
#include "tests/support/HeadlessScreen.h"
#include "tests/support/StripBackdrop.h"
#include "tests/support/SnapshotImage.h"
#include "tests/support/TempDir.h"
#include "tests/support/TexturedRenderer.h"
#include "things/cActorList.h"
#include "things/cRenderedThing.h"
#include "tools/forge/textures/InkWriter.h"
#include "world/CWorld.h"

namespace {

namespace gfx = platform::gfx;

constexpr uint32_t WIDTH = 800;
constexpr uint32_t HEIGHT = 600;
constexpr int DOOR = 72;  // "objects/Door6.nat", a model without animation

// A monster of the world whose figure the renderer's figure pass draws.
class FigureThing : public cRenderedThing, public CFigureOwner {
public:
    using cRenderedThing::GetPosition;
    using cRenderedThing::SetPosition;

    void Draw(CD3DRenderer&) override {
        if (figure != nullptr) {
            figure->DrawSkin();
        }
    }
    void SetPosition(float x, float y, float z) override { cRenderedThing::SetPosition(Vector3(x, y, z)); }
    void GetPosition(float out[3]) const override {
        Vector3 position;
        cRenderedThing::GetPosition(position);
        out[0] = position.x;
        out[1] = position.y;
        out[2] = position.z;
    }
    bool IsInShadowPass() const override { return shadowPass != 0; }
    bool IsOwnerVisible() const override { return visible != 0; }
    bool HasSilhouette() const override { return silhouette != 0; }
    int GetLightingMode() const override { return lightingMode; }
    float GetAlpha() const override { return alpha; }
    ColorValue GetTint() const override { return tint; }
    int GetThingType() const override { return thingType; }

    NmFigureSkin* figure = nullptr;
};

uint32_t Red(uint16_t pixel) {
    return pixel >> 11;
}
uint32_t Green(uint16_t pixel) {
    return (pixel >> 5) & 0x3F;
}
uint32_t Blue(uint16_t pixel) {
    return pixel & 0x1F;
}

TEST(SkinFrameTest, FigureBehindTheBackdropShowsItsSilhouetteOnlyWhereHidden) {
    testsupport::TempDir dir(true);
    sGameState state;
    state.gameMode = GAME_MODE_PLAY;
    state.actorDetail = 2;
    SetGameState(&state);

    ASSERT_TRUE(forge::WriteInk("data/ink/red.ink", forge::MakeRawInk(g565PixelFormat, 2, 2,
                                                                      {0xF800, 0xF800, 0xF800, 0xF800})));
    figuretest::WriteFigure("objects/Door6.nat", figuretest::SquareFigure());
    // The backdrop's near columns end at screen x 344, across the figure's
    // left side.
    testsupport::HeadlessScreen screen(WIDTH, HEIGHT);
    testsupport::TexturedRenderer rig(screen);
    ASSERT_TRUE(rig.Open());
    CTextureManagerFigureSource figureTextures(&rig.textures);
    SetFigureTextureSource(&figureTextures);
    CD3DRenderer& renderer = rig.renderer;
    ASSERT_TRUE(renderer.Init());
    testsupport::StripBackdrop backdrop(screen);
    ASSERT_TRUE(backdrop.Load(renderer.GetDepthTable()));

    CWorld world;
    backdrop.ShowIn(world);
    world.figureLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    world.backdropLightColour = ColorValue{1.0f, 1.0f, 1.0f, 1.0f};

    CFigureCache figures;
    auto owned = std::make_unique<FigureThing>();
    FigureThing* thing = owned.get();
    thing->thingType = THING_TYPE_MONSTER;
    thing->lightingMode = LIGHTING_FLAT;
    thing->silhouette = 1;
    CFigureInstance instance;
    ASSERT_TRUE(instance.Create(DOOR, &figures, thing));
    instance.Update();
    thing->figure = instance.GetFigure();
    ASSERT_TRUE(world.GetActorList().Add(std::move(owned)));

    // Through the view-window camera at the origin looking along +z: the figure
    // covers x 330.7 to 469.3 and y 230.7 to 369.3 at depth 0.5.
    rig.RenderClearedFrame(world);

    constexpr uint16_t BLUE = 0x001F;
    constexpr uint16_t RED = 0xF800;
    // Where the backdrop is farther the figure is drawn whole, with no
    // silhouette over it.
    EXPECT_EQ(screen.Pixel(355, 300), RED);
    EXPECT_EQ(screen.Pixel(400, 240), RED);
    EXPECT_EQ(screen.Pixel(460, 360), RED);
    // Where the backdrop hides it, only the see-through silhouette shows:
    // about half red over the blue backdrop.
    for (const auto& [x, y] : {std::pair{335u, 300u}, std::pair{342u, 240u}, std::pair{338u, 360u}}) {
        const uint16_t pixel = screen.Pixel(x, y);
        EXPECT_NEAR(Red(pixel), 15u, 1u) << x << "," << y;
        EXPECT_NEAR(Blue(pixel), 16u, 1u) << x << "," << y;
        EXPECT_EQ(Green(pixel), 0u) << x << "," << y;
    }
    // Outside the figure the backdrop shows untouched.
    EXPECT_EQ(screen.Pixel(320, 300), BLUE);
    EXPECT_EQ(screen.Pixel(338, 220), BLUE);
    EXPECT_EQ(screen.Pixel(480, 300), BLUE);
    EXPECT_EQ(screen.Pixel(400, 380), BLUE);

    // The frame as a screenshot in the test's own folder, as the game saves
    // it: the figure's red and the backdrop's blue are in it.
    CImage shot;
    ASSERT_TRUE(shot.CopyFromDDSurface(screen.target));
    ASSERT_TRUE(shot.SaveTGA("snapshot0.tga"));
    testsupport::SnapshotImage saved;
    ASSERT_TRUE(saved.Read(dir.File("snapshot0.tga")));
    for (const auto& [x, y] : {std::pair{320u, 300u}, std::pair{400u, 300u}, std::pair{335u, 300u}}) {
        const uint16_t pixel = screen.Pixel(x, y);
        EXPECT_EQ(testsupport::Red1555(saved.Pixel(x, y)), pixel >> 11u) << x << ", " << y;
        EXPECT_EQ(testsupport::Blue1555(saved.Pixel(x, y)), pixel & 31u) << x << ", " << y;
    }

    // A hidden figure leaves the backdrop whole.
    instance.SetVisible(false);
    rig.RenderClearedFrame(world);
    EXPECT_EQ(screen.Pixel(335, 300), BLUE);
    EXPECT_EQ(screen.Pixel(400, 300), BLUE);

    instance.Release();
    SetFigureTextureSource(nullptr);
    SetFigureDrawDevice(nullptr);
    SetGameState(nullptr);
}

}  // namespace
