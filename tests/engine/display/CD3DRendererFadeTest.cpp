/*
 * Runs the renderer's two fades on a windowed display and judges them by the pixels left on the
 * front and back surfaces, the frames presented, the sound updates and the log. Despite their
 * names, FadeDown brings the back buffer's picture up from black, while FadeDownFront takes the
 * picture on screen down to black. A test fills the back buffer, presents it if the fade must
 * start from the screen, runs the fade and reads the surfaces. Where timing matters, a stepping
 * clock moves time on at each reading, and its observer can look at the screen or lose the
 * surfaces between two steps.
 */
#include "engine/display/CD3DRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/display/CD3DDisplay.h"
#include "engine/display/DisplayDeviceList.h"
#include "platform/gfx/DrawSystem.h"
#include "platform/gfx/Surface.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingServices.h"
#include "tests/support/SteppingClock.h"
#include "tests/support/Surfaces.h"

namespace {

namespace gfx = platform::gfx;

using testsupport::SurfaceWord;

// A failed ASSERT leaves only this function: the test is marked as failed, but its caller carries
// on.
void Fill(gfx::Surface& surface, uint16_t colour) {
    gfx::BltFx fx;
    fx.fillColor = colour;
    ASSERT_EQ(surface.Blt(nullptr, nullptr, nullptr, gfx::BLT_COLOR_FILL, &fx), gfx::RESULT_OK);
}

// Every pixel of the surface holds the colour.
bool Uniform(gfx::Surface& surface, uint16_t colour) {
    // Samples every seventh row and fifth column, which for 800 by 600 is 86 times 160, or 13,760
    // pixels instead of 480,000.
    for (uint32_t y = 0; y < surface.Height(); y += 7) {
        for (uint32_t x = 0; x < surface.Width(); x += 5) {
            if (SurfaceWord(surface, x, y) != colour) return false;
        }
    }
    // The last pixel, (799, 599), is not on the sampling grid, so the far corner is checked by
    // itself.
    return SurfaceWord(surface, surface.Width() - 1, surface.Height() - 1) == colour;
}

// The display opens with flags 6, so it has a back buffer in a window, and presenting leaves that
// buffer's picture in place for the next step.
class CD3DRendererFadeTest : public testing::Test {
protected:
    void SetUp() override {
        SetDisplayDrawSystem(&system_);
        const gfx::DeviceId hardware = system_.Devices(0)[0].id;
        ASSERT_EQ(display_.Initialize(&window_, nullptr, &hardware, nullptr, 6), 0u);
        renderer_ = std::make_unique<CD3DRenderer>(&display_);
    }
    // Goes backwards through the set-up: the renderer holds a pointer to the display, and the
    // display's surfaces come from the draw system.
    void TearDown() override {
        renderer_.reset();
        display_.ReleaseAll();
        SetDisplayDrawSystem(nullptr);
    }

    platform::HeadlessWindow window_;
    gfx::DrawSystem system_{nullptr};
    CD3DDisplay display_;
    std::unique_ptr<CD3DRenderer> renderer_;
};

TEST_F(CD3DRendererFadeTest, AFadeOfNoDurationEndsOnItsFinalImage) {
    struct Case {
        const char* what;
        bool front;
        uint16_t image;
        uint16_t last;
    };
    // The first case ends on the grey it began with, the second shows that black stays black, and
    // the third replaces magenta with black.
    const Case cases[] = {
        {"up to the full picture", false, 0x7BEF, 0x7BEF},
        {"up over black stays black", false, 0x0000, 0x0000},
        {"down to black", true, 0xF81F, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(*display_.GetBackBuffer(), c.image);
        // FadeDownFront reads the front surface, so its image has to be presented first; FadeDown
        // takes it from the back buffer.
        if (c.front) {
            ASSERT_EQ(display_.PresentFrame(), 0u);
        }
        // Counted after the present above, so that only frames of the fade itself are measured.
        // Even a duration of 0 must show at least one.
        const uint32_t framesBefore = system_.FramesPresented();
        ASSERT_TRUE(c.front ? renderer_->FadeDownFront(0) : renderer_->FadeDown(0));
        EXPECT_GT(system_.FramesPresented(), framesBefore);
        EXPECT_TRUE(Uniform(*display_.GetFrontSurface(), c.last));
        EXPECT_TRUE(Uniform(*display_.GetBackBuffer(), c.last));
    }
}

TEST_F(CD3DRendererFadeTest, AFadeDownFrontStartsFromTheScreenNotTheBackBuffer) {
    Fill(*display_.GetBackBuffer(), 0x001F);
    ASSERT_EQ(display_.PresentFrame(), 0u);
    // A new frame is drawn but not shown: the fade to black still starts from
    // what is on screen, and a fade up shows the new frame.
    Fill(*display_.GetBackBuffer(), 0xF800);
    ASSERT_TRUE(renderer_->FadeDownFront(0));
    EXPECT_TRUE(Uniform(*display_.GetFrontSurface(), 0x0000));
    // The fade to black has left the back buffer black as well, so the new frame must be drawn
    // again before it can be faded up.
    Fill(*display_.GetBackBuffer(), 0xF800);
    ASSERT_TRUE(renderer_->FadeDown(0));
    EXPECT_TRUE(Uniform(*display_.GetFrontSurface(), 0xF800));
}

TEST_F(CD3DRendererFadeTest, OnlyAFadeToBlackKeepsTheSoundsStreaming) {
    testsupport::RecordingServices services;
    ASSERT_TRUE(renderer_->FadeDown(0));
    EXPECT_EQ(services.soundUpdates, 0);
    // One update after each step the fade presents.
    const uint32_t framesBefore = system_.FramesPresented();
    // Counting frames from here leaves out those of the first fade, which presented frames without
    // a single sound update.
    ASSERT_TRUE(renderer_->FadeDownFront(0));
    EXPECT_GT(services.soundUpdates, 0);
    EXPECT_EQ(static_cast<uint32_t>(services.soundUpdates), system_.FramesPresented() - framesBefore);
}

TEST_F(CD3DRendererFadeTest, HalfWayThroughAFadeThePictureIsAtHalfBrightness) {
    // Each reading of the clock takes 50 ms of a 100 ms fade: the first step
    // shows t = 0.5, the second the end. The third reading comes after the
    // first step is on screen.
    struct Case {
        const char* what;
        bool front;
        uint32_t alpha;  // of the half-way step
    };
    // At t = 0.5 the alpha is 255 * 0.5 = 127.5, cut to 127. The fade up shows the picture at 127,
    // the fade down at the remaining 128.
    const Case cases[] = {{"up", false, 127}, {"down", true, 255 - 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(*display_.GetBackBuffer(), 0xFFFF);
        ASSERT_EQ(display_.PresentFrame(), 0u);
        Fill(*display_.GetBackBuffer(), 0xFFFF);
        uint16_t halfWay = 0;
        testsupport::SteppingClock clock(50);
        // Reading 1 starts the fade, reading 2 finds 50 of 100 ms gone and leads to the half-way
        // step, and reading 3 arrives while that step is on screen.
        clock.observer = [&](int reading) {
            if (reading == 3) halfWay = SurfaceWord(*display_.GetFrontSurface(), 400, 300);
        };
        const uint32_t framesBefore = system_.FramesPresented();
        ASSERT_TRUE(c.front ? renderer_->FadeDownFront(100) : renderer_->FadeDown(100));
        EXPECT_EQ(system_.FramesPresented() - framesBefore, 2u);
        // Takes the 5-6-5 word apart. For white at alpha 127 this expects 31 * 127 / 255 = 15 for
        // red and blue and 63 * 127 / 255 = 31 for green; a tolerance of 1 allows for rounding.
        EXPECT_NEAR(halfWay >> 11, 31 * c.alpha / 255, 1);
        EXPECT_NEAR((halfWay >> 5) & 63, 63 * c.alpha / 255, 1);
        EXPECT_NEAR(halfWay & 31, 31 * c.alpha / 255, 1);
    }
}

TEST_F(CD3DRendererFadeTest, EachFailureLogsItsLineAndEndsTheFade) {
    struct Case {
        const char* line;
        bool front;
        // Runs before the fade starts. It is a plain function pointer, so the lambdas can capture
        // nothing and get the system and the list of held surfaces as arguments.
        void (*breakIt)(gfx::DrawSystem& system, std::vector<gfx::Surface*>& held);
        int loseAtReading;  // 0: not in the loop
    };
    const Case cases[] = {
        {"CD3DRenderer::FadeDown() : Couldn't create temporary offscreen buffer.\n", false,
         [](gfx::DrawSystem& system, std::vector<gfx::Surface*>& held) {
             // Video memory used up by screen-sized surfaces.
             gfx::SurfaceDesc desc;
             // The surfaces are as large as the screen, so once no further one fits, the fade's
             // own temporary buffer cannot fit either.
             desc.fields = gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT;
             desc.caps = gfx::CAPS_OFFSCREEN_PLAIN;
             desc.width = 800;
             desc.height = 600;
             gfx::Surface* surface = nullptr;
             while (system.CreateSurface(desc, surface) == gfx::RESULT_OK) held.push_back(surface);
         },
         0},
        {"CD3DRenderer::FadeDown() : Couldn't blit back buffer to offscreen buffer.\n", false,
         [](gfx::DrawSystem& system, std::vector<gfx::Surface*>&) { system.LoseSurfaces(); }, 0},
        {"CD3DRenderer::FadeDown() : Couldn't blit front buffer to offscreen buffer.\n", true,
         [](gfx::DrawSystem& system, std::vector<gfx::Surface*>&) { system.LoseSurfaces(); }, 0},
        {"CD3DRenderer::FadeDown() : Couldn't blit offscreen buffer to back buffer.\n", true,
         [](gfx::DrawSystem&, std::vector<gfx::Surface*>&) {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<gfx::Surface*> held;
        c.breakIt(system_, held);
        testsupport::SteppingClock clock(10);
        // A loss at reading 3 comes after the first step was shown, so the copies made before the
        // loop succeed and a later one inside it fails.
        clock.observer = [&](int reading) {
            if (reading == c.loseAtReading) system_.LoseSurfaces();
        };
        // Starts after breakIt, so that only lines written during the fade count towards the
        // single line expected.
        testsupport::LogCapture log;
        EXPECT_FALSE(c.front ? renderer_->FadeDownFront(100) : renderer_->FadeDown(100));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(log.Lines().size(), 1u);
        // Gives the video memory back and restores both surfaces, since the next case uses the
        // same display and must fail for its own reason only.
        for (gfx::Surface* surface : held) surface->Release();
        display_.GetFrontSurface()->Restore();
        display_.GetBackBuffer()->Restore();
    }
}

TEST(CD3DRendererFadeNoDisplayTest, FailsWithALogLineWithoutADisplay) {
    // With no display the screen size is passed in directly. Both fades must return false instead
    // of reaching for a surface.
    CD3DRenderer renderer(nullptr, 800, 600);
    testsupport::LogCapture log;
    EXPECT_FALSE(renderer.FadeDown(10));
    EXPECT_FALSE(renderer.FadeDownFront(10));
    EXPECT_TRUE(log.Contains("CD3DRenderer::FadeDown()"));
}

}  // namespace
