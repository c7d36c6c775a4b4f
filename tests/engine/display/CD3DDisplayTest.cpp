/*
 * Opens CD3DDisplay on a headless window against a simulated machine and checks the surfaces,
 * depth buffer, device, viewport and result codes it produces. The display finds its draw system
 * through a global pointer, so the fixture installs one before it builds a display and clears it
 * only after the display is gone. The tests then call Initialize, PresentFrame and ReleaseAll and
 * read pixels and counters back from the draw system. A derived fixture adds a keyboard and a game
 * state, which decide whether the frame-rate text is drawn.
 */
#include "engine/display/CD3DDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/cInputManager.h"
#include "core/sGameState.h"
#include "engine/display/DisplayDeviceList.h"
#include "platform/gfx/BitmapFont.h"
#include "platform/gfx/RenderDevice.h"
#include "platform/gfx/Surface.h"
#include "platform/input/InputDevices.h"
#include "platform/input/ScanCodes.h"
#include "platform/window/HeadlessWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Surfaces.h"
#include "tests/support/TempDir.h"

namespace {

namespace gfx = platform::gfx;

// Sets only the first byte of the id and leaves the others at their defaults. The number 77 used
// below matches no device of the default machine.
gfx::DeviceId DeviceNumber(uint8_t n) {
    gfx::DeviceId id;
    id.bytes[0] = n;
    return id;
}

DisplayModeRecord ModeRecord(uint32_t width, uint32_t height, uint32_t bits) {
    DisplayModeRecord mode;
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = bits;
    return mode;
}

using testsupport::SurfaceWord;

// Counts the yellow pixels in the top-left corner where the frame-rate text goes.
int YellowPixels(const gfx::Surface& surface) {
    int count = 0;
    for (uint32_t y = 0; y < gfx::BitmapFont::CELL_HEIGHT; ++y) {
        // Each comparison adds 0 or 1. 0xFFE0 is full red and full green without blue in 5-6-5
        // pixels. Sixteen character cells are wide enough for the twelve characters of a text such
        // as "FPS   59.500".
        for (uint32_t x = 0; x < 16 * gfx::BitmapFont::CELL_WIDTH; ++x) count += SurfaceWord(surface, x, y) == 0xFFE0;
    }
    return count;
}

// Holds one simulated machine and one display on it. Members are destroyed in reverse order, so
// the display goes before the draw system its surfaces came from.
class CD3DDisplayTest : public testing::Test {
protected:
    void SetUp() override { UseMachine(gfx::MachineDesc::Default()); }
    // The global pointer is cleared here because system_ itself is destroyed later, with the
    // fixture, and the pointer must not outlive it.
    void TearDown() override {
        display_.reset();
        SetDisplayDrawSystem(nullptr);
    }

    // Swaps the machine in the middle of a test. The old display goes first, as its surfaces
    // belong to the draw system that the assignment destroys, and the new pointer is installed
    // before the new display is made.
    void UseMachine(gfx::MachineDesc machine) {
        display_.reset();
        system_ = std::make_unique<gfx::DrawSystem>(nullptr, std::move(machine));
        SetDisplayDrawSystem(system_.get());
        display_ = std::make_unique<CD3DDisplay>();
    }

    platform::HeadlessWindow window_;
    // Created here, although SetUp replaces it, because the initializer of hardware_ reads a
    // device id from it. That id is a copy and still fits later machines that start from
    // MachineDesc::Default().
    std::unique_ptr<gfx::DrawSystem> system_ = std::make_unique<gfx::DrawSystem>(nullptr);
    std::unique_ptr<CD3DDisplay> display_;
    // The default machine's accelerated device.
    const gfx::DeviceId hardware_ = system_->Devices(0)[0].id;
};

TEST_F(CD3DDisplayTest, OpensAWindowWithBackBufferDepthBufferDeviceAndViewport) {
    ASSERT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 6), 0u);
    EXPECT_FALSE(display_->IsFullScreen());
    EXPECT_EQ(display_->GetWidth(), 800u);
    EXPECT_EQ(display_->GetHeight(), 600u);
    ASSERT_NE(display_->GetFrontSurface(), nullptr);
    ASSERT_NE(display_->GetBackBuffer(), nullptr);
    EXPECT_EQ(display_->GetRenderTarget(), display_->GetBackBuffer());
    // Masking and comparing with the same flag asks for every bit of it to be set. In a window the
    // back buffer is a plain offscreen surface, unlike the attached one of the full-screen test.
    EXPECT_EQ(display_->GetBackBuffer()->Caps() & gfx::CAPS_OFFSCREEN_PLAIN, gfx::CAPS_OFFSCREEN_PLAIN);
    ASSERT_NE(display_->GetDepthBuffer(), nullptr);
    EXPECT_EQ(display_->GetRenderTarget()->AttachedDepth(), display_->GetDepthBuffer());
    EXPECT_EQ(display_->GetDepthBuffer()->Caps() & gfx::CAPS_VIDEO_MEMORY, gfx::CAPS_VIDEO_MEMORY);
    ASSERT_NE(display_->GetDevice(), nullptr);
    EXPECT_EQ(display_->GetDevice()->RenderTarget(), display_->GetBackBuffer());

    const gfx::ViewportDesc& viewport = display_->GetViewport();
    EXPECT_EQ(viewport.width, 800u);
    EXPECT_EQ(viewport.height, 600u);
    // The clip volume starts at the left edge -1 with width 2, so x runs from -1 to 1, and y
    // starts at the top with 1.
    EXPECT_FLOAT_EQ(viewport.clipX, -1.0f);
    EXPECT_FLOAT_EQ(viewport.clipY, 1.0f);
    EXPECT_FLOAT_EQ(viewport.clipWidth, 2.0f);
    EXPECT_FLOAT_EQ(viewport.maxZ, 1.0f);
    // Reads the viewport back from the device, to show that it was set there and not just kept in
    // the display.
    gfx::ViewportDesc set;
    display_->GetDevice()->GetViewport(set);
    EXPECT_EQ(set.width, 800u);

    // A 16-bit depth buffer can take blits of a 16-bit texture format.
    EXPECT_EQ(GetDepthBufferBitCount(), 16u);
    EXPECT_TRUE(display_->CanCopyDepth());
    EXPECT_EQ(GetDepthCopyFormat().bitCount, 16u);
    // 0xF000 would be a format with four alpha bits at the top of the word, which must not be
    // chosen for depth copies.
    EXPECT_NE(GetDepthCopyFormat().alphaMask, 0xF000u);
    EXPECT_EQ(display_->ReleaseAll(), 0u);
    EXPECT_EQ(display_->GetFrontSurface(), nullptr);
}

TEST_F(CD3DDisplayTest, OpensFullScreenWithAFlipChainAndFlipsEachFrame) {
    const DisplayModeRecord mode = ModeRecord(800, 600, 16);
    ASSERT_EQ(display_->Initialize(&window_, nullptr, &hardware_, &mode, 7), 0u);
    EXPECT_TRUE(display_->IsFullScreen());
    EXPECT_TRUE(system_->FullScreen());
    // Full screen, the back buffer is the surface attached to the front one, so presenting can
    // flip the two.
    EXPECT_EQ(display_->GetBackBuffer(), display_->GetFrontSurface()->AttachedBackBuffer());
    EXPECT_EQ(display_->GetScreenRect().right, 800);

    gfx::Surface& back = *display_->GetBackBuffer();
    // One marked byte in row 10 is enough to recognise the back buffer's picture on the front
    // surface after the flip.
    back.Row(10)[0] = 0x34;
    const uint32_t before = system_->FramesPresented();
    EXPECT_EQ(display_->PresentFrame(), gfx::RESULT_OK);
    EXPECT_EQ(system_->FramesPresented(), before + 1);
    EXPECT_EQ(display_->GetFrontSurface()->Row(10)[0], 0x34);

    // A flip that finds the surfaces lost restores them and is not retried.
    system_->LoseSurfaces();
    EXPECT_EQ(display_->PresentFrame(), gfx::RESULT_SURFACE_LOST);
    EXPECT_EQ(system_->FramesPresented(), before + 1);
    // IsLost returns a result code and not a truth value: RESULT_OK means the surface is usable
    // again.
    EXPECT_EQ(display_->GetFrontSurface()->IsLost(), gfx::RESULT_OK);
    EXPECT_EQ(display_->PresentFrame(), gfx::RESULT_OK);
}

TEST_F(CD3DDisplayTest, EachFailingStepHasItsCodeAndLeavesNothingOpen) {
    const DisplayModeRecord mode = ModeRecord(800, 600, 16);
    const DisplayModeRecord oddMode = ModeRecord(123, 45, 16);
    const gfx::DeviceId unknown = DeviceNumber(77);
    EXPECT_EQ(display_->Initialize(nullptr, nullptr, &hardware_, nullptr, 6), 0x80070057u);
    // Flags 7 ask for full screen, which needs a mode; without one the call fails with the same
    // code as a missing window.
    EXPECT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 7), 0x80070057u);
    EXPECT_EQ(display_->Initialize(&window_, nullptr, &unknown, nullptr, 6), 0x82000003u);
    // The same unknown id gives 0x82000001 as the second argument but 0x82000003 as the third.
    EXPECT_EQ(display_->Initialize(&window_, &unknown, &hardware_, nullptr, 6), 0x82000001u);
    EXPECT_EQ(display_->Initialize(&window_, nullptr, &hardware_, &oddMode, 7), 0x82000009u);
    // Checked after five failed calls in a row on one display, the last of which asked for full
    // screen.
    EXPECT_EQ(display_->GetFrontSurface(), nullptr);
    EXPECT_EQ(display_->GetDevice(), nullptr);
    EXPECT_FALSE(system_->FullScreen());

    SetDisplayDrawSystem(nullptr);
    EXPECT_EQ(display_->Initialize(&window_, nullptr, &hardware_, &mode, 7), 0x82000001u);

    gfx::MachineDesc tiny = gfx::MachineDesc::Default();
    // An 800 by 600 picture at two bytes a pixel takes 960,000 bytes, so 1000 bytes cannot hold a
    // screen surface.
    tiny.videoMemoryBytes = 1000;
    UseMachine(tiny);
    testsupport::LogCapture log;
    EXPECT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 6), gfx::RESULT_OUT_OF_VIDEO_MEMORY);
    EXPECT_TRUE(log.Contains("Error: Can't create primary surface\n"));

    gfx::MachineDesc palette = gfx::MachineDesc::Default();
    // A window has to live with the desktop's pixel format, and an 8-bit desktop is refused with a
    // code of its own.
    palette.desktop.bitsPerPixel = 8;
    UseMachine(palette);
    EXPECT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 6), 0x8200000Du);
    EXPECT_EQ(display_->GetFrontSurface(), nullptr);
}

TEST_F(CD3DDisplayTest, OptionalPartsFollowTheFlags) {
    // Without a device: a 2D display.
    ASSERT_EQ(display_->Initialize(&window_, nullptr, nullptr, nullptr, 6), 0u);
    EXPECT_NE(display_->GetBackBuffer(), nullptr);
    EXPECT_EQ(display_->GetDevice(), nullptr);
    EXPECT_EQ(display_->GetDepthBuffer(), nullptr);
    display_->ReleaseAll();

    // Without a back buffer the front surface is the render target.
    ASSERT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 4), 0u);
    EXPECT_EQ(display_->GetBackBuffer(), nullptr);
    EXPECT_EQ(display_->GetRenderTarget(), display_->GetFrontSurface());
    EXPECT_EQ(display_->PresentFrame(), gfx::RESULT_OK);
    display_->ReleaseAll();

    // A stencil depth format on request.
    ASSERT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 6 | 8), 0u);
    EXPECT_EQ(display_->GetDepthBuffer()->Layout(), gfx::PixelLayout::Depth24Stencil8);
    // 24 depth bits and 8 stencil bits make 32, against 16 in the first test.
    EXPECT_EQ(GetDepthBufferBitCount(), 32u);
    display_->ReleaseAll();

    // A device that hides surfaces by itself gets no depth buffer.
    gfx::MachineDesc machine = gfx::MachineDesc::Default();
    machine.devices[0][0].rasterCaps = gfx::RASTER_CAPS_ZBUFFERLESS_HSR;
    UseMachine(machine);
    ASSERT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 6), 0u);
    EXPECT_EQ(display_->GetDepthBuffer(), nullptr);
    EXPECT_FALSE(display_->CanCopyDepth());

    // Presenting needs a front surface.
    CD3DDisplay closed;
    EXPECT_EQ(closed.PresentFrame(), 0x8200000Eu);
}

TEST_F(CD3DDisplayTest, ReleaseReportsAFrontSurfaceStillHeldElsewhere) {
    ASSERT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 6), 0u);
    gfx::Surface* front = display_->GetFrontSurface();
    // The extra reference keeps the surface alive through ReleaseAll. The Release below returns
    // the references left, so its 0 proves that the display gave up its own even though it
    // reported an error.
    front->AddRef();
    EXPECT_EQ(display_->ReleaseAll(), 0x8200000Bu);
    EXPECT_EQ(front->Release(), 0u);
}

// Adds the keyboard and game state that the frame-rate text depends on. Set-up runs from the
// devices through the window to the input manager, and TearDown withdraws the global pointers
// before their objects go.
class CD3DDisplayFrameRateTest : public CD3DDisplayTest {
protected:
    void SetUp() override {
        CD3DDisplayTest::SetUp();
        platform::SetInputDevices(&devices_);
        ASSERT_TRUE(window_.Open({"test", false}));
        ASSERT_TRUE(input_.Init(&window_));
        SetInputManager(&input_);
        state_.frameRateDisplay = 1;
        SetGameState(&state_);
        ASSERT_EQ(display_->Initialize(&window_, nullptr, &hardware_, nullptr, 6), 0u);
        display_->SetFrameRate(59.5f);
    }
    void TearDown() override {
        SetGameState(nullptr);
        SetInputManager(nullptr);
        input_.Shutdown();
        platform::SetInputDevices(nullptr);
        CD3DDisplayTest::TearDown();
    }

    // Sends the key the way a real one travels: an event becomes window messages, the loop
    // delivers them until none is left, and only then does Poll let the input manager see the new
    // state.
    void PressAlt(bool down) {
        window_.InjectEvent(platform::InputEvent::Key(platform::SCAN_LALT, down));
        platform::WindowMessage message;
        while (window_.PeekMessage(message)) {
            window_.RemoveMessage(message);
            window_.DispatchMessage(message);
        }
        input_.Poll();
    }

    int PresentAndCount() {
        gfx::Surface& back = *display_->GetBackBuffer();
        // Blanks 100 pixels of two bytes in the top 8 rows, so that text from an earlier frame
        // cannot be counted again.
        for (uint32_t y = 0; y < 8; ++y) std::fill(back.Row(y), back.Row(y) + 2 * 100, uint8_t{0});
        EXPECT_EQ(display_->PresentFrame(), gfx::RESULT_OK);
        return YellowPixels(*display_->GetFrontSurface());
    }

    platform::InputDevices devices_;
    cInputManager input_;
    sGameState state_;
};

TEST_F(CD3DDisplayFrameRateTest, ShowsTheFrameRateUnlessAltIsHeld) {
    // The bound of 20 only tells text from no text; the next test compares the exact picture.
    EXPECT_GT(PresentAndCount(), 20);
    PressAlt(true);
    EXPECT_EQ(PresentAndCount(), 0);
    PressAlt(false);
    EXPECT_GT(PresentAndCount(), 20);
    state_.frameRateDisplay = 0;
    EXPECT_EQ(PresentAndCount(), 0);
}

TEST_F(CD3DDisplayFrameRateTest, TheTextIsTheMeasuredRate) {
    // The same picture as drawing the text by hand.
    gfx::Surface* expected = nullptr;
    gfx::SurfaceDesc desc;
    InitSurfaceDesc(desc, gfx::DESC_CAPS | gfx::DESC_WIDTH | gfx::DESC_HEIGHT,
                    gfx::CAPS_OFFSCREEN_PLAIN | gfx::CAPS_SYSTEM_MEMORY);
    desc.width = 800;
    desc.height = 600;
    ASSERT_EQ(system_->CreateSurface(desc, expected), gfx::RESULT_OK);
    // The rate of 59.5 set by the fixture is shown with three decimals. The colour is given as
    // 24-bit RGB and ends up as 0xFFE0 on a 5-6-5 surface.
    ASSERT_EQ(gfx::BitmapFont::DrawText(*expected, 0, 0, "FPS   59.500", 0xFFFF00), gfx::RESULT_OK);
    PresentAndCount();
    // Compares just the area that PresentAndCount blanks, where nothing but the text can differ
    // from black.
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 100; ++x) {
            ASSERT_EQ(SurfaceWord(*display_->GetFrontSurface(), x, y), SurfaceWord(*expected, x, y)) << x << "," << y;
        }
    }
    expected->Release();
}

}  // namespace
