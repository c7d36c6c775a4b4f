/*
 * Checks the loading screen's progress bar and background picture. Progress can be raised to a
 * value or increased by a step, never falls and stops at 1. The bar's rectangles come from static
 * functions that are tested without an open screen, while the picture is a widget that lives from
 * Activate to Deactivate.
 */
#include "screens/ingame/CLoadingInterface.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/screens/WindowTest.h"

namespace {

class CLoadingInterfaceTest : public windowtest::WindowTest {
protected:
    CLoadingInterface screen;
};

TEST_F(CLoadingInterfaceTest, TheBarOnlyGrowsAndStopsAtOne) {
    screen.SetPictureName("./Data/Interface/ruins.bmp");
    screen.Activate();
    EXPECT_FLOAT_EQ(screen.GetProgress(), 0.0f);
    struct Step {
        const char* what;
        bool add;
        float value;
        float after;
    };
    // The steps build on each other: the bar holds 0.45 against the lower 0.2, and adding 0.05
    // then gives 0.5.
    const Step steps[] = {
        {"raise", false, 0.45f, 0.45f},
        {"a lower value keeps the bar", false, 0.2f, 0.45f},
        {"add a step", true, 0.05f, 0.5f},
        {"raise past one", false, 1.7f, 1.0f},
        {"add past one", true, 0.3f, 1.0f},
    };
    for (const Step& step : steps) {
        if (step.add) {
            screen.AddProgress(step.value);
        } else {
            screen.AdvanceProgress(step.value);
        }
        EXPECT_FLOAT_EQ(screen.GetProgress(), step.after) << step.what;
    }
}

TEST_F(CLoadingInterfaceTest, ThreeThousandSlotStepsFillTheBar) {
    for (int slot = 0; slot < 3000; ++slot) screen.AddProgress(1.0f / 3000.0f);
    // Three thousand float additions gather rounding errors, so the sum may end slightly short of
    // 1 but not above it.
    EXPECT_NEAR(screen.GetProgress(), 1.0f, 1e-3f);
    EXPECT_LE(screen.GetProgress(), 1.0f);
}

TEST_F(CLoadingInterfaceTest, TheFillGrowsFromTheTubesLeftEndWithTheRightPartOfTheColour) {
    struct Case {
        float fraction;
        float width;
        float u0;
    };
    // The width is cut to whole pixels: half of 313 is 156.5 and gives 156, and 0.999 gives 312.
    // The texture start is 1 minus the fraction and is not rounded.
    const Case cases[] = {{0.0f, 0.0f, 1.0f}, {0.5f, 156.0f, 0.5f}, {1.0f, 313.0f, 0.0f}, {0.999f, 312.0f, 0.001f}};
    for (const Case& c : cases) {
        const sScreenQuad fill = CLoadingInterface::FillQuad(c.fraction);
        EXPECT_FLOAT_EQ(fill.left, 246.0f) << c.fraction;
        EXPECT_FLOAT_EQ(fill.top, 522.0f) << c.fraction;
        EXPECT_FLOAT_EQ(fill.width, c.width) << c.fraction;
        EXPECT_FLOAT_EQ(fill.height, 16.0f) << c.fraction;
        EXPECT_NEAR(fill.u0, c.u0, 1e-6f) << c.fraction;
        EXPECT_FLOAT_EQ(fill.u1, 1.0f) << c.fraction;
    }
    const sScreenQuad tube = CLoadingInterface::TubeQuad();
    EXPECT_FLOAT_EQ(tube.width, 313.0f);
    EXPECT_FLOAT_EQ(tube.u0, 0.0f);
    EXPECT_FLOAT_EQ(tube.u1, 1.0f);
}

TEST_F(CLoadingInterfaceTest, ThePictureIsShownWhileActiveAndTheLongPathIsCut) {
    const int32_t before = Manager().GetWidgetCount();
    screen.SetPictureName(std::string(400, 'p'));
    EXPECT_EQ(std::string(screen.GetPictureName()).size(), 255u);
    screen.Activate();
    // The picture is the one widget added; the bar adds none.
    EXPECT_EQ(Manager().GetWidgetCount(), before + 1);
    screen.Deactivate();
    EXPECT_EQ(Manager().GetWidgetCount(), before);
    EXPECT_EQ(screen.pictureId, -1);
}

}  // namespace
